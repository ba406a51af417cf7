/*
 * Checks how a settings object reads and writes its XML, what survives a failed read or write, and
 * how device flags map to its eight check entries. Objects are often filled with odd values before
 * a call, so that a field the call left alone can be told from one it reset. File tests work in a
 * scratch folder made for the test and compare both the values read back and the raw file. The
 * window-position source is static state shared by all settings objects, so the fixture clears it
 * around its tests.
 */
#include "base/AppSetting.h"
#include "support/CapturingLogger.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

using T913::AppSetting;

namespace
{
// Copies the entries into a std::vector, which GoogleTest can compare and print as a whole. The
// length is compared too, so a list that is not eight entries long fails.
std::vector<int> entriesOf (const AppSetting& s)
{
    return std::vector<int> (s.checkDevices.begin(), s.checkDevices.end());
}

/** Every test starts without a window-position source and leaves none behind. */
class AppSettingTest : public ::testing::Test
{
protected:
    // The source is static and would outlive the test that set it, so it is cleared here and again
    // in TearDown, which GoogleTest also runs after a failed ASSERT.
    void SetUp() override    { AppSetting::setWindowPositionSource (nullptr); folder = tptest::makeScratchFolder ("settings"); }
    void TearDown() override { AppSetting::setWindowPositionSource (nullptr); }

    juce::File folder;
};

// Later tests lean on these defaults: easyBoot starts on while the rest starts off or at 0, so a
// test has to change a field first when the expected result equals its default.
TEST_F (AppSettingTest, DefaultsOfANewObject)
{
    AppSetting s;
    EXPECT_TRUE (s.easyBoot);
    EXPECT_EQ (s.windowX, 0);
    EXPECT_EQ (s.windowY, 0);
    EXPECT_FALSE (s.showSysVerupDialog);
    EXPECT_FALSE (s.showFirmVerupDialog);
    EXPECT_EQ (entriesOf (s), std::vector<int> (8, 0));
}

//==============================================================================
struct LoadCase
{
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in the suite.
    const char* name;
    const char* xml;
    bool easyBoot; int x; int y; bool sys; bool firm;
    std::vector<int> entries;   // starting from every entry at 7, so that untouched entries show
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo (const LoadCase& c, std::ostream* os) { *os << c.name; }

class AppSettingLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P (AppSettingLoad, ReadsTheChildren)
{
    const auto& c = GetParam();
    // parseXML hands back an owning pointer. It stays in this scope because load gets the bare
    // element through root.get().
    const auto root = juce::parseXML (c.xml);
    ASSERT_NE (root, nullptr);

    AppSetting s;
    // 7 is a value load has no reason to write, since it turns a present entry into 0 or 1. The
    // loop variable must be a reference, or only copies would change.
    for (auto& e : s.checkDevices)
        e = 7;
    // 99 shows that a missing position element is read as 0 rather than left alone, unlike a
    // missing check entry.
    s.windowX = s.windowY = 99;
    ASSERT_TRUE (s.load (root.get()));

    EXPECT_EQ (s.easyBoot, c.easyBoot);
    EXPECT_EQ (s.windowX, c.x);
    EXPECT_EQ (s.windowY, c.y);
    EXPECT_EQ (s.showSysVerupDialog, c.sys);
    EXPECT_EQ (s.showFirmVerupDialog, c.firm);
    EXPECT_EQ (entriesOf (s), c.entries);
}

// Missing flags and positions become false and 0, while a check entry changes only when its own
// tag is present: with just R9 in the file, entry 6 becomes 1 and the other seven stay 7. Check
// texts count as on only when they are exactly "1", so " 1", "01", "2" and an empty text give 0.
// The plain values are read as numbers instead: "12px" gives 12, "left" gives 0, and a flag of
// "-1" is on because it is not zero.
INSTANTIATE_TEST_SUITE_P (Files, AppSettingLoad, ::testing::Values (
    LoadCase { "no_children", "<Setting/>", false, 0, 0, false, false, { 7, 7, 7, 7, 7, 7, 7, 7 } },
    LoadCase { "root_tag_not_tested", "<Other><EasyBoot>1</EasyBoot></Other>",
               true, 0, 0, false, false, { 7, 7, 7, 7, 7, 7, 7, 7 } },
    LoadCase { "all_written_values",
               "<Setting><EasyBoot>0</EasyBoot><WindowX>-30</WindowX><WindowY>640</WindowY>"
               "<ShowSysVerupDialog>1</ShowSysVerupDialog><ShowFirmVerupDialog>0</ShowFirmVerupDialog>"
               "<CheckDevices><R4Ko>1</R4Ko><R6>0</R6><R4_8Pa>1</R4_8Pa><R4_8Te>0</R4_8Te><R4_8Wo>1</R4_8Wo>"
               "<L6>0</L6><R9>1</R9><R6v2_R6Q>1</R6v2_R6Q></CheckDevices></Setting>",
               false, -30, 640, true, false, { 1, 0, 1, 0, 1, 0, 1, 1 } },
    LoadCase { "only_r9", "<Setting><CheckDevices><R9>1</R9></CheckDevices></Setting>",
               false, 0, 0, false, false, { 7, 7, 7, 7, 7, 7, 1, 7 } },
    LoadCase { "check_text_must_be_exactly_1",
               "<Setting><CheckDevices><R4Ko> 1</R4Ko><R6>01</R6><R4_8Pa>1 </R4_8Pa><L6>2</L6>"
               "<R9></R9><R6v2_R6Q>1</R6v2_R6Q></CheckDevices></Setting>",
               false, 0, 0, false, false, { 0, 0, 0, 7, 7, 0, 0, 1 } },
    LoadCase { "bad_values",
               "<Setting><EasyBoot>on</EasyBoot><WindowX>left</WindowX><WindowY>12px</WindowY>"
               "<ShowSysVerupDialog>-1</ShowSysVerupDialog><ShowFirmVerupDialog></ShowFirmVerupDialog></Setting>",
               false, 0, 12, true, false, { 7, 7, 7, 7, 7, 7, 7, 7 } },
    LoadCase { "tags_ignore_case",
               "<setting><EASYBOOT>1</EASYBOOT><windowx>5</windowx><checkdevices><r6v2_r6q>1</r6v2_r6q></checkdevices></setting>",
               true, 5, 0, false, false, { 7, 7, 7, 7, 7, 7, 7, 1 } }),
    [] (const auto& info) { return std::string (info.param.name); });

// An element without children would reset windowX to 0, so the 3 that remains shows that a null
// element is turned away before any field is written.
TEST_F (AppSettingTest, NullElementsAreRefused)
{
    AppSetting s;
    s.windowX = 3;
    EXPECT_FALSE (s.load (nullptr));
    EXPECT_FALSE (s.save (nullptr));
    EXPECT_EQ (s.windowX, 3);
}

TEST_F (AppSettingTest, ShippedDefaultsTurnEverythingOn)
{
    // The shipped file lies outside the test data, so its path is built from two levels above that
    // folder.
    const auto file = tptest::testDataFolder().getParentDirectory().getParentDirectory()
                          .getChildFile ("install/setting/Tweak&Pass.xml");
    AppSetting s;
    // easyBoot is on in a new object. Switching it off first makes the later check depend on the
    // file; the two dialog flags and the entries already start off.
    s.easyBoot = false;
    ASSERT_EQ (s.readFromFile (file), AppSetting::ReadResult::loaded);
    EXPECT_TRUE (s.easyBoot);
    EXPECT_TRUE (s.showSysVerupDialog);
    EXPECT_TRUE (s.showFirmVerupDialog);
    EXPECT_EQ (entriesOf (s), std::vector<int> (8, 1));
    EXPECT_TRUE (s.onlineHost.isEmpty()) << "a new user's program asks no server";
}

TEST_F (AppSettingTest, OnlineHostReadsAsWrittenWithoutSurroundingBlanks)
{
    // The host is compared as plain text: blanks and line breaks around it are dropped and the tag
    // matches in any case, but the text itself is not checked for being a usable host.
    struct Case { const char* name; const char* xml; const char* host; };
    const Case cases[] = {
        { "missing",        "<Setting/>",                                          "" },
        { "empty",          "<Setting><OnlineHost/></Setting>",                    "" },
        { "name_and_port",  "<Setting><OnlineHost>example.com:8080</OnlineHost></Setting>", "example.com:8080" },
        { "hand_edited",    "<Setting><onlinehost>\n  192.0.2.7 \n</onlinehost></Setting>",  "192.0.2.7" },
        // Kept as written: the online library refuses it before any request.
        { "not_a_host",     "<Setting><OnlineHost>user@example.com/x</OnlineHost></Setting>", "user@example.com/x" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto root = juce::parseXML (c.xml);
        ASSERT_NE (root, nullptr);
        AppSetting s;
        // A leftover host makes the first two cases meaningful: a missing or empty element has to
        // clear it, not keep it.
        s.onlineHost = "left.over";
        ASSERT_TRUE (s.load (root.get()));
        EXPECT_EQ (s.onlineHost, c.host);
    }
}

TEST_F (AppSettingTest, HandEditedFileIsReadByTheRules)
{
    AppSetting s;
    ASSERT_EQ (s.readFromFile (tptest::testDataFolder().getChildFile ("settings/hand-edited.xml")),
               AppSetting::ReadResult::loaded);
    EXPECT_TRUE (s.easyBoot);
    EXPECT_EQ (s.windowX, -120);
    EXPECT_EQ (s.windowY, 64);
    EXPECT_FALSE (s.showSysVerupDialog);
    EXPECT_TRUE (s.showFirmVerupDialog);
    // The entries follow the order R4Ko, R6, R4_8Pa, R4_8Te, R4_8Wo, L6, R9, R6v2_R6Q, so this
    // file leaves R4Ko and R9 on.
    EXPECT_EQ (entriesOf (s), std::vector<int> ({ 1, 0, 0, 0, 0, 0, 1, 0 }));
}

TEST_F (AppSettingTest, UnreadableFilesKeepTheValues)
{
    // EasyBoot is never closed, so the text is not well-formed XML. Its 0 would switch easyBoot
    // off if any part of the broken file were taken over.
    const auto garbage = folder.getChildFile ("garbage.xml");
    ASSERT_TRUE (garbage.replaceWithText ("<Setting><EasyBoot>0</Setting>"));

    struct Case { const char* name; juce::File file; AppSetting::ReadResult result; };
    // A folder at the path counts as noFile, the same as nothing at all; notParsed is kept for a
    // file that exists but holds no valid XML.
    const Case cases[] = {
        { "missing",  folder.getChildFile ("none.xml"), AppSetting::ReadResult::noFile },
        { "folder",   folder,                           AppSetting::ReadResult::noFile },
        { "garbage",  garbage,                          AppSetting::ReadResult::notParsed },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new object for each case, so that a value changed by one read cannot hide or cause a
        // failure in the next.
        AppSetting s;
        s.windowX = 17;
        EXPECT_EQ (s.readFromFile (c.file), c.result);
        EXPECT_TRUE (s.easyBoot);
        EXPECT_EQ (s.windowX, 17);
    }
}

//==============================================================================
TEST_F (AppSettingTest, WrittenFileRoundTripsAndHasTheSharedForm)
{
    // Nearly all values differ from those of a new object, so the comparison below cannot pass on
    // defaults alone. No window-position source is set, so the position written is the one stored
    // here.
    AppSetting written;
    written.easyBoot = false;
    written.windowX = -1200;
    written.windowY = 85;
    written.showSysVerupDialog = true;
    written.showFirmVerupDialog = false;
    written.checkDevices = juce::Array<int> ({ 1, 0, 1, 1, 0, 5, 1, 0 });   // 5 is written as off
    written.onlineHost = "library.example.com:8080";

    const auto file = folder.getChildFile ("Tweak&Pass.xml");
    ASSERT_TRUE (written.writeToFile (file));

    // Reading into a second object means that the values can only have come from the file.
    AppSetting read;
    ASSERT_EQ (read.readFromFile (file), AppSetting::ReadResult::loaded);
    EXPECT_FALSE (read.easyBoot);
    EXPECT_EQ (read.windowX, -1200);
    EXPECT_EQ (read.windowY, 85);
    EXPECT_TRUE (read.showSysVerupDialog);
    EXPECT_FALSE (read.showFirmVerupDialog);
    // Entry 5 held 5 when written and comes back as 0: the file knows just on and off, and only 1
    // is on.
    EXPECT_EQ (entriesOf (read), std::vector<int> ({ 1, 0, 1, 1, 0, 0, 1, 0 }));
    EXPECT_EQ (read.onlineHost, "library.example.com:8080");

    // UTF-8 without a byte-order mark, the library's declaration, children in the file's order.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // Makes sure there is a first byte to look at before the data is indexed.
    ASSERT_GT (bytes.getSize(), 3u);
    // The raw bytes are needed here, because loadFileAsString drops a byte-order mark and would
    // hide it. With a mark, the first byte would be 0xEF instead of '<'.
    EXPECT_EQ (static_cast<const char*> (bytes.getData())[0], '<');
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    const auto root = juce::parseXML (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Setting");
    // Tags are gathered in document order, so the comparison fails on a missing, extra or moved
    // child. XmlElement compares the same way for the keys of CheckDevices below.
    juce::StringArray tags;
    for (auto* child : root->getChildIterator())
        tags.add (child->getTagName());
    EXPECT_EQ (tags, juce::StringArray ({ "EasyBoot", "WindowX", "WindowY", "ShowSysVerupDialog",
                                          "ShowFirmVerupDialog", "CheckDevices", "OnlineHost" }));
    EXPECT_EQ (root->getChildByName ("EasyBoot")->getAllSubText(), "0");
    juce::StringArray keys, texts;
    for (auto* key : root->getChildByName ("CheckDevices")->getChildIterator())
    {
        keys.add (key->getTagName());
        texts.add (key->getAllSubText());
    }
    EXPECT_EQ (keys, juce::StringArray ({ "R4Ko", "R6", "R4_8Pa", "R4_8Te", "R4_8Wo", "L6", "R9", "R6v2_R6Q" }));
    EXPECT_EQ (texts, juce::StringArray ({ "1", "0", "1", "1", "0", "0", "1", "0" }));

    // Only the file itself is left in the folder: the temporary copy is gone.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (AppSettingTest, WritingReplacesTheWholeOldFileAndMakesItsFolder)
{
    const auto file = folder.getChildFile ("new/setting/Tweak&Pass.xml");
    // create also makes the missing parent folders, which replaceWithText needs in order to write.
    ASSERT_TRUE (file.create());
    // The old text is far longer than a settings file. Writing over it in place would leave a tail
    // of x behind the root element, and the parse would fail.
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("x", 10000)));

    AppSetting s;
    ASSERT_TRUE (s.writeToFile (file));
    EXPECT_NE (juce::parseXML (file), nullptr);

    // Neither "made" nor "setting" exists yet, so here writeToFile has to create both folders
    // itself.
    const auto fresh = folder.getChildFile ("made/setting/Tweak&Pass.xml");
    ASSERT_TRUE (s.writeToFile (fresh));
    EXPECT_TRUE (fresh.existsAsFile());
}

TEST_F (AppSettingTest, SaveTakesTheWindowPositionFromItsSource)
{
    AppSetting s;
    s.windowX = 1;
    s.windowY = 2;

    // Without a source, save writes the position held in the object and leaves it unchanged.
    juce::XmlElement noSource ("Setting");
    ASSERT_TRUE (s.save (&noSource));
    EXPECT_EQ (s.windowX, 1);

    // A source that returns false has no position to offer, so the stored 1 and 2 must survive.
    AppSetting::setWindowPositionSource ([] (int&, int&) { return false; });
    juce::XmlElement refused ("Setting");
    ASSERT_TRUE (s.save (&refused));
    EXPECT_EQ (s.windowX, 1);
    EXPECT_EQ (s.windowY, 2);

    // When the source returns true, its position goes into the object as well as the element, so
    // both are checked. Negative values are kept, as a window can lie left of or above the main
    // screen.
    AppSetting::setWindowPositionSource ([] (int& x, int& y) { x = 300; y = -20; return true; });
    juce::XmlElement moved ("Setting");
    ASSERT_TRUE (s.save (&moved));
    EXPECT_EQ (s.windowX, 300);
    EXPECT_EQ (s.windowY, -20);
    EXPECT_EQ (moved.getChildByName ("WindowX")->getAllSubText(), "300");
    EXPECT_EQ (moved.getChildByName ("WindowY")->getAllSubText(), "-20");
}

//==============================================================================
TEST_F (AppSettingTest, FailedWriteKeepsTheOldFileAndIsReported)
{
    const juce::String oldText ("<Setting><EasyBoot>1</EasyBoot></Setting>");

    // prepare sets up the obstacle and returns the path to write to; check then confirms that what
    // stood in the way is still as it was.
    struct Case { const char* name; std::function<juce::File()> prepare; std::function<void (const juce::File&)> check; };
    const Case cases[] = {
        { "target_is_a_folder", [&]
          {
              auto target = folder.getChildFile ("asFolder/Tweak&Pass.xml");
              target.createDirectory();
              // The file inside keeps the folder from being empty, so it cannot simply be deleted
              // to make room for the settings file.
              target.getChildFile ("inside.txt").replaceWithText (oldText);
              return target;
          },
          [&] (const juce::File& target)
          {
              EXPECT_TRUE (target.isDirectory());
              EXPECT_EQ (target.getChildFile ("inside.txt").loadFileAsString(), oldText);
          } },
        { "parent_is_a_file", [&]
          {
              auto parent = folder.getChildFile ("parentFile");
              parent.replaceWithText (oldText);
              // The path runs through an ordinary file, so no folder can be created there and no
              // file opened below it.
              return parent.getChildFile ("Tweak&Pass.xml");
          },
          [&] (const juce::File& target)
          {
              EXPECT_EQ (target.getParentDirectory().loadFileAsString(), oldText);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto target = c.prepare();
        tptest::CapturingLogger log;
        AppSetting s;
        EXPECT_FALSE (s.writeToFile (target));
        // The whole list is compared: a failed write logs this one line, neither nothing nor a
        // second message.
        EXPECT_EQ (log.getLines(), juce::StringArray ({ "Failed writing toolset file." }));
        c.check (target);
    }
}

TEST_F (AppSettingTest, WriteThatRunsOutOfSpaceKeepsTheOldFile)
{
    // A file-size limit makes the write fail part-way, as a full disk would (root is not stopped
    // by permissions). A delete-then-write would leave a cut file here.
    const auto file = folder.getChildFile ("Tweak&Pass.xml");
    // 4242 sets the old file apart from the one attempted below, which would carry the default
    // position 0. A replaced file could then not pass for the old one.
    AppSetting old;
    old.windowX = 4242;
    ASSERT_TRUE (old.writeToFile (file));
    const auto oldText = file.loadFileAsString();

    // Starts as true, so the false expected at the end must come from writeToFile.
    bool result = true;
    {
        tptest::CapturingLogger log;
        AppSetting s;
        {
            // The limit is held just for the write. The inner block ends it before the log and the
            // files are examined.
            tptest::ScopedFileSizeLimit small (64);
            // Without a working limit the write would succeed and the checks below would fail for
            // a misleading reason, so the test stops here instead.
            ASSERT_TRUE (small.isActive());
            result = s.writeToFile (file);
        }
        EXPECT_EQ (log.getLines(), juce::StringArray ({ "Failed writing toolset file." }));
    }

    EXPECT_FALSE (result);
    EXPECT_EQ (file.loadFileAsString(), oldText);
    // The partly written temporary copy must be removed as well, which leaves the old file as the
    // single child.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

//==============================================================================
TEST_F (AppSettingTest, ToggleFlipsTheFirstMatchingFamily)
{
    struct Case { juce::uint32 flags; int entry; };
    // Entries 0 and 7 each answer to two bits, 0x001 and 0x002, and 0x100 and 0x200; the other
    // entries have one. A mask with both bits of a pair still flips its entry once: 0x003 turns
    // entry 0 on, not on and off again.
    const Case cases[] = {
        { 0x001, 0 }, { 0x002, 0 }, { 0x003, 0 }, { 0x004, 1 }, { 0x008, 2 }, { 0x010, 3 },
        { 0x020, 4 }, { 0x040, 5 }, { 0x080, 6 }, { 0x100, 7 }, { 0x200, 7 }, { 0x300, 7 },
        { 0x0C0, 5 },   // L6 comes before R9
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString ((int) c.flags).toStdString());
        AppSetting s;
        std::vector<int> expected (8, 0);

        // Toggling twice has to lead back to the start, and the full list is compared each time,
        // so a change to a neighbouring entry is noticed.
        s.toggleDeviceChecked (c.flags);
        expected[(size_t) c.entry] = 1;
        EXPECT_EQ (entriesOf (s), expected);
        EXPECT_TRUE (s.isDeviceChecked (c.flags));

        s.toggleDeviceChecked (c.flags);
        expected[(size_t) c.entry] = 0;
        EXPECT_EQ (entriesOf (s), expected);
        EXPECT_FALSE (s.isDeviceChecked (c.flags));
    }
}

TEST_F (AppSettingTest, ToggleLeavesOtherValuesAndUnknownModels)
{
    AppSetting s;
    // 5 is neither on nor off. Toggling leaves it as it is, and isDeviceChecked reports it as not
    // checked.
    s.checkDevices.set (6, 5);
    s.toggleDeviceChecked (0x080);
    EXPECT_EQ (s.checkDevices[6], 5);
    EXPECT_FALSE (s.isDeviceChecked (0x080));

    // No bit at all, and the first bit above the ten known ones (0x3FF), match no family, so no
    // entry changes.
    s.toggleDeviceChecked (0);
    s.toggleDeviceChecked (0x400);
    EXPECT_EQ (entriesOf (s), std::vector<int> ({ 0, 0, 0, 0, 0, 0, 5, 0 }));
}

TEST_F (AppSettingTest, SetDeviceCheckedSetsEveryFamilyWithABit)
{
    // Unlike toggling, setting reaches all families that have a bit in the mask: 0x041 is 0x001
    // plus 0x040 and sets entries 0 and 5, while 0x038 covers entries 2, 3 and 4.
    struct Case { bool value; juce::uint32 flags; std::vector<int> entries; };
    const Case cases[] = {
        { true,  0x041, { 1, 0, 0, 0, 0, 1, 0, 0 } },
        { true,  0x002, { 1, 0, 0, 0, 0, 0, 0, 0 } },
        { true,  0x200, { 0, 0, 0, 0, 0, 0, 0, 1 } },
        { true,  0x3FF, { 1, 1, 1, 1, 1, 1, 1, 1 } },
        { true,  0x000, { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { false, 0x041, { 0, 1, 1, 1, 1, 0, 1, 1 } },   // from all on
        { false, 0x038, { 1, 1, 0, 0, 0, 1, 1, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString ((int) c.flags).toStdString() + (c.value ? " on" : " off"));
        AppSetting s;
        // A new object is all off, where switching off would change nothing to be seen, so these
        // cases start with all entries on.
        if (! c.value)
            s.checkDevices = juce::Array<int> ({ 1, 1, 1, 1, 1, 1, 1, 1 });
        s.setDeviceChecked (c.value, c.flags);
        EXPECT_EQ (entriesOf (s), c.entries);
    }
}

TEST_F (AppSettingTest, ADamagedFileIsKeptUnderTheFirstFreeDatedName)
{
    const auto file = folder.getChildFile ("Tweak&Pass.xml");
    ASSERT_TRUE (file.replaceWithText ("damaged"));
    const juce::Time when (2026, 11, 16, 10, 22, 5);   // months count from 0
    // Occupies the name that the file would get at this time, which forces the numbered one.
    const auto taken = folder.getChildFile ("Tweak&Pass.damaged-2026-12-16_10-22-05.xml");
    ASSERT_TRUE (taken.replaceWithText ("an earlier one"));

    // The file is moved, not copied: its text turns up under the returned name, the original path
    // is free afterwards, and the earlier damaged file is not overwritten.
    const auto kept = AppSetting::keepDamagedFile (file, when);
    EXPECT_EQ (kept, folder.getChildFile ("Tweak&Pass.damaged-2026-12-16_10-22-05(2).xml"));
    EXPECT_EQ (kept.loadFileAsString(), "damaged");
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (taken.loadFileAsString(), "an earlier one");

    // Nothing to move: nothing kept, nothing made.
    EXPECT_EQ (AppSetting::keepDamagedFile (file, when), juce::File());
    // The two are the earlier file and the one just kept; the second call found no file to move
    // and added none.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 2);
}
} // namespace
