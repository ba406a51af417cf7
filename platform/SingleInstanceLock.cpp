/*
 * Takes a non-blocking exclusive lock on a file named after the program and keeps the descriptor
 * open as long as the object lives. The descriptor doubles as the state: -1 means that the lock is
 * not held.
 */
#include "SingleInstanceLock.h"

#include "PlatformEnv.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace T913::platform
{
juce::File SingleInstanceLock::getLockFolder()
{
    const auto runtime = environmentTextOrEmpty ("XDG_RUNTIME_DIR");
    if (juce::File::isAbsolutePath (runtime))
    {
        const juce::File folder (runtime);
        if (folder.isDirectory())
            return folder;
    }
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("YOKA");
}

SingleInstanceLock::SingleInstanceLock (const juce::String& programName)
{
    const auto folder = getLockFolder();
    folder.createDirectory();
    // Only letters and digits in the file name, whatever the program is called.
    juce::String safeName;
    // "My App 2" becomes ".My_App_2.lock". Names that differ only in punctuation share one lock.
    for (auto c : programName)
        safeName << (juce::CharacterFunctions::isLetterOrDigit (c) ? juce::String::charToString (c) : "_");
    lockFile = folder.getChildFile ("." + safeName + ".lock");

    // Close-on-exec matters here: a started program that inherited the descriptor would keep the
    // lock alive after this one ends.
    fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && ::flock (fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close (fd);
        fd = -1;
    }
}

SingleInstanceLock::~SingleInstanceLock()
{
    // Only the lock is released; the file stays in the folder for the next start.
    if (fd >= 0)
    {
        ::flock (fd, LOCK_UN);
        ::close (fd);
    }
}
} // namespace T913::platform
