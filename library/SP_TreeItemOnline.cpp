/*
 * Sets up the online library's root, model folders and patch-set items, and manages which group a
 * set item shows. That group is either borrowed, through setPatchSet, or owned, through
 * setOwnedPatchSet; both let an owned one go before taking the next, so the base never points at a
 * deleted group.
 */
#include "library/SP_TreeItemOnline.h"

#include "core/PatchSet.h"

namespace T913
{
namespace
{
// The entries of the tree's icon list the online items draw.
constexpr int kIconModelFolder = 12;
constexpr int kIconDownloaded = 13;
constexpr int kIconOnlineRoot = 14;
constexpr int kIconNotDownloaded = 17;
} // namespace

SP_TreeItemOnlineRoot::SP_TreeItemOnlineRoot (SectionPatchTree* panel, const juce::String& label, SP_TreeListener* l,
                                              const TreeIcons& icons)
    : SP_TreeItem (panel, label, kKey, true, l, icons)
{
    kind = kOnlineRoot;
    hasOpenCloseButton = true;
    inLibrary = false;
    icon = iconAt (icons, kIconOnlineRoot);
}

//==============================================================================
SP_TreeItemOnlineMachineType::SP_TreeItemOnlineMachineType (SectionPatchTree* panel, const juce::String& label,
                                                            const juce::String& itemKey, int flags, SP_TreeListener* l,
                                                            const TreeIcons& icons)
    : SP_TreeItem (panel, label, itemKey, true, l, icons)
{
    kind = kOnlineModelFolder;
    hasOpenCloseButton = true;
    inLibrary = false;
    modelFlags = flags;
    icon = iconAt (icons, kIconModelFolder);
}

//==============================================================================
SP_TreeItemOnlineFile::SP_TreeItemOnlineFile (SectionPatchTree* panel, const juce::String& path, const juce::String& label,
                                              int flags, SP_TreeListener* l, const TreeIcons& icons)
    : SP_TreeItem (panel, label, path, true, l, icons),
      downloadedIcon (iconAt (icons, kIconDownloaded)),
      missingIcon (iconAt (icons, kIconNotDownloaded))
{
    // A new item counts as not downloaded until setDownloaded says otherwise; both icons are
    // fetched beforehand, so switching needs no icon list.
    kind = kOnlineSetMissing;
    inLibrary = false;
    modelFlags = flags;
    icon = missingIcon;
}

SP_TreeItemOnlineFile::~SP_TreeItemOnlineFile()
{
    releaseOwnedPatchSet();
}

void SP_TreeItemOnlineFile::updateMenuEnables()
{
    SP_TreeItem::updateMenuEnables();
    enableEntries ({ 2002, 2006 });
}

void SP_TreeItemOnlineFile::setPatchSet (PatchSet* set)
{
    releaseOwnedPatchSet();
    SP_TreeItem::setPatchSet (set);
}

void SP_TreeItemOnlineFile::setDownloaded (bool on)
{
    // The flag, kind and icon change together here and must stay in step.
    downloaded = on;
    kind = on ? kOnlineSet : kOnlineSetMissing;
    icon = on ? downloadedIcon : missingIcon;
}

void SP_TreeItemOnlineFile::setOwnedPatchSet (std::unique_ptr<PatchSet> set)
{
    releaseOwnedPatchSet();
    ownedSet = std::move (set);
    SP_TreeItem::setPatchSet (ownedSet.get());
}

void SP_TreeItemOnlineFile::releaseOwnedPatchSet()
{
    // With nothing owned, a borrowed group stays in place.
    if (ownedSet == nullptr)
        return;
    // The base's version is called by name because this class's override calls
    // releaseOwnedPatchSet again, which would recurse without end while ownedSet is still set. The
    // pointer is cleared before the group is deleted.
    SP_TreeItem::setPatchSet (nullptr);
    ownedSet.reset();
}
} // namespace T913
