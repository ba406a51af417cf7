// The library's groups are read while the start goes on: the window does not wait for them, and
// the tree, the views and the commands see every group read once they look.
#include "LibraryTreeFixture.h"
#include "MainWindowFixture.h"

#include "libraryfolders/GroupReaders.h"

#include <atomic>
#include <thread>

namespace
{
using namespace tptree;

/** Reads of files whose name starts with "slow" wait for the gate (at most a minute, so that a
    start that waits for them fails instead of hanging). */
struct HeldRead
{
    static std::atomic<int> heldNow;
    static juce::WaitableEvent gate;

    static void hook (const juce::String& path)
    {
        if (! juce::File (path).getFileName().startsWith ("slow"))
            return;
        ++heldNow;
        gate.wait (60000);
        --heldNow;
    }

    HeldRead()   { gate.reset(); setGroupReadHook (&HeldRead::hook); }
    ~HeldRead()  { gate.signal(); setGroupReadHook (nullptr); }

    /** Lets the held reads go from another thread, as a worker's end would come. */
    static void releaseSoon()   { std::thread ([] { gate.signal(); }).detach(); }
};
std::atomic<int> HeldRead::heldNow { 0 };
juce::WaitableEvent HeldRead::gate { true };

/** A library whose "Bank" folder holds a group that is slow to read. */
void writeSlowLibrary (const juce::File& library)
{
    const auto bank = libtest::makeFolderIn (library, "Bank");
    libtest::writeGroupFile (bank, "slow.r9a", kModelR9, "Slow Group");
    libtest::writeGroupFile (bank, "quick.r9a", kModelR9, "Quick Group");
    libtest::writeGroupFile (libtest::makeFolderIn (library, "Live"), "live.r9a", kModelR9, "Live Group");
    orderfile::write (bank, {}, { "quick.r9a", "slow.r9a" });
    orderfile::write (library, { "Bank", "Live" }, {});
}

//==============================================================================
class LibraryScanWindow : public tpmain::MainWindowFixture {};

TEST_F (LibraryScanWindow, TheWindowComesWhileAGroupIsStillBeingRead)
{
    writeSlowLibrary (AppPaths::getPatchGroupFolder (true));
    HeldRead held;
    openWindowWith ({ "R9" });

    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isShowing());
    EXPECT_EQ (HeldRead::heldNow.load(), 1) << "the start waited for the library's reads";

    // A command during the scan hands out the library; the group it finds has been read.
    DirectoryManager* root = nullptr;
    auto* controller = dynamic_cast<InstController*> (window->getController());
    ASSERT_NE (controller, nullptr);
    EXPECT_EQ (controller->command (kGetLocalLibraryRoot, 0, 0, 0, &root), -1);
    ASSERT_NE (root, nullptr);
    HeldRead::releaseSoon();
    const auto* slow = root->findPatchSetInTree (AppPaths::getPatchGroupFolder (false).getChildFile ("Bank")
                                                     .getChildFile ("slow.r9a").getFullPathName());
    ASSERT_NE (slow, nullptr);
    EXPECT_EQ (slow->name, "Slow Group");
    EXPECT_EQ (slow->getCount(), 297);
}

//==============================================================================
class LibraryScanTree : public LibraryTreeFixture {};

TEST_F (LibraryScanTree, AGroupPickedDuringTheScanShowsItsPatches)
{
    writeSlowLibrary (library);
    HeldRead held;
    startTree ({ "R9" });
    EXPECT_TRUE (main->isShowing());
    EXPECT_EQ (HeldRead::heldNow.load(), 1) << "the start waited for the library's reads";
    // The PC root is not shown half read: its items come with the last group.
    EXPECT_EQ (labelsBelow (item ("")), "");

    HeldRead::releaseSoon();
    for (int i = 0; i < 1000 && item ("Bank/slow.r9a") == nullptr; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    ASSERT_NE (item ("Bank/slow.r9a"), nullptr);
    openAll();
    EXPECT_EQ (labelsBelow (item ("")), "Bank, Live");
    EXPECT_EQ (labelsBelow (item ("Bank")), "[R9]Quick Group, [R9]Slow Group");
    press (item ("Bank/slow.r9a"));

    const juce::ScopedLock hold (workArea().getLock());
    ASSERT_NE (workArea().sourceSet, nullptr);
    EXPECT_EQ (workArea().sourceSet->name, "Slow Group");
    EXPECT_EQ (workArea().sourceSet->filePath, pathOf ("Bank/slow.r9a"));
    EXPECT_EQ (workArea().sourceSet->getCount(), 297);
}

TEST_F (LibraryScanTree, AClickOnThePcRootDuringTheScanShowsTheWholeLibrary)
{
    writeSlowLibrary (library);
    HeldRead held;
    startTree ({ "R9" });
    ASSERT_EQ (HeldRead::heldNow.load(), 1);
    press (item (""));
    EXPECT_EQ (labelsBelow (item ("")), "");

    HeldRead::releaseSoon();
    for (int i = 0; i < 1000 && labelsBelow (item ("")).isEmpty(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (labelsBelow (item ("")), "Bank, Live");
    EXPECT_TRUE (item ("")->isOpen());
    EXPECT_EQ (labelsBelow (item ("Bank")), "[R9]Quick Group, [R9]Slow Group");
}
} // namespace
