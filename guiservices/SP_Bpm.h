#pragma once

#include "guiservices/DialogKeys.h"
#include "guiservices/QVDialogButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** The tempo dialog's panel: a tempo slider from 40 to 250 and an OK button that ends the modal
    loop of the window holding the panel. The owner sizes it (250 x 110), runs it modally and
    reads getTempo afterwards. Return and Escape both press OK, its only button. Message thread. */
class SP_Bpm : public juce::Component, public DialogKeys, private juce::Button::Listener, private juce::Slider::Listener
{
public:
    static constexpr int kMinTempo = 40, kMaxTempo = 250;

    explicit SP_Bpm (int tempo);
    ~SP_Bpm() override;

    /** The slider's tempo. */
    int getTempo() const;
    /** OK (or a key standing for it) ended the dialog. */
    bool isConfirmed() const noexcept                   { return confirmed; }
    juce::Slider& getSlider() noexcept                  { return slider; }
    QVDialogButton& getOkButton() noexcept              { return okButton; }

    void paint (juce::Graphics& g) override;
    bool dialogKeyPressed (const juce::KeyPress& key) override;

private:
    void buttonClicked (juce::Button*) override;
    // The slider is read when the dialog closes.
    void sliderValueChanged (juce::Slider*) override {}

    juce::Slider slider;
    QVDialogButton okButton;
    bool confirmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_Bpm)
};
} // namespace T913
