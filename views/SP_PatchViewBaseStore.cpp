// The patch views' road for changing groups and moving patches in and out of the program:
// storing the edit buffer into a slot, writing groups to files and to the pedal, initialising,
// importing and exporting single-patch files, drags out of the window, dropped files, the
// clipboard and the context menu.

#include "views/SP_PatchViewBase.h"

#include "views/PatchViewFamilies.h"
#include "base/AppPaths.h"
#include "controller/ControllerCalls.h"
#include "base/ModelTables.h"
#include "base/ControllerCommands.h"
#include "base/ModelFamily.h"
#include "base/Timeouts.h"
#include "base/YXMLDocument.h"
#include "controller/ChangeRecord.h"
#include "controller/CurrentData.h"
#include "controller/CurrentDataManager.h"
#include "controller/InstContMessages.h"
#include "controller/InstController.h"
#include "controller/ModeWordRule.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "editor/SP_StoreAsFromOutOfWindow.h"
#include "guiservices/FileDialogs.h"
#include "guiservices/LocalizeManager.h"
#include "views/RenameStore.h"
#include "guiservices/UiMessages.h"
#include "guiservices/YDialog.h"
#include "guiservices/YDialogWindow.h"
#include "libraryfolders/GroupFileWriter.h"
#include "views/ExternalFileDrag.h"
#include "views/SectionPatchView.h"

namespace T913
{
namespace
{

juce::String localised (const char* key)    { return LocalizeManager::getInstance()->getString (key); }

using AreaView = SP_PatchViewBase::ShownArea;

// The fields are read in one go under the work area's lock, so the set, kind, area and flags
// belong together. The lock is released on return: the result is a snapshot, and its set pointer
// is a plain one. Without a work area the defaults stand, so the kind is kNothingSelected and the
// set is null, and callers can test the kind without asking for the work area first.
AreaView readArea (PatchInfoFromTree* workArea)
{
    AreaView v;
    v.workArea = workArea;
    if (workArea == nullptr)
        return v;
    const juce::ScopedLock hold (workArea->getLock());
    v.set = workArea->getPatchSet();
    v.kind = workArea->getSourceKind();
    v.area = workArea->getArea();
    v.modelFlags = (juce::uint32) workArea->getModelFlags();
    v.selectDevicePatch = workArea->getSelectDevicePatch();
    return v;
}

/** The grid (not the name, not the counts) from source to target, under both locks in their
    one order, as every other whole-buffer copy. */
void copyGridLocked (const EditBuf& source, EditBuf& target)
{
    // With one buffer on both sides there is nothing to copy, and the pair lock is not asked to
    // take the same buffer twice.
    if (&source == &target)
        return;
    const ScopedEditBufPairLock hold (source, target);
    target.grid.copyCellsFrom (source.grid);
}

// The log gets the detail (path, status, system message), while the user gets the localised text
// of the key. The log line is written first, so it is there while the message is still open.
void report (const char* key, const juce::String& logLine)
{
    juce::Logger::writeToLog (logLine);
    YDialog::showMessage (localised (key));
}

/** Writes a patch's single-patch document; false (the old file untouched) when it cannot. */
bool writeSinglePatch (PatchData& patch, const juce::File& file)
{
    const auto written = patch.saveSinglePatchFile (file);
    if (written.failed())
    {
        report ("Error/WriteFileFailed", "Writing " + file.getFullPathName() + " failed: " + written.getErrorMessage());
        return false;
    }
    return true;
}
} // namespace

//==============================================================================
juce::String SP_PatchViewBase::fileSafeName (const juce::String& name)
{
    // The steps build on each other. Forbidden characters become "_" first, then "..", then dots
    // and blanks at the ends go. "a/b..c" gives "a_b_c"; "..." gives "_." and then "_"; a lone "."
    // loses its dot, comes out empty and becomes "No Name".
    juce::String out;
    for (auto c : name)
    {
        const bool unsafe = c < 0x20 || c == 0x7F || juce::String ("/\\:*?\"<>|").containsChar (c);
        out << (unsafe ? juce::juce_wchar ('_') : c);
    }
    out = out.replace ("..", "_").trim();
    // Names ending in a dot or blank are not kept as such by every file system.
    while (out.endsWithChar ('.'))
        out = out.dropLastCharacters (1).trimEnd();
    // Leading dots go before the "~" test below, because removing them can bring a "~" to the
    // front: ".~a" becomes "~a" here and "_a" after the test.
    while (out.startsWithChar ('.'))
        out = out.substring (1).trimStart();
    // JUCE takes a name starting with "~" for a path from a home folder.
    if (out.startsWithChar ('~'))
        out = "_" + out.substring (1);
    return out.isEmpty() ? juce::String ("No Name") : out;
}

juce::File SP_PatchViewBase::fileInFolder (const juce::File& folder, const juce::String& name, const juce::String& extension)
{
    // Without a folder there is nothing to build on, and the empty File tells the caller so. The
    // extension is passed without its dot; an empty one adds none.
    if (folder == juce::File())
        return {};
    const auto file = folder.getChildFile (fileSafeName (name) + (extension.isNotEmpty() ? "." + extension : juce::String()));
    // The child test is made on the finished path, so a name that still resolved to somewhere else
    // would give an empty File and not a path outside the folder. Callers must test for that
    // before writing.
    return file.isAChildOf (folder) ? file : juce::File();
}

SP_PatchViewBase::ShownArea SP_PatchViewBase::readShownArea() const
{
    return readArea (currentWorkArea());
}

// A group marked as a preset area is refused whatever its kind. Of a pedal's areas, area 0 passes;
// online sets, search results and an empty selection fall through to false.
bool SP_PatchViewBase::ShownArea::isWritable() const noexcept
{
    if (set == nullptr || set->isPresetArea())
        return false;
    return kind == PatchInfoFromTree::kPcGroupFile || (kind == PatchInfoFromTree::kPedalArea && area == 0);
}

juce::String SP_PatchViewBase::shownPatchExtension()
{
    auto* workArea = currentWorkArea();
    return workArea != nullptr ? patchExtensionOfModel ((juce::uint32) readArea (workArea).modelFlags) : juce::String();
}

int SP_PatchViewBase::nameLengthOfModel (juce::uint32 modelFlags) noexcept
{
    const int length = patchNameLengthOfModel (modelFlags);
    return length > 0 ? length : 10;   // a group of no model takes the longer names
}

//==============================================================================
void SP_PatchViewBase::resendEditBufferAndCC75()
{
    // The current data can be null, and then a null edit buffer is passed on. Without a controller
    // nothing is sent.
    CurrentData* current = calls().getCurrentData();
    if (controller != nullptr)
        resendForModeWord (*controller, current != nullptr ? current->getEditBuf() : nullptr);
}

// The two flags say where the patch comes from. With noEditorReload set and bufferAlreadySent
// clear, the slot itself is the source and is sent to the pedal. Otherwise the current edit
// buffer's grid is copied into the slot, and it is sent as well unless bufferAlreadySent says the
// pedal has it. storeRename passes false and true: the grid is copied, the buffer is not sent
// again, and the name and the store command follow.
int SP_PatchViewBase::storeToSlot (int index, const juce::String& name, bool noEditorReload, bool bufferAlreadySent)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto shown = readArea (currentWorkArea());
    if (shown.workArea == nullptr || (shown.kind != PatchInfoFromTree::kPedalArea && shown.kind != PatchInfoFromTree::kPcGroupFile) || shown.set == nullptr)
        return 1;

    PatchSet* target = shown.set;
    const bool presetArea = shown.kind == PatchInfoFromTree::kPedalArea && shown.area == 1;
    // Presets are not stored over: with area 1 shown, the same index of the pedal's User Area
    // becomes the target. From here on, `target` and `shown.set` can be different groups.
    if (presetArea)
    {
        target = nullptr;
        target = calls().getUserAreaPatchSet();
    }
    if (target == nullptr)
        return 1;
    auto* slot = target->getPatch (index);
    // An index at or past the group's count is refused even where getPatch returns a patch for it.
    if (slot == nullptr || index >= target->getCount())
        return 1;

    resendEditBufferAndCC75();

    // After an import or a drop the slot already holds what is to be stored; otherwise the
    // pedal's edit buffer goes into it (nothing without a pedal).
    const bool slotIsSource = noEditorReload && ! bufferAlreadySent;
    CurrentData* current = calls().getCurrentData();
    // This copies the grid alone, so the slot's name and counts are not touched by it. It comes
    // before the file is written, so the file holds the new grid.
    if (! slotIsSource && current != nullptr)
        copyGridLocked (*current->getEditBuf(), slot->editBuf);

    // A group without a path writes nothing, and a failed write has been reported by the time this
    // returns. Neither ends the store, so the pedal part below runs in both cases.
    saveSetToFile (target);

    if (shown.kind == PatchInfoFromTree::kPedalArea)
    {
        if (! bufferAlreadySent)
        {
            if (slotIsSource)
                calls().sendEditBuf (&slot->editBuf);
            else if (current != nullptr)
                calls().sendEditBuf (current->getEditBuf());
        }

        // The name goes after the buffer and before the store command, because the pedal stores
        // what its edit buffer holds when that command arrives. The target group's flags pick the
        // name module, and the shown area's flags pick the length.
        sendPatchName (calls(), name, target->getModelFlags(), (juce::uint32) shown.modelFlags);

        // Both resets come before the command is sent. Done after it, they could wipe out a quick
        // answer that had already arrived on the MIDI input thread, and the loop would wait out
        // its full time.
        lastReplyStatus = kNoReply;
        replyEvent.reset();
        calls().storePatch (index);
        // A store needs no answer on the wire: without one the store goes on as done. An answer
        // with an error status says it was not. The pedal's other answers (a swap's, a written
        // patch's, still on their way) signal the event too: the wait goes on past them.
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, Timeouts::get().storeReplyMs.load());
        // The status is set before the event is signalled, and the event is reset before the
        // status is looked at again. An answer landing between the two is therefore either seen by
        // this test or leaves the event signalled for the next wait. Each further wait gets just
        // the time left: with 500 ms allowed and an unrelated answer after 120 ms, the next wait
        // is at most 380 ms.
        while (lastReplyStatus.load() == kNoReply)
        {
            const auto now = juce::Time::getMillisecondCounter();
            if (now >= deadline || ! replyEvent.wait ((int) (deadline - now)))
                break;
            replyEvent.reset();
        }
        if (const int status = lastReplyStatus.load(); status == kNoReply)
            juce::Logger::writeToLog ("The pedal did not answer the store into patch " + juce::String (index));
        else if (status != 0)
        {
            report ("Error/StorePatchFailed", "The pedal refused the store into patch " + juce::String (index)
                                                  + " (status " + juce::String (status) + ")");
            // The slot and its file have been changed by now, and this return leaves them so. A
            // caller that wants the old patch back must have kept it, as storeRename does with
            // `before`.
            return 1;
        }
    }

    // This is reached after a good answer, after no answer, and for a PC group, which has no pedal
    // part at all.
    calls().setLastProgram (index);
    if (! noEditorReload)
    {
        // The editor takes the slot's buffer, so it shows what was stored. From the preset area
        // the view then moves to the User Area at that index, since the patch went there;
        // otherwise a refresh of the patch view is posted.
        calls().setCurrentEditBuf (slot->editBuf);
        if (presetArea)
            calls().showDeviceUserArea (index);
        else if (controller != nullptr)
            controller->postUpdate (UiMask::kPatchView);
    }
    return 0;
}

// The name goes out as one parameter change per character, with the character's position as the
// parameter number. The full length is sent, so a shorter name overwrites the rest of a longer old
// one with blanks: "Lead" at length 10 sends four letters and six times 0x20. Characters past the
// length are dropped.
void sendPatchName (ControllerCalls calls, const juce::String& name, juce::uint32 groupFlags, juce::uint32 shownFlags)
{
    const int module = patchNameModuleOfModel (groupFlags);
    const int length = SP_PatchViewBase::nameLengthOfModel (shownFlags);
    const int sent = juce::jmin (name.length(), length);
    for (int i = 0; i < length; ++i)
    {
        ChangeRecord record;
        record.module = (juce::uint8) module;
        record.parameter = (juce::uint8) i;
        record.value = (juce::uint16) (i < sent ? (int) name[i] & 0xFFFF : 0x20);
        calls.sendParam (record);
    }
}

// True means stored. On failure the slot, its file and the name in the pedal's edit buffer are put
// back from `before`, which the caller must have copied before changing anything. The shown area
// is read again, since the store may have shown a modal message in between.
bool storeRename (SP_PatchViewBase& view, ControllerCalls calls, int index, const juce::String& name, const EditBuf& before)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (view.storeToSlot (index, name, false, true) == 0)
        return true;
    const auto shown = view.readShownArea();
    auto* slot = shown.set != nullptr ? shown.set->getPatch (index) : nullptr;
    if (slot == nullptr)
        return false;
    copyEditBufLocked (before, slot->editBuf);
    if (shown.set->filePath.isNotEmpty())
        view.saveSetToFile (shown.set);
    if (shown.kind == PatchInfoFromTree::kPedalArea)
        sendPatchName (calls, before.name, shown.set->getModelFlags(), (juce::uint32) shown.modelFlags);
    // False is returned even when everything was put back: the rename itself did not happen.
    return false;
}

bool SP_PatchViewBase::saveSetToFile (PatchSet* set)
{
    // A group without a path is no error and brings no message, although the result is false as it
    // is for a failed write. A caller that must tell them apart has to look at the path first.
    if (set == nullptr || set->filePath.isEmpty())
        return false;
    const auto written = libraryfiles::writeGroupFile (*set, set->filePath);
    if (written.failed())
    {
        report ("Error/WriteFileFailed", "Writing " + set->filePath + " failed: " + written.getErrorMessage());
        return false;
    }
    return true;
}

std::unique_ptr<PatchSet> SP_PatchViewBase::keepAreaBeforeChange() const
{
    const auto shown = readArea (currentWorkArea());
    if (shown.set == nullptr || shown.kind != PatchInfoFromTree::kPedalArea)
        return {};
    // This is a copy of the whole group, owned by the caller. It must be taken before the change
    // and passed as `before` to the write; taken later, it would hold the changed patches, and
    // restoreFailed would hand those on as the old state.
    return std::make_unique<PatchSet> (*shown.set);
}

void SP_PatchViewBase::writeSetToDevice (const PatchSet* before)
{
    const auto shown = readArea (currentWorkArea());
    if (shown.set == nullptr || shown.kind != PatchInfoFromTree::kPedalArea)
        return;
    // A result of 0 means the write did not go through. The last index is inclusive, so a group of
    // 50 patches reports the range 0 to 49.
    if (calls().startRestore (*shown.set, shown.set->getCount()) == 0)
        restoreFailed (*shown.set, before, 0, shown.set->getCount() - 1);
}

void SP_PatchViewBase::writeRangeToDevice (int first, int last, const PatchSet* before)
{
    const auto shown = readArea (currentWorkArea());
    if (shown.set == nullptr || shown.kind != PatchInfoFromTree::kPedalArea)
        return;
    // The controller bounds the range by the group and the pedal and refuses one past either.
    if (calls().startRestoreRange (*shown.set, first, last) == 0)
        restoreFailed (*shown.set, before, first, last);
}

void SP_PatchViewBase::restoreFailed (PatchSet& set, const PatchSet* before, int first, int last)
{
    if (before == nullptr || controller == nullptr)
        return;
    // The area view is looked up among the parents at this moment, so a view outside such an area,
    // or an area without the callback, skips this step. The refresh below is posted either way.
    if (auto* area = findParentComponentOfClass<SectionPatchView>(); area != nullptr && area->userAreaRestoreFailed)
        area->userAreaRestoreFailed (set, *before, first, last);
    // The area may hold other patches now: the views show them.
    controller->postUpdate (UiMask::kPatchView);
}

//==============================================================================
void SP_PatchViewBase::initialisePatch (PatchData* patch)
{
    // The initial patch is the first one of a fresh group made for the right model. The flags come
    // from the live owner when there is one, otherwise from the patch itself.
    if (patch == nullptr)
        return;
    auto* owner = patch->getLiveOwner();
    const auto flags = owner != nullptr ? owner->getModelFlags() : patch->modelFlags;
    PatchSet fresh (flags);
    auto* initial = fresh.getPatch (0);
    if (initial == nullptr)
        return;

    // Taken before the assignment because `fresh` ends with this method: setOwner then ties the
    // patch to its own group and index again, and nothing is left pointing at the temporary group.
    auto* ownerAsWas = patch->getOwner();
    const int indexAsWas = patch->index;
    const auto versionAsWas = patch->version;
    *patch = *initial;
    patch->setOwner (ownerAsWas, indexAsWas);

    // A group of the temporary area keeps the firmware version it was read with.
    if (owner != nullptr && owner->filePath.isNotEmpty()
        && juce::File (owner->filePath).isAChildOf (AppPaths::getTemporaryFolder (false)))
        patch->version = versionAsWas;
}

void SP_PatchViewBase::reselectAfterInitialise (int index)
{
    const auto shown = readArea (currentWorkArea());
    // The pedal is asked to select the patch again just on a pedal's area, and there just while
    // the controller's change kind is 2.
    if (shown.kind == PatchInfoFromTree::kPedalArea && calls().getChangeKind() == 2)
        calls().selectPatch (index, shown.area);
}

void SP_PatchViewBase::writeBackAfterMove()
{
    const auto shown = readArea (currentWorkArea());
    if (shown.workArea == nullptr)
        return;
    // The write-back runs before the flag is set, so the flag does not bear on this write-back but
    // on later ones. It is set for pedal areas and PC groups of the models whose views refresh
    // without asking.
    writeBackBeforeLeaving();
    if (refreshesViewsWithoutAsking (shown.modelFlags) && (shown.kind == PatchInfoFromTree::kPedalArea || shown.kind == PatchInfoFromTree::kPcGroupFile))
        setSkipWriteBackAfterMove (true);
}

//==============================================================================
void SP_PatchViewBase::exportPatchToFile (const juce::String& name, int index)
{
    // Edits still in the editor go back to the group before the file dialog opens, so that the
    // file is written from the patch as edited.
    if (controller != nullptr)
        calls().writeBackIfModelAllows();

    const auto extension = shownPatchExtension();
    const auto proposal = fileInFolder (AppPaths::getDocumentsFolder(), name, extension);
    juce::File chosen;
    if (! FileDialogs::chooseFileToSave (chosen, proposal.getFullPathName(), extension, this))
        return;

    // The set is fetched after the dialog, not before it. The dialog is modal and the library tree
    // may delete the group meanwhile; the weak reference then gives null and nothing is written.
    auto* set = getShownSet();
    auto* patch = set != nullptr ? set->getPatch (index) : nullptr;
    if (patch == nullptr || index >= set->getCount())
        return;
    writeSinglePatch (*patch, chosen);
}

int SP_PatchViewBase::importPatchFileInto (int index)
{
    auto* set = getShownSet();
    if (set == nullptr || set->isPresetArea())
        return 1;
    juce::StringArray extensions;
    addPatchExtensionsAcceptedBy (set->getModelFlags(), extensions);
    juce::File chosen;
    if (! FileDialogs::chooseFileToOpen (extensions, {}, chosen, this))
        return 1;

    // The choice is tested again, because a dialog's filter alone does not guarantee the extension
    // or that the file exists. One matching extension from the accepted list is enough. The result
    // is 0 when imported, and 1 for a cancel as well as for an error.
    bool accepted = false;
    for (auto& e : extensions)
        accepted = accepted || chosen.hasFileExtension (e);
    if (accepted && chosen.existsAsFile())
        return importFileIntoSlot (chosen.getFullPathName(), index);

    YDialog::showMessage (localised ("Error/ImportErrorPatchData"));
    return 1;
}

int SP_PatchViewBase::importFileIntoSlot (const juce::String& path, int index)
{
    // The set is read afresh here and not handed in, so an import that comes from a file dialog
    // works on the group shown now. The index is checked against that group too.
    auto* set = getShownSet();
    if (set == nullptr || set->isPresetArea() || ! juce::isPositiveAndBelow (index, set->getCount()))
        return 1;
    auto* slot = set->getPatch (index);
    if (slot == nullptr)
        return 1;

    // A file's model is judged by its extension alone; 0 means the extension is not known, and the
    // file is then not opened.
    const auto setFlags = set->getModelFlags();
    const auto fileFlags = modelFlagsFromPatchExtension (path);
    const juce::File file (path);

    // Read into a patch of our own first: a file that cannot be read leaves the slot as it was.
    PatchData imported;
    bool readable = false;
    if (fileFlags != 0 && canPlacePatchesInto (fileFlags, setFlags) && file.existsAsFile())
    {
        YXMLDocument document (file);
        readable = imported.loadSinglePatchXml (document.getDocumentElement());
    }
    if (! readable)
    {
        YDialog::showMessage (localised ("Error/ImportErrorPatchData"));
        return 1;
    }
    imported.index = -1;
    imported.modelFlags = fileFlags;

    const bool otherModel = ! shareModel (fileFlags, setFlags);
    // The conversion and the firmware check work on the separate patch, so a refusal leaves the
    // slot as it was. The refusal has been explained by the controller, so no message is added
    // here.
    if (! convertForShownGroup (imported, *set))
        return 1;

    // A patch of another model exists in converted form just in `imported`, so it is copied from
    // there. For a shared model the group loads the file itself into the slot.
    if (otherModel)
        copyEditBufLocked (imported, *slot);
    else if (! set->loadPatchFile (path, index))
    {
        YDialog::showMessage (localised ("Error/ImportErrorPatchData"));
        return 1;
    }

    // The slot holds the new patch already, so it is selected in the program without a select
    // being sent to the pedal (third argument true), while the model check still runs.
    selectPatch (slot, index, true, false);
    return 0;
}

bool SP_PatchViewBase::convertForShownGroup (PatchData& patch, const PatchSet& group)
{
    // Another model's patch is converted for the shown group (not for the connected pedal);
    // the firmware check then sees what would land in the slot.
    const auto groupFlags = group.getModelFlags();
    // The patch's own flags must name its model on entry. They are set to the group's flags after
    // converting, so that a second call with the same patch does not convert it twice.
    if (! shareModel (patch.modelFlags, groupFlags))
    {
        calls().convertPatch (patch, patch.modelFlags, groupFlags);
        patch.modelFlags = groupFlags;
    }
    // For a group that is not on the pedal the left side is already true, and the pedal check is
    // not made: a PC group may hold patches the connected pedal's firmware would refuse.
    return currentKind() != PatchInfoFromTree::kPedalArea || calls().checkPatchForDevice (groupFlags, &patch) != 0;
}

void SP_PatchViewBase::readDroppedFileNames (const juce::String& path, juce::String& patchName, juce::String& fileName)
{
    const juce::File file (path);
    // The file name is set for any path. The patch name is written just when the extension is
    // known and the document has a "Name" element; otherwise it keeps the caller's value, so
    // callers should pass it in empty.
    fileName = file.getFileNameWithoutExtension();
    if (modelFlagsFromPatchExtension (path) == 0)
        return;
    YXMLDocument document (file);
    if (auto* nameElement = document.getElementByPath ("Name"))
        patchName = nameElement->getAllSubText();
}

int SP_PatchViewBase::askDropTarget (int slot, int fileCount, const juce::String& patchName,
                                     const juce::String& fileName, bool& applyAll)
{
    const auto shown = readArea (currentWorkArea());
    if (shown.workArea == nullptr || shown.set == nullptr)
        return -1;

    juce::String deviceName;
    CurrentData* current = calls().getCurrentData();
    if (current != nullptr)
        deviceName = current->getName();

    SP_StoreAsFromOutOfWindow dialog (deviceName, fileName, shown.set, slot, patchName, fileCount > 1 ? 0 : 1);
    // On a cancel -1 is returned before applyAll is touched, so the caller's value stands. The
    // flag and the slot are read from the dialog after it has closed, while the object is still in
    // scope.
    if (YDialogWindow::runModal (false, LocalizeManager::getInstance()->getString ("Dialog/StoreAs/ImportTitle"), &dialog) == -1)
        return -1;
    applyAll = dialog.isApplyAll();
    return dialog.destinationIndex;
}

void SP_PatchViewBase::selectOnDeviceAfterDrop (int index)
{
    const auto shown = readArea (currentWorkArea());
    if (shown.kind == PatchInfoFromTree::kPedalArea)
        calls().selectPatch (index, shown.area);
}

bool SP_PatchViewBase::isInterestedInFile (const juce::String& path, bool showMessages)
{
    // Areas that take no files answer false without a message even when showMessages is set:
    // online sets, search results, nothing selected and a pedal's area 1. Messages are kept for a
    // wrong file in an area that would take a right one.
    const auto shown = readArea (currentWorkArea());
    if (shown.workArea == nullptr || shown.kind == PatchInfoFromTree::kOnlineSet || shown.kind == PatchInfoFromTree::kSearchResult
        || shown.kind == PatchInfoFromTree::kNothingSelected || (shown.kind == PatchInfoFromTree::kPedalArea && shown.area == 1))
        return false;

    juce::String modelName = calls().getModelName (shown.modelFlags);
    const juce::File file (path);
    const auto fileFlags = modelFlagsFromPatchExtension (path);
    if (fileFlags == 0)
    {
        if (showMessages)
            UiMessages::showNotPatchFile (file.getFileName());
        return false;
    }
    if (canPlacePatchesInto (fileFlags, shown.modelFlags))
        return true;
    if (showMessages)
        UiMessages::showNotCompatiblePatchFile (modelName, file.getFileName());
    return false;
}

//==============================================================================
void SP_PatchViewBase::exportSelectionForDrag (const juce::Array<int>& indices)
{
    const auto shown = readArea (currentWorkArea());
    if (shown.workArea == nullptr)
        return;
    // Edits go back into the group first, since the files below are written from the group's
    // patches and not from the editor.
    if (editorHoldsEditedPatch (shown.modelFlags) && (isEditedFlagSet() || isChangedByDevice()))
    {
        calls().writeBackEditedPatch();
        calls().refreshViewName();
    }

    dragFiles.clear();
    const auto folder = AppPaths::getExtractTempFolder (true);
    const auto extension = shownPatchExtension();
    auto* set = getShownSet();
    if (set == nullptr || folder == juce::File())
        return;

    juce::StringArray usedNames;
    for (auto index : indices)
    {
        // An index outside the group is skipped, as is a patch that cannot be written; the rest of
        // the selection is still exported. The list therefore holds just the files that were
        // written, and can be empty.
        auto* patch = juce::isPositiveAndBelow (index, set->getCount()) ? set->getPatch (index) : nullptr;
        if (patch == nullptr)
            continue;
        juce::String name;
        {
            // The lock covers reading the name and nothing more; it is released before any file is
            // written.
            const juce::ScopedLock hold (patch->editBuf.lock);
            name = patch->editBuf.name.trim();
        }
        auto fileName = fileSafeName (name);
        // Names are compared without regard to case, because "Clean" and "CLEAN" are one file on
        // many file systems and the second would replace the first. The later one gets its patch
        // number label appended, and the label goes through fileSafeName like the name.
        if (usedNames.contains (fileName, true))
            fileName << " " << fileSafeName (patchNumberLabel (false, set, index));
        const auto file = fileInFolder (folder, fileName, extension);
        if (file == juce::File() || ! writeSinglePatch (*patch, file))
            continue;
        dragFiles.add (file.getFullPathName());
        usedNames.add (fileName);
    }
}

void SP_PatchViewBase::startExternalDrag()
{
    JUCE_ASSERT_MESSAGE_THREAD
    // One drag per gesture: the moves that follow while the drag runs start none.
    if (externalDragRunning || dragFiles.isEmpty())
        return;
    // Set before anything else happens, so that a pointer move handled during the following calls
    // returns at the test above.
    externalDragRunning = true;
    calls().clearTreeDropHighlight();
    calls().setExternalDragActive (true);
    // An internal drag of the same gesture is ended before the system's drag takes over, so that
    // two drags do not run at once.
    if (internalDragActive.load())
        cancelInternalDrag();

    // The callback can come after the view has been replaced by another mode, so it holds a
    // SafePointer and does nothing once the view is gone.
    ExternalFileDrag::get().start (dragFiles, true, this,
        [safe = juce::Component::SafePointer<SP_PatchViewBase> (this)]
        {
            if (safe == nullptr)
                return;
            safe->calls().setExternalDragActive (false);
            safe->externalDragRunning = false;
        });
}

bool SP_PatchViewBase::isOutsideMainWindow (int screenX, int screenY)
{
    auto* main = controller != nullptr ? controller->getMainComponent() : nullptr;
    // Without a main component there is no window to be inside of, so any point counts as outside.
    if (main == nullptr)
        return true;
    const auto* window = main->getTopLevelComponent();
    const auto r = window->getScreenBounds();
    // The edges belong to the window, and the margin widens the bottom alone. With the bottom at
    // 800, a pointer at 820 is still inside and one at 821 is outside; one pixel past the left,
    // right or top edge is outside at once.
    const bool inside = screenX >= r.getX() && screenX <= r.getRight()
                     && screenY >= r.getY() && screenY <= r.getBottom() + kBelowWindowMargin;
    return ! inside;
}

//==============================================================================
void SP_PatchViewBase::buildContextMenu (juce::PopupMenu& menu)
{
    // The view sets the enabled flags first, because disabled items are left out of the menu and
    // not greyed. The ids stay tied to the item's position: with paste left out, initialise is
    // still 3, which is what runMenuResult expects. Ids start at 1 because 0 is the result when
    // none was chosen.
    updateMenuStates();
    for (int i = 0; i < kNumMenuItems; ++i)
        if (menuItems[i].isEnabled())
            menu.addItem (i + 1, menuItems[i].getName(), true, false);
}

void SP_PatchViewBase::runMenuResult (int item)
{
    switch (item)
    {
        case 1: copySelected(); break;
        case 2: paste(); break;
        case 3: initialiseSelected(); break;
        case 4: importPatchFile(); break;
        case 5: exportPatchFile(); break;
        case 6: renameSelected(); break;
        default: break;
    }
}

void SP_PatchViewBase::getMenuStates (AllMenu& states)
{
    // The flags are refreshed before they are read, so the main menu and the context menu agree.
    updateMenuStates();
    states = AllMenu();
    // The number here is the item's position from 0, one less than its id in runMenuResult: on (3)
    // is import with id 4, and on (5) is rename with id 6. The edit menu has another order than
    // the context menu, so the pairs must be kept by hand.
    const auto on = [this] (int item) { return menuItems[item].isEnabled(); };
    states.setRangeEnabled (AllMenu::kFile, 0, 1, false);
    states.setFileEnabled (2, on (3));
    states.setFileEnabled (3, on (4));
    states.setRangeEnabled (AllMenu::kEdit, 4, 5, false);
    states.setEditEnabled (2, on (0));
    states.setEditEnabled (3, on (1));
    states.setEditEnabled (6, on (5));
    states.setEditEnabled (7, on (2));
    states.setEditEnabled (8, false);
}

//==============================================================================
void SP_PatchViewBase::addToClipboard (const juce::String& text, const PatchData& patch)
{
    // The patch is copied and the clipboard owns the copy, so later changes to the original do not
    // reach it. The name is added in the same step, which keeps the two lists in line.
    clipboard.add (new PatchData (patch));
    clipboardNames.add (text);
}

void SP_PatchViewBase::copyClipboardToController()
{
    // The array holds plain pointers to patches this view still owns; nothing is copied or given
    // away at this point.
    juce::Array<PatchData*> patches;
    for (auto* p : clipboard)
        patches.add (p);
    calls().copyToClipboard (patches);
}

void SP_PatchViewBase::loadClipboardFromController()
{
    juce::OwnedArray<PatchData>* shared = nullptr;
    shared = calls().getClipboard();
    // The view's clipboard is emptied even when the controller has none. The patches are then
    // copied one by one, so this view's list never shares an object with the controller's.
    clearClipboard();
    if (shared != nullptr)
        for (auto* p : *shared)
            if (p != nullptr)
                clipboard.add (new PatchData (*p));
}

//==============================================================================
void SP_PatchViewBase::undoPointIfEditorModified()
{
    // An undo point is made just when the editor holds changes, so an unchanged patch adds no
    // empty step. The flag records that this change already has its point.
    if (calls().isCurrentEditorModified() != 0)
    {
        markUndoPoint();
        undoPointTaken = true;
    }
}

void SP_PatchViewBase::clearEditorModified()
{
    calls().setCurrentEditorModified (false);
}
} // namespace T913
