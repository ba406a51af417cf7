#pragma once

#include <juce_core/juce_core.h>

// Every folder and file name of the install tree and of the user's data tree
// (Documents/YOKA/Tweak&Pass), the first-run copies into the user's tree and the program's file
// version.
//
// When there is no install folder, getInstallFolder is an empty File and so is every path below
// it: callers see an absent file and fail cleanly; no install path is ever made relative.
//
// Threads: the install-folder look-up is guarded by a lock and safe on any thread; everything else
// runs on the message thread or on the first-run copy thread, which runs alone at start-up.
namespace T913::AppPaths
{
/** The install folder, looked up once and kept; an absent folder is looked up again next time. */
juce::File getInstallFolder();
/** The same folder as getInstallFolder. */
juce::File getProgramFolder();
/** Forgets the cached install folder, so that the next call looks it up again (tests). */
void resetInstallFolderCache();

/** install/"resources". */
juce::File getResourcesFolder();
/** Name of a model's resource folder ("R4Ko", "R6", "L6", "R9", "R6Q"); empty for no model. */
juce::String getModelFolderName (juce::uint32 modelFlags);
/** install/"resources"/model folder; the resources folder itself for flags of no model. */
juce::File getModelResourceFolder (juce::uint32 modelFlags);
/** A file directly in the model's resource folder ("MaxTypeNoPerVersion.xml", conversion
    tables). Empty when the name would lead out of that folder. */
juce::File getModelResourceFile (juce::uint32 modelFlags, const juce::String& fileName);
/** The model's effect catalogue "Module.xml". */
juce::File getModuleXmlPath (juce::uint32 modelFlags);
/** The model's packed resource archive: archive name + ".yrc" in its resource folder. Empty when
    the name would lead out of that folder. */
juce::File getModelArchivePath (juce::uint32 modelFlags, const juce::String& archiveName);
/** A member of the model's archive: archive/"resource"/member, as the archive reader walks it.
    Empty when the member would lead out of the archive. */
juce::File getArchiveMemberPath (juce::uint32 modelFlags, const juce::String& archiveName,
                                 const juce::String& member);
/** install/"Localize"/"language_data.xml"; the path is also written to the program's log. */
juce::File getLanguageDataFile();
/** install/"setting": the default settings copied at first run. */
juce::File getInstallSettingFolder();
/** install/"Documentation": the help documents. */
juce::File getDocumentationFolder();

/** The user's Documents folder. */
juce::File getDocumentsFolder();

/** Documents/YOKA/Tweak&Pass: the user's data folder, which holds every folder below. */
juce::File getUserDataFolder();

/** Name of the settings file in the setting folders. */
inline constexpr const char* kSettingFileName = "Tweak&Pass.xml";

/** Documents/YOKA/Tweak&Pass/"setting". With `create`, a missing folder is made by copying the
    install's "setting" folder into it (an empty folder when there is nothing to copy). */
juce::File getSettingFolder (bool create);
/** The settings file in the setting folder; with `createFolder` the folder as getSettingFolder. */
juce::File getSettingFile (bool createFolder);
/** True when the setting folder exists and holds the settings file. */
bool hasSettingFile();
/** First-run copy: creates the user's setting folder when missing and copies the install's
    default settings file into it unless a file of that name is already there. Nothing else in
    the folder is touched. True when the user's folder holds the file afterwards. */
bool copyDefaultSettingFile();

/** Documents/YOKA/Tweak&Pass/"patchgroup": the PC library root. With `create`, a missing folder
    is created; when that fails the result is an empty File and the caller must stop. */
juce::File getPatchGroupFolder (bool create);
/** The library folder of an older release ("patchgroupR4Ko"), migrated at start. Never created. */
juce::File getLegacyPatchGroupFolder();

/** "Temporary": the temporary area. */
juce::File getTemporaryFolder (bool create);
/** The temporary area of an older release ("TemporaryR4Ko"). Never created. */
juce::File getLegacyTemporaryFolder();
/** "Temporary"/"Converted": groups converted between models. */
juce::File getConvertedFolder (bool create);
/** "Temporary"/"TreeSortTemp": work folder of the library's re-ordering; always created. */
juce::File getTreeSortTempFolder();
/** "Temporary"/"Online": downloaded online sets (created with its missing parents). */
juce::File getOnlineFolder (bool create);
/** "Temporary"/"ExtractTmp": files extracted for drag-out (created with its missing parents). */
juce::File getExtractTempFolder (bool create);
/** "Temporary"/"User Patch.r4koa": temporary copy of a device's user area; Temporary is created. */
juce::File getUserPatchTempFile();
/** "Temporary"/"Preset Patch." + the model's patch-group extension; Temporary is created. */
juce::File getPresetPatchTempFile (juce::uint32 modelFlags);

/** The program file's version text, such as "1,0,0,0". */
juce::String getFileVersion();
} // namespace T913::AppPaths
