// The skin images of the build tree's install folder, read the way the editor reads them: every
// layout of every model through the type library, every image through the skin loader.
#include "imagecache/SkinImage.h"

#include "base/AppPaths.h"
#include "base/YXMLDocument.h"
#include "typelib/TypeLib.h"
#include "platform/FileSystem.h"
#include "platform/PlatformEnv.h"
#include "imagecache/FlyWeight.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <ostream>

namespace
{
using T913::CtrlSetup;
using T913::TypeLib;

struct ModelCase
{
    const char* name;
    juce::uint32 flags;
};

void PrintTo (const ModelCase& c, std::ostream* os) { *os << c.name; }

// Each model is a single bit, and the same value selects its resource folder, its layouts and its
// images.
const ModelCase models[] = {
    { "R4Ko", 0x001 }, { "R48Ko", 0x002 }, { "R6", 0x004 }, { "R48Pa", 0x008 }, { "R48Te", 0x010 },
    { "R48Wo", 0x020 }, { "L6", 0x040 }, { "R9", 0x080 }, { "R6Q", 0x100 }, { "R6v2", 0x200 },
};

/** The frames a control kind shows (its last frame index + 1), and whether the layout's "Max"
    changes that: only kinds whose frame follows the value by the default rule use it. */
struct FrameRule
{
    const char* word;
    int ownFrames;
    bool followsMax;
};

// A kind that is neither listed here nor one of the two slider kinds adds no images to check. The
// 49 frames of a Knob are numbered 00 to 48.
const FrameRule frameRules[] = {
    { "Knob", 49, true },    { "Led", 2, true },     { "PushKey", 2, false }, { "ImgPrm", 1, true },
    { "ImgKey", 1, true },   { "LedT", 2, false },   { "Toggle", 2, false },  { "Tap", 2, false },
    { "IncKey", 2, false },  { "NInputKey", 2, false },
};

// Pads the number to two digits, so frame 5 of "Knob" is "Knob05".
juce::String frameName (const juce::String& prefix, int k) { return prefix + juce::String::formatted ("%02d", k); }

/** One image a control needs, and the size it must have to fill the control. */
struct Wanted
{
    juce::String name;
    int width, height;
};

// Lists the images one control needs. A Knob with the image name "K" and no maxFrames gives K00 to
// K48, each of the control's own size, while the slider kinds are measured by their thumb.
std::vector<Wanted> imagesOf (const CtrlSetup& s)
{
    std::vector<Wanted> wanted;
    // A control without an image name needs none, and going on would ask for names made of the
    // frame number alone.
    if (s.img.isEmpty())
        return wanted;
    // A plain slider has one thumb picture, so its name is used as it stands, without a frame
    // number.
    if (s.type == "Slider")
        wanted.push_back ({ s.img, s.sliderThumbWidth, s.sliderThumbHeight });
    else if (s.type == "LedSlider")
        for (int k = 0; k <= s.maximum2; ++k)   // the thumb's frame is the second parameter's value
            wanted.push_back ({ frameName (s.img, k), s.sliderThumbWidth, s.sliderThumbHeight });
    else
        for (auto& rule : frameRules)
            if (s.type == rule.word)
            {
                // With maxFrames at 25 a Knob needs frames 00 to 24, while a PushKey still needs
                // its two. A value below 1 counts as not given.
                int frames = rule.followsMax && s.maxFrames >= 1 ? s.maxFrames : rule.ownFrames;
                // Such a Led is only off or on, whatever its Max says, so this has to come after
                // the general rule.
                if (s.type == "Led" && s.onIfNotMin)
                    frames = 2;
                for (int k = 0; k < frames; ++k)
                    wanted.push_back ({ frameName (s.img, k), s.width, s.height });
            }
    return wanted;
}

juce::String sizeText (int w, int h) { return juce::String (w) + "x" + juce::String (h); }

/** Share of pixels that look clearly different, both images laid on the panel's grey. */
double changedShare (const juce::Image& a, const juce::Image& b)
{
    // Images of different size count as wholly different, which keeps the pixel loop inside both
    // images. The test for no pixels avoids a division by zero.
    if (a.getBounds() != b.getBounds() || a.getWidth() * a.getHeight() == 0)
        return 1.0;
    const juce::Colour panel (0xff2b2e33);
    int changed = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            // Blending first means that only what is visible counts: two fully transparent pixels
            // are equal even if their hidden colours differ.
            const auto p = panel.overlaidWith (a.getPixelAt (x, y));
            const auto q = panel.overlaidWith (b.getPixelAt (x, y));
            const int d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()));
            // Only a channel difference above 40 counts, so 40 is ignored and 41 is not. A result
            // of 0.0 therefore means no clear difference, not that the images are equal bit by
            // bit.
            changed += d > 40 ? 1 : 0;
        }
    return changed / (double) (a.getWidth() * a.getHeight());
}

/** The build tree's install folder, a fresh image cache per test. */
class InstalledSkinsBase
{
protected:
    // As a member this is set before the constructor's body runs and is destroyed after the
    // destructor's body, so the cache resets in both happen while the variable points at the build
    // tree.
    tptest::ScopedEnv env { T913::platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR };

    InstalledSkinsBase()
    {
        // A folder remembered from an earlier test would otherwise hide the variable just set, and
        // images loaded from it could still be served.
        T913::AppPaths::resetInstallFolderCache();
        T913::FlyWeight::deleteInstance();
    }

    // Drops the images and the folder found under the temporary variable, so that later tests look
    // them up afresh.
    ~InstalledSkinsBase()
    {
        T913::FlyWeight::deleteInstance();
        T913::AppPaths::resetInstallFolderCache();
    }

    /** Every effect-type layout of the model, loaded and set up; returns how many there were. */
    static int forEachLayout (juce::uint32 flags, const std::function<void (TypeLib&)>& visit)
    {
        int layouts = 0;
        for (auto& file : T913::platform::listFolderSorted (T913::AppPaths::getModelResourceFolder (flags),
                                                            juce::File::findFiles, "*.yrc"))
        {
            TypeLib lib (file.getFileNameWithoutExtension(), nullptr, false, true, flags);
            // A file that does not load is passed over and not counted, so the result is the
            // number of layouts that were actually visited.
            if (! lib.isLoaded())
                continue;
            ++layouts;
            // Has to come before the visit, because the visitors read the parameters and the
            // controls that depend on them.
            lib.setUpParams();
            visit (lib);
        }
        return layouts;
    }

    // A layout without a "Ctrls" element visits nothing. The setup passed on lives only for the
    // duration of the call, so a visitor must copy what it wants to keep.
    static void forEachControl (TypeLib& lib, const std::function<void (const CtrlSetup&)>& visit)
    {
        if (auto* ctrls = T913::YXMLDocument::getChildByPath (lib.getLayoutRoot(), "Ctrls"))
            for (auto* e : ctrls->getChildIterator())
            {
                CtrlSetup s;
                // Other tags and controls that cannot be set up are skipped. A missing index
                // attribute is read as 0.
                if (T913::YXMLDocument::tagMatches (*e, "Ctrl") && lib.setUpControl (e->getIntAttribute ("index", 0), s))
                    visit (s);
            }
    }
};

class InstalledSkins : public InstalledSkinsBase, public ::testing::TestWithParam<ModelCase> {};

TEST_P (InstalledSkins, EveryImageThatALayoutNamesIsThereAndFitsItsControl)
{
    const auto flags = GetParam().flags;
    juce::StringArray faults;
    // Collects faults instead of failing at once, so one run reports them all, and an image shared
    // by several controls of a layout is listed once. A width or height of 0 turns the size check
    // off and leaves only the test that the image loads.
    const auto check = [&] (const TypeLib& lib, const juce::String& name, int width, int height)
    {
        auto* image = T913::loadSkinImage (lib.getName(), name, flags);
        if (image == nullptr)
            faults.addIfNotAlreadyThere (lib.getName() + ": " + name + " missing or not an image");
        else if (width > 0 && height > 0 && (image->getWidth() != width || image->getHeight() != height))
            faults.addIfNotAlreadyThere (lib.getName() + ": " + name + " is " + sizeText (image->getWidth(), image->getHeight())
                        + ", its control " + sizeText (width, height));
    };

    const int layouts = forEachLayout (flags, [&] (TypeLib& lib)
    {
        auto* root = lib.getLayoutRoot();
        juce::String background;
        // A layout may have no background. If its total width or height is missing, it is read as
        // 0 and the size is not compared.
        T913::YXMLDocument::getTextByPath (background, root, "Total/BkgdImg/Img");
        if (background.isNotEmpty())
            check (lib, background, T913::YXMLDocument::getIntByPath ("Total/Width", root, 0),
                   T913::YXMLDocument::getIntByPath ("Total/Height", root, 0));

        forEachControl (lib, [&] (const CtrlSetup& s)
        {
            for (auto& w : imagesOf (s))
                check (lib, w.name, w.width, w.height);
        });

        // The pictures an image table shows in the tooltip: any size serves.
        for (int p = 0; p < lib.getParamCount(); ++p)
            if (auto* props = lib.getParamProps (p); props != nullptr && props->usesImageTable)
                for (auto& entry : props->imageTable)
                    check (lib, entry, 0, 0);
    });

    // Without this, a folder with no layouts would produce no faults and the test would pass
    // without having checked anything.
    EXPECT_GT (layouts, 0) << "no layouts in " << T913::AppPaths::getModelResourceFolder (flags).getFullPathName();
    EXPECT_TRUE (faults.isEmpty()) << faults.size() << " faults, the first:\n"
                                   << juce::StringArray (faults.begin(), juce::jmin (faults.size(), 20)).joinIntoString ("\n");
}

TEST_P (InstalledSkins, TwoStateImagesDifferClearlyAndKnobFramesStepOn)
{
    const auto flags = GetParam().flags;
    juce::StringArray faults, seen;
    const auto frame = [&] (const TypeLib& lib, const CtrlSetup& s, int k) -> const juce::Image*
    { return T913::loadSkinImage (lib.getName(), frameName (s.img, k), flags); };

    forEachLayout (flags, [&] (TypeLib& lib)
    {
        forEachControl (lib, [&] (const CtrlSetup& s)
        {
            // An image name is compared once per model, in the first layout that uses it, because
            // the pixel comparison is slow and many controls share their pictures.
            if (s.img.isEmpty() || seen.contains (s.img))
                return;
            seen.add (s.img);
            const auto wanted = imagesOf (s);
            // The number of frames decides here, not the kind, so a LedSlider whose second
            // parameter runs from 0 to 1 is compared as well.
            if (wanted.size() == 2 && s.type != "ImgPrm" && s.type != "ImgKey")
            {
                auto* off = frame (lib, s, 0);
                auto* on = frame (lib, s, 1);
                // At least 8 percent of the pixels must change clearly, which is 128 of the 1600
                // in a 40 by 40 image. A missing image is skipped here, since the test above
                // already reports it.
                if (off != nullptr && on != nullptr && changedShare (*off, *on) < 0.08)
                    faults.add (s.img + ": its two states look alike");
            }
            if (s.type == "Knob" && wanted.size() > 1)
            {
                // Comparing the two ends catches a knob whose small steps each pass but add up to
                // no visible travel.
                auto* first = frame (lib, s, 0);
                auto* last = frame (lib, s, (int) wanted.size() - 1);
                if (first != nullptr && last != nullptr && changedShare (*first, *last) < 0.08)
                    faults.add (s.img + ": the ends of its travel look alike");
                // Stops one short of the last frame, because each step compares frame k with k +
                // 1; 49 frames make 48 comparisons.
                for (int k = 0; k + 1 < (int) wanted.size(); ++k)
                {
                    auto* a = frame (lib, s, k);
                    auto* b = frame (lib, s, k + 1);
                    // Neighbouring frames may be very much alike, so a single clearly changed
                    // pixel is enough.
                    if (a != nullptr && b != nullptr && changedShare (*a, *b) == 0.0)
                        faults.add (s.img + ": frames " + juce::String (k) + " and " + juce::String (k + 1) + " are the same");
                }
            }
        });
    });
    EXPECT_TRUE (faults.isEmpty()) << faults.joinIntoString ("\n");
}

// Only the presence of the file is tested; it is not opened here.
TEST_P (InstalledSkins, ModelHasItsCommonArchive)
{
    const auto flags = GetParam().flags;
    const auto archive = T913::AppPaths::getModelArchivePath (flags, T913::commonImageFolder (flags));
    EXPECT_TRUE (archive.existsAsFile()) << archive.getFullPathName();
}

INSTANTIATE_TEST_SUITE_P (Models, InstalledSkins, ::testing::ValuesIn (models),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct PatchLevelCase
{
    const char* name;
    juce::uint32 flags;
    const char* folder;
    int size;              // the total panel's knob rectangle
};

void PrintTo (const PatchLevelCase& c, std::ostream* os) { *os << c.name; }

class PatchLevelKnobs : public InstalledSkinsBase, public ::testing::TestWithParam<PatchLevelCase> {};

// These frames are loaded by folder and name directly, without a layout, so the expected size has
// to come from the table.
TEST_P (PatchLevelKnobs, HaveFortyNineFramesOfTheKnobsSize)
{
    const auto& c = GetParam();
    const juce::Image* previous = nullptr;
    for (int k = 0; k < 49; ++k)
    {
        SCOPED_TRACE (frameName ("Knob", k).toStdString());
        auto* image = T913::loadSkinImage (c.folder, frameName ("Knob", k), c.flags);
        // Ends the test at the first missing frame, because the lines below use the pointer.
        ASSERT_NE (image, nullptr);
        EXPECT_EQ (image->getWidth(), c.size);
        EXPECT_EQ (image->getHeight(), c.size);
        if (previous != nullptr)
        {
            // Frames of different size would give 1.0 and pass here, so the size needs its own
            // checks above.
            EXPECT_GT (changedShare (*previous, *image), 0.0);
        }
        // The pointer is used again after the next frame has been loaded, so the loader must keep
        // earlier images alive.
        previous = image;
    }
}

// The knob is 46 pixels square on every panel listed except that of the L6, where it is 36.
INSTANTIATE_TEST_SUITE_P (Panels, PatchLevelKnobs, ::testing::Values (
    PatchLevelCase { "R4Ko", 0x001, "R4_PatchLv", 46 },
    PatchLevelCase { "R48Wo", 0x020, "R4_PatchLv", 46 },
    PatchLevelCase { "R6", 0x004, "R6_PatchLv", 46 },
    PatchLevelCase { "L6", 0x040, "L6_PatchLv", 36 },
    PatchLevelCase { "R9", 0x080, "R9_PatchLv", 46 },
    PatchLevelCase { "R6v2", 0x100, "R6Q_PatchLv", 46 }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
