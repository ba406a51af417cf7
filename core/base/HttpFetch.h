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
    read from the local disk) is never requested. */
bool isHttpAddress (const juce::String& address);

/** The one read of a web address: an HTTP(S) GET whose whole body lands in `body`. It fails, with
    `body` empty and the reason in the result, when the address is not an http or https one, no
    connection is made within the time-out, the final status (after at most three redirects) is
    not 2xx, the body is longer than the cap, the server stops sending before the length it
    announced, the deadline passes, or the calling JUCE thread is asked to exit (checked between
    reads). An empty body is a success: what it means is the caller's to judge.

    Blocks the calling thread (the self-update runs it on the message thread, the online
    library on its download threads). */
juce::Result fetchHttpBytes (const juce::String& address, const HttpFetchLimits& limits, juce::MemoryBlock& body);
} // namespace T913
