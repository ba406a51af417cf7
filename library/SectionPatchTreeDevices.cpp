/*
 * Two flows meet here: actions in the tree that select a pedal and read its areas, and pedal
 * messages that arrive on the MIDI thread. Those messages become small value events passed to the
 * message thread, where they wait in a queue while a read is running. Either way the affected area
 * is published as the work area and the shown item is remembered per pedal, so it can be shown
 * again when that pedal becomes current. Reads, restores and boxes run the message loop, so nodes
 * and groups are looked up again by key or id afterwards. Flags set by event handlers are worked
 * off in updateDevices, one job per call.
 */
#include "library/SectionPatchTree.h"

#include "controller/ControllerCalls.h"
#include "base/ModelTables.h"
#include "base/ControllerCommands.h"
#include "base/ModelFamily.h"
#include "base/Timeouts.h"
#include "controller/BackupProgressInfo.h"
#include "controller/CurrentDataManager.h"
#include "controller/InstController.h"
#include "core/MidiMain.h"
#include "core/MidiRecvEv.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "editor/SP_StoreAs.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/UiMessages.h"
#include "library/AreaNames.h"
#include "library/PatchCopy.h"
#include "library/SP_TreeItemMachine.h"

// The pedals' part of the tree: the device nodes as the device list and the pedal notifications
// change, the reading of a pedal's areas, the pedal's events that keep them current, and the
// copies that go to a pedal.
namespace T913
{
namespace
{
/** Where no box can be shown both questions of the store-or-drop choice answer 0 at once: the
    asking ends after this many rounds there (and drops the buffer). Otherwise it goes on until
    the user confirms one. */
constexpr int kMaxRoundsWithoutDialogs = 8;

// Gives null for a null item and for items that are no pedal node, so lookups can be passed
// straight in.
SectionPatchTree_Machine* asNode (juce::TreeViewItem* item)
{
    return dynamic_cast<SectionPatchTree_Machine*> (item);
}
} // namespace

//==============================================================================
// Reading a pedal's areas.

bool SectionPatchTree::readDeviceArea (PatchSet*& set, const juce::String& title, int area, bool showError)
{
    // Two uses in one: with a null set the area is fetched from the pedal into a new group, with
    // an existing set the pedal is not asked and the group is just saved to its file and loaded
    // back.
    const juce::ScopedLock hold (deviceReadLock);
    // While this count is above zero, pedal events are queued instead of handled. It falls back by
    // itself on every return.
    const juce::ScopedValueSetter<int> running (readsRunning, readsRunning + 1);

    const int flags = machineManager.getCurrentModelFlags();
    // Any value other than 1 means the User Area.
    area = area == 1 ? 1 : 0;

    if (set == nullptr)
    {
        // The program is quitting (a close during an earlier read): no pedal is read any more.
        if (flags == 0 || juce::MessageManager::getInstance()->hasStopMessageBeenSent())
            return false;
        // Owned here until the backup succeeds, so a failed or refused read frees the group and
        // leaves the caller's pointer null.
        auto fresh = std::make_unique<PatchSet> ((juce::uint32) flags);
        if (area == 1)
            fresh->presetArea = 1;

        BackupProgressInfo request;
        request.area = area;
        request.reportErrors = showError ? 1 : 0;
        request.patchSet = fresh.get();
        request.title = title;
        // The backup's progress window runs the message loop until the pedal has sent its area.
        if (calls().startBackup (request) == 0)
        {
            // A count of 1 marks the outermost read. The update is asynchronous, so it runs after
            // this function has returned and the count is back at zero, which the queue requires.
            if (readsRunning == 1)
                triggerAsyncUpdate();
            return false;
        }
        // From here the caller owns the group.
        set = fresh.release();
    }

    set->name = area == 0 ? "User Patch" : "Preset Patch";
    // A fresh group has no file yet and gets a unique temporary path; a group read earlier keeps
    // its own.
    if (set->filePath.isEmpty())
        set->filePath = uniqueAreaTempPath (area, flags != 0 ? flags : (int) set->getModelFlags());

    // The group in memory is what its file holds; a file that could not be written is not read.
    if (saveSetToFile (set, set->filePath, false))
    {
        // The path and the area mark are put back after the load, so they hold whatever the load
        // does to them.
        const auto path = set->filePath;
        set->loadFile (path);
        set->filePath = path;
        set->presetArea = area == 1 ? 1 : 0;
    }

    if (readsRunning == 1)
        triggerAsyncUpdate();   // the pedal events that waited for the read
    return true;
}

// Used for changes made on the pedal itself, and marked as such. The set may be null when the area
// is not there.
void SectionPatchTree::publishDeviceArea (PatchSet* set, int program, int area)
{
    Publication p;
    p.set = set;
    p.program = program;
    p.sourceKind = PatchInfoFromTree::kPedalArea;
    p.area = area;
    p.selectDevicePatch = true;
    p.fromPedalEvent = true;
    publishWorkArea (p);
}

void SectionPatchTree::aboutToRemoveNode (SectionPatchTree_Machine* node)
{
    if (node == nullptr)
        return;

    // The views never point at an area that goes, whichever pedal stays current.
    PatchInfoFromTree* workArea = calls().getPatchInfoFromTree();
    bool released = false;
    if (workArea != nullptr)
    {
        // The source is compared and cleared under the work area's lock, so another thread holding
        // it cannot see a half-made change. The update is posted after the lock is released.
        const juce::ScopedLock hold (workArea->getLock());
        for (auto* area : { (SP_TreeItem*) node->getUserAreaItem(), (SP_TreeItem*) node->getPresetAreaItem() })
            if (area != nullptr && area->getPatchSet() != nullptr && workArea->sourceSet == area->getPatchSet())
            {
                workArea->sourceSet = nullptr;
                released = true;
            }
    }
    if (released)
    {
        publishedSet = nullptr;
        controller.postUpdate (UiMask::kPatchView);
    }

    // The node and its children are forgotten while they still exist; once they are deleted their
    // pointers could not be used for this.
    forgetItem (node);
    for (int i = 0; i < node->getNumSubItems(); ++i)
        forgetItem (dynamic_cast<SP_TreeItem*> (node->getSubItem (i)));
}

//==============================================================================
// The pedal's events.

void SectionPatchTree::handleMidiEvent (const MidiRecvEv& event)
{
    // MIDI input thread. Only the current pedal's events count (another pedal's store, swap, name
    // or patch change never reaches the current node's group or edit buffer).
    auto* manager = controller.getCurrentDataManager();
    // Events are checked against the current pedal under the list lock, then copied into a plain
    // value and posted. The event object itself is not carried over to the message thread.
    if (manager == nullptr)
        return;

    DeviceEvent copy;
    copy.type = event.type;
    switch (event.type)
    {
        case MidiRecvEv::kPrmChg:
        {
            const auto& change = static_cast<const MidiRecvPrmChg&> (event);
            bool nameChanged = false;
            {
                // The list lock keeps the entry and its edit buffer while the character goes in.
                const juce::ScopedLock hold (manager->getListLock());
                // The connection and the entry are read under one lock, so the source comparison
                // and the buffer change below concern the same pedal.
                auto* connection = manager->getCurrentConnection();
                auto* current = manager->getCurrent();
                if (connection == nullptr || current == nullptr || event.source.isNull() || connection->getSource() != event.source)
                    return;
                const auto flags = current->getModelFlags();
                // Of the parameter changes just those to the patch name matter here; the others
                // are dropped.
                if ((int) change.module != patchNameModuleOfModel (flags))
                    return;
                const int index = (int) change.parameter;
                // The length limit keeps a large parameter number from growing the name without
                // end in the padding loop.
                if (auto* buffer = current->getEditBuf(); buffer != nullptr && index < patchNameLengthOfModel (flags))
                {
                    // The buffer's lock is taken inside the list lock. storeChangedEditBuffer
                    // relies on this order, and reversing it could deadlock the two threads.
                    const juce::ScopedLock holdBuffer (buffer->lock);
                    auto name = buffer->name;
                    // Characters arrive one by one and may lie past the end. With the name "AB"
                    // and index 4 it is padded to five characters, then the last is replaced,
                    // giving "AB", two spaces and the new one.
                    while (name.length() < index + 1)
                        name << " ";
                    const juce::juce_wchar character = (juce::juce_wchar) (change.value & 0xFF);
                    buffer->name = name.substring (0, index) + juce::String::charToString (character) + name.substring (index + 1);
                    nameChanged = true;
                }
            }
            juce::ignoreUnused (nameChanged);
            // The title bar belongs to the message thread. The safe pointer covers a tree that is
            // deleted before the call runs.
            juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SectionPatchTree> (this)]
            {
                if (safe != nullptr)
                    safe->calls().requestTitleBarRefresh();
            });
            return;
        }

        case MidiRecvEv::kPatchChg:
        {
            const auto& change = static_cast<const MidiRechPatchChg&> (event);
            copy.first = change.bank;
            copy.second = change.program;
            break;
        }
        case MidiRecvEv::kPatchStore:
            copy.first = static_cast<const MidiRechPatchStore&> (event).slot;
            break;
        case MidiRecvEv::kPatchSwap:
        {
            const auto& swap = static_cast<const MidiRechPatchSwap&> (event);
            // The order matters to the handler: first is the slot that takes the edit buffer,
            // second the one that takes the first slot's old patch.
            copy.first = swap.slotB;
            copy.second = swap.slotA;
            break;
        }
        default:
            return;
    }

    {
        const juce::ScopedLock hold (manager->getListLock());
        auto* connection = manager->getCurrentConnection();
        auto* current = manager->getCurrent();
        if (connection == nullptr || current == nullptr || event.source.isNull() || connection->getSource() != event.source)
            return;
        // The pedal's id travels with the event, so the handler can drop it if another pedal has
        // become current by then.
        copy.deviceId = current->getId();
    }

    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SectionPatchTree> (this), copy]
    {
        if (safe == nullptr)
            return;
        // A read of a pedal area runs its progress window's loop: the event waits until it ends.
        if (safe->readsRunning > 0 || safe->machineManager.isReading())
        {
            safe->queuedDeviceEvents.push_back (copy);
            return;
        }
        safe->handleDeviceEvent (copy);
    });
}

// Works off the events that arrived during a read, in their order of arrival. It does nothing
// while another read is still running; the end of the outermost one triggers it again.
void SectionPatchTree::runQueuedDeviceEvents()
{
    if (readsRunning > 0 || machineManager.isReading())
        return;
    // The queue is emptied before the events are handled: handling one can start a read, and
    // events arriving then go into the fresh queue without disturbing this loop.
    auto events = std::move (queuedDeviceEvents);
    queuedDeviceEvents.clear();
    for (const auto& e : events)
        handleDeviceEvent (e);
}

void SectionPatchTree::handleDeviceEvent (const DeviceEvent& e)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* current = getCurrentData();
    const int curId = current != nullptr ? current->getId() : -1;
    // The pedal became another one since the event came: it no longer concerns the tree.
    if (curId == -1 || curId != e.deviceId)
        return;
    // The current pedal and the tree's current node can differ; the node has to catch up first, as
    // the areas below are taken from it.
    if (machineManager.getCurrentDeviceId() != curId)
        if (auto* node = machineManager.findNodeOfDevice (curId))
            machineManager.selectDeviceOfItem (node, false);

    auto* node = machineManager.getCurrentNode();
    auto* userItem = node != nullptr ? node->getUserAreaItem() : nullptr;
    auto* userSet = userItem != nullptr ? userItem->getPatchSet() : nullptr;

    switch (e.type)
    {
        case MidiRecvEv::kPatchChg:
        {
            const int bank = e.first, program = e.second;
            // A renaming, an open store dialog or a drag refers to the situation before the pedal
            // changed its patch, so all of them are called off first, even if the area then proves
            // to be the same.
            setRenameCancelRequest (true);
            if (openStoreDialog != nullptr)
                openStoreDialog->cancel();
            clearDropHighlight (false, false);
            requestDragCancel();
            calls().requestTitleBarRefresh();

            // For models without a Preset Area the bank says nothing about areas: they are treated
            // as showing the User Area whatever bank arrives.
            const bool areaBanks = hasPresetArea (current->getModelFlags());
            // Where the bank names the area, a bank other than the User and Preset Area shows
            // nothing and keeps the area.
            if (areaBanks && bank != 0 && bank != 1)
                return;
            // A program change inside the area already shown needs no new selection. With User
            // Area 0 shown, bank 0 returns here, while bank 1 goes on to the Preset Area.
            if ((! areaBanks || bank == selectedArea) && curId == selectedAreaDevice)
                return;

            if (! devicePartBuilt)
            {
                // Before the first build there may be no items to select. The wish is noted, and
                // buildDevicePart fulfils it at its end.
                showCurrentAreaAfterBuild = true;
            }
            else
            {
                calls().writeBackSkipIfMarked();
                if (areaBanks && bank == 1)
                {
                    auto* presetItem = node != nullptr ? node->getPresetAreaItem() : nullptr;
                    publishDeviceArea (presetItem != nullptr ? presetItem->getPatchSet() : nullptr, program, 1);
                    rememberDeviceItem (presetItem, curId);
                }
                else
                {
                    publishDeviceArea (userSet, program, 0);
                    rememberDeviceItem (userItem, curId);
                }
                calls().resetEditorCursor();
            }
            // The area and the pedal are remembered together; the test above needs both, since two
            // pedals can each show area 0.
            selectedArea = areaBanks ? bank : 0;
            selectedAreaDevice = curId;
            showCurrentAreaPending = true;
            // The old key must not lead back to the item shown before. The pending flag and the
            // asynchronous update take care of showing the new one.
            currentKey.clear();
            controller.postRepaint (UiMask::kTree);
            triggerAsyncUpdate();
            return;
        }

        case MidiRecvEv::kPatchStore:
        case MidiRecvEv::kPatchSwap:
        {
            // Noted before the range checks, so a store counts even if its slot is not used below.
            // storeChangedEditBuffer then skips storing the same edit once more.
            if (e.type == MidiRecvEv::kPatchStore)
                storeSeen = true;
            if (userSet == nullptr)
                return;
            // Slots from the pedal are bounded by the group they go into.
            const int slots = userSet->getCount();
            // A store carries one slot, a swap two, so the second is tested for swaps alone. The
            // check also covers the getPatch calls below, whose results are used without a null
            // test.
            const bool inRange = juce::isPositiveAndBelow (e.first, slots)
                              && (e.type == MidiRecvEv::kPatchStore || juce::isPositiveAndBelow (e.second, slots));
            if (! inRange)
                return;

            if (auto* buffer = getCurrentEditBuf())
            {
                if (e.type == MidiRecvEv::kPatchSwap)
                {
                    // The old patch is copied out before its slot is overwritten. With first 3 and
                    // second 7, slot 3 takes the edit buffer and slot 7 takes what slot 3 held.
                    PatchData old (*userSet->getPatch (e.first));
                    copyEditBufContents (userSet->getPatch (e.first)->editBuf, *buffer);
                    copyPatchInto (controller, *userSet->getPatch (e.second), old);
                }
                else
                {
                    copyEditBufContents (userSet->getPatch (e.first)->editBuf, *buffer);
                }
                PatchSet* set = userSet;
                // The set is not null, so nothing is fetched from the pedal: this writes the
                // changed group to its file and loads it back.
                readDeviceArea (set, {}, 0, false);
            }
            // The next updateDevices opens the current node and shows its area because of this
            // flag.
            selectDeviceNodePending = true;
            controller.postUpdate (UiMask::kTree);
            return;
        }

        default:
            return;
    }
}

// Holds a dialog it does not own, so the caller must pass null again as soon as the modal run
// ends; a patch change on the pedal would otherwise cancel a dead object.
void SectionPatchTree::setOpenStoreDialog (SP_StoreAs* dialog)
{
    openStoreDialog = dialog;
}

//==============================================================================
// Clicks and openings of the pedals' items.

void SectionPatchTree::clickDeviceItem (SP_TreeItem* item)
{
    // The key is taken first, because selecting a pedal and reading its areas can replace the item
    // that was clicked.
    const auto key = item->getPath();
    const int kind = item->getKind();

    // Looks the node up at each call, so it publishes the area of whichever node is current after
    // the selection. The passed model flags stand in when the area has no group.
    auto publishArea = [this] (int area, int flagsIfNoSet)
    {
        auto* node = machineManager.getCurrentNode();
        auto* areaItem = node == nullptr ? nullptr
                       : area == 0 ? (SP_TreeItem*) node->getUserAreaItem() : (SP_TreeItem*) node->getPresetAreaItem();
        Publication p;
        p.set = areaItem != nullptr ? areaItem->getPatchSet() : nullptr;
        p.sourceKind = PatchInfoFromTree::kPedalArea;
        p.area = area;
        p.modelFlagsIfNoSet = flagsIfNoSet;
        p.deviceId = node != nullptr ? node->getDeviceId() : -1;
        publishWorkArea (p);
    };

    if (kind == SP_TreeItem::kUserArea || kind == SP_TreeItem::kPresetArea)
    {
        // Read before the selection, after which the item may no longer exist.
        const int flags = item->getModelFlags();
        setPendingDeviceItem (item);
        machineManager.selectDeviceOfItem (item, true);
        publishArea (kind == SP_TreeItem::kPresetArea ? 1 : 0, flags);
        return;
    }

    // Without a connected pedal there is nothing to read; the first patch of a User Area still
    // held in memory is loaded and the work area emptied.
    if (calls().anyDeviceConnected() == 0)
    {
        loadFirstUserPatch();
        publishEmptyWorkArea (PatchInfoFromTree::kPedalArea);
        return;
    }

    setPendingDeviceItem (item);
    machineManager.selectDeviceOfItem (item, true);
    auto* node = asNode (findItemByPath (rootItem.get(), key));
    if (node == nullptr)
        return;
    // The areas are already there, so a click on the node does not read them again.
    if (node->getNumSubItems() > 0)
    {
        loadFirstUserPatch();
        publishEmptyWorkArea (PatchInfoFromTree::kPedalArea);
        return;
    }

    calls().checkFirmwareUpdate();
    const bool read = machineManager.loadAreas (node);
    node = asNode (findItemByPath (rootItem.get(), key));
    if (node == nullptr)
        return;
    deviceNodeOpened = true;
    // The node's children are there (or the read failed): the opening must not read again.
    node->setChildrenBuilt (true);
    node->setOpen (true);
    // After a failed read the mark is taken back, so a later opening tries the pedal again.
    node->setChildrenBuilt (read);

    auto* userItem = node->getUserAreaItem();
    // If the User Area is already the current item it is just selected again, without a second
    // publication.
    if (userItem != nullptr && userItem == currentKey.findIn (rootItem.get()))
    {
        selectAsCurrent (userItem);
        return;
    }
    if (userItem != nullptr)
        selectAlone (userItem);
    setPendingDeviceItem (node);
    machineManager.selectDeviceOfItem (node, true);
    publishArea (0, node->getModelFlags());
}

// Returns true if the node may stay open: it is no pedal node, has its children already, or its
// areas were read. False means the pedal or the node was lost on the way.
bool SectionPatchTree::openDeviceNode (SP_TreeItem* item)
{
    auto* node = asNode (item);
    if (node == nullptr || node->getNumSubItems() > 0)
        return true;

    const auto key = node->getPath();
    const int id = node->getDeviceId();
    machineManager.selectDeviceOfItem (node, true);
    node = asNode (findItemByPath (rootItem.get(), key));
    if (node == nullptr)
        return false;
    // The work area is emptied before the read, so the views show no other group while the pedal
    // is sending.
    selectAlone (node);
    publishEmptyWorkArea (PatchInfoFromTree::kPedalArea);
    calls().sendSysEx33();
    calls().checkFirmwareUpdate();

    const bool read = machineManager.loadAreas (node);
    node = asNode (findItemByPath (rootItem.get(), key));
    if (read && node != nullptr)
    {
        node->setChildrenBuilt (true);
        node->setOpen (true);
        rememberDeviceItem (node->getUserAreaItem(), id);
        PatchSet* set = calls().getUserAreaPatchSet();
        if (auto* cd = findCurrentDataById (id))
        {
            // The pedal may stand in its Preset Area, so that item is remembered too, after the
            // User Area.
            if (cd->getBank() == 1)
                rememberDeviceItem (node->getPresetAreaItem(), id);
            if (set != nullptr)
                if (auto* patch = set->getPatch (cd->getPatchNumber()))
                    cd->setEditBuf (patch->editBuf);
        }
        deviceNodeOpened = true;
        return true;
    }

    // The pedal did not give its areas: the next device-list update folds the editor and
    // closes it.
    foldRequested = true;
    // The id is stored because another pedal may be current by the time updateDevices closes this
    // one.
    foldDeviceId = id;
    controller.postUpdate (UiMask::kTree);
    return false;
}

// Makes slot 0 of the current User Area the edited patch and clears the history. Without a group
// or a first patch nothing changes.
void SectionPatchTree::loadFirstUserPatch()
{
    auto* set = machineManager.getCurrentUserAreaSet();
    auto* first = set != nullptr ? set->getPatch (0) : nullptr;
    if (first == nullptr)
        return;
    if (calls().modeBit80() == 1)
        calls().sendEditBuf (&first->editBuf);
    calls().selectPatch (0, 0);
    calls().setCurrentEditBuf (first->editBuf);
    calls().setCurrentPatchNumber (0);
    calls().resetHistory();
}

// False means the case does not apply: the global flag is not 1, there is no pedal, or its model
// does not work this way. True means it was dealt with, even if there was nothing to store.
bool SectionPatchTree::storeChangedEditBuffer()
{
    if (calls().getGlobalFlag() != 1)
        return false;
    CurrentData* current = calls().getCurrentData();
    if (current == nullptr || ! storesChangedBuffer (current->getModelFlags()))
        return false;

    auto* item = currentKey.findIn (rootItem.get());
    // A store seen from the pedal already covers the change. The flag is used up here, so it
    // excuses one call and the next edit is stored again.
    if (storeSeen || item == nullptr || item->getKind() != SP_TreeItem::kUserArea)
    {
        storeSeen = false;
        return true;
    }
    if (! current->isChangedByDevice())
        return true;

    auto* buffer = current->getEditBuf();
    if (buffer == nullptr)
        return true;
    // The write-back (command 42) takes the selection lock: it is taken first. The buffer goes
    // out as a copy taken under its own lock, which is released before the commands: they take
    // the list lock, which comes before any edit buffer's (a MIDI input thread holds the list lock
    // while it writes a received value into this very buffer).
    juce::CriticalSection* selection = calls().getSecondLock();
    juce::CriticalSection unused;
    // Where no selection lock exists a local one stands in, which lets the scoped lock have one
    // form for both cases.
    const juce::ScopedLock holdSelection (selection != nullptr ? *selection : unused);
    EditBuf sent;
    {
        const juce::ScopedLock holdBuffer (buffer->lock);
        sent = *buffer;
    }
    // The order is fixed: the pedal first gets the buffer, then stores it in the current slot, and
    // then the edited patch is written back on this side.
    calls().sendEditBuf (&sent);
    calls().storePatch (current->getPatchNumber());
    calls().writeBackEditedPatch();
    return true;
}

//==============================================================================
// The device list and the pedal notifications.

void SectionPatchTree::updateDevices()
{
    // The branches exclude one another, so one call does one job. A pending selection comes before
    // a pending fold, and both before the general check of the connection.
    if (! devicePartBuilt)
    {
        // The first build reads every pedal's areas behind a progress window: a box still open
        // from the start (a damaged settings file) is answered first.
        if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        {
            // The delayed call tests the flag again, because another update may have done the
            // build in the meantime.
            juce::Timer::callAfterDelay (100, [safe = juce::Component::SafePointer<SectionPatchTree> (this)]
            {
                if (safe != nullptr && ! safe->devicePartBuilt)
                    safe->updateDevices();
            });
            return;
        }
        // Set before the build starts: its reads run the message loop, and an update arriving then
        // must not begin a second build.
        devicePartBuilt = true;
        buildDevicePart();
    }
    else if (selectDeviceNodePending)
    {
        // Cleared before the work, so a request made while the node opens is kept for the next
        // update.
        selectDeviceNodePending = false;
        if (machineManager.hasNodes())
        {
            machineManager.openCurrentNode();
            showCurrentDeviceArea (true);
            calls().setEditorExpanded (1, false);
        }
    }
    else if (foldRequested)
    {
        foldRequested = false;
        if (foldDeviceId != -1)
        {
            // The id is copied out and reset first, so closing the pedal cannot lead to the same
            // fold a second time.
            const int id = foldDeviceId;
            foldDeviceId = -1;
            calls().setEditorExpanded (0, true);
            calls().closeDevice (id);
        }
    }
    else if (calls().anyDeviceConnected() != 0)
    {
        // The wait ends with the pedal's answer to the mode word asked for here.
        calls().requestModeWord();
        // A result of 0 means no answer came within the time limit; the tree then stays as it is.
        if (calls().waitDeviceEvent (Timeouts::get().treeDeviceWaitMs.load()) == 0)
            return;
        if (deviceNodeOpened)
        {
            machineManager.openCurrentNode();
            showCurrentDeviceArea (true);
        }
    }
    else
    {
        // The selection moves to the PC root before the node is removed, so no selected item
        // disappears with it.
        if (machineManager.isAnyDeviceItemSelected() && pcRoot != nullptr)
        {
            selectAlone (pcRoot);
            itemClicked (pcRoot, 1);
        }
        machineManager.removeCurrentNode (rootItem.get());
    }
    repaint();
}

// Decides what the tree shows at the start. With pedals, every node is opened and the first made
// current; without them the first group file is shown. A temporary file takes precedence over
// both.
void SectionPatchTree::buildDevicePart()
{
    if (treeView == nullptr || rootItem == nullptr)
        return;
    if (pcRoot != nullptr)
        pcRoot->setOpen (true);

    if (calls().anyDeviceConnected() != 0 && machineManager.hasNodes())
    {
        // Each opening reads the pedal's areas in a modal loop: the nodes are found by key.
        juce::StringArray keys;
        // Collected before any node opens, since the loop below cannot count on indexes or
        // pointers staying valid across the reads.
        for (int i = 0; i < machineManager.getNumNodes(); ++i)
            keys.add (machineManager.getNode (i)->getPath());
        for (auto& key : keys)
            if (auto* node = asNode (findItemByPath (rootItem.get(), key));
                node != nullptr && ! juce::MessageManager::getInstance()->hasStopMessageBeenSent())
            {
                // Made current before it opens, because a read takes its model from the manager's
                // current node.
                machineManager.setCurrentNode (node);
                node->setOpen (true);
            }
        // The loop leaves the last node current, so the first is chosen again. There is at least
        // one key, as hasNodes was tested above.
        if (auto* first = asNode (findItemByPath (rootItem.get(), keys[0])))
        {
            calls().selectDevice (1, first->getModelFlags(), first->getDeviceId());
            if ((first = asNode (findItemByPath (rootItem.get(), keys[0]))) != nullptr)
            {
                machineManager.setCurrentNode (first);
                first->setOpen (true);
            }
        }
    }
    else if (temporaryRoot == nullptr && pcRoot != nullptr)
    {
        // Just the root's direct children are searched, and the first group file wins. Without one
        // the root itself is selected with an empty work area.
        SP_TreeItem* firstFile = nullptr;
        for (int i = 0; i < pcRoot->getNumSubItems() && firstFile == nullptr; ++i)
            if (auto* sub = dynamic_cast<SP_TreeItem*> (pcRoot->getSubItem (i)); sub != nullptr && sub->getKind() == SP_TreeItem::kGroupFile)
                firstFile = sub;
        if (firstFile == nullptr)
        {
            selectAsCurrent (pcRoot);
            publishEmptyWorkArea (PatchInfoFromTree::kPcGroupFile);
        }
        else
        {
            selectAsCurrent (firstFile);
            if (auto* set = firstFile->getPatchSet())
                calls().selectDevice (1, set->getModelFlags(), 0);
            // Selecting a device can change the tree, so the file is fetched again through the
            // current key.
            if (auto* again = currentKey.findIn (rootItem.get()))
                publishItemGroup (again->getPatchSet(), 0, PatchInfoFromTree::kPcGroupFile, true, 0, false);
        }
    }

    if (showCurrentAreaAfterBuild)
    {
        // Reset before use, so the request of an early patch change is served once.
        showCurrentAreaAfterBuild = false;
        showCurrentDeviceArea (false);
    }

    if (temporaryRoot != nullptr)
    {
        temporaryRoot->setOpen (true);
        auto* file = dynamic_cast<SP_TreeItem*> (temporaryRoot->getSubItem (0));
        if (file == nullptr)
            return;
        calls().markEditorsTabDirty();
        selectAsCurrent (file);
        // No pedal has the id -1, so the next patch change from any pedal is taken as new and its
        // area is shown.
        selectedAreaDevice = -1;
        if (auto* set = file->getPatchSet())
        {
            const auto key = file->getPath();
            const int flags = (int) set->getModelFlags();
            setPendingDeviceItem (file);
            const int id = idForModel (flags, true);
            // An id of -1 means no pedal was found for this model; the file is then shown without
            // selecting one.
            if (id != -1)
            {
                calls().selectDevice (1, flags, id);
                calls().setTabToSelect (id);
            }
            // Looked up again after the device selection and tested for null before both uses.
            file = findItemByPath (rootItem.get(), key);
            if (file != nullptr)
                publishFileItem (file);
        }
        if (file != nullptr)
            treeView->scrollToKeepItemVisible (file);
    }
    else if (getUserAreaPatchSet() != nullptr)
    {
        setPendingDeviceItem (machineManager.getCurrentUserAreaItem());
        showCurrentDeviceArea (false);
    }
    else
    {
        sendProgram127UnlessRebuilding();
    }
}

// Kind 1 just ties the item waiting for its pedal to the new id. Any other kind builds a node for
// the pedal and treats its User Area as if it had been clicked.
void SectionPatchTree::added (int kind, CurrentData* current)
{
    if (kind == 1)
    {
        if (current != nullptr && pendingDeviceKey.isNotEmpty())
        {
            rememberDeviceItem (getPendingDeviceItem(), current->getId());
            pendingDeviceKey.clear();
        }
        return;
    }
    if (current == nullptr || rootItem == nullptr)
        return;

    const int id = current->getId();
    // The work area lets go of its group before the tree changes, and the click below publishes
    // the new one.
    clearWorkAreaPatchSet();
    machineManager.addNodeForAddedDevice (current, rootItem.get());
    auto* node = machineManager.findNodeOfDevice (id);
    auto* userItem = node != nullptr ? node->getUserAreaItem() : nullptr;
    if (userItem == nullptr)
        return;
    const auto key = userItem->getPath();
    itemClicked (userItem, 1);
    if (auto* entry = findCurrentDataById (id))
        calls().setLastProgram (entry->getPatchNumber());
    // The click may have rebuilt the items, so the User Area is selected through its key.
    selectAsCurrent (findItemByPath (rootItem.get(), key));
}

// The remembered items go first, then the node. If no pedal is left the PC root takes over, so
// that the selection does not stay with a pedal that is gone.
void SectionPatchTree::removed (int, CurrentData* current, int removedId)
{
    forgetDeviceItem (removedId);
    pendingDeviceKey.clear();
    machineManager.onDeviceRemoved (current, rootItem.get(), removedId);
    if (getCurrentData() == nullptr && pcRoot != nullptr)
    {
        selectAsCurrent (pcRoot);
        publishEmptyWorkArea (PatchInfoFromTree::kPcGroupFile);
    }
}

void SectionPatchTree::currentChanged (int kind, CurrentData* current)
{
    if (current == nullptr)
        return;
    const int id = current->getId();
    bool editorFollows = true;

    // Returns copies of the keys, so the loops using them are not disturbed when remembering an
    // item changes the list underneath.
    auto keysOf = [this] (int deviceId)
    {
        juce::StringArray keys;
        for (auto* entry : deviceItems)
            if (entry->deviceId == deviceId)
                keys.add (entry->key);
        return keys;
    };

    if (current->needsRefresh())
        for (auto& key : keysOf (id))
        {
            if (findItemByPath (rootItem.get(), key) == nullptr)
                continue;
            publishEmptyWorkArea (PatchInfoFromTree::kPcGroupFile);
            if (auto* node = machineManager.findNodeOfDevice (id))
                machineManager.setCurrentNode (node);
            bool stored = false;
            // This succeeds once at most: the call clears the refresh mark, so further keys of the
            // same pedal get false here.
            if (refreshCurrentDeviceUserArea (id, stored))
            {
                if (kind == 2)
                {
                    auto* userItem = machineManager.getCurrentUserAreaItem();
                    // The area has just been read again, so for kind 2 it becomes the selected
                    // item, and the bank is set to 0 to match it.
                    if (userItem != nullptr && ! userItem->isSelected())
                    {
                        selectAlone (userItem);
                        rememberDeviceItem (userItem, id);
                        if (auto* entry = findCurrentDataById (id))
                            entry->setBank (0);
                    }
                    calls().requestEditBuf();
                }
                // Once the user chose to store, the publication below is told not to let the
                // editor follow.
                editorFollows = ! stored;
            }
        }

    if (kind == 1)
    {
        if (pendingDeviceKey.isEmpty())
            return;
        calls().requestModeWord();
        // The mode bits tested below come from the pedal, so its answer is awaited first, up to
        // the time limit.
        calls().waitDeviceEvent (Timeouts::get().treeModeWordMs.load());
        auto* selected = getSelectedItem();
        auto* node = machineManager.findNodeOfDevice (id);
        auto* userItem = node != nullptr ? node->getUserAreaItem() : nullptr;
        // In this mode such models stay on their areas: a selection outside them is answered with
        // a message and moved to the User Area.
        if (selected != nullptr && calls().modeBit1000() == 1 && globalModeKeepsAreas (current->getModelFlags())
            && selected->getKind() != SP_TreeItem::kUserArea && selected->getKind() != SP_TreeItem::kPresetArea
            && userItem != nullptr)
        {
            juce::String model = calls().getModelName ((juce::uint32) calls().getSelectedDeviceModel());
            UiMessages::showGlobalModeMessage (model);
            // The message box ran the message loop, so the node is found anew by its id.
            if (auto* again = findItemByPath (rootItem.get(), SectionPatchTree_Machine::keyOf (id)))
                if (auto* liveUser = asNode (again)->getUserAreaItem())
                {
                    selectAlone (liveUser);
                    itemClicked (liveUser, 1);
                }
            return;
        }
        rememberDeviceItem (getPendingDeviceItem(), id);
        pendingDeviceKey.clear();
        return;
    }

    // The items last shown for the pedal are shown again.
    for (auto& key : keysOf (id))
    {
        auto* item = findItemByPath (rootItem.get(), key);
        if (item == nullptr)
            continue;
        selectAsCurrent (item);
        if (treeView != nullptr)
            treeView->scrollToKeepItemVisible (item);

        const int itemKind = item->getKind();
        // A pedal node owns itself, an area belongs to its parent node, and a file has no owner,
        // which leaves the current node unchanged.
        auto* owning = itemKind == SP_TreeItem::kDeviceNode ? asNode (item) : SectionPatchTree_MachineManager::getOwningNode (item);
        if (owning != nullptr && owning != machineManager.getCurrentNode())
            machineManager.setCurrentNode (owning);

        int source = PatchInfoFromTree::kPedalArea;
        bool hideTitle = false;
        if (itemKind == SP_TreeItem::kGroupFile)
        {
            // A group file outside the library is treated like an online set, and its title is
            // hidden.
            source = item->isInLibrary() ? PatchInfoFromTree::kPcGroupFile : PatchInfoFromTree::kOnlineSet;
            hideTitle = ! item->isInLibrary();
        }
        else if (itemKind == SP_TreeItem::kOnlineSet)
        {
            source = PatchInfoFromTree::kOnlineSet;
        }
        auto* entry = findCurrentDataById (id);
        const int program = entry != nullptr ? entry->getPatchNumber() : 0;
        const int bank = entry != nullptr ? entry->getBank() : 0;
        auto* group = item->getPatchSet();
        int area = 0;
        if (itemKind == SP_TreeItem::kUserArea || itemKind == SP_TreeItem::kPresetArea)
        {
            area = bank == 1 ? 1 : 0;
            auto* areaNode = SectionPatchTree_MachineManager::getOwningNode (item);
            // The pedal's bank decides over the remembered item: if the Preset Area was shown last
            // but the pedal is now in bank 0, the User Area is shown, and the reverse for bank 1.
            SP_TreeItem* follow = nullptr;
            if (areaNode != nullptr && itemKind == SP_TreeItem::kPresetArea && bank == 0)
                follow = areaNode->getUserAreaItem();
            else if (areaNode != nullptr && itemKind == SP_TreeItem::kUserArea && bank == 1)
                follow = areaNode->getPresetAreaItem();
            if (follow != nullptr)
            {
                selectAsCurrent (follow);
                group = follow->getPatchSet();
            }
        }
        publishItemGroup (group, program, source, editorFollows, area, hideTitle);
    }
}

// Returns true if a refresh was carried out. The stored output is set just when the user chose to
// store, and the caller uses it to decide about the editor.
bool SectionPatchTree::refreshCurrentDeviceUserArea (int deviceId, bool& stored)
{
    auto* entry = findCurrentDataById (deviceId);
    if (entry == nullptr || ! entry->needsRefresh())
        return false;

    // Cleared before any question is asked, because a box runs the message loop and a second call
    // for the same pedal must find nothing to do.
    entry->setNeedsRefresh (false);
    const juce::ScopedValueSetter<bool> busy (refreshing, true);

    juce::String title;
    // Models of this group store without asking, and stored stays false. They also get a title for
    // the reading that follows.
    if (calls().getGlobalFlag() == 1 && refreshesViewsWithoutAsking (entry->getModelFlags()))
    {
        calls().storePatch (entry->getPatchNumber());
        title = LocalizeManager::getInstance()->getString ("Dialog/ChangeMachine_BackupTitle");
    }
    else
    {
        // Store (8) or drop (0) the pedal's edit buffer, asked until one is confirmed.
        // No box shows without dialogs, nor once the program quits (a modal loop then ends at
        // once).
        auto boxesShow = [this] { return controller.getDialogs() != nullptr
                                         && ! juce::MessageManager::getInstance()->hasStopMessageBeenSent(); };
        for (int round = 0; boxesShow() || round < kMaxRoundsWithoutDialogs; ++round)
        {
            if (calls().showDialog (8) == 1)
            {
                // The pedal may have been removed while the box was open, so its entry is fetched
                // again before its patch number is used.
                if (auto* again = findCurrentDataById (deviceId))
                    calls().storePatch (again->getPatchNumber());
                stored = true;
                break;
            }
            if (calls().showDialog (0) == 1)
                break;
        }
    }
    // Read after the store or drop, so the area also shows a patch that was just stored.
    machineManager.reloadCurrentUserArea (title);
    return true;
}

//==============================================================================
// A group onto a pedal's User Area.

bool SectionPatchTree::copyOntoUserArea (SP_TreeItem* source, SP_TreeItem* target)
{
    // True is returned just for a finished pedal transfer. Each refusal before it gives false, so
    // a caller moving patches keeps its source.
    if (source == nullptr || target == nullptr || source->isFolder())
        return false;

    // The patches go to the area's own pedal: it is made current first.
    auto* node = SectionPatchTree_MachineManager::getOwningNode (target);
    if (node == nullptr)
        return false;
    const auto targetKey = target->getPath();
    const int id = node->getDeviceId();
    if (getCurrentData() == nullptr || getCurrentData()->getId() != id)
    {
        calls().selectDevice (1, node->getModelFlags(), id);
        // The selection may be refused, so the result is compared with the wanted id before
        // anything is copied.
        if (getCurrentData() == nullptr || getCurrentData()->getId() != id)
            return false;
    }
    if ((node = machineManager.findNodeOfDevice (id)) == nullptr)
        return false;
    machineManager.setCurrentNode (node);
    // The device change may have replaced the area's item; the key leads to the present one.
    target = findItemByPath (rootItem.get(), targetKey);
    if (target == nullptr)
        return false;

    if (target->getPatchSet() == nullptr)
        return false;
    // Taken before the copy, since a failed restore may have to put these patches back.
    const PatchSet before (*target->getPatchSet());
    copyPatchesIntoArea (target, source);

    // The copy has succeeded only when the pedal reports the restore done: a cut's source is
    // deleted after a successful copy alone.
    auto* set = getUserAreaPatchSet();
    // The group to be sent must be the very one just filled; if the copying led to another User
    // Area, nothing goes to the pedal.
    if (set == nullptr || set != target->getPatchSet())
        return false;
    // Kept within the group: 60 patches and a last program of 80 give 59, an empty group gives 0.
    const int program = juce::jlimit (0, juce::jmax (0, set->getCount() - 1), calls().getLastProgram());
    const bool restored = restoreUserArea (*set, before);
    // The restore's window ran the message loop: the group is looked up again.
    set = getUserAreaPatchSet();
    // The result of the transfer still counts when the group has gone; just the display steps are
    // skipped.
    if (set == nullptr)
        return restored;
    calls().setLastProgram (program);
    if (auto* patch = set->getPatch (program))
        calls().setCurrentEditBuf (patch->editBuf);
    controller.postUpdate (UiMask::kPatchView);
    return restored;
}

// Sends the whole group and returns true when the pedal reports success. The earlier contents are
// used in the failure case alone, with slots 0 to count - 1 as the written range.
bool SectionPatchTree::restoreUserArea (PatchSet& set, const PatchSet& before)
{
    if (calls().startRestore (set, set.getCount()) != 0)
        return true;
    showUserAreaAfterFailedRestore (set, before, 0, set.getCount() - 1);
    return false;
}

void SectionPatchTree::showUserAreaAfterFailedRestore (PatchSet& set, const PatchSet& before, int first, int last)
{
    // What the pedal acknowledged, taken before the read below starts a transfer of its own.
    const int written = controller.getBackup() != nullptr ? controller.getBackup()->getLastSlotWritten() : -1;
    // If the group is no longer the current User Area there is nothing on show to correct.
    if (&set != getUserAreaPatchSet())
        return;

    // The pedal stopped somewhere in the transfer (its failure has been shown): the area must not
    // go on showing patches the pedal does not hold. Reading it again shows exactly what it holds.
    juce::Logger::writeToLog ("Restore failed: the User Area is read again from the pedal");
    const auto title = LocalizeManager::getInstance()->getString ("Dialog/ChangeMachine_BackupTitle");
    if (machineManager.reloadCurrentUserArea (title, false))
    {
        showMessage ("Dialog/RestoreFailed_AreaReadAgain");
        return;
    }

    // Not even that answered: the slots the pedal acknowledged hold the new patches, the others
    // what they held before. The restore's window ran the message loop: the group is looked up
    // again.
    auto* area = getUserAreaPatchSet();
    if (area == nullptr)
        return;
    first = juce::jmax (0, first);
    // Limited by both groups and the written range, and exclusive, so last itself is still covered
    // when both groups reach that far.
    const int end = juce::jmin (area->getCount(), before.getCount(), last + 1);
    // With first 2, last 9 and slot 5 acknowledged, slots 6 to 9 get their old patches back and 2
    // to 5 keep the new ones. With -1, nothing acknowledged, the loop starts at first.
    for (int slot = juce::jmax (first, written + 1); slot < end; ++slot)
        if (auto* to = area->getPatch (slot))
            if (auto* from = before.getPatch (slot))
                copyPatchInto (controller, *to, *from);
    // Saved so the area's file agrees with the mixed contents now in memory.
    saveSet (area, false);
    // The count is kept from going negative: 2 to 5 acknowledged gives 4, while -1 with first 2
    // would give -2 and is reported as 0.
    juce::Logger::writeToLog (juce::String::formatted ("The User Area keeps the %d patches the pedal acknowledged",
                                                       juce::jlimit (0, juce::jmax (0, end - first), written - first + 1)));
    showMessage ("Dialog/RestoreFailed_AreaAsWritten");
}
} // namespace T913
