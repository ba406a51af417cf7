/*
 * Starts a controller over a user data folder laid out by the test and checks what the start and
 * the exit leave behind: the order of the steps, the settings file, the error log, the moved
 * legacy folders and the notes shown. A test puts its files in place first, then builds the
 * controller through start() or directly with its own services, and reads the trace, the recorder,
 * the dialogs or the disk. Many tests destroy the controller before looking, because the settings
 * are written at exit. Notes and updates travel through the message loop, so a test pumps it
 * before checking them.
 */
#include "ControllerFixture.h"

#include "controller/StartupSteps.h"
#include "base/ControllerCommands.h"
#include "base/ModelTables.h"
#include "base/WholeFileWriter.h"
#include "platform/FileSystem.h"

#include <sys/stat.h>

using namespace tpcontroller;
using namespace T913;

namespace
{
// Base of the start-up suites, parameterised ones included, so that a table case gets the same
// folders, recorder and services as a plain test.
class Startup : public ControllerFixture
{
protected:
    /** Seams that write their step into the trace and check what must stand at that point. */
    ControllerServices tracingServices()
    {
        // Begins with the fixture's services and replaces single members; what is not replaced
        // below behaves as in the other tests.
        auto s = makeServices();

        struct Splash : StartupSplash
        {
            // The trace is held by reference so that these objects and the lambdas below write
            // into one list, in the order of their calls.
            explicit Splash (std::vector<std::string>& t) : trace (t) {}
            void show() override  { trace.push_back ("splash.show"); }
            void close() override { trace.push_back ("splash.close"); }
            std::vector<std::string>& trace;
        };
        struct Updater : SelfUpdateService
        {
            explicit Updater (std::vector<std::string>& t) : trace (t) {}
            void checkApplicationVersion() override { trace.push_back ("selfUpdate.check"); }
            bool isBusy() const override            { return false; }
            std::vector<std::string>& trace;
        };
        struct Watch : DeviceChangeWatch {};
        struct Backup : BackupService
        {
            bool isTransferRunning() const override       { return false; }
            void handleMidiEvent (const MidiRecvEv&) override {}
        };

        // The lambdas capture the fixture and not the local s, so they stay valid after s is
        // returned.
        s.createSplash = [this] { return std::make_unique<Splash> (trace); };
        s.runFirstRunCopy = [this]
        {
            // A failed condition changes the word that is recorded instead of asserting here. If
            // the log already existed at this step, the trace would hold "firstRun.afterLog" and
            // the comparison of the whole list would fail.
            trace.push_back (errorLogFile().exists() ? "firstRun.afterLog" : "firstRun");
            // The real copy still runs, because the test looks for the folder and the settings
            // file it makes.
            return StartupSteps::runDefaultFirstRunCopy();
        };
        s.createDeviceWatch = [this] (DevConnectionListener&)
        {
            // Read back from disk, so the system lines must have reached the file by now and not
            // just been handed to the logger.
            const auto log = errorLogFile().loadFileAsString();
            trace.push_back (log.contains ("Tweak&Pass log start:") && log.contains ("MemorySize:")
                                 ? "deviceWatch" : "deviceWatch.beforeLog");
            return std::make_unique<Watch>();
        };
        s.createBackup = [this] (InstController& c)
        {
            // The controller is still inside its constructor when it passes itself here. The MIDI
            // object and the data manager must already exist and the connect manager must not, so
            // a backup service may use the first two from its creation but not the third.
            trace.push_back (c.getMidiMain() != nullptr && c.getCurrentDataManager() != nullptr
                                 && c.getMidiConnectManager() == nullptr ? "backup" : "backup.outOfOrder");
            return std::make_unique<Backup>();
        };
        s.createSelfUpdate = [this] (InstController&)
        {
            trace.push_back ("selfUpdate");
            return std::make_unique<Updater> (trace);
        };
        // Copies the fixture's factory before the member is overwritten. The copy lives in the
        // lambda, because calling the member from there would call the lambda itself again.
        auto createGui = s.createMainComponent;
        s.createMainComponent = [this, createGui] (InstController& c)
        {
            // Built after the scan and selection, before the splash closes.
            trace.push_back ("entries:" + std::to_string (c.getCurrentDataManager()->getNumEntries()));
            return createGui (c);
        };
        return s;
    }
};

// Compares the complete trace with one list, so a missing, repeated or swapped step fails as well
// as a step that ran under the wrong condition.
TEST_F (Startup, BuildsTheSystemInItsFixedOrder)
{
    addPedal ("R9");
    // Built directly and not through start(), to pass the tracing services and a command line that
    // is read back further down.
    controller = std::make_unique<InstController> ("a.r9a", tracingServices());

    EXPECT_EQ (trace, std::vector<std::string> ({ "splash.show", "firstRun", "deviceWatch", "backup",
                                                  "entries:1", "mainComponent", "splash.close",
                                                  "selfUpdate", "selfUpdate.check" }));

    // The first-run copy made the library folder and the settings file.
    EXPECT_TRUE (AppPaths::getPatchGroupFolder (false).isDirectory());
    EXPECT_TRUE (AppPaths::hasSettingFile());

    // The last steps: one update of everything posted, and the timer runs.
    const auto entries = recorder.getEntries();
    // Exactly one entry: a step of the start that posted an update separately would show as a
    // second one. The value 0xFFFF has its sixteen low bits set and is the same mask that reaches
    // the main component as "update:ffff".
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].kind, 0);
    EXPECT_EQ (entries[0].value, 0xFFFF);
    EXPECT_TRUE (controller->isTimerRunning());

    juce::String line;
    // The answer is written through the last argument, so the caller owns the string and must keep
    // it alive during the call.
    controller->command (kGetCommandLine, 0, 0, 0, &line);
    EXPECT_EQ (line, "a.r9a");

    // The notices of the start-up scan were sent before the main component existed: none came.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // The 50 ms of message loop deliver whatever was queued. Since the list is compared whole, a
    // pedal notice that arrived late would fail here.
    EXPECT_EQ (gui->getCalls(), std::vector<std::string> ({ "update:ffff" }));
}

TEST_F (Startup, DefaultFirstRunCopyRunsWhenTheSettingsFileIsMissing)
{
    // Makes the library folder but no settings file, so a copy that looked at the folder alone and
    // skipped its work would be caught.
    AppPaths::getPatchGroupFolder (true);
    ASSERT_FALSE (AppPaths::hasSettingFile());
    start();
    EXPECT_TRUE (AppPaths::hasSettingFile());
    // Looks for a known element, because an empty file would also pass the check for existence.
    EXPECT_TRUE (AppPaths::getSettingFile (false).loadFileAsString().contains ("EasyBoot"));
}

TEST_F (Startup, WithoutAnyServicesTheControllerRunsHeadless)
{
    withGui = false;
    addPedal ("R6");
    makeUserTree();
    start();
    EXPECT_EQ (controller->getMainComponent(), nullptr);
    // The scan does not depend on the user interface: the pedal is found although no main
    // component was made.
    EXPECT_EQ (manager().getNumEntries(), 1);

    // Every user-interface command and message is a no-op without a main component.
    EXPECT_EQ (controller->command (kNotifyCurrentChanged, 3, 0, 0, nullptr), -1);
    EXPECT_EQ (controller->command (kInvokeModelCheckCommand, (int) kModelR6, 0, 0, nullptr), -1);
    controller->postRepaint (0xFFFF);
    // The repaint above is only posted, so the loop has to run before its delivery without a
    // component is put to the test.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

//==============================================================================
TEST_F (Startup, ErrorLogStartsWithTheWelcomeAndTheSystemLines)
{
    makeUserTree();
    start();
    controller.reset();

    juce::StringArray lines;
    lines.addLines (errorLogFile().loadFileAsString());
    // Blank lines between the blocks are dropped so that the indexes below count lines with text.
    lines.removeEmptyStrings();
    // At least six, not exactly six: further lines of the start and the exit may follow. The
    // assertion also guards the indexed reads below.
    ASSERT_GE (lines.size(), 6);
    EXPECT_TRUE (lines[0].startsWith ("*****"));
    EXPECT_EQ (lines[1], "Tweak&Pass log start:");
    EXPECT_TRUE (lines[2].startsWith ("Log started: "));
    EXPECT_TRUE (lines[3].startsWith ("OSName:"));
    EXPECT_TRUE (lines[4] == "OSBit:64bit" || lines[4] == "OSBit:32bit") << lines[4];
    EXPECT_TRUE (lines[5].startsWith ("MemorySize:"));
}

// oldBytes is the size of the log before the start. Without line breaks the old text is one long
// line, which shows that the cut goes by bytes and does not need a line end.
struct LogCase { const char* name; int oldBytes; bool withLineBreaks; };
void PrintTo (const LogCase& c, std::ostream* os) { *os << c.name; }

class ErrorLogTrim : public Startup, public ::testing::WithParamInterface<LogCase> {};

TEST_P (ErrorLogTrim, KeepsTheLastBytesOfTheOldLogWhole)
{
    makeUserTree();
    // Built as plain bytes: juce::String's length is counted anew on each call.
    std::string bytes;
    bytes.reserve ((size_t) GetParam().oldBytes + 16);
    // The running number makes the text differ from place to place, so a log cut at another byte
    // would not compare equal.
    for (int i = 0; (int) bytes.size() < GetParam().oldBytes; ++i)
        bytes.append ("line ").append (std::to_string (i)).append (GetParam().withLineBreaks ? "\n" : " ");
    // Trims the overshoot to the exact size, which the case at the limit depends on.
    bytes.resize ((size_t) GetParam().oldBytes);
    const juce::String old (bytes);
    // The null line-ending argument tells JUCE to leave "\n" as it is. A conversion to two
    // characters would make the file larger than oldBytes and move the cut.
    ASSERT_TRUE (errorLogFile().replaceWithText (old, false, false, nullptr));

    start();
    controller.reset();

    const auto text = errorLogFile().loadFileAsString();
    // The text is plain ASCII, so bytes and characters count alike and substring can work with a
    // byte limit. The 5000-byte log is kept whole. With a limit of 131072, as the case names take
    // it, the 200000-byte log loses its first 68928 bytes.
    const int kept = juce::jmin (GetParam().oldBytes, (int) StartupSteps::kErrorLogKeepBytes);
    EXPECT_EQ (text.substring (0, kept), old.substring (old.length() - kept));
    // The new run is appended behind the kept part. Leading white space is skipped, so the test
    // does not fix how the two are separated.
    EXPECT_TRUE (text.substring (kept).trimStart().startsWith ("*****"));
}

INSTANTIATE_TEST_SUITE_P (Sizes, ErrorLogTrim, ::testing::Values (
    LogCase { "short_log_kept_whole", 5000, true },
    LogCase { "exactly_the_limit", 131072, true },
    LogCase { "long_log_cut", 200000, true },
    LogCase { "long_log_without_line_breaks", 200000, false }),
    [] (const auto& info) { return std::string (info.param.name); });

struct MemoryCase { const char* name; juce::uint64 bytes; const char* text; };
void PrintTo (const MemoryCase& c, std::ostream* os) { *os << c.name; }
// Needs no controller and no folders, because memorySizeText takes the byte count as an argument
// and does not ask the machine.
class MemorySizeLine : public ::testing::TestWithParam<MemoryCase> {};

TEST_P (MemorySizeLine, MatchesTable)
{
    EXPECT_EQ (StartupSteps::memorySizeText (GetParam().bytes), GetParam().text);
}

// The rows follow one rule: whole megabytes, rounded down, plus one. Zero bytes give 1, and one
// byte less than 2000 MB rounds down to 1999 and gives 2000. At 2000 MB the sum is 2001 and the
// fixed text takes over. The cast stands before the shift because 64 << 30 does not fit in 32
// bits.
INSTANTIATE_TEST_SUITE_P (Sizes, MemorySizeLine, ::testing::Values (
    MemoryCase { "nothing_reported", 0, "1" },
    MemoryCase { "exactly_2000", (juce::uint64) 1999 << 20, "2000" },
    MemoryCase { "just_below_the_next_megabyte", ((juce::uint64) 2000 << 20) - 1, "2000" },
    MemoryCase { "2001_is_over", (juce::uint64) 2000 << 20, "2GB Over" },
    MemoryCase { "large_machine", (juce::uint64) 64 << 30, "2GB Over" }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (Startup, SettingsAreReadAtStartAndWrittenAtExit)
{
    // EasyBoot is 0 because the default is true; a start that ignored the file would leave true
    // and fail below.
    makeUserTree ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Setting><EasyBoot>0</EasyBoot>"
                  "<WindowX>123</WindowX><WindowY>45</WindowY></Setting>");
    start();

    AppSetting* settings = nullptr;
    EXPECT_EQ (controller->command (kGetAppSetting, 0, 0, 0, &settings), -1);
    // Compares addresses: the command hands out the controller's own settings and no copy, so the
    // changes made through the pointer below are the ones written at exit.
    ASSERT_EQ (settings, &controller->getAppSetting());
    EXPECT_FALSE (settings->easyBoot);
    EXPECT_EQ (settings->windowX, 123);
    EXPECT_EQ (settings->windowY, 45);

    settings->windowX = 321;
    settings->easyBoot = true;
    controller.reset();

    // Reads the file into a fresh object, so that no value can come from the memory of the old
    // controller.
    AppSetting reread;
    ASSERT_EQ (reread.readFromFile (AppPaths::getSettingFile (false)), AppSetting::ReadResult::loaded);
    EXPECT_EQ (reread.windowX, 321);
    EXPECT_TRUE (reread.easyBoot);
    // The messages for a failed read and a failed write both begin with this word, so one search
    // covers both.
    EXPECT_FALSE (errorLogFile().loadFileAsString().contains ("Failed"));
}

TEST_F (Startup, UnreadableSettingsKeepTheDefaultsAndUnwritableOnesAreLogged)
{
    makeUserTree ("this is not xml");
    start();
    EXPECT_TRUE (controller->getAppSetting().easyBoot);

    // The file cannot be replaced at exit: a folder stands in its place.
    const auto file = AppPaths::getSettingFile (false);
    // The damaged file was already moved aside by the start. JUCE's deleteFile also succeeds when
    // nothing is there, so this holds either way and leaves the path free for the folder.
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (file.createDirectory());
    controller.reset();

    const auto log = errorLogFile().loadFileAsString();
    // The full stop is part of the check. Damage is logged as "Failed reading setting file, it is
    // damaged", which this text does not match.
    EXPECT_FALSE (log.contains ("Failed reading setting file."));
    EXPECT_TRUE (log.contains ("Failed writing toolset file."));
}

//==============================================================================
// A damaged settings file is moved aside under a dated name, logged, told once, and replaced by
// the defaults at exit; nothing the user had is lost.
struct DamagedSettingsCase
{
    const char* name;
    // A function and not a string, so the text of more than a megabyte is built when its case runs
    // and is not kept in the parameter table.
    std::function<juce::String()> text;
    // The reason as it must appear in brackets in the log line.
    const char* problem;
};
void PrintTo (const DamagedSettingsCase& c, std::ostream* os) { *os << c.name; }

class DamagedSettings : public Startup, public ::testing::WithParamInterface<DamagedSettingsCase> {};

TEST_P (DamagedSettings, AreKeptBesideUnderADatedNameLoggedAndToldOnce)
{
    const auto& c = GetParam();
    makeUserTree (c.text());
    const auto settings = AppPaths::getSettingFile (false);
    // Read back from disk in the same way as the kept file later, so a conversion made by loading
    // affects both sides of the comparison.
    const auto damaged = settings.loadFileAsString();
    const auto stampFormat = "%Y-%m-%d_%H-%M-%S";
    const auto before = juce::Time::getCurrentTime().formatted (stampFormat);
    start();
    // The start may cross from one second into the next, so the stamp is held between two times
    // and not compared with one.
    const auto after = juce::Time::getCurrentTime().formatted (stampFormat);
    EXPECT_TRUE (controller->getAppSetting().easyBoot) << "the defaults";

    const auto kept = settings.getParentDirectory().findChildFiles (juce::File::findFiles, false, "Tweak&Pass.damaged-*.xml");
    ASSERT_EQ (kept.size(), 1);
    const auto stamp = kept[0].getFileName().fromFirstOccurrenceOf ("damaged-", false, false).upToLastOccurrenceOf (".xml", false, false);
    // The stamp runs from year to second in fixed widths, so comparing the strings compares the
    // times.
    EXPECT_TRUE (stamp >= before && stamp <= after) << stamp;
    EXPECT_EQ (kept[0].loadFileAsString(), damaged);
    const auto log = errorLogFile().loadFileAsString();
    EXPECT_TRUE (log.contains ("Failed reading setting file, it is damaged (" + juce::String (c.problem) + "): kept as "
                               + kept[0].getFullPathName())) << log;

    // The note is not shown inside the constructor but from the message loop, so the loop is
    // pumped until it arrives.
    ASSERT_TRUE (tptest::dispatchUntil ([&] { return ! dialogs->startNotes.isEmpty(); }));
    ASSERT_EQ (dialogs->startNotes.size(), 1);
    EXPECT_TRUE (dialogs->startNotes[0].startsWith ("SettingFileDamaged")) << dialogs->startNotes[0];
    // The note ends with the full path, which tells the user where the kept file lies.
    EXPECT_TRUE (dialogs->startNotes[0].endsWith (kept[0].getFullPathName())) << dialogs->startNotes[0];

    // A changed value proves that the exit wrote a new file at the old path and did not merely
    // leave defaults or nothing there.
    controller->getAppSetting().windowX = 77;
    controller.reset();
    AppSetting reread;
    ASSERT_EQ (reread.readFromFile (settings), AppSetting::ReadResult::loaded);
    EXPECT_EQ (reread.windowX, 77);
    EXPECT_EQ (kept[0].loadFileAsString(), damaged) << "the kept file is never touched again";

    start();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // Counts on the note of the first start being gone from the list, so a note found here belongs
    // to the second start.
    EXPECT_TRUE (dialogs->startNotes.isEmpty()) << "a good file is not told of";
}

// Where a case contains EasyBoot 0, the text before the damage is readable, and the test still
// expects true: no part of a damaged file is used. A document type is refused with the same reason
// as broken XML.
INSTANTIATE_TEST_SUITE_P (Files, DamagedSettings, ::testing::Values (
    DamagedSettingsCase { "not_xml", [] { return juce::String ("this is not xml"); }, "not well-formed XML" },
    DamagedSettingsCase { "cut_in_a_tag", [] { return juce::String ("<?xml version=\"1.0\"?>\n<Setting><EasyBoot>0</EasyBoot><Wind"); }, "not well-formed XML" },
    DamagedSettingsCase { "empty", [] { return juce::String(); }, "empty" },
    DamagedSettingsCase { "document_type", [] { return juce::String ("<!DOCTYPE s [<!ENTITY a \"b\">]><Setting/>"); }, "not well-formed XML" },
    DamagedSettingsCase { "well_formed_but_too_large", []
    {
        // The padding alone reaches the limit and the tags push the file past it. The XML is well
        // formed, so the size is the one ground for refusal.
        return "<Setting><EasyBoot>0</EasyBoot><Pad>" + juce::String::repeatedString ("x", (int) AppSetting::kMaxFileBytes)
             + "</Pad></Setting>";
    }, "larger than 1.0 MB" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (Startup, NotesFromBeforeTheLogAreLoggedAndToldOnceAfterTheStart)
{
    // Damaged settings add a second note, which shows the order of the two kinds.
    makeUserTree ("garbage");
    auto s = makeServices();
    int asked = 0;
    s.earlierStartNotes = [&asked]
    {
        ++asked;
        // The first text of a note goes to the log, the second to the user; the checks below look
        // for them in those two places.
        return std::vector<StartNote> { { "Message file has not been parsed correctly: /x/ja.xml", "Texts unreadable" } };
    };
    controller = std::make_unique<InstController> ("", s);
    // Asked once: a second request could log and show the same notes again.
    EXPECT_EQ (asked, 1);
    EXPECT_TRUE (errorLogFile().loadFileAsString().contains ("Message file has not been parsed correctly: /x/ja.xml"));
    EXPECT_TRUE (dialogs->startNotes.isEmpty()) << "nothing is shown while the start runs";

    // Waits for both notes. The earlier one comes first, then the one about the settings.
    ASSERT_TRUE (tptest::dispatchUntil ([&] { return dialogs->startNotes.size() == 2; }));
    EXPECT_EQ (dialogs->startNotes[0], "Texts unreadable");
    EXPECT_TRUE (dialogs->startNotes[1].startsWith ("SettingFileDamaged"));
    // Pumps once more after both have arrived, so that a repeated note would raise the count.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (dialogs->startNotes.size(), 2);
}

//==============================================================================
// The error log is written only as a regular file at its own path; anything else there is left
// alone and a fresh log is written beside it.
struct LogPathCase
{
    const char* name;
    // Puts something other than a plain file at the log's path before the start. The second file
    // stands for data of the user that a link could lead to.
    std::function<void (const juce::File& log, const juce::File& elsewhere)> plant;
    const char* reason;
};
void PrintTo (const LogPathCase& c, std::ostream* os) { *os << c.name; }

class ErrorLogPath : public Startup, public ::testing::WithParamInterface<LogPathCase> {};

TEST_P (ErrorLogPath, IsNeverFollowedAndAFreshLogIsWrittenBeside)
{
    const auto& c = GetParam();
    makeUserTree();
    // Lies in a scratch folder of its own, so a write through the planted link would show as
    // changed text there.
    const auto elsewhere = tptest::makeScratchFolder ("elsewhere").getChildFile ("precious.txt");
    ASSERT_TRUE (elsewhere.replaceWithText ("the user's own file"));
    c.plant (errorLogFile(), elsewhere);

    start();
    // Sent through JUCE's global logger, to show that the lines of the running program also go to
    // the fresh log and not just the opening lines.
    juce::Logger::writeToLog ("a line of this run");
    controller.reset();

    EXPECT_EQ (elsewhere.loadFileAsString(), "the user's own file");
    // A check that follows links would report the dangling link as missing, so the entry itself is
    // asked for.
    EXPECT_TRUE (platform::entryExists (errorLogFile())) << "what stands at the path stays";
    const auto fresh = errorLogFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "ErrLog-*.log");
    ASSERT_EQ (fresh.size(), 1);
    const auto text = fresh[0].loadFileAsString();
    EXPECT_TRUE (text.contains ("Tweak&Pass log start:"));
    // The fresh log names the path it replaces and the reason, so a maintainer can tell why the
    // usual log is not there.
    EXPECT_TRUE (text.contains (errorLogFile().getFullPathName() + " is not used as the log (" + c.reason + ")")) << text;
    EXPECT_TRUE (text.contains ("a line of this run"));
}

// createSymbolicLink is called on the target and takes the link as its argument. The dangling link
// points to "none.txt", which is not made. Opening a FIFO for writing can wait for a reader, so a
// start that opened it plainly could hang there.
INSTANTIATE_TEST_SUITE_P (Paths, ErrorLogPath, ::testing::Values (
    LogPathCase { "symbolic_link_to_a_file", [] (const juce::File& log, const juce::File& elsewhere)
                  { ASSERT_TRUE (elsewhere.createSymbolicLink (log, true)); }, "a symbolic link" },
    LogPathCase { "dangling_symbolic_link", [] (const juce::File& log, const juce::File& elsewhere)
                  { ASSERT_TRUE (elsewhere.getSiblingFile ("none.txt").createSymbolicLink (log, true)); }, "a symbolic link" },
    LogPathCase { "folder", [] (const juce::File& log, const juce::File&)
                  { ASSERT_TRUE (log.createDirectory().wasOk()); }, "Is a directory" },
    LogPathCase { "fifo", [] (const juce::File& log, const juce::File&)
                  { ASSERT_EQ (::mkfifo (log.getFullPathName().toRawUTF8(), 0600), 0); }, "not a regular file" }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct LegacyCase
{
    const char* name;
    juce::StringArray existingInLibrary;   // folders already in "patchgroup"; null list: no "patchgroup"
    // This flag alone decides whether the test makes "patchgroup" up front; the list above is
    // empty in the first two cases.
    bool libraryExists;
    const char* expectedName;              // where the legacy folder ends up inside "patchgroup"; "" = it became it
};
void PrintTo (const LegacyCase& c, std::ostream* os) { *os << c.name; }

class LegacyFolders : public Startup, public ::testing::WithParamInterface<LegacyCase> {};

TEST_P (LegacyFolders, AreMovedIntoTheLibraryAndMarkTheR4FamilyChecked)
{
    const auto& p = GetParam();
    AppPaths::getSettingFolder (true);
    // An empty Setting element holds no checked devices, so the R4 mark tested at the end must
    // come from the move.
    AppPaths::getSettingFile (true).replaceWithText ("<Setting/>");
    const auto legacy = AppPaths::getLegacyPatchGroupFolder();
    // JUCE's create also makes the missing parent folders, so this line makes the legacy folder
    // and a file to recognise it by.
    ASSERT_TRUE (legacy.getChildFile ("Set.r4koa").create().wasOk());
    const auto library = AppPaths::getPatchGroupFolder (false);
    if (p.libraryExists)
    {
        ASSERT_TRUE (library.createDirectory().wasOk());
    }
    for (auto& name : p.existingInLibrary)
        ASSERT_TRUE (library.getChildFile (name).createDirectory().wasOk());
    ASSERT_TRUE (AppPaths::getLegacyTemporaryFolder().getChildFile ("t.r4koa").create().wasOk());

    start();

    EXPECT_FALSE (legacy.exists());
    // With an empty name the legacy folder has become the library itself. Otherwise it lies
    // inside: the third case expects patchgroup/patchgroupR4Ko(3)/Set.r4koa.
    const auto moved = juce::String (p.expectedName).isEmpty() ? library : library.getChildFile (p.expectedName);
    EXPECT_TRUE (moved.getChildFile ("Set.r4koa").existsAsFile()) << moved.getFullPathName();
    EXPECT_TRUE (AppPaths::getTemporaryFolder (false).getChildFile ("t.r4koa").existsAsFile());
    // The mark is a side effect of finding legacy folders; a test further down checks that it
    // stays off without them.
    EXPECT_TRUE (controller->getAppSetting().isDeviceChecked (kModelR4Ko));
}

// The plain name is tried first, then numbers from 2 upwards: with the plain name and (2) taken,
// (3) is the first free one.
INSTANTIATE_TEST_SUITE_P (Cases, LegacyFolders, ::testing::Values (
    LegacyCase { "no_library_becomes_it", {}, false, "" },
    LegacyCase { "plain_name_free", {}, true, "patchgroupR4Ko" },
    LegacyCase { "plain_and_2_taken_gives_3", { "patchgroupR4Ko", "patchgroupR4Ko(2)" }, true, "patchgroupR4Ko(3)" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (Startup, WorkFilesLeftByAnEarlierRunAreRemovedAndLogged)
{
    makeUserTree();
    // As a kill during writes leaves them: beside a library group, in Temporary, in the settings.
    const auto library = AppPaths::getPatchGroupFolder (false);
    const auto group = library.getChildFile ("Set.r9a");
    ASSERT_TRUE (group.replaceWithText ("group"));
    // The names come from workFileBeside and not from literals, so the test follows the naming
    // rule if it changes. The three files lie in three folders, which shows that the clean-up
    // visits them all.
    const juce::Array<juce::File> leftovers {
        workFileBeside (group),
        workFileBeside (AppPaths::getTemporaryFolder (true).getChildFile ("Preset Patch.r9a")),
        workFileBeside (AppPaths::getSettingFile (false)) };
    for (const auto& f : leftovers)
        ASSERT_TRUE (f.replaceWithText ("cut"));

    start();

    for (const auto& f : leftovers)
        EXPECT_FALSE (f.exists()) << f.getFullPathName();
    // The clean-up must tell a work file from the finished group next to it, which stays as it
    // was.
    EXPECT_EQ (group.loadFileAsString(), "group");
    EXPECT_TRUE (errorLogFile().loadFileAsString().contains ("Removed 3 unfinished work files"));
}

// Counterpart to the moves above: without it, a start that marked the family in any case would
// pass there.
TEST_F (Startup, WithoutLegacyFoldersTheR4FamilyIsNotChecked)
{
    makeUserTree();
    start();
    EXPECT_FALSE (controller->getAppSetting().isDeviceChecked (kModelR4Ko));
}
} // namespace

//==============================================================================
TEST_F (Startup, ALibraryFolderThatCannotBeMadeStopsTheStart)
{
    addPedal ("R9");
    // A file where the library folder should be: the folder cannot be made.
    AppPaths::getSettingFolder (true);
    // This path is also the one that the callback and the log line must name below.
    ASSERT_TRUE (userDataFolder().getChildFile ("patchgroup").replaceWithText ("not a folder"));

    auto s = tracingServices();
    // Swaps the tracing wrapper for the bare copy. The copy still runs, but "firstRun" is absent
    // from the trace expected below.
    s.runFirstRunCopy = [] { return StartupSteps::runDefaultFirstRunCopy(); };
    juce::File shownFolder;
    int shown = 0;
    // These callbacks hold references to locals. The controller is destroyed inside the test body,
    // so calls made during its destruction still find them.
    s.showStartStopped = [&] (const juce::File& folder) { ++shown; shownFolder = folder; };
    int tooltipReleases = 0;
    s.releaseSharedTooltip = [&] { ++tooltipReleases; };
    controller = std::make_unique<InstController> ("", s);

    // The constructor returns normally even when the start stops; the caller learns of it from
    // this flag and the callback, not from an exception.
    EXPECT_TRUE (controller->hasStartStopped());
    EXPECT_EQ (shown, 1);
    EXPECT_EQ (shownFolder, userDataFolder().getChildFile ("patchgroup"));
    // The splash went; nothing past the error log was built and no pedal was touched.
    EXPECT_EQ (trace, std::vector<std::string> ({ "splash.show", "splash.close" }));
    EXPECT_EQ (controller->getMainComponent(), nullptr);
    EXPECT_EQ (controller->getCurrentDataManager(), nullptr);
    EXPECT_FALSE (controller->isTimerRunning());
    // A stopped controller still has to answer commands although it has no main component and no
    // data manager.
    EXPECT_EQ (controller->command (kCanQuit, 0, 0, 0, nullptr), -1);

    // Taken after the start, since the first-run copy may have written the file by then. The
    // comparison covers the exit alone.
    const auto settingsBefore = AppPaths::getSettingFile (false).loadFileAsString();
    controller.reset();
    EXPECT_EQ (tooltipReleases, 1);
    const auto log = errorLogFile().loadFileAsString();
    EXPECT_TRUE (log.contains (StartupSteps::kLibraryFolderFailedLine
                               + userDataFolder().getChildFile ("patchgroup").getFullPathName()));
    // A start that stopped leaves the settings file as it was.
    EXPECT_EQ (AppPaths::getSettingFile (false).loadFileAsString(), settingsBefore);
}

TEST_F (Startup, AFailedSettingsCopyIsLoggedAndTheStartGoesOn)
{
    auto s = tracingServices();
    s.runFirstRunCopy = []
    {
        // Makes the library folder, so the failed settings copy is the one thing wrong and the
        // start has no other ground to stop.
        AppPaths::getPatchGroupFolder (true);
        FirstRunCopyResult r;
        // Reports the failure without provoking one, so the test does not depend on file
        // permissions.
        r.settingsFileCopied = false;
        return r;
    };
    controller = std::make_unique<InstController> ("", s);
    EXPECT_FALSE (controller->hasStartStopped());
    EXPECT_TRUE (controller->isTimerRunning());
    controller.reset();
    EXPECT_TRUE (errorLogFile().loadFileAsString().contains (StartupSteps::kSettingsCopyFailedLine));
}
