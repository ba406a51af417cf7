#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** How long one read from a web server may take and how much it may bring. */
struct HttpFetchLimits
{
    /** The longest wait for the connection, and for the server while it sends nothing. */
    int connectTimeoutMs = 0;
    /** The whole read, connection included, must end within this time. */
    int deadlineMs = 0;
    /** A body longer than this, announced or read, fails the read. */
    size_t maxBytes = 0;
};

/** True for an address whose scheme is http or https (in any case) and that holds no blank or
    control character. Every other address (a "file:" one above all, which the URL classes would
    read from the local disk) is never requested. Pure; any thread. */
inline bool isHttpAddress (const juce::String& address)
{
    if (! (address.startsWithIgnoreCase ("http://") || address.startsWithIgnoreCase ("https://")))
        return false;
    for (auto p = address.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p <= ' ' || *p == 0x7F)
            return false;
    return true;
}

/** The one read of a web address: an HTTP(S) GET whose whole body lands in `body`. It fails, with
    `body` empty and the reason in the result, when the address is not an http or https one, no
    connection is made within the time-out, the server sends nothing for that long, the final
    status (after at most three redirects, each to http or https only) is not 2xx, the body is
    longer than the cap, the transfer ends before the length the server announced, the deadline
    passes, or the calling JUCE thread is asked to exit (looked at while the read waits, at
    least once a second). An empty body is a success: what it means is the caller's to judge.

    Blocks the calling thread (the self-update runs it on the message thread, the online
    library on its download threads). Any thread. */
juce::Result fetchHttpBytes (const juce::String& address, const HttpFetchLimits& limits, juce::MemoryBlock& body);
} // namespace T913
