/*
 * Checks how skin images are found, decoded, cached and dropped, using archives written into a
 * scratch install folder. A request goes through loadSkinImage() to a node of the FlyWeight tree,
 * and only when the image is not there to the model's archive and its decoder. The tree and the
 * remembered install folder are shared by the whole process, so the fixture clears both around
 * each of its tests. The later tests feed the decoder damaged, oversized and good images, and
 * compare the good ones with JUCE's own result.
 */
#include "imagecache/FlyWeight.h"

#include "base/AppPaths.h"
#include "base/ArchiveImage.h"
#include "base/ArchiveWriter.h"
#include "platform/PlatformEnv.h"
#include "imagecache/SkinImage.h"
#include "support/CapturingLogger.h"
#include "support/DamagedImages.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace
{
using T913::FlyWeight;
using T913::FlyWeightNode;

/** A PNG whose width tells the images apart. */
juce::MemoryBlock pngOfWidth (int width)
{
    // Transparent but for one red pixel; the tests look only at the width to tell which image was
    // served.
    juce::Image image (juce::Image::ARGB, width, 2, true);
    image.setPixelAt (0, 0, juce::Colours::red);
    juce::MemoryOutputStream out;
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    return out.getMemoryBlock();
}

/** A scratch install folder and a fresh cache for each test. */
class ImageCache : public ::testing::Test
{
protected:
    // Must stay above `env`: members are set up in the order they are declared, and `env` needs
    // this path.
    juce::File install = tptest::makeScratchFolder ("install");
    tptest::ScopedEnv env { T913::platform::kInstallDirVariable, install.getFullPathName() };

    void SetUp() override
    {
        // By now `env` has set the variable. An install folder remembered from an earlier test
        // would hide it, and images cached earlier would be served instead of this test's.
        T913::AppPaths::resetInstallFolderCache();
        FlyWeight::deleteInstance();
    }

    void TearDown() override
    {
        // Cleared again, so that a test outside this fixture does not start with this one's images
        // or scratch folder.
        FlyWeight::deleteInstance();
        T913::AppPaths::resetInstallFolderCache();
    }

    /** Writes the model's archive `folder` with the image members given as name and width. */
    juce::File writeSkinArchive (juce::uint32 modelFlags, const juce::String& folder,
                                 std::initializer_list<std::pair<const char*, int>> images)
    {
        // The archive is written where the program looks for this model and folder, replacing one
        // already there. Members go under "resource/" as the loader expects, and the file is
        // returned so that a test can delete it.
        T913::ArchiveWriter writer;
        for (auto& [name, width] : images)
            EXPECT_TRUE (writer.addMember (juce::String ("resource/") + name, pngOfWidth (width)).wasOk());

        auto file = T913::AppPaths::getModelArchivePath (modelFlags, folder);
        EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        EXPECT_TRUE (writer.writeTo (file).wasOk());
        return file;
    }

    // Asks for the instance anew at each call, so it stays right after deleteInstance(); a
    // reference kept across that call would not.
    static FlyWeight& cache() { return *FlyWeight::getInstance(); }
};

//==============================================================================
struct SkinCase
{
    const char* name;
    juce::uint32 modelFlags;
    const char* requested;        // the name given to loadSkinImage, folder "Chorus"
    const char* archiveFolder;    // where the image must come from
    const char* member;           // its name inside the archive and in the cache
};

void PrintTo (const SkinCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so the parameter comes in through WithParamInterface and
// not through a second Test base.
class SkinImageNames : public ImageCache, public ::testing::WithParamInterface<SkinCase> {};

TEST_P (SkinImageNames, ComeFromTheRightArchiveUnderTheRightName)
{
    const auto& c = GetParam();
    // The prefix is matched with its exact case, as the loader must do it: "common:Knob" does not
    // come in here.
    if (juce::String (c.requested).startsWith ("Common:"))
    {
        EXPECT_EQ (T913::commonImageFolder (c.modelFlags), c.archiveFolder);
    }

    // The same member under a decoy in the type's own folder: only the right archive may serve.
    writeSkinArchive (c.modelFlags, c.archiveFolder, { { c.member, 7 } });
    // The right image is 7 wide and the decoy 3, so the width tells which archive served. When the
    // right archive is "Chorus" itself, a decoy would overwrite it and is left out.
    if (juce::String (c.archiveFolder) != "Chorus")
        writeSkinArchive (c.modelFlags, "Chorus", { { c.member, 3 } });

    auto* image = T913::loadSkinImage ("Chorus", c.requested, c.modelFlags);
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (image->getWidth(), 7);
    // The same pointer shows that the image lies in the cache under the member's full name: a
    // request for "Knob" is kept as "Knob.png".
    EXPECT_EQ (cache().findNode (c.archiveFolder)->getImage (c.member), image);
}

// Flags 0x044 hold both 0x004 and 0x040, and the lower bit wins: R6_Common, not L6_Common. No bit
// at all gives plain "Common". ".png" is added only to a name without a dot, so "Knob.v2_on" stays
// as it is, while "common:Knob", lacking the exact prefix, is looked up whole in the type's own
// folder with ".png" added.
INSTANTIATE_TEST_SUITE_P (Names, SkinImageNames, ::testing::Values (
    SkinCase { "common_r4ko", 0x001, "Common:Knob", "R4_Common", "Knob.png" },
    SkinCase { "common_r48ko", 0x002, "Common:Knob", "R4_Common", "Knob.png" },
    SkinCase { "common_r6", 0x004, "Common:Knob", "R6_Common", "Knob.png" },
    SkinCase { "common_artist", 0x010, "Common:Knob", "R4_Common", "Knob.png" },
    SkinCase { "common_l6", 0x040, "Common:Knob", "L6_Common", "Knob.png" },
    SkinCase { "common_r9", 0x080, "Common:Knob", "R9_Common", "Knob.png" },
    SkinCase { "common_r6q", 0x100, "Common:Knob", "R6Q_Common", "Knob.png" },
    SkinCase { "common_r6v2", 0x200, "Common:Knob", "Common", "Knob.png" },
    SkinCase { "common_r6_first_bit_decides", 0x044, "Common:Knob", "R6_Common", "Knob.png" },
    SkinCase { "common_no_model", 0x000, "Common:Knob", "Common", "Knob.png" },
    SkinCase { "common_with_extension", 0x004, "Common:Back.jpg", "R6_Common", "Back.jpg" },
    SkinCase { "own_folder_png_added", 0x080, "Knob", "Chorus", "Knob.png" },
    SkinCase { "own_folder_extension_kept", 0x080, "Knob.gif", "Chorus", "Knob.gif" },
    SkinCase { "own_folder_dot_anywhere", 0x080, "Knob.v2_on", "Chorus", "Knob.v2_on" },
    SkinCase { "prefix_case_matters", 0x004, "common:Knob", "Chorus", "common:Knob.png" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ImageCache, SecondRequestIsServedFromTheCache)
{
    const auto archive = writeSkinArchive (0x004, "Chorus", { { "Knob.png", 5 } });
    auto* first = T913::loadSkinImage ("Chorus", "Knob", 0x004);
    ASSERT_NE (first, nullptr);

    // With the archive gone only the cache can answer, so an equal pointer proves that nothing was
    // read again.
    ASSERT_TRUE (archive.deleteFile());
    EXPECT_EQ (T913::loadSkinImage ("Chorus", "Knob.png", 0x004), first);
    // Asked for with another model's flags and still served: whoever uses one folder name for two
    // models gets the image loaded first.
    EXPECT_EQ (T913::loadSkinImage ("Chorus", "Knob", 0x080), first) << "the folder name alone is the key";
}

TEST_F (ImageCache, MissOrUndecodableMemberCachesNothing)
{
    T913::ArchiveWriter writer;
    // A member that exists but holds nine bytes of text, so that it is found and then fails to
    // decode.
    ASSERT_TRUE (writer.addMember ("resource/Broken.png", { "not a png", 9 }).wasOk());
    const auto archive = T913::AppPaths::getModelArchivePath (0x004, "Chorus");
    ASSERT_TRUE (archive.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (writer.writeTo (archive).wasOk());

    EXPECT_EQ (T913::loadSkinImage ("Chorus", "Knob", 0x004), nullptr);
    EXPECT_EQ (T913::loadSkinImage ("Chorus", "Broken", 0x004), nullptr);
    // The folder's node may exist after a miss, but it must have no image under it.
    EXPECT_EQ (cache().findNode ("Chorus")->getNumChildren(), 0);

    // The same archive is written again, now with the image. That it loads shows that the earlier
    // miss was not remembered as an answer.
    writeSkinArchive (0x004, "Chorus", { { "Knob.png", 4 } });
    auto* image = T913::loadSkinImage ("Chorus", "Knob", 0x004);
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (image->getWidth(), 4);
}

TEST (ArchiveImage, DecodesByContent)
{
    const auto folder = tptest::makeScratchFolder ("images");
    const auto png = pngOfWidth (6);
    // A PNG under a name that does not say so must load, and text named ".png" must not: the bytes
    // decide. A file that does not exist gives null as well.
    ASSERT_TRUE (folder.getChildFile ("plain.dat").replaceWithData (png.getData(), png.getSize()));
    ASSERT_TRUE (folder.getChildFile ("text.png").replaceWithText ("no image"));

    auto image = T913::AppPaths::readArchiveImage (folder.getChildFile ("plain.dat"));
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (image->getWidth(), 6);
    EXPECT_EQ (T913::AppPaths::readArchiveImage (folder.getChildFile ("text.png")), nullptr);
    EXPECT_EQ (T913::AppPaths::readArchiveImage (folder.getChildFile ("none.png")), nullptr);
}

//==============================================================================
TEST_F (ImageCache, ReferenceCountsKeepAndDropATypeNode)
{
    writeSkinArchive (0x080, "Delay", { { "Knob.png", 8 } });
    auto& root = cache().getRoot();
    // Counted first, so the later check does not depend on what the root already holds.
    const int before = root.getNumChildren();

    // The first call makes the node and counts 1; the second finds the same node and counts 2.
    auto* node = cache().acquireNode ("Delay");
    EXPECT_EQ (cache().acquireNode ("Delay"), node);
    EXPECT_EQ (node->getReferenceCount(), 2);
    ASSERT_NE (T913::loadSkinImage ("Delay", "Knob", 0x080), nullptr);
    EXPECT_EQ (node->getImage ("Knob.png")->getWidth(), 8);

    // From 2 to 1: the node has to stay, as another user still holds it.
    cache().releaseNode ("Delay");
    EXPECT_EQ (cache().findNode ("Delay"), node);
    EXPECT_EQ (node->getReferenceCount(), 1);

    // From 1 to 0: the node is removed from the root, and its images with it.
    cache().releaseNode ("Delay");
    EXPECT_EQ (root.getNumChildren(), before) << "the node and its images are gone";

    // The images went with the node: with the archive gone, nothing can be served any more.
    ASSERT_TRUE (T913::AppPaths::getModelArchivePath (0x080, "Delay").deleteFile());
    // An image that had outlived its node would still be served here.
    EXPECT_EQ (T913::loadSkinImage ("Delay", "Knob", 0x080), nullptr);
}

TEST_F (ImageCache, ReleasingANodeNeverAcquiredCreatesAndDeletesIt)
{
    auto& root = cache().getRoot();
    const int before = root.getNumChildren();
    // Looking the path up makes "Never" and, below it, "Acquired". The release then removes only
    // the last one, which leaves one more child at the root and none under "Never".
    cache().releaseNode ("Never/Acquired");
    EXPECT_EQ (root.getNumChildren(), before + 1) << "the parent found on the way stays";
    EXPECT_EQ (cache().findNode ("Never")->getNumChildren(), 0);
}

TEST_F (ImageCache, PathsSplitAtSlashesWithEmptyPiecesKept)
{
    // The two slashes give three pieces, "a", "" and "b", and each becomes a node, the empty one
    // too. Going up from "b" must pass all of them before the root.
    auto* deep = cache().findNode ("a//b");
    ASSERT_NE (deep, nullptr);
    EXPECT_EQ (deep->getName(), "b");
    EXPECT_EQ (deep->getParent()->getName(), "");
    EXPECT_EQ (deep->getParent()->getParent()->getName(), "a");
    EXPECT_EQ (deep->getParent()->getParent()->getParent(), &cache().getRoot());
    EXPECT_EQ (cache().findNode ("a//b"), deep);
    // An empty path is one empty piece, not the root.
    EXPECT_NE (cache().findNode (""), &cache().getRoot());
    EXPECT_EQ (cache().getRoot().getName(), "K5RVRoot");
}

TEST_F (ImageCache, PutImageReplacesOnlyAnImageOfTheSameName)
{
    auto* folder = cache().findNode ("Mixed");
    // Two kinds of children may share a name. putImage() must leave this node alone, and
    // findNode() must not return the image.
    auto* sub = cache().findNode ("Mixed/Knob.png");    // a node named like the image
    folder->putImage ("Knob.png", std::make_unique<juce::Image> (juce::Image::ARGB, 1, 1, true));
    folder->putImage ("Knob.png", std::make_unique<juce::Image> (juce::Image::ARGB, 2, 1, true));

    // The node and one image. Had the second putImage() added instead of replaced, there would be
    // three.
    EXPECT_EQ (folder->getNumChildren(), 2);
    EXPECT_EQ (folder->getImage ("Knob.png")->getWidth(), 2);
    EXPECT_EQ (cache().findNode ("Mixed/Knob.png"), sub) << "image leaves are passed over by findNode";
}

TEST_F (ImageCache, InstanceIsMadeOnceAndDeletedWithItsTree)
{
    auto* first = FlyWeight::getInstance();
    EXPECT_EQ (FlyWeight::getInstance(), first);
    cache().acquireNode ("Gone");
    FlyWeight::deleteInstance();
    // The children are counted and the addresses not compared, since a new instance may land where
    // the deleted one was.
    EXPECT_EQ (FlyWeight::getInstance()->getRoot().getNumChildren(), 0);
}

// Effect-type libraries come and go on one thread while drawing threads load skin images: the
// tree is shared and must stay whole.
TEST_F (ImageCache, AcquireReleaseAndLookUpFromSeveralThreads)
{
    // Two images of different widths, so the drawing threads can notice when they are handed the
    // wrong one.
    writeSkinArchive (0x080, "Phaser", { { "Knob.png", 3 }, { "Led.png", 2 } });
    constexpr int rounds = 3000;
    // The threads only count; the one check is made after they have ended.
    std::atomic<int> badImages { 0 };

    auto typeLibraries = [&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            // Parent before child, and released the other way round. The rounds of the two threads
            // overlap, so the node is sometimes shared and sometimes dropped with its images while
            // others look it up.
            cache().acquireNode ("Phaser");
            cache().acquireNode ("Phaser/Sub");
            cache().releaseNode ("Phaser/Sub");
            cache().releaseNode ("Phaser");
        }
    };

    auto drawing = [&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            const juce::ScopedLock sl (FlyWeight::getLock());   // keeps the image alive while used
            // Odd rounds ask for the knob, 3 wide, even ones for the led, 2 wide. When the node
            // has just been dropped the image must be loaded again, so null counts as bad too.
            auto* image = T913::loadSkinImage ("Phaser", (i & 1) != 0 ? "Knob" : "Led", 0x080);
            if (image == nullptr || image->getWidth() != ((i & 1) != 0 ? 3 : 2))
                ++badImages;
        }
    };

    std::thread a (typeLibraries), b (typeLibraries), c (drawing);
    // The test's own thread draws as well: two threads acquire and release while two load.
    drawing();
    a.join();
    b.join();
    c.join();

    EXPECT_EQ (badImages.load(), 0);
    // Every acquire was matched by a release, so no count may be left. findNode() makes the node
    // again if it is gone, so there is something to ask.
    EXPECT_EQ (cache().findNode ("Phaser")->getReferenceCount(), 0);
}
} // namespace

// Each case goes through readArchiveImage() as a file. The refused ones must give null, and the
// small JPEG shows that it is not the format that is turned away.
TEST (ArchiveImage, ImagesWhoseHeaderClaimsHugeDimensionsAreRefused)
{
    // A few bytes can claim millions of pixels a side: the decoders would ask for gigabytes or
    // terabytes and write through the failed allocation. Small PNG and JPEG images still load; a
    // GIF is never read, however small.
    const auto folder = tptest::makeScratchFolder ("hugeimages");

    juce::MemoryOutputStream jpegOut;
    ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 5, 3, true), jpegOut));
    const auto jpeg = jpegOut.getMemoryBlock();
    auto hugeJpeg = jpeg;
    auto* j = static_cast<juce::uint8*> (hugeJpeg.getData());
    // The search starts behind the two bytes that open a JPEG and looks for the frame header FF
    // C0. Two length bytes and one for the precision follow it, so the height is at p + 5 and the
    // width at p + 7. The loop's bound keeps p + 8 inside the data.
    for (size_t p = 2; p + 8 < hugeJpeg.getSize(); ++p)
        if (j[p] == 0xff && j[p + 1] == 0xc0)
        {
            j[p + 5] = j[p + 6] = j[p + 7] = j[p + 8] = 0xff;   // 65535 x 65535
            break;
        }

    // A 1 x 1 GIF: header, screen, two-colour table, image descriptor, data, trailer.
    const juce::uint8 gifBytes[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                                     0, 0, 0, 0xff, 0xff, 0xff,
                                     0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0,
                                     2, 2, 0x44, 0x01, 0, 0x3b };
    const juce::MemoryBlock gif (gifBytes, sizeof (gifBytes));
    auto hugeGif = gif;
    auto* g = static_cast<juce::uint8*> (hugeGif.getData());
    // Bytes 24 to 27 are the width and height in the image descriptor, which begins at 19 after 13
    // bytes of header and 6 of colours. The screen size at 6 to 9 stays 1 x 1.
    g[24] = g[25] = g[26] = g[27] = 0xff;

    // Empty data stands for the ready-made PNG among the test data, and an expected width of 0 for
    // an image that must be refused.
    struct Case { const char* name; juce::MemoryBlock data; int expectedWidth; };
    const Case cases[] = {
        { "png_claiming_1e6_square", {}, 0 },
        { "jpeg_claiming_65535_square", hugeJpeg, 0 },
        { "gif_claiming_65535_square", hugeGif, 0 },
        { "small_jpeg", jpeg, 5 },
        { "small_gif", gif, 0 },
    };
    for (auto& c : cases)
    {
        // Puts the case's name into a failure message, as all cases share these lines.
        SCOPED_TRACE (c.name);
        auto file = tptest::testDataFolder().getChildFile ("images/huge-dimensions.png");
        if (c.data.getSize() > 0)
        {
            file = folder.getChildFile (c.name);
            ASSERT_TRUE (file.replaceWithData (c.data.getData(), c.data.getSize()));
        }
        // A missing file would also give null and so pass for a refused image.
        ASSERT_TRUE (file.existsAsFile());
        auto image = T913::AppPaths::readArchiveImage (file);
        if (c.expectedWidth == 0)
        {
            EXPECT_EQ (image, nullptr);
        }
        else
        {
            ASSERT_NE (image, nullptr);
            EXPECT_EQ (image->getWidth(), c.expectedWidth);
        }
    }
}

//==============================================================================
// Damaged images are missing images: never a crash, each logged once with its archive and member.
namespace
{
using tptest::damaged::JpegDamage;

/** A skin image as the build draws it: the R9 amp background (alpha, two IDAT chunks). */
juce::MemoryBlock r9SkinPng()
{
    // The path goes through the archive as if it were a folder. It starts at the build's install
    // folder, not at the fixture's scratch one, so the build must have drawn the skins before this
    // runs.
    const auto member = juce::File (TP_BUILD_INSTALL_DIR).getChildFile ("resources/R9/R9_Common.yrc/resource/Bkgd_AMP_382x146.png");
    juce::MemoryBlock png;
    EXPECT_TRUE (T913::AppPaths::readArchiveBytes (member, png).wasOk()) << member.getFullPathName();
    return png;
}

/** An image with something in every pixel, in the format asked for. */
juce::Image gradientImage (juce::Image::PixelFormat format, int width, int height)
{
    // In ARGB the gradient fades from opaque to an alpha of 0.3, which gives many partly
    // transparent pixels; in RGB there is no alpha to keep.
    juce::Image image (format, width, height, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colours::orange, 0.0f, 0.0f,
                                             juce::Colours::darkblue.withAlpha (0.3f), (float) width, (float) height, false));
    g.fillAll();
    g.setColour (juce::Colours::white);
    g.drawEllipse (2.0f, 2.0f, (float) width - 4.0f, (float) height - 4.0f, 2.0f);
    return image;
}

template <typename Format>
juce::MemoryBlock encoded (const juce::Image& image)
{
    // The format is a template parameter, so PNG and JPEG share these lines; the writer is made
    // with its default settings.
    juce::MemoryOutputStream out;
    EXPECT_TRUE (Format().writeImageToStream (image, out));
    return out.getMemoryBlock();
}

juce::MemoryBlock smallJpeg() { return encoded<juce::JPEGImageFormat> (gradientImage (juce::Image::RGB, 48, 32)); }

juce::MemoryBlock skinWithEachIdatFlipped (bool fixCrc)
{
    auto png = r9SkinPng();
    // Two flips, one per IDAT chunk. Another count would mean that the skin is no longer built as
    // these cases assume.
    EXPECT_EQ (tptest::damaged::flipByteInEachIdat (png, fixCrc), 2);
    return png;
}

juce::MemoryBlock jpegWith (JpegDamage damage)
{
    auto jpeg = tptest::damaged::damageJpeg (smallJpeg(), damage);
    // An empty result would leave nothing to decode, and the case would test nothing.
    EXPECT_GT (jpeg.getSize(), 0u);
    return jpeg;
}

struct DamagedCase
{
    const char* name;
    // A function and not the bytes themselves: the image is made while the test runs, when the
    // build's files are needed and a failed check inside belongs to that test.
    std::function<juce::MemoryBlock()> make;
    const char* reason;   // part of what the log line says was wrong
};

void PrintTo (const DamagedCase& c, std::ostream* os) { *os << c.name; }

// Needs the cache fixture, as the damaged image is asked for through loadSkinImage() and not read
// directly.
class DamagedSkinImage : public ImageCache, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P (DamagedSkinImage, IsAMissingImageLoggedOnceWithItsArchiveAndMember)
{
    const auto& c = GetParam();
    const auto damaged = c.make();
    ASSERT_GT (damaged.getSize(), 0u);
    T913::ArchiveWriter writer;
    ASSERT_TRUE (writer.addMember ("resource/Bkgd.png", damaged).wasOk());
    // A good neighbour in the same archive, to show that one damaged member does not cost the
    // others.
    ASSERT_TRUE (writer.addMember ("resource/Knob.png", pngOfWidth (3)).wasOk());
    const auto archive = T913::AppPaths::getModelArchivePath (0x080, "R9_Common");
    ASSERT_TRUE (archive.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (writer.writeTo (archive).wasOk());

    // Starts only after the archive is written, so it sees what the loading logs.
    tptest::CapturingLogger log;
    EXPECT_EQ (T913::loadSkinImage ("R9_Delay", "Common:Bkgd", 0x080), nullptr);
    // The second request must give null again without a second log line; the counts below stay at
    // 1 for both together.
    EXPECT_EQ (T913::loadSkinImage ("R9_Delay", "Common:Bkgd", 0x080), nullptr) << "asked for again";
    EXPECT_EQ (cache().findNode ("R9_Common")->getImage ("Bkgd.png"), nullptr);
    EXPECT_NE (T913::loadSkinImage ("R9_Delay", "Common:Knob", 0x080), nullptr) << "the archive's good images still load";

    // The log names the member as a path through the archive, so the expected text is built the
    // same way.
    const auto member = archive.getChildFile ("resource").getChildFile ("Bkgd.png").getFullPathName();
    EXPECT_EQ (log.count (member), 1) << log.getLines().joinIntoString ("\n");
    EXPECT_EQ (log.count (c.reason), 1) << log.getLines().joinIntoString ("\n");
}

// The same two flips are tried with stale and with corrected checksums, so the refusal cannot rest
// on the checksums alone. The reasons are only the start of the logged text, enough to tell which
// reader refused the image.
INSTANTIATE_TEST_SUITE_P (Files, DamagedSkinImage, ::testing::Values (
    DamagedCase { "r9_skin_one_byte_flipped_in_each_idat", [] { return skinWithEachIdatFlipped (false); }, "PNG: " },
    DamagedCase { "r9_skin_flipped_with_checksums_mended", [] { return skinWithEachIdatFlipped (true); }, "PNG: " },
    DamagedCase { "r9_skin_cut_in_half", [] { auto png = r9SkinPng(); png.setSize (png.getSize() / 2); return png; }, "PNG: " },
    DamagedCase { "png_126_bytes_bad_zlib_stream", [] { auto png = tptest::damaged::pngWithBadZlibStream();
                                                        // The size is checked so that the bytes remain those
                                                        // the case is named after.
                                                        EXPECT_EQ (png.getSize(), 126u); return png; }, "PNG: " },
    DamagedCase { "jpeg_bad_huffman_table", [] { return jpegWith (JpegDamage::huffmanTable); }, "JPEG: " },
    DamagedCase { "jpeg_no_colour_components", [] { return jpegWith (JpegDamage::frameHeader); }, "JPEG: " },
    DamagedCase { "jpeg_cut_in_the_image_data", [] { return jpegWith (JpegDamage::cutInScan); }, "JPEG: " },
    DamagedCase { "jpeg_image_data_overwritten", [] { return jpegWith (JpegDamage::scanData); }, "JPEG: " },
    DamagedCase { "gif_43_bytes", [] { return tptest::damaged::gif43(); }, "GIF images are not read" },
    DamagedCase { "text", [] { return juce::MemoryBlock ("not an image", 12); }, "not a PNG or JPEG image" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ImageCache, AMissingMemberAndADamagedArchiveAreLoggedWithTheirReason)
{
    writeSkinArchive (0x080, "R9_Common", { { "Knob.png", 3 } });
    const auto damagedArchive = T913::AppPaths::getModelArchivePath (0x080, "R9_Delay");
    // No folder is created here, because writeSkinArchive() has just made the one in which this
    // model's archives lie.
    ASSERT_TRUE (damagedArchive.replaceWithText ("YOKA YFX but not an archive"));

    tptest::CapturingLogger log;
    EXPECT_EQ (T913::loadSkinImage ("R9_Delay", "Common:Led", 0x080), nullptr);
    EXPECT_EQ (T913::loadSkinImage ("R9_Delay", "Knob", 0x080), nullptr);
    // Both images are missing to the caller, but the log tells the causes apart: here the archive
    // is sound and lacks the member, below the file is no archive at all.
    EXPECT_EQ (log.count ("R9_Common.yrc/resource/Led.png (Archive: member not found: Led.png)"), 1)
        << log.getLines().joinIntoString ("\n");
    EXPECT_EQ (log.count ("R9_Delay.yrc/resource/Knob.png (Archive: not an archive)"), 1)
        << log.getLines().joinIntoString ("\n");
}

/** A good image, and how JUCE's own decoder reads it (safe on good files). */
struct GoodCase
{
    const char* name;
    std::function<juce::MemoryBlock()> make;
    // Stated for each case and not taken from JUCE's image, so both decoders losing the
    // transparency would not pass unnoticed.
    bool hasAlpha;
};

void PrintTo (const GoodCase& c, std::ostream* os) { *os << c.name; }

class GoodImage : public ::testing::TestWithParam<GoodCase> {};

TEST_P (GoodImage, DecodesPixelForPixelAsJuceDid)
{
    const auto& c = GetParam();
    const auto bytes = c.make();
    const auto file = tptest::makeScratchFolder ("good").getChildFile ("image");
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    // Filled with the reader's reason, which the next check prints if no image came back.
    juce::String problem;
    const auto ours = T913::AppPaths::readArchiveImage (file, &problem);
    ASSERT_NE (ours, nullptr) << problem;
    // Decoded from the same bytes in memory, so both results have one source.
    const auto theirs = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
    ASSERT_TRUE (theirs.isValid());

    EXPECT_EQ (ours->hasAlphaChannel(), c.hasAlpha);
    EXPECT_EQ (ours->getFormat(), theirs.getFormat());
    // Must hold before the loop, which reads both images at the same coordinates.
    ASSERT_EQ (ours->getBounds(), theirs.getBounds());
    // Differing pixels are summed up and checked once; a 37 x 21 image alone could otherwise print
    // 777 failures.
    int differing = 0;
    for (int y = 0; y < theirs.getHeight(); ++y)
        for (int x = 0; x < theirs.getWidth(); ++x)
            differing += ours->getPixelAt (x, y).getARGB() != theirs.getPixelAt (x, y).getARGB() ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

INSTANTIATE_TEST_SUITE_P (Files, GoodImage, ::testing::Values (
    GoodCase { "r9_skin_with_alpha", r9SkinPng, true },
    GoodCase { "png_without_alpha", [] { return encoded<juce::PNGImageFormat> (gradientImage (juce::Image::RGB, 37, 21)); }, false },
    GoodCase { "png_half_transparent", [] { return encoded<juce::PNGImageFormat> (gradientImage (juce::Image::ARGB, 37, 21)); }, true },
    GoodCase { "jpeg", smallJpeg, false }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
