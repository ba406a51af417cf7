// Drawn controls: the knob's drag rules, each kind's mouse rules, frames and hit areas.
#include "ControlEvents.h"

#include "editor/FootSW.h"
#include "editor/IncKey.h"
#include "editor/YTap.h"
#include "editor/ImgKey.h"
#include "editor/Knob.h"
#include "editor/Led.h"
#include "editor/TimeInputBtn.h"
#include "editor/TimeInputWindow.h"
#include "editor/ToggleSW.h"
#include "editor/YSlider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace
{
using namespace T913;
using tpeditor::kCtrl;
using tpeditor::kLeft;
using tpeditor::kRight;
using tpeditor::kShift;
using tpeditor::MouseStep;
using tpeditor::RecordingOwner;

constexpr auto D = MouseStep::down;
constexpr auto G = MouseStep::drag;
constexpr auto U = MouseStep::up;

// The control covers x and y 10 to 29. Fields not set here keep CtrlSetup's own defaults, and a
// test adjusts them before it builds the control from the setup.
CtrlSetup setupOf (int maximum, int value, int defaultStep = 0)
{
    CtrlSetup s;
    s.prm = 0;
    s.x = 10;
    s.y = 10;
    s.width = 20;
    s.height = 20;
    s.maximum = maximum;
    s.value = value;
    s.defaultStep = defaultStep;
    return s;
}

//==============================================================================
struct KnobCase
{
    const char* name;
    // dragRange is the pointer travel in pixels that covers 0 to maximum in a normal drag;
    // pixelStep is the layout's pixels per value step with Shift held, which the knob may enlarge.
    int maximum, dragRange, pixelStep, start, defaultStep;
    bool resetFlag;
    std::vector<MouseStep> steps;
    int expected;
    // Counts changes heard by the owner, not mouse events: a drag that leaves the value where it
    // was adds nothing.
    int notifications;
};

void PrintTo (const KnobCase& c, std::ostream* os) { *os << c.name; }

class KnobDrags : public ::testing::TestWithParam<KnobCase> {};

TEST_P (KnobDrags, FollowTheRules)
{
    const auto& c = GetParam();
    auto s = setupOf (c.maximum, c.start, c.defaultStep);
    s.dragRangeNormal = c.dragRange;
    s.shiftPixelStep = c.pixelStep;
    s.resetOnCtrlClick = c.resetFlag;
    Knob knob (s, "T", 0x004);
    RecordingOwner owner;
    knob.setOwner (&owner);
    tpeditor::play (knob, c.steps);
    EXPECT_EQ (knob.getValue(), c.expected);
    EXPECT_EQ (owner.changes, c.notifications);
}

// Normal drags add pixels up x maximum / dragRange to the value at the anchor: 25 x 100 / 50 is
// 50, and returning to 10 pixels up after an overshoot gives 20. With Shift, pixels up are divided
// by the step: 8 / 4 is 2 at maximum 100, 8 / 1 is 8 at maximum 400, and 24 / 6 is 4. A change of
// Shift only moves the anchor: from 50, a new anchor at y 70 and 8 / 4 more give 52; the other
// way, 2 + 5 x 100 / 50 is 12.
INSTANTIATE_TEST_SUITE_P (Knob, KnobDrags, ::testing::Values (
    KnobCase { "up_25_of_50_is_half", 100, 50, 1, 0, 0, false, { { D, 15, 100, kLeft }, { G, 15, 75, kLeft } }, 50, 1 },
    KnobCase { "up_60_saturates", 100, 50, 1, 0, 0, false, { { D, 15, 100, kLeft }, { G, 15, 40, kLeft } }, 100, 1 },
    KnobCase { "back_down_from_the_same_anchor", 100, 50, 1, 0, 0, false,
               { { D, 15, 100, kLeft }, { G, 15, 40, kLeft }, { G, 15, 90, kLeft } }, 20, 2 },
    KnobCase { "down_below_zero_clamps", 100, 50, 1, 10, 0, false, { { D, 15, 100, kLeft }, { G, 15, 200, kLeft } }, 0, 1 },
    KnobCase { "fine_step_doubles_to_4", 100, 50, 1, 0, 0, false,
               { { D, 15, 100, kLeft | kShift }, { G, 15, 92, kLeft | kShift } }, 2, 1 },
    KnobCase { "fine_large_range_keeps_step", 400, 50, 1, 0, 0, false,
               { { D, 15, 100, kLeft | kShift }, { G, 15, 92, kLeft | kShift } }, 8, 1 },
    KnobCase { "fine_layout_step_3_doubles_to_6", 60, 50, 3, 0, 0, false,
               { { D, 15, 100, kLeft | kShift }, { G, 15, 76, kLeft | kShift } }, 4, 1 },
    KnobCase { "shift_pressed_reanchors", 100, 50, 1, 0, 0, false,
               { { D, 15, 100, kLeft }, { G, 15, 75, kLeft }, { G, 15, 70, kLeft | kShift },
                 { G, 15, 62, kLeft | kShift } }, 52, 2 },
    KnobCase { "shift_released_reanchors", 100, 50, 1, 0, 0, false,
               { { D, 15, 100, kLeft | kShift }, { G, 15, 92, kLeft | kShift }, { G, 15, 60, kLeft },
                 { G, 15, 55, kLeft } }, 12, 2 },
    KnobCase { "maximum_0_never_moves", 0, 50, 1, 0, 0, false, { { D, 15, 100, kLeft }, { G, 15, 0, kLeft } }, 0, 0 },
    KnobCase { "ctrl_click_resets_with_flag", 100, 50, 1, 30, 7, true, { { D, 15, 100, kLeft | kCtrl } }, 7, 1 },
    KnobCase { "ctrl_click_without_flag_does_nothing", 100, 50, 1, 30, 7, false, { { D, 15, 100, kLeft | kCtrl } }, 30, 0 },
    KnobCase { "right_button_is_ignored", 100, 50, 1, 0, 0, false, { { D, 15, 100, kRight }, { G, 15, 75, kRight } }, 0, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (KnobFrames, FollowTheValueAndStayAtZeroWithoutRange)
{
    Knob knob (setupOf (100, 50), "T", 0x004);
    EXPECT_EQ (knob.getFrameIndex(), 24);    // 48 x 50 / 100
    knob.setValue (100);
    EXPECT_EQ (knob.getFrameIndex(), 48);
    // A maximum of 0 would divide by zero in the frame formula, so it is a case of its own with
    // frame 0.
    Knob flat (setupOf (0, 0), "T", 0x004);
    EXPECT_EQ (flat.getFrameIndex(), 0);
}

//==============================================================================
// Every other kind: what a mouse script leaves behind. Inside is (15, 15), outside (50, 50).
struct KindCase
{
    const char* name;
    std::function<std::unique_ptr<CtrlBase> (CtrlSetup&)> make;
    int maximum, start, defaultStep;
    std::vector<MouseStep> steps;
    // The frame is read after the last step, so a script that ends on a press sees the pressed
    // image. Taps are counted apart from changes because a tap reports without changing the value.
    int expectedValue, expectedFrame, notifications, taps;
};

void PrintTo (const KindCase& c, std::ostream* os) { *os << c.name; }

// Builds the factory for a case: it runs the tweak on the setup, then constructs a T from it. The
// tweak is captured by value because the factory is called later, when the test runs and the
// argument is gone.
template <typename T>
std::function<std::unique_ptr<CtrlBase> (CtrlSetup&)> make (std::function<void (CtrlSetup&)> tweak = {})
{
    return [tweak] (CtrlSetup& s)
    {
        // The default tweak is an empty std::function, and calling one throws
        // std::bad_function_call.
        if (tweak)
            tweak (s);
        return std::unique_ptr<CtrlBase> (std::make_unique<T> (s, "T", 0x004));
    };
}

const std::vector<MouseStep> clickInside { { D, 15, 15, kLeft }, { U, 15, 15, kLeft } };
const std::vector<MouseStep> releaseOutside { { D, 15, 15, kLeft }, { U, 50, 50, kLeft } };
// Includes the release, so it also shows whether the release after a reset acts as an ordinary
// click.
const std::vector<MouseStep> ctrlClick { { D, 15, 15, kLeft | kCtrl }, { U, 15, 15, kLeft | kCtrl } };

class ControlKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P (ControlKinds, FollowTheirMouseRules)
{
    const auto& c = GetParam();
    auto s = setupOf (c.maximum, c.start, c.defaultStep);
    auto control = c.make (s);
    RecordingOwner owner;
    control->setOwner (&owner);
    tpeditor::play (*control, c.steps);
    EXPECT_EQ (control->getValue(), c.expectedValue);
    EXPECT_EQ (control->getFrameIndex(), c.expectedFrame);
    EXPECT_EQ (owner.changes, c.notifications);
    EXPECT_EQ (owner.taps, c.taps);
}

const auto resetFlag = [] (CtrlSetup& s) { s.resetOnCtrlClick = true; };

// Wrapping goes over maximum + 1 values: ImgKey at 2 of 2 goes to 0, and IncKey with delta -1 at 0
// goes to 4. The reset cases would show a release that also acted: ImgKey resets from 2 to 1, and
// a further advance would bring it back to 2. With notChangeImgByMouseDown the image flips at each
// release but the value only at one inside: after a click and a release outside, the value is 1
// and the frame is back at 0, with one change heard. The indicators ignore the click and only show
// their value.
INSTANTIATE_TEST_SUITE_P (Kinds, ControlKinds, ::testing::Values (
    KindCase { "pushkey_click_toggles", make<FootSW>(), 1, 0, 0, clickInside, 1, 0, 1, 0 },
    KindCase { "pushkey_shows_pressed_while_down", make<FootSW>(), 1, 0, 0, { { D, 15, 15, kLeft } }, 0, 1, 0, 0 },
    KindCase { "pushkey_release_outside_keeps_value", make<FootSW>(), 1, 0, 0, releaseOutside, 0, 0, 0, 0 },
    KindCase { "pushkey_image_toggles_at_release", make<FootSW> ([] (CtrlSetup& s) { s.notChangeImgByMouseDown = true; }),
               1, 0, 0, clickInside, 1, 1, 1, 0 },
    KindCase { "pushkey_image_toggles_outside_too", make<FootSW> ([] (CtrlSetup& s) { s.notChangeImgByMouseDown = true; }),
               1, 0, 0, { { D, 15, 15, kLeft }, { U, 15, 15, kLeft }, { D, 15, 15, kLeft }, { U, 50, 50, kLeft } }, 1, 0, 1, 0 },
    KindCase { "imgkey_advances", make<ImgKey>(), 2, 1, 0, clickInside, 2, 0, 1, 0 },
    KindCase { "imgkey_wraps_past_maximum", make<ImgKey>(), 2, 2, 0, clickInside, 0, 0, 1, 0 },
    KindCase { "imgkey_release_outside_keeps_value", make<ImgKey>(), 2, 1, 0, releaseOutside, 1, 0, 0, 0 },
    KindCase { "imgkey_ctrl_click_resets_and_does_not_advance", make<ImgKey> (resetFlag), 2, 2, 1, ctrlClick, 1, 0, 1, 0 },
    KindCase { "imgkey_ctrl_click_without_flag_does_nothing", make<ImgKey>(), 2, 2, 1, ctrlClick, 2, 0, 0, 0 },
    KindCase { "toggle_switches_on", make<ToggleSW> ([] (CtrlSetup& s) { s.paramOfIndex = 1; }), 1, 0, 0, clickInside, 1, 1, 1, 0 },
    KindCase { "toggle_switches_off", make<ToggleSW> ([] (CtrlSetup& s) { s.paramOfIndex = 1; }), 1, 1, 0, clickInside, 0, 0, 1, 0 },
    KindCase { "toggle_ctrl_click_resets_and_does_not_toggle",
               make<ToggleSW> ([] (CtrlSetup& s) { s.paramOfIndex = 1; s.resetOnCtrlClick = true; }), 1, 1, 0, ctrlClick, 0, 0, 1, 0 },
    KindCase { "inckey_minus_1_at_0_goes_to_maximum", make<IncKey> ([] (CtrlSetup& s) { s.delta = -1; }), 4, 0, 0, clickInside, 4, 0, 1, 0 },
    KindCase { "inckey_plus_1_at_maximum_goes_to_0", make<IncKey> ([] (CtrlSetup& s) { s.delta = 1; }), 4, 4, 0, clickInside, 0, 0, 1, 0 },
    KindCase { "inckey_plus_2", make<IncKey> ([] (CtrlSetup& s) { s.delta = 2; }), 4, 1, 0, clickInside, 3, 0, 1, 0 },
    KindCase { "inckey_release_outside", make<IncKey> ([] (CtrlSetup& s) { s.delta = 1; }), 4, 1, 0, releaseOutside, 1, 0, 0, 0 },
    KindCase { "tap_press_inside_taps", make<YTap>(), 100, 0, 0, { { D, 15, 15, kLeft } }, 0, 1, 0, 1 },
    KindCase { "tap_press_outside_does_nothing", make<YTap>(), 100, 0, 0, { { D, 50, 50, kLeft } }, 0, 0, 0, 0 },
    KindCase { "tap_release_lifts_the_key", make<YTap>(), 100, 0, 0, clickInside, 0, 0, 0, 1 },
    KindCase { "led_lit_if_not_zero", make<Led> ([] (CtrlSetup& s) { s.onIfNotMin = true; }), 5, 1, 0, clickInside, 1, 1, 0, 0 },
    KindCase { "led_default_rule", make<Led>(), 5, 3, 0, clickInside, 3, 0, 0, 0 },
    KindCase { "toggle_led_lit_at_its_value", make<ToggleLed> ([] (CtrlSetup& s) { s.paramOfIndex = 2; }), 3, 2, 0, clickInside, 2, 1, 0, 0 },
    KindCase { "toggle_led_dark_elsewhere", make<ToggleLed> ([] (CtrlSetup& s) { s.paramOfIndex = 2; }), 3, 1, 0, clickInside, 1, 0, 0, 0 },
    KindCase { "imgprm_ignores_the_mouse", make<ImgPrm> ([] (CtrlSetup& s) { s.maxFrames = 4; }), 3, 3, 0, clickInside, 3, 3, 0, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Sliders: the thumb follows the pointer over its travel (height - thumb - 1).
struct SliderCase
{
    const char* name;
    int height, thumbHeight, maximum, start;
    std::vector<MouseStep> steps;
    int expected;
};

void PrintTo (const SliderCase& c, std::ostream* os) { *os << c.name; }

class SliderDrags : public ::testing::TestWithParam<SliderCase> {};

TEST_P (SliderDrags, FollowThePointer)
{
    const auto& c = GetParam();
    auto s = setupOf (c.maximum, c.start);
    s.y = 0;
    s.height = c.height;
    s.sliderThumbHeight = c.thumbHeight;
    YSlider slider (s, "T", 0x004);
    RecordingOwner owner;
    slider.setOwner (&owner);
    tpeditor::play (slider, c.steps);
    EXPECT_EQ (slider.getValue(), c.expected);
}

// A normal drag goes by the pointer's position, not its distance from the press: both points of
// the first case are y 30. Past the ends d is clamped: y -40 gives 95, cut to the travel of 50,
// and y 200 gives -145, cut to 0. Fine drags count pixels instead, 8 / 4 being 2 steps, so they
// work at travel 0 (11 - 10 - 1), while a normal drag at travel -1 (10 - 10 - 1) leaves the value
// alone.
INSTANTIATE_TEST_SUITE_P (Slider, SliderDrags, ::testing::Values (
    // travel 50: pointer y 30 gives d = 5 + 50 - 30 = 25, half the range
    SliderCase { "middle", 61, 10, 100, 0, { { D, 15, 30, kLeft }, { G, 15, 30, kLeft } }, 50 },
    SliderCase { "above_the_top_clamps", 61, 10, 100, 0, { { D, 15, 30, kLeft }, { G, 15, -40, kLeft } }, 100 },
    SliderCase { "below_the_bottom_clamps", 61, 10, 100, 60, { { D, 15, 30, kLeft }, { G, 15, 200, kLeft } }, 0 },
    SliderCase { "fine_mode_counts_pixels", 61, 10, 100, 10,
                 { { D, 15, 30, kLeft | kShift }, { G, 15, 22, kLeft | kShift } }, 12 },
    SliderCase { "no_travel_ignores_normal_drags", 10, 10, 100, 40, { { D, 15, 30, kLeft }, { G, 15, 0, kLeft } }, 40 },
    SliderCase { "no_travel_still_takes_fine_drags", 11, 10, 100, 40,
                 { { D, 15, 30, kLeft | kShift }, { G, 15, 22, kLeft | kShift } }, 42 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (SliderFrames, AreTheThumbOffsetAndCountTheSecondValueOnLedSliders)
{
    auto s = setupOf (4, 2);
    s.y = 0;
    s.height = 61;
    s.sliderThumbHeight = 10;
    YSlider slider (s, "T", 0x004);
    // Travel is 61 - 10 - 1 = 50, and value 2 of 4 puts the thumb halfway, at 25.
    EXPECT_EQ (slider.getFrameIndex(), 25);

    s.prm2 = 1;
    s.maximum2 = 2;
    s.value2 = 1;
    YLedSlider led (s, "T", 0x004);
    EXPECT_EQ (led.getFrameIndex(), 25 + 5 * 1);
    // Without a range the frame is 0, with no share from the second value set up above.
    led.setMax (0);
    EXPECT_EQ (led.getFrameIndex(), 0);
}

//==============================================================================
struct HitCase
{
    const char* name;
    bool circle;
    bool withOwner;
    int x, y;
    bool hits;
};

void PrintTo (const HitCase& c, std::ostream* os) { *os << c.name; }

class HitAreas : public ::testing::TestWithParam<HitCase> {};

// A control at (100, 50, 40, 40) with its centre at (20, 20): a circle of radius 10 around the
// centre, or a rectangle (5, 5, 10, 10) relative to its owner at (100, 50).
TEST_P (HitAreas, FollowTheirShape)
{
    const auto& c = GetParam();
    CtrlSetup s = setupOf (1, 0);
    s.x = 100;
    s.y = 50;
    s.width = 40;
    s.height = 40;
    s.centreX = 20;
    s.centreY = 20;
    // The fields are the circle flag, the radius, then x, y, width and height of the rectangle;
    // the shape not chosen leaves its own at 0.
    if (c.circle)
        s.collisionAreas.push_back ({ true, 10, 0, 0, 0, 0 });
    else
        s.collisionAreas.push_back ({ false, 0, 5, 5, 10, 10 });
    FootSW key (s, "T", 0x004);
    RecordingOwner owner;
    owner.bounds = { 100, 50, 200, 100 };
    if (c.withOwner)
        key.setOwner (&owner);
    EXPECT_EQ (key.hitTest (c.x, c.y), c.hits);
}

// The circle's centre is at (120, 70) and its edge counts: (130, 70) is exactly 10 away. At (127,
// 77) the squared distance is 49 + 49 = 98, within 100; (101, 51) is inside the control's
// rectangle, but its squared distance is 722. With the owner, the rectangle spans x 105 to 114 and
// y 55 to 64, so 115 misses. Without one it spans 5 to 14, so (6, 6) hits although it lies outside
// the control's own bounds.
INSTANTIATE_TEST_SUITE_P (Areas, HitAreas, ::testing::Values (
    HitCase { "circle_10_right_hits", true, true, 130, 70, true },
    HitCase { "circle_11_right_misses", true, true, 131, 70, false },
    HitCase { "circle_diagonal_inside", true, true, 127, 77, true },
    HitCase { "circle_corner_of_rect_misses", true, true, 101, 51, false },
    HitCase { "rect_moves_with_owner", false, true, 106, 56, true },
    HitCase { "rect_right_edge_excluded", false, true, 115, 56, false },
    HitCase { "rect_without_owner_unmoved", false, false, 6, 6, true },
    HitCase { "rect_without_owner_misses_moved_spot", false, false, 106, 56, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (HitAreas, WithoutAreasTheRectangleCountsWithoutItsFarEdges)
{
    Knob knob (setupOf (10, 0), "T", 0x004);
    EXPECT_TRUE (knob.hitTest (10, 10));
    EXPECT_TRUE (knob.hitTest (29, 29));
    EXPECT_FALSE (knob.hitTest (30, 15));
    EXPECT_FALSE (knob.hitTest (15, 30));
}

//==============================================================================
// The time entry: its window takes digits only, Return accepts and Escape cancels; the key
// hands the owner seconds only for an entry above 0 released inside.
TEST (TimeEntryWindow, KeepsSixDigitsAndReturnAcceptsEscapeCancels)
{
    TimeInputWindow window;
    EXPECT_EQ (window.getWidth(), 90);
    EXPECT_EQ (window.getHeight(), 40);
    EXPECT_EQ (window.getEditor().getWidth(), 52);
    // Filtering drops the letter, the minus and the point, which leaves nine digits; the length
    // limit then keeps the first six.
    window.getEditor().insertTextAtCaret ("12a3-4.56789");
    EXPECT_EQ (window.getEditor().getText(), "123456");
    // Text alone is no result: until Return accepts it, the window reports -1, the same as after a
    // cancel.
    EXPECT_EQ (window.getMilliseconds(), -1);

    int finished = 0;
    window.onFinished = [&finished] { ++finished; };
    window.getEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);   // the editor posts its keys
    EXPECT_TRUE (window.isAccepted());
    EXPECT_EQ (window.getMilliseconds(), 123456);

    TimeInputWindow cancelled;
    cancelled.getEditor().insertTextAtCaret ("250");
    cancelled.onFinished = [&finished] { ++finished; };
    cancelled.getEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (cancelled.isAccepted());
    EXPECT_EQ (cancelled.getMilliseconds(), -1);
    // onFinished runs for a cancel as well as for an accept, so it only says that the entry ended;
    // isAccepted tells which.
    EXPECT_EQ (finished, 2);
}

struct EntryCase
{
    const char* name;
    // What runEntry returns, in milliseconds, with -1 for a cancelled entry.
    int entered;
    std::vector<MouseStep> steps;
    int runs;
    std::vector<double> seconds;
};

void PrintTo (const EntryCase& c, std::ostream* os) { *os << c.name; }

class TimeEntryKey : public ::testing::TestWithParam<EntryCase> {};

TEST_P (TimeEntryKey, HandsSecondsToItsOwner)
{
    const auto& c = GetParam();
    TimeInputBtn key (setupOf (2000, 0), "T", 0x004);
    RecordingOwner owner;
    key.setOwner (&owner);
    int runs = 0;
    // Takes the place of the real window, so the test needs no user input. The check inside shows
    // that the key is lifted before the entry starts; a key still down would stay pressed for as
    // long as the entry is open.
    key.runEntry = [&] (juce::Point<int>) { ++runs; EXPECT_FALSE (key.isPressed()); return c.entered; };
    tpeditor::play (key, c.steps);
    // The run count tells an entry that was never opened from one that opened and gave no result;
    // the owner hears nothing in both.
    EXPECT_EQ (runs, c.runs);
    EXPECT_EQ (owner.times, c.seconds);
}

// 250 / 1000 is 0.25, which a double holds exactly, so the vectors can be compared for equality.
// An entry of 0 counts as no entry, like -1.
INSTANTIATE_TEST_SUITE_P (Entries, TimeEntryKey, ::testing::Values (
    EntryCase { "accepted_250_ms", 250, clickInside, 1, { 0.25 } },
    EntryCase { "zero_changes_nothing", 0, clickInside, 1, {} },
    EntryCase { "cancelled_changes_nothing", -1, clickInside, 1, {} },
    EntryCase { "release_outside_opens_nothing", 250, releaseOutside, 0, {} }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
