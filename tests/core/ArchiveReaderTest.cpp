/*
 * Checks reading single members out of archives, from a file path that runs through the archive or
 * from a stream in memory, and building such archives with the writer. Most archives come from the
 * writer and are read back; one is put together by hand with unusual lengths, and others are
 * damaged at fixed offsets. Those offsets follow from constants describing the writer's layout,
 * and a separate test pins them, so a change to the format has to be carried into both. Failed
 * reads must end promptly and leave no bytes behind.
 */
#include "base/ArchiveReader.h"

#include "base/ArchiveWriter.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
using T913::ArchiveReader;
using T913::ArchiveWriter;

// The byte count leaves out the terminating zero, so "knob" becomes a member of exactly 4 bytes.
juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// Gives a std::string so that a failed comparison prints readable text. It suits text members,
// since the bytes are taken as UTF-8.
std::string textOf (const juce::MemoryBlock& block)
{
    return block.toString().toStdString();
}

// A helper that returns a value cannot use ASSERT, so a writer error is recorded by EXPECT and the
// block is still returned.
juce::MemoryBlock archiveOf (const ArchiveWriter& writer)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (writer.toMemoryBlock (block).wasOk());
    return block;
}

// Archive integers are little-endian, whatever the machine. The offset is not checked, so the
// caller must know that four bytes lie there.
juce::int32 intAt (const juce::MemoryBlock& block, int offset)
{
    return (juce::int32) juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

// Overwrites four bytes in place and keeps the archive's length, so the offsets of everything
// behind them stay valid.
void putInt (juce::MemoryBlock& block, int offset, juce::int32 value)
{
    const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint32) value);
    block.copyFrom (&le, offset, 4);
}

/** Reads a member of an archive held in memory, the way the file reader walks it. */
juce::Result readFromMemory (const juce::MemoryBlock& archive, const juce::String& memberPath,
                             juce::MemoryBlock& member)
{
    // false makes the stream refer to the block instead of copying it, which works because the
    // stream ends with this call.
    juce::MemoryInputStream in (archive, false);
    // The path becomes one step per directory level: "resource/Knob.png" is looked up as
    // "resource" and then "Knob.png".
    return ArchiveReader::readMember (in, juce::StringArray::fromTokens (memberPath, "/", {}), member);
}

// Layout of the writer's archive of one member "resource/Knob.png": the root directory record,
// the "resource" entry, its nested directory record, the "Knob.png" entry, then the data.
constexpr int rootRecord = 56;
// A directory record takes 520 bytes: a 512-byte name, the entry count at 512 and its own header
// length at 516. With the root at 56, the first entry starts at 576.
constexpr int resourceEntry = rootRecord + 520;
// An entry header takes 528 bytes: a 4-byte integer, the name at 4, the header length at 516, the
// content length at 520 and the distance to the next entry at 524. A folder's content is another
// directory record, here at 576 + 528 = 1104.
constexpr int nestedRecord = resourceEntry + 528;
constexpr int knobEntry = nestedRecord + 520;
constexpr int knobData = knobEntry + 528;
constexpr const char knobBytes[] = "not really a png, but bytes all the same";
// sizeof counts the terminating zero of the literal, which is not stored in the archive; 40 bytes
// remain.
constexpr int knobLength = (int) sizeof (knobBytes) - 1;
// In numbers: the Knob.png entry is at 1624, its data at 2152, and the archive ends at 2192.
constexpr int knobEnd = knobData + knobLength;   // length of the untouched archive

// Returns a new archive on each call, so a test may patch or cut its copy without touching
// another's.
juce::MemoryBlock oneMemberArchive()
{
    ArchiveWriter writer;
    EXPECT_TRUE (writer.addMember ("resource/Knob.png", bytesOf (knobBytes)).wasOk());
    return archiveOf (writer);
}

class ArchiveFiles : public ::testing::Test
{
protected:
    juce::File folder = tptest::makeScratchFolder ("archive");

    // Returns the file so that a test can build paths through it with getChildFile.
    juce::File writeArchive (const juce::String& name, const ArchiveWriter& writer)
    {
        auto file = folder.getChildFile (name);
        EXPECT_TRUE (writer.writeTo (file).wasOk());
        return file;
    }

    /** An effect type's archive: its layout file and a few images, one in a nested folder. */
    juce::File writeTypeArchive (const juce::String& name)
    {
        // Switch.png is added after the nested Panel folder, so finding it means stepping over the
        // content of a whole subdirectory.
        ArchiveWriter writer;
        EXPECT_TRUE (writer.addMember ("EfxType.xml", bytesOf ("<Efx><Total/></Efx>")).wasOk());
        EXPECT_TRUE (writer.addMember ("resource/Knob.png", bytesOf ("knob")).wasOk());
        EXPECT_TRUE (writer.addMember ("resource/Panel/Back.png", bytesOf ("back")).wasOk());
        EXPECT_TRUE (writer.addMember ("resource/Switch.png", bytesOf ("switch")).wasOk());
        return writeArchive (name, writer);
    }
};

//==============================================================================
struct MemberCase
{
    const char* name;
    const char* member;    // below the archive
    const char* expected;  // nullptr: the read fails
};

void PrintTo (const MemberCase& c, std::ostream* os) { *os << c.name; }

// ArchiveFiles already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ArchiveMembers : public ArchiveFiles, public ::testing::WithParamInterface<MemberCase> {};

TEST_P (ArchiveMembers, ReadsThroughThePathPastTheArchive)
{
    // The archive is an ordinary file, so a path below it does not exist on disk.
    // readArchiveMember has to find the archive on the way up and treat the rest of the path as
    // the member.
    const auto archive = writeTypeArchive ("Comp.yrc");
    const auto& c = GetParam();

    juce::MemoryBlock block;
    // A value no case expects, so that a failed read is seen to set the size to 0 rather than
    // leave it alone.
    size_t size = 99;
    const bool ok = T913::AppPaths::readArchiveMember (archive.getChildFile (c.member), block, size);

    if (c.expected == nullptr)
    {
        EXPECT_FALSE (ok);
        EXPECT_EQ (size, 0u);
        EXPECT_EQ (block.getSize(), 0u);
        // readArchiveText has no way to report an error: a member that cannot be read and an empty
        // text look the same.
        EXPECT_EQ (T913::AppPaths::readArchiveText (archive.getChildFile (c.member)), "");
    }
    else
    {
        ASSERT_TRUE (ok);
        EXPECT_EQ (size, block.getSize());
        EXPECT_EQ (textOf (block), c.expected);
        EXPECT_EQ (T913::AppPaths::readArchiveText (archive.getChildFile (c.member)), c.expected);
    }
}

// Names match in any case but must match whole, so "resource/Knob" does not find Knob.png. A step
// below EfxType.xml fails because that entry holds data, not a directory.
INSTANTIATE_TEST_SUITE_P (Paths, ArchiveMembers, ::testing::Values (
    MemberCase { "top_level_member", "EfxType.xml", "<Efx><Total/></Efx>" },
    MemberCase { "one_nested_directory", "resource/Knob.png", "knob" },
    MemberCase { "later_entry", "resource/Switch.png", "switch" },
    MemberCase { "two_nested_directories", "resource/Panel/Back.png", "back" },
    MemberCase { "small_letters_match", "resource/knob.png", "knob" },
    MemberCase { "capitals_match", "RESOURCE/PANEL/BACK.PNG", "back" },
    MemberCase { "second_step_absent", "resource/Missing.png", nullptr },
    MemberCase { "first_step_absent", "Missing/Knob.png", nullptr },
    MemberCase { "step_below_a_file", "EfxType.xml/Knob.png", nullptr },
    MemberCase { "name_prefix_only", "resource/Knob", nullptr }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ArchiveFiles, PlainFileAtTheFullPathWins)
{
    // An unpacked archive: a folder named like the archive, holding the member as a plain file.
    auto unpacked = folder.getChildFile ("Comp.yrc");
    // Here Comp.yrc is a real folder, so the full path leads to a plain file and no archive has to
    // be opened.
    ASSERT_TRUE (unpacked.getChildFile ("resource").createDirectory().wasOk());
    ASSERT_TRUE (unpacked.getChildFile ("resource/Knob.png").replaceWithText ("plain knob"));

    EXPECT_EQ (T913::AppPaths::readArchiveText (unpacked.getChildFile ("resource/Knob.png")), "plain knob");
    EXPECT_EQ (T913::AppPaths::readArchiveText (unpacked.getChildFile ("resource/knob.png")), "")
        << "plain files keep the file system's case rules";

    // A plain file that happens to start with the header is still read whole, not as an archive.
    const auto archive = writeTypeArchive ("Real.yrc");
    // The path names the archive itself with no member after it, so the result must be the
    // complete file, byte for byte.
    juce::MemoryBlock whole, expected;
    size_t size = 0;
    ASSERT_TRUE (archive.loadFileAsData (expected));
    ASSERT_TRUE (T913::AppPaths::readArchiveMember (archive, whole, size));
    EXPECT_EQ (size, expected.getSize());
    EXPECT_TRUE (whole == expected);
}

TEST_F (ArchiveFiles, NoArchiveOnTheWayFails)
{
    juce::MemoryBlock block;
    // Starts above 0 so that the first failure is seen to reset it.
    size_t size = 5;
    // Nothing along this path exists below the scratch folder, so the search upwards meets no file
    // to open.
    EXPECT_FALSE (T913::AppPaths::readArchiveMember (folder.getChildFile ("none/resource/Knob.png"), block, size));
    EXPECT_EQ (size, 0u);
    EXPECT_FALSE (T913::AppPaths::readArchiveMember (juce::File(), block, size));
    EXPECT_FALSE (T913::AppPaths::readArchiveMember (folder, block, size)) << "a folder is not a file";

    // A plain file that is not an archive, on the way up.
    ASSERT_TRUE (folder.getChildFile ("Text.yrc").replaceWithText ("hello"));
    // The search does meet a file here, but "hello" lacks the archive header, so the read has to
    // fail instead of taking the text for a member.
    EXPECT_FALSE (T913::AppPaths::readArchiveMember (folder.getChildFile ("Text.yrc/resource/Knob.png"), block, size));
    EXPECT_EQ (size, 0u);
}

//==============================================================================
// The reader against an archive put together byte by byte, with header lengths larger than the
// records, a directory name, padding between entries and filled "not read" fields: only the
// recorded lengths may be followed.
TEST (ArchiveLayout, FollowsRecordedLengthsNotFixedSizes)
{
    juce::MemoryOutputStream out;
    // Fills up to an absolute offset, not by a count, so each pad call below states where the next
    // part begins.
    auto pad = [&out] (int total) { while ((int) out.getDataSize() < total) out.writeByte ('#'); };
    // The bytes after the terminating zero are filled with '~', so a reader that took the whole
    // 512-byte field as the name would match nothing.
    auto name = [&out] (const char* text, int field)
    {
        const auto start = (int) out.getDataSize();
        out.write (text, std::strlen (text) + 1);
        while ((int) out.getDataSize() < start + field) out.writeByte ('~');
    };

    out.write (ArchiveReader::headerText, 44);
    out.writeByte (0);
    // Seven bytes bring the position from 45 to 52, where the offset of the root record is stored.
    out.write ("abc" "wxyz", 7);                      // bytes 45 to 51 are not read
    out.writeInt (100);                               // root directory record at 100
    pad (100);
    name ("RootName", 512);
    out.writeInt (2);                                 // two entries
    // The header length counts from the start of the record: 100 + 600 = 700, although the fields
    // themselves end at 620.
    out.writeInt (600);                               // the first starts 600 bytes in
    pad (700);

    // Entry 1 at 700: "Skip.txt", header 540 bytes, content 3 bytes, next entry 600 bytes on.
    out.writeInt (-1);
    name ("Skip.txt", 512);
    // The content starts 540 bytes into the entry, at 1240, and the next entry 600 bytes in, at
    // 1300. A reader using the usual 528 would land in the padding both times.
    out.writeInt (540);
    out.writeInt (3);
    out.writeInt (600);
    pad (700 + 540);
    out.write ("zzz", 3);
    pad (1300);

    // Entry 2 at 1300: "Data.bin", header 530 bytes, content 5 bytes.
    out.writeInt (0x12345678);
    name ("Data.bin", 512);
    // This entry has a header length of its own, 530, which puts "hello" at 1830. A length
    // remembered from the first entry would miss it.
    out.writeInt (530);
    out.writeInt (5);
    out.writeInt (540);
    pad (1300 + 530);
    out.write ("hello", 5);
    pad (1300 + 540);

    const juce::MemoryBlock archive (out.getData(), out.getDataSize());
    juce::MemoryBlock member;
    // Reaching the second entry takes the distance recorded in the first, and the changed case
    // shows that name matching does not depend on the writer.
    ASSERT_TRUE (readFromMemory (archive, "data.BIN", member).wasOk());
    EXPECT_EQ (textOf (member), "hello");
    ASSERT_TRUE (readFromMemory (archive, "Skip.txt", member).wasOk());
    EXPECT_EQ (textOf (member), "zzz");
}

//==============================================================================
struct CorruptCase
{
    // The damage is applied in a fixed order, patches first, then the filled name, then the cut,
    // so patch offsets refer to the full archive.
    const char* name;
    std::vector<std::pair<int, juce::int32>> patches;   // int32 values written at offsets
    int truncateTo = -1;                                 // new length, or -1
    // Cases about looping ask for a missing name instead, because the walk would otherwise stop at
    // Knob.png before using the damaged distance.
    const char* member = "resource/Knob.png";
    int fillNameAt = -1;                                 // fills a 512-byte name field without a zero
};

void PrintTo (const CorruptCase& c, std::ostream* os) { *os << c.name; }

class CorruptArchive : public ::testing::TestWithParam<CorruptCase> {};

// The damage cases write at fixed offsets. If the writer's layout moved, they would hit other
// bytes and could still fail for the wrong reason, so the layout is confirmed here first.
TEST (CorruptArchiveBase, UntouchedArchiveHasTheExpectedLayout)
{
    const auto archive = oneMemberArchive();
    // Has to be an ASSERT, because the reads below use fixed offsets without checking them against
    // the size.
    ASSERT_EQ ((int) archive.getSize(), knobEnd);
    EXPECT_EQ (intAt (archive, 52), rootRecord);
    EXPECT_EQ (intAt (archive, rootRecord + 512), 1);
    EXPECT_EQ (intAt (archive, nestedRecord + 512), 1);
    EXPECT_EQ (intAt (archive, knobEntry + 520), knobLength);
    EXPECT_STREQ (static_cast<const char*> (archive.getData()) + knobEntry + 4, "Knob.png");

    juce::MemoryBlock member;
    ASSERT_TRUE (readFromMemory (archive, "resource/Knob.png", member).wasOk());
    EXPECT_EQ (textOf (member), knobBytes);
}

TEST_P (CorruptArchive, FailsWithNothingRead)
{
    const auto& c = GetParam();
    auto archive = oneMemberArchive();

    for (auto& [offset, value] : c.patches)
        putInt (archive, offset, value);

    if (c.fillNameAt >= 0)
        std::memset (static_cast<char*> (archive.getData()) + c.fillNameAt, 'a', 512);

    if (c.truncateTo >= 0)
        archive.setSize ((size_t) c.truncateTo);

    // Through the file path too: the file reader must give the same answer as the stream reader.
    const auto file = tptest::makeScratchFolder ("corrupt").getChildFile ("Bad.yrc");
    ASSERT_TRUE (file.replaceWithData (archive.getData(), archive.getSize()));

    const auto started = juce::Time::getMillisecondCounter();
    juce::MemoryBlock member;
    // Failing is not enough: the block must also be empty, so that a caller cannot take a partly
    // read member for a whole one.
    EXPECT_TRUE (readFromMemory (archive, c.member, member).failed());
    EXPECT_EQ (member.getSize(), 0u);

    size_t size = 1;
    EXPECT_FALSE (T913::AppPaths::readArchiveMember (file.getChildFile (c.member), member, size));
    EXPECT_EQ (size, 0u);
    EXPECT_EQ (member.getSize(), 0u);
    // The time covers both reads. Following INT_MAX entries that do not move on would take far
    // longer, and the unsigned subtraction stays right even if the counter wraps.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 2000u) << "the walk must not loop";
}

// Offsets and lengths are tried at zero, negative, just past the end and at INT_MAX, where adding
// them in 32 bits would overflow. The narrowest case claims 41 data bytes where 40 remain. With
// the root offset at 2192 - 100 = 2092, a 520-byte record would run past the end although it
// starts inside. An entry distance of 0 would visit the same entry again, -528 would move back,
// and 100 would land inside the entry's own header.
INSTANTIATE_TEST_SUITE_P (Damage, CorruptArchive, ::testing::Values (
    CorruptCase { "header_text_differs", { { 0, 0x414b4f58 } } },            // "XOKA"
    CorruptCase { "no_zero_after_header_text", { { 44, 0x20202020 } } },
    CorruptCase { "truncated_inside_header", {}, 50 },
    CorruptCase { "root_count_zero", { { rootRecord + 512, 0 } } },
    CorruptCase { "nested_count_zero", { { nestedRecord + 512, 0 } } },
    CorruptCase { "root_count_negative", { { rootRecord + 512, -5 } } },
    CorruptCase { "root_offset_past_end", { { 52, knobEnd + 10 } } },
    CorruptCase { "root_offset_negative", { { 52, -1 } } },
    CorruptCase { "root_record_runs_past_end", { { 52, knobEnd - 100 } } },
    CorruptCase { "directory_header_length_zero", { { rootRecord + 516, 0 } } },
    CorruptCase { "directory_header_length_negative", { { rootRecord + 516, -520 } } },
    CorruptCase { "directory_header_length_huge", { { rootRecord + 516, INT_MAX } } },
    // Looping lengths: a huge count with entries that do not move on, or move back.
    CorruptCase { "entry_length_zero_with_huge_count",
                  { { nestedRecord + 512, INT_MAX }, { knobEntry + 524, 0 } }, -1, "resource/Missing.png" },
    CorruptCase { "entry_length_negative",
                  { { nestedRecord + 512, INT_MAX }, { knobEntry + 524, -528 } }, -1, "resource/Missing.png" },
    CorruptCase { "entry_length_below_header_length",
                  { { nestedRecord + 512, 3 }, { knobEntry + 524, 100 } }, -1, "resource/Missing.png" },
    CorruptCase { "huge_count_walks_off_the_end",
                  { { nestedRecord + 512, INT_MAX } }, -1, "resource/Missing.png" },
    CorruptCase { "entry_header_length_zero", { { knobEntry + 516, 0 } } },
    CorruptCase { "entry_header_length_inside_the_name", { { knobEntry + 516, 8 } } },
    CorruptCase { "entry_header_length_past_end", { { knobEntry + 516, INT_MAX }, { knobEntry + 524, INT_MAX } } },
    CorruptCase { "folder_content_past_end", { { resourceEntry + 516, INT_MAX }, { resourceEntry + 524, INT_MAX } } },
    CorruptCase { "data_length_zero", { { knobEntry + 520, 0 } } },
    CorruptCase { "data_length_negative", { { knobEntry + 520, -1 } } },
    CorruptCase { "data_length_one_past_end", { { knobEntry + 520, knobLength + 1 } } },
    CorruptCase { "data_length_huge", { { knobEntry + 520, INT_MAX } } },
    CorruptCase { "truncated_in_the_data", {}, knobEnd - 1 },
    CorruptCase { "truncated_in_an_entry_header", {}, knobEntry + 300 },
    CorruptCase { "truncated_after_root_record", {}, resourceEntry },
    CorruptCase { "name_without_zero", {}, -1, "resource/Knob.png", knobEntry + 4 },
    CorruptCase { "folder_name_without_zero", {}, -1, "resource/Knob.png", resourceEntry + 4 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (CorruptArchiveBase, NameThatIsNotUtf8MatchesNothingAndIsPassedOver)
{
    ArchiveWriter writer;
    ASSERT_TRUE (writer.addMember ("resource/Bad.png", bytesOf ("bad")).wasOk());
    ASSERT_TRUE (writer.addMember ("resource/Knob.png", bytesOf ("knob")).wasOk());
    juce::MemoryBlock archive;
    ASSERT_TRUE (writer.toMemoryBlock (archive).wasOk());

    // The first entry of the nested record is "Bad.png": break its first byte into a lone lead byte.
    const int badEntry = knobEntry;
    // Confirms that the bytes about to be broken belong to Bad.png. It is the first entry of the
    // nested record, so it sits where Knob.png does in the one-member archive.
    ASSERT_STREQ (static_cast<const char*> (archive.getData()) + badEntry + 4, "Bad.png");
    // 0xC3 opens a two-byte UTF-8 sequence and needs a byte from 0x80 to 0xBF after it; '(' is
    // 0x28, so the name is invalid.
    archive[badEntry + 4] = (char) 0xC3;
    archive[badEntry + 5] = '(';

    juce::MemoryBlock member;
    EXPECT_TRUE (readFromMemory (archive, "resource/Bad.png", member).failed());
    // The unreadable name must not end the walk: the entry's lengths are still good, and the next
    // one has to be found through them.
    ASSERT_TRUE (readFromMemory (archive, "resource/knob.png", member).wasOk());
    EXPECT_EQ (textOf (member), "knob");
}

//==============================================================================
TEST (ArchiveWriterOutput, IsDeterministicAndTheSameOnDiskAsInMemory)
{
    // Two separate writers get the same members in the same order, so any difference between the
    // archives would come from state outside the input, such as unset bytes in the name fields.
    auto build = []
    {
        ArchiveWriter writer;
        EXPECT_TRUE (writer.addMember ("b/One.txt", bytesOf ("1")).wasOk());
        EXPECT_TRUE (writer.addMember ("a.txt", bytesOf ("2")).wasOk());
        return archiveOf (writer);
    };

    const auto first = build();
    EXPECT_TRUE (first == build());

    ArchiveWriter writer;
    ASSERT_TRUE (writer.addMember ("b/One.txt", bytesOf ("1")).wasOk());
    ASSERT_TRUE (writer.addMember ("a.txt", bytesOf ("2")).wasOk());
    const auto file = tptest::makeScratchFolder ("writer").getChildFile ("Out.yrc");
    // An existing file must be replaced as a whole; appended or leftover text would break the byte
    // comparison.
    ASSERT_TRUE (file.replaceWithText ("old contents"));
    ASSERT_TRUE (writer.writeTo (file).wasOk());
    juce::MemoryBlock onDisk;
    ASSERT_TRUE (file.loadFileAsData (onDisk));
    EXPECT_TRUE (onDisk == first);
}

TEST (ArchiveWriterOutput, ReplacesAMemberOfTheSamePathIgnoringCase)
{
    ArchiveWriter writer;
    ASSERT_TRUE (writer.addMember ("resource/Knob.png", bytesOf ("old")).wasOk());
    ASSERT_TRUE (writer.addMember ("Resource/knob.PNG", bytesOf ("new")).wasOk());
    const auto archive = archiveOf (writer);
    // One root entry shows that "Resource" went into the existing "resource" folder. Two folders
    // differing only in case could not be told apart by the reader.
    EXPECT_EQ (intAt (archive, rootRecord + 512), 1);
    juce::MemoryBlock member;
    ASSERT_TRUE (readFromMemory (archive, "resource/Knob.png", member).wasOk());
    EXPECT_EQ (textOf (member), "new");
}

TEST (ArchiveWriterOutput, RefusesPathsTheReaderCouldNotFind)
{
    // A name of exactly maxNameBytes must be accepted and found again, and one byte more is
    // refused below, which fixes both sides of the limit.
    const juce::String longest = juce::String::repeatedString ("n", ArchiveWriter::maxNameBytes);
    ArchiveWriter writer;
    // These two members come first because two of the refused paths collide with them:
    // "Type.xml/Inner.png" needs a folder where a file is, and "resource" would put a file where a
    // folder is.
    ASSERT_TRUE (writer.addMember ("Type.xml", bytesOf ("x")).wasOk());
    ASSERT_TRUE (writer.addMember ("resource/" + longest, bytesOf ("long")).wasOk());

    for (auto* bad : { "", "/", "resource//Knob.png", "../Knob.png", "resource/./Knob.png",
                       "Type.xml/Inner.png", "resource" })
        EXPECT_TRUE (writer.addMember (bad, bytesOf ("x")).failed()) << bad;

    EXPECT_TRUE (writer.addMember ("resource/" + longest + "n", bytesOf ("x")).failed());

    juce::MemoryBlock member;
    // The refused calls must leave the writer usable, with its earlier members still in place.
    ASSERT_TRUE (readFromMemory (archiveOf (writer), "resource/" + longest, member).wasOk());
    EXPECT_EQ (textOf (member), "long");
}

TEST (ArchiveWriterOutput, PacksAFolderTree)
{
    const auto source = tptest::makeScratchFolder ("tree");
    ASSERT_TRUE (source.getChildFile ("resource/Sub").createDirectory().wasOk());
    ASSERT_TRUE (source.getChildFile ("EfxType.xml").replaceWithText ("<Efx/>"));
    ASSERT_TRUE (source.getChildFile ("resource/b.png").replaceWithText ("B"));
    ASSERT_TRUE (source.getChildFile ("resource/A.png").replaceWithText ("A"));
    ASSERT_TRUE (source.getChildFile ("resource/Sub/c.png").replaceWithText ("C"));

    ArchiveWriter writer;
    // The members start below the given folder; its own name does not become part of their paths.
    ASSERT_TRUE (writer.addFolder (source).wasOk());
    const auto archive = archiveOf (writer);

    // Some paths differ in case from the files on disk, such as "resource/B.png" for b.png, as the
    // reader ignores case on every system.
    for (auto [path, text] : { std::pair { "EfxType.xml", "<Efx/>" }, { "resource/A.png", "A" },
                               { "resource/B.png", "B" }, { "resource/sub/C.png", "C" } })
    {
        juce::MemoryBlock member;
        ASSERT_TRUE (readFromMemory (archive, path, member).wasOk()) << path;
        EXPECT_EQ (textOf (member), text);
    }

    // Entries are in name order ignoring case, whatever order the file system gives.
    EXPECT_STREQ (static_cast<const char*> (archive.getData()) + resourceEntry + 4, "EfxType.xml");

    ArchiveWriter prefixed;
    // The prefix stands in for the folder's own name, so packing "resource" by itself still gives
    // members under "resource/".
    ASSERT_TRUE (prefixed.addFolder (source.getChildFile ("resource"), "resource").wasOk());
    juce::MemoryBlock member;
    ASSERT_TRUE (readFromMemory (archiveOf (prefixed), "resource/Sub/c.png", member).wasOk());
    EXPECT_TRUE (prefixed.addFolder (source.getChildFile ("none")).failed());
}
} // namespace
