// The Temporary area: the file the program was started with, under a root of its own.
#include "LibraryTreeFixture.h"

#include "library/SP_TreeItemTemporary.h"

namespace tptree
{
namespace
{
class LibraryTreeTemporary : public LibraryTreeFixture
{
protected:
    /** A folder outside the library, whose name has blanks. */
    juce::File outside()
    {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tp tree opened files");
        folder.createDirectory();
        return folder;
    }

    void TearDown() override
    {
        LibraryTreeFixture::TearDown();
        outside().deleteRecursively();
    }

    SP_TreeItem* temporaryFile()
    {
        auto* root = tree().getTemporaryRoot();
        return root != nullptr ? dynamic_cast<SP_TreeItem*> (root->getSubItem (0)) : nullptr;
    }
};

struct NoFileCase { const char* name; const char* line; };
void PrintTo (const NoFileCase& c, std::ostream* os) { *os << c.name; }

class LibraryTreeNoTemporary : public LibraryTreeTemporary,
                               public ::testing::WithParamInterface<NoFileCase> {};
} // namespace

TEST_P (LibraryTreeNoTemporary, ACommandLineThatNamesNoGroupGivesNoRoot)
{
    startCommandLine = GetParam().line;
    startTree ({ "R6" });
    EXPECT_EQ (tree().getTemporaryRoot(), nullptr);
    for (int i = 0; i < tree().getRootItem()->getNumSubItems(); ++i)
        if (auto* sub = dynamic_cast<SP_TreeItem*> (tree().getRootItem()->getSubItem (i)))
        {
            EXPECT_NE (sub->getKind(), (int) SP_TreeItem::kTemporaryRoot);
        }
    tree().rebuildRoots();
    EXPECT_EQ (tree().getTemporaryRoot(), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Lines, LibraryTreeNoTemporary, ::testing::Values (
    NoFileCase { "none", "" },
    NoFileCase { "launcher_word", "dmy" },
    NoFileCase { "missing_file", "\"/nowhere/at all.r6a\"" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LibraryTreeTemporary, AQuotedR6GroupOpensAsOneItemToCopyAndExportOnly)
{
    const auto file = libtest::writeGroupFile (outside(), "Gig Set.r6a", kModelR6, "Gig Set");
    startCommandLine = "\"" + file.getFullPathName() + "\" --ignored";
    startTree ({ "R6" });

    auto* root = tree().getTemporaryRoot();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getKind(), (int) SP_TreeItem::kTemporaryRoot);
    EXPECT_EQ (root->getPath(), "__TEMPORARY__");
    // The roots' order: the PC root, the Temporary root, the online root last.
    auto* roots = tree().getRootItem();
    EXPECT_EQ (roots->getSubItem (roots->getNumSubItems() - 1), tree().getOnlineRoot());
    EXPECT_EQ (roots->getSubItem (roots->getNumSubItems() - 2), root);
    EXPECT_EQ (roots->getSubItem (roots->getNumSubItems() - 3), tree().getPCRoot());
    ASSERT_EQ (root->getNumSubItems(), 1);

    auto* item = temporaryFile();
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getLabel(), "[R6]Gig Set");
    EXPECT_FALSE (item->isInLibrary());
    EXPECT_TRUE (isTemporaryFileItem (item));
    EXPECT_FALSE (item->acceptsPatches());
    item->buildPopupMenu();
    for (int id : SP_TreeItem::kPopupIds)
        EXPECT_EQ (item->isPopupIdEnabled (id), id == 2002 || id == 2006) << id;

    // The start chose it: the views show it without a breadcrumb.
    EXPECT_EQ (shown().set, item->getPatchSet());
    EXPECT_EQ (shown().kind, (int) PatchInfoFromTree::kOnlineSet);
    EXPECT_TRUE (shown().hideTitle);

    // A double click starts no rename; the file stays as it is.
    doubleClick (item);
    EXPECT_EQ (tree().getRenameLabel(), nullptr);
    EXPECT_TRUE (file.existsAsFile());

    // A rebuild brings it back.
    tree().rebuildRoots();
    ASSERT_NE (temporaryFile(), nullptr);
    EXPECT_EQ (temporaryFile()->getLabel(), "[R6]Gig Set");
}

TEST_F (LibraryTreeTemporary, AnR9SinglePatchIsWrappedIntoAConvertedGroupOfItsName)
{
    const auto file = patchFile (outside(), kModelR9, "Lead", 5);
    startCommandLine = file.getFullPathName();   // blanks, no quotes: the whole line
    startTree ({ "R9" });

    auto* item = temporaryFile();
    ASSERT_NE (item, nullptr);
    const auto converted = AppPaths::getConvertedFolder (false).getChildFile ("Converted 001." + groupExtension (kModelR9));
    EXPECT_TRUE (converted.existsAsFile());
    EXPECT_EQ (item->getPath(), converted.getFullPathName());
    ASSERT_NE (item->getPatchSet(), nullptr);
    EXPECT_EQ (item->getPatchSet()->name, "Lead");
    EXPECT_EQ (item->getPatchSet()->getPatch (0)->editBuf.name.trimEnd(), "Lead");
    EXPECT_EQ (item->getModelFlags(), (int) kModelR9);
}

TEST_F (LibraryTreeTemporary, TheStartKeepsTheCommandLinesFileInTheTemporaryFolder)
{
    // A file opened from the Temporary folder itself is not cleared away by the start.
    const auto folder = AppPaths::getTemporaryFolder (true);
    const auto file = libtest::writeGroupFile (folder, "Kept Set.r6a", kModelR6, "Kept Set");
    const auto loose = folder.getChildFile ("User Patch 001.r6a");
    ASSERT_TRUE (loose.replaceWithText ("old"));
    startCommandLine = file.getFullPathName();
    startTree ({ "R6" });

    EXPECT_TRUE (file.existsAsFile());
    ASSERT_NE (temporaryFile(), nullptr);
    EXPECT_EQ (temporaryFile()->getLabel(), "[R6]Kept Set");
    // The last run's loose file went; this run's own read took its name again.
    EXPECT_NE (loose.loadFileAsString(), "old");
}

class LibraryTreeStartPipe : public LibraryTreeTemporary, public ::testing::WithParamInterface<const char*> {};

TEST_P (LibraryTreeStartPipe, IsRefusedWithoutAWait)
{
    // Nothing ever writes to it: an open that waits for a writer would hold the start.
    const auto path = outside().getChildFile (GetParam());
    tptest::ScopedFifo fifo (path);
    ASSERT_TRUE (fifo.isMade());
    startCommandLine = "\"" + path.getFullPathName() + "\"";
    startTree ({ "R6" });
    EXPECT_FALSE (fifo.hadToRelease()) << "the start waited in an open";
    EXPECT_EQ (tree().getTemporaryRoot(), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Names, LibraryTreeStartPipe, ::testing::Values ("Pipe Set.r6a", "Pipe.r6p"),
    [] (const auto& info) { return std::string (info.index == 0 ? "group_name" : "patch_name"); });

struct LinkedTemporaryCase { const char* name; bool toTheLibrary; };
void PrintTo (const LinkedTemporaryCase& c, std::ostream* os) { *os << c.name; }
class LibraryTreeLinkedTemporary : public LibraryTreeTemporary,
                                   public ::testing::WithParamInterface<LinkedTemporaryCase> {};

TEST_P (LibraryTreeLinkedTemporary, IsNotCleanedAndTheStartSaysSo)
{
    // A link in the Temporary folder's place: its target's loose files are not the program's.
    const auto target = GetParam().toTheLibrary ? library : outside().getChildFile ("Elsewhere");
    ASSERT_TRUE (target.createDirectory().wasOk());
    const auto loose = libtest::writeGroupFile (target, "Loose Set.r6a", kModelR6, "Loose Set");
    const auto temporary = AppPaths::getTemporaryFolder (false);
    temporary.deleteRecursively();
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), temporary.getFullPathName().toRawUTF8()), 0);

    startTree ({ "R6" });

    EXPECT_TRUE (loose.existsAsFile());
    EXPECT_TRUE (AppPaths::getSettingFolder (false).getChildFile ("ErrLog.log").loadFileAsString()
                     .contains ("The Temporary folder is not cleaned: it is a link"));
}

INSTANTIATE_TEST_SUITE_P (Targets, LibraryTreeLinkedTemporary, ::testing::Values (
    LinkedTemporaryCase { "outside_the_data_folder", false },
    LinkedTemporaryCase { "the_library_folder",      true }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace tptree
