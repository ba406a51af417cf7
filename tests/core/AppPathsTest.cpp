/*
 * Checks the paths that AppPaths builds against a real file system, with a scratch install folder
 * and the user's data folder below the documents folder. The fixture names the install folder
 * through an environment variable and drops the cached lookup before and after each test, so a
 * test that changes the variable must also reset the cache before it can expect a new answer. Most
 * tests walk a table of cases, comparing a returned path with one built by hand and then looking
 * at what the call left on disk. The last tests follow the default settings from the install
 * folder to the user's folder.
 */
#include "base/AppPaths.h"
#include "platform/InstallLocation.h"
#include "platform/PlatformEnv.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace T913;

namespace
{
// Spells out the folder names instead of asking AppPaths for a user folder, so the expectations do
// not rest on the getters under test. It only builds the path and creates nothing.
juce::File userDataFolder()
{
    return AppPaths::getDocumentsFolder().getChildFile ("YOKA").getChildFile ("Tweak&Pass");
}

/** A fresh install folder named by the environment, a fresh user tree, and a forgotten cache. */
class AppPathsTest : public ::testing::Test
{
protected:
    // The scratch folder must exist before its path goes into the variable, and the cache is
    // dropped so that a folder found by an earlier test in the same process is not returned.
    void SetUp() override
    {
        // Deletes one level above the data folder, so both levels are missing and a getter that
        // creates a folder has to make its parents too.
        userDataFolder().getParentDirectory().deleteRecursively();
        install = tptest::makeScratchFolder ("install");
        env.emplace (platform::kInstallDirVariable, install.getFullPathName());
        AppPaths::resetInstallFolderCache();
    }

    void TearDown() override
    {
        // Does nothing if the test has already ended the override itself.
        env.reset();
        AppPaths::resetInstallFolderCache();
        userDataFolder().getParentDirectory().deleteRecursively();
    }

    // An ASSERT that fails in here leaves only this helper, and the calling test runs on. The
    // default text is repeated literally in the tests that compare the copied file, so the two
    // must change together.
    void addDefaultSettings (const juce::String& text = "<Setting><EasyBoot>1</EasyBoot></Setting>")
    {
        ASSERT_TRUE (install.getChildFile ("setting").createDirectory());
        ASSERT_TRUE (install.getChildFile ("setting").getChildFile ("Tweak&Pass.xml").replaceWithText (text));
    }

    juce::File install;
    // Optional, so that the override can start in SetUp, once the folder is known, and a test can
    // end it early to run without an install folder.
    std::optional<tptest::ScopedEnv> env;
};

TEST_F (AppPathsTest, InstallFolderComesFromTheEnvironmentAndIsCached)
{
    EXPECT_EQ (AppPaths::getInstallFolder(), install);
    EXPECT_EQ (AppPaths::getProgramFolder(), install);

    const auto other = tptest::makeScratchFolder ("install2");
    // Overrides the fixture's variable for the rest of this test, and is destroyed before TearDown
    // ends the outer override.
    tptest::ScopedEnv changed (platform::kInstallDirVariable, other.getFullPathName());
    EXPECT_EQ (AppPaths::getInstallFolder(), install);   // kept for the program's life

    AppPaths::resetInstallFolderCache();
    EXPECT_EQ (AppPaths::getInstallFolder(), other);
}

TEST_F (AppPathsTest, AbsentInstallFolderGivesNoInstallPathsAndIsLookedUpAgain)
{
    env.reset();
    // The test program does not live in a bin/ folder of an install tree.
    ASSERT_EQ (platform::findInstallFolder(), juce::File());
    AppPaths::resetInstallFolderCache();

    // The paths are held as functions so that each getter runs inside the loop, after the variable
    // and the cache are cleared.
    struct Case { const char* name; std::function<juce::File()> path; };
    const Case cases[] = {
        { "install",       [] { return AppPaths::getInstallFolder(); } },
        { "resources",     [] { return AppPaths::getResourcesFolder(); } },
        { "model",         [] { return AppPaths::getModelResourceFolder (0x004); } },
        { "no_model",      [] { return AppPaths::getModelResourceFolder (0); } },
        { "module_xml",    [] { return AppPaths::getModuleXmlPath (0x080); } },
        { "model_file",    [] { return AppPaths::getModelResourceFile (0x080, "MaxTypeNoPerVersion.xml"); } },
        { "archive",       [] { return AppPaths::getModelArchivePath (0x004, "Comp"); } },
        { "member",        [] { return AppPaths::getArchiveMemberPath (0x004, "Comp", "knob.png"); } },
        { "language_data", [] { return AppPaths::getLanguageDataFile(); } },
        { "settings",      [] { return AppPaths::getInstallSettingFolder(); } },
        { "documentation", [] { return AppPaths::getDocumentationFolder(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The result must be the empty File, not a child name appended to an empty root. The
        // no_model row would give the resources folder if there were an install.
        EXPECT_EQ (c.path(), juce::File());
    }

    // With no install there is nothing to copy; the user's folder is still made.
    EXPECT_FALSE (AppPaths::copyDefaultSettingFile());
    // Asking with false creates nothing, so a folder found here was made by the copy call above.
    EXPECT_TRUE (AppPaths::getSettingFolder (false).isDirectory());
    EXPECT_FALSE (AppPaths::hasSettingFile());

    // The cache is not reset here, so an empty answer kept from the loop would still come back on
    // the next line.
    tptest::ScopedEnv later (platform::kInstallDirVariable, install.getFullPathName());
    EXPECT_EQ (AppPaths::getInstallFolder(), install);   // an absent folder is not cached
}

TEST_F (AppPathsTest, ModelResourceFolders)
{
    // The flags are bits and may be combined: 0x084 holds both 0x004 (R6) and 0x080 (R9), and
    // gives R6. 0x400 matches no entry and gives an empty name.
    struct Case { juce::uint32 flags; const char* folder; };
    const Case cases[] = {
        { 0x001, "R4Ko" }, { 0x002, "R4Ko" }, { 0x003, "R4Ko" }, { 0x004, "R6" },
        { 0x008, "R4Ko" }, { 0x010, "R4Ko" }, { 0x020, "R4Ko" }, { 0x040, "L6" },
        { 0x080, "R9" },   { 0x100, "R6Q" },  { 0x200, "R6Q" },  { 0x300, "R6Q" },
        { 0x084, "R6" },   // the first match in the table's order wins
        { 0x000, "" },     { 0x400, "" },
    };
    const auto resources = install.getChildFile ("resources");
    EXPECT_EQ (AppPaths::getResourcesFolder(), resources);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString ((int) c.flags).toStdString());
        EXPECT_EQ (AppPaths::getModelFolderName (c.flags), c.folder);
        // Without a folder name the resources folder itself is expected, so for 0x400 the module
        // file is resources/Module.xml.
        const auto folder = juce::String (c.folder).isEmpty() ? resources : resources.getChildFile (c.folder);
        EXPECT_EQ (AppPaths::getModelResourceFolder (c.flags), folder);
        EXPECT_EQ (AppPaths::getModuleXmlPath (c.flags), folder.getChildFile ("Module.xml"));
    }
}

TEST_F (AppPathsTest, InstallFiles)
{
    const auto r6 = install.getChildFile ("resources/R6");
    struct Case { const char* name; juce::File actual; juce::File expected; };
    // None of these files is created, as only the built paths are compared. Backslashes count as
    // separators, so parts\knob.png becomes parts/knob.png. A name that climbs out gives an empty
    // File even if it would stay in the install folder: from Comp.yrc/resource, ../../Module.xml
    // leads to R6/Module.xml, outside the archive.
    const Case cases[] = {
        { "archive",         AppPaths::getModelArchivePath (0x004, "Comp"),          r6.getChildFile ("Comp.yrc") },
        { "member",          AppPaths::getArchiveMemberPath (0x004, "Comp", "knob.png"),
                                                                                     r6.getChildFile ("Comp.yrc/resource/knob.png") },
        { "member_steps",    AppPaths::getArchiveMemberPath (0x004, "Skin", "parts\\knob.png"),
                                                                                     r6.getChildFile ("Skin.yrc/resource/parts/knob.png") },
        { "model_file",      AppPaths::getModelResourceFile (0x004, "MaxTypeNoPerVersion.xml"),
                                                                                     r6.getChildFile ("MaxTypeNoPerVersion.xml") },
        { "language_data",   AppPaths::getLanguageDataFile(),                         install.getChildFile ("Localize/language_data.xml") },
        { "settings",        AppPaths::getInstallSettingFolder(),                     install.getChildFile ("setting") },
        { "documentation",   AppPaths::getDocumentationFolder(),                      install.getChildFile ("Documentation") },
        // Names from resource descriptions stay inside their folders.
        { "archive_escapes", AppPaths::getModelArchivePath (0x004, "../../../etc/x"), {} },
        { "member_escapes",  AppPaths::getArchiveMemberPath (0x004, "Comp", "../../Module.xml"), {} },
        { "member_absolute", AppPaths::getArchiveMemberPath (0x004, "Comp", "/etc/passwd"), {} },
        { "file_escapes",    AppPaths::getModelResourceFile (0x004, "..\\..\\x.xml"), {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.actual, c.expected);
    }
}

TEST_F (AppPathsTest, UserFoldersAreCreatedOnRequestOnly)
{
    const auto user = userDataFolder();
    struct Case { const char* name; std::function<juce::File (bool)> folder; const char* relative; };
    const Case cases[] = {
        { "setting",    [] (bool c) { return AppPaths::getSettingFolder (c); },     "setting" },
        { "patchgroup", [] (bool c) { return AppPaths::getPatchGroupFolder (c); },  "patchgroup" },
        { "temporary",  [] (bool c) { return AppPaths::getTemporaryFolder (c); },   "Temporary" },
        { "converted",  [] (bool c) { return AppPaths::getConvertedFolder (c); },   "Temporary/Converted" },
        { "online",     [] (bool c) { return AppPaths::getOnlineFolder (c); },      "Temporary/Online" },
        { "extract",    [] (bool c) { return AppPaths::getExtractTempFolder (c); }, "Temporary/ExtractTmp" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Without this, the Temporary folder left by one row would be there for the next, and
        // making Temporary/Converted would no longer show that the missing parent is made.
        user.deleteRecursively();
        const auto expected = user.getChildFile (c.relative);

        // The call with false has to come first, since the call with true leaves the folder
        // behind.
        EXPECT_EQ (c.folder (false), expected);
        EXPECT_FALSE (expected.exists());

        // Inside Temporary, its missing parent is made too.
        EXPECT_EQ (c.folder (true), expected);
        // The setting row holds too, although this install folder has no defaults to copy.
        EXPECT_TRUE (expected.isDirectory());
    }
}

TEST_F (AppPathsTest, FoldersThatAreAlwaysOrNeverMade)
{
    const auto user = userDataFolder();
    // The made column tells whether the call itself leaves a directory at the path. For the preset
    // files the flags choose the suffix, for example 0x080 gives .r9a.
    struct Case { const char* name; std::function<juce::File()> path; const char* relative; bool made; };
    const Case cases[] = {
        { "legacy_library",   [] { return AppPaths::getLegacyPatchGroupFolder(); },    "patchgroupR4Ko", false },
        { "legacy_temporary", [] { return AppPaths::getLegacyTemporaryFolder(); },     "TemporaryR4Ko",  false },
        { "tree_sort",        [] { return AppPaths::getTreeSortTempFolder(); },        "Temporary/TreeSortTemp", true },
        { "user_patch",       [] { return AppPaths::getUserPatchTempFile(); },         "Temporary/User Patch.r4koa", false },
        { "preset_r9",        [] { return AppPaths::getPresetPatchTempFile (0x080); }, "Temporary/Preset Patch.r9a", false },
        { "preset_r6v2",      [] { return AppPaths::getPresetPatchTempFile (0x200); }, "Temporary/Preset Patch.r6qa", false },
        { "preset_pair",      [] { return AppPaths::getPresetPatchTempFile (0x002); }, "Temporary/Preset Patch.r4koa", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        user.deleteRecursively();
        const auto expected = user.getChildFile (c.relative);
        EXPECT_EQ (c.path(), expected);
        EXPECT_EQ (expected.isDirectory(), c.made);
    }

    // The temporary copies of a device's areas get their folder, not the file itself.
    user.deleteRecursively();
    // The tree has just been deleted, so the parent folder found below comes from this call.
    const auto preset = AppPaths::getPresetPatchTempFile (0x004);
    EXPECT_TRUE (preset.getParentDirectory().isDirectory());
    EXPECT_FALSE (preset.exists());
}

TEST_F (AppPathsTest, LibraryFolderThatCannotBeMadeIsAFailure)
{
    // The user's data folder is a file, so nothing can be made below it.
    ASSERT_TRUE (userDataFolder().create());
    // The empty File tells the caller that the library folder could not be made, while asking with
    // false only names the path and cannot fail this way.
    EXPECT_EQ (AppPaths::getPatchGroupFolder (true), juce::File());
    EXPECT_EQ (AppPaths::getPatchGroupFolder (false), userDataFolder().getChildFile ("patchgroup"));

    // The other folders go on with the path as built; their writers fail later.
    EXPECT_EQ (AppPaths::getTemporaryFolder (true), userDataFolder().getChildFile ("Temporary"));
    EXPECT_FALSE (AppPaths::getTemporaryFolder (false).exists());
}

TEST_F (AppPathsTest, SettingFolderIsFirstMadeAsACopyOfTheInstallDefaults)
{
    addDefaultSettings();
    // A second file shows that the whole folder is copied, not just the settings.
    ASSERT_TRUE (install.getChildFile ("setting/Readme.txt").replaceWithText ("defaults"));

    const auto folder = AppPaths::getSettingFolder (false);
    EXPECT_FALSE (folder.exists());
    EXPECT_FALSE (AppPaths::hasSettingFile());

    EXPECT_EQ (AppPaths::getSettingFolder (true), folder);
    EXPECT_EQ (folder.getChildFile ("Tweak&Pass.xml").loadFileAsString(), "<Setting><EasyBoot>1</EasyBoot></Setting>");
    EXPECT_EQ (folder.getChildFile ("Readme.txt").loadFileAsString(), "defaults");
    EXPECT_TRUE (AppPaths::hasSettingFile());
    EXPECT_EQ (AppPaths::getSettingFile (false), folder.getChildFile ("Tweak&Pass.xml"));

    // An existing folder is left alone.
    ASSERT_TRUE (folder.getChildFile ("Tweak&Pass.xml").replaceWithText ("mine"));
    // The folder exists by now, so this call must not copy the defaults over the user's text.
    AppPaths::getSettingFolder (true);
    EXPECT_EQ (folder.getChildFile ("Tweak&Pass.xml").loadFileAsString(), "mine");
}

TEST_F (AppPathsTest, FirstRunCopyAddsOnlyTheMissingSettingsFile)
{
    addDefaultSettings();
    const auto folder = AppPaths::getSettingFolder (false);
    // With the folder already there, getSettingFolder (true) would copy nothing, so the missing
    // file has to come from copyDefaultSettingFile.
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("ErrLog.log").replaceWithText ("old log"));
    EXPECT_FALSE (AppPaths::hasSettingFile());

    EXPECT_TRUE (AppPaths::copyDefaultSettingFile());
    EXPECT_TRUE (AppPaths::hasSettingFile());
    EXPECT_EQ (folder.getChildFile ("Tweak&Pass.xml").loadFileAsString(), "<Setting><EasyBoot>1</EasyBoot></Setting>");
    EXPECT_EQ (folder.getChildFile ("ErrLog.log").loadFileAsString(), "old log");
    // The two are the old log and the copied settings file.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);

    // A file the user already has is never replaced.
    ASSERT_TRUE (folder.getChildFile ("Tweak&Pass.xml").replaceWithText ("user's own"));
    // True here means that a settings file is in place, not that one was copied.
    EXPECT_TRUE (AppPaths::copyDefaultSettingFile());
    EXPECT_EQ (folder.getChildFile ("Tweak&Pass.xml").loadFileAsString(), "user's own");
}

TEST_F (AppPathsTest, FirstRunCopyMakesAMissingSettingFolder)
{
    addDefaultSettings();
    ASSERT_TRUE (install.getChildFile ("setting/Readme.txt").replaceWithText ("defaults"));

    // The folder must be made empty here, because making it through getSettingFolder (true) would
    // bring the readme along.
    EXPECT_TRUE (AppPaths::copyDefaultSettingFile());
    const auto folder = AppPaths::getSettingFolder (false);
    EXPECT_TRUE (AppPaths::hasSettingFile());
    EXPECT_FALSE (folder.getChildFile ("Readme.txt").exists());   // only the settings file
}

TEST_F (AppPathsTest, HasSettingFileNeedsAFile)
{
    // A directory takes the settings file's name, so a test for mere existence would wrongly
    // succeed.
    ASSERT_TRUE (AppPaths::getSettingFolder (false).getChildFile ("Tweak&Pass.xml").createDirectory());
    EXPECT_FALSE (AppPaths::hasSettingFile());
}

TEST (AppPathsVersion, FileVersionIsTheProgramVersion)
{
    // Checked first because two empty versions would also compare equal.
    EXPECT_TRUE (AppPaths::getFileVersion().isNotEmpty());
    EXPECT_EQ (AppPaths::getFileVersion(), platform::getProgramFileVersion());
}
} // namespace
