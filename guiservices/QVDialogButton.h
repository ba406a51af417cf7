#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** The image button of the program's dialogs: the owner's images drawn as they are, with the
    button text drawn over them in black, in the font of "Dialog/Other", on one line and squeezed
    to no less than 0.7 of its width when it is too long. The owning dialog sets the images
    (setImages) and the text (setButtonText). It takes no keyboard focus: Return and Escape are
    the dialog's (DialogKeys). Message thread. */
class QVDialogButton : public juce::DrawableButton
{
public:
    explicit QVDialogButton (const juce::String& name);
    ~QVDialogButton() override;

    /** Sets the images from built-in image names; an empty name or an unknown one leaves that
        state without an image. */
    void setBuiltinImages (const juce::String& normal, const juce::String& over, const juce::String& down);

    void paintButton (juce::Graphics& g, bool mouseOver, bool buttonDown) override;
    /** The images are child drawables, drawn after paintButton; the text goes over them. */
    void paintOverChildren (juce::Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVDialogButton)
};
} // namespace T913
