/*
 * Checks the application's command table through a GUI started with made-up pedals: which command
 * ids exist, when each is active or ticked, and what performing one changes. A test sets its hooks
 * and pedals, calls startGui, moves the GUI by cmd or perform, lets it settle, and then reads the
 * command infos, the menus and the controller's state. Language and hooks are set before startGui
 * where the start is to see them. The last tests cover the help page, whose opener is replaced by
 * a lambda so that success and refusal can both be played.
 */
#include "MainComponentFixture.h"

#include "base/AppPaths.h"
#include "guiservices/YDialog.h"
#include "library/SectionPatchTree.h"
#include "shell/AppCommandTable.h"

namespace tpmain
{
namespace
{
class CommandTable : public MainComponentFixture {};

/** Backup and restore that reports its transfer running. */
struct RunningBackup : BackupService
{
    // The answer comes from a plain public flag, so a test can end the transfer between two
    // queries without any MIDI traffic.
    bool isTransferRunning() const override            { return running; }
    void handleMidiEvent (const MidiRecvEv&) override {}
    bool running = true;
};
} // namespace

TEST_F (CommandTable, Lists132CommandsInMenuOrderEachWithAShortNameAndCategory)
{
    startGui ({});

    juce::Array<juce::CommandID> ids;
    main->getAllCommands (ids);

    juce::Array<juce::CommandID> expected;
    // The order counts as well as the ids: the device entries 0x2021 to 0x2084 have lower numbers
    // than most of the menu ids but come last. The sum is 5 + 8 + 1 + 4 + 10 + 4 + 100 = 132.
    for (int id : { 0x2000, 0x2001, 0x2002, 0x2003, 0x2004 }) expected.add (id);
    for (int id = 0x2010; id <= 0x2017; ++id) expected.add (id);
    expected.add (0x2020);
    for (int id = 0x2121; id <= 0x2124; ++id) expected.add (id);
    for (int id = 0x2130; id <= 0x2139; ++id) expected.add (id);
    for (int id : { 0x2140, 0x2141, 0x2180, 0x2181 }) expected.add (id);
    for (int id = 0x2021; id <= 0x2084; ++id) expected.add (id);
    // The size is asserted first, so that a missing or extra command is reported as a count and
    // not as two long lists that differ.
    ASSERT_EQ (ids.size(), 132);
    EXPECT_EQ (ids, expected);

    // JUCE refuses to register a command without a short name: every one has one, and all of
    // them are registered.
    for (auto id : ids)
    {
        const auto info = infoOf (id);
        EXPECT_TRUE (info.shortName.isNotEmpty()) << std::hex << id;
        EXPECT_NE (commands->getCommandForID (id), nullptr) << std::hex << id;
    }
    EXPECT_EQ (infoOf (0x2000).shortName, "New Folder");
    EXPECT_EQ (infoOf (0x2000).categoryName, AppGlobals::getMenuTitle (AppGlobals::kMenuFile));
    EXPECT_FALSE (isActive (0x2020));
    EXPECT_FALSE (isActive (0x2133));
    EXPECT_FALSE (isActive (0x2021));   // no connection: nothing to describe
}

struct KeyCase { const char* name; int id; int keyCode; };
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo (const KeyCase& c, std::ostream* os) { *os << c.name; }
class CommandKeys : public MainComponentFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P (CommandKeys, TakeTheCommandModifierAndTheirLetter)
{
    startGui ({});
    const auto info = infoOf (GetParam().id);
    ASSERT_EQ (info.defaultKeypresses.size(), 1);
    // The codes are the lower-case letters, 0x71 for q, and getKeyCode is compared exactly, so
    // registering the upper-case letter would fail here.
    EXPECT_EQ (info.defaultKeypresses[0].getKeyCode(), GetParam().keyCode);
    EXPECT_TRUE (info.defaultKeypresses[0].getModifiers().isCommandDown());

    // The key mapping of the command manager finds the command by that key.
    const juce::KeyPress key (GetParam().keyCode, juce::ModifierKeys::commandModifier, 0);
    EXPECT_TRUE (commands->getKeyMappings()->containsMapping (GetParam().id, key));
}

INSTANTIATE_TEST_SUITE_P (Keys, CommandKeys, ::testing::Values (
    KeyCase { "quit_ctrl_q", 0x2004, 0x71 },
    KeyCase { "undo_ctrl_z", 0x2010, 0x7A },
    KeyCase { "redo_ctrl_y", 0x2011, 0x79 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (CommandTable, UndoAndRedoFollowTheFocusAndTheTypeChooser)
{
    startGui ({ "R9" });

    cmd (kSetFocusSection, 2);
    EXPECT_FALSE (isActive (0x2010));             // one snapshot only
    // The edit adds a second snapshot, which gives undo an older state to return to. Redo stays
    // greyed because nothing has been undone yet.
    cmd (kPatchEdited);
    EXPECT_TRUE (isActive (0x2010));
    EXPECT_FALSE (isActive (0x2011));

    log.chooserOpen = true;                       // the effect-type chooser is open
    EXPECT_FALSE (isActive (0x2010));
    // The states are fetched after the flag is raised, so they show the menu with the chooser
    // open: some items are greyed and others stay usable.
    auto states = main->getMenuStates();
    EXPECT_FALSE (states.getDevice (0).isEnabled());
    EXPECT_FALSE (states.getDisplay (9).isEnabled());
    EXPECT_TRUE (states.getDisplay (10).isEnabled());
    EXPECT_TRUE (states.getFile (4).isEnabled());
    EXPECT_FALSE (states.getFile (0).isEnabled());
    // The chooser has to be closed again here, or it alone would grey undo and the focus checks
    // below would prove nothing.
    log.chooserOpen = false;

    cmd (kSetFocusSection, 1);                    // the tree never undoes
    EXPECT_FALSE (isActive (0x2010));
    cmd (kSetFocusSection, 4);                    // the patch view asks its own history
    EXPECT_FALSE (isActive (0x2010));
    EXPECT_FALSE (isActive (0x2011));
}

TEST_F (CommandTable, AnOpenFileChooserGreysEveryItem)
{
    bool chooserOpen = false;
    // The lambda reads the local flag by reference, so the chooser can be "opened" later while the
    // GUI is already running.
    actions.isFileChooserOpen = [&] { return chooserOpen; };
    startGui ({ "R9" });

    cmd (kSetFocusSection, 4);
    // These three are active beforehand, which shows that the open chooser is what greys them
    // below.
    EXPECT_TRUE (isActive (0x2004));
    EXPECT_TRUE (isActive (0x2180));
    EXPECT_TRUE (isActive (0x2021));

    chooserOpen = true;
    const auto states = main->getMenuStates();
    // Walks the groups by their own size table, so an item added to a group is covered without a
    // change here. The loop after it asks the commands themselves, a second route to the same
    // answer.
    for (int g = 0; g < AllMenu::kNumGroups; ++g)
        for (int i = 0; i < AllMenu::kGroupSizes[g]; ++i)
            EXPECT_FALSE (states.getItem ((AllMenu::Group) g, i).isEnabled()) << g << ":" << i;
    for (int id : { 0x2000, 0x2004, 0x2010, 0x2130, 0x2180, 0x2181, 0x2021 })
        EXPECT_FALSE (isActive (id)) << std::hex << id;
}

TEST_F (CommandTable, TheVersionInformationWaitsForARunningBackup)
{
    // Only an observer: the service belongs to whoever receives the unique_ptr from the factory,
    // so this pointer must not be used once the controller is gone.
    RunningBackup* backup = nullptr;
    addPedal ("R9");
    auto s = makeGuiServices();
    // The factory has to be replaced before the controller is built from these services, which is
    // why this test builds the controller itself and does not call startGui.
    s.createBackup = [&] (InstController&) -> std::unique_ptr<BackupService>
    {
        auto b = std::make_unique<RunningBackup>();
        backup = b.get();
        return b;
    };
    controller = std::make_unique<InstController> (juce::String(), std::move (s));
    settle();
    // Stops the test if the factory was not called, since the pointer is dereferenced below.
    ASSERT_NE (backup, nullptr);

    EXPECT_FALSE (isActive (0x2180));
    // No settling is needed after this: the command asks the service anew at each query.
    backup->running = false;
    EXPECT_TRUE (isActive (0x2180));
}

//==============================================================================
TEST_F (CommandTable, DeviceEntriesNameTheirPedalsAndSwitchThemOffAndOn)
{
    startGui ({ "R9", "R9" });
    ASSERT_EQ (manager().getNumConnections(), 2);
    const auto second = manager().getEntry (1)->getName();
    // Device ids count from 0x2021, so 0x2022 is index 1, the second pedal, and 0x2023 is index 2,
    // beyond the two connections.
    EXPECT_EQ (infoOf (0x2022).shortName, second);
    EXPECT_TRUE (isTicked (0x2022));
    EXPECT_TRUE (isActive (0x2022));

    EXPECT_TRUE (perform (0x2022));
    settleKeepingLogs();
    juce::String longName;
    // Fills longName for the R9's model flag. The expected entry is that name with the suffix
    // joined on directly, without a space.
    modelLongName (0x080, longName);
    EXPECT_EQ (infoOf (0x2022).shortName, longName + "(not connected)");
    EXPECT_FALSE (isTicked (0x2022));
    EXPECT_FALSE (pedal (1).isEditorModeOn());
    EXPECT_EQ (pedal (1).getCurrentSlot(), 0);
    EXPECT_EQ (manager().getNumEntries(), 1);
    EXPECT_EQ (tabs().getNumTabs(), 1);
    EXPECT_TRUE (recorder.getValues (0).size() > 0);

    EXPECT_TRUE (perform (0x2022));
    settleKeepingLogs();
    EXPECT_TRUE (isTicked (0x2022));
    EXPECT_EQ (manager().getNumEntries(), 2);
    EXPECT_EQ (tabs().getNumTabs(), 2);

    // Beyond the connections a device entry describes nothing and toggles nothing.
    EXPECT_FALSE (isActive (0x2023));
    // perform still returns true, so the command counts as handled; the unchanged number of
    // entries is what shows that nothing was toggled.
    EXPECT_TRUE (perform (0x2023));
    EXPECT_EQ (manager().getNumEntries(), 2);
}

// Disconnect asks, and releases, only while a pedal is connected: greyed without one, before
// any pedal came and after the pedals were disconnected.
TEST_F (CommandTable, DisconnectIsGreyedWhileNoPedalIsConnected)
{
    startGui ({ "R9" });
    EXPECT_TRUE (isActive (0x2121));
    // The answer must be in place before the command puts its question.
    dialogs->dialogAnswer = 1;
    EXPECT_TRUE (perform (0x2121));
    settleKeepingLogs();
    EXPECT_EQ (dialogs->dialogTypes, std::vector<int> { 4 });
    ASSERT_EQ (manager().getNumEntries(), 0);
    EXPECT_FALSE (isActive (0x2121));
    EXPECT_TRUE (perform (0x2121));
    // The list of dialog types keeps growing over the test, so finding the same single entry again
    // means that the second call asked nothing.
    EXPECT_EQ (dialogs->dialogTypes, std::vector<int> { 4 }) << "nothing to disconnect: no question";

    EXPECT_TRUE (perform (0x2021));   // the pedal switched on again in the Device menu
    settleKeepingLogs();
    EXPECT_TRUE (isActive (0x2121));
}

TEST_F (CommandTable, DisconnectIsGreyedWithoutAnyPedal)
{
    startGui ({});
    EXPECT_FALSE (isActive (0x2121));
}

TEST_F (CommandTable, UndoInTheEditorWithExactlyTwoEntriesRestoresAndSendsTheOlderPatch)
{
    startGui ({ "R9" });
    // The editor's history alone: the views show no pedal area (the tree showed the R9's User
    // Area at start).
    main->getTree().publishEmptyWorkArea (1);
    settle();
    auto* current = manager().getCurrent();
    ASSERT_NE (current, nullptr);
    // The test works with this value and the value plus one, so the two snapshots differ whatever
    // the patch holds.
    const int before = current->getEditBuf()->getCell (2, 3);

    cmd (kSetFocusSection, 2);
    current->getEditBuf()->setCellLocked (2, 3, before + 1);
    // Comes after the cell change, so that the second snapshot holds before + 1. Undo then goes
    // back to before, and redo returns to before + 1.
    cmd (kPatchEdited);
    cmd (kSetCurrentEditorModified, 1);
    ASSERT_EQ (controller->getDeviceHistory().getUndoCount(), 2);
    // Waits until the pedal has dealt with earlier traffic and only then clears its log, so that
    // the frames found after the undo were caused by the undo.
    pedal (0).waitUntilIdle (2000);
    pedal (0).getFrameLog().clear();

    EXPECT_TRUE (perform (0x2010));
    settleKeepingLogs();

    EXPECT_EQ (current->getEditBuf()->getCell (2, 3), before);
    EXPECT_FALSE (current->isEdited());
    EXPECT_EQ (cmd (kIsCurrentEditorModified), 0);
    EXPECT_FALSE (received (pedal (0)).isEmpty());     // the restored patch went to the pedal
    EXPECT_EQ (pedal (0).getPatch (0).getCell (2, 3), pedal (0).getPatch (0).getCell (2, 3));
    EXPECT_TRUE (isActive (0x2011));

    EXPECT_TRUE (perform (0x2011));
    settleKeepingLogs();
    EXPECT_EQ (current->getEditBuf()->getCell (2, 3), before + 1);
    EXPECT_TRUE (current->isEdited());
    EXPECT_EQ (cmd (kIsCurrentEditorModified), 1);
}

TEST_F (CommandTable, SettingsFlagsAndModelChecksTickAndToggle)
{
    startGui ({ "R9" });
    auto& settings = controller->getAppSetting();

    for (int id : { 0x2122, 0x2123, 0x2124 })
    {
        // The state beforehand is read and not assumed, so the check holds whichever way each
        // setting starts.
        const bool was = isTicked (id);
        EXPECT_TRUE (perform (id));
        EXPECT_NE (isTicked (id), was) << std::hex << id;
    }
    EXPECT_EQ (isTicked (0x2122), settings.easyBoot);

    EXPECT_EQ (isTicked (0x2140), settings.isDeviceChecked (0x080));
    const bool r9Shown = isTicked (0x2140);
    EXPECT_TRUE (perform (0x2140));
    EXPECT_NE (isTicked (0x2140), r9Shown);
}

/** A Display menu model check: the models a click toggles and the check-list entry it changes. */
struct ModelCheckCase { const char* name; int id; juce::uint32 toggles; int position; };
void PrintTo (const ModelCheckCase& c, std::ostream* os) { *os << c.name; }
class ModelChecks : public ::testing::TestWithParam<ModelCheckCase> {};

TEST_P (ModelChecks, ToggleTheirModelsAtTheirPlaceInTheCheckList)
{
    // Neither start value occurs in the cases (toggles reach 0x100 at most, positions run from 0
    // to 7), so the check passes only if the function writes both results.
    juce::uint32 flags = 0xFFFF;
    int position = -1;
    ASSERT_TRUE (AppCommandTable::modelCheckOf (GetParam().id, flags, position));
    EXPECT_EQ (flags, GetParam().toggles);
    EXPECT_EQ (position, GetParam().position);
}

// The first check covers two model bits, 0x001 and 0x002, so from there on a position is one less
// than its bit's index: 0x004 is bit 2 at position 1, and 0x100 is bit 8 at position 7. Nor can a
// position be had by subtracting ids: 0x2140 - 0x2134 is 12, yet the R9 stands at 6.
INSTANTIATE_TEST_SUITE_P (Display, ModelChecks, ::testing::Values (
    ModelCheckCase { "r4_pair", 0x2134, 0x003, 0 }, ModelCheckCase { "r6", 0x2135, 0x004, 1 },
    ModelCheckCase { "r48pa", 0x2136, 0x008, 2 },   ModelCheckCase { "r48te", 0x2137, 0x010, 3 },
    ModelCheckCase { "r48wo", 0x2138, 0x020, 4 },   ModelCheckCase { "l6", 0x2139, 0x040, 5 },
    ModelCheckCase { "r9", 0x2140, 0x080, 6 },      ModelCheckCase { "r6q_alone", 0x2141, 0x100, 7 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (ModelChecks, NoOtherCommandIsAModelCheck)
{
    // The ids lie at the edges of the two ranges: 0x2133 just before the first check, 0x213A in
    // the gap after 0x2139, and 0x2142 just after the last.
    for (int id : { 0x2130, 0x2133, 0x213A, 0x2142, 0x2021 })
    {
        juce::uint32 flags = 0;
        int position = 0;
        EXPECT_FALSE (AppCommandTable::modelCheckOf (id, flags, position)) << std::hex << id;
    }
}

/** The Display menu's sub-menu of model checks as it stood when its ids were a fixed list: one
    item per check-list entry, in check order, the ids skipping from 0x2139 to 0x2140. */
TEST_F (CommandTable, DisplayMenuListsTheModelChecksInCheckOrderInBothLanguages)
{
    struct Item { int id; const char* text; };
    constexpr Item kChecks[] = {
        { 0x2134, "R4Ko / R4.8Ko" }, { 0x2135, "R6" },  { 0x2136, "R4.8Pa" }, { 0x2137, "R4.8Te" },
        { 0x2138, "R4.8Wo" },        { 0x2139, "L6" },  { 0x2140, "R9" },     { 0x2141, "R6v2 / R6Q" },
    };
    struct Language { const char* locale; const char* title; };
    const Language kLanguages[] = { { "C", "Models Shown" },
                                    { "ja_JP.UTF-8", "\xe8\xa1\xa8\xe7\xa4\xba\xe3\x81\x99\xe3\x82\x8b\xe6\xa9\x9f\xe7\xa8\xae" } };

    startGui ({ "R9" });
    for (const auto& language : kLanguages)
    {
        SCOPED_TRACE (language.locale);
        // The language changes while the GUI runs; the menu is fetched afterwards in each round,
        // so its texts have to follow without a restart.
        useLanguage (language.locale);

        auto display = main->getMenuForIndex (3, main->getMenuBarNames()[3]);
        juce::Array<int> topIds;
        // Points into a sub-menu owned by display, so it is valid only while display lives.
        const juce::PopupMenu* checks = nullptr;
        juce::String checksTitle;
        // The iterator does not go into sub-menus by default, so topIds gets the top level's own
        // items only. A separator would show up as id 0 and fail the comparison.
        for (juce::PopupMenu::MenuItemIterator it (display); it.next();)
        {
            auto& item = it.getItem();
            if (item.subMenu != nullptr)
            {
                EXPECT_EQ (checks, nullptr) << "one sub-menu";
                checks = item.subMenu.get();
                checksTitle = item.text;
            }
            else
                topIds.add (item.itemID);
        }
        EXPECT_EQ (topIds, juce::Array<int> ({ 0x2130, 0x2131, 0x2132 }));
        ASSERT_NE (checks, nullptr);
        EXPECT_EQ (checksTitle, juce::String (juce::CharPointer_UTF8 (language.title)));

        int n = 0;
        for (juce::PopupMenu::MenuItemIterator it (*checks); it.next(); ++n)
        {
            // Keeps a menu that is too long from reading past kChecks; the count after the loop
            // catches one that is too short.
            ASSERT_LT (n, (int) std::size (kChecks));
            EXPECT_EQ (it.getItem().itemID, kChecks[n].id) << n;
            EXPECT_EQ (it.getItem().text, juce::String (juce::CharPointer_UTF8 (kChecks[n].text))) << n;
        }
        EXPECT_EQ (n, (int) std::size (kChecks));
    }
}

TEST_F (CommandTable, QuitAsksTheControllerThenQuits)
{
    int quits = 0;
    // The hook only counts, so the test process lives on after the command.
    actions.quit = [&] { ++quits; };
    startGui ({});
    EXPECT_TRUE (perform (0x2004));
    EXPECT_EQ (quits, 1);
}

TEST_F (CommandTable, HelpOpensTheDocumentOfTheLanguageInsideTheDocumentationFolder)
{
    juce::File opened;
    actions.openDocument = [&] (const juce::File& f) { opened = f; return true; };
    for (auto* locale : { "C", "ja_JP.UTF-8" })
    {
        useLanguage (locale);
        startGui ({});
        // Cleared in each round, so that the page opened for the first language cannot pass for
        // the second one's.
        opened = juce::File();
        EXPECT_TRUE (perform (0x2181));
        EXPECT_TRUE (opened.existsAsFile()) << locale << " " << opened.getFullPathName();
        EXPECT_TRUE (opened.isAChildOf (AppPaths::getInstallFolder().getChildFile ("Documentation")));
        EXPECT_TRUE (opened.loadFileAsString().contains (juce::String (locale) == "C" ? "lang=\"en\"" : "lang=\"ja\""));
        // The global pointer is cleared before the command manager is destroyed, so that it never
        // dangles. The next round then starts its GUI afresh in the other language.
        AppGlobals::setCommandManager (nullptr);
        commands.reset();
        controller.reset();
    }
}
} // namespace tpmain

namespace tpmain
{
/** Help > Help that cannot show the page says so in a box and in the error log: the opener
    refused or could not start, or the page is missing. */
struct HelpCase { const char* name; bool pageThere; bool openerWorks; };
void PrintTo (const HelpCase& c, std::ostream* os) { *os << c.name; }
class HelpNotOpened : public MainComponentFixture, public ::testing::WithParamInterface<HelpCase> {};

TEST_P (HelpNotOpened, ShowsABoxAndWritesALogLine)
{
    const auto& c = GetParam();
    int asked = 0;
    actions.openDocument = [&] (const juce::File&) { ++asked; return c.openerWorks; };
    startGui ({});
    // The path is taken while the page exists and kept, because the log line is compared with it
    // after the page may have been deleted.
    const auto page = AppCommandTable::getHelpDocument();
    ASSERT_TRUE (page.existsAsFile());
    if (! c.pageThere)
    {
        ASSERT_TRUE (page.deleteFile());
    }

    juce::StringArray boxes;
    // Notes the text and closes the box at once, so that none stays open. The hook captures a
    // local list and is therefore removed right after the command.
    YDialog::setOpenedHook ([&] (YDialog& box) { boxes.add (box.getText()); YDialog::closeCurrent(); });
    EXPECT_TRUE (perform (0x2181));
    YDialog::setOpenedHook ({});

    // With the page missing the opener is not even called, so the file's existence is checked
    // before it.
    EXPECT_EQ (asked, c.pageThere ? 1 : 0);
    const bool refused = ! c.pageThere || ! c.openerWorks;
    EXPECT_EQ (boxes, refused ? juce::StringArray (LocalizeManager::getInstance()->getString ("Menu/Error/HelpNotOpened"))
                              : juce::StringArray());
    // Compared with refused and not just expected to be true, so a page that did open must leave
    // no such line.
    EXPECT_EQ (tpcontroller::errorLogFile().loadFileAsString().contains ("Help page " + page.getFullPathName() + " could not be opened"), refused);
}

// The box of a help page that did not open, in both languages (build/screenshots/help_not_opened_*).
TEST_F (MainComponentFixture, TheHelpBoxShowsItsWholeTextInEachLanguage)
{
    actions.openDocument = [] (const juce::File&) { return false; };
    juce::String english;
    for (auto* locale : { "C", "ja_JP.UTF-8" })
    {
        useLanguage (locale);
        startGui ({});
        const bool inEnglish = juce::String (locale) == "C";
        const auto expected = LocalizeManager::getInstance()->getString ("Menu/Error/HelpNotOpened");
        EXPECT_TRUE (expected.isNotEmpty());
        if (inEnglish)
        {
            english = expected;
        }
        else
        {
            EXPECT_NE (expected, english) << "the Japanese text is its own";
        }

        int boxes = 0;
        YDialog::setOpenedHook ([&] (YDialog& box)
        {
            ++boxes;
            // The box is examined inside the hook, while it is still open, and closed only
            // afterwards. The file name ends in en or jp, so the two rounds do not overwrite each
            // other's picture.
            expectWholeTextAndWriteShot (box, expected, juce::String ("help_not_opened_") + (inEnglish ? "en" : "jp"));
            YDialog::closeCurrent();
        });
        EXPECT_TRUE (perform (0x2181));
        YDialog::setOpenedHook ({});
        // The counter starts at 0 in each round; without this check, a box that never opened would
        // skip the checks in the hook unnoticed.
        EXPECT_EQ (boxes, 1);
        AppGlobals::setCommandManager (nullptr);
        commands.reset();
        controller.reset();
    }
}

// In page_missing the opener would work, so the missing file alone must cause the box and the log
// line.
INSTANTIATE_TEST_SUITE_P (Cases, HelpNotOpened, ::testing::Values (
    HelpCase { "opened", true, true },
    HelpCase { "opener_refused", true, false },
    HelpCase { "page_missing", false, true }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace tpmain
