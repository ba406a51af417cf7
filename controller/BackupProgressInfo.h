#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
class PatchSet;

/** The backup request that the library tree builds and hands to `kStartBackup`; the tree destroys it
    after the transfer. Nothing in it is owned. */
struct BackupProgressInfo
{
    virtual ~BackupProgressInfo() = default;

    /** 0 user area, 1 preset area: the area byte of the request-patch command. */
    int area = 0;
    /** Non-zero: a failed backup is logged and shown in a message box. */
    juce::uint8 reportErrors = 0;
    /** Receives the patches; holds at least the pedal's patch count. */
    PatchSet* patchSet = nullptr;
    /** The progress window's title; empty for the default. */
    juce::String title;
    /** Signalled when the transfer ends, or null. `kStartBackup` with c = 1 sets the controller's. */
    juce::WaitableEvent* doneEvent = nullptr;
};
} // namespace T913
