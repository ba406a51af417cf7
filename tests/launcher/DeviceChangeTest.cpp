#include "FakeUsbTree.h"
#include "LauncherFixture.h"
#include "support/TestHelpers.h"

#include "launcher/YfxEditorStartupWindow.h"
#include "platform/DeviceNotice.h"
#include "platform/UsbDevices.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <string>
#include <vector>

namespace
{
using namespace T913;
using tptest::FakeUsbTree;

//==============================================================================
// The notice source's poll of the USB list: one notice per device that came or went.
struct NoticeLog : DeviceNoticeListener
{
    void handleDeviceNotice (const DeviceNotice& notice) override
    {
        EXPECT_EQ (notice.deviceType, DeviceNotice::kDeviceInterface);
        log += notice.change == DeviceNotice::Change::arrival ? "+" : notice.change == DeviceNotice::Change::removal ? "-" : "?";
    }
    std::string take() { return std::exchange (log, {}); }
    std::string log;
};

class UsbNotices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source().addListener (&notices);
    }
    void TearDown() override
    {
        DeviceNoticeSource::deleteInstance();
    }
    static DeviceNoticeSource& source()   { return *DeviceNoticeSource::getInstance(); }

    FakeUsbTree tree { tptest::makeScratchFolder ("usb") };
    platform::UsbDeviceScan scan { tree.getRoot() };
    NoticeLog notices;
};

TEST_F (UsbNotices, OneNoticePerDeviceThatCameOrWent)
{
    tree.add ("1-1");
    source().watchUsbDevices (&scan);     // what is there now is the starting point
    source().pollNow();
    EXPECT_EQ (notices.take(), "");

    tree.add ("1-2");
    tree.add ("2-1", { "046d", "c31c", "6400", "USB Keyboard" });   // any device counts
    source().pollNow();
    EXPECT_EQ (notices.take(), "++");
    source().pollNow();
    EXPECT_EQ (notices.take(), "");

    tree.remove ("1-1");
    source().pollNow();
    EXPECT_EQ (notices.take(), "-");

    // Another device on the same port between two polls: one went, one came.
    tree.remove ("1-2");
    tree.add ("1-2", { "7a3c", "02d4", "0100", "YOKA Pedal 2" });
    source().pollNow();
    EXPECT_EQ (notices.take(), "-+");

    // A device the scan leaves out (no name yet) is no change until it is listed.
    auto late = tree.add ("3-1", { "7a3c", "03b7", "0100", nullptr });
    source().pollNow();
    EXPECT_EQ (notices.take(), "");
    FakeUsbTree::writeRaw (late, "product", "YOKA Pedal\n");
    source().pollNow();
    EXPECT_EQ (notices.take(), "+");

    source().watchUsbDevices (nullptr);
    tree.remove ("3-1");
    source().pollNow();
    EXPECT_EQ (notices.take(), "");
}

TEST_F (UsbNotices, TheTimerPollsTheUsbListBesideThePorts)
{
    source().setPollPeriodMs (5);
    source().watchUsbDevices (&scan);
    source().watchPorts (nullptr);        // stopping the port poll leaves the USB poll running

    tree.add ("1-1");
    EXPECT_TRUE (tptest::runMessageLoopUntil ([&] { return ! notices.log.empty(); }));
    EXPECT_EQ (notices.take(), "+");
}

TEST_F (UsbNotices, TheLaunchersWatchCountsEveryNoticeAndStopsThePollWhenItGoes)
{
    struct Counter : DevConnectionListener
    {
        void deviceChanged() override   { ++count; }
        int count = 0;
    } counter;
    source().removeListener (&notices);

    {
        DevConnection watch (&counter, nullptr, DevConnection::Counts::everyNotice, &scan);
        EXPECT_EQ (source().getWatchedUsbDevices(), &scan);
        source().raiseNotice ({ DeviceNotice::Change::other, DeviceNotice::kVolume });
        tree.add ("1-1");
        tree.add ("1-2");
        source().pollNow();
        EXPECT_EQ (counter.count, 3);
    }
    EXPECT_EQ (source().getWatchedUsbDevices(), nullptr);
}

//==============================================================================
// The startup window as the program makes it: the device list from the environment, the first
// check at once, later checks on the notices of the USB poll.
class StartupWindow : public tptest::LauncherFixture
{
protected:
    void SetUp() override
    {
        LauncherFixture::SetUp();
        usbEnv = std::make_unique<tptest::ScopedEnv> (platform::kUsbDevicesVariable, usb->getRoot().getFullPathName());
    }
    void TearDown() override
    {
        usbEnv.reset();
        LauncherFixture::TearDown();
    }

    std::unique_ptr<tptest::ScopedEnv> usbEnv;
};

TEST_F (StartupWindow, StartsTheEditorAtStartAndWhenAPedalIsPluggedIn)
{
    writeUserSetting (settingWith ("1"));
    plug (tptest::kPedal);

    auto window = std::make_unique<YfxEditorStartupWindow>();
    EXPECT_EQ (starts(), 1);

    auto* source = DeviceNoticeSource::getInstanceWithoutCreating();
    ASSERT_NE (source, nullptr);
    source->pollNow();
    EXPECT_EQ (starts(), 1);

    usb->remove (tptest::kPedal);
    source->pollNow();
    plug (tptest::kPedal);
    source->pollNow();
    EXPECT_EQ (starts(), 2);

    // The poll's own timer finds the next one.
    source->setPollPeriodMs (5);
    plug (tptest::kOtherPedal);
    EXPECT_TRUE (tptest::runMessageLoopUntil ([&] { return recordsSoFar() == 3; }));
    EXPECT_EQ (starts(), 3);

    window.reset();
    EXPECT_EQ (DeviceNoticeSource::getInstanceWithoutCreating(), nullptr);
}
} // namespace
