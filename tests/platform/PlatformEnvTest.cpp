// The strict reading of an environment variable's text: well-formed UTF-8 only, since JUCE's
// strings made from malformed bytes (overlong forms among them) read past their ends.
#include "platform/PlatformEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <cstring>
#include <ostream>

using namespace T913::platform;

namespace
{
// bytes ends at its first zero byte because the length is taken with strlen, so a row cannot hold
// a zero inside its text. AZeroByteIsNoText covers that with explicit lengths.
struct Utf8Case
{
    const char* name;
    const char* bytes;
    bool text;
};

void PrintTo (const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8Text : public ::testing::TestWithParam<Utf8Case> {};

TEST_P (Utf8Text, TakesWellFormedTextOnly)
{
    EXPECT_EQ (isUtf8Text (GetParam().bytes, std::strlen (GetParam().bytes)), GetParam().text);
}

// The rows come in pairs around the limits: highest_code is the last accepted value and
// past_the_highest the first refused one. The literal of continuation_alone is split because a hex
// escape takes every hex digit that follows, so the b would become part of the escape.
INSTANTIATE_TEST_SUITE_P (Bytes, Utf8Text, ::testing::Values (
    Utf8Case { "empty", "", true },
    Utf8Case { "ascii", "R9 unplug from=5s", true },
    Utf8Case { "japanese_folder", "/home/\xE3\x83\xA6\xE3\x83\xBC\xE3\x82\xB6/log", true },
    Utf8Case { "four_bytes", "\xF0\x9F\x8E\xB8", true },
    Utf8Case { "highest_code", "\xF4\x8F\xBF\xBF", true },
    Utf8Case { "overlong_two", "\xC0\xAF", false },
    Utf8Case { "overlong_three", "\xE0\x90\x9A", false },
    Utf8Case { "overlong_four", "\xF0\x8F\xBF\xBF", false },
    Utf8Case { "surrogate", "\xED\xA0\x80", false },
    Utf8Case { "past_the_highest", "\xF4\x90\x80\x80", false },
    Utf8Case { "lead_past_f4", "\xF5\x80\x80\x80", false },
    Utf8Case { "cut_short", "ab\xE3\x81", false },
    Utf8Case { "continuation_alone", "a\x80" "b", false },
    Utf8Case { "latin1", "caf\xE9", false }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace

TEST (Utf8Text, AZeroByteIsNoText)
{
    // The length decides, not the terminator: three bytes include the zero and are refused, one
    // byte is just "a".
    EXPECT_FALSE (isUtf8Text ("a\0b", 3));
    EXPECT_TRUE (isUtf8Text ("a\0b", 1));
}

TEST (EnvironmentText, UnsetTextOrRefused)
{
    const char* name = "TWEAKPASS_TEST_VARIABLE";
    juce::String text ("untouched");
    ::unsetenv (name);
    EXPECT_EQ (readEnvironmentText (name, text), EnvironmentText::unset);

    ::setenv (name, "\xE3\x83\xA6 R9", 1);
    EXPECT_EQ (readEnvironmentText (name, text), EnvironmentText::text);
    // Built through CharPointer_UTF8 because juce::String takes a plain char pointer as ASCII.
    EXPECT_EQ (text, juce::String (juce::CharPointer_UTF8 ("\xE3\x83\xA6 R9")));

    ::setenv (name, "R9 \xE0\x90\x9A", 1);
    // The read above replaced the marker. It is set again to show that a refused value leaves the
    // caller's string as it was.
    text = "untouched";
    EXPECT_EQ (readEnvironmentText (name, text), EnvironmentText::notText);
    EXPECT_EQ (text, "untouched");
    ::unsetenv (name);
}

// Every reader of a variable of ours or of the system takes a malformed value as no value: never
// a path or a name made of whatever its bytes give.
#include "platform/InstallLocation.h"
#include "platform/SingleInstanceLock.h"
#include "platform/UsbDevices.h"
#include "platform/UserLocale.h"

namespace
{
struct ReaderCase
{
    const char* name;
    std::vector<const char*> variables;     // the first is set malformed, the others unset
    std::function<juce::String()> read;
};

void PrintTo (const ReaderCase& c, std::ostream* os) { *os << c.name; }

class MalformedVariable : public ::testing::TestWithParam<ReaderCase> {};

// Puts a variable back as it was when the scope ends, so a test cannot change the environment of
// those after it. It keeps only the pointer to the name, which must outlive it.
struct SavedVariable
{
    explicit SavedVariable (const char* n) : name (n)
    {
        // The value is copied because the pointer from getenv may no longer hold after a later
        // setenv or unsetenv.
        if (const char* v = std::getenv (n))
            value = std::string (v), wasSet = true;
    }
    ~SavedVariable()
    {
        // A variable that was unset is removed again, not set to empty text, since readers can
        // tell the two apart.
        if (wasSet)
            ::setenv (name, value.c_str(), 1);
        else
            ::unsetenv (name);
    }
    const char* name;
    std::string value;
    bool wasSet = false;
};

TEST_P (MalformedVariable, ReadsAsUnset)
{
    const auto& c = GetParam();
    // Held by pointer because a growing vector would copy the objects and destroy the old ones,
    // and each destructor would restore its variable in the middle of the test.
    std::vector<std::unique_ptr<SavedVariable>> saved;
    for (auto* v : c.variables)
    {
        saved.push_back (std::make_unique<SavedVariable> (v));
        ::unsetenv (v);
    }
    // The reader's own answer with nothing set is the expected value, so the test needs no
    // knowledge of the machine's paths or locale.
    const auto unset = c.read();
    ::setenv (c.variables.front(), "/tmp/\xC0\xAF\xE0\x90\x9A", 1);
    EXPECT_EQ (c.read(), unset);
}

// The locale row lists LC_ALL and LC_MESSAGES because they take precedence over LANG: left set,
// they would hide the malformed value.
INSTANTIATE_TEST_SUITE_P (Readers, MalformedVariable, ::testing::Values (
    ReaderCase { "install_folder", { kInstallDirVariable },
                 [] { return findInstallFolder().getFullPathName(); } },
    ReaderCase { "lock_folder", { "XDG_RUNTIME_DIR" },
                 [] { return SingleInstanceLock::getLockFolder().getFullPathName(); } },
    ReaderCase { "locale", { "LANG", "LC_ALL", "LC_MESSAGES" },
                 [] { return getUserLocaleName(); } }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace

TEST (MalformedVariable, AMadeUpDeviceListThatCannotBeNamedListsNothing)
{
    // Restores the caller's value at the end, after the unsetenv below.
    SavedVariable saved (kUsbDevicesVariable);
    ::setenv (kUsbDevicesVariable, "/tmp/\xC0\xAF", 1);
    // Here a malformed value does not count as unset: the root is empty, while the unset variable
    // below gives a real one. Falling back would list actual devices in place of the made-up list.
    EXPECT_EQ (UsbDeviceScan::fromEnvironment().getRoot(), juce::File());
    ::unsetenv (kUsbDevicesVariable);
    EXPECT_NE (UsbDeviceScan::fromEnvironment().getRoot(), juce::File());
}
