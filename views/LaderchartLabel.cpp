/*
 * Makes the patch name's editor and hands the label's mouse events on to the label listener. The
 * mouse handlers do not call juce::Label, so a click opens no editor by itself. When Return
 * commits a name, the base class tells its own listeners first, and the label listener hears of it
 * afterwards.
 */
#include "views/LaderchartLabel.h"

#include "views/LaderChartListeners.h"
#include "views/widgets/ModalEditLabel.h"

namespace T913
{
LaderchartLabel::LaderchartLabel (const juce::String& componentName, const juce::String& text, int maxLength)
    : juce::Label (componentName, text), maxNameLength (maxLength)
{
}

LaderchartLabel::~LaderchartLabel() = default;

// A maximum length of 0 or less lifts the limit, since juce::TextEditor reads 0 as no limit.
juce::TextEditor* LaderchartLabel::createEditorComponent()
{
    auto* ed = juce::Label::createEditorComponent();
    ed->setPopupMenuEnabled (false);
    // A patch name holds the same characters in every view.
    ed->setInputRestrictions (juce::jmax (0, maxNameLength), ModalEditLabel::defaultAllowedCharacters);
    ed->setJustification (getJustificationType());
    // Serves as background and as selected-text colour, so a selection shows as the inverse of the
    // rest.
    const juce::Colour ink (0, 30, 60);
    ed->setColour (juce::TextEditor::textColourId, juce::Colours::white);
    ed->setColour (juce::TextEditor::backgroundColourId, ink);
    ed->setColour (juce::TextEditor::highlightColourId, juce::Colours::white);
    ed->setColour (juce::TextEditor::highlightedTextColourId, ink);
    ed->setColour (juce::CaretComponent::caretColourId, juce::Colour (128, 122, 192));
    ed->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    ed->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    ed->setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    return ed;
}

void LaderchartLabel::textEditorReturnKeyPressed (juce::TextEditor& ed)
{
    // Taken first, since the base call below replaces the text.
    const auto before = getText();
    // A listener told of the commit may delete this label, so its members are read again only if
    // it still exists.
    juce::Component::SafePointer<LaderchartLabel> safe (this);
    juce::Label::textEditorReturnKeyPressed (ed);   // commits and tells the tile
    if (safe != nullptr && getText() != before && labelListener != nullptr)
        labelListener->labelNameEdited (this);
}

void LaderchartLabel::mouseDown (const juce::MouseEvent& e)
{
    if (labelListener != nullptr)
        labelListener->labelMouseDown (this, e);
}

void LaderchartLabel::mouseDrag (const juce::MouseEvent& e)
{
    if (labelListener != nullptr)
        labelListener->labelMouseDrag (this, e);
}

void LaderchartLabel::mouseUp (const juce::MouseEvent& e)
{
    if (labelListener != nullptr)
        labelListener->labelMouseUp (this, e);
}

void LaderchartLabel::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (labelListener != nullptr)
        labelListener->labelDoubleClicked (this, e);
}
} // namespace T913
