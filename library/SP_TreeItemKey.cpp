/*
 * Finds tree items again by path and carries their open state over a rebuild: takeFrom copies a
 * subtree into nested records, and applyTo later walks the new items beside those records, pairing
 * them by path.
 */
#include "library/SP_TreeItemKey.h"

#include "library/SP_TreeItem.h"

namespace T913
{
void SP_TreeItemKey::setFrom (const SP_TreeItem* item)
{
    path = item != nullptr ? item->getPath() : juce::String();
}

SP_TreeItem* SP_TreeItemKey::findIn (juce::TreeViewItem* root) const
{
    return findItemByPath (root, path);
}

SP_TreeItem* findItemByPath (juce::TreeViewItem* from, const juce::String& path)
{
    if (from == nullptr || path.isEmpty())
        return nullptr;
    if (auto* item = dynamic_cast<SP_TreeItem*> (from); item != nullptr && item->getPath() == path)
        return item;
    for (int i = 0; i < from->getNumSubItems(); ++i)
        if (auto* found = findItemByPath (from->getSubItem (i), path))
            return found;
    return nullptr;
}

void SP_TreeOpennessInfo::takeFrom (juce::TreeViewItem& item)
{
    // Old child records go first, so a record can be filled repeatedly.
    children.clear();
    open = item.isOpen();
    path = {};
    if (auto* treeItem = dynamic_cast<SP_TreeItem*> (&item))
        path = treeItem->getPath();
    for (int i = 0; i < item.getNumSubItems(); ++i)
        children.add (new SP_TreeOpennessInfo())->takeFrom (*item.getSubItem (i));
}

void SP_TreeOpennessInfo::applyTo (juce::TreeViewItem& item) const
{
    auto* treeItem = dynamic_cast<SP_TreeItem*> (&item);
    // A mismatch ends the descent: if a folder's path changed since takeFrom, it and everything
    // below it keep their present state.
    if (treeItem == nullptr || treeItem->getPath() != path)
        return;

    // Opening may build the item's children (the PC root fills itself), so they are read after.
    item.setOpen (open);
    for (int i = 0; i < item.getNumSubItems(); ++i)
        if (auto* sub = dynamic_cast<SP_TreeItem*> (item.getSubItem (i)))
            for (auto* child : children)
                if (child->path == sub->getPath())
                    child->applyTo (*sub);
}
} // namespace T913
