#include "library/SectionPatchTree.h"

#include "base/AppSetting.h"
#include "controller/ControllerCalls.h"
#include "base/ModelTables.h"
#include "library/LibraryTreeFamilies.h"
#include "base/Timeouts.h"
#include "controller/InstController.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "guiservices/LocalizeManager.h"
#include "library/OnlineSetDownload.h"
#include "library/SP_TreeItemOnline.h"
#include "libraryfolders/DirectoryManager.h"
#include "libraryfolders/PatchManager.h"

// The online library in the tree: its root, the model folders, the fill of a folder from the
// model's catalogue, and the download of a set on its first click.
namespace T913
{
namespace
{
bool isOnlineSetKind (int kind) noexcept
{
    return kind == SP_TreeItem::kOnlineSet || kind == SP_TreeItem::kOnlineSetMissing;
}
} // namespace

juce::String SectionPatchTree::onlineHost() const
{
    if (auto* settings = calls().getAppSetting())
        return settings->onlineHost;
    return {};
}

//==============================================================================
SP_TreeItem* SectionPatchTree::createOnlineRoot()
{
    auto* root = new SP_TreeItemOnlineRoot (this, LocalizeManager::getInstance()->getString ("Tree/TreeRoot/Online"),
                                            this, itemIcons);
    addOnlineModelFolders (root);
    return root;
}

void SectionPatchTree::addOnlineModelFolders (juce::TreeViewItem* root)
{
    for (auto& row : onlineModelFolders())
        if (isModelEnabled ((int) row.checkBit))
            addOnlineModelFolder (root, (int) row.folderFlags, modelCheckKeyOf ((int) row.checkBit), row.code);
}

void SectionPatchTree::addOnlineModelFolder (juce::TreeViewItem* parent, int modelFlags, const juce::String& labelKey,
                                             const juce::String& modelCode)
{
    if (parent == nullptr)
        return;
    parent->addSubItem (new SP_TreeItemOnlineMachineType (this, LocalizeManager::getInstance()->getString (labelKey),
                                                          SP_TreeItemOnlineMachineType::kKeyPrefix + modelCode,
                                                          modelFlags, this, itemIcons));
}

bool SectionPatchTree::isModelFolderShown (juce::TreeViewItem* item) const
{
    auto* folder = dynamic_cast<SP_TreeItemOnlineMachineType*> (item);
    return folder != nullptr && isModelEnabled (folder->getModelFlags());
}

//==============================================================================
bool SectionPatchTree::fillOnlineModelFolder (juce::TreeViewItem* folderItem)
{
    auto* folder = dynamic_cast<SP_TreeItemOnlineMachineType*> (folderItem);
    if (folder == nullptr)
        return false;

    deleteOnlineItemsBelow (folder);
    const int flags = folder->getModelFlags();

    // Without a server in the settings there is nothing to reach: the box says so, not that the
    // network failed.
    if (! online::isValidHost (onlineHost()))
    {
        showMessage (WebDirectoryManager::kNoAddressKey);
        return false;
    }

    // The wait processes no messages; every read of the fetch ends within its own deadline.
    onlineManager.start (flags);
    const auto state = onlineManager.waitForCatalogue (Timeouts::get().onlineCatalogueWaitMs.load());
    if (state == WebDirectoryManager::Failed)
    {
        showMessage (WebDirectoryManager::kNotConnectKey);
        return false;
    }
    if (state != WebDirectoryManager::Done)
        return false;

    for (const auto& entry : onlineManager.getEntries())
    {
        juce::StringArray existing;
        const bool present = onlineManager.allFilesPresent (&entry, existing, flags);
        auto* item = new SP_TreeItemOnlineFile (this, present ? existing[0] : juce::String(), entry.name, flags,
                                                this, itemIcons);
        if (present)
        {
            item->setDownloaded (true);
            juce::OwnedArray<PatchSet> sets;
            onlineManager.collectPatchSets (&entry, sets, flags);
            std::unique_ptr<PatchSet> group (sets.isEmpty() ? nullptr : sets.removeAndReturn (0));
            // Files of an earlier run are on disk but not in the new catalogue's view: the
            // first one is read, so that the set can be dragged and copied at once.
            if (group == nullptr && existing[0].isNotEmpty())
                group = PatchManager::loadPatchSetFile (existing[0]);
            if (group != nullptr)
                item->setOwnedPatchSet (std::move (group));
        }
        item->setFileInfo (entry);
        folder->addSubItem (item);
    }
    return true;
}

bool SectionPatchTree::onlineFolderOpened (SP_TreeItem* folder)
{
    // The tree's own closing of the folder below comes back here: it does nothing.
    if (handlingOnlineFolder)
        return false;
    const juce::ScopedValueSetter<bool> handling (handlingOnlineFolder, true);

    if (! isModelFolderShown (folder))
    {
        folder->setOpen (false);
        return false;
    }
    if (folder->areChildrenBuilt())
        return true;

    const juce::WeakReference<SP_TreeItem> alive (folder);
    if (fillOnlineModelFolder (folder))
    {
        folder->setOpen (true);
        return true;
    }
    // Closed again and not filled: its next opening asks the server anew.
    if (alive != nullptr)
        alive->setOpen (false);
    return false;
}

//==============================================================================
bool SectionPatchTree::onOnlineItemClicked (SP_TreeItem* item)
{
    const juce::WeakReference<SP_TreeItem> alive (item);
    switch (item->getKind())
    {
        case SP_TreeItem::kOnlineRoot:
            publishEmptyWorkArea (PatchInfoFromTree::kOnlineSet);
            return true;

        case SP_TreeItem::kOnlineModelFolder:
        {
            if (isModelFolderShown (item) && ! item->areChildrenBuilt())
            {
                const juce::ScopedValueSetter<bool> handling (handlingOnlineFolder, true);
                if (fillOnlineModelFolder (item))
                {
                    item->setChildrenBuilt (true);
                    item->setOpen (true);
                }
            }
            // A folder filled once stays filled: the answer becomes its children-built flag.
            const bool filled = alive != nullptr && alive->areChildrenBuilt();
            publishEmptyWorkArea (PatchInfoFromTree::kOnlineSet);
            return filled;
        }

        case SP_TreeItem::kOnlineSet:
        case SP_TreeItem::kOnlineSetMissing:
        {
            if (treeView != nullptr)
                treeView->repaint();
            auto* set = dynamic_cast<SP_TreeItemOnlineFile*> (item);
            if (set != nullptr && ! set->wasDownloadAttempted())
            {
                downloadOnlineSet (set);
                if (auto* live = dynamic_cast<SP_TreeItemOnlineFile*> (alive.get()))
                    live->setDownloadAttempted();
            }
            if (alive != nullptr)
                publishOnlineItem (alive);
            else
                publishEmptyWorkArea (PatchInfoFromTree::kOnlineSet);
            return true;
        }

        default:
            return true;
    }
}

PatchSet* SectionPatchTree::downloadOnlineSet (SP_TreeItem* item)
{
    auto* set = dynamic_cast<SP_TreeItemOnlineFile*> (item);
    if (set == nullptr)
        return nullptr;

    const juce::WeakReference<SP_TreeItem> alive (item);
    const auto entry = *set->getFileInfo();
    const int flags = set->getModelFlags();

    onlineBusy = true;
    set->setPath ({});
    auto result = OnlineSetDownload::download (onlineManager, entry, flags, [this] (ProgressWindowListener& job)
    {
        return controller.runProgressWindow ({}, job);
    });
    onlineBusy = false;

    // Back on the message thread with the window gone and the thread joined: the item takes what
    // the download brought, if it is still there.
    set = dynamic_cast<SP_TreeItemOnlineFile*> (alive.get());
    if (set != nullptr && result.succeeded)
    {
        auto first = std::unique_ptr<PatchSet> (result.sets.isEmpty() ? nullptr : result.sets.removeAndReturn (0));
        if (first != nullptr)
        {
            // The work area lets go of the copy it may show before the copy goes.
            const bool shown = set->getPatchSet() != nullptr && set->getPatchSet() == publishedSet;
            if (shown)
                clearWorkAreaPatchSet();
            set->setOwnedPatchSet (std::move (first));
            if (shown)
                republishIfReleased();
        }
        set->setPath (result.paths[0]);
        set->setDownloaded (true);

        DirectoryManager* onlineLibrary = calls().getOnlineLibraryRoot();
        if (onlineLibrary != nullptr)
            onlineLibrary->rescan();
    }

    // Only this download's own failure is reported (a file refused or not fetched); a file that
    // could not be written stops the download without a message.
    if (result.failedFiles > 0)
    {
        showMessage (WebDirectoryManager::kNotConnectKey);
        onlineFailed = true;
        repaint();
        triggerAsyncUpdate();
    }

    set = dynamic_cast<SP_TreeItemOnlineFile*> (alive.get());
    return set != nullptr ? set->getPatchSet() : nullptr;
}

void SectionPatchTree::publishOnlineItem (SP_TreeItem* item)
{
    Publication p;
    p.sourceKind = PatchInfoFromTree::kOnlineSet;
    p.onlineName = isOnlineSetKind (item->getKind()) ? onlineLocationText (item) : juce::String();
    if (item->getKind() == SP_TreeItem::kOnlineSet && item->getPatchSet() != nullptr)
    {
        p.set = item->getPatchSet();
        p.downloaded = true;
    }
    publishWorkArea (p);
}

juce::String SectionPatchTree::onlineLocationText (SP_TreeItem* item) const
{
    if (item == nullptr)
        return {};
    return LocalizeManager::getInstance()->getString (modelCheckKeyOf (item->getModelFlags())) + " > " + item->getName();
}

//==============================================================================
void SectionPatchTree::deleteOnlineItemsBelow (SP_TreeItem* parent)
{
    if (parent == nullptr || parent->getNumSubItems() == 0)
        return;

    for (auto* key : { &clipboardKey, &renameKey, &currentKey })
        if (auto* named = key->findIn (rootItem.get()); named != nullptr && named->isInside (parent))
            key->clear();

    bool shown = false;
    std::function<void (juce::TreeViewItem*)> look = [&] (juce::TreeViewItem* i)
    {
        for (int k = 0; k < i->getNumSubItems(); ++k)
        {
            auto* sub = dynamic_cast<SP_TreeItem*> (i->getSubItem (k));
            if (sub != nullptr && sub->getPatchSet() != nullptr && sub->getPatchSet() == publishedSet)
                shown = true;
            look (i->getSubItem (k));
        }
    };
    look (parent);

    if (shown)
        clearWorkAreaPatchSet();
    parent->clearSubItems();
    if (shown)
        republishIfReleased();
}

void SectionPatchTree::resetOnlineRootAfterFailure()
{
    onlineFailed = false;
    if (onlineRoot == nullptr)
        return;
    onlineRoot->setOpen (false);
    deleteOnlineItemsBelow (onlineRoot);
    addOnlineModelFolders (onlineRoot);
    selectAndShowItem (pcRoot);
}
} // namespace T913
