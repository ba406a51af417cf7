#pragma once

#include "views/CachedTextLine.h"
#include "views/widgets/ModalEditLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** What a list cell asks of its grid (the grid is also the cells' edit-label listener).
    Message thread. */
class PatchViewListEditLabelListener
{
public:
    virtual ~PatchViewListEditLabelListener() = default;
    virtual int getGridColumnCount() const = 0;
    /** The font of the patch names (the localised "View/List/PatchName"). */
    virtual juce::Font getNameFont() const = 0;
    /** 0: the running rename was opened by a double click; 1: by the rename command. */
    virtual int getEditMode() const = 0;
    virtual bool getDigitBanks() const = 0;
    virtual void clearEditingFlag() = 0;
    /** The focus section of the program (4: the patch views). */
    virtual int getFocusSection() = 0;
    virtual juce::String numberText (int index, bool digitBanks) = 0;
    /** The cell index of (row, column) in the grid's cell order; -1 without one. */
    virtual int cellIndexOf (int row, int column) const = 0;
};

/** One cell of the list grid: the slot's number in a small box and the patch name, edited in
    place. Cells at or past the group's patch count hold no patch and are drawn empty.
    Painted by the grid in its place; a child of the grid only while edited.
    Message thread. */
class PatchViewListEditLabel : public ModalEditLabel
{
public:
    PatchViewListEditLabel (const juce::String& componentName, int column, int row,
                            PatchViewListEditLabelListener& owner);

    /** The number box and the editor's left edge. */
    static constexpr int numberBoxWidth = 20;

    bool holdsPatch = false;
    juce::String numberText;
    /** The grid's current cell (it is also selected). */
    bool current = false;
    const int patchIndex;
    /** In the grid's list of selected cells (the grid keeps it with the list). */
    bool listed = false;

    void paint (juce::Graphics&) override;
    /** Paints the cell at a size of the grid's (while it is edited the label itself is narrower). */
    virtual void paintCell (juce::Graphics&, int width, int height);
    void startEditing() override;
    /** Where the editor opens, in the cell's own coordinates. */
    virtual juce::Rectangle<int> getEditorArea() const;

    /** The highlight of a current or selected cell (none: transparent). */
    juce::Colour highlightColour();
    /** Ends a running edit as Escape does (the typed text is dropped). */
    void cancelEditing();

protected:
    /** Sets the name font; a cell without a patch is filled and true is answered. */
    bool paintEmpty (juce::Graphics&, int width, int height);
    juce::TextEditor* createEditorComponent() override;
    void textEditorFocusLost (juce::TextEditor&) override;

    /** The colour of a name that is not selected, and where the texts' baseline stands. */
    static juce::Colour plainNameColour()                    { return { 200, 200, 200 }; }
    static constexpr int baselineFromBottom = 4;

    PatchViewListEditLabelListener& owner;
    /** The number and the name as last drawn. */
    CachedTextLine prefixLine, nameLine;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchViewListEditLabel)
};
} // namespace T913
