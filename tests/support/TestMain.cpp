// Shared main of every test executable. Each process gets a scratch HOME, so nothing a test does
// reaches a real home folder, and the test thread is JUCE's message thread.
#include "TestHelpers.h"
#include "XErrors.h"

#include "guiservices/PendingXEvents.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

int main (int argc, char** argv)
{
    char pattern[] = "/tmp/tweakpass-test-XXXXXX";
    const char* home = ::mkdtemp (pattern);
    if (home == nullptr)
        return 2;

    ::setenv ("HOME", home, 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    ::unsetenv ("XDG_RUNTIME_DIR");
    ::unsetenv ("TWEAKPASS_INSTALL_DIR");
    ::unsetenv ("TWEAKPASS_EMULATED_PEDALS");
    ::unsetenv ("TWEAKPASS_EMULATOR_LOG");
    ::unsetenv ("TWEAKPASS_EMULATOR_FAULTS");
    ::unsetenv ("TWEAKPASS_EMULATOR_MEMORY");

    tptest::ignoreXErrors();
    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        // Window tests wait for what X tells their windows: nothing may sit in Xlib's queue.
        T913::PendingXEvents xEvents;
        result = RUN_ALL_TESTS();
    }

    juce::File (juce::String::fromUTF8 (home)).deleteRecursively();
    return result;
}
