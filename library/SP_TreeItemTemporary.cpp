/*
 * Shows a file named on the command line as a temporary group in the tree, and cleans the
 * Temporary folder. createTemporaryRoot takes the first path of the command line, turns a single
 * patch into a group file if need be, loads the group and hangs it under a new root. The group
 * belongs to its tree item and lies outside the library.
 */
#include "library/SP_TreeItemTemporary.h"

#include "base/AppPaths.h"
#include "controller/ControllerCalls.h"
#include "base/ModelTables.h"
#include "base/TextHelpers.h"
#include "controller/InstController.h"
#include "core/PatchSet.h"
#include "guiservices/LocalizeManager.h"
#include "library/AreaNames.h"
#include "library/SectionPatchTree.h"
#include "libraryfolders/PatchManager.h"
#include "platform/FileSystem.h"

namespace T913
{
SP_TreeItemTemoraryRoot::SP_TreeItemTemoraryRoot (SectionPatchTree* panel, SP_TreeListener* l, const TreeIcons& icons)
    : SP_TreeItem (panel, LocalizeManager::getInstance()->getString ("Tree/TreeRoot/Temporary"), kKey, true, l, icons)
{
    kind = kTemporaryRoot;
    hasOpenCloseButton = true;
    icon = iconAt (icons, 11);
}

//==============================================================================
SP_TreeItemFileTemporary::SP_TreeItemFileTemporary (SectionPatchTree* panel, std::unique_ptr<PatchSet> set,
                                                    SP_TreeListener* l, const TreeIcons& icons)
    : SP_TreeItemFile (panel, set->name, set->filePath, (int) set->getModelFlags(), l, icons),
      ownedSet (std::move (set))
{
    // The base read the name, path and model before ownedSet took the group, because bases are
    // initialised before members. The set passed in must therefore not be null.
    inLibrary = false;
    renamable = false;
    setPatchSet (ownedSet.get());
}

SP_TreeItemFileTemporary::~SP_TreeItemFileTemporary()
{
    // The body runs before the members are destroyed, so the base lets go of the group while it
    // still exists.
    setPatchSet (nullptr);
}

void SP_TreeItemFileTemporary::updateMenuEnables()
{
    SP_TreeItem::updateMenuEnables();
    enableEntries ({ 2002, 2006 });
}

void clearTemporaryFolder (const juce::String& keptFile)
{
    const auto folder = AppPaths::getTemporaryFolder (true);
    if (! folder.isDirectory())
        return;
    // Only the program's own folder is cleaned: a link put in its place (or a path that leads out
    // of the user's data folder) would have the clean-up delete the loose files of another.
    if (! platform::isRealFolderInside (folder, AppPaths::getUserDataFolder()))
    {
        juce::Logger::writeToLog ("The Temporary folder is not cleaned: it is a link or lies outside the user's data folder: "
                                  + folder.getFullPathName());
        return;
    }
    // An empty or relative keptFile becomes an empty File, which equals none of the files found,
    // so nothing is spared.
    const juce::File kept (juce::File::isAbsolutePath (keptFile) ? juce::File (keptFile) : juce::File());
    // The search is not recursive and finds files only, so subfolders and their contents stay.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (file != kept)
            file.deleteFile();
}

//==============================================================================
juce::String SectionPatchTree::commandLineFile() const
{
    juce::String line = calls().getCommandLine();
    juce::StringArray paths;
    appendLongPathName (line.trim(), paths);
    // Further paths on the command line are ignored.
    return paths.isEmpty() ? juce::String() : paths[0];
}

SP_TreeItem* SectionPatchTree::createTemporaryRoot (int& modelFlags)
{
    auto path = commandLineFile();
    if (path.isEmpty() || ! juce::File (path).existsAsFile())
        return nullptr;

    if (PatchManager::isPatchFile (path))
    {
        juce::String converted;
        // If the conversion fails, path still names the patch file, and the load below decides
        // whether there is anything to show.
        if (convertPatchFileToGroup (path, converted))
            path = converted;
    }

    auto set = PatchManager::loadPatchSetFile (path);
    if (set == nullptr)
        return nullptr;
    // Added to the bits the caller already has, and only once the group has loaded.
    modelFlags |= (int) set->getModelFlags();

    auto* root = new SP_TreeItemTemoraryRoot (this, this, itemIcons);
    root->addSubItem (new SP_TreeItemFileTemporary (this, std::move (set), this, itemIcons));
    return root;
}

bool SectionPatchTree::convertPatchFileToGroup (const juce::String& patchFile, juce::String& groupPath)
{
    auto flags = modelFlagsFromPatchExtension (patchFile);
    // Keeps only the lowest set bit: 12 (binary 1100) minus 1 is 1011, and clearing those bits
    // leaves 0100, which is 4. Zero stays zero and is refused next.
    flags &= ~(flags - 1);   // a family's first model
    if (flags == 0)
        return false;

    PatchSet set (flags);
    const auto folder = AppPaths::getConvertedFolder (true);
    const auto extension = PatchManager::groupExtensionOf (flags);
    const auto name = uniqueNumberedName ("Converted", folder.getFullPathName(), extension);
    // An empty name means there is no file name to save under, so the patch is not even read.
    if (name.isEmpty() || ! set.loadPatchFile (patchFile, 0))
        return false;

    // The group is labelled after the patch file, while its file on disk gets the numbered
    // "Converted" name.
    set.name = juce::File (patchFile).getFileNameWithoutExtension();
    const auto path = folder.getChildFile (name + "." + extension).getFullPathName();
    if (! saveSetToFile (&set, path, false))
        return false;
    // Set only after the file was saved, so on every failure the caller's string is unchanged.
    groupPath = path;
    return true;
}
} // namespace T913
