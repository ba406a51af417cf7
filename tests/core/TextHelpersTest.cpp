/*
 * Pins down the small text and path functions the tests call: splitting, leading integers,
 * decoding bytes, matching extensions, reading a mouse flag, turning a launch argument into a path
 * and emptying the extract folder. Most tests walk a local table of cases and name the current row
 * with SCOPED_TRACE, so a failure tells which input broke. The path and folder tests work on real
 * files, which they create first, because the results depend on what exists on the disk.
 */
#include "base/TextHelpers.h"
#include "base/AppPaths.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace T913;

namespace
{
// The number of pieces is the number of separators plus one: "a//b" holds two slashes and gives
// "a", "" and "b". Hence empty text still gives one empty piece, and a slash at either end gives
// an empty piece there.
TEST (TextSplitString, KeepsEveryPiece)
{
    struct Case { const char* text; std::vector<const char*> pieces; };
    const Case cases[] = {
        { "",          { "" } },
        { "abc",       { "abc" } },
        { "a/b",       { "a", "b" } },
        { "a//b",      { "a", "", "b" } },
        { "a/",        { "a", "" } },
        { "/a",        { "", "a" } },
        { "/",         { "", "" } },
        { "1,0,3,12",  { "1,0,3,12" } },      // another separator is plain text
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        juce::StringArray pieces;
        splitString ('/', c.text, pieces);
        // Stops this test on a wrong count, since the loop below indexes the expected vector by
        // the actual size and could run past its end.
        ASSERT_EQ (pieces.size(), (int) c.pieces.size());
        for (int i = 0; i < pieces.size(); ++i)
            EXPECT_EQ (pieces[i], c.pieces[(size_t) i]);
    }
}

TEST (TextSplitString, AppendsWithoutClearing)
{
    // The list starts filled, to fix that new pieces go behind what it holds; a caller that reuses
    // a list has to clear it.
    juce::StringArray pieces { "kept" };
    splitString (',', "1,0", pieces);
    EXPECT_EQ (pieces, juce::StringArray ({ "kept", "1", "0" }));
}

// Leading white space is skipped, one sign may follow, and digits count up to the first other
// character. "+-1" gives 0 because the second sign is no digit, and "0x10" stops at the x after
// reading 0. Values beyond the int range end at its nearest limit instead of wrapping.
TEST (TextLeadingInt, LeadingIntegerRule)
{
    struct Case { const char* text; int value; };
    const Case cases[] = {
        { "12", 12 }, { "12abc", 12 }, { "  7", 7 }, { "\n\t 3\n", 3 },
        { "-40", -40 }, { "+5", 5 }, { " -0", 0 },
        { "", 0 }, { "abc", 0 }, { "-", 0 }, { "+-1", 0 }, { "1 2", 1 }, { "0x10", 0 },
        { "2147483647", std::numeric_limits<int>::max() },
        { "-2147483648", std::numeric_limits<int>::min() },
        { "99999999999999999999", std::numeric_limits<int>::max() },
        { "-99999999999999999999", std::numeric_limits<int>::min() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (parseLeadingInt (c.text), c.value);
    }
}

TEST (TextFromBytes, ReadsAFilesBytesWithoutReadingPastThem)
{
    // The two "R" rows expect the same text from different bytes: c3 bc is valid UTF-8, while a
    // lone fc is not and is read as Windows-1252.
    struct Case { const char* name; std::vector<unsigned char> bytes; juce::String text; };
    const Case cases[] = {
        { "empty", {}, "" },
        // Exactly the bytes of the mark, in a block of their own size: nothing after them is read.
        { "utf8_mark_only", { 0xef, 0xbb, 0xbf }, "" },
        { "utf8_mark_then_text", { 0xef, 0xbb, 0xbf, 'a', 'b' }, "ab" },
        { "utf8", { 'R', 0xc3, 0xbc }, juce::String (juce::CharPointer_UTF8 ("R\xc3\xbc")) },
        { "windows_1252", { 'R', 0xfc }, juce::String (juce::CharPointer_UTF8 ("R\xc3\xbc")) },
        { "utf16_mark_only", { 0xff, 0xfe }, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A heap block of exactly the input's size, so that a sanitized build sees an over-read.
        std::unique_ptr<unsigned char[]> block (c.bytes.empty() ? nullptr : new unsigned char[c.bytes.size()]);
        // For the empty row the block is null and the copy moves nothing, so the call below also
        // covers a null pointer with size 0.
        std::copy (c.bytes.begin(), c.bytes.end(), block.get());
        EXPECT_EQ (textFromBytes (block.get(), c.bytes.size()), c.text);
    }
}

TEST (TextExtensionList, WholeEntriesWithoutDotIgnoringCase)
{
    const juce::StringArray list { "r6a", "r9a", "r4koa" };
    struct Case { const char* path; bool expected; };
    const Case cases[] = {
        { "/home/u/group.r6a",     true },
        { "/home/u/GROUP.R6A",     true },
        { "/home/u/a.b.r4koa",     true },   // only the last extension counts
        { "/home/u/group.r6",      false },  // part of an entry is no match
        { "/home/u/group.a",       false },
        { "/home/u/group.r6aa",    false },
        { "/home/u/group",         false },  // no extension
        { "/home/u/group.",        false },
        { "/home/u/dir.r6a/group", false },  // the dot lies in a folder name
        { "group.r9a",             true },
        { "",                      false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (hasExtensionInList (c.path, list), c.expected);
    }
    // An empty list matches no path, even one with a known extension.
    EXPECT_FALSE (hasExtensionInList ("/home/u/group.r6a", {}));
}

TEST (TextRightButton, ChecksTheRightButtonFlag)
{
    // JUCE's flags: 0x01 shift, 0x10 left, 0x20 right, 0x40 middle button.
    EXPECT_TRUE (isRightButtonDown (0x20));
    // The flags add up to 0x31; other buttons and keys held at the same time must not hide the
    // right button.
    EXPECT_TRUE (isRightButtonDown (0x20 | 0x10 | 0x01));
    EXPECT_FALSE (isRightButtonDown (0x10 | 0x01 | 0x40));
    EXPECT_FALSE (isRightButtonDown (0));
}

TEST (TextLongPathName, ExistingFilesOnly)
{
    const auto folder = tptest::makeScratchFolder ("args");
    // The space in both the folder and the file name makes the unquoted row meaningful: cutting
    // the argument at its first space would lose the path.
    const auto spaced = folder.getChildFile ("My Patches").getChildFile ("group one.r6a");
    ASSERT_TRUE (spaced.create());
    const auto plain = folder.getChildFile ("plain.r9a");
    ASSERT_TRUE (plain.create());
    const auto spacedPath = spaced.getFullPathName();

    // An empty expected text means that the argument must add nothing to the list.
    struct Case { const char* name; juce::String argument; juce::String expected; };
    const Case cases[] = {
        { "quoted_with_spaces",    "\"" + spacedPath + "\"",               spacedPath },
        { "quoted_then_more",      "\"" + spacedPath + "\" --more",        spacedPath },
        { "quote_never_closed",    "\"" + spacedPath,                      spacedPath },
        { "unquoted_with_spaces",  spacedPath,                              spacedPath },
        { "plain",                 plain.getFullPathName(),                plain.getFullPathName() },
        { "not_normalised",        folder.getFullPathName() + "/My Patches/../plain.r9a",
                                   plain.getFullPathName() },
        { "launcher_dummy",        "dmy",                                  {} },
        { "missing_file",          "\"" + folder.getFullPathName() + "/none.r6a\"", {} },
        { "folder",                folder.getFullPathName(),               {} },
        { "empty_quotes",          "\"\"",                                 {} },
        { "empty",                 "",                                     {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The earlier entry shows that a found path is appended as the second item and that a
        // rejected argument leaves the list alone.
        juce::StringArray paths { "earlier" };
        appendLongPathName (c.argument, paths);
        if (c.expected.isEmpty())
        {
            EXPECT_EQ (paths, juce::StringArray ({ "earlier" }));
        }
        else
        {
            ASSERT_EQ (paths.size(), 2);
            EXPECT_EQ (paths[1], c.expected);
        }
    }
}

TEST (TextExtractTmp, DeletesOnlyTheExtractFolder)
{
    const auto extract = AppPaths::getExtractTempFolder (true);
    ASSERT_TRUE (extract.isDirectory());
    // A file one level down makes the deletion prove itself on a folder with contents, not just an
    // empty one.
    ASSERT_TRUE (extract.getChildFile ("deep").getChildFile ("x.r6a").create());
    // Stands as the witness that the deletion does not reach the other temporary folders.
    const auto online = AppPaths::getOnlineFolder (true);
    ASSERT_TRUE (online.isDirectory());

    deleteExtractTmpFolder();
    EXPECT_FALSE (extract.exists());
    EXPECT_TRUE (online.isDirectory());
    EXPECT_TRUE (AppPaths::getTemporaryFolder (false).isDirectory());

    deleteExtractTmpFolder();   // nothing there: nothing happens
    EXPECT_FALSE (extract.exists());
}
} // namespace
