/*
 * Checks TypeLib against small effect-type archives that the fixture builds in a scratch install
 * folder. Most tests create a library, let it read its layout from the archive, call setUpParams
 * to fill the parameter table, and then ask for steps, normalised values, texts and times. The
 * install folder comes from an environment variable and is cached, so the cache must be cleared
 * before a library looks for its archive. Other tests cover failed loads, the layout shared
 * between libraries, the reference count on the image node and the log. The step, text and time
 * rules are tables of named cases.
 */
#include "typelib/TypeLib.h"

#include "base/AppPaths.h"
#include "base/ArchiveWriter.h"
#include "platform/PlatformEnv.h"
#include "imagecache/FlyWeight.h"
#include "support/CapturingLogger.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using T913::CtrlSetup;
using T913::PrmPropLib;
using T913::PrmRange;
using T913::TypeLib;

// Handed to the TypeLib constructor; a library made with it looks for its archive under
// resources/R6, where the fixture writes them.
constexpr juce::uint32 kR6 = 0x004;

// Makes a cleared image of the given size and returns it encoded as PNG, so a test can recognise
// the picture by its dimensions alone.
juce::MemoryBlock pngBytes (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** A scratch install folder whose R6 resources hold the type archives built from tests/data/typelib. */
class TypeLibFiles : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared, and both the resource folder and the
    // environment variable are derived from this one, so it has to stay first.
    juce::File install = tptest::makeScratchFolder ("typelib-install");
    juce::File resources = install.getChildFile ("resources").getChildFile ("R6");
    tptest::ScopedEnv env { T913::platform::kInstallDirVariable, install.getFullPathName() };

    void SetUp() override
    {
        // An earlier test may have left another install folder in the cache; without this reset
        // the libraries would search there instead of in the scratch folder.
        T913::AppPaths::resetInstallFolderCache();
        ASSERT_TRUE (resources.createDirectory().wasOk());
        // One archive has a usable layout and a background picture, the other a layout that is not
        // well-formed XML and no picture.
        writeTypeArchive ("TL_Main", "TL_Main.xml", true);
        writeTypeArchive ("TL_Broken", "TL_Broken.xml", false);
    }

    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the next user of AppPaths does not
        // get this test's scratch folder from the cache.
        T913::AppPaths::resetInstallFolderCache();
    }

    // Packs a layout from the test data into <typeName>.yrc. A failed ASSERT returns from this
    // helper only, and the calling test goes on.
    void writeTypeArchive (const juce::String& typeName, const juce::String& layoutFile, bool withImage)
    {
        T913::ArchiveWriter writer;
        const auto layout = tptest::testDataFolder().getChildFile ("typelib").getChildFile (layoutFile);
        // The member is called EfxType.xml whatever the source file's name is, because the library
        // looks for that name inside the archive.
        ASSERT_TRUE (writer.addFile ("EfxType.xml", layout).wasOk());
        if (withImage)
        {
            ASSERT_TRUE (writer.addMember ("resource/bkgd.png", pngBytes (3, 2)).wasOk());
        }
        ASSERT_TRUE (writer.writeTo (resources.getChildFile (typeName + ".yrc")).wasOk());
    }

    /** The main type, loaded and with every control's parameter set up. */
    std::unique_ptr<TypeLib> mainType()
    {
        auto lib = std::make_unique<TypeLib> ("TL_Main", nullptr, true, true, kR6);
        // EXPECT is needed here: ASSERT works only in functions that return void, and this one
        // returns the library.
        EXPECT_TRUE (lib->isLoaded());
        // 11 is the number of controls set up, not of parameters; the parameter table afterwards
        // has 16 entries.
        EXPECT_EQ (lib->setUpParams(), 11);
        return lib;
    }
};

//==============================================================================
// Normalised values: bucket centres with the ends pinned, and back.
struct StepCase
{
    const char* name;
    // Raw "DspMax" from a layout, which PrmRange::fromDspMax turns into the real number of steps.
    int dspMax;
    // May lie outside the range on purpose; the way back then gives the nearest valid step.
    int step;
    float normalised;
};

// Found by GoogleTest through argument-dependent lookup, so a failure prints the case's name
// instead of its raw bytes.
void PrintTo (const StepCase& c, std::ostream* os) { *os << c.name; }

class PrmSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P (PrmSteps, MapsToBucketCentreAndBack)
{
    const auto& c = GetParam();
    PrmPropLib p (PrmRange::fromDspMax (c.dspMax));
    EXPECT_FLOAT_EQ (p.normalisedFromStep (c.step), c.normalised);
    // The trip back does not restore a step that was out of range: with a maximum of 4, step 9
    // becomes 1.0 and returns as 4, and step -3 becomes 0.0 and returns as 0.
    EXPECT_EQ (p.stepFromNormalised (c.normalised), juce::jlimit (0, p.maxStep, c.step));
}

// A maximum of 4 makes five buckets. Step 1 covers 1/5 to 2/5, so its centre is 0.3; steps 0 and 4
// are moved from their centres 0.1 and 0.9 to 0 and 1. A maximum of 0 or less stands for 300
// steps, thus 301 buckets, and step 150 lies at 0.5.
INSTANTIATE_TEST_SUITE_P (Ranges, PrmSteps, ::testing::Values (
    StepCase { "switch_off", 1, 0, 0.0f },
    StepCase { "switch_on", 1, 1, 1.0f },
    StepCase { "switch_above_one_is_on", 1, 5, 1.0f },
    StepCase { "range4_0", 4, 0, 0.0f },
    StepCase { "range4_1", 4, 1, 0.3f },
    StepCase { "range4_2", 4, 2, 0.5f },
    StepCase { "range4_3", 4, 3, 0.7f },
    StepCase { "range4_4", 4, 4, 1.0f },
    StepCase { "range4_past_max_pinned", 4, 9, 1.0f },
    StepCase { "range4_negative_is_zero", 4, -3, 0.0f },
    StepCase { "dspmax0_has_300_steps", 0, 300, 1.0f },
    StepCase { "dspmax0_middle", 0, 150, (151.0f / 301.0f + 150.0f / 301.0f) * 0.5f },
    StepCase { "negative_dspmax_like_0", -7, 300, 1.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (PrmRanges, RangeKindAndStepsFollowDspMax)
{
    EXPECT_TRUE (PrmPropLib (PrmRange::fromDspMax (1)).isSwitch());
    EXPECT_EQ (PrmPropLib (PrmRange::fromDspMax (1)).maxStep, 1);
    EXPECT_FALSE (PrmPropLib (PrmRange::fromDspMax (4)).isSwitch());
    EXPECT_EQ (PrmPropLib (PrmRange::fromDspMax (4)).maxStep, 4);
    EXPECT_EQ (PrmPropLib (PrmRange::fromDspMax (0)).maxStep, 300);
    EXPECT_EQ (PrmPropLib (PrmRange::fromDspMax (-7)).maxStep, 300);

    PrmPropLib sw (PrmRange::fromDspMax (1));
    // Two equal buckets would meet at exactly 0.5; for a switch this boundary still counts as off.
    EXPECT_EQ (sw.stepFromNormalised (0.5f), 0);
}

TEST (PrmRanges, OddNormalisedValuesStayInRange)
{
    PrmPropLib p (PrmRange::fromDspMax (4));
    // NaN fails every ordered comparison, so a plain clamp could let it through to the integer
    // conversion; it has to come out as step 0.
    EXPECT_EQ (p.stepFromNormalised (std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ (p.stepFromNormalised (std::numeric_limits<float>::infinity()), 4);
    EXPECT_EQ (p.stepFromNormalised (-2.0f), 0);
    EXPECT_EQ (p.stepFromNormalised (7.0f), 4);

    // With the largest int as maximum, the number of buckets (maximum + 1) no longer fits in an
    // int, yet both directions must still reach the top step exactly.
    PrmPropLib huge (PrmRange::fromDspMax (std::numeric_limits<int>::max()));
    EXPECT_EQ (huge.stepFromNormalised (1.0f), std::numeric_limits<int>::max());
    EXPECT_EQ (huge.normalisedFromStep (std::numeric_limits<int>::max()), 1.0f);

    // A max step overwritten to nothing divides by nothing.
    p.maxStep = -1;
    // With a maximum of -1 the number of buckets is 0. Steps below the range still give 0 and
    // steps above it 1, without a division deciding the result.
    EXPECT_EQ (p.stepFromNormalised (0.5f), 0);
    EXPECT_EQ (p.normalisedFromStep (-5), 0.0f);
    EXPECT_EQ (p.normalisedFromStep (3), 1.0f);
}

//==============================================================================
TEST (TapStates, AveragesTheLastThreeIntervalsAndRestartsAfterAPause)
{
    T913::TapState tap;
    // The sum is divided by three even while fewer intervals are known: the second tap gives 1000
    // / 3 and the third 2000 / 3. From the fourth on three intervals are held, and the fifth drops
    // the oldest.
    const double expected[] = { 0.0, 1000.0 / 3.0, 2000.0 / 3.0, 1000.0, 1000.0 };
    double now = 50000.0;
    for (auto e : expected)
    {
        SCOPED_TRACE (e);
        EXPECT_NEAR (tap.tap (now), e, 1.0e-9);
        now += 1000.0;
    }

    // The loop's last tap was at 54000 and now has moved on to 55000, so this pause is 16001 long
    // and the tap counts as a first one.
    EXPECT_EQ (tap.tap (now + 15001.0), 0.0);
    // 600 / 3 = 200: the intervals from before the pause no longer take part.
    EXPECT_NEAR (tap.tap (now + 15001.0 + 600.0), 200.0, 1.0e-9);
}

//==============================================================================
TEST_F (TypeLibFiles, LoadsTheLayoutFromTheTypeArchive)
{
    TypeLib lib ("TL_Main", nullptr, true, true, kR6);
    ASSERT_TRUE (lib.isLoaded());
    EXPECT_EQ (lib.getControlCount(), 11);
    EXPECT_EQ (lib.getParamCount(), 0);      // no control set up yet

    ASSERT_EQ (lib.getRules().size(), 2u);
    EXPECT_EQ (lib.getRules()[0].editedParam, 0);
    EXPECT_EQ (lib.getRules()[0].targetParam, 1);
    EXPECT_EQ (lib.getRules()[0].targetValue, 3);
    // A rule without a target keeps its place in the list, with -1 as parameter and 0 as value, so
    // users of the rules have to check for -1.
    EXPECT_EQ (lib.getRules()[1].targetParam, -1);
    EXPECT_EQ (lib.getRules()[1].targetValue, 0);

    auto* image = lib.getBackgroundImage();
    ASSERT_NE (image, nullptr);
    // The width of the 3 by 2 picture that writeTypeArchive packed.
    EXPECT_EQ (image->getWidth(), 3);
    EXPECT_EQ (lib.getBackgroundImage(), image);   // from the cache
}

TEST_F (TypeLibFiles, HoldsTheTypesImageNodeWhileLoaded)
{
    auto* cache = T913::FlyWeight::getInstance();
    {
        TypeLib first ("TL_Main", nullptr, true, true, kR6);
        TypeLib second ("TL_Main", nullptr, true, true, kR6);
        // Each loaded library holds one reference to the node that belongs to its type's name.
        EXPECT_EQ (cache->findNode ("TL_Main")->getReferenceCount(), 2);

        // Created with the fourth argument false, it does not load. It comes after the count of 2
        // was checked, and the final count of 0 covers it too.
        TypeLib notLoaded ("TL_Main", nullptr, true, false, kR6);
        EXPECT_FALSE (notLoaded.isLoaded());
    }
    // The inner block has destroyed all three libraries. The node itself remains in the cache with
    // no references, so it can still be looked up.
    EXPECT_EQ (cache->findNode ("TL_Main")->getReferenceCount(), 0);
}

TEST_F (TypeLibFiles, AMissingOrBrokenLayoutLeavesAnEmptyTypeThatRetries)
{
    // A name that would lead out of the model's folder is refused even where a file lies there.
    const auto otherModel = install.getChildFile ("resources").getChildFile ("L6");
    ASSERT_TRUE (otherModel.createDirectory().wasOk());
    ASSERT_TRUE (resources.getChildFile ("TL_Main.yrc").copyFileTo (otherModel.getChildFile ("TL_Main.yrc")));

    // Four ways to fail: a malformed layout, no archive, a name that climbs out of the folder, and
    // an empty name. All must leave a library that answers calls without a layout.
    for (auto* name : { "TL_Broken", "TL_Absent", "../L6/TL_Main", "" })
    {
        SCOPED_TRACE (name);
        TypeLib lib (name, nullptr, true, true, kR6);
        EXPECT_FALSE (lib.isLoaded());
        EXPECT_EQ (lib.setUpParams(), 0);
        EXPECT_EQ (lib.getParamCount(), 0);
        EXPECT_EQ (lib.getBackgroundImage(), nullptr);
        CtrlSetup setup;
        EXPECT_FALSE (lib.setUpControl (0, setup));
        // Starts non-empty to show that a failing call clears the text instead of leaving the old
        // one.
        juce::String text ("x");
        EXPECT_FALSE (lib.getParamName (0, text));
        EXPECT_FALSE (lib.getParamValueText (0, 1, text, true));
        EXPECT_EQ (text, "");
    }

    TypeLib late ("TL_Late", nullptr, true, true, kR6);
    EXPECT_FALSE (late.isLoaded());
    // The archive appears only after the constructor has failed to find it. setUpParams tries the
    // load again, so an early failure is not final.
    writeTypeArchive ("TL_Late", "TL_Main.xml", false);
    EXPECT_EQ (late.setUpParams(), 11);
    EXPECT_TRUE (late.isLoaded());
}

TEST_F (TypeLibFiles, ALayoutIsParsedOnceAndAgainOnlyWhenItsArchiveChanges)
{
    auto first = mainType();
    auto second = mainType();
    EXPECT_EQ (first->getLayoutRoot(), second->getLayoutRoot()) << "both libraries read one parsed layout";

    // The same archive path with another layout: a library made now reads the new one, and the
    // libraries made before keep theirs.
    const juce::String oneControl ("<EfxType><Ctrls><Ctrl index=\"0\" prm=\"0\"><DspMax>4</DspMax></Ctrl></Ctrls></EfxType>");
    T913::ArchiveWriter writer;
    ASSERT_TRUE (writer.addMember ("EfxType.xml", juce::MemoryBlock (oneControl.toRawUTF8(), oneControl.getNumBytesAsUTF8())).wasOk());
    // Replaces the archive under the same path, so the path alone cannot tell whether a parsed
    // layout is still current.
    ASSERT_TRUE (writer.writeTo (resources.getChildFile ("TL_Main.yrc")).wasOk());

    TypeLib changed ("TL_Main", nullptr, true, true, kR6);
    EXPECT_EQ (changed.setUpParams(), 1);
    // Comparing addresses is meaningful here because first still holds the old layout; otherwise a
    // new one could be placed at the same address.
    EXPECT_NE (changed.getLayoutRoot(), first->getLayoutRoot());
    // Setting up again on an older library uses the layout it holds, so it finds 11 controls and
    // not the single one now on disk.
    EXPECT_EQ (first->setUpParams(), 11);
    EXPECT_EQ (second->getParamCount(), 16);
}

TEST_F (TypeLibFiles, LibrariesOfOneTypeLoadOnSeveralThreadsAtOnce)
{
    constexpr int threads = 4, librariesPerThread = 25;
    // The workers only count, and the checks follow after the join, so no assertion runs off the
    // test's own thread.
    std::atomic<int> loaded { 0 }, sameLayout { 0 };
    // Loaded before the threads start and kept until the end, so the shared layout already exists
    // and its address stays valid for the comparisons.
    const auto reference = mainType();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([&]
        {
            for (int i = 0; i < librariesPerThread; ++i)
            {
                TypeLib lib ("TL_Main", nullptr, true, true, kR6);
                loaded += lib.setUpParams() == 11 ? 1 : 0;
                sameLayout += lib.getLayoutRoot() == reference->getLayoutRoot() ? 1 : 0;
            }
        });
    // The workers capture locals by reference and must therefore end before the function does; the
    // join also makes the totals final.
    for (auto& w : workers)
        w.join();
    EXPECT_EQ (loaded.load(), threads * librariesPerThread);
    EXPECT_EQ (sameLayout.load(), threads * librariesPerThread);
}

TEST_F (TypeLibFiles, ADamagedOrMissingLayoutIsLoggedOnceWithItsFileAndWhy)
{
    // The file exists but does not hold an archive, which separates a read failure inside the
    // archive from a missing file.
    ASSERT_TRUE (resources.getChildFile ("TL_NotArchive.yrc").replaceWithText ("YOKA but no archive"));
    struct Case { const char* type; const char* reason; };
    const Case cases[] = {
        { "TL_Broken", "not well-formed XML" },
        { "TL_NotArchive", "Archive: not an archive" },
        { "TL_Absent", "no such file" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        // Must come before the libraries, because loading starts in their constructors. A new one
        // for each case keeps the counts apart.
        tptest::CapturingLogger log;
        TypeLib first (c.type, nullptr, true, true, kR6);
        TypeLib second (c.type, nullptr, true, true, kR6);
        EXPECT_EQ (first.setUpParams(), 0);
        EXPECT_EQ (second.setUpParams(), 0) << "each asks again";

        // The message names the member as if the archive were a folder: <type>.yrc, then
        // EfxType.xml.
        const auto member = resources.getChildFile (juce::String (c.type) + ".yrc").getChildFile ("EfxType.xml").getFullPathName();
        // Two constructors and two setUpParams calls all meet the same damaged layout, yet the
        // line may appear only once.
        EXPECT_EQ (log.count ("Effect-type layout skipped, the type's controls are not shown: " + member
                              + " (" + c.reason + ")"), 1) << log.getLines().joinIntoString ("\n");
    }
}

TEST_F (TypeLibFiles, OddTextInAnArchiveMemberNeitherHangsNorGarbles)
{
    auto writeLayout = [this] (const juce::String& typeName, const juce::MemoryBlock& layout)
    {
        T913::ArchiveWriter writer;
        ASSERT_TRUE (writer.addMember ("EfxType.xml", layout).wasOk());
        ASSERT_TRUE (writer.writeTo (resources.getChildFile (typeName + ".yrc")).wasOk());
    };

    // Bytes that are not UTF-8 are read as Windows-1252, so the text after them survives.
    const char latin1[] = "<EfxType><Ctrls><Ctrl index=\"0\" prm=\"0\"><DspMax>4</DspMax>"
                          "<PrmName>Gain\xe9</PrmName><PrmUnit>dB</PrmUnit></Ctrl></Ctrls></EfxType>";
    // The size leaves out the string literal's terminating zero, which would otherwise become part
    // of the layout.
    writeLayout ("TL_Latin1", juce::MemoryBlock (latin1, sizeof (latin1) - 1));
    TypeLib latin ("TL_Latin1", nullptr, true, true, kR6);
    ASSERT_EQ (latin.setUpParams(), 1);
    juce::String text;
    EXPECT_TRUE (latin.getParamName (0, text));
    // The single byte E9 is U+00E9 in Windows-1252, which is C3 A9 in UTF-8.
    EXPECT_EQ (text, juce::String (juce::CharPointer_UTF8 ("Gain\xc3\xa9")));
    EXPECT_TRUE (latin.getParamValueText (0, 1, text, true));
    // The unit stands after the odd byte in the layout, so reading it proves that the rest of the
    // text was not lost.
    EXPECT_EQ (text, "1dB");

    // A processing instruction inside the document would hang the XML parser: refused.
    const juce::String instruction ("<?xml version=\"1.0\"?><EfxType><Ctrls><?x?>text</Ctrls></EfxType>");
    writeLayout ("TL_Instruction", juce::MemoryBlock (instruction.toRawUTF8(), instruction.getNumBytesAsUTF8()));
    TypeLib refused ("TL_Instruction", nullptr, true, true, kR6);
    EXPECT_FALSE (refused.isLoaded());
    EXPECT_EQ (refused.setUpParams(), 0);
}

TEST_F (TypeLibFiles, SetsUpParametersWithoutDrawnControls)
{
    auto lib = mainType();
    EXPECT_EQ (lib->getParamCount(), 16);

    // The first control of a parameter gives its properties; a later one only its initial value.
    juce::String name;
    EXPECT_TRUE (lib->getParamName (0, name));
    EXPECT_EQ (name, "Gain");
    EXPECT_EQ (lib->getParamMax (0), 4);
    // Control 0 itself starts at 2, as ControlSetUpBoundsOddLayoutValues shows; the 3 comes from a
    // later control of the same parameter.
    EXPECT_EQ (lib->getParamStep (0, true), 3);
    EXPECT_EQ (lib->getParamInterval (0), 5);
    EXPECT_EQ (lib->getParamOffset (0), -2);

    EXPECT_EQ (lib->getParamMax (1), 1);           // switch
    EXPECT_EQ (lib->getParamStep (1, true), 1);
    EXPECT_EQ (lib->getParamMax (2), 300);         // "DspMax" 0
    EXPECT_EQ (lib->getParamMax (7), std::numeric_limits<int>::max());
    EXPECT_EQ (lib->getParamMax (8), 300);         // negative "DspMax"
    EXPECT_TRUE (lib->usesImageTable (4));
    EXPECT_EQ (lib->getImageTableOffset (4), 10);

    // A word that is no control still sets its parameter up.
    EXPECT_TRUE (lib->getParamName (6, name));
    EXPECT_EQ (name, "NoControl");

    // "prm" 99 names no parameter; nothing past the table gets properties.
    EXPECT_EQ (lib->getParamProps (99), nullptr);
    // Number 9 lies inside the table of 16 but has no properties, so users must check for null
    // even when the number is in range.
    EXPECT_EQ (lib->getParamProps (9), nullptr);
    EXPECT_FALSE (lib->getParamName (16, name));
    EXPECT_FALSE (lib->getParamName (-1, name));

    juce::Array<int> rtm;
    EXPECT_EQ (lib->getRtmParams (rtm), 2);
    EXPECT_EQ (rtm, juce::Array<int> ({ 0, 7 }));
    EXPECT_EQ (lib->getFirstRtmParam(), 0);
}

TEST_F (TypeLibFiles, ControlSetUpBoundsOddLayoutValues)
{
    // setUpParams is not called here: setUpControl reads one control straight from the layout.
    TypeLib lib ("TL_Main", nullptr, true, true, kR6);
    CtrlSetup knob;
    ASSERT_TRUE (lib.setUpControl (0, knob));
    EXPECT_EQ (knob.type, "Knob");
    EXPECT_EQ (knob.img, "knob_");
    EXPECT_EQ (knob.prm, 0);
    EXPECT_EQ (knob.prm2, -1);
    EXPECT_EQ (knob.maximum, 4);
    EXPECT_EQ (knob.value, 2);
    EXPECT_EQ (knob.defaultStep, 2);
    EXPECT_EQ (knob.shiftPixelStep, 1);     // -3 in the file
    EXPECT_EQ (knob.dragRangeNormal, 50);   // 0 in the file
    EXPECT_EQ (knob.maxFrames, -1);         // 0 in the file: no frame index -1
    EXPECT_EQ (knob.x, 10);
    EXPECT_EQ (knob.width, 30);
    EXPECT_EQ (knob.height, 0);             // -4 in the file
    ASSERT_EQ (knob.collisionAreas.size(), 2u);
    EXPECT_TRUE (knob.collisionAreas[0].isCircle);
    EXPECT_EQ (knob.collisionAreas[0].radius, 0);
    EXPECT_FALSE (knob.collisionAreas[1].isCircle);
    EXPECT_EQ (knob.collisionAreas[1].height, 4);

    CtrlSetup wide;
    ASSERT_TRUE (lib.setUpControl (2, wide));
    EXPECT_EQ (wide.shiftPixelStep, 4);
    EXPECT_EQ (wide.dragRangeNormal, 80);
    EXPECT_EQ (wide.maxFrames, 31);

    CtrlSetup slider;
    ASSERT_TRUE (lib.setUpControl (3, slider));
    EXPECT_EQ (slider.sliderThumbWidth, 0);
    EXPECT_EQ (slider.sliderThumbHeight, 6);

    CtrlSetup outOfRange;
    ASSERT_TRUE (lib.setUpControl (8, outOfRange));
    // A parameter number outside the table becomes -1 with maximum 0. The second parameter is
    // judged by itself and keeps its number and range.
    EXPECT_EQ (outOfRange.prm, -1);
    EXPECT_EQ (outOfRange.maximum, 0);
    EXPECT_EQ (outOfRange.prm2, 3);
    EXPECT_EQ (outOfRange.maximum2, 5);

    CtrlSetup none;
    EXPECT_FALSE (lib.setUpControl (42, none));
}

TEST_F (TypeLibFiles, ValuesAreKeptNormalisedAndRestored)
{
    auto lib = mainType();
    lib->setParamValue (0, 1, false);
    EXPECT_EQ (lib->getParamStep (0, true), 3);   // not stored
    lib->setParamValue (0, 1, true);
    EXPECT_EQ (lib->getParamStep (0, true), 1);
    // Step 1 of 4 is stored as the centre of its bucket, (1/5 + 2/5) / 2.
    EXPECT_FLOAT_EQ (lib->getCurrentValue (0), 0.3f);
    EXPECT_EQ (lib->getParamStep (0, false), 0);

    // Pinned to the parameter's maximum of 4 rather than refused.
    lib->setParamValue (0, 99, true);
    EXPECT_EQ (lib->getParamStep (0, true), 4);
    lib->restoreDefaults();
    // The default is the initial step 3 from the later control, not the 2 of the first one.
    EXPECT_EQ (lib->getParamStep (0, true), 3);

    // Out of range: nothing changes, nothing answers.
    lib->setParamValue (16, 1, true);
    lib->setParamValue (-1, 1, true);
    lib->setParamMax (99, 5);
    EXPECT_EQ (lib->getParamStep (16, true), 0);
    EXPECT_EQ (lib->getParamMax (-1), 0);

    // A negative maximum becomes 0, which leaves step 0 as the only one, so the stored value reads
    // as 0 as well.
    lib->setParamMax (0, -3);
    EXPECT_EQ (lib->getParamMax (0), 0);
    EXPECT_EQ (lib->getParamStep (0, true), 0);
}

//==============================================================================
struct TextCase
{
    const char* name;
    int param;
    int value;
    bool withUnit;
    const char* text;
    // False when the text is an image name or when the parameter has no properties, so it does not
    // simply mean that the text is empty.
    bool result;
};

void PrintTo (const TextCase& c, std::ostream* os) { *os << c.name; }

class TypeLibValueTexts : public TypeLibFiles, public ::testing::WithParamInterface<TextCase> {};

TEST_P (TypeLibValueTexts, FollowTheTableAndNumberRules)
{
    const auto& c = GetParam();
    auto lib = mainType();
    // The old content must be replaced even where the expected text is empty.
    juce::String text ("stale");
    EXPECT_EQ (lib->getParamValueText (c.param, c.value, text, c.withUnit), c.result);
    EXPECT_EQ (text, c.text);
}

// A number is the value plus the parameter's offset, then the unit: 2 - 2 gives "0dB" and 3 + 10
// gives "13Hz". The interval plays no part. In an image table the offset is subtracted instead: 11
// - 10 picks the second entry, while 9 lies below the table and is shown as it is.
INSTANTIATE_TEST_SUITE_P (Rules, TypeLibValueTexts, ::testing::Values (
    TextCase { "number_with_offset_and_unit", 0, 2, true, "0dB", true },
    TextCase { "number_without_unit", 0, 4, false, "2", true },
    TextCase { "value_table_first", 3, 0, true, "Lo", true },
    TextCase { "value_table_last", 3, 2, true, "Hi", true },
    TextCase { "past_value_table_is_a_number", 3, 3, true, "13Hz", true },
    TextCase { "negative_value_is_a_number", 3, -1, true, "9Hz", true },
    TextCase { "below_image_offset_is_a_number", 4, 9, true, "9", true },
    TextCase { "image_table_first", 4, 10, true, "imgA", false },
    TextCase { "image_table_second", 4, 11, true, "imgB", false },
    TextCase { "past_image_table_is_empty", 4, 12, true, "", false },
    TextCase { "empty_value_table_is_a_number", 6, 3, true, "3", true },
    TextCase { "parameter_without_properties", 9, 1, true, "", false },
    TextCase { "parameter_past_the_table", 16, 1, true, "", false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (TypeLibFiles, DisplayTextsNameTheParameter)
{
    auto lib = mainType();
    juce::String text;
    EXPECT_TRUE (lib->getParamDisplayText (0, text));
    // The current step 3 plus the offset -2 gives 1.
    EXPECT_EQ (text, "Gain : 1dB");

    lib->setParamSubLabel (0, "L");
    EXPECT_TRUE (lib->getParamDisplayText (0, text));
    EXPECT_EQ (text, "Gain(L) : 1dB");

    EXPECT_TRUE (lib->getParamDisplayText (3, text));
    EXPECT_EQ (text, "Tone : Lo");

    lib->setParamValue (4, 11, true);
    // An image name comes back alone, without the parameter's name in front, and the result is
    // false.
    EXPECT_FALSE (lib->getParamDisplayText (4, text));
    EXPECT_EQ (text, "imgB");

    lib->setTapFlag (0, true);
    EXPECT_TRUE (lib->getTapFlag (0));
    // The tap flag replaces both kinds of text at the first, a middle and the last step, so the
    // value no longer matters.
    for (int v : { 0, 3, 4 })
    {
        lib->setParamValue (0, v, true);
        EXPECT_TRUE (lib->getParamDisplayText (0, text));
        EXPECT_EQ (text, "TP");
        EXPECT_TRUE (lib->getParamValueText (0, v, text, true));
        EXPECT_EQ (text, "TP");
    }

    lib->clearValueTableFlag (3);
    EXPECT_TRUE (lib->getParamDisplayText (3, text));
    // With the flag cleared, step 0 is no longer looked up as "Lo" but shown as a number: 0 + 10.
    EXPECT_EQ (text, "Tone : 10Hz");
}

TEST_F (TypeLibFiles, NamesAndPropertiesAreReplacedOrCopied)
{
    auto lib = mainType();
    auto other = mainType();
    juce::String name;

    lib->setParamName (0, "Level");
    lib->getParamName (0, name);
    EXPECT_EQ (name, "Level");

    // The target number comes first, then the source number in the other library. Range, offset
    // and value table all move to parameter 2.
    lib->copyParamProps (2, 3, other.get());
    EXPECT_EQ (lib->getParamMax (2), 5);
    EXPECT_EQ (lib->getParamOffset (2), 10);
    juce::String text;
    EXPECT_TRUE (lib->getParamValueText (2, 1, text, true));
    EXPECT_EQ (text, "Mid");

    // A source without properties, or no source library at all, leaves the target as it was
    // instead of clearing it.
    lib->copyParamProps (1, 9, other.get());      // the source lacks the parameter
    EXPECT_EQ (lib->getParamMax (1), 1);
    lib->copyParamProps (1, 3, nullptr);
    EXPECT_EQ (lib->getParamMax (1), 1);
}

//==============================================================================
struct TimeCase
{
    const char* name;
    int param;
    double seconds;
    int step;
};

void PrintTo (const TimeCase& c, std::ostream* os) { *os << c.name; }

class TypeLibTimes : public TypeLibFiles, public ::testing::WithParamInterface<TimeCase> {};

TEST_P (TypeLibTimes, PickTheNearestTableEntryOrMilliseconds)
{
    const auto& c = GetParam();
    auto lib = mainType();
    // Starts from step 1, so that a result of 0 or 2 must come from the time and not from the
    // value before it.
    lib->setParamValue (c.param, 1, true);
    lib->setParamTime (c.param, c.seconds);
    EXPECT_EQ (lib->getParamStep (c.param, true), c.step);
}

// Time 0.3 is 0.05 from the entry 0.25 and 0.2 from 0.5, so step 0 wins; 0.375 is equally far from
// both and goes up. "Unchanged" means the time itself is passed on and pinned to the last step, 2,
// not that step 1 stays. Without a table the time counts in milliseconds and is cut off: 0.0029 is
// 2.9, thus step 2.
INSTANTIATE_TEST_SUITE_P (Rules, TypeLibTimes, ::testing::Values (
    // Table "25", "50", "75": hundredths of a second, the last entry taken as written.
    TimeCase { "halfway_tie_picks_upper", 5, 0.375, 1 },
    TimeCase { "nearer_lower_entry", 5, 0.3, 0 },
    TimeCase { "exactly_an_entry", 5, 0.5, 1 },
    TimeCase { "past_last_entry_unchanged", 5, 80.0, 2 },
    TimeCase { "at_last_entry_unchanged", 5, 75.0, 2 },
    // Only the first test takes the last entry as written; the scan reads it as hundredths.
    TimeCase { "between_scaled_and_unscaled_last", 5, 10.0, 0 },
    TimeCase { "below_first_entry_gives_zero", 5, 0.1, 0 },
    TimeCase { "not_a_number_gives_zero", 5, std::nan (""), 0 },
    TimeCase { "empty_table_gives_zero", 6, 1.0, 0 },
    TimeCase { "milliseconds_without_table", 0, 0.003, 3 },
    TimeCase { "milliseconds_truncated", 0, 0.0029, 2 },
    TimeCase { "milliseconds_pinned_to_max", 0, 1.0e12, 4 },
    TimeCase { "negative_time_gives_zero", 0, -5.0, 0 },
    TimeCase { "infinite_time_pinned", 0, std::numeric_limits<double>::infinity(), 4 },
    TimeCase { "no_parameter_changes_nothing", 9, 1.0, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (TypeLibFiles, TableLookUpOfAnEmptyTableIsZero)
{
    auto lib = mainType();
    EXPECT_EQ (lib->normalisedFromTableValue (6, 0.5f), 0.0f);
    // The tie picks entry 1 of three. Its bucket runs from 1/3 to 2/3, so the normalised value is
    // 0.5.
    EXPECT_EQ (lib->normalisedFromTableValue (5, 0.375f), 0.5f);
    EXPECT_EQ (lib->normalisedFromTableValue (99, 0.375f), 0.0f);
}
} // namespace
