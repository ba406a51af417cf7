#pragma once

#include "libraryfolders/LibraryFileOps.h"

#include <juce_core/juce_core.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

// The order file "OrderInf.xml" that every library folder keeps: the user's order of the
// folder's subfolders and patch groups, by name. Any thread, one folder's file at a time (the
// library's group readers apply the patch order on their own threads).
namespace T913::orderfile
{
inline constexpr const char* kFileName = "OrderInf.xml";
/** Element paths below the document element "OrderList". */
inline constexpr const char* kFolderListPath = "DirectoryListOrder/DirectoryList";
inline constexpr const char* kPatchListPath = "PatchListOrder/PatchList";
/** Older files keep the patch list directly under the document element; only read. */
inline constexpr const char* kLegacyPatchListPath = "PatchList";

/** Order files hold one short entry per item; anything larger is not an order file. */
inline constexpr juce::int64 kMaxFileBytes = 8 * 1024 * 1024;
inline constexpr int kMaxEntries = 100000;

/** Reads the names of the "Path" elements below the element path of the folder's order file, in
    document order, each name once (its first place counts) and only names that can stand for an
    entry of the folder. False, with `names` empty, when the folder has no order file, the file is
    too large, does not parse, carries a document type, or lacks the element. */
bool readNames (const juce::File& folder, const juce::String& elementPath, juce::StringArray& names);

/** The order document: the folder names, then the patch-group file names. */
juce::String buildDocument (const juce::StringArray& folderNames, const juce::StringArray& groupNames);

/** Writes the order document into the folder, replacing the old file whole or not at all. */
bool write (const juce::File& folder, const juce::StringArray& folderNames, const juce::StringArray& groupNames);

/** Puts the items that the names stand for first, in the names' order, and leaves every other
    item in its order behind them. An item stands for a name when keyOf (item) is exactly the
    path of that name in `folder`; of several items with one key only the first moves. */
template <typename Item, typename KeyOf>
void applyOrder (juce::OwnedArray<Item>& items, const juce::File& folder,
                 const juce::StringArray& names, KeyOf keyOf)
{
    if (names.isEmpty() || items.size() < 2)
        return;

    std::unordered_map<juce::String, int> rankOfKey;
    for (int i = 0; i < names.size(); ++i)
        rankOfKey.emplace (libraryfiles::childOf (folder, names[i]).getFullPathName(), i);

    std::vector<std::pair<int, Item*>> named;
    std::vector<Item*> rest;
    std::unordered_set<juce::String> moved;
    for (auto* item : items)
    {
        const auto key = keyOf (*item);
        const auto found = rankOfKey.find (key);
        if (found != rankOfKey.end() && moved.insert (key).second)
            named.emplace_back (found->second, item);
        else
            rest.push_back (item);
    }

    std::sort (named.begin(), named.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
    items.clear (false);
    for (auto& entry : named)
        items.add (entry.second);
    for (auto* item : rest)
        items.add (item);
}
} // namespace T913::orderfile
