// The reads of files from outside the program: a regular file only, checked on the open
// descriptor, and never a wait in the open of a pipe or a device.
#include "platform/RegularFiles.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <unistd.h>

using namespace T913::platform;

namespace
{
/** One entry at the path the reader is given. */
struct EntryCase
{
    const char* name;
    // Called once the FIFO is in place, so a row may return or link to "Pipe.r9a" without making
    // it.
    std::function<juce::File (const juce::File& folder)> make;
    const char* reason;          // empty: read
};
void PrintTo (const EntryCase& c, std::ostream* os) { *os << c.name; }

// The text is 11 bytes long, the length the stream check expects.
juce::File regularFile (const juce::File& folder)
{
    const auto file = folder.getChildFile ("Set.r9a");
    file.replaceWithText ("<PatchSet/>");
    return file;
}

// A symbolic link only stores the path, so the target need not exist; the dangling_link row relies
// on this.
juce::File linkTo (const juce::File& folder, const juce::File& target)
{
    const auto link = folder.getChildFile ("Link.r9a");
    ::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8());
    return link;
}

class RegularFileRead : public ::testing::TestWithParam<EntryCase>
{
protected:
    void SetUp() override   { folder = tptest::makeScratchFolder ("regular-files"); }
    juce::File folder;
};

TEST_P (RegularFileRead, TakesRegularFilesOnlyAndNeverWaits)
{
    // Both forms are asked; a FIFO stays in place for the whole case, released if one blocks.
    const auto fifoPath = folder.getChildFile ("Pipe.r9a");
    // Opening a FIFO for reading normally blocks until a writer comes, which would hang the test.
    // hadToRelease() tells afterwards whether that had to be ended.
    tptest::ScopedFifo fifo (fifoPath);
    ASSERT_TRUE (fifo.isMade());
    const auto path = GetParam().make (folder);
    const juce::String reason (GetParam().reason);

    juce::MemoryBlock bytes;
    // The limit is 1024 bytes, and the larger_than_asked row writes 1025, one too many.
    const auto read = readRegularFile (path, 1024, bytes);
    juce::String whyNot;
    const auto stream = RegularFileInputStream::open (path, whyNot);

    EXPECT_FALSE (fifo.hadToRelease()) << "the open waited for a writer";
    if (reason.isEmpty())
    {
        EXPECT_TRUE (read.wasOk()) << read.getErrorMessage();
        EXPECT_EQ (bytes.toString(), "<PatchSet/>");
        ASSERT_NE (stream, nullptr) << whyNot;
        EXPECT_EQ (stream->getTotalLength(), 11);
    }
    else
    {
        EXPECT_TRUE (read.failed());
        EXPECT_EQ (read.getErrorMessage(), reason);
        // A failed read hands over no partial content, not even when the file was merely too
        // large.
        EXPECT_EQ (bytes.getSize(), 0u);
        // open() is given no limit, so the large file is the one case where the two forms differ:
        // the read fails and the stream opens.
        if (reason.startsWith ("larger than"))
        {
            EXPECT_NE (stream, nullptr);   // the stream's reader bounds what it reads itself
        }
        else
        {
            EXPECT_EQ (stream, nullptr);
            EXPECT_EQ (whyNot, reason);
        }
    }
}

// Links are followed and the target is judged: one to a regular file is read, one to a FIFO is
// refused. A dangling link gives the same reason as an absent file. The device row needs the type
// check most, since /dev/zero never reaches an end.
INSTANTIATE_TEST_SUITE_P (Entries, RegularFileRead, ::testing::Values (
    EntryCase { "regular_file",         [] (const juce::File& f) { return regularFile (f); },                            "" },
    EntryCase { "link_to_regular_file", [] (const juce::File& f) { return linkTo (f, regularFile (f)); },                "" },
    EntryCase { "fifo",                 [] (const juce::File& f) { return f.getChildFile ("Pipe.r9a"); },                "not a regular file" },
    EntryCase { "link_to_fifo",         [] (const juce::File& f) { return linkTo (f, f.getChildFile ("Pipe.r9a")); },    "not a regular file" },
    EntryCase { "device",               [] (const juce::File&)   { return juce::File ("/dev/zero"); },                  "not a regular file" },
    EntryCase { "folder",               [] (const juce::File& f) { return f; },                                          "not a regular file" },
    EntryCase { "missing",              [] (const juce::File& f) { return f.getChildFile ("None.r9a"); },                "missing" },
    EntryCase { "dangling_link",        [] (const juce::File& f) { return linkTo (f, f.getChildFile ("None.r9a")); },    "missing" },
    EntryCase { "larger_than_asked",    [] (const juce::File& f)
    {
        const auto file = f.getChildFile ("Big.r9a");
        // One byte over the limit. The message names the limit, 1024 bytes as "1.0 KB", and not
        // the file's size.
        file.replaceWithText (juce::String::repeatedString ("x", 1025));
        return file;
    }, "larger than 1.0 KB" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (RegularFileInputStream, ReadsFromAnyPositionWithinTheFile)
{
    const auto folder = tptest::makeScratchFolder ("regular-files-stream");
    const auto file = folder.getChildFile ("a.yrc");
    ASSERT_TRUE (file.replaceWithText ("0123456789"));
    juce::String whyNot;
    auto in = RegularFileInputStream::open (file, whyNot);
    ASSERT_NE (in, nullptr) << whyNot;

    char buffer[16] {};
    ASSERT_TRUE (in->setPosition (6));
    // Four of the ten bytes lie after position 6, so a request for 16 returns 4 and leaves the
    // stream exhausted.
    EXPECT_EQ (in->read (buffer, 16), 4);
    EXPECT_EQ (juce::String (buffer, 4), "6789");
    EXPECT_TRUE (in->isExhausted());
    // A negative position is refused by the return value.
    EXPECT_FALSE (in->setPosition (-1));
    ASSERT_TRUE (in->setPosition (2));
    // Reading one byte at position 2 moves the stream to 3, which shows that seeking back works
    // after the end was reached.
    EXPECT_EQ (in->readByte(), '2');
    EXPECT_EQ (in->getPosition(), 3);
}
} // namespace
