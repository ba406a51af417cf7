/*
 * Runs a panel with a drawn knob and a Store button. Values come from the mouse, the current edit
 * buffer or received events, and meet in the knob's atomic value and its control. A drag sends
 * each differing value and writes it to the buffer at once, while write-back and the modified mark
 * wait for mouse up. Storing is left to StoreEditBufAction, which shares its dialog state with the
 * panel so that received events and the destructor can cancel it. configure and loadImages must
 * run before createControls, which reads the folder, the maximum and the images.
 */
#include "editor/SectionTotal.h"

#include "editor/EditorUndoBase.h"
#include "controller/ChangeRecord.h"
#include "controller/InstController.h"
#include "core/MidiRecvEv.h"
#include "editor/Knob.h"
#include "editor/SectionEditorAndTotalListener.h"
#include "editor/SP_StoreAs.h"
#include "editor/StoreEditBufAction.h"
#include "resources/BuiltinImages.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/ToolTipEx.h"

namespace T913
{
namespace
{
juce::String localised (const char* key)
{
    return LocalizeManager::getInstance()->getString (key);
}

/** Events after which an open store dialog no longer shows what the pedal holds. */
bool cancelsStoreDialog (int type) noexcept
{
    return type == MidiRecvEv::kPrmChg || type == MidiRecvEv::kEditBuf || type == MidiRecvEv::kPatchChg
        || type == MidiRecvEv::kPatchStore || type == MidiRecvEv::kPatchSwap;
}
} // namespace

SectionTotal::SectionTotal (InstController* c) : controller (c)
{
    setOpaque (true);
    // This calls resized at once, so layoutPanel runs before a parent, a knob or images exist; its
    // checks allow for that.
    setSize (kWidth, kHeight);
}

SectionTotal::~SectionTotal()
{
    // A store dialog still open (the tab goes while it runs) ends as cancelled; the store code
    // on the stack sees that the panel is gone and touches nothing.
    if (storeDialog.dialog != nullptr)
        storeDialog.dialog->cancel();
    // The tooltip is a shared instance and would otherwise outlive the panel on screen.
    hideTooltip (level);
}

// Must precede createKnob: a control that already exists keeps its old range and images, because
// createKnob then returns early.
void SectionTotal::configure (const Settings& s)
{
    modelFlags = s.modelFlags;
    knobFolder = s.knobFolder;
    level.gridModule = s.gridModule;
    level.gridParam = s.gridParam;
    level.pedalModule = s.pedalModule;
    level.pedalParam = s.pedalParam;
    level.maximum = s.maximum;
    level.bounds = { 32, 27, 46, 46 };
    backgroundImageName = s.backgroundImage;
}

//==============================================================================
void SectionTotal::loadImages()
{
    background = BuiltinImages::get (backgroundImageName);
    storeNormal = BuiltinImages::get ("TotalPanel_Store");
    storeOver = BuiltinImages::get ("TotalPanel_StoreOver");
}

void SectionTotal::setUpImageButton (juce::DrawableButton& button, const juce::Image& normal, const juce::Image& over,
                                     juce::DrawableImage& normalDrawable, juce::DrawableImage& overDrawable)
{
    normalDrawable.setImage (normal);
    overDrawable.setImage (over);
    // The button keeps its own copies of the drawables, so their images have to be set before this
    // call.
    button.setImages (&normalDrawable, &overDrawable);
    button.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    button.setToggleState (false, juce::dontSendNotification);
    button.setWantsKeyboardFocus (false);
    button.setMouseClickGrabsKeyboardFocus (false);
    button.removeListener (this);
    button.addListener (this);
    addAndMakeVisible (button);
}

// The control is not added as a child component: paintKnob draws it, and the panel's mouse
// handlers forward the events to it.
void SectionTotal::createKnob (PanelKnob& k) const
{
    if (k.control != nullptr)
        return;

    CtrlSetup setup;
    setup.index = 0;
    setup.prm = 2;
    setup.img = "Knob";
    setup.defaultStep = 0;
    setup.shiftPixelStep = 1;
    setup.dragRangeNormal = 50;
    setup.maximum = k.maximum;
    setup.x = k.bounds.getX();
    setup.y = k.bounds.getY();
    setup.width = k.bounds.getWidth();
    setup.height = k.bounds.getHeight();
    k.control = std::make_unique<Knob> (setup, knobFolder, modelFlags);
    k.control->setMax (k.maximum);
    // A value received before the control existed is already in k.value and shows from the start.
    k.control->setValue (k.value.load());
}

void SectionTotal::createControls()
{
    createKnob (level);
    // Its caption is painted by the panel; the name tells the button apart in listings.
    storeButton.setName ("Store");
    // If either image is missing, the button is not added and stays invisible, so
    // paintOverChildren draws no caption.
    if (storeNormal.isValid() && storeOver.isValid())
        setUpImageButton (storeButton, storeNormal, storeOver, storeNormalDrawable, storeOverDrawable);
}

void SectionTotal::layoutPanel()
{
    // A parent 800 wide puts the panel at x = 700. If this triggers resized, the nested pass sets
    // the same bounds and goes no further.
    if (auto* parent = getParentComponent())
        setBounds (parent->getWidth() - kWidth, kTop, kWidth, kHeight);
    if (level.control != nullptr)
        level.control->setBounds (level.bounds);
    if (storeNormal.isValid())
        storeButton.setBounds (storePosition.x, storePosition.y, storeNormal.getWidth(), storeNormal.getHeight());
}

void SectionTotal::resized()             { layoutPanel(); }
void SectionTotal::parentSizeChanged()   { layoutPanel(); }

bool SectionTotal::isOwnButton (const juce::Component* component) const
{
    return component != nullptr && component == &storeButton;
}

//==============================================================================
ControllerCalls SectionTotal::calls() const
{
    return controller;
}

bool SectionTotal::isUiBusy() const
{
    return calls().isUiBusy() != 0;
}

// Null without a controller, a manager or a current pedal, so callers check the result before they
// lock the buffer.
EditBuf* SectionTotal::currentEditBuf() const
{
    CurrentDataManager* manager = calls().getCurrentDataManager();
    auto* current = manager != nullptr ? manager->getCurrent() : nullptr;
    return current != nullptr ? current->getEditBuf() : nullptr;
}

void SectionTotal::markModified()
{
    calls().patchEdited();
    if (listener != nullptr)
        listener->markModified();
}

void SectionTotal::postRepaint() const
{
    if (controller != nullptr)
        controller->postRepaint (UiMask::kTotalPanel);
}

bool SectionTotal::isFromCurrentPedal (const MidiRecvEv& event) const
{
    CurrentDataManager* manager = calls().getCurrentDataManager();
    if (manager == nullptr)
        return false;
    // Held across both lookups, so the current pedal and the input's index belong to the same
    // state of the list. The test for a negative index comes first, so two negative indices never
    // count as a match.
    const juce::ScopedLock hold (manager->getListLock());
    auto* current = manager->getCurrent();
    return current != nullptr && current->getConnectionIndex() >= 0
        && manager->indexOfConnectionInput (event.source) == current->getConnectionIndex();
}

void SectionTotal::postCancelStoreDialog()
{
    // Only atomics are read here; the dialog pointer itself is touched in the posted call, on the
    // message thread.
    if (! storeDialog.isOpen.load())
        return;

    // The dialog that was open when the event came: a later one is left alone.
    juce::MessageManager::callAsync ([safe = selfPointer, serial = storeDialog.serial.load()]
    {
        // The panel may be gone by now, or the dialog replaced: an event that came during serial 4
        // does not cancel serial 5.
        if (safe != nullptr && safe->storeDialog.dialog != nullptr && safe->storeDialog.serial.load() == serial)
            safe->storeDialog.dialog->cancel();
    });
}

//==============================================================================
bool SectionTotal::isInKnobArea (juce::Rectangle<int> b, juce::Point<int> p) noexcept
{
    // The first five pixels at the left and top are left out: the level knob, 46 x 46 at (32, 27),
    // takes x 37 to 77 and y 32 to 72.
    return b.getX() + 5 <= p.x && p.x < b.getRight() && b.getY() + 5 <= p.y && p.y < b.getBottom();
}

juce::String SectionTotal::valueTooltipText (const char* key, int shownValue)
{
    return localised (key) + " " + juce::String (shownValue);
}

juce::String SectionTotal::tooltipTextOf (const PanelKnob& k) const
{
    return valueTooltipText ("Editor/Total/PatchLevel", k.value.load());
}

void SectionTotal::showValueTooltip (PanelKnob& k)
{
    auto* tip = ToolTipEx::getInstance();
    const auto text = tooltipTextOf (k);
    // Setting the text only when it differs spares a repaint on every mouse move.
    if (tip->getText() != text)
    {
        tip->setText (text);
        tip->repaint();
    }
    // The place is chosen only when the tip appears, so it stays put during a drag while its text
    // changes.
    if (! k.tooltipShown)
    {
        const auto screen = localPointToGlobal (lastMouse);
        moveTooltipTo (screen.x - 80, screen.y, *tip);
        showTooltip (*tip);
        k.tooltipShown = true;
    }
}

void SectionTotal::hideTooltip (PanelKnob& k)
{
    // Only a tip this knob has shown is hidden; one that another control put up on the shared
    // instance is left alone.
    if (! k.tooltipShown)
        return;
    k.tooltipShown = false;
    hideIfVisible (*ToolTipEx::getInstance());
}

void SectionTotal::paintKnob (PanelKnob& k, juce::Graphics& g)
{
    if (k.control != nullptr)
        k.control->paint (g);
    // The MIDI input thread may not touch the tooltip, so it sets a flag that is served here. With
    // the mouse elsewhere the flag stays set for a later paint.
    if (k.tooltipRefresh.load() && isInKnobArea (k.bounds, lastMouse))
    {
        showValueTooltip (k);
        k.tooltipRefresh = false;
    }
}

void SectionTotal::paint (juce::Graphics& g)
{
    // The panel is opaque, so it must paint its own ground even when the image is missing.
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
    else
        g.fillAll (juce::Colour (0xff2e2e32));
    paintKnob (level, g);
}

// Drawn after the children, since the button's image would cover anything painted in paint.
void SectionTotal::paintOverChildren (juce::Graphics& g)
{
    // The Store key's face has no text of its own: its caption is drawn in the user's language.
    if (! storeButton.isVisible())
        return;
    g.setColour (juce::Colours::black);
    g.setFont (LocalizeManager::getInstance()->getFont ("DialogButtons/StoreAs").withHeight (12.0f));
    g.drawFittedText (localised ("DialogButtons/StoreAs"), storeButton.getBounds().reduced (2, 0),
                      juce::Justification::centred, 1, 0.7f);
}

//==============================================================================
void SectionTotal::knobMouseMove (PanelKnob& k, juce::Point<int> p)
{
    if (isInKnobArea (k.bounds, p))
        showValueTooltip (k);
    else
        hideTooltip (k);
}

void SectionTotal::knobMouseDown (PanelKnob& k, const juce::MouseEvent& e)
{
    // Remembered until mouse up, because drag events keep arriving wherever the press began.
    k.pressed = isInKnobArea (k.bounds, e.getPosition());
    if (! k.pressed)
        return;
    if (editsTreePatch())
        calls().program127IfTreePatch();
    if (k.control != nullptr)
        k.control->mouseDown (e);
}

void SectionTotal::knobMouseDrag (PanelKnob& k, const juce::MouseEvent& e)
{
    lastMouse = e.getPosition();
    // A press that began elsewhere has no anchor on this knob: it turns nothing.
    if (! k.pressed || ! isInKnobArea (k.bounds, lastMouse) || k.control == nullptr)
    {
        // The pressed flag is kept, so a drag that leaves the area and returns goes on turning the
        // knob.
        hideTooltip (k);
        return;
    }

    k.control->mouseDrag (e);
    const int v = k.control->getValue();
    k.value = v;
    if (auto* buffer = currentEditBuf())
    {
        bool differs = false;
        {
            const juce::ScopedLock hold (buffer->lock);
            // Filters repeats: with 60 in the cell, a drag step that still gives 60 sends nothing,
            // while 61 sends one change and updates the cell. The lock covers only the comparison
            // and is released before sending.
            differs = buffer->getCell (k.gridModule, k.gridParam) != v;
        }
        if (differs)
        {
            ChangeRecord change { (juce::uint8) k.pedalModule, (juce::uint8) k.pedalParam, (juce::uint16) v };
            calls().sendParam (change);
            buffer->setCellLocked (k.gridModule, k.gridParam, v);
            k.changed = true;
        }
    }
    showValueTooltip (k);
    repaint();
}

void SectionTotal::knobMouseUp (PanelKnob& k, const juce::MouseEvent& e, bool inside)
{
    // A release outside the area does not reach the control, but the edit is still completed
    // below, since that depends on the changed flag alone.
    if (inside && k.control != nullptr)
        k.control->mouseUp (e);
    k.pressed = false;
    hideTooltip (k);
    if (! k.changed)
        return;
    k.changed = false;
    if (editsTreePatch())
    {
        // The patch is written back before the views are told to read it again.
        calls().writeBackEditedPatch();
        calls().refreshViewPatch();
    }
    markModified();
}

void SectionTotal::mouseMove (const juce::MouseEvent& e)
{
    if (isUiBusy())
        return;
    lastMouse = e.getPosition();
    knobMouseMove (level, lastMouse);
}

void SectionTotal::mouseExit (const juce::MouseEvent& e)
{
    // Not held back by isUiBusy, so the tip also goes when the pointer leaves during a busy phase.
    lastMouse = e.getPosition();
    hideTooltip (level);
}

void SectionTotal::mouseDown (const juce::MouseEvent& e)
{
    if (isUiBusy())
        return;
    // Comes before the knob handler, so an undo base taken here holds the state before the drag.
    // It runs for a press anywhere on the panel, not just on the knob.
    takeUndoBaseIfEmpty (controller);
    knobMouseDown (level, e);
}

void SectionTotal::mouseDrag (const juce::MouseEvent& e)
{
    if (isUiBusy())
        return;
    knobMouseDrag (level, e);
}

void SectionTotal::mouseUp (const juce::MouseEvent& e)
{
    if (isUiBusy())
        return;
    knobMouseUp (level, e, isInKnobArea (level.bounds, e.getPosition()));
}

//==============================================================================
void SectionTotal::refreshKnob (PanelKnob& k)
{
    auto* buffer = currentEditBuf();
    // Without a buffer the knob keeps the value it last showed.
    if (buffer == nullptr)
        return;
    int v = 0;
    {
        const juce::ScopedLock hold (buffer->lock);
        v = buffer->getCell (k.gridModule, k.gridParam);
    }
    k.value = v;
    if (k.control != nullptr)
        k.control->setValue (v);
}

void SectionTotal::refreshFromPatch()
{
    refreshKnob (level);
    repaint();
}

void SectionTotal::knobDeviceEvent (PanelKnob& k, const MidiRecvEv& event)
{
    if (event.type == MidiRecvEv::kEditBuf)
    {
        // Read from the event's own buffer; the current edit buffer is neither read nor locked
        // here.
        const int v = static_cast<const MidiRecvEditBuf&> (event).editBuf.getCell (k.gridModule, k.gridParam);
        k.value = v;
        if (k.control != nullptr)
            k.control->setValue (v);
    }
    else if (event.type == MidiRecvEv::kPrmChg)
    {
        const auto& change = static_cast<const MidiRecvPrmChg&> (event);
        // Received changes are matched by the pedal address, whereas edit buffers are read by the
        // grid cell; the two pairs are configured separately.
        if (change.module != k.pedalModule || change.parameter != k.pedalParam)
            return;
        k.value = (int) change.value;
        if (k.control != nullptr)
            k.control->setValue (change.value);
        // Set after the value, so the paint that sees the flag builds its text from the new
        // number.
        k.tooltipRefresh = true;
    }
}

void SectionTotal::handleDeviceEvent (const MidiRecvEv& event)
{
    // The knob takes its value first, so the repaint posted at the end draws the new state.
    knobDeviceEvent (level, event);

    if (! cancelsStoreDialog (event.type))
        return;
    // Another pedal's program change says nothing about this pedal's patch.
    if (event.type != MidiRecvEv::kPatchChg || isFromCurrentPedal (event))
        postCancelStoreDialog();
    // Reached even when another pedal's program change has left the dialog open.
    postRepaint();
}

//==============================================================================
void SectionTotal::buttonClicked (juce::Button* button)
{
    if (button == &storeButton && ! isUiBusy())
        store();
}

void SectionTotal::store()
{
    // The action works on the panel's own storeDialog, which is how other code here can find and
    // cancel the dialog while run is still on the stack.
    StoreEditBufAction (controller, *this, storeDialog, editsTreePatch()).run();
}
} // namespace T913
