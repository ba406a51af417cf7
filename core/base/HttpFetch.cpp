#include "core/base/HttpFetch.h"

namespace T913
{
namespace
{
constexpr int kMaxRedirects = 3;
/** Small reads: the stream returns only when it has this much or the body ends, so the deadline
    and the exit request are looked at at least this often while data flows. */
constexpr int kReadBytes = 512;
} // namespace

bool isHttpAddress (const juce::String& address)
{
    if (! (address.startsWithIgnoreCase ("http://") || address.startsWithIgnoreCase ("https://")))
        return false;
    for (auto p = address.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c <= ' ' || c == 0x7F)
            return false;
    }
    return true;
}

juce::Result fetchHttpBytes (const juce::String& address, const HttpFetchLimits& limits, juce::MemoryBlock& body)
{
    body.reset();
    if (! isHttpAddress (address))
        return juce::Result::fail ("Not an http or https address: " + address.quoted());

    const auto started = juce::Time::getMillisecondCounter();
    const auto pastDeadline = [&]
    {
        return juce::Time::getMillisecondCounter() - started > (juce::uint32) juce::jmax (limits.deadlineMs, 1);
    };
    const auto fail = [&body] (const juce::String& why)
    {
        body.reset();
        return juce::Result::fail (why);
    };

    // The connection's time-out also bounds the server's silence: the transfer is dropped when
    // it brings almost nothing for that long.
    juce::WebInputStream stream (juce::URL (address), false);
    stream.withConnectionTimeout (juce::jmax (limits.connectTimeoutMs, 1)).withNumRedirectsToFollow (kMaxRedirects);
    if (! stream.connect (nullptr) || stream.isError())
        return fail ("No connection to " + address);

    const int status = stream.getStatusCode();
    if (status < 200 || status > 299)
        return fail ("The server answered " + juce::String (status) + " for " + address);

    const auto announced = stream.getTotalLength();
    if (announced > (juce::int64) limits.maxBytes)
        return fail ("The answer from " + address + " is too long");

    char buffer[kReadBytes];
    for (;;)
    {
        if (juce::Thread::currentThreadShouldExit())
            return fail ("Stopped");
        if (pastDeadline())
            return fail ("The answer from " + address + " took too long");
        if (stream.isExhausted())
            break;

        const int got = stream.read (buffer, (int) sizeof (buffer));
        if (got < 0)
            return fail ("The answer from " + address + " could not be read");
        if (got == 0 && stream.isExhausted())
            break;
        body.append (buffer, (size_t) got);
        if (body.getSize() > limits.maxBytes)
            return fail ("The answer from " + address + " is too long");
    }

    // A dropped or timed-out transfer ends the stream as a finished one does.
    if (stream.isError() || (announced >= 0 && (juce::int64) body.getSize() != announced))
        return fail ("The answer from " + address + " was cut off");
    if (pastDeadline())
        return fail ("The answer from " + address + " took too long");
    return juce::Result::ok();
}
} // namespace T913
