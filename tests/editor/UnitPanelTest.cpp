// Unit panels: built from a layout, placed on the chain view, their controls kept in step with
// the type library, hit-tested, painted; and every layout of the build tree's install folder.
#include "ControlEvents.h"

#include "base/AppPaths.h"
#include "base/YXMLDocument.h"
#include "editor/TimeInputBtn.h"
#include "editor/TypeLibUI.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"
#include "platform/PlatformEnv.h"
#include "imagecache/FlyWeight.h"
#include "support/TestHelpers.h"
#include "editor/ChainTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace
{
using namespace T913;
using tpeditor::kCtrl;
using tpeditor::kLeft;
using tpeditor::mouseAt;

// The numbers here are chosen for the tests below. Entries 0, 1 and 2 share parameter 0, and
// entries 3 and 4 share parameter 1, so a change to one can be looked for in the others. The Led
// lies inside the Level knob, while the Toggle and the ImgKey overlap from (30, 90) to (50, 110),
// which gives the hit tests something to decide. Moving or resizing an entry means working out the
// expected rectangles and drag results again.
const char* const panelLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<EfxType>
  <Total>
    <Width>200</Width><Height>150</Height>
    <Inputs><Jack><PosX>4</PosX><PosY>30</PosY></Jack></Inputs>
    <Outputs><Jack><PosX>160</PosX><PosY>30</PosY></Jack></Outputs>
    <TypeChangeArea><X>10</X><Y>120</Y><Width>100</Width><Height>20</Height></TypeChangeArea>
    <YokaArea><X>0</X><Y>0</Y><Width>50</Width><Height>10</Height></YokaArea>
    <CanAssignParamToFootSwitch><Param>DELAY ON</Param><Param>HOLD</Param></CanAssignParamToFootSwitch>
    <EfxCategory>DELAY</EfxCategory>
  </Total>
  <Ctrls>
    <Ctrl index="0" prm="0"><Type>Knob</Type><PosX>20</PosX><PosY>20</PosY><Width>40</Width><Height>40</Height>
      <DspMax>2000</DspMax><PrmName>Time</PrmName><PrmUnit>ms</PrmUnit><InitDspVal>300</InitDspVal></Ctrl>
    <Ctrl index="1" prm="0"><Type>NInputKey</Type><PosX>70</PosX><PosY>20</PosY><Width>20</Width><Height>20</Height>
      <InitDspVal>300</InitDspVal></Ctrl>
    <Ctrl index="2" prm="0"><Type>Tap</Type><PosX>70</PosX><PosY>50</PosY><Width>20</Width><Height>20</Height>
      <InitDspVal>300</InitDspVal></Ctrl>
    <Ctrl index="3" prm="1"><Type>Knob</Type><PosX>100</PosX><PosY>20</PosY><Width>40</Width><Height>40</Height>
      <DspMax>100</DspMax><PrmName>Level</PrmName><InitDspVal>50</InitDspVal><DisableToolTip>1</DisableToolTip></Ctrl>
    <Ctrl index="4" prm="1"><Type>Led</Type><PosX>110</PosX><PosY>30</PosY><Width>10</Width><Height>10</Height>
      <OnIfNotMin>1</OnIfNotMin><InitDspVal>50</InitDspVal></Ctrl>
    <Ctrl index="5" prm="2"><Type>Bogus</Type><DspMax>3</DspMax></Ctrl>
    <Ctrl index="6" prm="3"><Type>Toggle</Type><PosX>20</PosX><PosY>80</PosY><Width>30</Width><Height>30</Height>
      <ParamOfIndex>1</ParamOfIndex></Ctrl>
    <Ctrl index="7" prm="4"><Type>ImgKey</Type><PosX>30</PosX><PosY>90</PosY><Width>30</Width><Height>30</Height>
      <DspMax>3</DspMax></Ctrl>
  </Ctrls>
</EfxType>)";

/** A type library with the panel layout above, and its panel placed with its first input at
    (95, 31) as the chain view places it. */
class UnitPanel : public ::testing::Test
{
protected:
    // The library is created and its reference taken before the first ASSERT. A fatal failure here
    // skips the test body, but GoogleTest still runs TearDown, which needs a library to release.
    void SetUp() override
    {
        library = new TypeLib ("UI_Panel", nullptr, false, false, 0x004);
        library->addRef();
        ASSERT_TRUE (library->loadLayoutFromText (panelLayout));
        panel = getTypeUI (*library);
        ASSERT_NE (panel, nullptr);
        // The first input jack sits at (4, 30) in the layout, so putting it at (95, 31) puts the
        // panel's top-left at (91, 1). The absolute rectangles expected below add that offset.
        panel->placeByFirstInput (95, 31);
    }
    void TearDown() override   { library->release(); }

    // The pointer is dereferenced unchecked, so pass a control that exists. The tests use 0 to 4,
    // which come before the skipped entry 5, so position and layout index agree there.
    CtrlBase& control (int i)   { return *panel->getControl (i); }
    // Presses and releases at one point, with no drag between. The centre comes from the control's
    // current bounds, so the click still lands after the panel has been moved.
    void click (CtrlBase& c, int mods = kLeft)
    {
        const auto centre = c.getBounds().getCentre();
        c.mouseDown (mouseAt (centre.x, centre.y, mods));
        c.mouseUp (mouseAt (centre.x, centre.y, mods));
    }

    TypeLib* library = nullptr;
    // Obtained through the library and not deleted by the fixture; TearDown gives back just the
    // library reference.
    TypeUI* panel = nullptr;
};

// Separates what moves with the panel from what stays in layout coordinates: the bounds, jack
// span, type-change area and controls are shifted by the placement, while the jacks, their hit
// areas and the close-up area are not.
TEST_F (UnitPanel, TakesItsSizeJacksAreasAndControlsFromTheLayout)
{
    EXPECT_EQ (getTypeUI (*library), panel);   // built once, then kept
    EXPECT_EQ (panel->getNumControls(), 7);    // the unknown word makes no control
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (91, 1, 200, 150));
    EXPECT_EQ (panel->getInputJacks().front(), juce::Rectangle<int> (4, 30, 34, 78));
    // The hit area reaches 24 pixels past the jack on the left and right, 40 above and 8 below: x
    // is 4 - 24 = -20, y is 30 - 40 = -10, the width 34 + 48 = 82 and the height 78 + 48 = 126.
    EXPECT_EQ (panel->getInputJackHitAreas().front(), juce::Rectangle<int> (-20, -10, 82, 126));
    // An output's PosX is the jack's right edge. With 160 and a width of 34 the jack starts at
    // 126, and the 24-pixel margin brings the hit area to 102.
    EXPECT_EQ (panel->getOutputJackHitAreas().front(), juce::Rectangle<int> (102, -10, 82, 126));
    // Runs from the input jack's left edge to the output jack's right edge, 160 - 4 = 156 wide,
    // and takes its top and height from the panel.
    EXPECT_EQ (panel->getJackSpan(), juce::Rectangle<int> (95, 1, 156, 150));
    EXPECT_EQ (panel->getTypeChangeArea(), juce::Rectangle<int> (101, 121, 100, 20));
    EXPECT_EQ (panel->getCloseUpArea(), juce::Rectangle<int> (0, 0, 50, 10));   // does not move
    EXPECT_EQ (control (0).getBounds(), juce::Rectangle<int> (111, 21, 40, 40));
    EXPECT_EQ (panel->getFootSwitchParams(), juce::StringArray ({ "DELAY ON", "HOLD" }));
    EXPECT_EQ (panel->getCategory(), "DELAY");
    EXPECT_EQ (control (0).getValue(), 300);
    EXPECT_EQ (control (1).getKind(), CtrlBase::timeKey);

    // Unlike placeByFirstInput, this sets the panel's own top-left, so the control is back at its
    // layout position and the span starts at the input's x of 4.
    panel->setPosition (0, 0);
    EXPECT_EQ (control (0).getBounds(), juce::Rectangle<int> (20, 20, 40, 40));
    EXPECT_EQ (panel->getJackSpan().getPosition(), juce::Point<int> (4, 0));
}

struct AtCase
{
    // Also becomes the test's name suffix, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    int x, y;          // relative to the panel's top-left
    int expected;      // control index, -1 for none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AtCase. Failures then show the case's name instead of raw bytes.
void PrintTo (const AtCase& c, std::ostream* os) { *os << c.name; }

class ControlAt : public UnitPanel, public ::testing::WithParamInterface<AtCase> {};

TEST_P (ControlAt, FindsTheLastActiveControlUnderThePoint)
{
    const auto& c = GetParam();
    const auto origin = panel->getBounds().getPosition();
    auto* found = panel->controlAt (origin.x + c.x, origin.y + c.y);
    // Compares layout indices, not positions in the panel: the last of the seven controls has
    // index 7 because entry 5 made none.
    EXPECT_EQ (found == nullptr ? -1 : found->getControlIndex(), c.expected);
}

// The point (35, 95) lies in both the Toggle (20 to 50, 80 to 110) and the ImgKey (30 to 60, 90 to
// 120), and the later one wins. (22, 82) is left of and above the ImgKey, so the Toggle is found.
INSTANTIATE_TEST_SUITE_P (Points, ControlAt, ::testing::Values (
    AtCase { "knob", 25, 25, 0 },
    AtCase { "inactive_led_gives_the_knob_below", 112, 32, 3 },
    AtCase { "overlap_gives_the_later_control", 35, 95, 7 },
    AtCase { "first_of_the_overlap_alone", 22, 82, 6 },
    AtCase { "between_controls", 65, 5, -1 },
    AtCase { "past_the_panel", 300, 5, -1 }),
    [] (const auto& info) { return std::string (info.param.name); });

// No mouse-up is sent, so the values must reach the library and the sibling controls during the
// drag itself.
TEST_F (UnitPanel, ControlsOfOneParameterFollowEachOther)
{
    auto& knob = control (0);
    const auto c = knob.getBounds().getCentre();
    knob.mouseDown (mouseAt (c.x, c.y, kLeft));
    knob.mouseDrag (mouseAt (c.x, c.y - 10, kLeft));   // 2000 x 10 / 50 = 400 more
    EXPECT_EQ (knob.getValue(), 700);
    EXPECT_EQ (library->getParamStep (0, true), 700);
    EXPECT_EQ (control (1).getValue(), 700);
    EXPECT_EQ (control (2).getValue(), 700);
    EXPECT_EQ (control (3).getValue(), 50);             // another parameter

    auto& level = control (3);
    const auto l = level.getBounds().getCentre();
    level.mouseDown (mouseAt (l.x, l.y, kLeft));
    // The same scale gives 100 x 40 / 50 = 80 steps down from 50, which would be -30, so this also
    // checks that the value stops at 0.
    level.mouseDrag (mouseAt (l.x, l.y + 40, kLeft));  // down to 0: the LED goes dark
    EXPECT_EQ (control (4).getValue(), 0);
    EXPECT_EQ (control (4).getFrameIndex(), 0);
}

TEST_F (UnitPanel, ATimeEntrySetsTheParameterAndTheKeyItself)
{
    auto& key = dynamic_cast<TimeInputBtn&> (control (1));
    // Replaces the entry step with a fixed answer, so the click completes without waiting for a
    // user.
    key.runEntry = [] (juce::Point<int>) { return 250; };
    click (key);
    EXPECT_EQ (library->getParamStep (0, true), 250);
    EXPECT_EQ (key.getValue(), 250);       // the send after the release reads the key's value
    EXPECT_EQ (control (0).getValue(), 250);
}

TEST_F (UnitPanel, TapsFromTheSecondOfASeriesSetTheAverageTime)
{
    auto& tap = control (2);
    click (tap);                           // the first tap starts a series
    EXPECT_EQ (library->getParamStep (0, true), 300);

    // As if the last taps came 600 ms apart.
    auto& state = library->getTapState();
    // Moves the last tap back, so the next click measures 600 ms plus the real time since the
    // first click. Both earlier intervals are set to 600 as well, to keep the average there; the
    // tolerance of 3 below absorbs the real time.
    state.lastTapTime -= 600.0;
    state.previousInterval1 = state.previousInterval2 = 600.0;
    click (tap);
    EXPECT_NEAR (library->getParamStep (0, true), 600, 3);
    EXPECT_EQ (tap.getValue(), library->getParamStep (0, true));
    EXPECT_EQ (control (0).getValue(), library->getParamStep (0, true));
}

TEST_F (UnitPanel, TooltipsGiveNameAndValueUnlessDisabled)
{
    juce::String text;
    EXPECT_TRUE (panel->getTooltipText (&control (0), text, nullptr));
    EXPECT_EQ (text, "Time : 300ms");
    // Control 3 has a name and a value but sets DisableToolTip, so the refusal comes from that
    // flag. The next line covers the pointer being over no control.
    EXPECT_FALSE (panel->getTooltipText (&control (3), text, nullptr));
    EXPECT_FALSE (panel->getTooltipText (nullptr, text, nullptr));
}

TEST_F (UnitPanel, ARefreshReloadsEveryControlFromTheLibrary)
{
    // Writes to the library directly, past the controls, which leaves them at 300 until a refresh
    // with true reloads them.
    library->setParamValue (0, 1200, true);
    panel->refreshValues (false);
    EXPECT_EQ (control (0).getValue(), 300);
    panel->refreshValues (true);
    EXPECT_EQ (control (0).getValue(), 1200);
    EXPECT_EQ (control (1).getValue(), 1200);
}

TEST_F (UnitPanel, ChangedPaintsTouchOnlyControlsWhoseFrameMoved)
{
    juce::Image floor (juce::Image::ARGB, 400, 200, true, juce::SoftwareImageType());
    juce::Graphics g (floor);
    // A full paint has to come first: it records the painted frame that the later comparisons
    // start from.
    panel->paint (g);
    EXPECT_EQ (control (0).getPaintedFrame(), control (0).getFrameIndex());
    const int levelFrame = control (3).getPaintedFrame();

    // Changes one control's value, and 2000 is the knob's DspMax, so its frame must move while the
    // Level knob's recorded frame stays as it was.
    control (0).setValue (2000);
    panel->paintChanged (g, &floor);
    EXPECT_EQ (control (0).getPaintedFrame(), 48);
    EXPECT_EQ (control (3).getPaintedFrame(), levelFrame);
}

//==============================================================================
// Every layout the build tree's install folder holds makes a panel whose controls lie on it,
// with its background and every control's first frame found.
using ModelFolder = tpeditor::InstalledModel;

using InstalledPanels = tpeditor::BuiltInstallTest<ModelFolder>;

TEST_P (InstalledPanels, AreBuiltFromEveryLayout)
{
    const auto& c = GetParam();
    int panels = 0;
    // The helper counts into panels by reference. The checks in the lambda run once per panel it
    // visits, so with no layouts they would all pass unseen; the count after the loop guards
    // against that.
    tpeditor::forEachInstalledPanel (c, panels, [&] (T913::TypeLib& library, TypeUI& panel)
    {
        EXPECT_GT (panel.getBounds().getWidth(), 0);
        EXPECT_GT (panel.getBounds().getHeight(), 0);
        EXPECT_NE (panel.getBackground(), nullptr);
        EXPECT_EQ (panel.getNumControls(), library.getControlCount());
        EXPECT_FALSE (panel.getJackSpan().isEmpty());
        panel.placeByFirstInput (95, 31);
        const auto area = panel.getBounds();
        for (int i = 0; i < panel.getNumControls(); ++i)
        {
            auto* ctrl = panel.getControl (i);
            EXPECT_TRUE (area.contains (ctrl->getBounds())) << "control " << ctrl->getControlIndex();
            // The image is prepared before it is asked for, so a null afterwards means that the
            // control's picture was not found.
            ctrl->prepareImage();
            EXPECT_NE (ctrl->getImage(), nullptr) << "control " << ctrl->getControlIndex();
        }
    });
    EXPECT_GT (panels, 10);
}

INSTANTIATE_TEST_SUITE_P (Models, InstalledPanels, ::testing::ValuesIn (tpeditor::installedModels()),
    [] (const auto& info) { return std::string (info.param.folder); });
} // namespace
