#pragma once
// PC libraries of R9 patch groups for the benchmarks, built once into a scratch folder that
// later runs reuse (/tmp/tweakpass-bench-libraries, or $TWEAKPASS_BENCH_LIBRARIES): each group's
// patches come from the emulator's patch builder (an emulated R9's memory, the install folder's
// catalogue), written through the program's own group writer. A library counts as built once
// its marker file is there; delete the folder to build them again.
//
// The libraries:
//   r9-10      10 groups of 297 patches in one folder
//   r9-1000    1,000 groups of 297 patches in 100 folders of 10 (about 1.1 GB)
//   r9-20000   20,000 groups of one patch each in one folder
//   r9-copy    one folder "Copied" of 10 groups of 297 patches, the folder the folder-work
//              benchmark copies in
// A benchmark works on a copy of hard links (linkTree), so that nothing it does changes the
// built library.
#include "core/PatchSet.h"
#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "emulator/EmulatedPedals.h"
#include "platform/PlatformEnv.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <unistd.h>

namespace tpbench
{
struct LibraryShape
{
    const char* name;
    int folders;          // 0: the groups lie in the library's root
    int groupsPerFolder;
    int patchesPerGroup;
};

inline constexpr LibraryShape kLibrary10 { "r9-10", 0, 10, 297 };
inline constexpr LibraryShape kLibrary1000 { "r9-1000", 100, 10, 297 };
inline constexpr LibraryShape kLibrary20000 { "r9-20000", 0, 20000, 1 };
inline constexpr LibraryShape kCopiedFolder { "r9-copy", 1, 10, 297 };

inline juce::File libraryStore()
{
    if (const char* given = std::getenv ("TWEAKPASS_BENCH_LIBRARIES"))
        return juce::File (juce::String::fromUTF8 (given));
    return juce::File ("/tmp/tweakpass-bench-libraries");
}

/** The group file with its first `patches` patches only: the group writer writes every slot of
    the model, whatever the count in use, so a smaller group is cut from a whole one. */
inline bool keepFirstPatches (const juce::File& groupFile, int patches)
{
    auto root = juce::parseXML (groupFile);
    auto* list = root != nullptr ? root->getChildByName ("Patches") : nullptr;
    if (list == nullptr || list->getNumChildElements() < patches)
        return false;
    while (list->getNumChildElements() > patches)
        list->removeChildElement (list->getChildElement (list->getNumChildElements() - 1), true);
    return root->writeTo (groupFile);
}

/** One R9 group of `patches` patches from an emulated R9's memory, as its file's bytes. */
inline juce::MemoryBlock r9GroupBytes (int patches, const juce::File& scratch)
{
    ::setenv (T913::platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR, 1);
    T913::AppPaths::resetInstallFolderCache();
    auto pedal = T913::createEmulatedPedal ("R9");
    T913::PatchSet set (T913::kModelR9);
    set.name = "Bench Group";
    for (int i = 0; i < set.getNumSlots(); ++i)
        if (auto* patch = set.getPatch (i))
            patch->editBuf = pedal->getPatch (i);
    set.setCount (patches);
    const auto file = scratch.getChildFile ("template.r9a");
    if (set.saveFile (file).failed() || (patches < set.getNumSlots() && ! keepFirstPatches (file, patches)))
        std::abort();
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    file.deleteFile();
    return bytes;
}

/** The library, built when its marker is missing; its folder. */
inline juce::File benchLibrary (const LibraryShape& shape)
{
    const auto folder = libraryStore().getChildFile (shape.name);
    const auto marker = libraryStore().getChildFile (juce::String (shape.name) + ".built");
    if (marker.existsAsFile() && folder.isDirectory())
        return folder;

    folder.deleteRecursively();
    folder.createDirectory();
    const auto bytes = r9GroupBytes (shape.patchesPerGroup, libraryStore());
    const int folders = juce::jmax (1, shape.folders);
    for (int f = 0; f < folders; ++f)
    {
        const auto into = shape.folders == 0 ? folder
                        : folder.getChildFile (shape.folders == 1 ? juce::String ("Copied") : "Folder " + juce::String (f + 1).paddedLeft ('0', 3));
        into.createDirectory();
        for (int g = 0; g < shape.groupsPerFolder; ++g)
            into.getChildFile ("Group " + juce::String (g + 1).paddedLeft ('0', 5) + ".r9a").replaceWithData (bytes.getData(), bytes.getSize());
    }
    marker.replaceWithText ("built\n");
    return folder;
}

/** Makes `target` a tree of the source's folders whose files are hard links to the source's
    (the same file system): a library to change without copying its bytes. */
inline bool linkTree (const juce::File& source, const juce::File& target)
{
    if (! target.createDirectory().wasOk())
        return false;
    for (const auto& entry : juce::RangedDirectoryIterator (source, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto& from = entry.getFile();
        const auto to = target.getChildFile (from.getFileName());
        if (entry.isDirectory() ? ! linkTree (from, to)
                                : ::link (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) != 0)
            return false;
    }
    return true;
}
} // namespace tpbench
