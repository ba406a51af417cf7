// A folder's entries with the kinds the folder records: a link stays a link whatever it points
// at, hidden entries are listed, and a folder that cannot be listed says so.
#include "platform/FileSystem.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace T913::platform;
using Kind = FolderEntry::Kind;

TEST (FolderEntries, GiveEachEntryTheKindItHasWithoutFollowingLinks)
{
    const auto folder = tptest::makeScratchFolder ("folder-entries");
    const auto path = [&] (const char* name) { return folder.getChildFile (name).getFullPathName(); };
    folder.getChildFile ("Set.r9a").replaceWithText ("<PatchSet/>");
    folder.getChildFile (".Set.r9a.0123456789abcdef.tpwork").replaceWithText ("");
    folder.getChildFile ("Folder").createDirectory();
    // The strings made by path live until the end of the full expression, long enough for the raw
    // pointers handed to symlink.
    ASSERT_EQ (::symlink (path ("Folder").toRawUTF8(), path ("LinkToFolder").toRawUTF8()), 0);
    ASSERT_EQ (::symlink (path ("Set.r9a").toRawUTF8(), path ("LinkToFile").toRawUTF8()), 0);
    // "Gone" is never created, so a listing that followed links could not give this entry a kind.
    ASSERT_EQ (::symlink (path ("Gone").toRawUTF8(), path ("Dangling").toRawUTF8()), 0);
    ASSERT_EQ (::mkfifo (path ("Pipe").toRawUTF8(), 0600), 0);

    std::vector<FolderEntry> entries;
    ASSERT_TRUE (listFolderEntries (folder, entries));
    // Keyed by name, so the order in which the folder gives its entries does not matter.
    std::map<juce::String, Kind> kinds;
    for (const auto& e : entries)
        kinds[e.name] = e.kind;
    const std::map<juce::String, Kind> expected {
        { "Set.r9a", Kind::file }, { ".Set.r9a.0123456789abcdef.tpwork", Kind::file },
        { "Folder", Kind::folder }, { "LinkToFolder", Kind::link }, { "LinkToFile", Kind::link },
        { "Dangling", Kind::link }, { "Pipe", Kind::other } };
    EXPECT_EQ (kinds, expected);
    // A name listed twice would collapse into one map key, so the number of entries is compared as
    // well.
    EXPECT_EQ (entries.size(), expected.size());

    std::vector<FolderEntry> none;
    // Cleared so that the ENOENT below must come from this call and not from an earlier one.
    errno = 0;
    EXPECT_FALSE (listFolderEntries (folder.getChildFile ("Missing"), none));
    EXPECT_EQ (errno, ENOENT);
    // An existing path that is a file and not a folder fails too, and neither failure adds
    // entries.
    EXPECT_FALSE (listFolderEntries (folder.getChildFile ("Set.r9a"), none));
    EXPECT_TRUE (none.empty());
}
