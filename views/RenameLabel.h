#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class SortTable;

/** The sort table's in-place name editor, opened over a row's name cell. It keeps the patch of
    the row it was opened on: the name goes to that patch whatever the selection does meanwhile.
    Only the characters a patch name may hold can be typed, up to the model's length.

    The label ends itself after its editor's callback has returned (Return, Escape, loss of
    focus): the table deletes it from a posted call. While it exists the table shows no filter
    icon and takes no keyboard focus. Message thread only. */
class RenameLabel : public juce::Label
{
public:
    /** maximumLength 0: no limit. */
    RenameLabel (SortTable& owner, int patchIndex, const juce::String& name, int maximumLength);
    ~RenameLabel() override;

    int getPatchIndex() const noexcept      { return patchIndex; }
    int getMaximumLength() const noexcept   { return maximumLength; }

protected:
    juce::TextEditor* createEditorComponent() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    void closeLater (bool commit, const juce::String& typed);

    SortTable& table;
    const int patchIndex;
    const int maximumLength;
    bool tableWantedFocus = false, tableClickGrabbedFocus = false;
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameLabel)
};
} // namespace T913
