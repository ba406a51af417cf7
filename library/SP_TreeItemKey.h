#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class SP_TreeItem;

/** An item of the tree remembered by its path, so that it can be found again after the items
    were rebuilt or a modal loop ran. A value; message thread. */
class SP_TreeItemKey
{
public:
    virtual ~SP_TreeItemKey() = default;

    void setFrom (const SP_TreeItem* item);
    void setPath (const juce::String& newPath)        { path = newPath; }
    void clear()                                      { path = {}; }
    bool isEmpty() const noexcept                     { return path.isEmpty(); }
    const juce::String& getPath() const noexcept      { return path; }

    /** The first SP_TreeItem below and including `root` (depth first, pre-order, sub-items in
        index order) whose path equals the key exactly; null for an empty key or a null root.
        Items of other classes are not matched but are searched below. */
    SP_TreeItem* findIn (juce::TreeViewItem* root) const;

private:
    juce::String path;
};

/** The same search with a path; null for a null item or an empty path. */
SP_TreeItem* findItemByPath (juce::TreeViewItem* from, const juce::String& path);

/** The openness of one subtree, item by item, by path. */
struct SP_TreeOpennessInfo
{
    virtual ~SP_TreeOpennessInfo() = default;

    bool open = false;
    juce::String path;
    juce::OwnedArray<SP_TreeOpennessInfo> children;

    /** Records the item (its openness, its own or the tree's default) and its sub-items. */
    void takeFrom (juce::TreeViewItem& item);
    /** An item whose path is this record's takes its openness; then each sub-item descends into
        every child record of its path. Items without a record keep their state. */
    void applyTo (juce::TreeViewItem& item) const;
};

/** The last item shown for a pedal, by the pedal's id. */
struct TreeMNtoItemInfo
{
    virtual ~TreeMNtoItemInfo() = default;

    int deviceId = -1;
    juce::String key;
};
} // namespace T913
