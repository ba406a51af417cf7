/*
 * Arranges the editor strip, the patch tree and the patch view in one component, and passes
 * controller updates, notifications, commands and MIDI events on to them. Most methods are thin
 * forwards; the real work lies in the layout, the menus, the file drop areas and the write-back of
 * the edit buffer. A change that can alter the strip's height is followed by layoutSections(),
 * since the two lower views fill what the strip leaves. Write-backs are steered by two one-time
 * marks, skipNextWriteBack and writeBackMark, which handleCommand sets and the write-back methods
 * use up.
 */
#include "shell/GuiMain.h"

#include "shell/AppGlobals.h"
#include "controller/InstController.h"
#include "controller/ModeWordRule.h"
#include "base/ControllerCommands.h"
#include "base/ModelTables.h"
#include "editor/EditorContainerFactory.h"
#include "library/SectionPatchTree.h"
#include "libraryfolders/GroupFileWriter.h"
#include "libraryfolders/LibraryFileOps.h"
#include "guiservices/LocalizeManager.h"
#include "views/SectionPatchView.h"

namespace T913
{
namespace
{
// The tabs bit is in the update set but not in the repaint set: on its own it can build or update
// the strip, yet it does not ask the current editor to repaint.
constexpr int kEditorMasks = UiMask::kEditor | UiMask::kTotalPanel | UiMask::kTitleBar | UiMask::kEditorTabs;
constexpr int kEditorRepaintMasks = UiMask::kEditor | UiMask::kTotalPanel | UiMask::kTitleBar;
} // namespace

GuiMain::GuiMain (InstController& c, GuiMainServices s)
    : controller (c),
      services (std::move (s)),
      commandTable (c, *this, services.commandActions)
{
    // This already calls resized(), while the children are still null; that method checks for it.
    setSize (800, 550);
    popupLookAndFeel = std::make_unique<LocalizeLookAndFeel>();

    auto factory = services.createEditorContainer ? services.createEditorContainer
                                                  : EditorsTab::ContainerFactory (&createEditorContainer);
    editorsTab = std::make_unique<EditorsTab> (controller, std::move (factory));
    tree = std::make_unique<SectionPatchTree> (controller);
    patchView = std::make_unique<SectionPatchView> (controller, services.patchViews);
    patchView->userAreaRestoreFailed = [this] (PatchSet& set, const PatchSet& before, int first, int last)
    {
        tree->showUserAreaAfterFailedRestore (set, before, first, last);
    };
    tree->patchesStored = [this] { patchView->reselectOnNextRebuild(); };
    addAndMakeVisible (*editorsTab);
    addAndMakeVisible (*tree);
    addAndMakeVisible (*patchView);
    // Needs the strip to have its parent, because its width is taken from there.
    editorsTab->layoutStrip();

    // Negative sizes are shares of the total width, positive ones are pixels. At 800 wide the tree
    // may take 160 to 640 and prefers 400. Item 2 has neither a component nor a width, and the
    // patch view is item 3.
    layout.setItemLayout (0, -0.2, -0.8, -0.5);
    layout.setItemLayout (1, kBarWidth, kBarWidth, kBarWidth);
    layout.setItemLayout (2, 0, 0, -0.5);
    layout.setItemLayout (3, kMinPatchViewWidth, -0.8, -0.5);
    // The bar controls layout item 1. When it is dragged, JUCE calls resized() on this component,
    // which applies the new split.
    resizerBar = std::make_unique<juce::StretchableLayoutResizerBar> (&layout, 1, true);
    addAndMakeVisible (*resizerBar);

    // Comes after the views are made, since the router's functions capture their plain pointers.
    buildDropRouter();
    layoutSections();
}

GuiMain::~GuiMain()
{
    // Children go last first; the controller deletes this object only after the message loop
    // has ended, so there is nothing left to quit.
    if (overlay != nullptr)
        removeChildComponent (overlay);
    resizerBar.reset();
    patchView.reset();
    tree.reset();
    editorsTab.reset();
    popupLookAndFeel.reset();
}

int GuiMain::sendCommand (int cmd, int a, int b, int c, void* out)
{
    return controller.command (cmd, a, b, c, out);
}

//==============================================================================
void GuiMain::layoutSections()
{
    // The strip takes the top and the views share the rest. At the initial 800 by 550 without an
    // editor, top is 211 and the lower part is 339 high. In a window lower than the strip, the
    // lower part gets height 0 and not a negative one.
    const int top = editorsTab->getTopHeight();
    editorsTab->layoutStrip();

    juce::Component* items[] = { tree.get(), resizerBar.get(), nullptr, patchView.get() };
    layout.layOutComponents (items, 4, 0, top, getWidth(), juce::jmax (0, getHeight() - top), false, true);
}

void GuiMain::resized()
{
    if (editorsTab == nullptr || resizerBar == nullptr)
        return;   // still being built
    layoutSections();
    patchView->repaint();
    tree->repaint();
    if (overlay != nullptr)
        overlay->setBounds (getLocalBounds());
}

void GuiMain::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (19, 19, 19));

    // This text lies behind the strip and shows while the strip has no tab and is hidden.
    auto* texts = LocalizeManager::getInstance();
    g.setColour (juce::Colours::white);
    g.setFont (texts->getFont ("Editor/Etc/NoEditor").boldened());
    g.drawText (texts->getString ("Editor/Etc/NoEditor"), 12, 30, getWidth(), 24,
                juce::Justification::centredLeft, true);
}

//==============================================================================
void GuiMain::updateUi (int mask)
{
    if ((mask & UiMask::kPatchView) != 0)
        patchView->refreshFromWorkArea();
    if ((mask & UiMask::kTree) != 0)
        tree->updateDevices();
    if ((mask & kEditorMasks) != 0)
    {
        // The first call that gets here builds the tabs, and any call may change what the strip
        // shows, so the sections are laid out afterwards.
        editorsTab->update (mask);
        layoutSections();
    }
}

void GuiMain::repaintUi (int mask)
{
    // Any of the low 16 bits repaints this whole component and the window around it. The tests
    // below then reach single areas, and also serve masks that have higher bits alone.
    if ((mask & 0xFFFF) != 0)
    {
        repaint();
        if (auto* window = getTopLevelComponent(); window != nullptr && window != this)
            window->repaint();
    }
    if ((mask & UiMask::kPatchView) != 0)
        patchView->repaint();
    if ((mask & UiMask::kTree) != 0)
        tree->repaint();
    if ((mask & kEditorRepaintMasks) != 0)
        editorsTab->repaintEditor (mask);
}

void GuiMain::updateEditorTooltip()
{
    editorsTab->updateTooltip();
}

void GuiMain::setEnabledModels (const juce::Array<int>& checkDevices)
{
    // Strip and tree keep separate lists, so both have to be told.
    editorsTab->setEnabledModels (checkDevices);
    tree->setEnabledModels (checkDevices);
}

void GuiMain::invokeApplicationCommand (int commandId)
{
    // The false makes the command run before this method returns. While no manager is registered,
    // the call does nothing.
    if (auto* manager = AppGlobals::getCommandManager())
        manager->invokeDirectly (commandId, false);
}

void GuiMain::handleMidiEvent (const MidiRecvEv& event)
{
    // MIDI input thread: the three areas live as long as this object, and each one reads only
    // what it keeps for this thread.
    editorsTab->handleMidiEvent (event);
    patchView->handleMidiEvent (event);
    tree->handleMidiEvent (event);
}

//==============================================================================
AllMenu GuiMain::getMenuStates()
{
    CurrentDataManager* manager = nullptr;
    sendCommand (kGetCurrentDataManager, 0, 0, 0, &manager);
    if (manager == nullptr)
        return {};

    // These two states win over the focus: whichever area has it, all entries are turned off.
    if (commandTable.isFileChooserOpen() || sendCommand (kIsSelfUpdateBusy) == 1)
    {
        AllMenu none;
        none.disableAll();
        return none;
    }

    // The focused area answers for the menus. 2 is the value EditorsTab sends on a press or a tab
    // change; 1 stands for the tree and 4 for the patch view.
    switch (sendCommand (kGetFocusSection))
    {
        case 1:  return tree->getMenuState();
        case 2:  return editorsTab->getMenuState();
        case 4:  return patchView->getMenuStates();
        default: return {};
    }
}

//==============================================================================
void GuiMain::clearClipboards()
{
    patchView->clearClipboards();
    tree->clearCopiedItem();
}

PatchSet* GuiMain::getUserAreaPatchSet()                 { return tree->getUserAreaPatchSet(); }
bool GuiMain::isDeviceAreaSelected()                     { return tree->isDeviceAreaSelected(); }
void GuiMain::setTabToSelect (int id)                    { editorsTab->setTabToSelect (id); }
void GuiMain::selectPatchGroupOf (PatchData* patch)      { tree->selectPatchGroupOf (patch); }
void GuiMain::showDeviceUserArea (int a)                 { tree->showDeviceUserArea (a); }

// Returns -1 for known and unknown codes alike, so the result says nothing about success. The two
// overlay codes carry their component in out.
int GuiMain::handleCommand (int cmd, int a, void* out)
{
    switch (cmd)
    {
        case kClearTreeDropHighlight:  tree->clearDropHighlight (true, true); break;
        case kSetEditorResetFlag:      editorsTab->setEditorResetFlag (a); break;
        case kSkipNextEditorReset:     patchView->skipNextEditorReset(); break;
        case kSetOverlay:              setOverlay (static_cast<juce::Component*> (out)); break;
        case kRemoveOverlay:           removeOverlay (static_cast<juce::Component*> (out)); break;
        case kMarkEditorsTabDirty:     editorsTab->markTabChangeSkip(); break;
        case kRefreshViewName:         patchView->refreshCurrentName(); break;
        case kRefreshViewPatch:        patchView->refreshCurrentPatch(); break;
        case kSetViewOneShot:          patchView->skipNextWriteBackCheck(); break;
        case kLockView:                patchView->lockView(); break;
        case kUnlockView:              patchView->unlockView(); break;
        // Both this object and the patch view keep a skip mark, and they are set as a pair.
        case kSkipNextWriteBack:
            skipNextWriteBack = true;
            patchView->skipNextWriteBack();
            break;
        // writeBackMark counts through 0, 1 and 2. This code sets 1; the next one raises 1 to 2
        // and leaves 0 alone. The next write-back to reach applyEditBufferToWorkArea goes ahead at
        // 1 and is dropped at 2, and either way the mark returns to 0.
        case kWriteBackMark:           writeBackMark = 1; break;
        case kWriteBackSkipIfMarked:
            if (writeBackMark == 1)
                writeBackMark = 2;
            break;
        default: break;
    }
    return -1;
}

// A value of a other than 0 or 1 just repaints. The editor is enabled or disabled and the sections
// are laid out before the floor thread is switched; a non-zero b is passed on as quiet.
void GuiMain::setEditorEnabled (int a, int b)
{
    if (a == 1)
    {
        editorsTab->setEditorEnabled (true, b != 0);
        editorsTab->layoutStrip();
        layoutSections();
        editorsTab->setFloorThreadRunning (true);
    }
    else if (a == 0)
    {
        editorsTab->setEditorEnabled (false, b != 0);
        layoutSections();
        editorsTab->setFloorThreadRunning (false);
    }
    repaint();
}

void GuiMain::toggleEditorsMinimised()
{
    // Folding moves the border between the strip and the views: in a height of 550 the lower part
    // goes from 339 to 485, or back. The selected item and patch can slip out of sight with that,
    // so both views scroll to them again.
    editorsTab->toggleAllMinimised();
    layoutSections();
    tree->scrollToSelectedItem();
    patchView->scrollToCurrentPatch();
}

void GuiMain::closePatchNameEditor()                     { editorsTab->closePatchNameEditor(); }

bool GuiMain::isSignalPathOn()
{
    auto* e = editorsTab->getCurrentEditor();
    return e != nullptr && e->isSignalPathOn();
}

void GuiMain::resetEditorCursor()
{
    if (auto* e = editorsTab->getCurrentEditor())
        e->resetEditorCursor();
}

void GuiMain::saveWorkAreaState()                        { patchView->saveUndoPoint(); }
void GuiMain::resetWorkAreaHistory()                     { patchView->resetUndoHistory(); }
// Undo and redo check for a step themselves, so a call with nothing to undo or redo has no effect.
void GuiMain::undoWorkArea()                             { if (patchView->canUndo()) patchView->undo(); }
void GuiMain::redoWorkArea()                             { if (patchView->canRedo()) patchView->redo(); }
bool GuiMain::canUndoWorkArea()                          { return patchView->canUndo(); }
bool GuiMain::canRedoWorkArea()                          { return patchView->canRedo(); }
void GuiMain::clearWorkAreaHistory()                     { patchView->clearUndoHistory(); }
bool GuiMain::hasWorkAreaHistory()                       { return patchView->hasUndoHistory(); }

bool GuiMain::isCurrentEditorModified()
{
    auto* e = editorsTab->getCurrentEditor();
    return e != nullptr && e->isModified();
}

void GuiMain::setCurrentEditorModified (bool modified)
{
    if (auto* e = editorsTab->getCurrentEditor())
        e->setModified (modified);
}

//==============================================================================
void GuiMain::added (int kind, CurrentData* current)
{
    // The chooser is cancelled while its editor is still the current one; the next call may bring
    // another tab to the front.
    if (auto* e = editorsTab->getCurrentEditor())
        e->cancelTypeChooser();
    editorsTab->added (kind, current);
    patchView->added (kind, current);
    tree->added (kind, current);
    // Comes last, because the height left for the views depends on the editor now shown.
    layoutSections();
}

void GuiMain::removed (int kind, CurrentData* current, int removedId)
{
    editorsTab->removed (kind, current, removedId);
    patchView->removed (kind, current, removedId);
    tree->removed (kind, current, removedId);
    layoutSections();
}

void GuiMain::removedAt (int kind, CurrentData* current, int removedId)
{
    // The areas get both kinds of removal through the same call, which is why EditorsTab needs no
    // removedAt of its own.
    removed (kind, current, removedId);
}

void GuiMain::currentChanged (int kind, CurrentData* current)
{
    editorsTab->currentChanged (kind, current);
    patchView->currentChanged (kind, current);
    tree->currentChanged (kind, current);
    layoutSections();
}

//==============================================================================
void GuiMain::writeBackEditBuffer (bool alsoStore)
{
    // Undoes the pair of marks set by kSkipNextWriteBack. Clearing the patch view's mark here as
    // well keeps one request from cancelling two write-backs.
    if (skipNextWriteBack)
    {
        skipNextWriteBack = false;
        patchView->skipNextWriteBack (false);
        return;
    }

    if (auto* e = editorsTab->getCurrentEditor(); e != nullptr && e->acceptsWriteBack())
        applyEditBufferToWorkArea (alsoStore, *e);
}

// Copies the edit buffer of the current pedal entry into the work area patch named by the last
// program number, then saves the group file and, if asked, sends the store command. The checks
// come before the copy, so a call that fails one leaves the patch and the file as they were.
void GuiMain::applyEditBufferToWorkArea (bool alsoStore, SectionEditorAndTotal& editor)
{
    juce::CriticalSection* selection = nullptr;
    sendCommand (kGetSecondLock, 0, 0, 0, &selection);
    if (selection == nullptr)
        return;
    // Held until the method returns, so it spans the checks, the copy, the file write and the
    // store command.
    const juce::ScopedLock holdSelection (*selection);

    // The mark is used up at this point, even if a later check ends the method.
    if (writeBackMark == 1)
        writeBackMark = 0;
    else if (writeBackMark == 2)
    {
        writeBackMark = 0;
        return;
    }

    PatchInfoFromTree* workArea = nullptr;
    sendCommand (kGetPatchInfoFromTree, 0, 0, 0, &workArea);
    if (workArea == nullptr || workArea->getPatchSet() == nullptr)
        return;

    // Patches of a pedal's area are written back just while the global flag is set; those of a
    // group file need no flag. Other sources are left untouched.
    const int source = workArea->getSourceKind();
    if (source == PatchInfoFromTree::kPedalArea)
    {
        if (sendCommand (kGetGlobalFlag) == 0)
            return;
    }
    else if (source != PatchInfoFromTree::kPcGroupFile)
    {
        return;
    }

    auto& set = *workArea->getPatchSet();
    // In a set of 4 patches, 0 to 3 are accepted; 4 or a negative number ends the method.
    const int index = sendCommand (kGetLastProgram);
    // The index comes from the pedal: it must name a patch of the shown set.
    if (! juce::isPositiveAndBelow (index, set.getCount()))
        return;
    auto* patch = set.getPatch (index);

    CurrentData* current = nullptr;
    CurrentDataManager* manager = nullptr;
    sendCommand (kGetCurrentDataManager, 0, 0, 0, &manager);
    if (manager != nullptr)
        current = manager->getCurrent();
    if (patch == nullptr || current == nullptr)
        return;

    resendForModeWord (controller, current->getEditBuf(), (int) current->getModelFlags());

    // Source first, then target: the one lock order of every whole-buffer copy.
    copyEditBufLocked (*current->getEditBuf(), patch->editBuf);

    if (source == PatchInfoFromTree::kPedalArea)
    {
        // If no firmware text comes back, the patch keeps the version it had.
        juce::String firmware;
        sendCommand (kGetDeviceFirmwareById, editor.getCurrentDataId(), 0, 0, &firmware);
        if (firmware.isNotEmpty())
            patch->version = firmware;
    }

    // The group file is replaced whole or left as it was.
    if (libraryfiles::fileOfPath (set.filePath).existsAsFile())
    {
        // A failed write is logged and goes no further: the patch in memory keeps the new data,
        // and the store command below is still sent when it applies.
        const auto written = libraryfiles::writeGroupFile (set, set.filePath);
        if (written.failed())
            juce::Logger::writeToLog (written.getErrorMessage());
    }

    // Uses the same index as the copy above. A set from a group file gets no store command,
    // whatever alsoStore says.
    if (source == PatchInfoFromTree::kPedalArea && alsoStore)
        sendCommand (kStorePatch, index);
}

//==============================================================================
void GuiMain::performTreeCommand (int code)
{
    tree->performCommand (tree->getSelectedItem(), code, 1);
}

void GuiMain::initialiseSelectedPatches()
{
    // In any other kind of view the request is ignored.
    if (patchView->isListView() || patchView->isLaderView())
        patchView->initialiseSelected();
}

bool GuiMain::isTypeChooserOpen()
{
    auto* e = editorsTab->getCurrentEditor();
    return e != nullptr && e->isTypeChooserOpen();
}

void GuiMain::setOverlay (juce::Component* newOverlay)
{
    // Bringing the overlay to the front with true also gives it the keyboard focus. Its bounds are
    // set once here, and resized() keeps it covering the component from then on.
    overlay = newOverlay;
    if (overlay != nullptr)
    {
        addAndMakeVisible (overlay);
        overlay->toFront (true);
        overlay->setBounds (getLocalBounds());
    }
}

void GuiMain::removeOverlay (juce::Component* old)
{
    // With a null argument no child is removed, but the overlay is still forgotten.
    if (old != nullptr)
        removeChildComponent (old);
    overlay = nullptr;
}

//==============================================================================
juce::StringArray GuiMain::getMenuBarNames()
{
    juce::StringArray names;
    // The position in this list is the index JUCE later passes to getMenuForIndex, so the order
    // has to match the cases there.
    for (int i = 0; i < AppGlobals::kNumMenuTitles; ++i)
        names.add (AppGlobals::getMenuTitle (i));
    return names;
}

juce::PopupMenu GuiMain::getMenuForIndex (int index, const juce::String&)
{
    using namespace AppCommandIds;
    juce::PopupMenu menu;
    menu.setLookAndFeel (popupLookAndFeel.get());

    auto* commands = AppGlobals::getCommandManager();
    // Until a command manager is registered, each menu comes out empty.
    if (commands == nullptr)
        return menu;

    // Relies on the ids of a menu following one another. JUCE adds no item for an id that is not
    // registered with the manager.
    auto addRange = [&] (juce::PopupMenu& m, int first, int last)
    {
        for (int id = first; id <= last; ++id)
            m.addCommandItem (commands, id);
    };

    auto* manager = controller.getCurrentDataManager();
    // Refreshed before the items are added, because addCommandItem takes over each command's
    // current state at that moment.
    controller.updateMenuStates();
    const AllMenu states = manager != nullptr ? manager->getMenuStates() : AllMenu();

    switch (index)
    {
        case 0: addRange (menu, fileNewFolder, fileExit); break;
        case 1: addRange (menu, editUndo, editInitialise); break;

        case 2:
        {
            juce::PopupMenu devices;
            devices.setLookAndFeel (popupLookAndFeel.get());
            // Two connections give the ids firstDeviceEntry and firstDeviceEntry + 1. Connections
            // beyond kNumDeviceEntries get no item, and without a manager just the disconnect item
            // remains.
            const int count = manager != nullptr ? juce::jmin (manager->getNumConnections(), kNumDeviceEntries) : 0;
            for (int i = 0; i < count; ++i)
                devices.addCommandItem (commands, firstDeviceEntry + i);
            devices.addCommandItem (commands, deviceDisconnect);
            menu.addSubMenu (allMenuText (AllMenu::kDevice, 0), devices);
            addRange (menu, deviceEasyBoot, deviceFirmVerup);
            break;
        }

        case 3:
        {
            addRange (menu, displayList, displaySort);
            juce::PopupMenu models;
            models.setLookAndFeel (popupLookAndFeel.get());
            for (int k = 0; k < kNumCheckedFamilies; ++k)
                models.addCommandItem (commands, checkCommandIdOfIndex (k));
            menu.addSubMenu (allMenuText (AllMenu::kDisplay, 3), models);
            break;
        }

        case 4: addRange (menu, helpVersion, helpDocument); break;
        default: break;
    }
    return menu;
}

void GuiMain::menuItemSelected (int, int)
{
    // The items are command items, so the command manager runs the chosen command; what is left to
    // do here is to close an open name editor.
    closePatchNameEditor();
}

//==============================================================================
juce::ApplicationCommandTarget* GuiMain::getNextCommandTarget()
{
    // Commands not handled here go up to a parent that is a command target, and to the application
    // if there is none.
    if (auto* parent = findFirstTargetParentComponent())
        return parent;
    return juce::JUCEApplication::getInstance();   // the standard quit command
}

void GuiMain::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    AppCommandTable::getAllCommands (commands);
}

void GuiMain::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& result)
{
    commandTable.getCommandInfo (id, result);
}

bool GuiMain::perform (const InvocationInfo& info)
{
    return commandTable.perform (info.commandID);
}

//==============================================================================
void GuiMain::buildDropRouter()
{
    // The component is fixed when the router is built, which suits the tree and the patch view, as
    // they live as long as this object. The current editor changes with the tab, so the editor
    // area's functions look it up on each call.
    auto relativeTo = [this] (juce::Component* c)
    {
        return [this, c] (juce::Point<int> p) { return c->getLocalPoint (this, p); };
    };

    FileDropRouter::Area view;
    view.listener = [this]() -> FileDragAndDropListener* { return patchView.get(); };
    view.toLocal = relativeTo (patchView.get());
    view.contains = [this] (juce::Point<int> p) { return patchView->contains (p); };
    dropRouter.addArea (std::move (view));

    FileDropRouter::Area treeArea;
    treeArea.listener = [this]() -> FileDragAndDropListener* { return tree.get(); };
    treeArea.toLocal = relativeTo (tree.get());
    treeArea.contains = [this] (juce::Point<int> p) { return tree->contains (p); };
    dropRouter.addArea (std::move (treeArea));

    // The editor is not asked itself: it wants what the patch view wants, and a drop on it goes
    // on to the patch view's shown view.
    FileDropRouter::Area editor;
    editor.listener = [this]() -> FileDragAndDropListener* { return editorsTab->getCurrentEditor(); };
    editor.toLocal = [this] (juce::Point<int> p)
    {
        // Without an editor the listener is null and the router passes the area over, so the
        // unchanged point is a mere fallback.
        auto* e = editorsTab->getCurrentEditor();
        return e != nullptr ? e->getLocalPoint (this, p) : p;
    };
    editor.contains = [this] (juce::Point<int> p)
    {
        auto* e = editorsTab->getCurrentEditor();
        return e != nullptr && e->editorContains (p);
    };
    // Area 0 is the patch view, added first above. Areas are asked in that order, so its answer is
    // ready by the time the editor takes it. Adding another area ahead of it would break this
    // link.
    editor.answerOf = 0;
    editor.afterDrop = [this] (const juce::StringArray& files, juce::Point<int> p)
    {
        patchView->filesDroppedOnEditor (files, p.x, p.y);
    };
    dropRouter.addArea (std::move (editor));
}

bool GuiMain::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (externalDragActive)
        return false;   // the program itself is dragging files out
    // The result is true even if no area wants the files: move events then keep coming, and the
    // router picks the areas to tell.
    dropRouter.askAreas (files);
    return true;
}

// Enter and move share one path. The pointer can cross from one area to another without leaving
// this component, so the router works out from its own flags which area is being entered.
void GuiMain::fileDragEnter (const juce::StringArray& files, int x, int y)  { dropRouter.move (files, { x, y }); }
void GuiMain::fileDragMove (const juce::StringArray& files, int x, int y)   { dropRouter.move (files, { x, y }); }
void GuiMain::fileDragExit (const juce::StringArray& files)                 { dropRouter.exit (files); }
void GuiMain::filesDropped (const juce::StringArray& files, int x, int y)   { dropRouter.drop (files, { x, y }); }
} // namespace T913
