/*
 * Dropped files are judged at every mouse move by loading them once into a throwaway group, and
 * the verdicts are cached until the drag ends. On the drop, the kind of tree item under the mouse
 * picks a handler, which sorts the files, reports the misfits and passes the rest on to be
 * imported or stored. Since message boxes and dialogs can run the message loop and change the
 * tree, the code keeps item paths and looks the items up again after each of them. Dragging out
 * works the other way: the selected group's saved file is copied to a temporary folder under a
 * file-safe name.
 */
#include "library/SectionPatchTree.h"

#include "base/AppPaths.h"
#include "controller/ControllerCalls.h"
#include "base/ModelTables.h"
#include "base/YXMLDocument.h"
#include "controller/InstController.h"
#include "core/PatchSet.h"
#include "editor/SP_StoreAsFromOutOfWindow.h"
#include "guiservices/FileDialogs.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/UiMessages.h"
#include "guiservices/YDialog.h"
#include "guiservices/YDialogWindow.h"
#include "library/PatchCopy.h"
#include "libraryfolders/DirectoryManager.h"
#include "views/ExternalFileDrag.h"
#include "views/SP_PatchViewBase.h"

#include <memory>

// Files dragged in from the desktop (group files into folders or a User Area, patch files into a
// group, one store dialog per patch) and the group handed out to the desktop by a drag.
namespace T913
{
// Both the set of characters passed unchanged and the table for replacements: makeFileSafeChar
// indexes it by remainder, so reordering or extending it changes the names that replaced
// characters produce. Path separators, the colon, wildcards, quotes and angle brackets are left
// out.
const char* const kFileSafeCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !#$%&'()+,-.;=@[]^_`{}~";

namespace
{
// A shared model bit is enough; without one, canPlacePatchesInto can still let the file's model
// into the target's.
bool fits (juce::uint32 fileModel, int targetModel)
{
    return (fileModel & (juce::uint32) targetModel) != 0 || canPlacePatchesInto (fileModel, (juce::uint32) targetModel);
}

juce::String fileNameOf (const juce::String& path)
{
    return juce::File (path).getFileName();
}
} // namespace

//==============================================================================
juce::uint8 makeFileSafeChar (juce::uint8 c) noexcept
{
    // A zero byte becomes a space here, though setSetNameFromFileName drops zero bytes before it
    // calls.
    if (c == 0)
        return (juce::uint8) ' ';
    const juce::String allowed (kFileSafeCharacters);
    if (allowed.containsChar ((juce::juce_wchar) c))
        return c;
    // The remainder picks a fixed replacement, so the same byte gives the same character each
    // time. The table has 86 entries: a slash (47) becomes 'V' at index 47, and byte 233 becomes
    // '9' at index 61.
    return (juce::uint8) allowed[(int) c % allowed.length()];
}

void setSetNameFromFileName (const juce::File& file, PatchSet& set)
{
    juce::String name;
    // Each unit gives up to two characters. Zero bytes are skipped, so plain "A" (0x0041) stays
    // one character, while a unit with both bytes set becomes two.
    auto append = [&name] (juce::uint32 unit)
    {
        for (const auto byte : { (juce::uint8) (unit & 0xFF), (juce::uint8) ((unit >> 8) & 0xFF) })
            if (byte != 0)
                name << (juce::juce_wchar) makeFileSafeChar (byte);
    };
    // Each UTF-16 unit (a pair of them beyond the first plane), its low byte first.
    for (const auto c : file.getFileNameWithoutExtension())
    {
        const auto code = (juce::uint32) c;
        if (code < 0x10000)
        {
            append (code);
            continue;
        }
        // Split into a surrogate pair by hand, because the loop yields whole code points. For
        // U+1F3B8 the rest after subtracting 0x10000 is 0xF3B8, which gives 0xD83C and then
        // 0xDFB8.
        append (0xD800 + ((code - 0x10000) >> 10));
        append (0xDC00 + ((code - 0x10000) & 0x3FF));
    }
    set.name = name;
}

// Gives the store dialog its two texts: the title from the file name, the patch name from the XML.
// For a file that is no patch file both strings stay as the caller passed them.
void readPatchFileTitles (juce::String& title, juce::String& patchName, const juce::String& file)
{
    if (! PatchManager::isPatchFile (file))
        return;
    title = juce::File (file).getFileNameWithoutExtension();
    patchName = {};
    YXMLDocument document (juce::File (file), SectionPatchTree::kMaxDroppedFileSize);
    YXMLDocument::getTextByPath (patchName, document.getDocumentElement(), "Name");
}

// Returns false for a wrong file type, a document without a root element or XML the patch refuses.
// Callers check the file size themselves before calling.
bool loadPatchFromFile (PatchData& patch, const juce::String& file)
{
    if (! PatchManager::isPatchFile (file))
        return false;
    YXMLDocument document (juce::File (file), SectionPatchTree::kMaxDroppedFileSize);
    auto* root = document.getDocumentElement();
    if (root == nullptr || ! patch.loadSinglePatchXml (root))
        return false;
    // Set after the load, so the model comes from the file's type and overrides whatever the load
    // put there.
    patch.modelFlags = PatchManager::modelFlagsOfFile (file);
    return true;
}

bool isDragOutKind (int kind) noexcept
{
    return kind == SP_TreeItem::kUserArea || kind == SP_TreeItem::kPresetArea || kind == SP_TreeItem::kGroupFile
        || kind == SP_TreeItem::kOnlineSet || kind == SP_TreeItem::kOnlineSetMissing;
}

bool isOutsideMainWindow (juce::Rectangle<int> window, int x, int y) noexcept
{
    // Points on the edges count as inside: for a window from x 0 to 800, x = 800 is inside and 801
    // is outside.
    return ! (x >= window.getX() && x <= window.getRight() && y >= window.getY() && y <= window.getBottom());
}

//==============================================================================
const SectionPatchTree::DroppedFile& SectionPatchTree::examineDroppedFile (const juce::String& file)
{
    // A drag asks about its files at every move: each is read once per drag, and a file far
    // larger than any patch file of ours is not read at all.
    auto found = droppedFiles.find (file);
    if (found != droppedFiles.end())
        return found->second;

    DroppedFile info;
    info.isGroup = PatchManager::isGroupFile (file);
    info.isPatch = PatchManager::isPatchFile (file);
    info.modelFlags = PatchManager::modelFlagsOfFile (file);
    const juce::File f (file);
    // The type and size are tested before anything is opened, so the trial load below runs just
    // for files of a plausible size.
    if ((info.isGroup || info.isPatch) && f.existsAsFile() && f.getSize() <= kMaxDroppedFileSize)
    {
        PatchSet trial (info.modelFlags);
        info.loads = info.isGroup ? trial.loadFile (file) : trial.loadPatchFile (file, 0);
    }
    // Stored whatever the outcome, so a file that fails to load is not tried again at the next
    // mouse move of the same drag.
    return droppedFiles.emplace (file, info).first->second;
}

// The one rule for both the highlight and the drop. A null item refuses everything, so a caller
// that gets true knows its item exists.
bool SectionPatchTree::canDropFileOn (SP_TreeItem* item, const juce::String& file)
{
    if (item == nullptr)
        return false;
    const auto& info = examineDroppedFile (file);
    const int kind = item->getKind();
    if (info.isGroup)
    {
        if (! info.loads || ! item->acceptsPatchGroups())
            return false;
        // Folders take groups of any model; a User Area below also needs the models to fit.
        if (kind == SP_TreeItem::kFolder || kind == SP_TreeItem::kPcRoot)
            return true;
        return kind == SP_TreeItem::kUserArea && fits (info.modelFlags, item->getModelFlags());
    }
    // A pedal's node is let through by kind, even if it does not accept patches itself, because
    // storeDroppedPatchFiles can redirect to the User Area beneath it.
    if (info.isPatch)
        return info.loads && (item->acceptsPatches() || kind == SP_TreeItem::kDeviceNode)
            && fits (info.modelFlags, item->getModelFlags());
    return false;
}

// Answers by file type alone, without loading anything; whether a file really loads is found out
// once it hovers over an item. One suitable file among many is enough.
bool SectionPatchTree::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (YDialog::isShowing() || FileDialogs::isOpen())
        return false;
    // A new drag: its files are read anew.
    forgetDroppedFiles();
    for (auto& f : files)
        if (PatchManager::isGroupFile (f) || PatchManager::isPatchFile (f))
            return true;
    return false;
}

void SectionPatchTree::fileDragMove (const juce::StringArray& files, int, int y)
{
    // Over empty space the old highlight is removed, and nothing else is repainted if there was
    // none.
    auto* target = itemAt (y);
    auto* old = fileDropHighlightItem.get();
    if (target == nullptr)
    {
        if (old != nullptr)
        {
            old->setFileDropHighlight (false);
            fileDropHighlightItem = nullptr;
            repaint();
            if (treeView != nullptr)
                treeView->repaint();
        }
        return;
    }
    // The files are judged again just when the mouse reaches another item, not at each pixel.
    if (target == old)
        return;

    bool any = false;
    // The call stands before the "or" on purpose: every file is examined, even after one has been
    // accepted.
    for (auto& f : files)
        any = canDropFileOn (target, f) || any;
    if (old != nullptr)
        old->setFileDropHighlight (false);
    if (any)
        target->setFileDropHighlight (true);
    // Remembered even if no file fits and nothing is highlighted, so the comparison above also
    // skips further moves over an unsuitable item.
    fileDropHighlightItem = target;
    if (treeView != nullptr)
        treeView->repaint();
    repaint();
}

void SectionPatchTree::fileDragExit (const juce::StringArray&)
{
    if (auto* item = fileDropHighlightItem.get())
        item->setFileDropHighlight (false);
    fileDropHighlightItem = nullptr;
    forgetDroppedFiles();
    if (treeView != nullptr)
        treeView->repaint();
    repaint();
}

void SectionPatchTree::filesDropped (const juce::StringArray& files, int, int y)
{
    if (auto* item = fileDropHighlightItem.get())
        item->setFileDropHighlight (false);
    fileDropHighlightItem = nullptr;
    if (treeView != nullptr)
        treeView->repaint();

    auto* target = itemAt (y);
    bool any = false;
    // The verdict is taken afresh for the item at the drop position. It needs the cached
    // examinations, so they are forgotten only after this loop.
    for (auto& f : files)
        any = canDropFileOn (target, f) || any;
    forgetDroppedFiles();
    if (! any)
        return;

    // The target cannot be null here, because canDropFileOn accepts nothing for a null item. Some
    // of the files may still be unsuitable; the handlers below sort those out.
    juce::String modelName = calls().getModelName (target->getModelFlags());
    switch (target->getKind())
    {
        case SP_TreeItem::kDeviceNode:
        case SP_TreeItem::kUserArea:   dropFilesOnDeviceArea (files, target, modelName); break;
        case SP_TreeItem::kPcRoot:
        case SP_TreeItem::kFolder:     dropFilesOnFolder (files, target); break;
        case SP_TreeItem::kGroupFile:  dropFilesOnGroupFile (files, target, modelName); break;
        default:                       break;
    }
}

//==============================================================================
void SectionPatchTree::dropFilesOnDeviceArea (const juce::StringArray& files, SP_TreeItem* target, const juce::String& modelName)
{
    juce::StringArray groups, patches;
    for (auto& f : files)
    {
        if (PatchManager::isGroupFile (f))
            groups.add (f);
        else if (PatchManager::isPatchFile (f))
            patches.add (f);
    }

    // Boxes and selections below can rebuild the tree, so the target is kept as a path and its
    // pointer is renewed after each of them.
    const auto key = target->getPath();
    if (! groups.isEmpty())
    {
        // One group file alone, or nothing: a pedal's memory takes one group at a time.
        if (groups.size() > 1 || ! patches.isEmpty())
            return;
        const auto& file = groups[0];
        if (target->getKind() == SP_TreeItem::kUserArea)
        {
            // The user's consent comes before anything is loaded or compared; an answer of 0
            // leaves the area alone.
            if (calls().showDialog (7) == 0)
                return;
            selectAndShowItem (T913::findItemByPath (rootItem.get(), key));
        }
        target = T913::findItemByPath (rootItem.get(), key);
        if (target == nullptr)
            return;
        if (! fits (PatchManager::modelFlagsOfFile (file), target->getModelFlags()))
        {
            UiMessages::showNotCompatiblePatchGroupFile (modelName, fileNameOf (file));
            return;
        }
        // The trial takes the target's model, and the device check judges this copy, so the User
        // Area's own group is untouched until the import.
        PatchSet trial ((juce::uint32) target->getModelFlags());
        if (trial.loadFile (file) && calls().checkPatchSetForDevice (target->getModelFlags(), &trial) != 0)
            if (auto* again = T913::findItemByPath (rootItem.get(), key))
                importGroupFileIntoUserArea (file, again);
        return;
    }

    juce::StringArray kept;
    for (auto& f : patches)
    {
        if (fits (PatchManager::modelFlagsOfFile (f), target->getModelFlags()))
            kept.add (f);
        else
            UiMessages::showNotCompatiblePatchFile (modelName, fileNameOf (f));
        // The message for a misfit may have run the message loop, so the pointer is renewed before
        // the next file compares its model.
        target = T913::findItemByPath (rootItem.get(), key);
        if (target == nullptr)
            return;
    }
    storeDroppedPatchFiles (target, kept);
}

void SectionPatchTree::dropFilesOnFolder (const juce::StringArray& files, SP_TreeItem* target)
{
    const auto key = target->getPath();
    juce::StringArray kept;
    for (auto& f : files)
    {
        if (PatchManager::isGroupFile (f))
            kept.add (f);
        else
            UiMessages::showNotPatchGroupFile (fileNameOf (f));
    }
    // An empty list does no harm: the import then finds no last path and leaves the selection and
    // history as they are.
    if (auto* again = T913::findItemByPath (rootItem.get(), key))
        importGroupFilesIntoFolder (again, kept);
}

void SectionPatchTree::dropFilesOnGroupFile (const juce::StringArray& files, SP_TreeItem* target, const juce::String& modelName)
{
    const auto key = target->getPath();
    // Read before the loop, since the message boxes in it may invalidate the target pointer.
    const int modelFlags = target->getModelFlags();
    juce::StringArray kept;
    for (auto& f : files)
    {
        if (! PatchManager::isPatchFile (f))
            UiMessages::showNotPatchFile (fileNameOf (f));
        else if (fits (PatchManager::modelFlagsOfFile (f), modelFlags))
            kept.add (f);
        else
            UiMessages::showNotCompatiblePatchFile (modelName, fileNameOf (f));
    }
    if (auto* again = T913::findItemByPath (rootItem.get(), key))
        storeDroppedPatchFiles (again, kept);
}

// Each file gets a new group in the folder. One that fails is undone and reported without stopping
// the others, and the last group that succeeded is shown at the end.
void SectionPatchTree::importGroupFilesIntoFolder (SP_TreeItem* target, const juce::StringArray& files)
{
    auto* root = getLibraryRoot();
    if (target == nullptr || root == nullptr)
        return;

    const auto key = target->getPath();
    juce::String lastPath;
    for (auto& f : files)
    {
        auto* item = T913::findItemByPath (rootItem.get(), key);
        if (item == nullptr)
            break;
        juce::String newPath;
        auto* set = item->createNewPatchGroup (root, newPath, (int) PatchManager::modelFlagsOfFile (f));
        if (set == nullptr)
            continue;
        // The new file keeps its own name; the group inside it is named after the dropped file.
        if (juce::File (f).getSize() <= kMaxDroppedFileSize && set->loadFile (f))
        {
            setSetNameFromFileName (juce::File (f), *set);
            saveSet (set, false);
            lastPath = newPath;
            continue;
        }
        // The group was created before the load, so a failed load must take it out of its folder
        // again or an empty group would stay behind.
        if (auto* folder = root->findFolder (juce::File (newPath).getParentDirectory().getFullPathName()))
            folder->removePatchSet (set);
        showMessage ("Error/ImportErrorPatchGroup");
    }

    if (lastPath.isEmpty())
        return;
    calls().setFocusSection (1);
    // The new item is shown while the focus is locked; the unlock below has to be reached on each
    // path through here.
    calls().lockFocus();
    calls().clearHistory();
    showItemByPath (lastPath, true);
    calls().unlockFocus();
    repaint();
}

void SectionPatchTree::importGroupFileIntoUserArea (const juce::String& file, SP_TreeItem* target)
{
    auto* set = target != nullptr && target->getKind() == SP_TreeItem::kUserArea ? target->getPatchSet() : nullptr;
    if (set == nullptr)
        return;

    // The file loads into a trial group first: a file that fails halfway leaves the area as it was.
    PatchSet trial (set->getModelFlags());
    if (juce::File (file).getSize() > kMaxDroppedFileSize || ! trial.loadFile (file))
    {
        showMessage ("Error/ImportErrorPatchGroup");
        return;
    }
    // Copied before the patches go in: restoreUserArea needs the old contents if the pedal stops
    // taking the transfer.
    const PatchSet before (*set);
    copyAllPatches (controller, set, &trial);
    // The area keeps its fixed name, whatever the imported file calls its group.
    set->name = "User Patch";
    saveSet (set, false);

    // The last program is kept within the group: with 60 patches a program of 75 becomes 59, and
    // an empty group gives 0 instead of -1.
    const int program = juce::jlimit (0, juce::jmax (0, set->getCount() - 1), calls().getLastProgram());
    restoreUserArea (*set, before);
    // The restore's window ran the message loop: the group is looked up again.
    set = getUserAreaPatchSet();
    calls().setLastProgram (program);
    calls().clearHistory();
    calls().workAreaClearHistory();
    if (set == nullptr)
        return;
    if (auto* patch = set->getPatch (program))
        calls().setCurrentEditBuf (patch->editBuf);
    controller.postUpdate (UiMask::kPatchView);
}

void SectionPatchTree::storeDroppedPatchFiles (SP_TreeItem* target, const juce::StringArray& files)
{
    if (treeView == nullptr || target == nullptr)
        return;

    // A drop on the current pedal's node means its User Area. Another pedal's node stays the
    // target and goes by the group it holds itself.
    if (target->getKind() == SP_TreeItem::kDeviceNode)
        if (auto* device = deviceDataOf (target); device != nullptr && device == getCurrentData())
            target = userAreaOfNode (target);
    if (target == nullptr)
        return;
    const int kind = target->getKind();
    const auto key = target->getPath();
    if (kind == SP_TreeItem::kUserArea || kind == SP_TreeItem::kPresetArea)
    {
        selectAndShowItem (target);
        target = T913::findItemByPath (rootItem.get(), key);
        if (target == nullptr)
            return;
    }
    // Held weakly, because each store dialog runs the message loop and the group can be deleted
    // meanwhile; the loop tests it again after every dialog.
    juce::WeakReference<PatchSet> set (target->getPatchSet());
    if (set == nullptr)
        return;

    const bool userArea = kind == SP_TreeItem::kUserArea;
    const bool checked = userArea || kind == SP_TreeItem::kDeviceNode;
    // A User Area as its pedal holds it, for a write that stops part way.
    const auto before = userArea ? std::make_unique<PatchSet> (*set.get()) : nullptr;
    const int modelFlags = (int) set->getModelFlags();
    const auto location = deviceNameOf (target);

    bool applyAll = false, stored = false;
    // The first stored slot replaces both bounds, since any slot is below the starting value of
    // lowest and at least the 0 of highest. The slot d is the one proposed next.
    int d = 0, last = 0, lowest = 99999999, highest = 0;
    juce::String path;
    auto took = [&] (int slot)
    {
        stored = true;
        path = set->filePath;
        last = slot;
        lowest = juce::jmin (lowest, slot);
        highest = juce::jmax (highest, slot);
    };

    for (auto& f : files)
    {
        if (set == nullptr || d >= set->getCount())
            break;
        PatchData patch;
        // A file that is too large or cannot be loaded ends the whole run; patches stored before
        // it are still saved below.
        if (juce::File (f).getSize() > kMaxDroppedFileSize || ! loadPatchFromFile (patch, f))
            break;

        if (applyAll)
        {
            // A patch the pedal refuses is skipped without moving on, so the next file is tried in
            // the same slot.
            if (calls().checkPatchForDevice (modelFlags, &patch) != 0)
                if (auto* into = set->getPatch (d))
                {
                    copyPatchWithDetails (controller, *into, patch, userArea);
                    took (d);
                }
        }
        else
        {
            juce::String title, patchName;
            readPatchFileTitles (title, patchName, f);
            SP_StoreAsFromOutOfWindow dialog (location, title, set, d, patchName, files.size());
            // Registered so that a patch change on the pedal can cancel the dialog. It lives on
            // the stack, so the pointer must be cleared right after the modal run.
            setOpenStoreDialog (&dialog);
            const int result = YDialogWindow::runModal (false, LocalizeManager::getInstance()->getString ("Dialog/StoreAs/ImportTitle"), &dialog);
            setOpenStoreDialog (nullptr);
            if (result == -1 || set == nullptr)
                break;
            const int chosen = dialog.destinationIndex;
            // The index comes from the dialog and the group may have changed while it was open, so
            // it is checked before use.
            if (! juce::isPositiveAndBelow (chosen, set->getCount()))
                break;
            if (! checked || calls().checkPatchForDevice (modelFlags, &patch) != 0)
                if (auto* into = set->getPatch (chosen))
                {
                    copyPatchWithDetails (controller, *into, patch, userArea);
                    applyAll = dialog.isApplyAll();
                    took (chosen);
                }
        }
        // With apply-all the files follow the last stored slot: one stored in 4 sends the next to
        // 5. Otherwise the proposal just counts up, so after a first file put in slot 7 the second
        // is offered slot 1.
        d = applyAll ? last + 1 : d + 1;
    }

    if (stored && set != nullptr)
    {
        // Saved once after the loop rather than per patch, and before the pedal write, which gets
        // just the bounds of the stored slots: patches put in 3 and 7 pass 3 and 7.
        saveSet (set, false);
        if (userArea)
            writeStoredRangeToDevice (T913::findItemByPath (rootItem.get(), key), set, *before, lowest, highest, false);
    }

    // The path was noted while storing, so the item is found even if the tree was rebuilt since.
    auto* item = path.isNotEmpty() ? T913::findItemByPath (rootItem.get(), path) : nullptr;
    if (item != nullptr && idForModel (item->getModelFlags(), false) != -1)
    {
        calls().clearHistory();
        calls().workAreaClearHistory();
        openParents (item);
        selectAsCurrent (item);
        Publication p;
        p.set = item->getPatchSet();
        p.program = last;
        p.sourceKind = userArea ? PatchInfoFromTree::kPedalArea : PatchInfoFromTree::kPcGroupFile;
        p.noUpdate = ! userArea;
        publishWorkArea (p);
        if (! userArea)
            sendProgram127UnlessRebuilding();
        treeView->scrollToKeepItemVisible (item);
    }
    controller.postUpdate (UiMask::kPatchView);
    repaint();
}

//==============================================================================
bool SectionPatchTree::prepareDragOutFile (juce::String& outPath)
{
    // Returns true with outPath set to the copy; on any failure outPath is left alone. What is
    // handed out is the group's file on disk, not its state in memory.
    auto* item = getSelectedItem();
    auto* set = item != nullptr && isDragOutKind (item->getKind()) ? item->getPatchSet() : nullptr;
    if (set == nullptr)
        return false;

    const juce::File source (set->filePath);
    auto extension = source.getFileExtension().fromFirstOccurrenceOf (".", false, false);
    // A group whose path has no extension gets the one that belongs to its model.
    if (extension.isEmpty())
        extension = PatchManager::groupExtensionOf (set->getModelFlags());
    // The group's name comes from a file or a pedal: made file-safe, and kept inside the folder.
    const auto target = SP_PatchViewBase::fileInFolder (AppPaths::getExtractTempFolder (true),
                                                        SP_PatchViewBase::fileSafeName (set->name), extension);
    if (target == juce::File())
        return false;
    // Handed out whole or not at all: a short copy would reach the desktop as a broken group.
    if (const auto copied = copyFileWhole (source, target, CopyTarget::mayReplace); copied.failed())
    {
        juce::Logger::writeToLog ("Tree: the group could not be handed out: " + copied.detail);
        return false;
    }
    outPath = target.getFullPathName();
    return true;
}
} // namespace T913
