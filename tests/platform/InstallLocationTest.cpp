/*
 * Checks how the install folder is found, how a folder listing is ordered and how the
 * single-instance lock passes from one holder to the next. A folder named by the environment comes
 * before the one worked out from the executable's path, and an empty juce::File means that there
 * is none. Files and folders are made in scratch space.
 */
#include "platform/InstallLocation.h"
#include "platform/FileSystem.h"
#include "platform/SingleInstanceLock.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using T913::platform::findInstallFolder;

TEST (InstallFolder, EnvironmentValueWinsWhenTheFolderExists)
{
    auto install = tptest::makeScratchFolder ("install");
    auto otherExe = tptest::makeScratchFolder ("other").getChildFile ("bin").getChildFile ("prog");
    EXPECT_EQ (findInstallFolder (install.getFullPathName(), otherExe), install);
}

TEST (InstallFolder, MissingOrRelativeFolderIsAbsent)
{
    auto exe = tptest::makeScratchFolder ("x").getChildFile ("bin").getChildFile ("prog");
    EXPECT_EQ (findInstallFolder (tptest::scratchHome().getChildFile ("nope").getFullPathName(), exe), juce::File());
    EXPECT_EQ (findInstallFolder ("relative/folder", exe), juce::File());
}

TEST (InstallFolder, FolderAboveTheExecutablesBinFolder)
{
    auto install = tptest::makeScratchFolder ("inst");
    auto bin = install.getChildFile ("bin");
    ASSERT_TRUE (bin.createDirectory());
    // The empty first argument stands for no environment value, so the path decides. The program
    // file is never created: its place in bin is enough.
    EXPECT_EQ (findInstallFolder ({}, bin.getChildFile ("YOKA Tweak&Pass")), install);
    // An executable that is not in a bin/ folder names no install folder.
    EXPECT_EQ (findInstallFolder ({}, install.getChildFile ("YOKA Tweak&Pass")), juce::File());
}

TEST (FolderListing, SortsByNameIgnoringCase)
{
    auto folder = tptest::makeScratchFolder ("list");
    // Created out of order and in mixed case. A sort by character code would put "Delta.xml"
    // before "beta.xml".
    for (auto* name : { "beta.xml", "Alpha.xml", "gamma.xml", "Delta.xml" })
        ASSERT_TRUE (folder.getChildFile (name).create());
    auto files = T913::platform::listFolderSorted (folder, juce::File::findFiles);
    juce::StringArray names;
    for (auto& f : files)
        names.add (f.getFileName());
    EXPECT_EQ (names.joinIntoString (","), "Alpha.xml,beta.xml,Delta.xml,gamma.xml");
}

TEST (SingleInstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo)
{
    auto first = std::make_unique<T913::platform::SingleInstanceLock> ("YOKA Tweak&Pass");
    ASSERT_TRUE (first->isHeld());
    EXPECT_TRUE (first->getLockFile().isAChildOf (tptest::scratchHome()));
    {
        // The second holder is in the same process, so the lock must refuse there too; plain fcntl
        // record locks, for one, would not.
        T913::platform::SingleInstanceLock second ("YOKA Tweak&Pass");
        EXPECT_FALSE (second.isHeld());
    }
    // The lock is released by the destructor, after which the same name can be taken again.
    first.reset();
    T913::platform::SingleInstanceLock third ("YOKA Tweak&Pass");
    EXPECT_TRUE (third.isHeld());
}
