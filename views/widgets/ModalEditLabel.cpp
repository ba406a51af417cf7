#include "views/widgets/ModalEditLabel.h"

const char* const ModalEditLabel::defaultAllowedCharacters =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ !#$%&'()+,-.;=@[]^_`{}~";

ModalEditLabel::ModalEditLabel (const juce::String& componentName, const juce::String& text, int c, int r)
    : juce::Label (componentName, text), column (c), row (r)
{
    // The label opens its own editor on a double click (startEditing); a lost focus throws the
    // typed text away.
    setEditable (false, false, true);
}

ModalEditLabel::~ModalEditLabel()
{
    if (isOnDesktop())
        removeFromDesktop();
}

void ModalEditLabel::paint (juce::Graphics& g)
{
    if (editing)
        return;

    g.fillAll (selected ? selectedBackgroundColour : backgroundColour);
    g.setColour (selected ? selectedTextColour : textColour);
    g.setFont (getFont());
    g.drawText (prefix + getText(), 2, 0, getWidth() - 4, getHeight(), juce::Justification::centredLeft, true);
}

void ModalEditLabel::passToParent (const juce::MouseEvent& e, void (juce::Component::*handler) (const juce::MouseEvent&))
{
    if (auto* parent = getParentComponent())
        (parent->*handler) (e.getEventRelativeTo (parent));
}

void ModalEditLabel::mouseDown (const juce::MouseEvent& e)
{
    // A press selects the cell in the owner's table.
    passToParent (e, &juce::Component::mouseDown);
}

void ModalEditLabel::mouseUp (const juce::MouseEvent& e)
{
    passToParent (e, &juce::Component::mouseUp);
    juce::Label::mouseUp (e);
}

void ModalEditLabel::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The parent is taken first: editing takes the label out of it.
    juce::Component::SafePointer<juce::Component> parent (getParentComponent());
    const auto inParent = parent != nullptr ? e.getEventRelativeTo (parent) : e;
    juce::Label::mouseDoubleClick (e);
    if (! editing && isEnabled())
        startEditing();
    if (parent != nullptr)
        parent->mouseDoubleClick (inParent);
}

juce::TextEditor* ModalEditLabel::createEditorComponent()
{
    auto* ed = juce::Label::createEditorComponent();
    ed->setPopupMenuEnabled (false);
    ed->setInputRestrictions (juce::jmax (0, maximumLength), allowedCharacters);
    return ed;
}

void ModalEditLabel::startEditing()
{
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0, 30, 60));
    setColour (juce::TextEditor::textColourId, juce::Colours::white);
    setColour (juce::TextEditor::highlightColourId, textColour);
    setColour (juce::TextEditor::highlightedTextColourId, backgroundColour);
    setColour (juce::CaretComponent::caretColourId, textColour);
    setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);

    // Onto the desktop first, at the same place on screen, so that the editor floats above the
    // table or tree and is never clipped by its edge.
    if (! isOnDesktop() && getParentComponent() != nullptr)
    {
        savedParent = getParentComponent();
        savedBounds = getBounds();
        savedText = getText();
        const auto onScreen = getScreenBounds();
        savedWindowBounds = savedParent->getTopLevelComponent()->getScreenBounds();
        savedParent->removeChildComponent (this);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setBounds (onScreen);
        setVisible (true);
        toFront (true);
    }
    else
    {
        savedText = getText();
    }

    showEditor();
    editing = true;
    if (auto* ed = getCurrentTextEditor())
        ed->grabKeyboardFocus();
    repaint();
}

void ModalEditLabel::textEditorReturnKeyPressed (juce::TextEditor& ed)
{
    const bool wasEditing = getCurrentTextEditor() != nullptr;
    juce::Label::textEditorReturnKeyPressed (ed);
    if (wasEditing)
        finishEditing (true);
}

void ModalEditLabel::textEditorEscapeKeyPressed (juce::TextEditor& ed)
{
    const bool wasEditing = getCurrentTextEditor() != nullptr;
    juce::Label::textEditorEscapeKeyPressed (ed);
    if (wasEditing)
        finishEditing (false);
}

void ModalEditLabel::textEditorFocusLost (juce::TextEditor& ed)
{
    textEditorEscapeKeyPressed (ed);
}

void ModalEditLabel::inputAttemptWhenModal()
{
    // The open editor is modal: a press anywhere else ends it as Escape does. The window system
    // calls this too whenever the owner's window is configured: the window manager restacks it
    // as it takes it to the front after a popup menu, and frames and places it just after it
    // came up (or the user drags it by its title bar). The floating editor stays open through
    // those and goes with the window; a window that changed its size, was minimised or hidden
    // ends the edit.
    if (! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() && isOnDesktop() && savedParent != nullptr)
    {
        auto* window = savedParent->getTopLevelComponent();
        auto* peer = window->getPeer();
        const auto now = window->getScreenBounds();
        if (peer != nullptr && ! peer->isMinimised() && window->isShowing()
            && now.getWidth() == savedWindowBounds.getWidth() && now.getHeight() == savedWindowBounds.getHeight())
        {
            setTopLeftPosition (getPosition() + (now.getPosition() - savedWindowBounds.getPosition()));
            savedWindowBounds = now;
            return;
        }
    }
    juce::Label::inputAttemptWhenModal();
}

void ModalEditLabel::finishEditing (bool byReturn)
{
    if (! isEditableOnSingleClick() && ! isEditableOnDoubleClick())
        editing = false;

    // The window is not taken off the desktop inside its own key or focus event.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<ModalEditLabel> (this), byReturn]
    {
        auto* self = safe.getComponent();
        if (self == nullptr)
            return;

        if (self->isOnDesktop() && self->savedParent != nullptr)
        {
            self->removeFromDesktop();
            self->savedParent->addAndMakeVisible (self);
            self->setBounds (self->savedBounds);
            self->moveKeyboardFocusToSibling (true);
        }

        if (self->getText() != self->savedText && self->listener != nullptr
            && ! self->listener->textChangeRequested (self, self->getText()))
            self->setText (self->savedText, juce::dontSendNotification);

        self->repaint();
        if (self->listener != nullptr)
            self->listener->editFinished (self);
        if (byReturn && safe != nullptr && self->listener != nullptr)
            self->listener->returnKeyPressed (self);
    });
}
