// Key look-up, fonts and the choice of the message file, on small message files of the test's own.
#include "guiservices/LocalizeManager.h"
#include "base/YXMLDocument.h"
#include "platform/UserLocale.h"
#include "support/ScopedLanguage.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using T913::LocalizeManager;

// The names en.xml and ja.xml differ from language_data_en.xml on purpose: a test that gets its
// text from the latter shows that the fallback was taken and not the index.
const char* const indexXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Index>
  <Language type="English"><MessageFile>en.xml</MessageFile><DocumentPath>E</DocumentPath></Language>
  <Language type="Japanese"><MessageFile>ja.xml</MessageFile><DocumentPath>J</DocumentPath></Language>
</Index>)";

// Each element sets up one case. The Mac font comes first, so taking the first Platform instead of
// the one of type Win would give "Other". File has both font attributes, Edit only a height and
// Help only a name. Both arguments go in unescaped and must not hold XML markup.
juce::String messageXml (const juce::String& font, const juce::String& fileText)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<Root>
  <BasicFont><Platform type="Mac">Other</Platform><Platform type="Win">)" + font + R"(</Platform></BasicFont>
  <Message>
    <Menu>
      <Title>
        <File font:win="Sized Font" height:win="15.5">)" + fileText + R"(</File>
        <Edit height:win="9.0">Ed<Inner>ignored</Inner>it</Edit>
        <Help font:win="Named Only">Help</Help>
      </Title>
    </Menu>
    <Parent><Child>child text</Child></Parent>
  </Message>
</Root>)";
}

/** A Localize folder of the given files. */
juce::File makeFolder (const juce::String& name, std::initializer_list<std::pair<const char*, juce::String>> files)
{
    auto folder = tptest::makeScratchFolder (name);
    for (auto& f : files)
        folder.getChildFile (f.first).replaceWithText (f.second);
    return folder;
}

TEST (LocalizeManager, FollowsKeysStepByStepIgnoringCase)
{
    auto folder = makeFolder ("lookups", { { "language_data.xml", indexXml }, { "en.xml", messageXml ("Base", "File") } });
    LocalizeManager lm (folder.getChildFile ("language_data.xml"), false);

    EXPECT_EQ (lm.getString ("Menu/Title/File"), "File");
    EXPECT_EQ (lm.getString ("menu/title/file"), "File");
    EXPECT_EQ (lm.getString ("MENU/TITLE/FILE"), "File");
    // Only the element's own text parts count, joined in order.
    EXPECT_EQ (lm.getString ("Menu/Title/Edit"), "Edit");
    // An element that holds only child elements has no text of its own.
    EXPECT_EQ (lm.getString ("Parent"), "");
    EXPECT_EQ (lm.getString ("Parent/Child"), "child text");
    // Missing steps anywhere along the key.
    EXPECT_EQ (lm.getString ("Menu/Title/Nothing"), "");
    // A key that the file lacks is also looked up in the built-in English texts, so an empty
    // result means that neither has it. Keys used here must stay out of the built-in texts.
    EXPECT_EQ (lm.getString ("Nothing/Title/File"), "");
    EXPECT_EQ (lm.getString ("Menu/Title/File/Deeper"), "");
    EXPECT_EQ (lm.getLanguageCode(), "en");
}

struct FontCase { const char* name; const char* key; const char* font; float height; };
// Without this, GoogleTest would describe a failing parameter by the raw bytes of the struct.
void PrintTo (const FontCase& c, std::ostream* os) { *os << c.name; }
class LocalizeFonts : public ::testing::TestWithParam<FontCase> {};

// Name and height fall back separately. "menu/title/edit" takes "Base Font" from BasicFont but
// keeps its own 9.0, while "Menu/Title/Help" keeps "Named Only" and gets the default height of 12.
TEST_P (LocalizeFonts, NameAndHeightFromTheKeyOrTheBasicFont)
{
    auto folder = makeFolder ("fonts", { { "language_data.xml", indexXml }, { "en.xml", messageXml ("Base Font", "File") } });
    LocalizeManager lm (folder.getChildFile ("language_data.xml"), false);
    const auto font = lm.getFont (GetParam().key);
    EXPECT_EQ (font.getTypefaceName(), GetParam().font);
    EXPECT_FLOAT_EQ (font.getHeight(), GetParam().height);
    EXPECT_FALSE (font.isBold());
    EXPECT_FALSE (font.isItalic());
}

// The lambda makes the case name part of the test name, so names have to be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Keys, LocalizeFonts, ::testing::Values (
    FontCase { "both_attributes", "Menu/Title/File", "Sized Font", 15.5f },
    FontCase { "height_only_uses_basic_font", "menu/title/edit", "Base Font", 9.0f },
    FontCase { "name_only_is_twelve_high", "Menu/Title/Help", "Named Only", 12.0f },
    FontCase { "no_attributes", "Parent/Child", "Base Font", 12.0f },
    FontCase { "missing_key", "Menu/Nothing", "Base Font", 12.0f },
    FontCase { "empty_key_is_the_message_element", "", "Base Font", 12.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (LocalizeManager, ChoosesTheMessageFileOfTheLanguage)
{
    auto folder = makeFolder ("languages", { { "language_data.xml", indexXml },
                                             { "en.xml", messageXml ("Base", "File") },
                                             { "ja.xml", messageXml ("JaFont", juce::CharPointer_UTF8 ("ファイル")) } });
    // Instances made directly are independent of the one behind getInstance(), so both languages
    // can be held side by side here.
    LocalizeManager en (folder.getChildFile ("language_data.xml"), false);
    LocalizeManager ja (folder.getChildFile ("language_data.xml"), true);
    EXPECT_EQ (en.getString ("Menu/Title/File"), "File");
    EXPECT_EQ (ja.getString ("Menu/Title/File"), juce::String (juce::CharPointer_UTF8 ("ファイル")));
    EXPECT_EQ (ja.getLanguageCode(), "jp");
    EXPECT_EQ (ja.getFont ("Parent/Child").getTypefaceName(), "JaFont");
}

TEST (LocalizeManager, FallsBackToTheEnglishFileWithoutAnIndex)
{
    // Missing index file, and an index whose language has no message file named: English.
    auto noIndex = makeFolder ("no_index", { { "language_data_en.xml", messageXml ("Base", "Fallback") } });
    // Japanese is asked for, yet the folder holds only the English file, so the text can have come
    // from nowhere else.
    LocalizeManager a (noIndex.getChildFile ("language_data.xml"), true);
    EXPECT_EQ (a.getString ("Menu/Title/File"), "Fallback");

    // The index is well-formed here and does list Japanese, but the file name is a lone space,
    // which has to count as no name.
    auto emptyName = makeFolder ("empty_name", { { "language_data.xml", "<Index><Language type=\"Japanese\"><MessageFile> </MessageFile></Language></Index>" },
                                                 { "language_data_en.xml", messageXml ("Base", "Fallback") } });
    LocalizeManager b (emptyName.getChildFile ("language_data.xml"), true);
    EXPECT_EQ (b.getString ("Menu/Title/File"), "Fallback");
    // The code follows the language asked for, not the file that served: it stays "jp" although
    // the English texts were read.
    EXPECT_EQ (b.getLanguageCode(), "jp");
}

/** Files of texts that cannot be read: the built-in English texts stand in, and one note names
    the files. */
struct UnreadableCase
{
    const char* name;
    // A function rather than a ready folder, so the files are written when the case runs and not
    // when the parameter list is built.
    std::function<juce::File()> makeFolder;
    bool japanese;
    // Relative to the case's folder, and it may lead out of it, as "../outside.xml" does.
    const char* unreadable;    // the file the note names
    const char* problem;       // what the log line says was wrong with it
};

void PrintTo (const UnreadableCase& c, std::ostream* os) { *os << c.name; }
class UnreadableTexts : public ::testing::TestWithParam<UnreadableCase> {};

// Every case ends in the same state: built-in texts, the built-in font at height 12, and a note
// that can be taken once. The message files that can be parsed hold other fonts or texts, so a
// value leaking from one of them would show.
TEST_P (UnreadableTexts, GiveTheBuiltInEnglishTextsAndOneNoteNamingTheFile)
{
    const auto& c = GetParam();
    const auto folder = c.makeFolder();
    LocalizeManager lm (folder.getChildFile ("language_data.xml"), c.japanese);

    EXPECT_TRUE (lm.usesBuiltinTexts());
    EXPECT_EQ (lm.getString ("Menu/Title/File"), "File");
    EXPECT_EQ (lm.getString ("AllMenu/File/m4"), "Quit") << "Quit is always in the menu";
    EXPECT_EQ (lm.getFont ("Menu/Title/File").getTypefaceName(), "DejaVu Sans");
    EXPECT_FLOAT_EQ (lm.getFont ("Menu/Title/File").getHeight(), 12.0f);

    juce::String logLine, userText;
    // Fatal, because the checks below read the two strings that this call fills in.
    ASSERT_TRUE (lm.takeUnreadableFilesNote (logLine, userText));
    // getChildFile() resolves "../", so the note is expected to give the full path of the file and
    // not the name as written in the index.
    const auto path = folder.getChildFile (c.unreadable).getFullPathName();
    EXPECT_TRUE (userText.startsWith (lm.getString ("Dialog/TextFileUnreadable"))) << userText;
    EXPECT_TRUE (userText.contains (path)) << userText;
    EXPECT_TRUE (logLine.contains (path + " (" + c.problem + ")")) << logLine;
    EXPECT_TRUE (logLine.contains ("built-in English texts")) << logLine;
    EXPECT_FALSE (lm.takeUnreadableFilesNote (logLine, userText)) << "the note is shown once";
}

// In message_file_cut_short the 200 characters end inside the File start tag, leaving Root,
// Message, Menu and Title open. In japanese_file_not_xml the English file is sound and says "Own",
// yet "File" is expected: a damaged Japanese file gives way to the built-in texts, not to the
// English file. In message_file_too_large the text alone is as long as the limit, so the markup
// around it takes the file over.
INSTANTIATE_TEST_SUITE_P (Files, UnreadableTexts, ::testing::Values (
    UnreadableCase { "no_files", [] { return makeFolder ("no_files", {}); }, false, "language_data_en.xml", "missing" },
    UnreadableCase { "message_file_cut_short", [] { return makeFolder ("cut_short", { { "language_data.xml", indexXml },
        { "en.xml", messageXml ("Base", "File").substring (0, 200) } }); }, false, "en.xml", "not well-formed XML" },
    UnreadableCase { "japanese_file_not_xml", [] { return makeFolder ("ja_not_xml", { { "language_data.xml", indexXml },
        { "en.xml", messageXml ("Base", "Own") }, { "ja.xml", "\xef\xbb\xbf garbage" } }); }, true, "ja.xml", "not well-formed XML" },
    UnreadableCase { "message_file_too_large", [] { return makeFolder ("too_large", { { "language_data.xml", indexXml },
        { "en.xml", messageXml ("Base", juce::String::repeatedString ("x", (int) T913::YXMLDocument::kMaxFileBytes)) } }); },
        false, "en.xml", "larger than 16.0 MB" },
    UnreadableCase { "no_message_element", [] { return makeFolder ("no_message_element", { { "language_data.xml", indexXml },
        { "en.xml", "<Root><BasicFont/></Root>" } }); }, false, "en.xml", "no Message element" },
    UnreadableCase { "message_file_outside_the_folder", []
    {
        auto folder = makeFolder ("escaping_name", { { "language_data.xml", "<Index><Language type=\"English\"><MessageFile>../outside.xml</MessageFile></Language></Index>" } });
        // The file outside is well-formed and complete, so only its place can be the reason for
        // refusing it. Were it read, the text would be "Outside" instead of "File".
        folder.getParentDirectory().getChildFile ("outside.xml").replaceWithText (messageXml ("Base", "Outside"));
        return folder;
    }, false, "../outside.xml", "not in the folder of texts" }),
    [] (const auto& info) { return std::string (info.param.name); });

// A damaged index differs from a damaged message file: the English file is still read, so the
// built-in texts are not in use, but the note is given all the same.
TEST (LocalizeManager, AnUnreadableIndexIsNotedAndTheEnglishFileServes)
{
    auto folder = makeFolder ("index_damaged", { { "language_data.xml", "<Index><Language" },
                                                 { "language_data_en.xml", messageXml ("Base", "From the file") } });
    LocalizeManager lm (folder.getChildFile ("language_data.xml"), true);
    EXPECT_FALSE (lm.usesBuiltinTexts());
    EXPECT_EQ (lm.getString ("Menu/Title/File"), "From the file");

    juce::String logLine, userText;
    ASSERT_TRUE (lm.takeUnreadableFilesNote (logLine, userText));
    EXPECT_TRUE (userText.contains (folder.getChildFile ("language_data.xml").getFullPathName())) << userText;
    EXPECT_TRUE (logLine.contains ("the English message file is used")) << logLine;
}

TEST (LocalizeManager, AKeyTheFileLacksTakesTheBuiltInEnglishText)
{
    // The index names en.xml too, but the folder lacks it. That no note follows shows that a
    // Japanese instance does not miss the English file; the text for the absent key comes from the
    // built-in set.
    auto folder = makeFolder ("lacking", { { "language_data.xml", indexXml }, { "ja.xml", messageXml ("JaFont", "Own") } });
    LocalizeManager lm (folder.getChildFile ("language_data.xml"), true);
    EXPECT_FALSE (lm.usesBuiltinTexts());
    EXPECT_EQ (lm.getString ("Menu/Title/File"), "Own");
    EXPECT_EQ (lm.getString ("AllMenu/File/m4"), "Quit");
    EXPECT_EQ (lm.getString ("Menu/Title/Nothing"), "");
    juce::String logLine, userText;
    EXPECT_FALSE (lm.takeUnreadableFilesNote (logLine, userText)) << "every file was read";
}

// The three variables are listed in order of precedence: LC_ALL goes before LC_MESSAGES, which
// goes before LANG.
struct LocaleCase { const char* name; const char* lcAll; const char* lcMessages; const char* lang; bool japanese; };
void PrintTo (const LocaleCase& c, std::ostream* os) { *os << c.name; }
class UserLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P (UserLocale, OnlyJapaneseOfJapanGivesJapanese)
{
    const auto& c = GetParam();
    // All three are set in every case, so the locale of the machine running the tests cannot
    // decide the result.
    tptest::ScopedEnv all ("LC_ALL", c.lcAll), messages ("LC_MESSAGES", c.lcMessages), lang ("LANG", c.lang);
    EXPECT_EQ (T913::platform::isJapaneseJapanLocale(), c.japanese);

    // The program's own instance reads the build's install folder in that language.
    tptest::ScopedEnv install ("TWEAKPASS_INSTALL_DIR", TP_BUILD_INSTALL_DIR);
    // The variables above must be in place before the reload, since the instance fetched next has
    // to reflect them.
    tptest::ScopedLanguage::reload();
    EXPECT_EQ (LocalizeManager::getInstance()->getLanguageCode(), c.japanese ? "jp" : "en");
    EXPECT_EQ (LocalizeManager::getInstance()->getString ("Menu/Title/Help"),
               c.japanese ? juce::String (juce::CharPointer_UTF8 ("ヘルプ")) : juce::String ("Help"));
    // The instance and the remembered install folder would outlive the scoped variables, so both
    // are dropped here to keep this case's language and folder out of later tests.
    LocalizeManager::deleteInstance();
    T913::AppPaths::resetInstallFolderCache();
}

// Language and country both have to match: "ja_US.UTF-8" is refused for its country, while the
// encoding does not matter, as "ja_JP.eucJP" is accepted.
INSTANTIATE_TEST_SUITE_P (Locales, UserLocale, ::testing::Values (
    LocaleCase { "lang_japanese", "", "", "ja_JP.UTF-8", true },
    LocaleCase { "lc_all_wins_over_lang", "en_GB.UTF-8", "", "ja_JP.UTF-8", false },
    LocaleCase { "lc_messages_wins_over_lang", "", "ja_JP.eucJP", "C", true },
    LocaleCase { "chinese", "", "", "zh_CN.UTF-8", false },
    LocaleCase { "korean", "", "", "ko_KR.UTF-8", false },
    LocaleCase { "japanese_outside_japan", "", "", "ja_US.UTF-8", false },
    LocaleCase { "nothing_set", "", "", "", false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (LocalizeManager, ProgramInstanceIsMadeOnceForEveryThread)
{
    tptest::ScopedLanguage english ("C");
    // The slots start as null, so a thread that never stored its pointer fails the comparison at
    // the end. They are declared before the threads, which hold references to them, and so are
    // destroyed after them.
    std::atomic<LocalizeManager*> seen[4] {};
    juce::OwnedArray<juce::Thread> threads;
    struct Asker : juce::Thread
    {
        Asker (std::atomic<LocalizeManager*>& s) : juce::Thread ("asker"), slot (s) {}
        void run() override { slot = LocalizeManager::getInstance(); }
        std::atomic<LocalizeManager*>& slot;
    };
    for (auto& s : seen)
        threads.add (new Asker (s))->startThread();
    // Waits up to 2000 ms for each thread. run() does not look at the exit signal, so a thread
    // that is still in getInstance() finishes its call and stores the result.
    for (auto* t : threads)
        t->stopThread (2000);
    // Comparing each slot with the instance this thread gets also proves the four equal to each
    // other; a second instance made in a race would differ in at least one slot.
    for (auto& s : seen)
        EXPECT_EQ (s.load(), LocalizeManager::getInstance());
}
} // namespace
