#pragma once

#include "library/SP_TreeItemDirectory.h"

namespace T913
{
/** The root of the PC library in the tree (kind 200): its folders and patch-group files below
    it, built on its first click or opening. The key is the PC library folder, made when missing;
    everything it makes goes into the library root itself. Message thread. */
class SP_TreeItemPC : public SP_TreeItemLibraryFolder
{
public:
    SP_TreeItemPC (SectionPatchTree* panel, SP_TreeListener* listener, const TreeIcons& icons);

    void updateMenuEnables() override;

protected:
    DirectoryManager* ownFolder (DirectoryManager* libraryRoot) const override   { return libraryRoot; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_TreeItemPC)
};
} // namespace T913
