/*
 * Builds the paths of the install tree and of the user's data tree, and makes the first-run copies
 * from one to the other. Paths below the install folder start at one cached look-up and pass
 * through childInside, so an empty File at one step stays empty to the end. User paths start at
 * the Documents folder and go through userFolder, which creates them on request. The setting and
 * patch-group folders do their own creation, because one is filled with defaults and the other
 * reports failure.
 */
#include "AppPaths.h"

#include "base/ModelTables.h"
#include "platform/InstallLocation.h"
#include "platform/RegularFiles.h"
#include "base/AppSetting.h"
#include "base/WholeFileCopy.h"

namespace T913::AppPaths
{
namespace
{
juce::CriticalSection installFolderLock;
// An empty File stands for "not found yet", so no separate flag is kept. Touched only under
// installFolderLock.
juce::File installFolderCache;

/** `relative` below `folder`, or an empty File when the folder is absent or the name (which may
    come from a resource description) would lead out of it. Names written with "\" as the
    separator are taken apart the same way. */
juce::File childInside (const juce::File& folder, const juce::String& relative)
{
    if (folder == juce::File())
        return {};

    // The test runs on the resolved path: below /a/resources, "../x" resolves to /a/x, which is no
    // child, and gives an empty File. An empty name resolves to the folder itself, which is not
    // its own child, so it comes back empty too.
    const auto child = folder.getChildFile (relative.replaceCharacter ('\\', '/'));
    return child.isAChildOf (folder) ? child : juce::File();
}

/** A child of an install folder that is present, or an empty File. */
juce::File installChild (const juce::String& relative)
{
    return childInside (getInstallFolder(), relative);
}

} // namespace

juce::File getUserDataFolder()
{
    return getDocumentsFolder().getChildFile ("YOKA").getChildFile ("Tweak&Pass");
}

namespace
{
/** Creating a folder here never stops the program: a folder that cannot be made shows up later
    as a failed write in the file's own writer. */
juce::File userFolder (const juce::String& relative, bool create)
{
    auto folder = getUserDataFolder().getChildFile (relative);
    if (create && ! folder.isDirectory())
        folder.createDirectory();
    return folder;
}

juce::File temporaryChild (const juce::String& name, bool create)
{
    return userFolder ("Temporary/" + name, create);
}

} // namespace

juce::File getInstallFolder()
{
    // The lock spans the look-up, so threads never search at the same time, and the returned copy
    // is made before the lock is released.
    const juce::ScopedLock sl (installFolderLock);
    if (installFolderCache == juce::File())
        installFolderCache = platform::findInstallFolder();
    return installFolderCache;
}

juce::File getProgramFolder()
{
    return getInstallFolder();
}

void resetInstallFolderCache()
{
    const juce::ScopedLock sl (installFolderLock);
    installFolderCache = juce::File();
}

juce::File getResourcesFolder()
{
    return installChild ("resources");
}

juce::String getModelFolderName (juce::uint32 modelFlags)
{
    return resourceFolderOfModel (modelFlags);
}

juce::File getModelResourceFolder (juce::uint32 modelFlags)
{
    const auto name = getModelFolderName (modelFlags);
    const auto resources = getResourcesFolder();
    // An empty name is handled here because childInside would turn it into an empty File instead
    // of the resources folder.
    return name.isEmpty() ? resources : childInside (resources, name);
}

juce::File getModelResourceFile (juce::uint32 modelFlags, const juce::String& fileName)
{
    return childInside (getModelResourceFolder (modelFlags), fileName);
}

juce::File getModuleXmlPath (juce::uint32 modelFlags)
{
    return getModelResourceFile (modelFlags, "Module.xml");
}

juce::File getModelArchivePath (juce::uint32 modelFlags, const juce::String& archiveName)
{
    return getModelResourceFile (modelFlags, archiveName + ".yrc");
}

juce::File getArchiveMemberPath (juce::uint32 modelFlags, const juce::String& archiveName,
                                 const juce::String& member)
{
    // The path runs on through the archive file as if it were a folder.
    // ArchiveReader::findArchiveOnPath later splits it: Skin.yrc/resource/Knob.png becomes the
    // file Skin.yrc and the steps "resource" and "Knob.png".
    const auto archive = getModelArchivePath (modelFlags, archiveName);
    return childInside (childInside (archive, "resource"), member);
}

juce::File getLanguageDataFile()
{
    const auto file = installChild ("Localize/language_data.xml");
    juce::Logger::writeToLog (file.getFullPathName());
    return file;
}

juce::File getInstallSettingFolder()
{
    return installChild ("setting");
}

juce::File getDocumentationFolder()
{
    return installChild ("Documentation");
}

juce::File getDocumentsFolder()
{
    return platform::getDocumentsFolder();
}

juce::File getSettingFolder (bool create)
{
    // Asked for without creation: an empty folder made here would pass the test below, and the
    // defaults would not be copied.
    const auto folder = userFolder ("setting", false);
    if (create && ! folder.isDirectory())
    {
        // The defaults arrive whole or not at all; without them the folder starts empty.
        const auto defaults = getInstallSettingFolder();
        folder.getParentDirectory().createDirectory();
        if (! (defaults.isDirectory() && copyFolderWhole (defaults, folder).wasOk()))
            folder.createDirectory();
    }
    return folder;
}

juce::File getSettingFile (bool createFolder)
{
    return getSettingFolder (createFolder).getChildFile (kSettingFileName);
}

bool hasSettingFile()
{
    return getSettingFolder (false).isDirectory() && getSettingFile (false).existsAsFile();
}

bool copyDefaultSettingFile()
{
    const auto source = childInside (getInstallSettingFolder(), kSettingFileName);
    // Asked for without creation, since getSettingFolder (true) would copy the whole default
    // folder rather than this one file.
    const auto folder = getSettingFolder (false);
    if (! folder.isDirectory())
        folder.createDirectory();

    const auto target = folder.getChildFile (kSettingFileName);
    // A folder of that name also counts as existing: it blocks the copy, and the existsAsFile test
    // below then gives false.
    if (! target.exists() && source.existsAsFile())
        copyFileWhole (source, target, CopyTarget::mustBeNew);

    return target.existsAsFile();
}

juce::File getPatchGroupFolder (bool create)
{
    const auto folder = userFolder ("patchgroup", false);
    // Created here rather than by userFolder, which drops the error, so that a failure can be
    // returned as an empty File.
    if (create && ! folder.isDirectory() && ! folder.createDirectory())
        return {};
    return folder;
}

juce::File getLegacyPatchGroupFolder()
{
    return userFolder ("patchgroupR4Ko", false);
}

juce::File getTemporaryFolder (bool create)
{
    return userFolder ("Temporary", create);
}

juce::File getLegacyTemporaryFolder()
{
    return userFolder ("TemporaryR4Ko", false);
}

juce::File getConvertedFolder (bool create)
{
    return temporaryChild ("Converted", create);
}

juce::File getTreeSortTempFolder()
{
    return temporaryChild ("TreeSortTemp", true);
}

juce::File getOnlineFolder (bool create)
{
    return temporaryChild ("Online", create);
}

juce::File getExtractTempFolder (bool create)
{
    return temporaryChild ("ExtractTmp", create);
}

juce::File getUserPatchTempFile()
{
    return getTemporaryFolder (true).getChildFile ("User Patch.r4koa");
}

juce::File getPresetPatchTempFile (juce::uint32 modelFlags)
{
    // The dot is part of the literal, so the extension is appended without one.
    return getTemporaryFolder (true).getChildFile ("Preset Patch." + groupExtensionOfModel (modelFlags));
}

juce::String getFileVersion()
{
    return platform::getProgramFileVersion();
}
} // namespace T913::AppPaths
