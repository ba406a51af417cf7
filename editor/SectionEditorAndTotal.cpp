#include "editor/SectionEditorAndTotal.h"

#include "editor/SectionEditorL6.h"
#include "editor/SectionEditorR4.h"
#include "editor/SectionEditorR6.h"
#include "editor/SectionEditorR6v2.h"
#include "editor/SectionEditorR9.h"
#include "editor/SectionTitleBarR4.h"
#include "editor/SectionTitleBarR6.h"
#include "editor/SectionTitleBarR9.h"
#include "editor/SectionTotalL6.h"
#include "editor/SectionTotalR6.h"
#include "editor/SectionTotalR6v2.h"
#include "editor/SectionTotalR9.h"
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
    setSize (800, kUnfoldedHeight);
}

SectionEditorAndTotal::~SectionEditorAndTotal()
{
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
    child.addMouseListener (this, true);
}

void SectionEditorAndTotal::build (std::unique_ptr<SectionTitleBar> bar, std::unique_ptr<SectionTotal> panel,
                                   bool setUpPanel, bool handOut)
{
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
    const int width = parent != nullptr ? parent->getWidth() : getWidth();
    setBounds (0, kTop, width, titleBar->isMinimised() ? kFoldedHeight : kUnfoldedHeight);
}

bool SectionEditorAndTotal::isFolded() const
{
    return titleBar != nullptr ? titleBar->isMinimised() : plainFolded;
}

void SectionEditorAndTotal::showBody (bool show)
{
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
        plainFolded = ! open;
    }
    else if (open)
    {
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
        titleBar->repaint();
    }
}

bool SectionEditorAndTotal::editorContains (juce::Point<int> point)
{
    if (sectionEditor == nullptr)
        return false;
    return sectionEditor->contains (point - sectionEditor->getPosition());
}

//==============================================================================
bool SectionEditorAndTotal::isFromOwnPedal (const MidiRecvEv& event) const
{
    CurrentDataManager* manager = calls().getCurrentDataManager();
    if (manager == nullptr)
        return false;
    const juce::ScopedLock hold (manager->getListLock());
    auto* entry = manager->findById (currentDataId.load());
    if (entry == nullptr)
        return false;
    const int c = entry->getConnectionIndex();
    return c >= 0 && manager->indexOfConnectionInput (event.source) == c;
}

void SectionEditorAndTotal::handleDeviceEvent (const MidiRecvEv& event)
{
    // The controller passes on program changes of every connected pedal: only the tab's own
    // clears the history, takes the bank or cancels a store.
    if (event.type == MidiRecvEv::kPatchChg && ! isFromOwnPedal (event))
        return;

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
    const juce::ScopedLock holdList (manager->getListLock());
    if (auto* current = manager->getCurrent())
        current->getEditBuf()->setCellLocked (module, param, value);
}

void SectionEditorAndTotal::writeEffectChange (int module, int value)
{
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
    const auto point = e.getEventRelativeTo (this).getPosition();
    showTitleButtonsIfInside (point.x, point.y);
    pointerLeft (point.x, point.y);
}

void SectionEditorAndTotal::mouseDown (const juce::MouseEvent&)
{
    calls().setFocusSection (2);
}

//==============================================================================
SectionEditorAndTotalR4::SectionEditorAndTotalR4 (InstController& c, int r4Model)
    : SectionEditorAndTotal (c, (juce::uint32) r4Model)
{
    // The R4 panel sets itself up, and no child of the R4 is told of edits.
    build (std::make_unique<SectionTitleBarR4> (c),
           std::make_unique<SectionTotalR4> (&c, (juce::uint32) r4Model), false, false);
}

std::unique_ptr<juce::Component> SectionEditorAndTotalR4::createSectionEditor()
{
    return std::make_unique<SectionEditorR4> (&getController(), getModelFlags());
}

void SectionEditorAndTotalR4::applyParamChange (const MidiRecvPrmChg& change)
{
    if (change.module == 10 && change.parameter == 2)
        writeCell (0, 5, change.value);
    else
        SectionEditorAndTotal::applyParamChange (change);
}

void SectionEditorAndTotalR4::applyMode (int mode)
{
    auto* panel = dynamic_cast<SectionTotalR4*> (getTotalPanel());
    if (panel == nullptr || panel->getMode() == mode)
        return;
    if (auto* editor = dynamic_cast<SectionEditorR4*> (getChainEditor()))
        editor->setChainMode (mode);
    panel->setMode (mode);
}

//==============================================================================
SectionEditorAndTotalR6::SectionEditorAndTotalR6 (InstController& c)
    : SectionEditorAndTotalR6 (c, 4, std::make_unique<SectionTotalR6> (&c),
                               [] (InstController* ic) { return std::make_unique<SectionEditorR6> (ic); }) {}

SectionEditorAndTotalR6::SectionEditorAndTotalR6 (InstController& c, juce::uint32 flags, std::unique_ptr<SectionTotal> panel,
                                                  EditorMaker maker)
    : SectionEditorAndTotal (c, flags), makeEditor (maker)
{
    build (std::make_unique<SectionTitleBarR6> (c), std::move (panel), true, true);
}

void SectionEditorAndTotalR6::applyParamChange (const MidiRecvPrmChg& change)
{
    if (change.module == 3 && change.parameter == 2)
        writeCell (3, 0, change.value);
    else if (change.module == 3 && change.parameter == 6)
        writeEffectChange (3, change.value);
    else if (change.module == 3 && change.parameter == 7)
        writeCell (3, 2, change.value);
    else
        SectionEditorAndTotal::applyParamChange (change);
}

SectionEditorAndTotalL6::SectionEditorAndTotalL6 (InstController& c)
    : SectionEditorAndTotalR6 (c, 64, std::make_unique<SectionTotalL6> (&c),
                               [] (InstController* ic) -> std::unique_ptr<SectionEditorR6> { return std::make_unique<SectionEditorL6> (ic); }) {}

void SectionEditorAndTotalL6::applyParamChange (const MidiRecvPrmChg& change)
{
    if (change.module == 3 && change.parameter == 10)
        writeCell (3, 7, change.value);
    else
        SectionEditorAndTotalR6::applyParamChange (change);
}

//==============================================================================
SectionEditorAndTotalR9::SectionEditorAndTotalR9 (InstController& c)
    : SectionEditorAndTotal (c, 128)
{
    build (std::make_unique<SectionTitleBarR9> (c), std::make_unique<SectionTotalR9> (&c), true, true);
}

void SectionEditorAndTotalR9::applyParamChange (const MidiRecvPrmChg& change)
{
    const int m = change.module, p = change.parameter;
    if (m == FxChainR9::kFootSwitchModule || m == 10)
    {
        // Only parameters 2 to 7 of these two modules are cells of the patch.
        if (p < 2 || p > 7)
            return;
        writeCell (m, p, change.value);
        if (m == FxChainR9::kFootSwitchModule && p == 3 && hasR9Chain())
            writeCell (FxChainR9::kFootSwitchModule, 4, 0);
        return;
    }
    SectionEditorAndTotal::applyParamChange (change);
}

std::unique_ptr<juce::Component> SectionEditorAndTotalR9::createSectionEditor()
{
    auto editor = std::make_unique<SectionEditorR9> (&getController());
    editor->createChain();
    editor->setEditListener (this);
    return editor;
}

bool SectionEditorAndTotalR9::hasPendingWriteBack() const
{
    auto* editor = dynamic_cast<SectionEditorR9*> (getChainEditor());
    return editor != nullptr && editor->hasPendingWriteBack();
}

void SectionEditorAndTotalR9::clearPendingWriteBack()
{
    if (auto* editor = dynamic_cast<SectionEditorR9*> (getChainEditor()))
        editor->setPendingWriteBack (false);
}

bool SectionEditorAndTotalR9::isDraggingUnit() const
{
    auto* editor = dynamic_cast<SectionEditorR9*> (getChainEditor());
    return editor != nullptr && editor->isDragging();
}

bool SectionEditorAndTotalR9::hasR9Chain() const
{
    auto* editor = dynamic_cast<SectionEditorR9*> (getChainEditor());
    return editor != nullptr && editor->getChainR9() != nullptr;
}

void SectionEditorAndTotalR9::pointerLeft (int x, int y)
{
    CurrentData* current = calls().getCurrentData();

    // Written back only to a current pedal's entry, whichever edge the mouse leaves by.
    if (! hasPendingWriteBack() || current == nullptr || isInside (x, y))
        return;
    if (calls().modelWriteBackPolicy() != 0)
        return;

    calls().writeBackEditedPatch();
    clearPendingWriteBack();

    PatchInfoFromTree* workArea = calls().getPatchInfoFromTree();
    if (workArea != nullptr && workArea->getSourceKind() == PatchInfoFromTree::kPcGroupFile)
    {
        calls().skipNextEditorReset();
        getController().postUpdate (UiMask::kPatchView);
    }
}

//==============================================================================
SectionEditorAndTotalR6v2::SectionEditorAndTotalR6v2 (InstController& c)
    : SectionEditorAndTotal (c, 0x300)
{
    build (std::make_unique<SectionTitleBarR6v2> (c), std::make_unique<SectionTotalR6v2> (&c), true, true);
}

void SectionEditorAndTotalR6v2::applyParamChange (const MidiRecvPrmChg& change)
{
    int m = 0, p = 0;
    if (change.module == 6 && change.parameter == 6)
        writeEffectChange (6, change.value);
    else if (mapTotalParamR6v2 (change.module, change.parameter, m, p))
        writeCell (m, p, change.value);
    else
        SectionEditorAndTotal::applyParamChange (change);
}
//==============================================================================
// The R6 family's section editors: made with their chain, told of edits through the listener.
namespace
{
std::unique_ptr<juce::Component> withChain (std::unique_ptr<SectionEditorR6> editor, SectionEditorAndTotalListener* listener)
{
    editor->createChain();
    editor->setEditListener (listener);
    return editor;
}

SectionEditorR6* r6EditorOf (juce::Component* editor)
{
    return dynamic_cast<SectionEditorR6*> (editor);
}

/** The R6-family tab's answers: whether the chain lets a value be cleared, whether a unit is dragged. */
bool r6ChainAllowsClearing (juce::Component* editor)
{
    auto* r6 = r6EditorOf (editor);
    return r6 != nullptr && r6->chainStateQuery();
}

bool r6IsDraggingUnit (juce::Component* editor)
{
    auto* r6 = r6EditorOf (editor);
    return r6 != nullptr && r6->isDragging();
}
} // namespace

std::unique_ptr<juce::Component> SectionEditorAndTotalR6::createSectionEditor()
{
    return withChain (makeEditor (&getController()), this);
}

bool SectionEditorAndTotalR6::chainAllowsClearing() const
{
    return r6ChainAllowsClearing (getSectionEditor());
}

bool SectionEditorAndTotalR6::isDraggingUnit() const
{
    return r6IsDraggingUnit (getSectionEditor());
}

std::unique_ptr<juce::Component> SectionEditorAndTotalR6v2::createSectionEditor()
{
    return withChain (std::make_unique<SectionEditorR6v2> (&getController()), this);
}

bool SectionEditorAndTotalR6v2::chainAllowsClearing() const
{
    return r6ChainAllowsClearing (getSectionEditor());
}

bool SectionEditorAndTotalR6v2::isDraggingUnit() const
{
    return r6IsDraggingUnit (getSectionEditor());
}
} // namespace T913
