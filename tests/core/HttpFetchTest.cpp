// The program's one web read, against the loopback server.
#include "base/HttpFetch.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>

using T913::fetchHttpBytes;
using T913::HttpFetchLimits;

namespace
{
// Each row pairs a scripted server reply with the cap and deadline given to the fetch and the
// outcome expected. The name becomes the test's suffix in gtest, so it must be unique and hold
// letters, digits and underscores alone.
struct FetchCase
{
    const char* name;
    tptest::LoopbackHttpServer::Reply reply;
    size_t cap;
    int deadlineMs;
    bool ok;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of FetchCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo (const FetchCase& c, std::ostream* os) { *os << c.name; }
class HttpFetch : public ::testing::TestWithParam<FetchCase> {};

// 16 characters taken 64 times make exactly 1024 bytes, the cap of the boundary rows, so one added
// "!" gives 1025 and crosses it.
const juce::String kilobyte = juce::String::repeatedString ("0123456789abcdef", 64);
} // namespace

TEST_P (HttpFetch, ReadsOnlyWhatTheLimitsAllow)
{
    const auto& c = GetParam();
    tptest::LoopbackHttpServer server;
    ASSERT_NE (server.getPort(), 0);
    server.setReply ("/f", c.reply);

    juce::MemoryBlock body;
    // The block goes in dirty so that both outcomes show the fetch replaces old content. With the
    // empty 200 reply, appending would leave "stale" where "" is expected.
    body.append ("stale", 5);
    const auto result = fetchHttpBytes (server.urlFor ("/f"), HttpFetchLimits { 1000, c.deadlineMs, c.cap }, body);

    EXPECT_EQ (result.wasOk(), c.ok) << result.getErrorMessage();
    // One request is expected for failing rows too: the reply did come from the server, and a
    // failed read is not tried again.
    EXPECT_EQ (server.getRequestCount(), 1);
    if (c.ok)
        EXPECT_EQ (body.toString(), c.reply.body);
    else
        EXPECT_EQ (body.getSize(), 0u) << "a failed read leaves nothing half-read";
}

// Each failing row leaves a single limit to blame. The late trickle sends 3072 bytes in pieces of
// 16, so 192 pieces at 20 ms need about 3.8 s against a 400 ms deadline, while the 8192 cap is not
// reached. The silent reply waits 4000 ms, past the 1000 ms time-out but well inside its 10000 ms
// deadline. The cut-off row stops after 100 of 1024 bytes.
INSTANTIATE_TEST_SUITE_P (Replies, HttpFetch, ::testing::Values (
    FetchCase { "whole_body",            { 200, "<x/>", 0 }, 4096, 5000, true },
    FetchCase { "empty_body_is_a_read",  { 200, "", 0 }, 4096, 5000, true },
    FetchCase { "any_2xx",               { 203, "ok", 0 }, 4096, 5000, true },
    FetchCase { "not_found",             { 404, "<html>Not found</html>", 0 }, 4096, 5000, false },
    FetchCase { "server_error",          { 500, "<html>Oops</html>", 0 }, 4096, 5000, false },
    FetchCase { "at_the_cap",            { 200, kilobyte, 0 }, 1024, 5000, true },
    FetchCase { "over_the_cap_announced", { 200, kilobyte + "!", 0 }, 1024, 5000, false },
    FetchCase { "over_the_cap_unannounced", { 200, kilobyte + kilobyte, 0, 0, 0, false }, 1024, 5000, false },
    FetchCase { "unannounced_within_cap", { 200, kilobyte, 0, 0, 0, false }, 4096, 5000, true },
    FetchCase { "trickle_within_deadline", { 200, kilobyte, 0, 256, 20 }, 4096, 5000, true },
    FetchCase { "trickle_past_deadline", { 200, kilobyte + kilobyte + kilobyte, 0, 16, 20 }, 8192, 400, false },
    FetchCase { "cut_off_before_its_length", { 200, kilobyte, 0, 0, 0, true, 100 }, 4096, 5000, false },
    FetchCase { "silent_past_time_out",  { 200, "late", 4000 }, 4096, 10000, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (HttpFetchAddress, OnlyHttpAndHttpsAreRequested)
{
    tptest::LoopbackHttpServer server;
    server.setReply ("/x.r9a", { 200, "<x/>", 0 });
    const auto closedPort = tptest::LoopbackHttpServer().urlFor ("");   // nobody listens there now
    const auto local = juce::File::createTempFile (".r9a");
    ASSERT_TRUE (local.replaceWithText ("<x/>"));

    // The ftp and gopher entries carry the live server's own port and path, so a fetch that looked
    // at host and port alone would not be stopped by a dead address. The last three differ from a
    // good address by a line break, an inner space and a leading space.
    const juce::String refused[] = {
        "", "x.r9a", juce::URL (local).toString (false), "FILE://" + local.getFullPathName(),
        "ftp://127.0.0.1:" + juce::String (server.getPort()) + "/x.r9a",
        "gopher://127.0.0.1:" + juce::String (server.getPort()) + "/x.r9a",
        server.urlFor ("/x.r9a\r\nX-Injected: 1"), server.urlFor ("/a b/x.r9a"), " " + server.urlFor ("/x.r9a"),
    };
    for (const auto& address : refused)
    {
        juce::MemoryBlock body;
        EXPECT_TRUE (fetchHttpBytes (address, { 500, 500, 4096 }, body).failed()) << address;
        EXPECT_FALSE (T913::isHttpAddress (address)) << address;
        EXPECT_EQ (body.getSize(), 0u);
    }
    // Zero requests after the whole list shows that refusal comes before anything is sent, not
    // from a bad reply.
    EXPECT_EQ (server.getRequestCount(), 0);
    local.deleteFile();

    juce::MemoryBlock body;
    // The scheme is compared without regard to case. The count going from 0 to 1 also shows that
    // the server was reachable during the refusals above.
    EXPECT_TRUE (fetchHttpBytes (server.urlFor ("/x.r9a").replace ("http:", "HTTP:"), { 1000, 5000, 4096 }, body).wasOk());
    EXPECT_EQ (server.getRequestCount(), 1);
    // This address is well formed, so it passes the address check and has to fail at the
    // connection instead.
    EXPECT_TRUE (fetchHttpBytes (closedPort + "/x", { 1000, 5000, 4096 }, body).failed());
}

TEST (HttpFetchAddress, RedirectsLeadOnlyToHttpAndHttpsAndNotFar)
{
    tptest::LoopbackHttpServer server;
    const auto local = juce::File::createTempFile (".r9a");
    ASSERT_TRUE (local.replaceWithText ("local secret"));
    // The last field is the redirect target. The "moved" text is there to be noticed: if the body
    // of a redirect reply leaked into the result, the comparison with "arrived" or "" would fail.
    const auto redirect = [] (const juce::String& to) { return tptest::LoopbackHttpServer::Reply { 302, "moved", 0, 0, 0, true, -1, to }; };
    server.setReply ("/end", { 200, "arrived" });
    server.setReply ("/to-end", redirect (server.urlFor ("/end")));
    server.setReply ("/to-file", redirect (juce::URL (local).toString (false)));
    server.setReply ("/to-ftp", redirect ("ftp://127.0.0.1:" + juce::String (server.getPort()) + "/end"));
    // The chain runs hop1, hop2, hop3, hop4, end. From /hop2 it takes three redirects and four
    // requests to arrive; from /hop1 it would take four redirects, so the fetch gives up after
    // requesting hop4. That pins the limit at three redirects.
    for (int i = 1; i <= 4; ++i)
        server.setReply ("/hop" + juce::String (i), redirect (server.urlFor (i == 4 ? "/end" : "/hop" + juce::String (i + 1))));

    // The request count tells a refused target from a failed one: 1 for /to-file and /to-ftp means
    // the redirect was read but its target was not requested here.
    struct Case { const char* path; bool ok; int requests; };
    for (auto c : { Case { "/to-end", true, 2 }, Case { "/to-file", false, 1 }, Case { "/to-ftp", false, 1 },
                    Case { "/hop2", true, 4 }, Case { "/hop1", false, 4 } })
    {
        SCOPED_TRACE (c.path);
        // The rows share one server whose count keeps growing, so each row compares the
        // difference.
        const int before = server.getRequestCount();
        juce::MemoryBlock body;
        const auto result = fetchHttpBytes (server.urlFor (c.path), { 1000, 5000, 4096 }, body);
        EXPECT_EQ (result.wasOk(), c.ok) << result.getErrorMessage();
        EXPECT_EQ (body.toString(), c.ok ? "arrived" : "");
        EXPECT_EQ (server.getRequestCount() - before, c.requests);
    }
    local.deleteFile();
}

TEST (HttpFetchThread, AnExitRequestEndsTheRead)
{
    // A trickle fast enough for the connection's low-speed limit that would take minutes; the
    // reading thread is asked to exit once the request has arrived.
    tptest::LoopbackHttpServer server;
    // 60000 bytes in pieces of 200 are 300 pieces, and at 500 ms each they last about 150 s.
    // Neither the end of the body nor the 120 s deadline can come within the 30 s wait below.
    server.setReply ("/slow", { 200, juce::String::repeatedString ("x", 60000), 0, 200, 500 });

    struct Reader : juce::Thread
    {
        explicit Reader (juce::String a) : juce::Thread ("reader"), address (std::move (a)) {}
        // Joins without a time limit before the members that run() uses are destroyed. An early
        // return from a failed ASSERT also passes through here.
        ~Reader() override { stopThread (-1); }
        void run() override
        {
            juce::MemoryBlock body;
            result = fetchHttpBytes (address, { 10000, 120000, 1 << 20 }, body).wasOk() ? 1 : 0;
            // Signalled after the result is stored, so whoever wakes from the wait reads 0 or 1
            // and not the initial -1.
            done.signal();
        }
        juce::String address;
        std::atomic<int> result { -1 };
        juce::WaitableEvent done;
    } reader (server.urlFor ("/slow"));

    reader.startThread();
    // Bounds the spin to 10 s, so a request that does not arrive fails the test instead of hanging
    // it.
    const auto limit = juce::Time::getMillisecondCounter() + 10000;
    while (server.getRequestCount() == 0 && juce::Time::getMillisecondCounter() < limit)
        juce::Thread::yield();
    ASSERT_EQ (server.getRequestCount(), 1);
    reader.signalThreadShouldExit();
    ASSERT_TRUE (reader.done.wait (30000)) << "the read did not look at the exit request";
    EXPECT_EQ (reader.result.load(), 0);
}
