/*
 * Drives EasyBoot over a made-up USB tree and scratch settings files, and counts how often the
 * editor gets started. Each launch test arranges the settings, the editor program and the plugged
 * devices first, because constructing EasyBoot already makes the first check; later checks come
 * from calling deviceChanged() by hand. One parameterised suite walks through sequences of
 * plugging and setting changes, another varies what sits at the editor's path, and single tests
 * cover odd settings files and the paths used. The count read through starts() is a running total
 * for the test, so expected values add up and do not restart at each step.
 */
#include "LauncherFixture.h"

#include "launcher/EasyBoot.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace
{
using namespace T913;
using tptest::LauncherFixture;

//==============================================================================
// The launch rule, step by step: what the user does, and how many times the editor has been
// started after it.
struct Step
{
    // plug and unplug change the tree and then send a notice, notice sends one with nothing
    // changed, and userSetting rewrites the user's file without sending any.
    enum class Kind { notice, plug, unplug, userSetting };
    Kind kind;
    const char* what;   // the device entry, or the "EasyBoot" text of the user's file
    // The total since the test began, start-up launch included, so a step that starts nothing
    // repeats the number before it.
    int startsAfter;
};

struct RuleCase
{
    // Becomes part of the GoogleTest test name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    const char* userEasyBoot;      // null: no user file; "!" a file that does not parse; "-" no entry
    const char* defaultEasyBoot;   // null: no default file
    std::vector<const char*> pluggedAtStart;
    int startsAtStart;
    std::vector<Step> steps;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages in
// place of a raw dump of the struct.
void PrintTo (const RuleCase& c, std::ostream* os) { *os << c.name; }

using K = Step::Kind;
using tptest::kKeyboard;
using tptest::kOtherPedal;
using tptest::kPedal;

class LaunchRule : public LauncherFixture, public ::testing::WithParamInterface<RuleCase>
{
protected:
    // Turns the table's shorthand into file text: "!" leaves the Setting element unclosed so that
    // parsing fails, "-" gives a well-formed file with no EasyBoot entry, and anything else, the
    // empty string included, becomes the entry's text.
    void writeSetting (const char* easyBoot, bool user)
    {
        const std::string token (easyBoot);
        const auto text = token == "!" ? std::string ("<Setting><EasyBoot>1</EasyBoot>")
                        : token == "-" ? std::string ("<Setting><WindowX>1</WindowX></Setting>")
                                       : settingWith (easyBoot);
        if (user)
            writeUserSetting (text);
        else
            writeDefaultSetting (text);
    }
};

TEST_P (LaunchRule, StartsTheEditorWhenThePedalCountGrowsWhileOn)
{
    const auto& c = GetParam();
    // Null writes no file at all, which is a different case from "-": a missing user file lets the
    // default decide, while a file lacking the entry means off.
    if (c.userEasyBoot != nullptr)
        writeSetting (c.userEasyBoot, true);
    if (c.defaultEasyBoot != nullptr)
        writeSetting (c.defaultEasyBoot, false);
    for (auto* entry : c.pluggedAtStart)
        plug (entry);

    EasyBoot easyBoot (platform::UsbDeviceScan (usb->getRoot()));
    EXPECT_EQ (starts(), c.startsAtStart) << "at start";

    for (size_t i = 0; i < c.steps.size(); ++i)
    {
        const auto& step = c.steps[i];
        switch (step.kind)
        {
            // The tree has to change before the notice, since the check made on the notice scans
            // the tree as it is then.
            case K::plug:        plug (step.what); easyBoot.deviceChanged(); break;
            case K::unplug:      usb->remove (step.what); easyBoot.deviceChanged(); break;
            case K::notice:      easyBoot.deviceChanged(); break;
            // No notice follows, so a new setting shows its effect at the next one: in
            // off_at_start_then_on the total stays 0 after "1" is written and becomes 1 on the
            // notice after it.
            case K::userSetting: writeSetting (step.what, true); break;
        }
        EXPECT_EQ (starts(), step.startsAfter) << "after step " << i;
    }
}

// The expected totals follow from the pedal count being remembered only by checks made while on.
// In count_kept_while_off the start leaves 1 remembered; the unplug happens while off, so 1 stays;
// replugging gives 1 again, which is no growth; the second pedal gives 2, and the editor starts.
// In unplug_and_plug_again the unplug is seen while on, so 0 is remembered and the replug counts
// as growth.
INSTANTIATE_TEST_SUITE_P (Cases, LaunchRule, ::testing::Values (
    RuleCase { "on_with_a_pedal_at_start_starts_once", "1", nullptr, { kPedal }, 1,
               { { K::notice, "", 1 }, { K::notice, "", 1 }, { K::plug, kKeyboard, 1 } } },
    RuleCase { "off_at_start_then_on_starts_at_the_next_notice", "0", nullptr, { kPedal }, 0,
               { { K::notice, "", 0 }, { K::userSetting, "1", 0 }, { K::notice, "", 1 }, { K::notice, "", 1 } } },
    RuleCase { "two_pedals_plugged_one_after_the_other_start_twice", "1", nullptr, {}, 0,
               { { K::plug, kPedal, 1 }, { K::plug, kOtherPedal, 2 } } },
    RuleCase { "unplug_and_plug_again_starts_again", "1", nullptr, { kPedal }, 1,
               { { K::unplug, kPedal, 1 }, { K::plug, kPedal, 2 } } },
    RuleCase { "count_kept_while_off_so_a_replug_then_does_not_start", "1", nullptr, { kPedal }, 1,
               { { K::userSetting, "0", 1 }, { K::unplug, kPedal, 1 }, { K::userSetting, "1", 1 },
                 { K::plug, kPedal, 1 }, { K::plug, kOtherPedal, 2 } } },
    RuleCase { "two_is_off", "2", "1", { kPedal }, 0,
               { { K::plug, kOtherPedal, 0 } } },
    RuleCase { "unparsable_user_file_is_off_without_reading_the_default", "!", "1", { kPedal }, 0,
               { { K::plug, kOtherPedal, 0 } } },
    RuleCase { "user_file_without_the_entry_is_off", "-", "1", { kPedal }, 0,
               { { K::plug, kOtherPedal, 0 } } },
    RuleCase { "empty_entry_is_off", "", "1", { kPedal }, 0,
               { { K::plug, kOtherPedal, 0 } } },
    RuleCase { "no_user_file_reads_the_default", nullptr, "1", { kPedal }, 1,
               { { K::plug, kOtherPedal, 2 } } },
    RuleCase { "no_user_file_and_default_off", nullptr, "0", { kPedal }, 0,
               { { K::plug, kOtherPedal, 0 } } },
    RuleCase { "neither_file_is_off", nullptr, nullptr, { kPedal }, 0,
               { { K::plug, kOtherPedal, 0 } } },
    RuleCase { "other_devices_start_nothing", "1", nullptr, { kKeyboard }, 0,
               { { K::plug, "2-2", 0 }, { K::unplug, kKeyboard, 0 } } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Settings files that are not what they should be read as off, and nothing else is consulted.
class EasyBootSetting : public LauncherFixture {};

TEST_F (EasyBootSetting, OnlyTheNumberOneIsOn)
{
    const auto file = scratch.getChildFile ("Tweak&Pass.xml");
    // Spaces around the number are accepted, while other numbers and words read as off.
    for (const auto& [text, on] : std::vector<std::pair<const char*, bool>> {
             { "1", true }, { " 1 ", true }, { "0", false }, { "2", false }, { "-1", false }, { "yes", false } })
    {
        writeFile (file, settingWith (text));
        EXPECT_EQ (EasyBoot::readEnabledFlag (file), on) << "\"" << text << "\"";
    }
}

TEST_F (EasyBootSetting, OversizedUserFileIsOffWithoutReadingTheDefault)
{
    auto text = settingWith ("1");
    // The padding is an XML comment, so the entry still says 1 and size alone makes the file count
    // as off. The spaces by themselves reach kMaxSettingFileBytes, and the markup around them goes
    // past it.
    text.insert (text.find ("<Setting>"), "<!--" + std::string (EasyBoot::kMaxSettingFileBytes, ' ') + "-->\n");
    writeUserSetting (text);
    // The default says on and a pedal is present, so falling back to it would show up as one
    // start.
    writeDefaultSetting (settingWith ("1"));
    plug (kPedal);

    EasyBoot easyBoot (platform::UsbDeviceScan (usb->getRoot()));
    EXPECT_EQ (starts(), 0);
}

TEST_F (EasyBootSetting, UserFileThatIsAPipeIsOffAndDoesNotHang)
{
    const auto user = EasyBoot::getUserSettingFile();
    // mkfifo does not create missing parent folders.
    user.getParentDirectory().createDirectory();
    // Opening a pipe for plain reading blocks until something opens it for writing, and nothing
    // here does, so a check that simply opened the file would hang the test.
    ASSERT_EQ (::mkfifo (user.getFullPathName().toRawUTF8(), 0600), 0);
    writeDefaultSetting (settingWith ("1"));
    plug (kPedal);

    EasyBoot easyBoot (platform::UsbDeviceScan (usb->getRoot()));
    EXPECT_EQ (starts(), 0);
}

TEST_F (EasyBootSetting, ChecksNeverWriteTheSettings)
{
    writeDefaultSetting (settingWith ("1"));
    plug (kPedal);
    {
        // The inner scope destroys the object before the folder is looked at, so a write made on
        // destruction would be caught too.
        EasyBoot easyBoot (platform::UsbDeviceScan (usb->getRoot()));
        easyBoot.deviceChanged();
    }
    // One start shows that the settings really were read, which gives the missing folder below its
    // meaning.
    EXPECT_EQ (starts(), 1);
    EXPECT_FALSE (AppPaths::getSettingFolder (false).exists());
}

//==============================================================================
// The editor program is started only when it is a regular executable file in the install
// folder's bin/, and never through a shell.
struct ProgramCase
{
    const char* name;
    // Runs before the pedal is plugged and EasyBoot is made. A failed ASSERT inside it leaves just
    // the lambda; the test is marked failed but its body carries on.
    std::function<void (const juce::File& editor)> arrange;
    int starts;
};
void PrintTo (const ProgramCase& c, std::ostream* os) { *os << c.name; }

class EditorProgram : public LauncherFixture, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P (EditorProgram, IsStartedOnlyWhenItIsARegularExecutable)
{
    writeDefaultSetting (settingWith ("1"));
    GetParam().arrange (editor);
    plug (kPedal);

    EasyBoot easyBoot (platform::UsbDeviceScan (usb->getRoot()));
    EXPECT_EQ (starts(), GetParam().starts);
    // Looks for a stray file beside the install folder and in the working folder, the trace that
    // the rule against using a shell was broken.
    EXPECT_FALSE (install.getParentDirectory().getChildFile ("oops").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("oops").exists());
}

INSTANTIATE_TEST_SUITE_P (Files, EditorProgram, ::testing::Values (
    ProgramCase { "regular_executable", [] (const juce::File&) {}, 1 },
    ProgramCase { "link_to_a_regular_executable", [] (const juce::File& editor)
        {
            const auto real = editor.getSiblingFile ("real editor");
            ASSERT_TRUE (editor.moveFileTo (real));
            // JUCE calls this on the target: the link is made at the editor's path and points to
            // the moved program.
            ASSERT_TRUE (real.createSymbolicLink (editor, true));
        }, 1 },
    ProgramCase { "missing", [] (const juce::File& editor) { ASSERT_TRUE (editor.deleteFile()); }, 0 },
    ProgramCase { "not_executable", [] (const juce::File& editor) { ASSERT_TRUE (editor.setExecutePermission (false)); }, 0 },
    ProgramCase { "a_folder", [] (const juce::File& editor)
        {
            ASSERT_TRUE (editor.deleteFile());
            ASSERT_TRUE (editor.createDirectory());
        }, 0 },
    ProgramCase { "a_pipe", [] (const juce::File& editor)
        {
            ASSERT_TRUE (editor.deleteFile());
            // Mode 0700 gives the pipe execute permission, so its file type is what must rule it
            // out.
            ASSERT_EQ (::mkfifo (editor.getFullPathName().toRawUTF8(), 0700), 0);
        }, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LauncherFixture, WithoutAnInstallFolderNothingIsReadOrStarted)
{
    tptest::ScopedEnv noInstall (platform::kInstallDirVariable, scratch.getChildFile ("nowhere").getFullPathName());
    // The install folder is cached, so the changed variable needs a reset to be sure of taking
    // effect.
    AppPaths::resetInstallFolderCache();
    writeDefaultSetting (settingWith ("1"));
    plug (kPedal);

    EXPECT_EQ (EasyBoot::getDefaultSettingFile(), juce::File());
    EXPECT_EQ (EasyBoot::getEditorProgram(), juce::File());
    EasyBoot easyBoot (platform::UsbDeviceScan (usb->getRoot()));
    EXPECT_EQ (starts(), 0);

    // The user's own file is still read, and still nothing can be started.
    writeUserSetting (settingWith ("1"));
    easyBoot.deviceChanged();
    // The count went from 0 to 1 although no program could be started, which shows that the user's
    // file was read as on: a check made while off would have left it at 0.
    EXPECT_EQ (easyBoot.getLastCount(), 1);
    EXPECT_EQ (starts(), 0);
}

TEST_F (LauncherFixture, PathsFollowTheInstallAndSettingFolders)
{
    EXPECT_EQ (EasyBoot::getEditorProgram(), install.getChildFile ("bin/YOKA Tweak&Pass"));
    EXPECT_EQ (EasyBoot::getDefaultSettingFile(), install.getChildFile ("setting/Tweak&Pass.xml"));
    EXPECT_EQ (EasyBoot::getUserSettingFile(), AppPaths::getSettingFolder (false).getChildFile ("Tweak&Pass.xml"));
    // Guards the tests themselves: the user file they write must lie under the scratch home.
    EXPECT_TRUE (EasyBoot::getUserSettingFile().isAChildOf (tptest::scratchHome()));
}
} // namespace
