// The ladder chart's tile as it paints: the pentagon of its values, the selection fill by focus
// and flags, the R9's bank shades, the drop frame; the tile class of each model; the name it
// shows; and a picture of every family's tile in each state (build/screenshots).
#include "ChartFixtures.h"

#include "support/ScopedLanguage.h"
#include "resources/BuiltinImages.h"
#include "support/Screenshots.h"
#include "views/LaderChartListeners.h"
#include "views/LaderchartComponentL6.h"
#include "views/LaderchartComponentR4.h"
#include "views/LaderchartComponentR6.h"
#include "views/LaderchartComponentR6v2.h"
#include "views/LaderchartComponentR9.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace T913;

// Renders ladder chart tiles into in-memory images and reads single pixels back, so painting is
// checked without a window. FixedTile supplies chosen axis values through the virtual getters, and
// FocusStub supplies the focus section that decides how strong the fill is. Table-driven cases
// cover geometry, fills, bank shades and the class the factory makes from model flags; plain tests
// cover naming, images and label events. The last part builds one patch per family, paints each in
// four states onto one sheet, saves that sheet and counts red pixels in it.
struct FocusStub : LaderChartComponentListener
{
    int getFocusSection() override   { return section; }
    // Section 4 stands for a focused patch view in the cases below, so a test that leaves this
    // alone sees the full-strength fill; 1 and 2 give the dimmer one.
    int section = 4;
};

/** A tile whose values are set by the test. */
class FixedTile : public LaderchartComponent
{
public:
    // The base is built first, then values, then the body runs. The getters below read values, so
    // nothing may call them before that member exists.
    FixedTile (LaderChartComponentListener* l, ChartValueSet v = {}) : LaderchartComponent ({}, l, 10), values (v)
    {
        // Must be called here and not left to the base constructor: during base construction
        // virtual calls don't reach this class's getters. This call fills the chart values that
        // getChartValues() returns.
        updateFromPatch (patch);
    }

    ChartValueSet values;

protected:
    float driveValue() override   { return values[0]; }
    float compValue() override    { return values[1]; }
    float efxValue() override     { return values[2]; }
    float airValue() override     { return values[3]; }
    float scoopValue() override   { return values[4]; }
};

juce::Image pictureOf (juce::Component& c)
{
    // Cleared to black at the start, so an area the tile leaves unpainted reads as black and not
    // as leftover memory. The software image type keeps the pixels in plain memory for getPixelAt.
    juce::Image image (juce::Image::RGB, c.getWidth(), c.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // Paints the tile together with its children, the name label included; true ignores the
    // component's own alpha.
    c.paintEntireComponent (g, true);
    return image;
}

::testing::AssertionResult isNear (juce::Colour got, juce::Colour expected, int tolerance = 2)
{
    // Works on ints, so a difference below zero doesn't wrap as it would in eight bits. The
    // default tolerance of 2 per channel absorbs blend rounding; alpha isn't compared.
    const auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
    if (close (got.getRed(), expected.getRed()) && close (got.getGreen(), expected.getGreen())
        && close (got.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.toDisplayString (false) << ", expected "
                                         << expected.toDisplayString (false);
}

//==============================================================================
struct VertexCase { const char* name; LaderchartComponent::ChartValueSet values; float expected[5][2]; };
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure;
// without it the struct would be dumped as raw bytes.
void PrintTo (const VertexCase& c, std::ostream* os) { *os << c.name; }

class LaderchartVertices : public ::testing::TestWithParam<VertexCase> {};

TEST_P (LaderchartVertices, StandOnTheirSpokes)
{
    const auto& c = GetParam();
    // Input and output orders differ: v[0] comes from values[0], v[1] from values[4], v[2] from
    // values[3], v[3] from values[2] and v[4] from values[1]. Each vertex moves linearly from its
    // zero position to its spoke end: comp 0.25 gives x = 50 + 0.25 * 26.5 = 56.625 and y = 44 -
    // 0.25 * 8 = 42.
    const auto v = LaderchartComponent::pentagonVertices (c.values);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR (v[i].x, c.expected[i][0], 1.0e-4f) << i;
        EXPECT_NEAR (v[i].y, c.expected[i][1], 1.0e-4f) << i;
    }
}

// Vertices in drawing order: top (drive), upper left (scoop), lower left (air), lower right
// (efx), upper right (comp); values in axis order drive, comp, efx, air, scoop.
INSTANTIATE_TEST_SUITE_P (Values, LaderchartVertices, ::testing::Values (
    VertexCase { "all_zero_still_a_small_pentagon", { 0, 0, 0, 0, 0 },
                 { { 47.5f, 42.0f }, { 42.0f, 44.0f }, { 42.0f, 51.0f }, { 50.0f, 51.0f }, { 50.0f, 44.0f } } },
    VertexCase { "all_one_reach_the_spoke_ends", { 1, 1, 1, 1, 1 },
                 { { 47.5f, 14.0f }, { 14.5f, 36.0f }, { 26.5f, 74.0f }, { 65.5f, 74.0f }, { 76.5f, 36.0f } } },
    VertexCase { "each_axis_its_own_spoke", { 0.5f, 0.25f, 0.75f, 1.0f, 0.0f },
                 { { 47.5f, 28.0f }, { 42.0f, 44.0f }, { 26.5f, 74.0f }, { 61.625f, 68.25f }, { 56.625f, 42.0f } } },
    VertexCase { "clamped_first", { 1.4f, -0.2f, 0, 0, 0 },
                 { { 47.5f, 14.0f }, { 42.0f, 44.0f }, { 42.0f, 51.0f }, { 50.0f, 51.0f }, { 50.0f, 44.0f } } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (LaderchartPentagon, AnEmptyPatchStillShowsRed)
{
    FocusStub focus;
    FixedTile tile (&focus);
    const auto picture = pictureOf (tile);
    // With all values zero the pentagon spans x 42 to 50 and y 42 to 51, so this pixel lies well
    // inside it, away from the softened edges.
    EXPECT_GT (picture.getPixelAt (46, 47).getRed(), 180);   // red, over the dark tile
    EXPECT_LT (picture.getPixelAt (46, 47).getGreen(), 60);
}

TEST (LaderchartPentagon, ValuesAreClampedIntoTheChart)
{
    FocusStub focus;
    // One bad input of each kind beside a good one: above range, below range, NaN, in range,
    // infinite. NaN needs its own care, since every ordered comparison with it is false and a
    // simple min/max clamp can let it through.
    FixedTile tile (&focus, { 1.4f, -0.2f, std::nanf (""), 0.5f, INFINITY });
    const auto values = tile.getChartValues();
    EXPECT_EQ (values[0], 1.0f);
    EXPECT_EQ (values[1], 0.0f);
    EXPECT_EQ (values[2], 0.0f);   // a NaN never reaches the pentagon
    EXPECT_EQ (values[3], 0.5f);
    EXPECT_EQ (values[4], 1.0f);
}

TEST (LaderchartPentagon, ValuesChangeOnlyWhenTheTileRecomputes)
{
    FocusStub focus;
    FixedTile tile (&focus, { 0.5f, 0, 0, 0, 0 });
    tile.values[0] = 0.25f;
    // Passing false stores the patch without recomputing, so the 0.5 taken at construction stays
    // although the getter would now return 0.25. Only refresh() below picks up the new value.
    tile.setPatchData (tile.getPatchData(), false);
    EXPECT_EQ (tile.getChartValues()[0], 0.5f);
    tile.refresh();
    EXPECT_EQ (tile.getChartValues()[0], 0.25f);
}

//==============================================================================
struct FrameCase { const char* name; int focus; bool selected, current; juce::Colour expected; };
void PrintTo (const FrameCase& c, std::ostream* os) { *os << c.name; }

class LaderchartFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P (LaderchartFrame, FillsBySelectionAndFocus)
{
    const auto& c = GetParam();
    FocusStub focus;
    focus.section = c.focus;
    FixedTile tile (&focus);
    // Both flags are set before painting because the fill depends on the pair: when both are true,
    // current wins and the fill is the full colour, not the faint one.
    tile.setSelected (c.selected);
    tile.setCurrent (c.current);
    // Below the chart image and left of the name: only the fill is there.
    EXPECT_TRUE (isNear (pictureOf (tile).getPixelAt (3, 100), c.expected));
}

// A faint fill is the frame colour at 0.4 over grey 38.
juce::Colour faint (int r, int g, int b)
{
    // For (78, 122, 162) this gives 38 + 0.4 * 40 = 54, 38 + 0.4 * 84 = 71.6, rounded to 72, and
    // 38 + 0.4 * 124 = 87.6, rounded to 88. Rounding comes before the cast, which alone would cut
    // 71.6 to 71.
    return juce::Colour ((juce::uint8) juce::roundToInt (38 + 0.4 * (r - 38)), (juce::uint8) juce::roundToInt (38 + 0.4 * (g - 38)),
                         (juce::uint8) juce::roundToInt (38 + 0.4 * (b - 38)));
}

INSTANTIATE_TEST_SUITE_P (States, LaderchartFrame, ::testing::Values (
    FrameCase { "plain", 4, false, false, juce::Colour (38, 38, 38) },
    FrameCase { "current_patch_view_focused", 4, false, true, juce::Colour (78, 122, 162) },
    FrameCase { "current_tree_focused", 1, false, true, juce::Colour (52, 81, 108) },
    FrameCase { "current_editor_focused", 2, false, true, juce::Colour (52, 81, 108) },
    FrameCase { "selected_patch_view_focused", 4, true, false, faint (78, 122, 162) },
    FrameCase { "selected_tree_focused", 1, true, false, faint (52, 81, 108) },
    FrameCase { "selected_and_current_is_full", 4, true, true, juce::Colour (78, 122, 162) }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (LaderchartFrame, WithoutListenerTheFillIsTheUnfocusedOne)
{
    // A tile may have no listener at all; it must then paint without asking for the focus, and
    // takes the same fill as with section 1 or 2.
    FixedTile tile (nullptr);
    tile.setCurrent (true);
    EXPECT_TRUE (isNear (pictureOf (tile).getPixelAt (3, 100), juce::Colour (52, 81, 108)));
}

TEST (LaderchartFrame, DropFrameIsRedAroundTheWholeTile)
{
    FocusStub focus;
    FixedTile tile (&focus);
    tile.setDropHighlight (true);
    auto picture = pictureOf (tile);
    // One point on each side, one pixel in from the edge of the 95 by 112 tile: 93 is 95 - 2 and
    // 110 is 112 - 2. The wider tolerance of 8 allows for the frame's softened edge.
    for (auto p : { juce::Point<int> (1, 56), juce::Point<int> (93, 56), juce::Point<int> (47, 1), juce::Point<int> (47, 110) })
        EXPECT_TRUE (isNear (picture.getPixelAt (p.x, p.y), juce::Colours::red, 8)) << p.toString();
    EXPECT_TRUE (isNear (picture.getPixelAt (0, 0), juce::Colour (38, 38, 38))) << "the rounded corner stays clear";

    tile.setDropHighlight (false);
    // The earlier picture is a snapshot, so the tile has to be painted again before the cleared
    // frame can show.
    picture = pictureOf (tile);
    EXPECT_TRUE (isNear (picture.getPixelAt (1, 56), juce::Colour (38, 38, 38)));
}

// The index counts from zero with three patches to a bank, so the bank is index / 3, and even
// results are light. Index 4 gives 1, dark; 6 gives 2, light; 296 gives 98, light. Index 4 also
// tells this rule apart from one that shades by odd and even patches.
struct BankCase { const char* name; int index; juce::Colour expected; };
void PrintTo (const BankCase& c, std::ostream* os) { *os << c.name; }

class LaderchartR9Background : public ::testing::TestWithParam<BankCase> {};

TEST_P (LaderchartR9Background, ShadesAlternateByBank)
{
    PatchData patch;
    patch.index = GetParam().index;
    LaderchartComponentR9 tile (patch, nullptr);
    // Tolerance 0, as the two shades must match exactly. The tile is neither selected nor current,
    // so no selection fill covers the shade.
    EXPECT_TRUE (isNear (pictureOf (tile).getPixelAt (1, 1), GetParam().expected, 0));
}

INSTANTIATE_TEST_SUITE_P (Banks, LaderchartR9Background, ::testing::Values (
    BankCase { "first_of_bank_1", 0, juce::Colour (65, 65, 65) },
    BankCase { "last_of_bank_1", 2, juce::Colour (65, 65, 65) },
    BankCase { "first_of_bank_2", 3, juce::Colour (35, 35, 35) },
    BankCase { "index_4_is_dark", 4, juce::Colour (35, 35, 35) },
    BankCase { "index_6_is_light", 6, juce::Colour (65, 65, 65) },
    BankCase { "last_patch", 296, juce::Colour (65, 65, 65) }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct ClassCase { const char* name; juce::uint32 flags; const char* tile; int nameLength; };
void PrintTo (const ClassCase& c, std::ostream* os) { *os << c.name; }

class LaderchartTileClass : public ::testing::TestWithParam<ClassCase> {};

// Answers with the first class in the list that the tile is or derives from, so if one tile class
// ever derives from another, the derived one must be tested first.
const char* tileKind (LaderchartComponent* tile)
{
    // Keeps "no tile made" apart from "other": a dynamic_cast of null yields null, so without this
    // line a missing tile would fall through to the end.
    if (tile == nullptr)                                              return "none";
    if (dynamic_cast<LaderchartComponentR4*> (tile) != nullptr)       return "R4";
    if (dynamic_cast<LaderchartComponentR6*> (tile) != nullptr)       return "R6";
    if (dynamic_cast<LaderchartComponentL6*> (tile) != nullptr)       return "L6";
    if (dynamic_cast<LaderchartComponentR9*> (tile) != nullptr)       return "R9";
    if (dynamic_cast<LaderchartComponentR6v2*> (tile) != nullptr)     return "R6v2";
    return "other";
}

TEST_P (LaderchartTileClass, FollowsTheGroupsModel)
{
    const auto& c = GetParam();
    auto tile = createLaderchartComponent (c.flags, PatchData(), nullptr);
    // Compares the text, not the pointers. For the "none" cases this is the whole check; their
    // nameLength of 0 is never read.
    EXPECT_STREQ (tileKind (tile.get()), c.tile);
    if (tile != nullptr)
    {
        EXPECT_EQ (tile->getLabel().getMaxNameLength(), c.nameLength);
        EXPECT_EQ (tile->getWidth(), 95);
        EXPECT_EQ (tile->getHeight(), 112);
        // The label leaves 5 pixels free on either side (5 + 85 = 90 of 95) and ends on the tile's
        // bottom edge (92 + 20 = 112).
        EXPECT_EQ (tile->getLabel().getBounds(), juce::Rectangle<int> (5, 92, 85, 20));
    }
}

// Flags may be combined. 0x00C is 0x008 | 0x004, an R4 and an R6 bit, and R4 wins; 0x300 joins
// both R6v2 bits. A value with no known bit yields no tile, which callers must expect.
INSTANTIATE_TEST_SUITE_P (Models, LaderchartTileClass, ::testing::Values (
    ClassCase { "r4ko", 0x001, "R4", 8 },
    ClassCase { "r48ko", 0x002, "R4", 8 },
    ClassCase { "r48pa", 0x008, "R4", 8 },
    ClassCase { "r48te", 0x010, "R4", 8 },
    ClassCase { "r48wo", 0x020, "R4", 8 },
    ClassCase { "r6", 0x004, "R6", 10 },
    ClassCase { "l6", 0x040, "L6", 10 },
    ClassCase { "r9", 0x080, "R9", 10 },
    ClassCase { "r6q", 0x100, "R6v2", 10 },
    ClassCase { "r6v2", 0x200, "R6v2", 10 },
    ClassCase { "r6v2_family", 0x300, "R6v2", 10 },
    ClassCase { "artist_before_r6", 0x00C, "R4", 8 },
    ClassCase { "no_model", 0x000, "none", 0 },
    ClassCase { "unknown_bit", 0x400, "none", 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (LaderchartTile, ShowsAndKeepsThePatchName)
{
    PatchData patch;
    patch.editBuf.name = "CleanLead";
    patch.tooltip = "for the bridge";
    patch.index = 17;
    LaderchartComponentR6 tile (patch, nullptr);
    EXPECT_EQ (tile.getPatchName(), "CleanLead");
    EXPECT_EQ (tile.getTooltipText(), "for the bridge");
    EXPECT_EQ (tile.getIndex(), 17);
    // Both start as the opposite of what is expected, so the checks can pass only if the call
    // really writes them.
    bool self = true, children = false;
    tile.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self) << "clicks on the chart reach the view";
    EXPECT_TRUE (children) << "the name label takes its own";

    tile.setPatchName ("Shown");
    EXPECT_EQ (tile.getPatchName(), "Shown");
    EXPECT_EQ (tile.getPatchData().editBuf.name, "CleanLead") << "setting the shown name leaves the patch";

    // The synchronous notification runs the label's listeners before setText returns, so the patch
    // can be checked on the next line. This is the path by which a rename reaches the patch,
    // unlike setPatchName() above.
    tile.getLabel().setText ("Renamed", juce::sendNotificationSync);   // as the editor commits
    EXPECT_EQ (tile.getPatchData().editBuf.name, "Renamed");

    patch.editBuf.name = "Other";
    tile.setPatchData (patch, true);
    EXPECT_EQ (tile.getPatchName(), "Other");
    EXPECT_EQ (tile.getPatchData().editBuf.name, "Other");
}

TEST (LaderchartImages, BothBackgroundsAreBuiltIn)
{
    for (auto name : { "LaderChart_Normal", "LaderChart_Highlighted" })
    {
        const auto image = BuiltinImages::get (name);
        // An ASSERT, so a missing image ends the test here before its size and pixels are read.
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_EQ (image.getWidth(), 91) << name;
        EXPECT_EQ (image.getHeight(), 91) << name;
        EXPECT_TRUE (image.getPixelAt (1, 88).isTransparent()) << name << ": the tile's shade shows through";
    }
}

struct LabelLog : LaderChartLabelListener
{
    void labelNameEdited (LaderchartLabel* l) override                              { note ("edited", l); }
    void labelMouseDown (LaderchartLabel* l, const juce::MouseEvent&) override      { note ("down", l); }
    void labelMouseUp (LaderchartLabel* l, const juce::MouseEvent&) override        { note ("up", l); }
    void labelDoubleClicked (LaderchartLabel* l, const juce::MouseEvent&) override  { note ("double", l); }
    void labelMouseDrag (LaderchartLabel* l, const juce::MouseEvent&) override      { note ("drag", l); }
    // Adds ":other" when the event came from a label other than the expected one, so a single list
    // comparison checks the kind, order and sender of the events. Set expected before any event
    // arrives.
    void note (const char* what, LaderchartLabel* l)   { calls.add (juce::String (what) + (l == expected ? "" : ":other")); }
    juce::StringArray calls;
    LaderchartLabel* expected = nullptr;
};

TEST (LaderchartLabel, HandsEveryMouseEventToTheView)
{
    LaderchartComponentL6 tile ({}, nullptr);
    auto& label = tile.getLabel();
    const auto now = juce::Time::getCurrentTime();
    // Built by hand since no real mouse is involved: one click at (10, 5), with press position and
    // time equal to the event's own and no drag. The same event serves all the handlers, which are
    // called directly.
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 5.0f }, {},
                              juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                              &label, &label, now, { 10.0f, 5.0f }, now, 1, false);

    label.mouseDown (e);   // nobody listens yet: nothing happens
    LabelLog log;
    log.expected = &label;
    tile.setLabelListener (&log);
    label.mouseDown (e);
    label.mouseDrag (e);
    label.mouseUp (e);
    label.mouseDoubleClick (e);
    EXPECT_EQ (log.calls, juce::StringArray ({ "down", "drag", "up", "double" }));
    EXPECT_FALSE (tile.isRenaming()) << "a double click alone opens no editor: the view decides";
    EXPECT_EQ (label.getParentComponent(), &tile);
}

//==============================================================================
/** One patch per family, with units that give each a distinct shape. */
struct FamilyPatch { const char* family; PatchData patch; };

std::vector<FamilyPatch> familyPatches()
{
    auto r4 = tpchart::patchOf (kModelR4Ko, { { 1, "R4_Compressor" }, { 2, "R4_Autowah" }, { 4, "R4_Distortion" },
                                              { 5, "R4_Equalizer" }, { 7, "R4_Chorus" }, { 8, "Delay" }, { 9, "R4_Hall" } },
                                "HeavyCho");
    const int r4Params[][4] = { { 1, 6, 1, 6 }, { 2, 15, 5, 6 }, { 4, 25, 10, 20 }, { 7, 20, 10, 15 }, { 8, 40, 20, 15 }, { 9, 20, 5, 20 } };
    // Each line of r4Params is a row number and three values for columns 2 to 4: { 1, 6, 1, 6 }
    // sets row 1 to 6, 1 and 6. The row numbers match the units given to patchOf; row 5, the
    // equalizer, takes six values and is filled separately below.
    for (auto& p : r4Params)
        for (int i = 0; i < 3; ++i)
            r4.editBuf.setCell (p[0], 2 + i, p[1 + i]);
    const int eq[] = { 18, 10, 6, 12, 16, 15 };
    for (int i = 0; i < 6; ++i)
        r4.editBuf.setCell (5, 2 + i, eq[i]);

    return {
        { "R4", r4 },
        { "R6", tpchart::patchOf (kModelR6, { { 0, "R6_Distortion" }, { 1, "R6_Chorus" }, { 2, "R6_Delay" } }, "Crunchy") },
        { "L6", tpchart::patchOf (kModelL6, { { 0, "L6_BassComp" }, { 1, "L6_TubeBassAmp" }, { 2, "L6_Chorus" } }, "Fat Bass") },
        { "R9", tpchart::patchOf (kModelR9, { { 0, "R9_Comp" }, { 1, "R9_AutoWah" }, { 2, "R9_GreenOD" }, { 3, "R9_CrunchAmp" },
                                              { 4, "R9_GraphicEQ" }, { 5, "R9_NoiseGate" }, { 6, "R9_Chorus" },
                                              { 7, "R9_Delay" }, { 8, "R9_Hall" } }, "Big Stage") },
        { "R6v2", tpchart::patchOf (kModelR6Q, { { 0, "R6Q_Comp" }, { 1, "R6Q_MetalBox" }, { 2, "R6Q_ModernAmp" },
                                                 { 3, "R6Q_GraphicEQ" }, { 4, "R6Q_NoiseGate" }, { 5, "R6Q_PingPong" } }, "Djent 7") },
    };
}

/** Every family's tile, plain, selected, current and with the drop frame, in the language of
    the locale given. */
juce::Image tileSheet()
{
    // The pitch is the tile size plus a 10 pixel gap: 95 + 10 and 112 + 10. With four states and
    // five families the sheet is 430 by 620. The pixel count in LaderchartLook repeats these
    // numbers, so change both together.
    constexpr int pitchX = 105, pitchY = 122, margin = 10;
    const auto patches = familyPatches();
    juce::Image sheet (juce::Image::RGB, margin + 4 * pitchX, margin + (int) patches.size() * pitchY, true,
                       juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (24, 24, 24));

    // Declared outside the loops so it outlives every tile that points to it.
    FocusStub focus;
    for (size_t row = 0; row < patches.size(); ++row)
    {
        for (int state = 0; state < 4; ++state)
        {
            // A copy, so setting the index leaves the shared list as it was.
            auto patch = patches[row].patch;
            patch.index = 3;   // an R9 patch of the second bank: its dark shade
            auto tile = createLaderchartComponent (patch.modelFlags, patch, &focus);
            tile->setSelected (state == 1);
            tile->setCurrent (state == 2);
            tile->setDropHighlight (state == 3);
            // Restores origin and clip at the end of each pass. setOrigin moves relative to the
            // current origin, so without this the offsets would add up from tile to tile.
            const juce::Graphics::ScopedSaveState keep (g);
            g.setOrigin (margin + state * pitchX, margin + (int) row * pitchY);
            // Must follow setOrigin, because the bounds are in the tile's own coordinates.
            g.reduceClipRegion (tile->getLocalBounds());   // as the view clips its children
            tile->paintEntireComponent (g, true);
        }
    }
    return sheet;
}

class LaderchartLook : public ::testing::TestWithParam<const char*> {};

TEST_P (LaderchartLook, EveryFamilysTileInEveryState)
{
    // Both guards stay alive until the test ends, so they cover the building and painting of every
    // tile in tileSheet().
    tptest::ScopedLanguage language (GetParam());
    tpchart::ScopedInstall install;
    const auto sheet = tileSheet();
    const juce::String suffix = juce::String (GetParam()).startsWith ("ja") ? "jp" : "en";
    EXPECT_TRUE (tptest::saveScreenshot (sheet, "laderchart_tiles_" + suffix));

    // Every family's pentagon is more than the small one of an empty patch.
    for (int row = 0; row < 5; ++row)
    {
        int red = 0;
        for (int y = 0; y < 92; ++y)
            for (int x = 0; x < 95; ++x)
            {
                // Reads only the first column, the plain state, so the red drop frame of the
                // fourth column can't add to the count. Stopping at y 92 leaves out the name
                // label.
                const auto c = sheet.getPixelAt (10 + x, 10 + row * 122 + y);
                red += (c.getRed() > 150 && c.getGreen() < 90) ? 1 : 0;
            }
        // The pentagon of an empty patch covers 8 * 7 + 8 = 64 pixels, so 400 is reached only when
        // the patch's units really feed the chart.
        EXPECT_GT (red, 400) << "row " << row;
    }
}

// The locale names can't serve as test names, which allow only letters, digits and underscores;
// "ja_JP.UTF-8" has a dot and a hyphen.
INSTANTIATE_TEST_SUITE_P (Languages, LaderchartLook, ::testing::Values ("C", "ja_JP.UTF-8"),
    [] (const auto& info) { return juce::String (info.param).startsWith ("ja") ? std::string ("Japanese") : std::string ("English"); });
} // namespace
