#include "library/LibraryTreeFamilies.h"

#include <algorithm>

namespace T913
{
// The tree's descriptors of the families, one in each family's file.
#define TP_MODEL_FAMILY(Name, key) const LibraryTreeFamily& libraryTreeFamily##Name();
#include "base/ModelFamilies.def"

// The one list of the tree's families, in the registry's order.
const std::vector<const LibraryTreeFamily*>& libraryTreeFamilies()
{
    static const std::vector<const LibraryTreeFamily*> families {
       #define TP_MODEL_FAMILY(Name, key) &libraryTreeFamily##Name(),
       #include "base/ModelFamilies.def"
    };
    return families;
}

const std::vector<OnlineFolderRow>& onlineModelFolders()
{
    static const std::vector<OnlineFolderRow> folders = []
    {
        std::vector<OnlineFolderRow> all;
        for (auto* family : libraryTreeFamilies())
            all.insert (all.end(), family->onlineFolders.begin(), family->onlineFolders.end());
        // Stable, so folders with the same check bit keep their family order.
        std::stable_sort (all.begin(), all.end(),
                          [] (const OnlineFolderRow& a, const OnlineFolderRow& b) { return a.checkBit < b.checkBit; });
        return all;
    }();
    return folders;
}

const std::vector<PedalStandIn>& pedalStandIns()
{
    static const std::vector<PedalStandIn> standIns = []
    {
        std::vector<PedalStandIn> all;
        for (auto* family : libraryTreeFamilies())
            all.insert (all.end(), family->pedalStandIns.begin(), family->pedalStandIns.end());
        return all;
    }();
    return standIns;
}

juce::uint32 readPedalStandIns (juce::uint32 modelFlags) noexcept
{
    for (auto& standIn : pedalStandIns())
        if (shareModel (modelFlags, standIn.model))
            modelFlags = (modelFlags & ~standIn.model) | standIn.readAs;
    return modelFlags;
}
} // namespace T913
