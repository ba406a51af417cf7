#pragma once

#include "FakeUsbTree.h"
#include "support/TestHelpers.h"

#include "base/AppPaths.h"
#include "platform/PlatformEnv.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace tptest
{
/** The device entries the launcher's tests plug in (see LauncherFixture::plug). */
inline constexpr const char* kPedal = "1-1";        // a supported pedal of the first kind
inline constexpr const char* kOtherPedal = "1-2";   // one of the second kind
inline constexpr const char* kKeyboard = "2-1";     // a device that is no pedal

/** Runs the message loop until `done` holds or a generous bound passes; false when it passed. */
inline bool runMessageLoopUntil (const std::function<bool()>& done, int boundMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) boundMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

/** The world the launcher sees, made up: an install folder whose path holds blanks, "&", ";",
    "$(" and a quote, with the stand-in editor in its bin/; the user's setting folder below the
    scratch HOME; a USB device list. The stand-in records each start in records/.

    The editor is started detached, so its parent is gone before it runs: this process takes such
    orphans in (a child subreaper), and starts() waits for every one of them to end before it
    counts, so a count is exact, never a guess about timing. */
class LauncherFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ (::prctl (PR_SET_CHILD_SUBREAPER, 1), 0);

        scratch = makeScratchFolder ("launcher");
        install = scratch.getChildFile ("Tweak Pass & co; $(touch oops) 'quoted'");
        records = scratch.getChildFile ("records");
        ASSERT_TRUE (install.getChildFile ("bin").createDirectory());
        ASSERT_TRUE (install.getChildFile ("setting").createDirectory());
        ASSERT_TRUE (records.createDirectory());

        editor = install.getChildFile ("bin").getChildFile ("YOKA Tweak&Pass");
        ASSERT_TRUE (juce::File (TP_STANDIN_EDITOR).copyFileTo (editor));
        ASSERT_TRUE (editor.setExecutePermission (true));

        usb = std::make_unique<FakeUsbTree> (scratch.getChildFile ("usb"));

        installEnv = std::make_unique<ScopedEnv> (T913::platform::kInstallDirVariable, install.getFullPathName());
        recordsEnv = std::make_unique<ScopedEnv> ("TP_STANDIN_RECORDS", records.getFullPathName());
        T913::AppPaths::resetInstallFolderCache();
        T913::AppPaths::getSettingFolder (false).deleteRecursively();
    }

    void TearDown() override
    {
        reapOrphans();
        T913::AppPaths::getSettingFolder (false).deleteRecursively();
        installEnv.reset();
        recordsEnv.reset();
        T913::AppPaths::resetInstallFolderCache();
    }

    /** The settings text with the given "EasyBoot" entry. */
    static std::string settingWith (const char* easyBoot)
    {
        return std::string ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Setting>\n  <EasyBoot>") + easyBoot
             + "</EasyBoot>\n  <WindowX>0</WindowX>\n</Setting>\n";
    }

    static void writeFile (const juce::File& file, const std::string& text)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
    }

    void writeUserSetting (const std::string& text)
    {
        writeFile (T913::AppPaths::getSettingFolder (false).getChildFile ("Tweak&Pass.xml"), text);
    }

    void writeDefaultSetting (const std::string& text)
    {
        writeFile (install.getChildFile ("setting").getChildFile ("Tweak&Pass.xml"), text);
    }

    /** Plugs in the device the entry name stands for. */
    void plug (const char* entry)
    {
        const std::string name (entry);
        if (name == kPedal)
            usb->addLinked (entry);
        else if (name == kOtherPedal)
            usb->addLinked (entry, { "7a3c", "02d4", "0102", "YOKA Pedal 2" });
        else
            usb->add (entry, { "046d", "c31c", "6400", "USB Keyboard" });
    }

    /** Waits until every started stand-in has ended, then counts the starts; each must have had
        exactly the one argument "dmy". */
    int starts()
    {
        reapOrphans();
        int count = 0;
        for (const auto& record : records.findChildFiles (juce::File::findFiles, false, "*.call"))
        {
            EXPECT_EQ (record.loadFileAsString(), "1\ndmy\n") << record.getFileName();
            ++count;
        }
        EXPECT_TRUE (records.findChildFiles (juce::File::findFiles, false, "*.partial").isEmpty());
        return count;
    }

    /** Records present now, without waiting; for loops that wait on the message thread. */
    int recordsSoFar() const
    {
        return records.getNumberOfChildFiles (juce::File::findFiles, "*.call");
    }

    juce::File scratch, install, records, editor;
    std::unique_ptr<FakeUsbTree> usb;

private:
    static void reapOrphans()
    {
        for (;;)
        {
            int status = 0;
            if (::waitpid (-1, &status, 0) < 0 && errno != EINTR)
                return;   // no children left
        }
    }

    std::unique_ptr<ScopedEnv> installEnv, recordsEnv;
};
} // namespace tptest
