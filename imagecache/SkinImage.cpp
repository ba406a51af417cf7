/*
 * Resolves a folder and image name to an archive folder and member name, looks that up in the
 * cache tree and, on a miss, reads the archive and stores the image in the folder's node. The
 * look-up, the read and the insertion share one hold of the cache lock, so a second thread asking
 * for the same image waits and then finds it cached.
 */
#include "imagecache/SkinImage.h"

#include "base/AppPaths.h"
#include "base/ArchiveImage.h"
#include "base/ModelTables.h"
#include "base/ProblemLog.h"
#include "imagecache/FlyWeight.h"

namespace T913
{
juce::String commonImageFolder (juce::uint32 modelFlags)
{
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? row->commonSkinFolder : "Common";
}

juce::Image* loadSkinImage (const juce::String& folder, const juce::String& name, juce::uint32 modelFlags)
{
    static constexpr const char* commonPrefix = "Common:";
    static constexpr int commonPrefixLength = 7;

    auto archiveFolder = folder;
    auto imageName = name;

    if (name.startsWith (commonPrefix))
    {
        archiveFolder = commonImageFolder (modelFlags);
        // The length must match the prefix: "Common:knob" leaves "knob", which becomes "knob.png"
        // below.
        imageName = name.substring (commonPrefixLength);
    }

    if (! imageName.containsChar ('.'))
        imageName << ".png";

    juce::File path;
    juce::String problem;
    {
        const juce::ScopedLock sl (FlyWeight::getLock());
        auto* cache = FlyWeight::getInstance();

        if (cache == nullptr)
            return nullptr;

        auto* node = cache->findNode (archiveFolder);

        if (auto* cached = node->getImage (imageName))
            return cached;

        path = AppPaths::getArchiveMemberPath (modelFlags, archiveFolder, imageName);

        // No path means nothing to read, and this return writes no log line.
        if (path == juce::File())
            return nullptr;

        if (auto image = AppPaths::readArchiveImage (path, &problem))
        {
            // The pointer is taken before the move, which leaves the local owner empty.
            auto* stored = image.get();
            node->putImage (imageName, std::move (image));
            return stored;
        }
    }

    // A damaged or missing image is drawn as nothing; the log names the archive and the member
    // once (the cache lock is a leaf, so the line is written after it).
    ProblemLog::writeOnce (path.getFullPathName(),
                           "Skin image skipped: " + path.getFullPathName() + " (" + problem + ")");
    return nullptr;
}
} // namespace T913
