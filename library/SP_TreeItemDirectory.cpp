/*
 * Turns the tree's actions on library folders and patch-group files into calls on
 * DirectoryManager. Nothing here keeps a folder pointer: each operation starts from the library
 * root it is given, finds the folder by path and then creates, imports, inserts or deletes there.
 * A folder item looks up its own key, a file item the part of its key before the last separator,
 * and both use the helpers in libraryitems. A missing root or folder travels down the chain as
 * null and ends as null or false.
 */
#include "library/SP_TreeItemDirectory.h"

#include "core/PatchSet.h"
#include "libraryfolders/DirectoryManager.h"

namespace T913
{
namespace libraryitems
{
DirectoryManager* folderAt (DirectoryManager* libraryRoot, const juce::String& folderPath)
{
    // A null root passes through as a null folder, so callers need to test only the result.
    return libraryRoot != nullptr ? libraryRoot->findFolder (folderPath) : nullptr;
}

DirectoryManager* createFolderIn (DirectoryManager* folder)
{
    return folder != nullptr ? folder->createNewFolder() : nullptr;
}

PatchSet* createGroupIn (DirectoryManager* folder, juce::String& newPath, int modelFlags)
{
    // On failure newPath is left untouched, so it means something only when a group is returned.
    if (folder == nullptr || ! folder->createNewPatchGroup ((juce::uint32) modelFlags))
        return nullptr;
    folder->saveOrder();
    // The new group is taken to be the last of the folder's sets. This counts on
    // createNewPatchGroup appending it and on saveOrder leaving it at the end.
    auto* set = folder->getPatchSets().getLast();
    newPath = set->filePath;
    return set;
}
} // namespace libraryitems

//==============================================================================
DirectoryManager* SP_TreeItemLibraryFolder::ownFolder (DirectoryManager* root) const
{
    // The creating, importing and inserting methods below reach their folder through this virtual,
    // so a subclass that stands for another folder overrides only this.
    return libraryitems::folderAt (root, key);
}

DirectoryManager* SP_TreeItemLibraryFolder::createNewFolder (DirectoryManager* root)
{
    return libraryitems::createFolderIn (ownFolder (root));
}

PatchSet* SP_TreeItemLibraryFolder::createNewPatchGroup (DirectoryManager* root, juce::String& newPath, int flags)
{
    return libraryitems::createGroupIn (ownFolder (root), newPath, flags);
}

bool SP_TreeItemLibraryFolder::importFile (DirectoryManager* root, const juce::String& path)
{
    auto* folder = ownFolder (root);
    return folder != nullptr && folder->addPatchSetFile (path);
}

bool SP_TreeItemLibraryFolder::insertPatchGroup (DirectoryManager* root, const juce::String& path, int index)
{
    auto* folder = ownFolder (root);
    return folder != nullptr && folder->insertPatchSetFile (path, index);
}

void SP_TreeItemLibraryFolder::enableFolderEntries (std::initializer_list<int> popupIds)
{
    SP_TreeItem::updateMenuEnables();
    enableEntries (popupIds);
    // The listener is asked at every update, so entry 2003 follows its answer at that moment.
    if (listener != nullptr && listener->canPasteInto (this))
        enableEntries ({ 2003 });
}

//==============================================================================
SP_TreeItemDirectory::SP_TreeItemDirectory (SectionPatchTree* panel, const juce::String& folderName,
                                            const juce::String& folderPath, SP_TreeListener* l, const TreeIcons& icons)
    : SP_TreeItemLibraryFolder (panel, folderName, folderPath, true, l, icons)
{
    kind = kFolder;
    renamable = true;
    hasOpenCloseButton = true;
    icon = iconAt (icons, 12);
}

void SP_TreeItemDirectory::updateMenuEnables()
{
    // Differs from the list of a file item in one entry: 2007 here, 2006 there.
    enableFolderEntries ({ 2000, 2001, 2002, 2009, 2004, 2005, 2007 });
}

bool SP_TreeItemDirectory::removeFromLibrary (DirectoryManager* root)
{
    auto* folder = ownFolder (root);
    if (folder == nullptr)
        return false;
    // The parent does the deleting, so folder must not be used after this call.
    if (auto* parent = folder->getParent())
        parent->deleteChildFolder (folder);
    return true;
}

//==============================================================================
SP_TreeItemFile::SP_TreeItemFile (SectionPatchTree* panel, const juce::String& groupName, const juce::String& filePath,
                                  int flags, SP_TreeListener* l, const TreeIcons& icons)
    : SP_TreeItem (panel, groupName, filePath, true, l, icons)
{
    kind = kGroupFile;
    renamable = true;
    modelFlags = flags;
    icon = iconAt (icons, 13);
}

juce::String SP_TreeItemFile::getParentFolderPath() const
{
    // With "/" as separator, the key "/lib/Blues/Solo.x" gives "/lib/Blues". A key without any
    // separator comes back whole.
    return key.upToLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
}

void SP_TreeItemFile::updateMenuEnables()
{
    SP_TreeItem::updateMenuEnables();
    enableEntries ({ 2000, 2001, 2002, 2009, 2004, 2005, 2006 });
}

void SP_TreeItemFile::setName (const juce::String& newName)
{
    SP_TreeItem::setName (newName);
    // The label changes even when the item has no group; only the group's own name depends on one
    // being set.
    if (auto* set = getPatchSet())
        set->name = newName;
}

void SP_TreeItemFile::itemDoubleClicked (const juce::MouseEvent& e)
{
    auto* set = getPatchSet();
    // An item without a group ignores the double click as well, not only one whose group comes
    // from a Preset Area.
    if (set == nullptr || set->isPresetArea())
        return;
    SP_TreeItem::itemDoubleClicked (e);
}

DirectoryManager* SP_TreeItemFile::createNewFolder (DirectoryManager* root)
{
    return libraryitems::createFolderIn (libraryitems::folderAt (root, getParentFolderPath()));
}

PatchSet* SP_TreeItemFile::createNewPatchGroup (DirectoryManager* root, juce::String& newPath, int flags)
{
    return libraryitems::createGroupIn (libraryitems::folderAt (root, getParentFolderPath()), newPath, flags);
}

bool SP_TreeItemFile::removeFromLibrary (DirectoryManager* root, bool writeOrder)
{
    auto* folder = libraryitems::folderAt (root, getParentFolderPath());
    if (folder == nullptr || ! folder->removePatchSet (getPatchSet()))
        return false;
    // Done only after the removal succeeded, so a failed removal leaves the item with its group.
    setPatchSet (nullptr);
    // Written after the removal, so the saved order reflects the folder without the group. With
    // writeOrder false the order file waits for a later saveOrder.
    if (writeOrder)
        folder->saveOrder();
    return true;
}

bool SP_TreeItemFile::removeFromLibrary (DirectoryManager* root)
{
    return removeFromLibrary (root, true);
}
} // namespace T913
