#pragma once

#include "library/SP_TreeItem.h"

namespace T913
{
/** What the PC root and the library's folders share: each stands for a folder of the library,
    takes groups and folders, and makes new ones there. Message thread. */
class SP_TreeItemLibraryFolder : public SP_TreeItem
{
public:
    using SP_TreeItem::SP_TreeItem;

    bool acceptsPatchGroups() const override               { return true; }
    bool isWritable() const override                       { return true; }
    bool isFolder() const override                         { return true; }

    DirectoryManager* createNewFolder (DirectoryManager* libraryRoot) override;
    PatchSet* createNewPatchGroup (DirectoryManager* libraryRoot, juce::String& newPath, int modelFlags) override;
    bool importFile (DirectoryManager* libraryRoot, const juce::String& path) override;
    bool insertPatchGroup (DirectoryManager* libraryRoot, const juce::String& path, int index) override;

protected:
    /** The library folder the item stands for; null when the library holds none. */
    virtual DirectoryManager* ownFolder (DirectoryManager* libraryRoot) const;
    /** The popup entries, paste only when the panel can paste into the item. */
    void enableFolderEntries (std::initializer_list<int> popupIds);
};

/** A folder of the PC library (kind 300): key = its absolute path, label = its name. Every
    change goes through the library folder that the key names. Message thread. */
class SP_TreeItemDirectory : public SP_TreeItemLibraryFolder
{
public:
    SP_TreeItemDirectory (SectionPatchTree* panel, const juce::String& name, const juce::String& folderPath,
                          SP_TreeListener* listener, const TreeIcons& icons);

    juce::var getDragSourceDescription() override         { return key; }
    void updateMenuEnables() override;
    /** Deletes the folder with everything in it (through its parent folder); true whenever the
        folder was found. */
    bool removeFromLibrary (DirectoryManager* libraryRoot) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_TreeItemDirectory)
};

/** A patch-group file (kind 400): key = the file's absolute path, label = the group's name, the
    group itself (not owned) = the set of the library folder. The Temporary area's files are of
    this class too, outside the library (isInLibrary false). Message thread. */
class SP_TreeItemFile : public SP_TreeItem
{
public:
    SP_TreeItemFile (SectionPatchTree* panel, const juce::String& name, const juce::String& filePath,
                     int modelFlags, SP_TreeListener* listener, const TreeIcons& icons);

    /** The key up to its last separator. */
    juce::String getParentFolderPath() const;

    juce::var getDragSourceDescription() override         { return key; }
    bool acceptsPatches() const override                   { return true; }
    bool isWritable() const override                       { return true; }
    void updateMenuEnables() override;
    /** The label, and the name of the group with it. */
    void setName (const juce::String& newName) override;
    /** A group read from a Preset Area is never renamed; otherwise as every item. */
    void itemDoubleClicked (const juce::MouseEvent& e) override;

    /** New folders and groups go into the folder of the file. */
    DirectoryManager* createNewFolder (DirectoryManager* libraryRoot) override;
    PatchSet* createNewPatchGroup (DirectoryManager* libraryRoot, juce::String& newPath, int modelFlags) override;
    /** Deletes the file and its group from the folder (the item's group is null afterwards);
        with writeOrder the folder's order file is written. */
    bool removeFromLibrary (DirectoryManager* libraryRoot, bool writeOrder) override;
    bool removeFromLibrary (DirectoryManager* libraryRoot) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_TreeItemFile)
};

/** The operations the PC items run in the folder they stand for. Null or false when the library
    root is missing or holds no folder of that path. */
namespace libraryitems
{
DirectoryManager* folderAt (DirectoryManager* libraryRoot, const juce::String& folderPath);
/** "New Folder nnn" in the folder. */
DirectoryManager* createFolderIn (DirectoryManager* folder);
/** "New Patch Group nnn" of the model in the folder, which then writes its order file; the new
    group and its path. */
PatchSet* createGroupIn (DirectoryManager* folder, juce::String& newPath, int modelFlags);
} // namespace libraryitems
} // namespace T913
