/*
 * Draws the bar across the top of an editor and turns clicks, typing and pedal messages into
 * changes of the patch name, tempo and signal path. User changes are stored first and then go out
 * through sendParam, which builds one change record per value. Pedal messages arrive through
 * handleDeviceEvent on another thread, which leaves values in atomics and posts a repaint; paint
 * then carries them into the slider and the signal-path button. A name edit runs from
 * startNameEdit to commitName or to a close that drops the text, with the committed and escaped
 * flags telling the later focus loss that the edit is settled. The tempo popup is opened, placed
 * and closed by a polling timer.
 */
#include "editor/SectionTitleBar.h"

#include "editor/EditorUndoBase.h"
#include "editor/SectionEditorAndTotal.h"
#include "controller/ChangeRecord.h"
#include "controller/CurrentDataManager.h"
#include "controller/InstController.h"
#include "controller/ModeWordRule.h"
#include "core/MidiRecvEv.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "resources/BuiltinImages.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/SP_Bpm.h"
#include "guiservices/ToolTipEx.h"
#include "guiservices/YDialogWindow.h"

namespace T913
{
namespace
{
const juce::Colour kBarGrey (60, 60, 60);

juce::String localised (const char* key)
{
    return LocalizeManager::getInstance()->getString (key);
}

// Gives null when the image is not valid; otherwise the caller owns the drawable.
std::unique_ptr<juce::Drawable> faceOf (const juce::String& name)
{
    auto image = BuiltinImages::get (name);
    if (! image.isValid())
        return {};
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}
} // namespace

// Used twice: as the name editor's input filter and by sanitiseName. The set must stay ASCII,
// because sendName sends one byte per character.
const char* const SectionTitleBar::kNameCharacters =
    "0123456789"
    "abcdefghijklmnopqrstuvwxyz"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    " !#$%&'()+,-.;=@[]^_`{}~";

// The length counts the characters kept, not those read, so a character that is left out takes up
// no place: "A*B" cut to 2 gives "AB". A length of 0 gives an empty name.
juce::String SectionTitleBar::sanitiseName (const juce::String& text, int length)
{
    juce::String out;
    // The test against 128 comes first, so that the ASCII search sees nothing but ASCII
    // characters.
    for (auto p = text.getCharPointer(); ! p.isEmpty() && out.length() < length; ++p)
        if (const auto c = *p; c < 128 && juce::CharPointer_ASCII (kNameCharacters).indexOf (c) >= 0)
            out += juce::String::charToString (c);
    return out;
}

// Builds the parts common to all models; a subclass adds the signal-path button afterwards. The
// buttons and the slider are added hidden, and the name editor is not a child until an edit
// starts.
SectionTitleBar::SectionTitleBar (InstController& c, int length)
    : controller (c), nameLength (length)
{
    setFaces (minimiseButton, "TitleBar_Minimise", true);
    minimiseButton.setTooltip (localised ("Editor/Tooltip/Minimize"));
    setFaces (tempoButton, "TitleBar_Tempo", false);

    // The bar listens to the buttons' mouse events as well as their clicks: mouseEnter and
    // mouseExit tell the buttons apart by the event component, and a press on a button also
    // reaches mouseDown, where it closes an open name edit.
    for (auto* b : { &minimiseButton, &tempoButton })
    {
        b->setWantsKeyboardFocus (false);
        b->addListener (this);
        b->addMouseListener (this, false);
        addChildComponent (b);
    }

    nameEditor.setColour (juce::TextEditor::backgroundColourId, kBarGrey);
    nameEditor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    nameEditor.setColour (juce::TextEditor::highlightColourId, juce::Colours::white);
    nameEditor.setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    nameEditor.setColour (juce::TextEditor::highlightedTextColourId, kBarGrey);
    nameEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    nameEditor.setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    nameEditor.setFont (LocalizeManager::getInstance()->getFont ("Editor/Top/PatchName"));
    nameEditor.setJustification (juce::Justification::centred);
    // Filters what the user types or pastes. The text that startNameEdit puts in with setText does
    // not pass this filter, which is why commitName runs sanitiseName again.
    nameEditor.setInputRestrictions (nameLength, kNameCharacters);
    nameEditor.setSize (kNameEditorWidth, kNameEditorHeight);
    nameEditor.setWantsKeyboardFocus (true);
    nameEditor.addListener (this);

    tempoSlider.setSliderStyle (juce::Slider::LinearVertical);
    tempoSlider.setTextBoxStyle (juce::Slider::TextBoxBelow, true, kPopupWidth, 12);
    tempoSlider.setRange (SP_Bpm::kMinTempo, SP_Bpm::kMaxTempo, 1.0);
    // Set before the listener is added and without notification, so building the bar sends no
    // tempo to the pedal.
    tempoSlider.setValue (kDefaultTempo, juce::dontSendNotification);
    tempoSlider.setColour (juce::Slider::backgroundColourId, kBarGrey);
    tempoSlider.setColour (juce::Slider::textBoxBackgroundColourId, kBarGrey);
    tempoSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    tempoSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    tempoSlider.addListener (this);
    tempoSlider.setListener (this);
    addChildComponent (tempoSlider);

    // Calls resized and so layoutButtons while the base class is still being built: this class's
    // version runs, not an override, and it meets a null signalPathButton.
    setSize (800, kHeight);
    self = this;
}

// The popup slider is a member that may be a desktop window at this moment, so the timer that
// could open it stops first and the window is taken down before the members go.
SectionTitleBar::~SectionTitleBar()
{
    stopTimer();
    if (tempoSlider.isOnDesktop())
        tempoSlider.removeFromDesktop();
    tempoSlider.removeListener (this);
    nameEditor.removeListener (this);
}

// The button keeps its own copies of the drawables, so the local ones may end with this call.
// Without the on faces, a button looks the same whether its toggle state is on or off.
void SectionTitleBar::setFaces (juce::DrawableButton& button, const juce::String& prefix, bool withOnFaces)
{
    auto normal = faceOf (prefix + "_Normal");
    auto pressed = faceOf (prefix + "_Pressed");
    if (! withOnFaces)
    {
        button.setImages (normal.get(), normal.get(), pressed.get());
        return;
    }
    auto on = faceOf (prefix + "_On");
    auto onOver = faceOf (prefix + "_OnOver");
    // Normal and hover share a face; the switched-on face also serves while disabled.
    button.setImages (normal.get(), normal.get(), pressed.get(), on.get(),
                      on.get(), onOver.get(), onOver.get(), on.get());
}

// From here on hasSignalPath answers true, and the signal-path address and global settings are
// taken from device events. The MIDI input thread reads the pointer without a lock, so the button
// has to exist before events are delivered.
void SectionTitleBar::addSignalPathButton (const juce::String& imagePrefix)
{
    signalPathButton = std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageStretched);
    setFaces (*signalPathButton, imagePrefix, true);
    signalPathButton->setTooltip (localised ("Editor/Tooltip/SignalPath"));
    signalPathButton->setWantsKeyboardFocus (false);
    signalPathButton->addListener (this);
    signalPathButton->addMouseListener (this, false);
    addChildComponent (*signalPathButton);
    // The constructor's layout ran before this button existed, so it has no bounds yet.
    layoutButtons();
}

ControllerCalls SectionTitleBar::calls() const
{
    return controller;
}

// Module and parameter are cut to 8 bits and the value to 16, so a value of -1 goes out as 65535.
// Callers must keep addresses within 0 to 255.
void SectionTitleBar::sendParam (int module, int param, int value)
{
    ChangeRecord record;
    record.module = (juce::uint8) module;
    record.parameter = (juce::uint8) param;
    record.value = (juce::uint16) value;
    calls().sendParam (record);
}

//==============================================================================
void SectionTitleBar::layoutButtons()
{
    // A changed width makes setBounds call resized and so this method once more; the nested call
    // finds the size already right, which ends the recursion.
    if (auto* parent = getParentComponent())
        setBounds (0, 0, parent->getWidth(), kHeight);

    // The buttons keep a fixed distance from the right edge: at a width of 800 they start at 635,
    // 685 and 735.
    const int w = getWidth();
    if (signalPathButton != nullptr)
        signalPathButton->setBounds (w - 165, kButtonY, kButtonWidth, kButtonHeight);
    tempoButton.setBounds (w - 115, kButtonY, kButtonWidth, kButtonHeight);
    minimiseButton.setBounds (w - 65, kButtonY, kButtonWidth, kButtonHeight);
}

void SectionTitleBar::setButtonsVisible (bool visible)
{
    minimiseButton.setVisible (visible);
    tempoButton.setVisible (visible);
    if (signalPathButton != nullptr)
        signalPathButton->setVisible (visible);
}

// The toggle state is on while folded, and the tooltip names what the next click will do. No
// notification is sent, so setting the state here does not count as a click.
void SectionTitleBar::setOpen (bool open)
{
    minimised = ! open;
    minimiseButton.setToggleState (minimised, juce::dontSendNotification);
    minimiseButton.setTooltip (localised (open ? "Editor/Tooltip/Minimize" : "Editor/Tooltip/Maximize"));
    refreshButtonTooltip();
}

// A shown tooltip took its text when the mouse entered the button. Folding happens with the mouse
// still there, so the shown text has to be replaced too.
void SectionTitleBar::refreshButtonTooltip()
{
    auto* tip = ViewAreaToolTip::getInstance();
    if (tip->isVisible() && tip->getText() != minimiseButton.getTooltip())
    {
        tip->setText (minimiseButton.getTooltip());
        tip->repaint();
    }
}

void SectionTitleBar::requestCloseNameEditor()
{
    // Recorded only while an edit is open, so that a request made without one cannot close an edit
    // started later.
    if (nameEditor.isVisible())
        closeRequest = true;
}

// An open edit is closed without being committed, so the typed text is dropped.
void SectionTitleBar::setDisabled (bool shouldBeDisabled)
{
    disabled = shouldBeDisabled;
    if (disabled && nameEditor.isVisible())
        closeNameEditor();
    repaint();
}

void SectionTitleBar::refreshBankFromWorkArea()
{
    PatchInfoFromTree* workArea = calls().getPatchInfoFromTree();
    // Area 1 gives bank 1 and any other area gives 0. When the work area is not a pedal area, the
    // bank keeps its old value.
    if (workArea != nullptr && workArea->getSourceKind() == PatchInfoFromTree::kPedalArea)
        setBank (workArea->getArea() == 1 ? 1 : 0);
}

//==============================================================================
juce::String SectionTitleBar::getPatchLabel()
{
    PatchInfoFromTree* workArea = calls().getPatchInfoFromTree();
    CurrentData* current = calls().getCurrentData();
    if (current == nullptr || workArea == nullptr || workArea->getPatchSet() == nullptr
        || nameEditor.isVisible() || disabled)
        return {};

    // The bank may still be 1 from an earlier pedal area, so it counts only while the work area is
    // one.
    const bool digitBanks = workArea->getSourceKind() == PatchInfoFromTree::kPedalArea && bank.load() == 1;
    const auto number = patchNumberLabel (digitBanks, workArea->getPatchSet(), current->getPatchNumber());
    auto name = current->copyEditBuf().name;
    // Short names are filled up to eight characters, so the modified mark follows the padding:
    // "Blues" gets three spaces before it.
    while (name.length() < 8)
        name << ' ';
    return number + ":" + name + getModifiedMark (current);
}

void SectionTitleBar::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.setColour (kBarGrey);
    g.fillRoundedRectangle (6.0f, 6.0f, (float) (w - 26), 24.0f, 6.0f);

    auto* texts = LocalizeManager::getInstance();
    const auto captionFont = texts->getFont ("Editor/Top/Editor");
    g.setColour (juce::Colours::white);
    g.setFont (captionFont.boldened().withHeight (captionFont.getHeight()));
    g.drawText (texts->getString ("Editor/Top/Editor"), 12, 6, 64, 24, juce::Justification::centredLeft, true);

    // A requested close has to come before the label is fetched, because getPatchLabel gives an
    // empty text while the editor is visible.
    if (closeRequest)
    {
        closeRequest = false;
        closeNameEditor();
    }

    // The label as the screen shows it: a paint clipped to part of the bar's strip leaves the
    // rest of the strip, and whatever label it held, as it was.
    const auto label = getPatchLabel();
    if (g.getClipBounds().contains (juce::Rectangle<int> (6, 6, w - 26, 24)))
        drawnLabel = label;
    if (const auto& text = label; text.isNotEmpty())
    {
        const auto font = texts->getFont ("Editor/Top/PatchName");
        g.setFont (font);
        const int textWidth = font.getStringWidth (text);
        // Centred on the bar and moved 6 pixels right: a width of 800 and a text of 100 give x =
        // 356.
        const int x = w / 2 - textWidth / 2 + 6;
        g.setColour (juce::Colours::white);
        g.drawText (text, x, 6, textWidth, 24, juce::Justification::centred, true);
        // Kept for mouseDown, which tests clicks against it, and for startNameEdit, which centres
        // the editor on it. It is empty until a label has been drawn, so no click starts an edit
        // before that, and it keeps its last value when no label is drawn.
        nameArea = { x, 6, textWidth, 24 };
    }

    // Moves the pedal's tempo into a shown slider. The flag is cleared after the value is set, so
    // sliderValueChanged stays blocked throughout and the tempo is not sent back to the pedal.
    if (tempoFromPedal.load() && tempoSlider.isVisible())
    {
        settingSliderFromPedal = true;
        tempoSlider.setValue (tempo.load(), juce::dontSendNotification);
        settingSliderFromPedal = false;
        tempoFromPedal = false;
    }

    // The state may have been changed on the MIDI input thread, which must not touch the button;
    // each paint brings the button into line.
    if (signalPathButton != nullptr)
        signalPathButton->setToggleState (signalPath.load(), juce::dontSendNotification);
}

//==============================================================================
void SectionTitleBar::mouseEnter (const juce::MouseEvent& e)
{
    if (disabled)
        return;
    setButtonsVisible (true);
    // The popup will be a window of its own, so leaving the button does not tell whether the mouse
    // went onto it. The timer polls the mouse position every 100 ms instead.
    if (e.eventComponent == &tempoButton)
        startTimer (100);
    showButtonTooltip (e.eventComponent, e.getScreenX(), e.getScreenY());
}

void SectionTitleBar::mouseExit (const juce::MouseEvent& e)
{
    // Leaves the buttons visible and the timer running: moving from the bar onto one of its
    // buttons is an exit too, and timerCallback closes the popup itself.
    hideButtonTooltip (e.eventComponent);
}

// Also receives presses on the buttons, so the position is converted to the bar's coordinates
// before it is compared with nameArea. A press outside the name closes an open edit without
// committing it.
void SectionTitleBar::mouseDown (const juce::MouseEvent& e)
{
    takeUndoBaseIfEmpty (&controller);
    const auto point = e.getEventRelativeTo (this).getPosition();
    PatchInfoFromTree* workArea = calls().getPatchInfoFromTree();

    if (nameArea.contains (point) && workArea != nullptr && workArea->getPatchSet() != nullptr && ! disabled)
        startNameEdit();
    else if (nameEditor.isVisible())
        closeNameEditor();
}

void SectionTitleBar::startNameEdit()
{
    CurrentData* current = calls().getCurrentData();
    PatchInfoFromTree* workArea = calls().getPatchInfoFromTree();
    if (disabled || workArea == nullptr || workArea->getPatchSet() == nullptr)
        return;

    // The flags of an earlier edit belong to its close only.
    committed = escaped = false;
    // With no current data the editor opens empty, and commitName then gives up the edit. The
    // false keeps the text from being reported as a change.
    nameEditor.setText (current != nullptr ? current->copyEditBuf().name : juce::String(), false);
    // Centres the 120-pixel editor on the label: a label at x = 356 with width 100 puts it at 346.
    nameEditor.setBounds (nameArea.getX() + nameArea.getWidth() / 2 - kNameEditorWidth / 2, 6,
                          kNameEditorWidth, kNameEditorHeight);
    nameEditor.selectAll();
    // The editor must be on screen before it can take the keyboard focus.
    addAndMakeVisible (nameEditor);
    nameEditor.grabKeyboardFocus();
    repaint();
}

// Hiding the focused editor makes it lose the focus, so textEditorFocusLost can follow. A caller
// that has settled the edit sets committed or escaped first; for the others, that second close
// changes nothing.
void SectionTitleBar::closeNameEditor()
{
    nameEditor.setVisible (false);
    removeChildComponent (&nameEditor);
}

void SectionTitleBar::showButtonTooltip (juce::Component* button, int screenX, int screenY)
{
    // Null is tested first, because a model without a signal path has a null signalPathButton and
    // null would match it. The tempo button is left out, as it has its slider popup.
    if (button == nullptr || (button != &minimiseButton && button != signalPathButton.get()))
        return;
    auto* tip = ViewAreaToolTip::getInstance();
    tip->setText (static_cast<juce::Button*> (button)->getTooltip());
    moveTooltipTo (screenX - 10, screenY - 5, *tip);
    showTooltip (*tip);
}

void SectionTitleBar::hideButtonTooltip (juce::Component* button)
{
    if (button != nullptr && (button == &minimiseButton || button == signalPathButton.get()))
        hideIfVisible (*ViewAreaToolTip::getInstance());
}

//==============================================================================
void SectionTitleBar::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor != &nameEditor || editor.getName() != nameEditor.getName())
        return;
    commitName();
}

void SectionTitleBar::commitName()
{
    CurrentDataManager* manager = calls().getCurrentDataManager();
    auto* current = manager != nullptr ? manager->getCurrent() : nullptr;
    if (current == nullptr)
    {
        // Nobody to give the name to: nothing is written or sent.
        escaped = true;
        closeNameEditor();
        return;
    }

    // The buffer and the pedal get the same name, within the model's length and character set.
    const auto text = sanitiseName (nameEditor.getText(), nameLength);
    // The edit buffer gets the name before the pedal does, and afterNameEdit comes after both, so
    // an override that writes the buffer back finds the new name in it. The committed flag is set
    // before the close for the sake of the focus loss.
    current->getEditBuf()->setNameLocked (text);
    sendName (text);
    afterNameEdit();
    markModified();
    committed = true;
    closeNameEditor();
}

void SectionTitleBar::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor != &nameEditor)
        return;
    escaped = true;
    closeNameEditor();
}

// With either flag set the edit is already settled: the flags are cleared and the label is drawn
// again. With neither, the user went elsewhere and the text is dropped; the Return key is what
// commits a name.
void SectionTitleBar::textEditorFocusLost (juce::TextEditor& editor)
{
    if (&editor != &nameEditor)
        return;
    if (committed || escaped)
    {
        committed = escaped = false;
        repaint();
        return;
    }
    closeNameEditor();
    repaint();
}

void SectionTitleBar::sendName (const juce::String& text)
{
    const int module = getNameModule();

    CurrentDataManager* manager = calls().getCurrentDataManager();
    auto* current = manager != nullptr ? manager->getCurrent() : nullptr;
    // Runs before the first character is sent, and gets null when there is no current edit buffer.
    resendForModeWord (controller, current != nullptr ? current->getEditBuf() : nullptr);

    // Every allowed character is ASCII: one byte each.
    const auto bytes = text.toRawUTF8();
    const int length = juce::jmin ((int) text.getNumBytesAsUTF8(), nameLength);
    // Parameter i carries character i, so 'B' in first place goes out as value 66 at parameter 0.
    for (int i = 0; i < length; ++i)
        sendParam (module, i, (int) (juce::int16) (juce::int8) bytes[i]);
    // Fills the remaining places with spaces, so that no end of a longer old name stays in the
    // pedal: "Blues" at length 8 sends 32 at parameters 5 to 7.
    for (int i = length; i < nameLength; ++i)
        sendParam (module, i, 32);
}

void SectionTitleBar::markModified()
{
    calls().patchEdited();
    if (listener != nullptr)
        listener->markModified();
}

//==============================================================================
void SectionTitleBar::getTooltipText (CustomSlider*, juce::String& text)
{
    text.clear();   // the popup's value box shows the tempo
}

void SectionTitleBar::sliderValueChanged (juce::Slider* slider)
{
    // Lets through only the user's own moves. A value that came from the pedal and is still to be
    // shown, or is just being shown, must not be sent back.
    if (slider != &tempoSlider || settingSliderFromPedal || tempoFromPedal.load())
        return;
    // Stored first, because sendTempo reads the tempo from the atomic and not from the slider.
    tempo = (int) tempoSlider.getValue();
    sendTempo();
}

void SectionTitleBar::timerCallback()
{
    const auto mouse = juce::Desktop::getMousePosition();

    if (tempoButton.isShowing() && tempoButton.getScreenBounds().contains (mouse))
    {
        // The always-on-top state doubles as the mark of an open popup: the slider is put on the
        // desktop once, and closeTempoPopup clears the mark.
        if (! tempoSlider.isAlwaysOnTop())
        {
            tempoSlider.setValue (tempo.load(), juce::dontSendNotification);
            tempoSlider.setAlwaysOnTop (true);
            tempoSlider.setVisible (true);
            tempoSlider.toFront (false);
            tempoSlider.addToDesktop (0);
        }
        // Worked out again at each tick over the button, so the popup follows a moved window. With
        // the bar at screen (100, 200) and the button at (685, 8), the popup goes to (785, 227),
        // right against the button's lower edge, so the mouse can cross without a gap.
        const auto screen = getScreenPosition();
        popupX = screen.x + tempoButton.getX();
        popupY = screen.y + tempoButton.getY() + tempoButton.getHeight();
        tempoSlider.setBounds (popupX, popupY, kPopupWidth, kPopupHeight);
        tempoSlider.repaint();
        return;
    }

    // A drag may leave the popup's area; closing then would cut it off.
    if (tempoSlider.isDragging())
        return;
    if (mouse.x >= popupX && mouse.x <= popupX + kPopupWidth && mouse.y >= popupY && mouse.y <= popupY + kPopupHeight)
        return;
    closeTempoPopup();
}

// May be called with no popup open, when it just stops the timer. The slider leaves the desktop
// before it becomes a hidden child of the bar again, ready for the next opening.
void SectionTitleBar::closeTempoPopup()
{
    if (tempoSlider.isAlwaysOnTop() || tempoSlider.isOnDesktop())
    {
        CustomSlider::hideToolTip();
        tempoSlider.setVisible (false);
        if (tempoSlider.isOnDesktop())
            tempoSlider.removeFromDesktop();
        tempoSlider.setAlwaysOnTop (false);
        addChildComponent (tempoSlider);
    }
    stopTimer();
}

//==============================================================================
void SectionTitleBar::buttonClicked (juce::Button* button)
{
    if (button == &minimiseButton)
    {
        // The button's own toggle state is not changed here; setOpen sets it.
        calls().applyEditorCollapseToAll();
    }
    else if (button == &tempoButton)
    {
        runTempoDialog();
    }
    else if (button != nullptr && button == signalPathButton.get())
    {
        // The new state is stored before sendSignalPath, which sends what is stored. The false
        // marks a change made by the user, which matters to overrides of setSignalPath.
        setSignalPath (! signalPath.load(), false);
        sendSignalPath();
        controller.postUpdate (UiMask::kPatchView);
    }
}

void SectionTitleBar::runTempoDialog()
{
    // The popup stays on top of other windows, so it is closed before the modal dialog opens.
    closeTempoPopup();
    calls().requestEditBuf();

    SP_Bpm dialog (tempo.load());
    dialog.setBounds (0, 0, 250, 110);
    const int result = YDialogWindow::runModal (false, "BPM", &dialog);

    // Only the dialog's own button (or its keys) sets the tempo: closing the window also answers 0.
    if (result == 0 && dialog.isConfirmed())
    {
        tempo = (int) (juce::int16) dialog.getTempo();
        sendTempo();
    }
    controller.postRepaint (UiMask::kAll);
}

// Runs on the message thread for a click and on the MIDI input thread for a received change. An
// override has to suit both: store atomics and post the rest.
void SectionTitleBar::setSignalPath (bool on, bool fromPedal)
{
    (void) fromPedal;
    signalPath = on;
    controller.postUpdate (UiMask::kEditor);
    repaintAsync();
}

void SectionTitleBar::sendTempo()
{
    // A tempo parameter of 0, the base class's answer, means that no tempo is sent.
    if (getTempoParam() != 0)
        sendParam (getTempoModule(), getTempoParam(), tempo.load());
}

void SectionTitleBar::sendSignalPath()
{
    sendParam (getSignalPathModule(), getSignalPathParam(), signalPath.load() ? 1 : 0);
}

//==============================================================================
void SectionTitleBar::handleDeviceEvent (const MidiRecvEv& event)
{
    switch (event.type)
    {
        case MidiRecvEv::kPrmChg:
        {
            auto& change = static_cast<const MidiRecvPrmChg&> (event);
            // By default the signal path shares the tempo's module, so the parameter number tells
            // the two apart. For the signal path, any value other than 0 means on.
            if (change.module == getTempoModule() && change.parameter == getTempoParam())
                takeTempoFromPedal (change.value);
            else if (hasSignalPath() && change.module == getSignalPathModule() && change.parameter == getSignalPathParam())
                setSignalPath (change.value != 0, true);
            break;
        }
        case MidiRecvEv::kPatchChg:
            handleProgramChange (event);
            break;
        case MidiRecvEv::kGlobalSetting:
            if (hasSignalPath())
                handleGlobalSetting (static_cast<const MidiRechGlobalSetting&> (event).setting);
            break;
        case MidiRecvEv::kEditBuf:
        case MidiRecvEv::kPatchStore:
        case MidiRecvEv::kPatchSwap:
            // The pedal's buffer (its name) and its store or swap report (the patch number) have
            // reached the current data before this: the label is drawn from them again.
            repaintAsync();
            break;
        default:
            break;
    }
}

void SectionTitleBar::handleProgramChange (const MidiRecvEv& event)
{
    if (event.type != MidiRecvEv::kPatchChg)
        return;

    // Stored before the repaint is posted, so that the label is drawn with the new bank.
    bank = static_cast<const MidiRechPatchChg&> (event).bank;
    // The device history's lock ranks above the locks this event runs under: the clear goes
    // to the message thread.
    juce::MessageManager::callAsync ([safe = self]
    {
        if (safe != nullptr)
            safe->calls().clearHistory();
    });
    repaintAsync();
}

void SectionTitleBar::takeTempoFromPedal (int value)
{
    // The value is stored before the flag is raised: a paint that sees the flag then also finds
    // the new tempo.
    tempo = value;
    tempoFromPedal = true;
    repaintAsync();
}

void SectionTitleBar::repaintAsync()
{
    // The bar may be deleted before the posted call runs, so the safe pointer is tested on the
    // message thread, where it turns null with the bar.
    juce::MessageManager::callAsync ([safe = self]
    {
        if (safe != nullptr)
            safe->repaint();
    });
}
} // namespace T913
