/*
 * Sets up the PC library's root item, keyed by the patch-group folder, and offers entries 2000,
 * 2001 and 2007, plus 2003 when the listener allows pasting.
 */
#include "library/SP_TreeItemPC.h"

#include "base/AppPaths.h"
#include "guiservices/LocalizeManager.h"

namespace T913
{
SP_TreeItemPC::SP_TreeItemPC (SectionPatchTree* panel, SP_TreeListener* l, const TreeIcons& icons)
    : SP_TreeItemLibraryFolder (panel, LocalizeManager::getInstance()->getString ("Tree/TreeRoot/PC"),
                                AppPaths::getPatchGroupFolder (true).getFullPathName(), true, l, icons)
{
    kind = kPcRoot;
    hasOpenCloseButton = true;
    icon = iconAt (icons, 11);
}

void SP_TreeItemPC::updateMenuEnables()
{
    enableFolderEntries ({ 2000, 2001, 2007 });
}
} // namespace T913
