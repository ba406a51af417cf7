/*
 * Joins the mouse, the type chooser and the connected device to a strip of effect units that a
 * separate thread draws. A press is hit-tested into one shared record, hit, on which drag, release
 * and tooltip code then act; edits go through the chain under its unit lock, and a redraw request
 * to the floor thread follows. Device changes are queued under their own lock and applied together
 * on the message thread. Since a rebuild frees units, hit and the hover state are cleared with it.
 * Locks are let go before modal loops and before the edit mark.
 */
#include "editor/SectionEditor.h"

#include "editor/EditorUndoBase.h"
#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "base/ControllerCommands.h"
#include "controller/CurrentData.h"
#include "controller/InstContMessages.h"
#include "controller/InstController.h"
#include "controller/ModeWordRule.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThread.h"
#include "editor/FloorToolTip.h"
#include "editor/FxChainT913.h"
#include "editor/SectionEditorAndTotalListener.h"
#include "editor/TypeChgBackground.h"
#include "editor/TypeChgComponent.h"
#include "editor/TypeUI.h"
#include "resources/BuiltinImages.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/ToolTipEx.h"
#include "guiservices/TrackedMenu.h"
#include "guiservices/YCursors.h"

namespace T913
{
namespace
{
// One switch for all editors, read when the floor tooltip is about to get a desktop window of its
// own. When it is false the tooltip is still made visible, but is not added to the desktop here.
std::atomic<bool> tooltipWindowAllowed { true };

std::unique_ptr<juce::Drawable> arrowDrawable (const char* name)
{
    auto image = std::make_unique<juce::DrawableImage>();
    image->setImage (BuiltinImages::get (name));
    return image;
}

juce::MouseEvent pressAt (juce::Component& target)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, {}, now, 1, false);
}

/** A control's tooltip text, or its image (the text kept for it), into the floor tooltip. */
void showTooltipContent (FloorToolTip& tip, const juce::String& text, const juce::Image* image)
{
    // The old image goes first, so a control with plain text does not keep the image of the
    // control before it.
    tip.setImage ({}, true);
    if (image != nullptr)
    {
        tip.setText (text, true);
        tip.setImage (*image, false);
    }
    else if (text != tip.getText())
    {
        tip.setText (text, false);
    }
    tip.repaint();
}
} // namespace

SectionEditor::SectionEditor (InstController* c, juce::uint32 flags)
    : controller (c), modelFlags (flags)
{
    // Filled from the start, because edgeScroll reads the event without checking that there is
    // one.
    lastPressEvent.emplace (pressAt (*this));
    setWantsKeyboardFocus (true);
    const struct { YDrawableButton* button; const char* normal; const char* lit; } arrows[] = {
        { &leftButton, "FxScrollLeft", "FxScrollLeftLit" },
        { &rightButton, "FxScrollRight", "FxScrollRightLit" },
    };
    for (auto& a : arrows)
    {
        const auto normal = arrowDrawable (a.normal), lit = arrowDrawable (a.lit);
        // setImages copies the drawables, so the two locals may be deleted after it. Every state
        // but the normal one uses the lit image.
        a.button->setImages (normal.get(), lit.get(), lit.get(), lit.get(), lit.get(), lit.get(), lit.get(), lit.get());
        a.button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::black.withAlpha (0.0f));
        a.button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::black.withAlpha (0.0f));
        a.button->setWantsKeyboardFocus (false);
        a.button->setListener (this);
        addChildComponent (*a.button);       // shown while the mouse is over a floor that scrolls
        addButton (a.button);
    }
}

SectionEditor::~SectionEditor()
{
    // Teardown goes from the users to what they use: first the timer and the drawing thread, then
    // the floor images, and the chain only after dismissPopups, which still closes the chain's
    // menu through it.
    stopTimer();
    floorThread.reset();          // stopped by the family's destructor already
    for (int i = 0; i < 2; ++i)
        floorImages[i] = {};
    removeAllChildren();
    removeButton (&leftButton);
    removeButton (&rightButton);
    // The controller was given a plain pointer to the overlay, so it is told to drop it before the
    // overlay is deleted.
    if (chooserBackground != nullptr && controller != nullptr)
        calls().removeOverlay (chooserBackground.get());
    chooserBackground.reset();    // the chooser joins its worker
    dismissPopups();
    chain.reset();
    FloorToolTip::deleteInstance();
    YCursors::deleteInstance();
}

void SectionEditor::setTooltipWindowAllowed (bool allowed) noexcept
{
    tooltipWindowAllowed = allowed;
}

ControllerCalls SectionEditor::calls() const
{
    return controller;
}

void SectionEditor::setChain (std::unique_ptr<FxChainT913> newChain)
{
    // The chain may be exchanged only while there is no floor thread, which could be drawing from
    // the old one.
    jassert (floorThread == nullptr);
    chain = std::move (newChain);
}

void SectionEditor::floorBlitted()
{
    // Many blits share one repaint: while the flag is set a message is already on its way, so five
    // blits before the message thread gets to it cause one repaint.
    if (floorRepaintPosted.exchange (true))
        return;
    juce::MessageManager::callAsync ([safe = self]
    {
        if (safe != nullptr)
        {
            // Cleared before the repaint, so that a blit arriving from now on posts a message of
            // its own.
            safe->floorRepaintPosted = false;
            safe->repaint();
        }
    });
}

void SectionEditor::setFloorThread (std::unique_ptr<FloorThread> thread)
{
    floorThread = std::move (thread);
}

bool SectionEditor::isBusy() const
{
    // Without a controller the editor never counts as busy. The mouse handlers ignore their events
    // while this is true.
    return controller != nullptr && calls().isUiBusy() != 0;
}

//==============================================================================
void SectionEditor::resized()
{
    layout();
}

void SectionEditor::parentSizeChanged()
{
    layout();
}

void SectionEditor::layout()
{
    const juce::ScopedLock hold (editorLock);
    // When the size changes, setBounds calls resized and so this method again, with editorLock
    // held. juce::CriticalSection may be entered twice by one thread, and the inner call finds the
    // bounds already set, so it goes no deeper.
    if (auto* parent = getParentComponent())
        setBounds (0, kTopOffset, juce::jmax (0, parent->getWidth() - kRightMargin), kHeight);
    leftButton.setBounds (8, getHeight() - 31, 27, 30);
    rightButton.setBounds (getWidth() - 35, getHeight() - 31, 27, 30);
    // Nothing needs redoing when the size is the same and a floor image is ready; an index of -1
    // stands for no image.
    if (viewWidth == getWidth() && viewHeight == getHeight() && readyIndex != -1)
        return;
    {
        // Size and index change together under the blit lock, so a blit cannot pair the new size
        // with the old image. Without a thread, editorLock is simply entered a second time.
        const juce::ScopedLock holdBlit (floorThread != nullptr ? floorThread->getBlitLock() : editorLock);
        viewWidth = getWidth();
        viewHeight = getHeight();
        readyIndex = -1;
    }
    if (floorThread != nullptr)
        floorThread->updateVisibleArea();    // blits at once
}

void SectionEditor::paint (juce::Graphics& g)
{
    // Until an image is ready after a change of size, nothing is drawn here.
    if (floorThread != nullptr && readyIndex != -1)
        floorThread->paintFront (g, getLocalBounds());
}

//==============================================================================
void SectionEditor::restartFloorDrawing()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock hold (editorLock);
    // The thread stops before the chain is rebuilt, because the rebuild frees units it may be
    // drawing. It is started again only at the end, when the new units are in place.
    if (floorThread != nullptr)
        floorThread->stopDrawing();

    forgetUnitsUnderMouse();
    if (controller != nullptr)
        controller->postUiMessage (new InstContMesUpdateTooltip());

    if (chain != nullptr)
        chain->rebuild();

    if (floorThread != nullptr)
    {
        // Works once: a patch change from the device sets it, so other restarts keep the scroll
        // position.
        if (resetViewOnRestart)
        {
            resetViewOnRestart = false;
            floorThread->scrollToStart();
        }
        floorThread->restart();       // clears the queue, starts and posts a full redraw
    }
}

void SectionEditor::forgetUnitsUnderMouse()
{
    // Only drops the pointers and does not look at what they point to, so it may run after the
    // units are gone.
    hit = {};
    hoverControl = nullptr;
    controlDragArmed = false;
    tooltipShown = false;
    hideFloorTooltip();
}

void SectionEditor::setFloorThreadRunning (bool running)
{
    if (floorThread == nullptr)
        return;
    if (running)
    {
        // restart also queues a full redraw, so a thread that already runs is left alone.
        if (! floorThread->isThreadRunning())
            floorThread->restart();
    }
    else if (floorThread->isThreadRunning())
    {
        floorThread->stopDrawing();
    }
}

void SectionEditor::stopFloorDrawing()
{
    if (floorThread != nullptr)
        floorThread->stopDrawing();
}

void SectionEditor::postUnitRedraw (TypeUI* unit)
{
    // Request kind 1 names a single unit; kind 0, used by postFullRedraw, carries none and stands
    // for the whole floor.
    if (floorThread != nullptr && unit != nullptr)
        floorThread->postRequest (std::make_unique<FloorRequest> (FloorRequest { 1, unit }));
}

void SectionEditor::postFullRedraw()
{
    if (floorThread != nullptr)
        floorThread->postRequest (std::make_unique<FloorRequest> (FloorRequest { 0, nullptr }));
}

bool SectionEditor::chainHoldsUnit (const TypeUI* unit) const
{
    // The unit is only compared by address and not read, so a caller may ask about one that has
    // left the chain. mouseUp holds a reference meanwhile, which keeps the address from being
    // reused for a new unit.
    if (chain == nullptr || unit == nullptr)
        return false;
    const juce::ScopedLock hold (chain->getUnitLock());
    for (int i = 0; i < chain->getCount(); ++i)
        if (chain->getItem (i) == unit)
            return true;
    return false;
}

//==============================================================================
void SectionEditor::setCursorType (int type)
{
    cursorType = type;
    if (type == kStandardArrow)
        setMouseCursor (juce::MouseCursor::NormalCursor);
    else if (auto* cursor = YCursors::getInstance()->getCursor (type))
        setMouseCursor (*cursor);
}

bool SectionEditor::canPanFloor() const
{
    if (floorThread == nullptr)
        return false;
    // Content wider than the view can be moved. Content that fits can be moved only while the view
    // is scrolled beyond its end, so that it can be drawn back.
    if (! floorThread->contentFitsView())
        return true;
    return floorThread->canScrollLeft() && floorThread->viewPastContentEnd();
}

juce::MouseEvent SectionEditor::toFloorEvent (const juce::MouseEvent& e) const
{
    // Only the positions are converted. The press position comes from hitFloor, already in floor
    // coordinates, so the control measures its drag distance in the same coordinates as its own
    // layout.
    const auto p = floorThread != nullptr ? floorThread->editorToFloor (e.getPosition()) : e.getPosition();
    return juce::MouseEvent (e.source, p.toFloat(), e.mods, e.pressure, e.orientation, e.rotation, e.tiltX, e.tiltY,
                             e.eventComponent, e.originalComponent, e.eventTime, hitFloor.toFloat(),
                             e.mouseDownTime, e.getNumberOfClicks(), e.mouseWasDraggedSinceMouseDown());
}

void SectionEditor::hideFloorTooltip()
{
    if (auto* tip = FloorToolTip::getInstance())
        hideIfVisible (*tip);
}

void SectionEditor::showFloorTooltipAt (juce::Point<int> screenPosition)
{
    auto* tip = FloorToolTip::getInstance();
    if (tip == nullptr)
        return;
    // A tooltip that is already visible is still moved; one with empty text is not shown.
    moveTooltipTo (screenPosition.x, screenPosition.y, *tip);
    if (tip->isVisible() || tip->getText().isEmpty())
        return;
    if (tooltipWindowAllowed && ! tip->isOnDesktop())
    {
        // The window flags keep the tooltip from taking key presses away from the editor.
        tip->setAlwaysOnTop (true);
        tip->addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
    }
    tip->setVisible (true);
}

void SectionEditor::hitTestFloor (const juce::MouseEvent& e, HitRecord& out, bool setCursor)
{
    out = {};
    // Outside the editor, or without a thread, the record stays empty and cursor and tooltip are
    // left as they were.
    if (! getBounds().contains (e.getPosition() + getPosition()) || floorThread == nullptr)
        return;

    const auto p = floorThread->editorToFloor (e.getPosition());
    // Only a test into the shared record moves the press point. Tests into a scratch record, as in
    // endHover, leave it alone.
    if (&out == &hit)
        hitFloor = p;
    floorThread->hitTest (p.x, p.y, out);

    int type = kStandardArrow;
    bool keepsTooltip = false;
    if (out.kind == HitRecord::nothing)
    {
        if (canPanFloor())
            type = kOpenHand;
    }
    else if (out.kind == HitRecord::control && out.unitPanel != nullptr)
    {
        juce::String text;
        juce::Image* image = nullptr;
        auto* tip = FloorToolTip::getInstance();
        bool hasText = false;
        if (chain != nullptr)
        {
            const juce::ScopedLock hold (chain->getUnitLock());
            hasText = out.unitPanel->getTooltipText (out.ctrl, text, &image);
        }
        if (tip != nullptr && hasText)
        {
            keepsTooltip = true;
            showTooltipContent (*tip, text, image);
            // The tooltip is placed when the pointer comes onto another control; moving about
            // within the same control only refreshes its content.
            if (! (tooltipShown && hoverControl == out.ctrl))
            {
                showFloorTooltipAt (e.getScreenPosition());
                tooltipShown = true;
            }
        }
        type = kPointingHand;
    }
    else if (out.kind == HitRecord::typeChange)
    {
        // Unit numbers start at 1 and chain entries at 0, so unit 3 asks about entry 2.
        if (chain != nullptr && chain->canChangeType (out.unitNumber - 1))
            type = kSwapArrows;
    }

    if (! keepsTooltip && tooltipShown)
    {
        tooltipShown = false;
        hideFloorTooltip();
    }
    // Press and release tests pass false and choose the cursor themselves.
    if (setCursor)
        setCursorType (type);
    // Set last, because the tooltip test above compares with the control of the previous call.
    hoverControl = out.ctrl;
}

void SectionEditor::updateTooltip()
{
    auto* tip = FloorToolTip::getInstance();
    if (tip == nullptr)
        return;
    // Without a tooltip belonging to the hovered control, one that is still visible is hidden.
    // Otherwise its content is read again after a value change, and its position stays.
    if (! tooltipShown)
    {
        hideIfVisible (*tip);
        return;
    }
    if (hit.unitPanel == nullptr || hit.ctrl == nullptr || chain == nullptr)
        return;
    juce::String text;
    juce::Image* image = nullptr;
    {
        const juce::ScopedLock hold (chain->getUnitLock());
        if (! hit.unitPanel->getTooltipText (hit.ctrl, text, &image))
            return;
    }
    showTooltipContent (*tip, text, image);
}

//==============================================================================
void SectionEditor::mouseMove (const juce::MouseEvent& e)
{
    if (e.position == lastMousePosition || isBusy())
        return;
    hitTestFloor (e, hit, true);
    lastMousePosition = e.position;
}

void SectionEditor::mouseEnter (const juce::MouseEvent&)
{
    // A visible left arrow is taken as a sign that the arrows have already been updated for this
    // visit.
    if (isBusy() || leftButton.isVisible() || floorThread == nullptr || ! canPanFloor())
        return;
    updateScrollButtons();
    repaint();
}

void SectionEditor::mouseExit (const juce::MouseEvent& e)
{
    mouseLeftEditor (e);
}

void SectionEditor::mouseLeftButton (YDrawableButton*, const juce::MouseEvent& e)
{
    mouseLeftEditor (e);
}

void SectionEditor::mouseLeftEditor (const juce::MouseEvent& e)
{
    // The control in the record, pressed or only hovered, gets its mouseUp and is then dropped, so
    // a later event does not act on it.
    if (hit.ctrl != nullptr)
    {
        releaseControl (e);
        postUnitRedraw (hit.unitPanel);
        hit.ctrl = nullptr;
    }
    // The pointer also leaves the editor when it moves onto an arrow button, a child component.
    // contains is still true there, so the arrows do not vanish from under the pointer.
    if (! contains (e.getPosition()))
    {
        for (auto* b : { &leftButton, &rightButton })
            if (b->isVisible())
                b->setVisible (false);
        repaint();
        controlDragArmed = false;
    }
    if (tooltipShown)
    {
        tooltipShown = false;
        hideFloorTooltip();
    }
    setCursorType (kStandardArrow);
}

void SectionEditor::releaseControl (const juce::MouseEvent& e)
{
    if (chain == nullptr || hit.ctrl == nullptr)
        return;
    const juce::ScopedLock hold (chain->getUnitLock());
    hit.ctrl->mouseUp (toFloorEvent (e));
}

void SectionEditor::mouseDown (const juce::MouseEvent& e)
{
    if (isBusy())
        return;
    // Comes before anything in the press can change a value.
    takeUndoBaseIfEmpty (controller);
    beforePress();
    lastPressEvent.emplace (e);
    if (e.mods.isRightButtonDown())
    {
        // The test fills hit first, so onRightClick finds the unit or control under the pointer in
        // it.
        hitTestFloor (e, hit, true);
        onRightClick();
        return;
    }
    if (! e.mods.isLeftButtonDown())
        return;

    controlDragArmed = false;
    // panFloor measures the whole drag from this view, not from the last event.
    if (floorThread != nullptr)
        viewAtPress = floorThread->getVisibleArea();
    hitTestFloor (e, hit, false);

    if (hit.kind == HitRecord::control && hit.ctrl != nullptr)
    {
        if (controller != nullptr)
            resendForModeWord (*controller, currentPatchData());
        // A blocked press ends here. Only the edit rule arms dragging, and not while Ctrl is held;
        // under other rules the press still goes on, but a drag that follows is ignored.
        const auto rule = pressRuleFor (hit);
        if (rule == PressRule::block)
            return;
        if (rule == PressRule::edit && ! e.mods.isCtrlDown())
            controlDragArmed = true;
        if (! pressHandledByModel (e, hit) && chain != nullptr)
        {
            // Press and send share one hold of the unit lock. applyReceivedParam takes the same
            // lock, so a change from the device cannot slip in between the new value and its
            // sending.
            const juce::ScopedLock hold (chain->getUnitLock());
            hit.ctrl->mouseDown (toFloorEvent (e));
            chain->sendHitParamChange (&hit);
        }
        postUnitRedraw (hit.unitPanel);
        updateTooltip();
    }
    else if (hit.kind == HitRecord::typeChange)
    {
        openTypeChooserForSelectedUnit();
    }
    else if (hit.kind == HitRecord::nothing)
    {
        if (canPanFloor())
            setCursorType (kGrabbingHand);
    }
}

void SectionEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (isBusy() || ! e.mods.isLeftButtonDown())
        return;
    // The order decides what edgeScroll compares with when it runs during the drag. Stored first,
    // the event is compared with itself, so an edge zone scrolls in whatever direction the pointer
    // moves; stored last, it is compared with the event before.
    if (storesDragEventFirst())
        lastPressEvent.emplace (e);
    // What was hit at the press decides the whole drag, even when the pointer has moved onto
    // something else. A press on a type strip starts no drag.
    if (hit.kind == HitRecord::nothing)
        panFloor (e);
    else if (hit.kind == HitRecord::unit)
        dragUnitBody (e);
    else if (hit.kind == HitRecord::control && controlDragArmed && hit.ctrl != nullptr && hit.unitPanel != nullptr)
        dragControl (e);
    if (! storesDragEventFirst())
        lastPressEvent.emplace (e);
}

void SectionEditor::dragControl (const juce::MouseEvent& e)
{
    if (floorThread == nullptr || chain == nullptr || hit.ctrl == nullptr || hit.unitPanel == nullptr)
        return;
    juce::String text;
    juce::Image* image = nullptr;
    bool hasText = false;
    {
        // The value, its tooltip text and the sending belong to one hold of the lock, so the text
        // shown fits the value sent.
        const juce::ScopedLock hold (chain->getUnitLock());
        hit.ctrl->mouseDrag (toFloorEvent (e));
        chain->onControlDragged (&hit);
        hasText = hit.unitPanel->getTooltipText (hit.ctrl, text, &image);
        chain->sendHitParamChange (&hit);
    }
    postUnitRedraw (hit.unitPanel);

    // The drag tooltip follows the value.
    if (auto* tip = FloorToolTip::getInstance())
    {
        // Compared before either branch puts the new text into the tooltip, since the repaint
        // below still needs the answer.
        const bool textChanged = text != tip->getText();
        // Image equality in JUCE means the same shared pixel data, so an image already shown is
        // not set again.
        if (hasText && image != nullptr && ! (tip->getImage() == *image))
        {
            tip->setText (text, true);
            tip->setImage (*image, false);
        }
        else if (hasText && textChanged)
        {
            tip->setImage ({}, true);
            tip->setText (text, false);
        }
        if (! tooltipShown && hasText)
        {
            showFloorTooltipAt (e.getScreenPosition());
            tooltipShown = true;
        }
        else if (image != nullptr || textChanged)
        {
            tip->repaint();
        }
    }
    setCursorType (kPointingHand);
}

void SectionEditor::mouseUp (const juce::MouseEvent& e)
{
    if (isBusy())
        return;
    lastPressEvent.emplace (e);
    // JUCE keeps the released button in the modifiers of a mouseUp, so this holds for the release
    // of the left button.
    if (! e.mods.isLeftButtonDown())
        return;

    bool changed = false;
    if (hit.kind == HitRecord::control && hit.ctrl != nullptr && hit.unitPanel != nullptr && chain != nullptr
        && releaseReachesControl (hit))
    {
        // Taken as locals, because hit may be cleared or filled anew while the control's release
        // is handled.
        auto* unit = hit.unitPanel;
        auto* control = hit.ctrl;
        if (control->getKind() == CtrlBase::timeKey)
        {
            // The key's release may run the time window's modal loop: no lock is held across it,
            // and the unit is kept alive while it runs. A device edit buffer applied inside the
            // loop rebuilds the chain; then the old unit is not sent from.
            unit->addRef();
            // Emptied first, so that a mouse event inside the modal loop, such as one reaching
            // mouseLeftEditor, does not release the same control a second time.
            hit.ctrl = nullptr;
            control->mouseUp (toFloorEvent (e));
            const bool stillShown = chainHoldsUnit (unit);
            if (stillShown)
            {
                // Put back for the send below, as the loop may have changed the record.
                hit.unitPanel = unit;
                hit.ctrl = control;
            }
            unit->release();
            // The unit was replaced meanwhile: nothing is sent, redrawn or marked as edited, and
            // only the hover state is cleaned up.
            if (! stillShown)
            {
                endHover (e);
                hit.ctrl = nullptr;
                controlDragArmed = false;
                return;
            }
            const juce::ScopedLock hold (chain->getUnitLock());
            chain->sendHitParamChange (&hit);
        }
        else
        {
            const juce::ScopedLock hold (chain->getUnitLock());
            control->mouseUp (toFloorEvent (e));
            chain->sendHitParamChange (&hit);
        }
        postUnitRedraw (unit);
        updateTooltip();
        changed = true;
    }

    // The edit mark, with no lock held (`kPatchEdited` saves the pedals' data for undo).
    if (changed)
    {
        // A push key marks the patch as edited only when it is released over the same key.
        // Pressed, dragged off and let go elsewhere, it leaves no mark; other kinds are marked
        // wherever the button is released.
        if (hit.ctrl != nullptr && hit.ctrl->getKind() == CtrlBase::pushKey)
        {
            HitRecord again;
            hitTestFloor (e, again, false);
            if (again.ctrl == hit.ctrl && ! pressOnSwitchedOffUnit)
                markAfterRelease();
        }
        else if (! pressOnSwitchedOffUnit)
        {
            markAfterRelease();
        }
    }
    // Holds for one press only, so it is reset here for the next.
    pressOnSwitchedOffUnit = false;
    endHover (e);
    hit.ctrl = nullptr;
    controlDragArmed = false;
}

void SectionEditor::endHover (const juce::MouseEvent& e)
{
    // In the ordinary release this has to run before hit.ctrl is cleared, because the control now
    // under the pointer is compared with the one that was pressed.
    if (tooltipShown)
    {
        HitRecord scratch;
        hitTestFloor (e, scratch, false);
        if (scratch.ctrl != hit.ctrl)
            setCursorType (kOpenHand);
    }
    // The hit test above may itself have shown the tooltip of another control, so the hiding comes
    // after it.
    tooltipShown = false;
    hideFloorTooltip();
    hoverControl = nullptr;
}

// The sign is turned and the result cut to whole pixels: a deltaX of 0.5 calls scrollBy (-10),
// while 0.04 gives 0 and moves nothing.
void SectionEditor::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Only the horizontal wheel scrolls; the ordinary wheel comes as deltaY with deltaX 0.
    if (wheel.deltaX != 0.0f)
        scrollBy ((int) (wheel.deltaX * 20.0f * -1.0f));
}

//==============================================================================
void SectionEditor::scrollBy (int dx)
{
    if (floorThread == nullptr)
        return;
    const auto v = floorThread->getVisibleArea();
    floorThread->setViewPosition (v.getX() + dx, v.getY());
    updateScrollButtons();
    repaint();
}

void SectionEditor::updateScrollButtons()
{
    if (floorThread == nullptr)
        return;
    // The view may run past the content by the start margin: the right end is where it stops.
    const auto view = floorThread->getVisibleArea(), content = floorThread->getContentArea();
    // Any of three conditions hides the right arrow: the thread reports the end, the content is no
    // wider than the view, or the view's right edge has reached the content width plus startX.
    const bool atRightEnd = floorThread->isAtRightEnd() || content.getWidth() <= view.getWidth()
                            || view.getRight() >= content.getWidth() + FloorThread::startX;
    leftButton.setVisible (! floorThread->isAtLeftEnd());
    rightButton.setVisible (! atRightEnd);
}

void SectionEditor::panFloor (const juce::MouseEvent& e)
{
    // The width check also guards the division below.
    if (floorThread == nullptr || ! canPanFloor() || getWidth() <= 0)
        return;
    const int viewW = floorThread->getVisibleArea().getWidth();
    // With a view 1000 wide in an editor of 500, dragging 50 pixels to the left gives -50 * 1000 /
    // 500 = -100, so the view moves 100 to the right. The 64-bit product cannot overflow, and
    // measuring from the press keeps rounding errors from adding up.
    const int x = viewAtPress.getX() - (int) ((juce::int64) (e.x - e.getMouseDownX()) * viewW / getWidth());
    floorThread->setViewPosition (x, viewAtPress.getY());
    updateScrollButtons();
    repaint();
    setCursorType (kGrabbingHand);
}

void SectionEditor::edgeScroll (const juce::MouseEvent& e)
{
    if (floorThread == nullptr)
        return;
    // In the left zone a drag from x 14 to x 10 scrolls left, while one from 10 to 14 does not; a
    // pointer that stays put counts as moving outwards. The right zone mirrors this.
    if (e.x < kEdgeScrollZone && lastPressEvent->x >= e.x)
        scrollBy (-kScrollStep);
    else if (e.x > getWidth() - kEdgeScrollZone && e.x >= lastPressEvent->x)
        scrollBy (kScrollStep);
}

int SectionEditor::scrollStepOf (juce::Button* button) const
{
    if (button == &leftButton)
        return -kScrollStep;
    if (button == &rightButton)
        return kScrollStep;
    // For another button the step is 0, and scrollBy then only sets the same position and
    // refreshes the arrows.
    return 0;
}

void SectionEditor::buttonClicked (juce::Button* button)
{
    scrollBy (scrollStepOf (button));
}

void SectionEditor::repeatPress (juce::Button* button)
{
    scrollBy (scrollStepOf (button));
}

//==============================================================================
EditBuf* SectionEditor::currentPatchData() const
{
    return chain != nullptr ? chain->currentEditBuf() : nullptr;
}

int SectionEditor::cellOf (int module, int parameter) const
{
    auto* buffer = currentPatchData();
    // Without a buffer the answer is 0, which a caller cannot tell from a cell that holds 0.
    if (buffer == nullptr)
        return 0;
    const juce::ScopedLock hold (buffer->lock);
    return buffer->getCell (module, parameter);
}

void SectionEditor::markEdited()
{
    if (controller != nullptr)
        calls().patchEdited();
    if (editListener != nullptr)
        editListener->markModified();
}

void SectionEditor::markChangedByDevice()
{
    if (controller == nullptr)
        return;
    CurrentData* current = calls().getCurrentData();
    if (current != nullptr)
        current->setChangedByDevice (true);
}

void SectionEditor::afterEdit (int)
{
    if (controller != nullptr)
        calls().writeBackEditedPatch();
}

void SectionEditor::sendTypeChange (int, int)
{
    // The arguments are not used: the whole edit buffer is sent, whichever unit has changed.
    if (controller != nullptr)
        calls().sendEditBuf (currentPatchData());
}

void SectionEditor::sendUnitValues (int unitNumber, int, int)
{
    // Ends in sendTypeChange, so the earlier values handed in play no part here.
    sendTypeChange (unitNumber, 0);
}

//==============================================================================
int SectionEditor::showPopupMenu()
{
    juce::PopupMenu menu;
    LocalizeLookAndFeel lookAndFeel;
    menu.setLookAndFeel (&lookAndFeel);
    auto* texts = LocalizeManager::getInstance();
    menu.addItem (1, texts->getString ("Editor/Popup/ChangeEffectType"));
    if (thruItemWanted)
        menu.addItem (2, texts->getString ("Editor/Popup/ChangeTHRU"));
    return showTrackedMenu (menu, openPopup);
}

void SectionEditor::dismissPopups()
{
    if (chain != nullptr)
        chain->dismissMenu();
    // dismissAllActiveMenus closes every open JUCE menu, so it is called only while this editor
    // has a popup of its own open.
    if (openPopup != nullptr)
        juce::PopupMenu::dismissAllActiveMenus();
}

void SectionEditor::runUnitAssignMenu (TypeUI* unit, int unitNumber)
{
    if (chain == nullptr || unit == nullptr)
        return;
    int a = 0, b = 0;
    // Read before the menu runs, because the menu may change them; sendUnitValues gets the values
    // from before.
    getUnitValues (unitNumber, &a, &b);
    if (chain->runUnitMenu (true, unitNumber))
    {
        if (controller != nullptr)
        {
            sendUnitValues (unitNumber, a, b);
            afterEdit (unitNumber);
            markEdited();
        }
        postFullRedraw();
    }
    repaint();
    // The arrows may have been hidden while the pointer was on the menu. Passing true also counts
    // the arrow buttons as part of the editor.
    if (isMouseOver (true))
        updateScrollButtons();
}

//==============================================================================
TypeChgComponent* SectionEditor::getTypeChooser() const
{
    return chooserBackground != nullptr ? chooserBackground->getChooser() : nullptr;
}

int SectionEditor::getChosenTypeIndex()
{
    auto* chooser = getTypeChooser();
    return chooser != nullptr ? chooser->getChosenIndex() : -1;
}

bool SectionEditor::isTypeChooserOpen() const
{
    return chooserBackground != nullptr;
}

void SectionEditor::cancelTypeChooser()
{
    if (chooserBackground != nullptr)
        chooserBackground->cancel();
}

void SectionEditor::openTypeChooser (int position, int entry, int flags, int currentTypeIndex, bool restricted,
                                     int rangeFirst, int rangeEnd)
{
    // Only one chooser can be open at a time, and an entry whose type is fixed opens none.
    if (chain == nullptr || isTypeChooserOpen() || ! chain->canChangeType (entry))
        return;
    auto chooser = std::make_unique<TypeChgComponent> ((juce::uint32) flags, position, currentTypeIndex, this,
                                                       restricted, rangeFirst, rangeEnd);
    // Ownership passes to the background in the next line; this plain pointer stays for the calls
    // after it.
    auto* panel = chooser.get();
    chooserBackground = std::make_unique<TypeChgBackground> (std::move (chooser), this);
    // Kept until the chooser closes, when typeChooserClosed applies the choice to this position.
    chooserPosition = position;
    if (controller != nullptr)
        calls().setOverlay (chooserBackground.get());
    // Builds the tiles behind a modal progress window; no lock is held here.
    juce::Component::SafePointer<SectionEditor> safe (this);
    // The editor may be deleted or the chooser closed while the progress window runs, so no member
    // is touched before the check of safe.
    panel->layoutTiles();
    if (safe == nullptr)
        return;
    // The address is compared before panel is used: if the chooser was closed meanwhile, the
    // pointer leads nowhere and the condition stops there. A chooser whose worker has not finished
    // is closed again.
    if (chooserBackground != nullptr && chooserBackground->getChooser() == panel && ! panel->isWorkerDone())
        cancelTypeChooser();
}

void SectionEditor::typeChooserClosed()
{
    if (chooserBackground == nullptr)
        return;
    // The overlay is deleted when this returns; its caller (a click or key of the chooser or its
    // background) does nothing after the call.
    const int chosen = getChosenTypeIndex();
    // The choice is read before this move, since it is found through chooserBackground. Afterwards
    // the chooser counts as closed, so a second call returns at the top, while closing keeps the
    // overlay alive to the end of the method.
    std::unique_ptr<TypeChgBackground> closing (std::move (chooserBackground));
    if (controller != nullptr)
    {
        // The view stays locked from here across the removal and the change of type; the unlock at
        // the end runs under the same condition.
        calls().lockView();
        calls().removeOverlay (closing.get());
    }
    // A value of -1 means that nothing was chosen, and the unit stays as it is.
    if (chosen != -1)
        applyChosenType (chooserPosition, chosen);
    if (controller != nullptr)
        calls().unlockView();
}

void SectionEditor::applyChosenType (int position, int chosen)
{
    bool applied = false;
    if (chain != nullptr)
    {
        // The chain lock guards the unit list while the choice reloads the unit; the sends and
        // the edit mark come after it (`kPatchEdited` takes the history lock).
        const juce::ScopedLock hold (chain->getChainLock());
        applied = chain->applyChoice (position, chosen);
    }
    if (applied)
    {
        // The unit the record names may be the one the choice replaced.
        forgetUnitsUnderMouse();
        postFullRedraw();
    }
    if (applied && controller != nullptr)
    {
        // The new type goes out before afterUnitChange and the edit mark, all three with the chain
        // lock already released.
        sendTypeChange (position, chosen);
        afterUnitChange();
        markEdited();
    }
    if (controller != nullptr)
        controller->postUpdate (UiMask::kEditor);
}

//==============================================================================
void SectionEditor::handleDeviceEvent (const MidiRecvEv& event)
{
    if (controller == nullptr)
        return;
    if (event.type == MidiRecvEv::kPrmChg)
    {
        // The cast relies on the type tag tested just above.
        const auto& change = static_cast<const MidiRecvPrmChg&> (event);
        if (isGlobalParamEvent (change))
            calls().setGlobalFlag (mapGlobalParamValue (change.value));
    }
    else if (event.type == MidiRecvEv::kGlobalSetting)
    {
        const int remembered = calls().getGlobalFlag();
        if (calls().hasGlobalFlag (modelFlags) == 1)
        {
            const int v = mapGlobalParamValue (static_cast<const MidiRechGlobalSetting&> (event).setting.getModeBit());
            // A settings reply writes the flag only when the value differs from the remembered
            // one, while the parameter change above writes it each time.
            if (v != remembered)
                calls().setGlobalFlag (v);
        }
    }
}

void SectionEditor::recordDeviceEvent (DeviceWork work, int module, int parameter, int value)
{
    {
        // Queue and flag change under one lock, and the first event posts the message for all that
        // follow: three events before the message thread runs cause one applyDeviceEvents call.
        // The lock is released before posting.
        const juce::ScopedLock hold (deviceLock);
        deviceItems.push_back ({ work, module, parameter, value });
        if (deviceWorkPosted)
            return;
        deviceWorkPosted = true;
    }
    juce::MessageManager::callAsync ([safe = self]
    {
        if (safe != nullptr)
            safe->applyDeviceEvents();
    });
}

void SectionEditor::applyReceivedParam (int module, int parameter, int value)
{
    if (chain != nullptr)
    {
        // A change may replace a unit (the R4's cabinet type reloads its unit): then the hit
        // record, the hovered control and the tooltip, which may name the freed panel, go.
        const auto departuresBefore = chain->getDepartures();
        {
            const juce::ScopedLock hold (chain->getUnitLock());
            // Taken under the unit lock, the drawing thread is between drawings: the bracket only
            // tells a drawing that starts next that the chain changed.
            if (floorThread != nullptr)
                floorThread->resetChainIdle();
            // The numbers are narrowed to the message's fields, so module and parameter must lie
            // within 0 to 255 and the value within 0 to 65535.
            MidiRecvPrmChg change ({}, (juce::uint8) module, (juce::uint8) parameter, (juce::uint16) value);
            chain->receiveParamChange (&change);
            if (floorThread != nullptr)
                floorThread->setChainIdle();
        }
        if (chain->getDepartures() != departuresBefore)
            forgetUnitsUnderMouse();
    }
    // Exempt parameters leave the tooltip as it is.
    if (! isTooltipExemptParam (module, parameter))
    {
        if (controller != nullptr)
            controller->postUiMessage (new InstContMesUpdateTooltip());
        updateTooltip();
    }
}

void SectionEditor::applyDeviceEvents()
{
    JUCE_ASSERT_MESSAGE_THREAD
    std::vector<DeviceItem> items;
    {
        // Swapping keeps the lock short. The flag is cleared in the same hold, so an event
        // recorded after it posts a new message and is not left in the queue.
        const juce::ScopedLock hold (deviceLock);
        items.swap (deviceItems);
        deviceWorkPosted = false;
    }
    if (items.empty())
        return;

    // A restart rebuilds from the edit buffer, which holds every change received before it: only
    // the changes after the last restart are applied one by one.
    size_t firstParam = 0;
    // With paramChange, editBuf, paramChange in the queue, firstParam becomes 2: the chain is
    // rebuilt once and only the last change is applied on top of it.
    bool restart = false, closeOverlays = false, restartForEditBuf = false;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        switch (item.work)
        {
            case DeviceWork::editBuf:
                restart = true;
                // Stays set when a mode reply follows, so a batch holding both takes the edit
                // buffer's way of restarting.
                restartForEditBuf = true;
                firstParam = i + 1;
                break;
            case DeviceWork::modeReply:
                // Only a reply for which applyModeFlag returns true asks for a restart; otherwise
                // the changes queued before it are still applied one by one.
                if (applyModeFlag (item.value))
                {
                    restart = true;
                    firstParam = i + 1;
                }
                break;
            case DeviceWork::patchChange:   resetViewOnRestart = true; break;
            case DeviceWork::closeOverlays: closeOverlays = true; break;
            case DeviceWork::disarm:        controlDragArmed = false; break;
            case DeviceWork::paramChange:   break;
        }
    }

    if (restart)
    {
        // The hit record and hover state go with the units the rebuild frees (restart clears
        // them); a drag in progress ends with them.
        controlDragArmed = false;
        if (restartForEditBuf)
            applyReceivedEditBuf();
        else
            restartFloorDrawing();
    }
    // Runs after the restart, so these changes go to the new units.
    for (size_t i = firstParam; i < items.size(); ++i)
        if (items[i].work == DeviceWork::paramChange)
            applyReceivedParam (items[i].module, items[i].parameter, items[i].value);

    // Overlays are closed after the units are up to date, and once, however many events asked for
    // it.
    if (closeOverlays)
    {
        if (chain != nullptr)
            chain->dismissMenu();
        if (isTypeChooserOpen())
            cancelTypeChooser();
        if (openPopup != nullptr)
            juce::PopupMenu::dismissAllActiveMenus();
    }
    repaint();
}
} // namespace T913
