/*
 * Turns a held button into repeated presses with one timer: a change to the down state starts it,
 * its ticks call repeatPress, and any other state stops it. One button is held at a time, so a
 * second button going down meanwhile is ignored.
 */
#include "guiservices/ButtonRush.h"

namespace T913
{
ButtonRush::~ButtonRush()
{
    stopTimer();
    for (auto* button : buttons)
        button->removeListener (this);
    buttons.clear();
    heldButton = nullptr;
}

void ButtonRush::addButton (juce::Button* button)
{
    if (button == nullptr || buttons.contains (button))
        return;
    button->addListener (this);
    buttons.add (button);
}

void ButtonRush::removeButton (juce::Button* button)
{
    if (button == nullptr || ! buttons.contains (button))
        return;
    button->removeListener (this);
    buttons.removeFirstMatchingValue (button);
    if (heldButton == button)
    {
        // Otherwise the timer would go on pressing a button that may soon be deleted.
        heldButton = nullptr;
        stopTimer();
    }
}

void ButtonRush::buttonStateChanged (juce::Button* button)
{
    if (! buttons.contains (button))
        return;

    const bool down = button->getState() == juce::Button::buttonDown;
    if (heldButton == nullptr && down)
    {
        heldButton = button;
        repeatStage = 0;
        tickCount = 0;
        startTimer (kStagePeriodsMs[0]);
    }
    else if (heldButton == button && ! down)
    {
        heldButton = nullptr;
        stopTimer();
    }
}

void ButtonRush::timerCallback()
{
    // The seventh tick is the first to find tickCount above 5, and 7 x 100 ms gives the 700 ms
    // delay.
    if (heldButton != nullptr && tickCount > kFirstRepeatAfterTicks)
        repeatPress (heldButton);
    ++tickCount;

    // Thirty ticks of 100 ms end the first stage at 3 s.
    if (repeatStage < 2 && tickCount == (repeatStage == 0 ? 30 : 60))
    {
        stopTimer();
        ++repeatStage;
        startTimer (kStagePeriodsMs[repeatStage]);
    }
}
} // namespace T913
