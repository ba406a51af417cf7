/*
 * Hosts one pedal's editing view: a title bar that stays in place, and a body that is attached and
 * detached as the view folds. build() fills the container, and layout() takes its height from the
 * bar's fold state, so layout has no effect until the bar exists. Device events arrive on the MIDI
 * input thread; parameter changes go into the edit buffer before the children see the event.
 * Update and repaint masks take a separate path, which ends at the bar while the view is folded.
 */
#include "editor/SectionEditorAndTotal.h"

#include "editor/SectionEditor.h"
#include "editor/SectionTitleBar.h"
#include "editor/SectionTotal.h"
#include "controller/CurrentDataManager.h"
#include "controller/InstController.h"
#include "base/ControllerCommands.h"
#include "base/ModelTables.h"
#include "core/MidiRecvEv.h"
#include "core/PatchConverter.h"
#include "core/PatchInfoFromTree.h"

namespace T913
{
SectionEditorAndTotal::SectionEditorAndTotal (InstController& c, juce::uint32 flags)
    : controller (c), modelFlags (flags)
{
    // This reaches layout() through resized(), but without a title bar layout() returns at once,
    // so 800 by 211 holds until build() runs.
    setSize (800, kUnfoldedHeight);
}

SectionEditorAndTotal::~SectionEditorAndTotal()
{
    // The listener is taken off while all three children still exist. The casts give the list a
    // single element type, and children that were never built are null and skipped.
    for (auto* child : { sectionEditor.get(), static_cast<juce::Component*> (totalPanel.get()),
                         static_cast<juce::Component*> (titleBar.get()) })
        if (child != nullptr)
            child->removeMouseListener (this);
    sectionEditor.reset();
    totalPanel.reset();
    titleBar.reset();
}

ControllerCalls SectionEditorAndTotal::calls() const
{
    return controller;
}

void SectionEditorAndTotal::listenToMouseOf (juce::Component& child)
{
    // The true flag also delivers events from components nested inside the child, so mouse
    // handlers here can receive events in a descendant's coordinates.
    child.addMouseListener (this, true);
}

void SectionEditorAndTotal::build (std::unique_ptr<SectionTitleBar> bar, std::unique_ptr<SectionTotal> panel,
                                   bool setUpPanel, bool handOut)
{
    // The bar is stored first because layout() below reads its fold state.
    titleBar = std::move (bar);
    addAndMakeVisible (*titleBar);
    listenToMouseOf (*titleBar);
    if (handOut)
        titleBar->setListener (this);
    layout();
    titleBar->layoutButtons();

    // The section editor joins here: made, added and shown, asked to create its chain, then
    // given the container as mouse listener and, when handed out, as its listener.
    sectionEditor = createSectionEditor();
    // When this runs from a model's constructor, the virtual call reaches that class's override,
    // not one in a class derived further. The base returns null and leaves the area empty.
    if (sectionEditor != nullptr)
    {
        addAndMakeVisible (*sectionEditor);
        listenToMouseOf (*sectionEditor);
    }

    totalPanel = std::move (panel);
    if (totalPanel != nullptr)
    {
        addAndMakeVisible (*totalPanel);
        if (setUpPanel)
        {
            totalPanel->loadImages();
            totalPanel->createControls();
        }
        listenToMouseOf (*totalPanel);
        if (handOut)
            totalPanel->setListener (this);
        totalPanel->layoutPanel();
    }
}

//==============================================================================
void SectionEditorAndTotal::layout()
{
    if (titleBar == nullptr)
        return;
    auto* parent = getParentComponent();
    // Without a parent the container keeps its own width. With a parent 1000 wide, an open view
    // gets (0, 25, 1000, 211).
    const int width = parent != nullptr ? parent->getWidth() : getWidth();
    // A size change calls resized() and so layout() again; the second pass sets the same bounds,
    // which triggers nothing further, so the recursion ends.
    setBounds (0, kTop, width, titleBar->isMinimised() ? kFoldedHeight : kUnfoldedHeight);
}

bool SectionEditorAndTotal::isFolded() const
{
    // Without a bar the answer is what setMaximised() last stored, initially false.
    return titleBar != nullptr ? titleBar->isMinimised() : plainFolded;
}

void SectionEditorAndTotal::showBody (bool show)
{
    // The title bar is not in this list, so it remains usable while the body is away.
    for (auto* part : { sectionEditor.get(), static_cast<juce::Component*> (totalPanel.get()) })
    {
        if (part == nullptr)
            continue;
        if (show)
        {
            addAndMakeVisible (*part);
        }
        else
        {
            part->setVisible (false);
            // Removing the child only detaches it. The unique_ptr still owns the object, so
            // showing it again brings back the same component with its state.
            removeChildComponent (part);
        }
    }
    if (show && totalPanel != nullptr)
        totalPanel->layoutPanel();
}

void SectionEditorAndTotal::setMaximised (bool open)
{
    if (titleBar == nullptr)
    {
        // With no bar only this flag changes: the body is left alone and layout() below returns
        // early.
        plainFolded = ! open;
    }
    else if (open)
    {
        // The bar is opened before the update is posted, because updateByFlags() ignores the
        // editor bit while the bar is minimised.
        titleBar->setOpen (true);
        controller.postUpdate (UiMask::kEditor);
        showBody (true);
    }
    else
    {
        titleBar->setOpen (false);
        showBody (false);
    }
    layout();
    repaint();
}

void SectionEditorAndTotal::setEditorEnabled (bool enabled, bool quiet)
{
    if (enabled)
    {
        if (! quiet)
            controller.postUpdate (UiMask::kEditor);
        // A folded editor keeps its body away until it unfolds.
        if (! isFolded())
            showBody (true);
        active = true;
        if (titleBar != nullptr)
        {
            titleBar->setDisabled (false);
            titleBar->setButtonsVisible (true);
        }
    }
    else
    {
        showBody (false);
        // Clearing this keeps paint() and the mouse handlers from showing the bar's buttons again.
        // The fold state and the container's height stay as they were.
        active = false;
        if (titleBar != nullptr)
        {
            titleBar->setDisabled (true);
            titleBar->setButtonsVisible (false);
        }
    }
}

void SectionEditorAndTotal::startFloorThread()
{
    layout();
    if (auto* editor = getChainEditor())
        editor->createFloorThread();
}

void SectionEditorAndTotal::setFloorThreadRunning (bool running)
{
    if (auto* editor = getChainEditor())
        editor->setFloorThreadRunning (running);
}

SectionEditor* SectionEditorAndTotal::getChainEditor() const
{
    // The member is a plain Component, so the result is null both when there is no section editor
    // and when it is of another type. Callers must test it.
    return dynamic_cast<SectionEditor*> (sectionEditor.get());
}

bool SectionEditorAndTotal::isTypeChooserOpen() const
{
    auto* editor = getChainEditor();
    return editor != nullptr && editor->isTypeChooserOpen();
}

void SectionEditorAndTotal::cancelTypeChooser()
{
    if (auto* editor = getChainEditor())
        editor->cancelTypeChooser();
}

int SectionEditorAndTotal::updateTooltip()
{
    if (auto* editor = getChainEditor())
        editor->updateTooltip();
    return 0;
}

void SectionEditorAndTotal::updateByFlags (int mask)
{
    if ((mask & UiMask::kTitleBar) != 0 && titleBar != nullptr)
    {
        titleBar->refreshBankFromWorkArea();
        // The label is drawn from the current patch's number and name: what changed them asks
        // for this update, and the bar shows them at once.
        titleBar->repaint();
    }
    // The bar was handled above because it stays visible when folded. With mask 0x98 on a folded
    // view, only the 0x80 part takes effect.
    if (titleBar == nullptr || titleBar->isMinimised())
        return;
    if ((mask & UiMask::kEditor) != 0)
        if (auto* editor = getChainEditor())
            editor->restartFloorDrawing();
    if ((mask & UiMask::kTotalPanel) != 0 && totalPanel != nullptr)
        totalPanel->refreshFromPatch();
}

void SectionEditorAndTotal::repaintByFlags (int mask)
{
    if ((mask & UiMask::kTitleBar) != 0 && titleBar != nullptr)
        titleBar->repaint();
    if (titleBar == nullptr || titleBar->isMinimised())
        return;
    // Repainting needs only a Component, so this works for a section editor of any type, unlike
    // the update path.
    if ((mask & UiMask::kEditor) != 0 && sectionEditor != nullptr)
        sectionEditor->repaint();
    if ((mask & UiMask::kTotalPanel) != 0 && totalPanel != nullptr)
        totalPanel->repaint();
}

bool SectionEditorAndTotal::isSignalPathOn() const
{
    return titleBar != nullptr && titleBar->hasSignalPath() && titleBar->isSignalPathOn();
}

void SectionEditorAndTotal::closePatchNameEditor()
{
    if (titleBar != nullptr)
    {
        titleBar->requestCloseNameEditor();
        // The close request is carried out when the bar paints, so this repaint makes that happen
        // promptly.
        titleBar->repaint();
    }
}

bool SectionEditorAndTotal::editorContains (juce::Point<int> point)
{
    if (sectionEditor == nullptr)
        return false;
    // contains() expects the child's own coordinates. With the editor at (0, 40), the point (10,
    // 50) becomes (10, 10).
    return sectionEditor->contains (point - sectionEditor->getPosition());
}

//==============================================================================
bool SectionEditorAndTotal::isFromOwnPedal (const MidiRecvEv& event) const
{
    CurrentDataManager* manager = calls().getCurrentDataManager();
    if (manager == nullptr)
        return false;
    // Held until return, so the entry found by id is used only under the list lock.
    const juce::ScopedLock hold (manager->getListLock());
    auto* entry = manager->findById (currentDataId.load());
    if (entry == nullptr)
        return false;
    const int c = entry->getConnectionIndex();
    // A negative index means no match, even if the lookup for the event's source were to return
    // the same negative number.
    return c >= 0 && manager->indexOfConnectionInput (event.source) == c;
}

void SectionEditorAndTotal::handleDeviceEvent (const MidiRecvEv& event)
{
    // The controller passes on program changes of every connected pedal: only the tab's own
    // clears the history, takes the bank or cancels a store.
    if (event.type == MidiRecvEv::kPatchChg && ! isFromOwnPedal (event))
        return;

    // The cast relies on the type tag: an event marked kPrmChg must really be a MidiRecvPrmChg.
    if (event.type == MidiRecvEv::kPrmChg)
        applyParamChange (static_cast<const MidiRecvPrmChg&> (event));
    if (titleBar != nullptr)
        titleBar->handleDeviceEvent (event);
    if (auto* editor = getChainEditor())
        editor->handleDeviceEvent (event);
    if (totalPanel != nullptr)
        totalPanel->handleDeviceEvent (event);
}

void SectionEditorAndTotal::writeCell (int module, int param, int value)
{
    // Addresses come from the pedal.
    if (! EditBuf::isCellInGrid (module, param))
        return;
    CurrentDataManager* manager = calls().getCurrentDataManager();
    if (manager == nullptr)
        return;
    // The list lock is taken first and the edit buffer's lock inside it, by setCellLocked(). The
    // target is the manager's current entry; currentDataId plays no part.
    const juce::ScopedLock holdList (manager->getListLock());
    if (auto* current = manager->getCurrent())
        current->getEditBuf()->setCellLocked (module, param, value);
}

void SectionEditorAndTotal::writeEffectChange (int module, int value)
{
    // For module 3 and value 12, cell [3][1] becomes 12, and [3][2] becomes 0 only if the chain
    // agrees. Each write takes and releases the locks separately.
    writeCell (module, 1, value);
    if (chainAllowsClearing())
        writeCell (module, 2, 0);
}

void SectionEditorAndTotal::applyParamChange (const MidiRecvPrmChg& change)
{
    writeCell (change.module, change.parameter, change.value);
}

//==============================================================================
bool SectionEditorAndTotal::isInside (int x, int y) const noexcept
{
    // All limits are exclusive. At y 25 an open view of height 211 accepts y from 1 to 185, and a
    // folded one of 65 accepts 1 to 39.
    return x > 0 && x < getWidth() - getX() && y > 0 && y < getHeight() - getY();
}

void SectionEditorAndTotal::showTitleButtonsIfInside (int x, int y)
{
    if (! active || titleBar == nullptr)
        return;
    titleBar->setButtonsVisible (isInside (x, y));
}

void SectionEditorAndTotal::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (38, 38, 38));
    // Reading the mouse position here corrects the buttons after a repaint that no mouse event
    // accompanied.
    const auto mouse = getMouseXYRelative();
    showTitleButtonsIfInside (mouse.x, mouse.y);
}

void SectionEditorAndTotal::mouseEnter (const juce::MouseEvent&)
{
    if (active && titleBar != nullptr)
        titleBar->setButtonsVisible (true);
}

void SectionEditorAndTotal::mouseExit (const juce::MouseEvent& e)
{
    // The event may come from a child, so its position is converted first. Moving from one child
    // to another also lands here, and the buttons stay if the point is still inside.
    const auto point = e.getEventRelativeTo (this).getPosition();
    showTitleButtonsIfInside (point.x, point.y);
    // This runs even when the editor is inactive, since the early return above is inside the
    // helper.
    pointerLeft (point.x, point.y);
}

void SectionEditorAndTotal::mouseDown (const juce::MouseEvent&)
{
    // Clicks on the children arrive here too, through the listeners added in build().
    calls().setFocusSection (2);
}
} // namespace T913
