#include "base/HttpFetch.h"

#include <curl/curl.h>

#include <memory>
#include <type_traits>

// libcurl directly, not JUCE's web stream over it: the stream has no whole-read deadline, no
// limit on the protocols a redirect may lead to, and its small reads copy the rest of its buffer
// each time, which grows with the square of a large file.
namespace T913
{
namespace
{
constexpr long kMaxRedirects = 3;

/** The libcurl functions the read uses, from the shared library opened on the first read: linked,
    the library and the dozens it needs took about 10 ms of every start of the program, which
    reads the web only when asked. */
struct CurlFunctions
{
    decltype (&curl_global_init) globalInit = nullptr;
    decltype (&curl_easy_init) easyInit = nullptr;
    decltype (&curl_easy_cleanup) easyCleanup = nullptr;
    decltype (&curl_easy_setopt) easySetopt = nullptr;
    decltype (&curl_easy_perform) easyPerform = nullptr;
    decltype (&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype (&curl_easy_strerror) easyStrerror = nullptr;
    decltype (&curl_version_info) versionInfo = nullptr;
    /** The library was found with every function, and its global set-up succeeded. */
    bool usable = false;
};

/** Opens libcurl and runs its global set-up once, for the whole run (never twice at once); the
    library stays open. Any thread. */
const CurlFunctions& curlFunctions()
{
    static const CurlFunctions functions = []
    {
        CurlFunctions f;
        static juce::DynamicLibrary library;
        for (const auto* name : { "libcurl.so.4", "libcurl.so" })
            if (library.open (name))
                break;
        if (library.getNativeHandle() == nullptr)
            return f;
        const auto find = [] (auto& function, const char* symbol)
        {
            function = reinterpret_cast<std::remove_reference_t<decltype (function)>> (library.getFunction (symbol));
            return function != nullptr;
        };
        f.usable = find (f.globalInit, "curl_global_init") && find (f.easyInit, "curl_easy_init")
            && find (f.easyCleanup, "curl_easy_cleanup") && find (f.easySetopt, "curl_easy_setopt")
            && find (f.easyPerform, "curl_easy_perform") && find (f.easyGetinfo, "curl_easy_getinfo")
            && find (f.easyStrerror, "curl_easy_strerror") && find (f.versionInfo, "curl_version_info")
            && f.globalInit (CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return f;
    }();
    return functions;
}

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
    transfer.stopped = juce::Thread::currentThreadShouldExit();
    return transfer.stopped ? 1 : 0;
}

struct EasyHandle
{
    void operator() (CURL* handle) const noexcept   { curlFunctions().easyCleanup (handle); }
};
} // namespace

juce::Result fetchHttpBytes (const juce::String& address, const HttpFetchLimits& limits, juce::MemoryBlock& body)
{
    body.reset();
    if (! isHttpAddress (address))
        return juce::Result::fail ("Not an http or https address: " + address.quoted());
    const auto& curl = curlFunctions();
    if (! curl.usable)
        return juce::Result::fail ("No network library (libcurl.so.4)");

    std::unique_ptr<CURL, EasyHandle> handle (curl.easyInit());
    if (handle == nullptr)
        return juce::Result::fail ("No network library");

    Transfer transfer { body, limits.maxBytes };
    const long connectMs = juce::jmax (limits.connectTimeoutMs, 1);
    const long silenceSeconds = (connectMs + 999) / 1000;
    const auto userAgent = juce::String ("curl/") + curl.versionInfo (CURLVERSION_NOW)->version;
    auto* h = handle.get();
    const bool set = curl.easySetopt (h, CURLOPT_URL, address.toRawUTF8()) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
        && curl.easySetopt (h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK
        && curl.easySetopt (h, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_FAILONERROR, 1L) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_USERAGENT, userAgent.toRawUTF8()) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_CONNECTTIMEOUT_MS, connectMs) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_TIMEOUT_MS, (long) juce::jmax (limits.deadlineMs, 1)) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_LOW_SPEED_TIME, silenceSeconds) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) limits.maxBytes) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_WRITEFUNCTION, receive) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_WRITEDATA, &transfer) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_XFERINFOFUNCTION, progress) == CURLE_OK
        && curl.easySetopt (h, CURLOPT_XFERINFODATA, &transfer) == CURLE_OK;
    if (! set)
        return juce::Result::fail ("The request to " + address + " could not be made");

    const auto code = curl.easyPerform (h);
    long status = 0;
    curl.easyGetinfo (h, CURLINFO_RESPONSE_CODE, &status);

    juce::String failure;
    if (transfer.stopped)
        failure = "Stopped";
    else if (transfer.tooLong || code == CURLE_FILESIZE_EXCEEDED)
        failure = "The answer from " + address + " is too long";
    else if (code == CURLE_OPERATION_TIMEDOUT)
        failure = "The answer from " + address + " took too long";
    else if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && (status < 200 || status > 299)))
        failure = "The server answered " + juce::String (status) + " for " + address;
    else if (code != CURLE_OK)
        failure = "No whole answer from " + address + ": " + curl.easyStrerror (code);

    if (failure.isNotEmpty())
    {
        body.reset();
        return juce::Result::fail (failure);
    }
    return juce::Result::ok();
}
} // namespace T913
