/*
 * Runs one in-place rename. The constructor takes keyboard focus and the hover icon from the
 * table, and the destructor gives them back. Return, Escape or a lost focus leads to one posted
 * call that stores a changed name and then reports the label closed; a lost focus stores nothing.
 * The closing flag lets the first of these events through and turns away those that follow while
 * the editor is taken down.
 */
#include "views/RenameLabel.h"

#include "views/SortTable.h"
#include "views/widgets/ModalEditLabel.h"

namespace T913
{
RenameLabel::RenameLabel (SortTable& owner, int patch, const juce::String& name, int length)
    : juce::Label ("rename", name), table (owner), patchIndex (patch), maximumLength (juce::jmax (0, length))
{
    // A single click opens the editor; what a lost focus does is decided in textEditorFocusLost.
    setEditable (true, false, false);
    setAlwaysOnTop (true);
    setColour (juce::Label::backgroundColourId, juce::Colour (0, 30, 60));
    setColour (juce::Label::textColourId, juce::Colours::white);

    tableWantedFocus = table.getWantsKeyboardFocus();
    tableClickGrabbedFocus = table.getMouseClickGrabsKeyboardFocus();
    table.setWantsKeyboardFocus (false);
    table.setMouseClickGrabsKeyboardFocus (false);
    table.setHoverIconEnabled (false);
}

RenameLabel::~RenameLabel()
{
    // The table is used here, so the label must be deleted while the table still exists.
    table.setWantsKeyboardFocus (tableWantedFocus);
    table.setMouseClickGrabsKeyboardFocus (tableClickGrabbedFocus);
    table.setHoverIconEnabled (true);
}

juce::TextEditor* RenameLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setMultiLine (false);
    editor->setInputRestrictions (maximumLength, ModalEditLabel::defaultAllowedCharacters);
    editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0, 30, 60));
    editor->setColour (juce::TextEditor::textColourId, juce::Colours::white);
    editor->setColour (juce::TextEditor::highlightColourId, juce::Colours::white);
    editor->setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0, 30, 60));
    editor->setColour (juce::CaretComponent::caretColourId, juce::Colour (128, 122, 192));
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    return editor;
}

void RenameLabel::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (closing)
        return;
    closing = true;
    // Read before the base call, which ends the editor and takes the text into the label: compared
    // after it, the two would be equal.
    const auto typed = editor.getText();
    const bool changed = typed != getText();
    juce::Label::textEditorReturnKeyPressed (editor);
    closeLater (changed, typed);
}

void RenameLabel::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (closing)
        return;
    closing = true;
    juce::Label::textEditorEscapeKeyPressed (editor);
    closeLater (false, {});
}

void RenameLabel::textEditorFocusLost (juce::TextEditor& editor)
{
    // A lost focus throws the typed text away, as Escape does.
    textEditorEscapeKeyPressed (editor);
}

void RenameLabel::closeLater (bool commit, const juce::String& typed)
{
    // The store may wait for the pedal or show a message, and the label goes with it: both run
    // after the editor's callback, from one posted call.
    juce::MessageManager::callAsync ([safe = juce::WeakReference<SortTable> (&table), patch = patchIndex, commit, typed]
    {
        // Works on copies, since the label may be gone by now. An unchanged or dropped name skips
        // the store but still closes the label.
        if (auto* t = safe.get(); t != nullptr && commit)
            t->commitRename (patch, typed);
        // A message box of the store may have run a rebuild that took the table away.
        if (auto* t = safe.get())
            t->renameLabelClosed();
    });
}
} // namespace T913
