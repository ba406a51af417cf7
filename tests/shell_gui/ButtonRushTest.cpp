/*
 * Checks how a held button repeats and when a slider shows its listener's text as a tooltip. The
 * tests set button states and call timerCallback or mouseMove themselves, so time is counted in
 * ticks and nothing waits for a real timer or mouse. A recording subclass collects the repeats,
 * and a small listener supplies the tooltip text. Each tick count carries over to the next row of
 * the table, so the rows have to stay in rising order.
 */
#include "guiservices/ButtonRush.h"
#include "guiservices/CustomSlider.h"
#include "guiservices/ToolTipEx.h"

#include <gtest/gtest.h>

namespace T913
{
namespace
{
struct CountingRush : ButtonRush
{
    void buttonClicked (juce::Button*) override  { ++clicks; }
    // Keeps the button of each repeat, so the test can check both how many came and for whom.
    void repeatPress (juce::Button* b) override  { repeated.add (b); }
    int clicks = 0;
    juce::Array<juce::Button*> repeated;
};

struct ButtonRushTest : ::testing::Test
{
    juce::TextButton left { "left" }, right { "right" }, other { "other" };
    CountingRush rush;

    void SetUp() override
    {
        rush.addButton (&left);
        rush.addButton (&left);    // a second registration is ignored
        rush.addButton (nullptr);
        rush.addButton (&right);
    }
};

// Ticks counted from the press: the 7th tick (700 ms) gives the first repeat; from the 30th tick
// (3 s) the period is 25 ms; releasing ends the repeat.
TEST_F (ButtonRushTest, HeldButtonRepeatsFromTheSeventhTickAndSpeedsUpAtTheThirtieth)
{
    left.setState (juce::Button::buttonDown);
    ASSERT_EQ (rush.getHeldButton(), &left);
    EXPECT_EQ (rush.getTimerInterval(), 100);

    struct Step { int tick; int repeatsSoFar; int period; };
    // From the 7th tick on each tick gives one repeat, so the count is tick minus 6: 29 gives 23,
    // 30 gives 24, 61 gives 55. Only the period changes at 30.
    const Step table[] = { { 1, 0, 100 }, { 6, 0, 100 }, { 7, 1, 100 }, { 29, 23, 100 },
                           { 30, 24, 25 }, { 60, 54, 25 }, { 61, 55, 25 } };
    int tick = 0;
    for (const auto& step : table)
    {
        while (tick < step.tick)
        {
            rush.timerCallback();
            ++tick;
        }
        EXPECT_EQ (rush.repeated.size(), step.repeatsSoFar) << "after tick " << step.tick;
        EXPECT_EQ (rush.getTimerInterval(), step.period) << "after tick " << step.tick;
    }
    for (auto* b : rush.repeated)
        EXPECT_EQ (b, &left);

    left.setState (juce::Button::buttonNormal);
    EXPECT_EQ (rush.getHeldButton(), nullptr);
    EXPECT_FALSE (rush.isTimerRunning());
    // A tick that comes after the release must add nothing: the count stays at 61 - 6 = 55.
    rush.timerCallback();
    EXPECT_EQ (rush.repeated.size(), 55);
}

TEST_F (ButtonRushTest, OnlyTheFirstRegisteredButtonHeldCounts)
{
    other.addListener (&rush);    // listening without registration
    other.setState (juce::Button::buttonDown);
    EXPECT_EQ (rush.getHeldButton(), nullptr);

    // The first button pressed stays the held one; pressing and releasing the second does not take
    // its place.
    left.setState (juce::Button::buttonDown);
    right.setState (juce::Button::buttonDown);
    EXPECT_EQ (rush.getHeldButton(), &left);
    right.setState (juce::Button::buttonNormal);
    EXPECT_EQ (rush.getHeldButton(), &left);
    // rush is declared after the buttons and so destroyed before them; other must not keep a
    // pointer to it.
    other.removeListener (&rush);
}

struct TextListener : CustomSliderListener
{
    void getTooltipText (CustomSlider*, juce::String& text) override  { text = answer; }
    juce::String answer;
};

TEST (CustomSliderTest, StartsAtZeroAndShowsTheListenersTextOnlyOverTheThumb)
{
    CustomSlider slider ("BPM");
    EXPECT_EQ (slider.getValue(), 0.0);
    EXPECT_FALSE (slider.isDragging());
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setRange (40.0, 250.0, 1.0);
    slider.setValue (120.0, juce::dontSendNotification);
    slider.setBounds (0, 0, 35, 120);

    TextListener texts;
    texts.answer = "120";
    slider.setListener (&texts);
    auto* tooltip = ToolTipEx::getInstance();
    // The tooltip is one shared object, so it is hidden first and its later state comes from the
    // moves below.
    tooltip->setVisible (false);

    // Read after range, value and bounds are set, since the thumb's place follows from them.
    const auto thumb = slider.getThumbArea();
    auto moveTo = [&] (juce::Point<int> p)
    {
        const juce::MouseEvent ev (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(),
                                   {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider,
                                   juce::Time::getCurrentTime(), p.toFloat(), juce::Time::getCurrentTime(), 1, false);
        slider.mouseMove (ev);
    };
    moveTo (thumb.getCentre());
    EXPECT_TRUE (tooltip->isVisible());
    EXPECT_EQ (tooltip->getText(), "120");

    // Three pixels below the thumb, still in its column, so only the height decides.
    moveTo ({ thumb.getCentreX(), thumb.getBottom() + 3 });
    EXPECT_FALSE (tooltip->isVisible());

    texts.answer = {};
    moveTo (thumb.getCentre());
    EXPECT_FALSE (tooltip->isVisible()) << "an empty text shows no tooltip";
    ToolTipEx::deleteInstance();
}
} // namespace
} // namespace T913
