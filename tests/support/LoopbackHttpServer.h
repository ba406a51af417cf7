#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>

namespace tptest
{
/** A small HTTP server on 127.0.0.1 for tests: each path answers with a given status, body and
    delay before the answer, the body at once or as a trickle. It serves one connection at a time
    on its own thread, reads at most 16 KB of a request, and stops (joined) when deleted. Paths it
    was not given answer 404. A client that hangs up early only ends that answer. */
class LoopbackHttpServer : private juce::Thread
{
public:
    struct Reply
    {
        int status = 200;
        juce::String body;
        int delayMs = 0;
        /** With a trickle, the body goes in pieces of this many bytes, each after this pause. */
        int trickleBytes = 0;
        int trickleMs = 0;
        /** False: no Content-Length; the closed connection ends the body. */
        bool announceLength = true;
        /** From 0 on: the connection closes after this many bytes of the body. */
        int closeAfterBytes = -1;
        /** Not empty: sent as the Location header (give a 3xx status). */
        juce::String location {};
    };

    /** Listens on a free port of 127.0.0.1; getPort() is 0 when that failed. */
    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    /** Any thread. */
    void setReply (const juce::String& path, Reply reply);
    int getPort() const noexcept                  { return port; }
    /** "http://127.0.0.1:<port>" + path. */
    juce::String urlFor (const juce::String& path) const;
    /** How many requests have been read so far, of any path. */
    int getRequestCount() const noexcept          { return requests.load(); }
    /** The paths asked for, in order. */
    juce::StringArray getRequestedPaths() const;

private:
    void run() override;
    void serve (juce::StreamingSocket& client);
    /** Writes all bytes; false when the client has gone. */
    static bool send (juce::StreamingSocket& client, const char* data, size_t size);

    juce::StreamingSocket listener;
    int port = 0;
    std::atomic<int> requests { 0 };
    mutable juce::CriticalSection lock;
    std::map<juce::String, Reply> replies;
    juce::StringArray paths;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopbackHttpServer)
};
} // namespace tptest
