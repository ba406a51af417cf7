/*
 * Draws one cell of the patch list, a number box and a name, and places the name's editor beside
 * the number box. The owner supplies the patch index, number text, font, focus section and edit
 * mode. A paint fills the background first, then the highlight, then the texts; while the editor
 * is open it leaves out the highlight and the name.
 */
#include "views/PatchViewListEditLabel.h"

#include "views/PatchViewColours.h"

namespace T913
{
namespace
{
const juce::Colour kEditorBackground (0, 30, 60);
const juce::Colour kCaret (128, 122, 192);
// Compared with the owner's focus section to choose between the two highlight colours.
constexpr int kPatchViewSection = 4;
} // namespace

PatchViewListEditLabel::PatchViewListEditLabel (const juce::String& componentName, int column, int row,
                                                PatchViewListEditLabelListener& o)
    : ModalEditLabel (componentName, {}, column, row),
      patchIndex (o.cellIndexOf (row, column)),
      owner (o)
{
    // Needs patchIndex, set just above from the row and column; paints reuse this text.
    numberText = owner.numberText (patchIndex, owner.getDigitBanks());
}

// A transparent result also serves as a signal: paintCell then keeps the plain name colour.
juce::Colour PatchViewListEditLabel::highlightColour()
{
    if (! current && ! selected)
        return juce::Colours::transparentBlack;
    const auto colour = owner.getFocusSection() == kPatchViewSection ? PatchViewColours::focusedHighlight
                                                                     : PatchViewColours::unfocusedHighlight;
    // Current wins when both flags are set; a merely selected patch gets the same colour at 0.4
    // alpha.
    return current ? colour : colour.withAlpha (PatchViewColours::otherSelectedAlpha);
}

void PatchViewListEditLabel::paint (juce::Graphics& g)
{
    paintCell (g, getWidth(), getHeight());
}

bool PatchViewListEditLabel::paintEmpty (juce::Graphics& g, int w, int h)
{
    // Set ahead of the empty test, because paintCell calls here first and sets no font of its own.
    g.setFont (owner.getNameFont());
    if (holdsPatch)
        return false;
    g.setColour (PatchViewColours::background);
    g.fillRect (0, 0, w, h);
    return true;
}

void PatchViewListEditLabel::paintCell (juce::Graphics& g, int w, int h)
{
    if (paintEmpty (g, w, h))
        return;

    prefix = numberText;
    const bool even = getRow() % 2 == 0;
    g.setColour (even ? juce::Colour (50, 50, 50) : juce::Colour (38, 38, 38));
    g.fillRect (0, 0, w, h);
    g.setColour (even ? PatchViewColours::numberBox : juce::Colour (33, 88, 103));
    g.fillRect (0, 0, numberBoxWidth, h);
    g.setColour (juce::Colours::black);
    g.fillRect (0, 0, 1, h);
    g.fillRect (numberBoxWidth, 0, 1, h);

    auto nameColour = plainNameColour();
    const auto highlight = highlightColour();
    if (! highlight.isTransparent())
    {
        if (! isEditing())
        {
            // Starts one pixel past the divider at numberBoxWidth, which stays black.
            g.setColour (highlight);
            g.fillRect (numberBoxWidth + 1, 0, w - numberBoxWidth - 1, h);
        }
        nameColour = selectedTextColour;
    }

    g.setColour (juce::Colours::white);
    prefixLine.draw (g, prefix, 2, h - baselineFromBottom);
    if (! isEditing())
    {
        g.setColour (nameColour);
        nameLine.draw (g, getText(), 27 + owner.getGridColumnCount(), h - baselineFromBottom);
    }
}

juce::Rectangle<int> PatchViewListEditLabel::getEditorArea() const
{
    // Leaves out the divider on the left and one pixel on the right: a cell 100 wide with a number
    // box of 24 would give x 25 and width 74, ending at 99.
    return { numberBoxWidth + 1, 0, getWidth() - numberBoxWidth - 2, getHeight() };
}

void PatchViewListEditLabel::startEditing()
{
    // The editor area is in the label's own coordinates, so the position is added to get the
    // parent's. It is worked out from the current width, so the label must have its full bounds
    // beforehand.
    setFont (owner.getNameFont());
    // The editor leaves the number box free: the label is narrowed before it floats.
    setBounds (getEditorArea() + getPosition());
    ModalEditLabel::startEditing();
}

juce::TextEditor* PatchViewListEditLabel::createEditorComponent()
{
    auto* ed = ModalEditLabel::createEditorComponent();
    ed->setColour (juce::TextEditor::backgroundColourId, kEditorBackground);
    ed->setColour (juce::TextEditor::textColourId, juce::Colours::white);
    ed->setColour (juce::TextEditor::highlightColourId, textColour);
    ed->setColour (juce::TextEditor::highlightedTextColourId, backgroundColour);
    ed->setColour (juce::CaretComponent::caretColourId, kCaret);
    return ed;
}

// Takes the same path as the Escape key; with no editor open, nothing happens.
void PatchViewListEditLabel::cancelEditing()
{
    if (auto* ed = getCurrentTextEditor())
        textEditorEscapeKeyPressed (*ed);
}

void PatchViewListEditLabel::textEditorFocusLost (juce::TextEditor& ed)
{
    // A rename opened by the command keeps what was typed when the focus goes elsewhere; one
    // opened by a double click drops it.
    if (owner.getEditMode() == 1)
        textEditorReturnKeyPressed (ed);
    else
        ModalEditLabel::textEditorFocusLost (ed);
}
} // namespace T913
