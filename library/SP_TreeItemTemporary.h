#pragma once

#include "library/SP_TreeItemDirectory.h"

#include <memory>

namespace T913
{
/** The root of the file the program was started with (kind 700, key "__TEMPORARY__"): outside
    the library, offers nothing, takes nothing. Message thread. */
class SP_TreeItemTemoraryRoot : public SP_TreeItem
{
public:
    SP_TreeItemTemoraryRoot (SectionPatchTree* panel, SP_TreeListener* listener, const TreeIcons& icons);

    static constexpr const char* kKey = "__TEMPORARY__";

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_TreeItemTemoraryRoot)
};

/** The group file of the Temporary area: may be viewed, copied into the library and exported;
    never renamed, deleted or changed in the tree. It owns its group, which belongs to no folder.
    Message thread. */
class SP_TreeItemFileTemporary : public SP_TreeItemFile
{
public:
    SP_TreeItemFileTemporary (SectionPatchTree* panel, std::unique_ptr<PatchSet> set, SP_TreeListener* listener,
                              const TreeIcons& icons);
    ~SP_TreeItemFileTemporary() override;

    bool acceptsPatches() const override                   { return false; }
    bool acceptsPatchGroups() const override               { return false; }
    bool isWritable() const override                       { return true; }
    bool isFolder() const override                         { return false; }
    void updateMenuEnables() override;
    void itemDoubleClicked (const juce::MouseEvent&) override {}

    DirectoryManager* createNewFolder (DirectoryManager*) override                          { return nullptr; }
    PatchSet* createNewPatchGroup (DirectoryManager*, juce::String&, int) override          { return nullptr; }
    bool removeFromLibrary (DirectoryManager*, bool) override                               { return false; }
    bool removeFromLibrary (DirectoryManager*) override                                     { return false; }

private:
    std::unique_ptr<PatchSet> ownedSet;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_TreeItemFileTemporary)
};

/** Deletes every file lying directly in the Temporary folder (its subfolders and their files
    stay), except the file kept (the one the program was started with). */
void clearTemporaryFolder (const juce::String& keptFile);
} // namespace T913
