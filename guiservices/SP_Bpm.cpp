/*
 * Lets the user pick a tempo with a slider, and ends the modal state of the parent component when
 * OK, Return or Escape is used. The panel must therefore be a direct child of the component being
 * run modally.
 */
#include "guiservices/SP_Bpm.h"

#include "guiservices/MessageTexts.h"

namespace T913
{
namespace
{
constexpr int kTempoDialogType = 11;
} // namespace

SP_Bpm::SP_Bpm (int tempo) : okButton ({})
{
    slider.setBounds (30, 20, 190, 25);
    slider.setRange (kMinTempo, kMaxTempo, 1.0);
    // The slider limits the value to its range, so a tempo of 300 becomes 250. The listener is
    // added afterwards and does not hear this change.
    slider.setValue (tempo, juce::sendNotificationSync);
    slider.addListener (this);
    addAndMakeVisible (slider);

    juce::String caption ("OK");
    const auto labels = MessageTexts::buttonsForDialog (kTempoDialogType);
    if (! labels.isEmpty() && labels[0].isNotEmpty())
        caption = labels[0];

    // The plain dialog-button face in the normal state keeps the black caption readable on the
    // dark panel.
    okButton.setBuiltinImages ("DialogButton_Normal", "Bpm_Hover", "Bpm_Pressed");
    okButton.setWantsKeyboardFocus (false);
    okButton.addListener (this);
    okButton.setButtonText (caption);
    okButton.setBounds (97, 72, 64, 19);
    addAndMakeVisible (okButton);
}

SP_Bpm::~SP_Bpm()
{
    slider.removeListener (this);
}

int SP_Bpm::getTempo() const
{
    return juce::roundToInt (slider.getValue());
}

void SP_Bpm::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (60, 60, 60));
}

bool SP_Bpm::dialogKeyPressed (const juce::KeyPress& key)
{
    if (! isReturn (key) && ! isEscape (key))
        return false;
    buttonClicked (&okButton);
    return true;
}

void SP_Bpm::buttonClicked (juce::Button*)
{
    // Stays false when the dialog is ended by other means.
    confirmed = true;
    if (auto* parent = getParentComponent())
        parent->exitModalState (0);
}
} // namespace T913
