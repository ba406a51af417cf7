/*
 * Performs a blocking GET with a fresh libcurl handle for each call. The arguments and the library
 * are checked first, then all options are set, and the transfer runs while two callbacks store the
 * bytes and watch for a stop request. Both callbacks share one Transfer record with the calling
 * function, which reads its flags afterwards to tell why libcurl gave up. A failed read leaves no
 * partial body.
 */
#include "core/base/HttpFetch.h"

#include <curl/curl.h>

#include <memory>

// libcurl directly, not JUCE's web stream over it: the stream has no whole-read deadline, no
// limit on the protocols a redirect may lead to, and its small reads copy the rest of its buffer
// each time, which grows with the square of a large file.
namespace T913
{
namespace
{
constexpr long kMaxRedirects = 3;

bool initialiseCurlOnce()
{
    // libcurl's global set-up must run once before any transfer, never twice at once.
    static const bool initialised = curl_global_init (CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

// Lives on the stack of fetchHttpBytes during the transfer. The flags record which callback ended
// it, since libcurl's own code names just a write error or an abort.
struct Transfer
{
    juce::MemoryBlock& body;
    size_t maxBytes;
    bool tooLong = false;
    bool stopped = false;
};

size_t receive (char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*> (user);
    const size_t bytes = size * count;
    // Checked before appending, so the body never exceeds the cap: with 90 bytes held and a cap of
    // 100, a block of 10 is stored and one of 11 ends the transfer.
    if (transfer.body.getSize() + bytes > transfer.maxBytes)
    {
        transfer.tooLong = true;
        return 0;   // ends the transfer
    }
    transfer.body.append (data, bytes);
    return bytes;
}

int progress (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<Transfer*> (user);
    // On a thread that JUCE did not start this is false, so such a caller is bound by the time
    // limits alone.
    transfer.stopped = juce::Thread::currentThreadShouldExit();
    return transfer.stopped ? 1 : 0;
}

struct EasyHandle
{
    void operator() (CURL* handle) const noexcept   { curl_easy_cleanup (handle); }
};
} // namespace

juce::Result fetchHttpBytes (const juce::String& address, const HttpFetchLimits& limits, juce::MemoryBlock& body)
{
    // Must come first: receive appends and counts from the current size, and the early failures
    // below must also leave the body empty.
    body.reset();
    if (! isHttpAddress (address))
        return juce::Result::fail ("Not an http or https address: " + address.quoted());
    if (! initialiseCurlOnce())
        return juce::Result::fail ("No network library");

    std::unique_ptr<CURL, EasyHandle> handle (curl_easy_init());
    if (handle == nullptr)
        return juce::Result::fail ("No network library");

    Transfer transfer { body, limits.maxBytes };
    // At least 1, because libcurl reads a time-out of 0 as its default or as no limit.
    const long connectMs = juce::jmax (limits.connectTimeoutMs, 1);
    // The silence limit takes whole seconds and 0 would switch it off, so round up: 1 ms gives 1
    // s, 1500 ms gives 2 s.
    const long silenceSeconds = (connectMs + 999) / 1000;
    const auto userAgent = juce::String ("curl/") + curl_version_info (CURLVERSION_NOW)->version;
    auto* h = handle.get();
    // The chain stops at the first refused option, so no request goes out without its protocol,
    // time or size limits. The size option acts on an announced length; receive covers answers
    // that announce none. The progress callback runs only because NOPROGRESS is set to 0.
    const bool set = curl_easy_setopt (h, CURLOPT_URL, address.toRawUTF8()) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_FAILONERROR, 1L) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_USERAGENT, userAgent.toRawUTF8()) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_CONNECTTIMEOUT_MS, connectMs) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_TIMEOUT_MS, (long) juce::jmax (limits.deadlineMs, 1)) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_LOW_SPEED_TIME, silenceSeconds) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) limits.maxBytes) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_WRITEFUNCTION, receive) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_WRITEDATA, &transfer) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_XFERINFOFUNCTION, progress) == CURLE_OK
        && curl_easy_setopt (h, CURLOPT_XFERINFODATA, &transfer) == CURLE_OK;
    if (! set)
        return juce::Result::fail ("The request to " + address + " could not be made");

    const auto code = curl_easy_perform (h);
    long status = 0;
    curl_easy_getinfo (h, CURLINFO_RESPONSE_CODE, &status);

    juce::String failure;
    // The flags come before the codes, as a callback's abort would otherwise be reported as a
    // broken answer. The status is tested even after success, because libcurl's error option
    // catches 400 and above but not, say, a 304.
    if (transfer.stopped)
        failure = "Stopped";
    else if (transfer.tooLong || code == CURLE_FILESIZE_EXCEEDED)
        failure = "The answer from " + address + " is too long";
    else if (code == CURLE_OPERATION_TIMEDOUT)
        failure = "The answer from " + address + " took too long";
    else if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && (status < 200 || status > 299)))
        failure = "The server answered " + juce::String (status) + " for " + address;
    else if (code != CURLE_OK)
        failure = "No whole answer from " + address + ": " + curl_easy_strerror (code);

    if (failure.isNotEmpty())
    {
        body.reset();
        return juce::Result::fail (failure);
    }
    return juce::Result::ok();
}
} // namespace T913
