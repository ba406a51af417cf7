/*
 * Checks how supported pedals are recognised among USB devices, first on ready-made device lists
 * and then on folder trees laid out like the system's. Both routes end in
 * countSupportedUsbDevices, which returns the number of matching devices and sets one flag per
 * supported prefix; the tree route puts a UsbDeviceScan in front, which reads the attribute files
 * and forms the hardware IDs. The last part covers where that scan takes its root folder from.
 */
#include "FakeUsbTree.h"
#include "support/TestHelpers.h"

#include "launcher/SupportedUsbDevices.h"
#include "platform/PlatformEnv.h"
#include "platform/UsbDevices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>

namespace
{
using namespace T913;
using tptest::FakeUsbTree;

//==============================================================================
// The match: only the beginning of the upper-cased hardware ID counts.
struct PrefixCase
{
    // Becomes the last part of the test's name through the lambda given to
    // INSTANTIATE_TEST_SUITE_P. GoogleTest accepts letters, digits and underscores there, and a
    // name must be unique within its table.
    const char* name;
    const char* hardwareId;
    int count;
    bool first, second;
};
// GoogleTest finds this by argument-dependent lookup when it describes a parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo (const PrefixCase& c, std::ostream* os) { *os << c.name; }

class SupportedPrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P (SupportedPrefix, CountsOnlyIdsThatBeginWithAPrefix)
{
    const auto& c = GetParam();
    bool found[kNumSupportedUsbPrefixes] = { true, true };   // cleared by the count
    const int count = countSupportedUsbDevices ({ { "1-1", c.hardwareId, "Pedal" } }, found);
    EXPECT_EQ (count, c.count);
    EXPECT_EQ (found[0], c.first);
    EXPECT_EQ (found[1], c.second);
}

// The near misses each break one thing: text before the prefix, an ID that stops before &REV, a
// product off by one (03B8), a vendor off by one (7A3D). Revisions 0001 and 00ff both count for
// the second prefix, so the revision is not compared in full.
INSTANTIATE_TEST_SUITE_P (Ids, SupportedPrefix, ::testing::Values (
    PrefixCase { "first_prefix", "USB\\VID_7A3C&PID_03B7&REV_0100", 1, true, false },
    PrefixCase { "second_prefix", "USB\\VID_7A3C&PID_02D4&REV_0001", 1, false, true },
    PrefixCase { "lower_case_id", "usb\\vid_7a3c&pid_02d4&rev_00ff", 1, false, true },
    PrefixCase { "prefix_later_in_the_id", "HID\\USB\\VID_7A3C&PID_03B7&REV_0100", 0, false, false },
    PrefixCase { "prefix_cut_before_rev", "USB\\VID_7A3C&PID_03B7", 0, false, false },
    PrefixCase { "other_product", "USB\\VID_7A3C&PID_03B8&REV_0100", 0, false, false },
    PrefixCase { "other_vendor", "USB\\VID_7A3D&PID_03B7&REV_0100", 0, false, false },
    PrefixCase { "empty_id", "", 0, false, false }),
    [] (const auto& info) { return std::string (info.param.name); });

// Two devices share the first prefix, so the count is 2 while just one flag is set; counting the
// flags would give 1. The keyboard adds nothing.
TEST (SupportedUsbDevices, CountsEveryMatchingDeviceNotEveryPrefix)
{
    bool found[kNumSupportedUsbPrefixes] = {};
    const std::vector<platform::UsbDevice> devices {
        { "1-1", "USB\\VID_7A3C&PID_03B7&REV_0100", "Pedal" },
        { "1-2", "USB\\VID_7A3C&PID_03B7&REV_0100", "Pedal" },
        { "1-3", "USB\\VID_046D&PID_C31C&REV_6400", "Keyboard" },
    };
    EXPECT_EQ (countSupportedUsbDevices (devices, found), 2);
    EXPECT_TRUE (found[0]);
    EXPECT_FALSE (found[1]);
}

//==============================================================================
// The scan of a device list laid out as the system's.
struct ScanCase
{
    const char* name;
    // Fills the case's own tree before the scan reads it. A failed assertion inside returns from
    // the callable alone, so the scan still runs afterwards.
    std::function<void (FakeUsbTree&)> build;
    int count;
    bool first, second;
};
void PrintTo (const ScanCase& c, std::ostream* os) { *os << c.name; }

class UsbScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P (UsbScan, CountsSupportedPedalsPresent)
{
    const auto& c = GetParam();
    FakeUsbTree tree (tptest::makeScratchFolder ("usb"));
    c.build (tree);

    // Both flags start out true, so a case that expects false also proves that they get cleared,
    // even when the scan finds no device.
    bool found[kNumSupportedUsbPrefixes] = { true, true };
    EXPECT_EQ (countSupportedUsbDevices (platform::UsbDeviceScan (tree.getRoot()), found), c.count);
    EXPECT_EQ (found[0], c.first);
    EXPECT_EQ (found[1], c.second);
}

// The two sides of the length limit: a name of kMaxDescriptionBytes bytes is accepted, one byte
// more drops the device. The strings live at namespace scope, so the pointers from c_str() stay
// valid while the cases run.
const std::string longestName (platform::UsbDeviceScan::kMaxDescriptionBytes, 'n');
const std::string tooLongName (platform::UsbDeviceScan::kMaxDescriptionBytes + 1, 'n');

// Vendor, product and revision must each be four hex digits in either letter case, and the product
// name must be present, valid UTF-8 and within the limit. One attribute that fails drops its whole
// device but not the others. "+7a3" is four characters long and would pass a lenient number
// parser, hence its own case.
INSTANTIATE_TEST_SUITE_P (Trees, UsbScan, ::testing::Values (
    ScanCase { "first_prefix_lower_case_hex", [] (FakeUsbTree& t) { t.add ("1-1", { "7a3c", "03b7", "01a0", "Pedal" }); }, 1, true, false },
    ScanCase { "second_prefix_upper_case_hex", [] (FakeUsbTree& t) { t.add ("1-1", { "7A3C", "02D4", "0001", "Pedal" }); }, 1, false, true },
    ScanCase { "linked_entries_as_the_system_lists_them", [] (FakeUsbTree& t) { t.addLinked ("3-2.1"); }, 1, true, false },
    ScanCase { "both_prefixes_and_a_second_pedal", [] (FakeUsbTree& t)
        {
            t.addLinked ("1-1");
            t.addLinked ("1-2");
            t.add ("1-3", { "7a3c", "02d4", "0100", "Pedal" });
        }, 3, true, true },
    ScanCase { "other_devices_and_root_hubs", [] (FakeUsbTree& t)
        {
            t.add ("usb1", { "1d6b", "0002", "0515", "xHCI Host Controller" });
            t.add ("1-4", { "7a3c", "03b8", "0100", "Other" });
            t.add ("1-5", { "7a3d", "03b7", "0100", "Other" });
        }, 0, false, false },
    ScanCase { "missing_product_name", [] (FakeUsbTree& t) { t.add ("1-1", { "7a3c", "03b7", "0100", nullptr }); }, 0, false, false },
    ScanCase { "missing_revision", [] (FakeUsbTree& t) { t.add ("1-1", { "7a3c", "03b7", nullptr, "Pedal" }); }, 0, false, false },
    ScanCase { "interface_entry", [] (FakeUsbTree& t) { t.add ("1-1:1.0"); }, 0, false, false },
    ScanCase { "malformed_vendor", [] (FakeUsbTree& t) { t.add ("1-1", { "7a3g", "03b7", "0100", "Pedal" }); }, 0, false, false },
    ScanCase { "three_digit_product", [] (FakeUsbTree& t) { t.add ("1-1", { "7a3c", "3b7", "0100", "Pedal" }); }, 0, false, false },
    ScanCase { "signed_vendor", [] (FakeUsbTree& t) { t.add ("1-1", { "+7a3", "03b7", "0100", "Pedal" }); }, 0, false, false },
    ScanCase { "oversized_vendor", [] (FakeUsbTree& t) { t.add ("1-1", { "7a3c7a3c7a3c7a3c", "03b7", "0100", "Pedal" }); }, 0, false, false },
    ScanCase { "two_line_ends", [] (FakeUsbTree& t)
        {
            FakeUsbTree::writeRaw (t.add ("1-1"), "idVendor", "7a3c\n\n");
        }, 0, false, false },
    ScanCase { "no_line_end", [] (FakeUsbTree& t)
        {
            FakeUsbTree::writeRaw (t.add ("1-1"), "idVendor", "7a3c");
        }, 1, true, false },
    ScanCase { "longest_product_name", [] (FakeUsbTree& t) { t.add ("1-1", { "7a3c", "03b7", "0100", longestName.c_str() }); }, 1, true, false },
    ScanCase { "oversized_product_name", [] (FakeUsbTree& t) { t.add ("1-1", { "7a3c", "03b7", "0100", tooLongName.c_str() }); }, 0, false, false },
    ScanCase { "product_name_not_utf8", [] (FakeUsbTree& t) { t.add ("1-1", { "7a3c", "03b7", "0100", "\xff\xfe" }); }, 0, false, false },
    ScanCase { "attribute_that_is_a_folder", [] (FakeUsbTree& t)
        {
            auto folder = t.add ("1-1");
            // The file has to go first, since a folder cannot be created under a name that a file
            // holds.
            folder.getChildFile ("idProduct").deleteFile();
            folder.getChildFile ("idProduct").createDirectory();
        }, 0, false, false },
    ScanCase { "attribute_that_is_a_pipe", [] (FakeUsbTree& t)
        {
            // Opening a pipe that has no writer blocks an ordinary reader, so a scan that opened
            // this one plainly would hang here rather than give a wrong count.
            auto folder = t.add ("1-1");
            folder.getChildFile ("product").deleteFile();
            ASSERT_EQ (::mkfifo (folder.getChildFile ("product").getFullPathName().toRawUTF8(), 0600), 0);
        }, 0, false, false },
    ScanCase { "bad_device_beside_a_good_one", [] (FakeUsbTree& t)
        {
            t.add ("1-1", { "7a3c", "03b7", "01", "Pedal" });
            t.add ("1-2", { "7a3c", "02d4", "0100", "Pedal" });
        }, 1, false, true },
    ScanCase { "file_entry_in_the_list", [] (FakeUsbTree& t)
        {
            // A plain file stands where a device folder belongs. Its text is a matching hardware
            // ID, yet it must not count, since IDs are formed from the attribute files inside a
            // folder.
            FakeUsbTree::writeRaw (t.getRoot(), "1-1", "USB\\VID_7A3C&PID_03B7&REV_0100\n");
        }, 0, false, false },
    ScanCase { "missing_root", [] (FakeUsbTree& t) { t.getRoot().deleteRecursively(); }, 0, false, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (UsbScan, ReadsTheDeviceAsTheSystemDescribesIt)
{
    FakeUsbTree tree (tptest::makeScratchFolder ("usb"));
    tree.addLinked ("1-1.4", { "7a3c", "02d4", "0a1f", "YOKA R9" });

    const auto devices = platform::UsbDeviceScan (tree.getRoot()).getPresentDevices();
    ASSERT_EQ (devices.size(), 1u);
    EXPECT_EQ (devices[0].entryName, "1-1.4");
    // Built from the attribute files with the digits in upper case: the revision 0a1f becomes
    // REV_0A1F.
    EXPECT_EQ (devices[0].hardwareId, "USB\\VID_7A3C&PID_02D4&REV_0A1F");
    EXPECT_EQ (devices[0].description, "YOKA R9");
}

TEST (UsbScan, EmptyRootListsNothing)
{
    EXPECT_TRUE (platform::UsbDeviceScan (juce::File()).getPresentDevices().empty());
}

//==============================================================================
struct RootCase
{
    const char* name;
    const char* value;    // null: the variable is unset
    const char* expected; // the root folder, empty for none
};
void PrintTo (const RootCase& c, std::ostream* os) { *os << c.name; }

class UsbScanRoot : public ::testing::TestWithParam<RootCase> {};

TEST_P (UsbScanRoot, ComesFromTheEnvironment)
{
    const auto& c = GetParam();
    // Declared outside the branch so that the setting is still in force when fromEnvironment()
    // reads it.
    std::unique_ptr<tptest::ScopedEnv> env;
    if (c.value != nullptr)
        env = std::make_unique<tptest::ScopedEnv> (platform::kUsbDevicesVariable, c.value);
    else
        ::unsetenv (platform::kUsbDevicesVariable);

    EXPECT_EQ (platform::UsbDeviceScan::fromEnvironment().getRoot().getFullPathName(), juce::String (c.expected));
}

// An unset and an empty variable both mean the system's list, but a relative path does not fall
// back to it: its root is the empty path, which lists no device. An absolute path is taken as it
// stands, blanks and "&" included.
INSTANTIATE_TEST_SUITE_P (Values, UsbScanRoot, ::testing::Values (
    RootCase { "unset_is_the_system_list", nullptr, "/sys/bus/usb/devices" },
    RootCase { "empty_is_the_system_list", "", "/sys/bus/usb/devices" },
    RootCase { "absolute_folder", "/tmp/fake usb & co", "/tmp/fake usb & co" },
    RootCase { "relative_folder_lists_nothing", "fake/usb", "" }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
