/*
 * Checks how a Windows version is named from its recorded numbers and how an outside program is
 * started to open a document. The names are a plain table from facts to text. The opener tests
 * write a small shell script, start it with runDetached and learn from a file it leaves what it
 * received. The script runs on its own, so they wait for that file, which is moved into place only
 * when complete.
 */
#include "platform/DocumentOpener.h"
#include "platform/SystemInfo.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using T913::platform::WindowsVersionFacts;

namespace
{
struct WindowsCase
{
    const char* name;
    WindowsVersionFacts facts;
    const char* expected;
};
void PrintTo (const WindowsCase& c, std::ostream* os) { *os << c.name; }

// The defaults let a row give only the numbers that matter to it. A row with a product type must
// also pass true for hasType, since the type is kept apart from whether it is known.
WindowsVersionFacts facts (int platform, int major, int minor, juce::uint32 suite = 0, int spMajor = 0,
                           bool hasType = false, juce::uint32 type = 0)
{
    WindowsVersionFacts f;
    f.platformId = platform;
    f.majorVersion = major;
    f.minorVersion = minor;
    f.suiteMask = suite;
    f.servicePackMajor = spMajor;
    f.hasProductType = hasType;
    f.productType = type;
    return f;
}

class WindowsName : public ::testing::TestWithParam<WindowsCase> {};
} // namespace

TEST_P (WindowsName, MatchesTable)
{
    EXPECT_EQ (T913::platform::getWindowsName (GetParam().facts), juce::String (GetParam().expected));
}

// A name is built from parts: 6.1 with type 0x03 and service pack 1 gives "Windows 7", then "Home
// Premium Edition", then "Service Pack 1". Service pack 0 adds nothing, and neither does a missing
// product type. An unnamed type becomes "Unknown Edition". Version 6.2 still gets its edition
// after "Unknown Windows", while version 10 with the same type does not.
INSTANTIATE_TEST_SUITE_P (Versions, WindowsName, ::testing::Values (
    WindowsCase { "win31",            facts (0, 3, 10), "Windows 3.1" },
    WindowsCase { "win95",            facts (1, 4, 0), "Windows 95" },
    WindowsCase { "win98",            facts (1, 4, 10), "Windows 98" },
    WindowsCase { "winMe",            facts (1, 4, 30), "Windows Me" },
    WindowsCase { "family95_other",   facts (1, 4, 20), "Unknown Windows" },
    WindowsCase { "win2000",          facts (2, 5, 0), "Windows 2000" },
    WindowsCase { "server2003",       facts (2, 5, 2), "Windows Server 2003" },
    WindowsCase { "xp_home_sp2",      facts (2, 5, 1, 0x200, 2), "Windows XP Home Edition Service Pack 2" },
    WindowsCase { "xp_pro",           facts (2, 5, 1, 0x100, 0), "Windows XP Professional" },
    WindowsCase { "vista_no_type",    facts (2, 6, 0), "Windows Vista" },
    WindowsCase { "vista_business",   facts (2, 6, 0, 0, 0, true, 0x06), "Windows Vista Business Edition" },
    WindowsCase { "win7_premium_sp1", facts (2, 6, 1, 0, 1, true, 0x03), "Windows 7 Home Premium Edition Service Pack 1" },
    WindowsCase { "win7_ultimate_e",  facts (2, 6, 1, 0, 0, true, 0x47), "Windows 7 Ultimate E Edition" },
    WindowsCase { "win7_unknown_type",facts (2, 6, 1, 0, 0, true, 0x30), "Windows 7 Unknown Edition" },
    WindowsCase { "six_two",          facts (2, 6, 2, 0, 0, true, 0x04), "Unknown Windows Enterprise Edition" },
    WindowsCase { "ten",              facts (2, 10, 0, 0, 0, true, 0x04), "Unknown Windows" },
    WindowsCase { "no_facts",         WindowsVersionFacts {}, "Unknown Windows" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (DocumentOpener, RefusesTextsAProgramCouldTakeAsOptionsOrControl)
{
    using T913::platform::isOpenableTarget;
    // Shell characters are accepted because no shell reads the text. What is refused is empty
    // text, a leading dash, which a program could read as an option, and a line break.
    EXPECT_TRUE (isOpenableTarget ("https://example.invalid/a b;$(rm -rf x)"));
    EXPECT_TRUE (isOpenableTarget ("/home/u/Documentation/index.htm"));
    EXPECT_FALSE (isOpenableTarget (""));
    EXPECT_FALSE (isOpenableTarget ("--help"));
    EXPECT_FALSE (isOpenableTarget ("https://x\nnext"));
}

TEST (DocumentOpener, HandsTheTextOverAsOneArgumentWithoutAShell)
{
    // A stand-in opener writes its arguments into a file: shell characters arrive unchanged
    // and no second command runs.
    auto folder = tptest::makeScratchFolder ("opener");
    auto script = folder.getChildFile ("opener.sh");
    auto out = folder.getChildFile ("args.txt");
    auto marker = folder.getChildFile ("injected");
    // Written aside and moved into place: the file appears whole, once the program has ended its work.
    script.replaceWithText ("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + out.getFullPathName() + ".part' && mv '"
                                + out.getFullPathName() + ".part' '" + out.getFullPathName() + "'\n", false, false, "\n");
    // The script is started directly through its first line, so it needs the execute permission.
    ASSERT_TRUE (script.setExecutePermission (true));

    // A shell would run the substitution before the opener starts, so the marker would be there
    // by the time the opener's file is.
    const auto touch = "touch '" + marker.getFullPathName() + "'";
    // Carries both ways a shell could be made to run touch: a substitution and a second command
    // after a semicolon.
    const juce::String target = "https://example.invalid/?a=1&b=2$(" + touch + ");" + touch;
    ASSERT_TRUE (T913::platform::runDetached (script.getFullPathName(), target));

    ASSERT_TRUE (tptest::dispatchUntil ([&] { return out.existsAsFile(); }));
    // printf repeats its format for each argument, so the file holds the argument count and then
    // each argument. "1|" followed by the whole target shows that it was not split at spaces or
    // semicolons.
    EXPECT_EQ (out.loadFileAsString(), "1|" + target + "|");
    EXPECT_FALSE (marker.exists());

    // A program that cannot be started is reported to the caller, although it would run detached.
    EXPECT_FALSE (T913::platform::runDetached (folder.getChildFile ("missing").getFullPathName(), "x"));
    // The script exists and is executable, so this refusal comes from the leading dash alone.
    EXPECT_FALSE (T913::platform::runDetached (script.getFullPathName(), "-x"));
}

TEST (DocumentOpener, TheStartedProgramInheritsNoDescriptorOfOurs)
{
    // A descriptor left open without close-on-exec, as JUCE leaves its message-queue sockets.
    const int open = ::open ("/dev/null", O_RDONLY);
    ASSERT_GE (open, 0);
    // A high number, well away from the low ones a shell takes for its own use, so finding it in
    // the list can only mean that it was inherited.
    const int kept = 200;
    // The copy made by dup2 never has close-on-exec set, so it would pass to a started program
    // unless something closes it.
    ASSERT_EQ (::dup2 (open, kept), kept);
    ::close (open);

    auto folder = tptest::makeScratchFolder ("opener_fds");
    auto script = folder.getChildFile ("opener.sh");
    auto out = folder.getChildFile ("fds.txt");
    // The shell replaces $$ with its own process number, so ls lists the descriptors of the script
    // and not its own.
    script.replaceWithText ("#!/bin/sh\nls /proc/$$/fd > '" + out.getFullPathName() + ".part' && mv '"
                                + out.getFullPathName() + ".part' '" + out.getFullPathName() + "'\n",
                            false, false, "\n");
    ASSERT_TRUE (script.setExecutePermission (true));
    ASSERT_TRUE (T913::platform::runDetached (script.getFullPathName(), "x"));

    // Gives up after ten seconds, so a script that never runs fails the assertion below and does
    // not hang the test.
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (! out.existsAsFile() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);
    ::close (kept);
    // A failed ASSERT leaves the test at once, so the descriptor is closed before this line.
    ASSERT_TRUE (out.existsAsFile()) << "the stand-in opener never wrote its descriptors";
    juce::StringArray fds;
    // Split into whole numbers so that 200 is compared as an entry and not found inside a longer
    // one. The final line break can leave an empty entry, which is dropped.
    fds.addTokens (out.loadFileAsString(), " \n", {});
    fds.removeEmptyStrings();
    // The three standard streams must stay open: closing everything would also pass the check for
    // 200 but leave the program without input and output.
    EXPECT_TRUE (fds.contains ("0") && fds.contains ("1") && fds.contains ("2")) << fds.joinIntoString (" ");
    EXPECT_FALSE (fds.contains (juce::String (kept))) << fds.joinIntoString (" ");
}
