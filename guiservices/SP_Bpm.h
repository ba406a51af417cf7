#pragma once

#include "guiservices/QVDialogButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** The tempo dialog's panel: a tempo slider from 40 to 250 and an OK button that ends the modal
    loop of the window holding the panel. The owner sizes it (250 x 110), runs it modally and
    reads getTempo afterwards. Message thread. */
class SP_Bpm : public juce::Component, private juce::Button::Listener, private juce::Slider::Listener
{
public:
    static constexpr int kMinTempo = 40, kMaxTempo = 250;

    explicit SP_Bpm (int tempo);
    ~SP_Bpm() override;

    /** The slider's tempo. */
    int getTempo() const;
    juce::Slider& getSlider() noexcept                  { return slider; }
    QVDialogButton& getOkButton() noexcept              { return okButton; }

    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button*) override;
    // The slider is read when the dialog closes.
    void sliderValueChanged (juce::Slider*) override {}

    juce::Slider slider;
    QVDialogButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_Bpm)
};
} // namespace T913
