#pragma once

#include <juce_core/juce_core.h>

namespace T913::platform
{
/** Keeps a program to one running instance per user.

    The lock is an advisory file lock in the user's runtime folder (XDG_RUNTIME_DIR), or in the
    user's own configuration folder when there is none, so other users and test runs with their
    own HOME never collide with a running program. The lock is let go when the object is deleted
    or the process ends. Message thread.
*/
class SingleInstanceLock
{
public:
    /** Tries to take the lock named after the program; see isHeld(). */
    explicit SingleInstanceLock (const juce::String& programName);
    ~SingleInstanceLock();

    /** True when this process holds the lock: no other instance of the program runs. */
    bool isHeld() const noexcept { return fd >= 0; }

    /** The lock file this object uses. */
    const juce::File& getLockFile() const noexcept { return lockFile; }

    /** The folder that holds the lock files. */
    static juce::File getLockFolder();

private:
    juce::File lockFile;
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleInstanceLock)
};
} // namespace T913::platform
