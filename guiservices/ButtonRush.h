#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** Press-and-hold repeat for stepper and arrow buttons. The owner registers its buttons with
    addButton; while one of them is held down, repeatPress is called from about 700 ms after the
    press every 100 ms, and from 3 s on every 25 ms. The button's ordinary click still reaches
    buttonClicked when it is released. Message thread only. */
class ButtonRush : public juce::Button::Listener,
                   public juce::Timer
{
public:
    ButtonRush() = default;
    ~ButtonRush() override;

    void buttonClicked (juce::Button*) override = 0;
    void buttonStateChanged (juce::Button*) override;
    /** One repeated step of the held button. */
    virtual void repeatPress (juce::Button*) {}

    void timerCallback() override;

    /** Listens to the button and registers it; null and buttons already registered are ignored.
        The button must outlive the registration or be removed first. */
    void addButton (juce::Button* button);
    void removeButton (juce::Button* button);

    juce::Button* getHeldButton() const noexcept      { return heldButton; }

    /** Timer periods of the three repeat stages, and the ticks at which a stage ends. */
    static constexpr int kStagePeriodsMs[3] = { 100, 25, 25 };
    static constexpr int kFirstRepeatAfterTicks = 5;

private:
    int repeatStage = 0;
    int tickCount = 0;
    juce::Array<juce::Button*> buttons;
    juce::Button* heldButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonRush)
};
} // namespace T913
