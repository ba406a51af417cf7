#pragma once

#include <juce_core/juce_core.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tptest
{
/** A real, small volume (a tmpfs of `bytes`) mounted on `folder` (made when missing) for the
    object's lifetime, as a full disk for the code under test. Only root can mount: the mount goes
    into a mount namespace of the calling thread's own (made on first use), so nothing outside the
    test sees it, and only that thread (the test's message thread) does. Tests skip where it
    cannot be made (isActive false, the reason in whyNot). */
class ScopedSmallVolume
{
public:
    ScopedSmallVolume (const juce::File& folder, size_t bytes) : mountPoint (folder)
    {
        if (::geteuid() != 0)
        {
            whyNot = "mounting needs root";
            return;
        }
        static thread_local bool ownNamespace = false;
        if (! ownNamespace)
        {
            if (::unshare (CLONE_NEWNS) != 0 || ::mount ("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            {
                whyNot = "no mount namespace of our own";
                return;
            }
            ownNamespace = true;
        }
        mountPoint.createDirectory();
        const auto options = "size=" + juce::String ((juce::int64) bytes) + ",mode=0777";
        active = ::mount ("tpsmallvolume", mountPoint.getFullPathName().toRawUTF8(), "tmpfs", MS_NOSUID | MS_NODEV,
                          options.toRawUTF8()) == 0;
        if (! active)
            whyNot = "tmpfs could not be mounted";
    }

    ~ScopedSmallVolume()
    {
        if (active)
            ::umount2 (mountPoint.getFullPathName().toRawUTF8(), MNT_DETACH);
    }

    bool isActive() const noexcept   { return active; }
    juce::String whyNot;

private:
    juce::File mountPoint;
    bool active = false;
    JUCE_DECLARE_NON_COPYABLE (ScopedSmallVolume)
};
} // namespace tptest
