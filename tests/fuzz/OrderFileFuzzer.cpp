// Feeds arbitrary bytes to the library's order-file reader as a folder's "OrderInf.xml", reading
// both of its lists, then orders a few items by what was read. Besides the sanitizers' checks it
// traps when a name is read twice, names a path outside the folder, or ordering loses an item.
#include "FuzzSupport.h"

#include "libraryfolders/LibraryFileOps.h"
#include "libraryfolders/OrderFile.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace
{
struct Item
{
    juce::File file;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    namespace orderfile = T913::orderfile;
    static const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                   .getNonexistentChildFile ("tp-fuzz-order", "", false);
    folder.createDirectory();
    folder.getChildFile (orderfile::kFileName).replaceWithData (data, size);

    for (auto* path : { orderfile::kFolderListPath, orderfile::kPatchListPath, orderfile::kLegacyPatchListPath })
    {
        juce::StringArray names;
        orderfile::readNames (folder, path, names);
        juce::StringArray unique (names);
        unique.removeDuplicates (false);
        tpfuzz::check (unique.size() == names.size());

        juce::OwnedArray<Item> items;
        for (auto& n : juce::StringArray { "A", "b", "C.r9a", "d" })
            items.add (new Item { folder.getChildFile (n) });
        for (int i = 0; i < juce::jmin (4, names.size()); ++i)
        {
            const auto child = T913::libraryfiles::childOf (folder, names[i]);
            tpfuzz::check (child == juce::File() || child.isAChildOf (folder));
            items.add (new Item { child });
        }
        const int before = items.size();
        orderfile::applyOrder (items, folder, names, [] (const Item& item) { return item.file.getFullPathName(); });
        tpfuzz::check (items.size() == before);
    }
    return 0;
}
