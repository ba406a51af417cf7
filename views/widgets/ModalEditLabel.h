#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ModalEditLabel;

/** The owner of a modal edit label (a table or the tree). Message thread. */
class ModalEditLabelListener
{
public:
    virtual ~ModalEditLabelListener() = default;
    /** An edit ended with a text other than the one it started with; false refuses it (the old
        text comes back without notification). */
    virtual bool textChangeRequested (ModalEditLabel* label, const juce::String& newText) = 0;
    /** Every edit ends here, after the label is back in its parent. */
    virtual void editFinished (ModalEditLabel* label) = 0;
    /** The edit ended with Return (after editFinished). */
    virtual void returnKeyPressed (ModalEditLabel* label)      { (void) label; }
};

/** A label edited in place in a window of its own above everything else, so that the editor is
    never clipped by the table or tree it sits in. Only the allowed characters can be typed, and
    at most the maximum length of them.

    While editing, the label is a temporary desktop window at its place on screen; when the edit
    ends (Return, Escape, loss of focus) it goes back into its parent at its old bounds, on the
    next turn of the message loop (the window is not deleted inside its own key event).
    Message thread only. */
class ModalEditLabel : public juce::Label
{
public:
    /** The 86 characters a patch name may hold, the blank included. */
    static const char* const defaultAllowedCharacters;
    static constexpr int defaultMaximumLength = 24;

    ModalEditLabel (const juce::String& componentName, const juce::String& text, int column, int row);
    ~ModalEditLabel() override;

    /** Opens the in-place editor above everything else; also run by a double click. */
    virtual void startEditing();

    bool isEditing() const noexcept                    { return editing; }
    int getColumn() const noexcept                     { return column; }
    int getRow() const noexcept                        { return row; }

    // The owner sets these directly.
    bool selected = false;
    juce::String prefix;
    juce::Colour backgroundColour { 0, 0, 0 };
    juce::Colour textColour { 255, 155, 0 };
    juce::Colour selectedBackgroundColour { 62, 62, 62 };
    juce::Colour selectedTextColour { 0, 30, 60 };
    /** 0 or less: no limit. */
    int maximumLength = defaultMaximumLength;
    juce::String allowedCharacters { defaultAllowedCharacters };
    ModalEditLabelListener* listener = nullptr;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

protected:
    juce::TextEditor* createEditorComponent() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void inputAttemptWhenModal() override;

private:
    void finishEditing (bool byReturn);
    void passToParent (const juce::MouseEvent&, void (juce::Component::*handler) (const juce::MouseEvent&));

    bool editing = false;
    juce::Component::SafePointer<juce::Component> savedParent;
    juce::Rectangle<int> savedBounds;
    /** Where the parent's window was on the screen when the editor opened. */
    juce::Rectangle<int> savedWindowBounds;
    juce::String savedText;
    const int column, row;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalEditLabel)
};
