// The patch-file reader against JUCE's element tree: every document reads to the same records and
// the same answer through both, and the reader answers by itself for the forms the program's
// files take (the rest it leaves to JUCE's parser).
#include "core/PatchSet.h"
#include "core/PatchState.h"
#include "base/ModelTables.h"
#include "base/RecordXmlReader.h"
#include "tests/fuzz/PatchRecordsSupport.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace T913;
using Outcome = FastRecordDocument::Outcome;

namespace
{
/** An R9 group of two patches with text put in at the marked places. */
std::string groupWith (const std::string& name, const std::string& cell = "5",
                       const std::string& keywords = "<Keyword>Lead</Keyword>")
{
    // The name goes to the group and to the second patch, the cell to Prm1 in both patches, so
    // each text is tried in several places. The lengths matter: with the name "G" the first 195
    // bytes end after the "T" of the tooltip text, and the first 200 end inside its closing tag,
    // which the two cut cases rely on.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PatchSet>\r\n  <Product>R9</Product>\r\n"
           "  <Version>1</Version>\r\n  <Name>" + name + "</Name>\r\n  <Patches>\r\n"
           "    <PatchData>\r\n      <Name>First*one</Name>\r\n      <Tooltip>Tip</Tooltip>\r\n"
           "      <Keywords>" + keywords + "</Keywords>\r\n"
           "      <Module0>\r\n        <Prm0>1</Prm0>\r\n        <Prm1>" + cell + "</Prm1>\r\n      </Module0>\r\n"
           "      <Module3><Prm2>17</Prm2></Module3>\r\n    </PatchData>\r\n"
           "    <PatchData><Name>" + name + "</Name><Module1><Prm1>" + cell + "</Prm1></Module1></PatchData>\r\n"
           "  </Patches>\r\n</PatchSet>\r\n";
}

struct DocumentCase
{
    const char* name;
    // A std::string rather than a C string, because some documents contain zero bytes and must be
    // passed with their full length.
    std::string document;
    // read and refused are final answers of the fast reader; undecided hands the document to
    // JUCE's parser.
    Outcome fast;        // what the fast reader answers by itself
    // Separate from the outcome above: a single patch can be read without trouble and still not
    // load as a group.
    bool loads;          // the group reader's answer (the same through both readers)
};
// Prints the case name on failure instead of the bytes of the struct.
void PrintTo (const DocumentCase& c, std::ostream* os) { *os << c.name; }

// Each case feeds one document to both readers and requires the same records and answers, even
// where the document is malformed.
class RecordReaderAgreesWithJuce : public ::testing::TestWithParam<DocumentCase> {};

TEST_P (RecordReaderAgreesWithJuce, SameRecordsAndAnswer)
{
    const auto& c = GetParam();
    PatchSet fast (kModelR9), reference (kModelR9);
    // The last argument chooses the reader: false takes the program's normal path with the fast
    // reader, true goes straight to JUCE's parser for the reference.
    const auto fastAnswers = tpfuzz::readDocument (fast, c.document.data(), c.document.size(), false);
    const auto referenceAnswers = tpfuzz::readDocument (reference, c.document.data(), c.document.size(), true);

    // Only the group answer is fixed by the table. The single-patch answer just has to be the same
    // through both readers.
    EXPECT_EQ (fastAnswers.group, c.loads);
    EXPECT_EQ (fastAnswers.group, referenceAnswers.group);
    EXPECT_EQ (fastAnswers.single, referenceAnswers.single);
    // The records are compared even when the document does not load, so both readers must also
    // leave the same state behind after a failure.
    EXPECT_TRUE (tpfuzz::sameGroupRecords (fast, reference))
        << "name \"" << fast.name << "\" / \"" << reference.name << "\", first patch \""
        << fast.getPatch (0)->editBuf.name << "\" / \"" << reference.getPatch (0)->editBuf.name << "\"";

    // Parsed once more on its own. On the normal path an undecided document is passed on to JUCE's
    // parser, so equal records alone would not show which reader did the work.
    FastRecordDocument document;
    EXPECT_EQ (document.parse (c.document.data(), c.document.size()), c.fast);
}

// The UTF-8 byte order mark, which may stand before the XML declaration and must not count as text
// before the root.
const std::string bom = "\xEF\xBB\xBF";
// A group without declaration or line breaks, for cases that change its start or end. Cutting its
// last three characters and adding "t>" turns the closing tag into PatchSt, which no longer
// matches the root.
const std::string plainGroup = "<PatchSet><Product>R9</Product><Name>n</Name><Patches><PatchData><Name>p</Name>"
                               "<Module0><Prm1>3</Prm1></Module0></PatchData></Patches></PatchSet>";

// Each row pairs a document with the fast reader's own outcome and the group answer. The two are
// independent: single_patch is read but is no group, while windows_1252 is left undecided for its
// byte that is not valid UTF-8 and still loads through JUCE. A row that moves from read to
// undecided would keep its records and lose only the fast path, so the outcome is listed for every
// document.
INSTANTIATE_TEST_SUITE_P (Documents, RecordReaderAgreesWithJuce, ::testing::Values (
    DocumentCase { "plain",                    groupWith ("Group"), Outcome::read, true },
    DocumentCase { "entities_any_case",        groupWith ("Rock &amp; Roll &LT;&gt;&quot;&Apos;"), Outcome::read, true },
    DocumentCase { "numeric_references",       groupWith ("&#65;&#x42;&#X43;&#0;&#x263A;", "&#52;2"), Outcome::read, true },
    DocumentCase { "references_past_unicode",  groupWith ("a&#x110000;b&#4294967295;c&#999999999999;"), Outcome::read, true },
    DocumentCase { "unknown_entity_gives_its_name", groupWith ("&nbsp;x&ampx;"), Outcome::read, true },
    DocumentCase { "cdata_is_raw",             groupWith ("<![CDATA[a&amp;<b>\r\n]]>", "<![CDATA[7]]>"), Outcome::read, true },
    DocumentCase { "blank_between_cdata_drops", groupWith ("<![CDATA[1]]> <![CDATA[2]]>", "<![CDATA[1]]> \r\n<![CDATA[2]]>"), Outcome::read, true },
    DocumentCase { "comment_joins_blanks",     groupWith ("  <!-- c -->  x", " <!--c--> 3"), Outcome::read, true },
    DocumentCase { "comment_between_digits",   groupWith ("a<!--c-->b", "1<!--c-->2"), Outcome::read, true },
    DocumentCase { "blank_after_comment_kept", groupWith ("x<!--c-->  ", "<!--c--> "), Outcome::read, true },
    DocumentCase { "line_breaks",              groupWith ("a\r\nb\rc\n\r"), Outcome::read, true },
    DocumentCase { "blank_only_texts",         groupWith (" \t\r\n", "\v"), Outcome::read, true },
    DocumentCase { "vertical_tab_text",        groupWith ("\v\f"), Outcome::read, true },
    DocumentCase { "nested_text",              groupWith ("a<b>b<c>c</c></b>d"), Outcome::read, true },
    DocumentCase { "cells_loosely_written",    groupWith ("G", " -12abc"), Outcome::read, true },
    DocumentCase { "cell_past_int",            groupWith ("G", "99999999999"), Outcome::read, true },
    DocumentCase { "tags_in_other_case",       "<patchset><PRODUCT>R9</PRODUCT><name>n</name><patches><patchdata>"
                                               "<NAME>p</NAME><module0><prm1>3</prm1><PRM1>4</PRM1></module0>"
                                               "<MODULE00><Prm2>5</Prm2></MODULE00></patchdata></patches></patchset>", Outcome::read, true },
    DocumentCase { "keywords_after_first",     groupWith ("G", "5", " <Other>x</Other><Keyword>a</Keyword>  <Any>b</Any><Keyword></Keyword>"), Outcome::read, true },
    DocumentCase { "attributes",               "<PatchSet a=\"1\" b='&amp;'><Product x=\"y\">R9</Product><Patches><PatchData n=\"1\"/></Patches></PatchSet>", Outcome::read, true },
    DocumentCase { "leading_comment_and_blanks", "  <?xml version=\"1.0\"?>\n<!-- made by hand -->\n <!---->" + plainGroup, Outcome::read, true },
    DocumentCase { "utf8_mark",                bom + groupWith ("Caf\xC3\xA9 \xE2\x99\xAA"), Outcome::read, true },
    // JUCE's names take letters beyond ASCII by the C library's tables, which know none in the
    // program's locale: both readers refuse the tag.
    DocumentCase { "non_ascii_tag",            groupWith ("<Nam\xC3\xA9>x</Nam\xC3\xA9>y"), Outcome::refused, false },
    DocumentCase { "product_wrong_model",      "<PatchSet><Product>Nothing</Product><Patches><PatchData/></Patches></PatchSet>", Outcome::read, false },
    DocumentCase { "single_patch",             "<PatchData><Product>R9</Product><Name>S*1</Name><Module0><Prm1>9</Prm1></Module0></PatchData>", Outcome::read, false },
    DocumentCase { "single_patch_other_case",  "<patchDATA><product>R9</product><Name>S</Name></patchDATA>", Outcome::read, false },
    // Left to JUCE's parser, which reads them as it always has.
    DocumentCase { "close_tags_not_matching",  groupWith ("a</Nme>"), Outcome::undecided, false },
    DocumentCase { "close_tag_not_matching_last", plainGroup.substr (0, plainGroup.size() - 3) + "t>", Outcome::undecided, true },
    DocumentCase { "attributes_without_gap",   "<PatchSet a=\"1\"b=\"2\"><Product>R9</Product><Patches><PatchData/></Patches></PatchSet>", Outcome::undecided, true },
    DocumentCase { "gap_after_open",           "< PatchSet><Product>R9</Product><Patches><PatchData/></Patches></PatchSet>", Outcome::undecided, true },
    DocumentCase { "junk_after_root",          groupWith ("G") + "junk <", Outcome::refused, false },
    DocumentCase { "text_after_root",          groupWith ("G") + "junk", Outcome::read, true },
    DocumentCase { "comment_ends_late",        groupWith ("a<!-->b-->c"), Outcome::read, true },
    DocumentCase { "text_before_root",         "x" + plainGroup, Outcome::undecided, false },
    DocumentCase { "utf16_mark",               std::string ("\xFF\xFE<\0P\0a\0t\0c\0h\0S\0e\0t\0/\0>\0", 24), Outcome::undecided, false },
    DocumentCase { "windows_1252",             groupWith ("Caf\xE9"), Outcome::undecided, true },
    DocumentCase { "overlong_markup",          groupWith ("a\xC0\xBC" "b>"), Outcome::undecided, false },
    DocumentCase { "nul_inside",               groupWith (std::string ("a\0b", 3)), Outcome::undecided, false },
    DocumentCase { "unterminated_comment",     groupWith ("<!-- open"), Outcome::undecided, false },
    DocumentCase { "cut_in_text",              groupWith ("G").substr (0, 195), Outcome::undecided, false },
    // JUCE's parser ends every open element at an end tag without its ">", as if the file were
    // whole: a group cut short there loads with the patches before the cut.
    DocumentCase { "cut_inside_end_tag",       groupWith ("G").substr (0, 200), Outcome::undecided, true },
    DocumentCase { "no_element",               "<?xml version=\"1.0\"?><!-- nothing -->", Outcome::undecided, false },
    // Refused by the guard, through both readers.
    DocumentCase { "document_type",            "<!DOCTYPE x [<!ENTITY e \"v\">]>" + groupWith ("&e;"), Outcome::refused, false },
    DocumentCase { "processing_instruction",   groupWith ("<?pi x?>"), Outcome::refused, false },
    DocumentCase { "bare_ampersand",           groupWith ("a & b"), Outcome::refused, false },
    DocumentCase { "unquoted_attribute",       "<PatchSet a=1><Product>R9</Product></PatchSet>", Outcome::refused, false },
    DocumentCase { "too_deep",                 groupWith (juce::String::repeatedString ("<a>", 300).toStdString()), Outcome::refused, false }),
    [] (const auto& info) { return std::string (info.param.name); });

// A reference to a code past the last Unicode character is no character: both readers read it as
// U+FFFD, so that the name is plain UTF-8 and reads back the same from the file the program
// writes (the code put in as it was cast read back as Windows-1252, a garbled name).
struct BeyondUnicodeCase
{
    // Names the case; the expected text must come out the same through both readers and after a
    // save and reload.
    const char* name;
    const char* text;          // the group's name as the file writes it
    const char* expected;      // UTF-8
};
// Lets GoogleTest show the case by name rather than as raw pointers.
void PrintTo (const BeyondUnicodeCase& c, std::ostream* os) { *os << c.name; }

// Runs each text through reading, saving and reading again, once per reader.
class ReferencesBeyondUnicode : public ::testing::TestWithParam<BeyondUnicodeCase> {};

TEST_P (ReferencesBeyondUnicode, ReadAsTheReplacementCharacterAndWrittenBackAlike)
{
    const auto& c = GetParam();
    const auto document = groupWith (c.text);
    // The expected bytes are UTF-8 and must be decoded as such; the plain String constructor for
    // char pointers is meant for ASCII.
    const auto expected = juce::String::fromUTF8 (c.expected);
    // Picks a folder name not in use yet in the temporary directory, so files left by an earlier
    // run are not picked up.
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("beyond-unicode", "");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    // The same steps run for both readers, with a fresh set each time so that nothing carries over
    // from the first.
    for (const bool reference : { false, true })
    {
        SCOPED_TRACE (reference ? "JUCE's parser" : "fast reader");
        PatchSet set (kModelR9);
        ASSERT_TRUE (tpfuzz::readDocument (set, document.data(), document.size(), reference).group);
        EXPECT_EQ (set.name, expected);
        // groupWith puts the name into the second patch as well, so the patch reader is checked
        // along with the group reader.
        EXPECT_EQ (set.getPatch (1)->editBuf.name, expected);
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (set.name.toRawUTF8(), -1));

        const auto file = folder.getChildFile (reference ? "juce.r9a" : "fast.r9a");
        ASSERT_TRUE (set.saveFile (file).wasOk());
        PatchSet again (kModelR9);
        // Reads the saved file by the normal path, whichever reader supplied the records. The
        // replacement character must now be ordinary text that reads back unchanged.
        ASSERT_TRUE (again.loadFile (file.getFullPathName()));
        EXPECT_EQ (again.name, expected);
        EXPECT_EQ (again.getPatch (1)->editBuf.name, expected);
    }
    folder.deleteRecursively();
}

// 0x10FFFF is the last valid code and is kept; 0x110000, written 1114112 in decimal, is the first
// one replaced. 4294967361 is 2 to the power 32 plus 65, so cutting it to 32 bits would leave 65,
// the letter A. The expected strings are split after the BD byte because a hex escape also takes
// in following hex digits such as b or A.
INSTANTIATE_TEST_SUITE_P (Texts, ReferencesBeyondUnicode, ::testing::Values (
    BeyondUnicodeCase { "just_past_the_last",   "a&#x110000;b",              "a\xEF\xBF\xBD" "b" },
    BeyondUnicodeCase { "decimal",              "&#99999999;x",              "\xEF\xBF\xBD" "x" },
    BeyondUnicodeCase { "largest_hex",          "&#xFFFFFFFF;",              "\xEF\xBF\xBD" },
    // Twelve digits: cast to 32 bits this one would have been an "A".
    BeyondUnicodeCase { "wraps_when_cast",      "&#4294967361;",             "\xEF\xBF\xBD" },
    BeyondUnicodeCase { "beside_good_ones",     "&#x10FFFF;&#1114112;&#65;", "\xF4\x8F\xBF\xBF" "\xEF\xBF\xBD" "A" },
    // In a CDATA section or a comment it is no reference.
    BeyondUnicodeCase { "cdata_keeps_it",       "<![CDATA[&#x110000;]]>",    "&#x110000;" },
    BeyondUnicodeCase { "after_comment",        "<!-- &#x110000; -->z&#x110000;", "z\xEF\xBF\xBD" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (RecordReaderFiles, AGroupFileReadsAsJuceReadsItAndTheProgramWritesIt)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("record-reader", "");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto file = folder.getChildFile ("group.r9a");

    PatchSet written (kModelR9);
    // The name holds an ampersand, angle brackets and quotes, which the writer has to escape for
    // the file to read back as the same text.
    written.name = "Rock & <Roll> \"\xC3\xA9\"";
    // Steps of 37 fill slots 0, 37 and so on up to 296, which is 8 times 37 and the last of the
    // 297. The first, the last and scattered slots in between are covered, and the rest stay
    // initial patches.
    for (int i = 0; i < written.getNumSlots(); i += 37)
    {
        auto& patch = *written.getPatch (i);
        patch.editBuf.name = "Patch " + juce::String (i);
        patch.tooltip = "line\nbreak & more";
        patch.keywords.add ("Lead");
        // The flag has to be set along with the array, since save writes keywords only when it is
        // true.
        patch.hasKeywords = true;
        patch.editBuf.setCell (2, 3, i);
    }
    ASSERT_TRUE (written.saveFile (file).wasOk());

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    FastRecordDocument document;
    // A file the program wrote itself has to be read by the fast reader alone, without falling
    // back to JUCE's parser.
    EXPECT_EQ (document.parse (bytes.getData(), bytes.getSize()), Outcome::read);

    PatchSet fast (kModelR9), reference (kModelR9);
    // One set comes from loadFile, the other from the same bytes through JUCE's parser, so a
    // difference can only come from the reading.
    ASSERT_TRUE (fast.loadFile (file.getFullPathName()));
    ASSERT_TRUE (tpfuzz::readDocument (reference, bytes.getData(), bytes.getSize(), true).group);
    EXPECT_TRUE (tpfuzz::sameGroupRecords (fast, reference));
    EXPECT_EQ (fast.name, written.name);
    // Slot 37 is the second one filled. Its tooltip has a line break and an ampersand, and both
    // must survive the file.
    EXPECT_EQ (fast.getPatch (37)->tooltip, "line\nbreak & more");
    folder.deleteRecursively();
}
} // namespace

// The library reads its groups on worker threads: readers on several threads at once, each with
// its own documents and pugixml's memory kept per thread, read what one thread reads.
TEST (RecordReaderFiles, ThreadsReadingAtOnceReadAlike)
{
    // Mixes an entity, a numeric reference and a comment between keywords; the cell text reads as
    // 7, since 55 is the code of that digit.
    const auto document = groupWith ("Shared &amp; read", "&#55;", "<Keyword>A</Keyword><!-- c --><Keyword>B</Keyword>");
    // Read once through JUCE's parser before the threads start. From then on this set and the
    // document are only read, so the threads share them without a lock.
    PatchSet expected (kModelR9);
    ASSERT_TRUE (tpfuzz::readDocument (expected, document.data(), document.size(), true).group);

    constexpr int threadCount = 4;
    // The threads count failures here instead of asserting, and the test checks the total once
    // they have ended.
    std::atomic<int> mismatches { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back ([&]
        {
            // Repeated rounds keep the four threads reading at the same time for longer: 80
            // readings in all.
            for (int round = 0; round < 20; ++round)
            {
                // Each round fills its own set, so the threads share no record that is being
                // written.
                PatchSet set (kModelR9);
                // A document that fails to load counts as one mismatch, and the comparison is then
                // skipped.
                if (! tpfuzz::readDocument (set, document.data(), document.size(), false).group
                    || ! tpfuzz::sameGroupRecords (set, expected))
                    ++mismatches;
            }
        });
    // All threads must have ended before the total is read and before the locals they captured by
    // reference go away.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ (mismatches.load(), 0);
}
