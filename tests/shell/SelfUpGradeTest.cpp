/*
 * Tests the self-update in three layers: packing a version text into one comparable number, the
 * application and firmware checks that fetch such a text, and the dialog they show. The fixture
 * builds an environment of callbacks whose addresses lead to a loopback server and whose dialog
 * callback records what it was given. A test normally sets the server's reply, calls
 * makeChecker(), runs a check, and then compares the recorded titles, links, requests and
 * settings. The settings object is shared by pointer, so a change made by the checker is visible
 * to the test and to the next check.
 */
#include "guiservices/SelfUpGrade.h"
#include "guiservices/SelfUpGradeDialog.h"
#include "base/AppSetting.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

using T913::SelfUpGrade;
using T913::SelfUpGradeDialog;

namespace
{
struct VersionCase { const char* name; const char* text; char separator; juce::uint64 expected; };
void PrintTo (const VersionCase& c, std::ostream* os) { *os << c.name; }
class VersionNumber : public ::testing::TestWithParam<VersionCase> {};
} // namespace

TEST_P (VersionNumber, MatchesTable)
{
    EXPECT_EQ (SelfUpGrade::versionNumber (GetParam().text, (juce::juce_wchar) GetParam().separator), GetParam().expected);
}

// An empty part still takes its place, so in "1..3" the 3 lands in the third position and not the
// second. Parts are not clipped to 255: "300" gives 300 << 24, which no longer fits in 32 bits and
// is why the result is a juce::uint64.
INSTANTIATE_TEST_SUITE_P (Texts, VersionNumber, ::testing::Values (
    VersionCase { "one_twenty",          "1.20", '.', (1ull << 24) + (20ull << 16) },
    VersionCase { "four_parts",          "1.2.3.4", '.', 0x01020304ull },
    VersionCase { "own_file_version",    "1,0,0,0", ',', 1ull << 24 },
    VersionCase { "fifth_part_ignored",  "1.2.3.4.5", '.', 0x01020304ull },
    VersionCase { "empty",               "", '.', 0 },
    VersionCase { "not_a_number",        "abc", '.', 0 },
    VersionCase { "html_page",           "<html>", '.', 0 },
    VersionCase { "leading_spaces",      " 2. 5", '.', (2ull << 24) + (5ull << 16) },
    VersionCase { "trailing_text",       "3.1beta", '.', (3ull << 24) + (1ull << 16) },
    VersionCase { "empty_part_kept",     "1..3", '.', (1ull << 24) + (3ull << 8) },
    VersionCase { "first_part_128",      "128.0", '.', 0x80000000ull },
    VersionCase { "first_part_255",      "255.255.255.255", '.', 0xFFFFFFFFull },
    VersionCase { "first_part_300",      "300", '.', 300ull << 24 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (VersionNumber, LargePartsCompareAboveSmallOnes)
{
    // The sums are unsigned: a version from 128 on is newer than any below it.
    EXPECT_LT (SelfUpGrade::versionNumber ("127.255.255.255", '.'), SelfUpGrade::versionNumber ("128.0", '.'));
    // The separator only affects how the text is split, so a version written with commas can be
    // compared directly with one written with dots.
    EXPECT_LT (SelfUpGrade::versionNumber ("1,0,0,0", ','), SelfUpGrade::versionNumber ("200.1", '.'));
}

//==============================================================================
namespace
{
/** A checker against the loopback server: the message file's addresses point at it, the
    dialogs are recorded instead of shown. */
class SelfUpdate : public ::testing::Test
{
protected:
    // Both checks start switched on, since a check that is off returns before it fetches anything.
    void SetUp() override
    {
        settings.showSysVerupDialog = true;
        settings.showFirmVerupDialog = true;
    }

    // The callbacks capture this, so a checker built from the result must not be used after the
    // fixture is gone.
    SelfUpGrade::Environment environment()
    {
        SelfUpGrade::Environment env;
        env.getSettings = [this] { return &settings; };
        env.lookUpText = [this] (const juce::String& key) -> juce::String
        {
            lookedUp.add (key);
            if (key == "SelfUpGrade/Application/TweakPassVersion/win")
                return server.urlFor ("/app/version.txt");
            // The last part of the key becomes the file name, so a key ending in "/R9" leads to
            // /firm/R9.txt and the requested path shows which folder name was used.
            if (key.startsWith ("SelfUpGrade/Firm/FirmwareVersion/"))
                return server.urlFor ("/firm/" + key.fromLastOccurrenceOf ("/", false, false) + ".txt");
            // Other texts come back as their own key in brackets, which lets a test see from a
            // title or link exactly which key was looked up.
            return "[" + key + "]";
        };
        // Runs inside the check that opened the dialog, so the busy flag must be set here and
        // cleared once the check returns. It dereferences checker, so a test that builds its own
        // SelfUpGrade without makeChecker() must not get as far as a dialog.
        env.runDialog = [this] (const juce::String& title, SelfUpGradeDialog& dialog, bool withController)
        {
            shownTitles.add (title);
            shownLines.add (dialog.getFirstLine().getText());
            shownLinks.add (dialog.getLinkAddress());
            EXPECT_TRUE (checker->isBusy());
            EXPECT_TRUE (dialog.isVisible());
            lastWithController = withController;
            // No notification is sent, so the setting can only change if the code under test reads
            // the box's state itself.
            if (tickTheBox)
                dialog.getTickBox().setToggleState (true, juce::dontSendNotification);
            return 0;
        };
        // Packs to 0x01020000, the number that each reply in the table below is measured against.
        env.ownFileVersion = "1,2,0,0";
        env.fetchTimeoutMs = 1000;
        return env;
    }

    void makeChecker()  { checker = std::make_unique<SelfUpGrade> (environment()); }

    tptest::LoopbackHttpServer server;
    T913::AppSetting settings;
    // Declared after server and settings, so it is destroyed before both of them.
    std::unique_ptr<SelfUpGrade> checker;
    juce::StringArray lookedUp, shownTitles, shownLines, shownLinks;
    bool tickTheBox = false, lastWithController = false;
};

// A null body stands for the text in tooLong, and dialog says whether the reply must lead to a
// dialog.
struct ReplyCase { const char* name; int status; const char* body; int delayMs; bool dialog; };
void PrintTo (const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ApplicationCheck : public SelfUpdate, public ::testing::WithParamInterface<ReplyCase> {};
class FirmwareCheck : public SelfUpdate, public ::testing::WithParamInterface<ReplyCase> {};

const juce::String tooLong = juce::String::repeatedString ("9", 5000);

const auto replyCases = ::testing::Values (
    ReplyCase { "newer_first_part",  200, "2.0.0.0", 0, true },
    ReplyCase { "newer_second_part", 200, "1.3", 0, true },
    ReplyCase { "newer_third_part",  200, "1.2.1", 0, true },
    ReplyCase { "newer_fourth_part", 200, "1.2.0.1\r\n", 0, true },
    ReplyCase { "equal",             200, "1.2.0.0", 0, false },
    ReplyCase { "older",             200, "1.1.9.9", 0, false },
    ReplyCase { "not_found_page",    404, "9.9.9.9", 0, false },
    ReplyCase { "server_error",      500, "9.9.9.9", 0, false },
    ReplyCase { "empty_body",        200, "", 0, false },
    ReplyCase { "too_slow",          200, "9.9.9.9", 4000, false },
    ReplyCase { "too_long",          200, nullptr, 0, false });
} // namespace

TEST_P (ApplicationCheck, ShowsTheDialogOnlyForANewerVersion)
{
    const auto& c = GetParam();
    server.setReply ("/app/version.txt", { c.status, c.body != nullptr ? juce::String (c.body) : tooLong, c.delayMs });
    makeChecker();

    const auto started = juce::Time::getMillisecondCounter();
    // The result is true for every reply in the table, even a failed one, so it does not tell
    // whether a newer version was found.
    EXPECT_TRUE (checker->checkApplicationVersion());
    // The slow reply takes 4000 ms and the fetch timeout is 1000 ms, so staying under 3500 ms
    // proves that the check gave up instead of waiting for the whole reply.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3500u) << "the check must stay short";

    EXPECT_EQ (shownTitles.size(), c.dialog ? 1 : 0);
    // Exactly one request also rules out a second try after an error.
    EXPECT_EQ (server.getRequestCount(), 1);
    EXPECT_FALSE (checker->isBusy());
    if (c.dialog)
    {
        EXPECT_EQ (shownTitles[0], "[SelfUpGrade/Application/TweakPassHyperLinkTitle]");
        EXPECT_EQ (shownLinks[0], "[SelfUpGrade/Application/TweakPassHyperLinkUrl]");
        EXPECT_FALSE (lastWithController);
    }
    // A reply that is refused must leave no text behind, not even part of one.
    if (c.status != 200 || c.delayMs > 0 || c.body == nullptr)
    {
        EXPECT_TRUE (checker->getDownloadedApplicationVersion().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P (Replies, ApplicationCheck, replyCases,
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_P (FirmwareCheck, ShowsTheDialogOnlyForANewerFirmware)
{
    const auto& c = GetParam();
    server.setReply ("/firm/R9.txt", { c.status, c.body != nullptr ? juce::String (c.body) : tooLong, c.delayMs });
    makeChecker();

    EXPECT_TRUE (checker->checkFirmwareVersion (0x080, "1.2.0.0"));
    EXPECT_EQ (shownTitles.size(), c.dialog ? 1 : 0);
    if (c.dialog)
    {
        EXPECT_EQ (shownTitles[0], "[SelfUpGrade/Firm/FirmwareUpgradeTitlePre] R9 [SelfUpGrade/Firm/FirmwareUpgradeTitlePost]");
        EXPECT_EQ (shownLinks[0], "[SelfUpGrade/Firm/FirmwareUpgradeUrl/R9]");
        EXPECT_TRUE (lastWithController);
    }
}

INSTANTIATE_TEST_SUITE_P (Replies, FirmwareCheck, replyCases,
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (SelfUpdate, NoServerShowsNothing)
{
    // Only the address lookup is replaced. Nothing is expected to listen on port 1, so both
    // fetches fail, and a failed fetch must still answer true and stay silent.
    auto env = environment();
    env.lookUpText = [] (const juce::String&) { return juce::String ("http://127.0.0.1:1/version.txt"); };
    SelfUpGrade quiet (env);
    EXPECT_TRUE (quiet.checkApplicationVersion());
    EXPECT_TRUE (quiet.checkFirmwareVersion (0x004, "0.1"));
    EXPECT_TRUE (shownTitles.isEmpty());
}

TEST_F (SelfUpdate, OnlyHttpAddressesAreFetched)
{
    juce::String text;
    auto file = juce::File::createTempFile (".txt");
    // The file exists and holds a valid version, so the first fetch can fail only because of its
    // address type and not for want of content.
    file.replaceWithText ("9.9");
    EXPECT_FALSE (SelfUpGrade::fetchText (juce::URL (file).toString (false), text, 500, 4096));
    EXPECT_FALSE (SelfUpGrade::fetchText ("", text, 500, 4096));
    EXPECT_FALSE (SelfUpGrade::fetchText ("ftp://127.0.0.1/x", text, 500, 4096));
    file.deleteFile();
    EXPECT_TRUE (text.isEmpty());
}

// Both replies hold a newer version, so a check that ignored its setting would show up as a
// request and a dialog.
TEST_F (SelfUpdate, NothingIsFetchedWhileTheSettingIsOff)
{
    settings.showSysVerupDialog = false;
    settings.showFirmVerupDialog = false;
    server.setReply ("/app/version.txt", { 200, "9.9", 0 });
    server.setReply ("/firm/R6.txt", { 200, "9.9", 0 });
    makeChecker();

    EXPECT_TRUE (checker->checkApplicationVersion());
    EXPECT_TRUE (checker->checkFirmwareVersion (0x004, "1.0"));
    // With the check off even flags of no pedal answer true.
    EXPECT_TRUE (checker->checkFirmwareVersion (0x400, "1.0"));
    // Not even an address was looked up, so the setting has to be tested before anything else.
    EXPECT_TRUE (lookedUp.isEmpty());
    EXPECT_EQ (server.getRequestCount(), 0);
    EXPECT_TRUE (shownTitles.isEmpty());
}

// Two names are in play: the folder name R4Ko builds the lookup keys and the link, while the
// display name R4.8Ko appears in the title and the message.
TEST_F (SelfUpdate, R48KoIsLookedUpUnderR4KoAndShownAsR48Ko)
{
    server.setReply ("/firm/R4Ko.txt", { 200, "3.0", 0 });
    makeChecker();
    EXPECT_TRUE (checker->checkFirmwareVersion (0x002, "2.10"));

    EXPECT_TRUE (lookedUp.contains ("SelfUpGrade/Firm/FirmwareVersion/R4Ko"));
    EXPECT_EQ (server.getRequestedPaths(), juce::StringArray ("/firm/R4Ko.txt"));
    ASSERT_EQ (shownTitles.size(), 1);
    EXPECT_EQ (shownTitles[0], "[SelfUpGrade/Firm/FirmwareUpgradeTitlePre] R4.8Ko [SelfUpGrade/Firm/FirmwareUpgradeTitlePost]");
    EXPECT_EQ (shownLines[0], "[SelfUpGrade/Firm/FirmwareUpgradeMessage1Pre] R4.8Ko [SelfUpGrade/Firm/FirmwareUpgradeMessage1Post]");
    EXPECT_EQ (shownLinks[0], "[SelfUpGrade/Firm/FirmwareUpgradeUrl/R4Ko]");
}

TEST_F (SelfUpdate, FirmwareFolderNamesFollowTheTable)
{
    // Flags 0x100 and 0x200 share one pair of names. The slash of the display name and the dots of
    // the others become underscores in the folder name.
    struct Row { juce::uint32 flags; const char* display; const char* folder; };
    for (auto row : { Row { 0x001, "R4Ko", "R4Ko" }, Row { 0x004, "R6", "R6" }, Row { 0x040, "L6", "L6" },
                      Row { 0x008, "R4.8Pa", "R4_8Pa" }, Row { 0x010, "R4.8Te", "R4_8Te" },
                      Row { 0x020, "R4.8Wo", "R4_8Wo" }, Row { 0x080, "R9", "R9" },
                      Row { 0x100, "R6v2/R6Q", "R6v2_R6Q" }, Row { 0x200, "R6v2/R6Q", "R6v2_R6Q" } })
    {
        auto* names = SelfUpGrade::firmwareNamesFor (row.flags);
        ASSERT_NE (names, nullptr) << row.flags;
        EXPECT_STREQ (names->displayName, row.display);
        EXPECT_STREQ (names->folderName, row.folder);
    }
    EXPECT_EQ (SelfUpGrade::firmwareNamesFor (0x400), nullptr);

    makeChecker();
    // With the check switched on, flags that have no names give false before any request is made;
    // this is the one case here where a check answers false.
    EXPECT_FALSE (checker->checkFirmwareVersion (0x400, "1.0"));
    EXPECT_EQ (server.getRequestCount(), 0);
}

TEST_F (SelfUpdate, TheTickedBoxSwitchesTheMatchingCheckOff)
{
    server.setReply ("/app/version.txt", { 200, "5.0", 0 });
    server.setReply ("/firm/L6.txt", { 200, "5.0", 0 });
    tickTheBox = true;
    makeChecker();

    // The box stays ticked for both checks, so testing the other setting after the first one shows
    // that each check clears only its own.
    checker->checkFirmwareVersion (0x040, "1.0");
    EXPECT_FALSE (settings.showFirmVerupDialog);
    EXPECT_TRUE (settings.showSysVerupDialog);

    checker->checkApplicationVersion();
    EXPECT_FALSE (settings.showSysVerupDialog);
    EXPECT_EQ (checker->getDownloadedApplicationVersion(), "5.0");

    // Off from now on: the next checks fetch nothing.
    const int requests = server.getRequestCount();
    // Both replies still offer 5.0, so an unchanged request count can only come from the cleared
    // settings.
    checker->checkApplicationVersion();
    checker->checkFirmwareVersion (0x040, "1.0");
    EXPECT_EQ (server.getRequestCount(), requests);
}

TEST_F (SelfUpdate, AnUntickedBoxKeepsTheCheckOn)
{
    server.setReply ("/app/version.txt", { 200, "5.0", 0 });
    makeChecker();
    checker->checkApplicationVersion();
    EXPECT_EQ (shownTitles.size(), 1);
    EXPECT_TRUE (settings.showSysVerupDialog);
}

TEST_F (SelfUpdate, TheLinkHandsItsAddressToTheOpenerAndQuits)
{
    juce::StringArray opened;
    int quits = 0;
    SelfUpGradeDialog dialog (SelfUpGradeDialog::Kind::firmware, "R6", "R6",
                              [] (const juce::String& key) { return "[" + key + "]"; },
                              [&] (const juce::String& address) { opened.add (address); return true; },
                              [&] { ++quits; });
    // triggerClick() only posts a message, so the message loop has to run for a moment before the
    // results can be read.
    dialog.getLink().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (opened, juce::StringArray ("[SelfUpGrade/Firm/FirmwareUpgradeUrl/R6]"));
    EXPECT_EQ (quits, 1);

    // OK quits nothing and opens nothing.
    dialog.getOkButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (opened.size(), 1);
    EXPECT_EQ (quits, 1);
}
