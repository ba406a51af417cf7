#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace tptest
{
/** The scratch home folder that the test main made for this process (HOME points at it). */
juce::File scratchHome();

/** A fresh empty folder below the scratch home. */
juce::File makeScratchFolder (const juce::String& name);

/** tests/data in the source tree. */
juce::File testDataFolder();

/** Runs the message loop (the caller is the message thread) until the condition holds or
    `timeoutMs` pass; whether it held. */
bool dispatchUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Sets an environment variable for the lifetime of the object, then restores the old value. */
class ScopedEnv
{
public:
    ScopedEnv (const char* name, const juce::String& value);
    ~ScopedEnv();

private:
    std::string name;
    bool hadOld = false;
    std::string old;
    JUCE_DECLARE_NON_COPYABLE (ScopedEnv)
};
} // namespace tptest
