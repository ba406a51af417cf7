/*
 * Answers HTTP requests from canned replies so that tests can provoke slow, cut-off or missing
 * answers. One background thread accepts a connection, reads the request up to its blank line,
 * looks the path up and sends the reply before it accepts the next. Tests set replies and read the
 * recorded paths from other threads, so both sit behind one lock. The waits for a connection, for
 * request bytes and between pieces are cut into short slices so that a stop is noticed soon.
 */
#include "LoopbackHttpServer.h"

#include <memory>

#include <cerrno>
#include <sys/socket.h>

namespace tptest
{
namespace
{
constexpr int kMaxRequestBytes = 16 * 1024;
constexpr int kPollMs = 20;
} // namespace

LoopbackHttpServer::LoopbackHttpServer() : juce::Thread ("Loopback HTTP server")
{
    // Port 0 lets the system pick a free port. It is read back before the thread starts, and
    // without a listener no thread runs.
    if (listener.createListener (0, "127.0.0.1"))
    {
        port = listener.getBoundPort();
        startThread();
    }
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The thread uses the listener, so it has to end before the socket closes.
    stopThread (5000);
    listener.close();
}

void LoopbackHttpServer::setReply (const juce::String& path, Reply reply)
{
    const juce::ScopedLock hold (lock);
    replies[path] = std::move (reply);
}

juce::String LoopbackHttpServer::urlFor (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (port) + path;
}

juce::StringArray LoopbackHttpServer::getRequestedPaths() const
{
    const juce::ScopedLock hold (lock);
    return paths;
}

void LoopbackHttpServer::run()
{
    while (! threadShouldExit())
    {
        if (listener.waitUntilReady (true, kPollMs) != 1)
            continue;
        // Deleting the client at the end of each pass closes the connection, which is what ends a
        // body sent without a length.
        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        if (client != nullptr)
            serve (*client);
    }
}

void LoopbackHttpServer::serve (juce::StreamingSocket& client)
{
    juce::MemoryBlock request;
    const auto started = juce::Time::getMillisecondCounter();
    while (! threadShouldExit() && (int) request.getSize() < kMaxRequestBytes
           && juce::Time::getMillisecondCounter() - started < 5000)
    {
        // The whole text is searched each time because the blank line may arrive split over two
        // reads.
        const auto text = request.toString();
        if (text.contains ("\r\n\r\n"))
            break;
        if (client.waitUntilReady (true, kPollMs) != 1)
            continue;
        char buffer[1024];
        const int got = client.read (buffer, (int) sizeof (buffer), false);
        if (got <= 0)
            return;
        request.append (buffer, (size_t) got);
    }

    const auto requestLine = request.toString().upToFirstOccurrenceOf ("\r\n", false, false);
    // "GET /a?x=1 HTTP/1.1" gives "/a?x=1": a query stays part of the key that setReply must
    // match.
    const auto path = requestLine.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);

    Reply reply { 404, "<html><body>Not found</body></html>", 0 };
    {
        const juce::ScopedLock hold (lock);
        paths.add (path);
        auto found = replies.find (path);
        // Copied under the lock, so a setReply during the delay does not alter this answer.
        if (found != replies.end())
            reply = found->second;
    }
    ++requests;

    for (int waited = 0; waited < reply.delayMs && ! threadShouldExit(); waited += kPollMs)
        juce::Thread::sleep (kPollMs);
    if (threadShouldExit())
        return;

    auto body = reply.body.toStdString();
    // Taken before the cut: 100 bytes closed after 10 still announce 100, so the client can tell
    // that the body is short.
    const auto announced = body.size();
    if (reply.closeAfterBytes >= 0 && (size_t) reply.closeAfterBytes < body.size())
        body.resize ((size_t) reply.closeAfterBytes);
    juce::String head;
    head << "HTTP/1.1 " << reply.status << " Test\r\n"
         << "Content-Type: text/plain\r\n";
    if (reply.location.isNotEmpty())
        head << "Location: " << reply.location << "\r\n";
    if (reply.announceLength)
        head << "Content-Length: " << (int) announced << "\r\n";
    head << "Connection: close\r\n\r\n";
    const auto headText = head.toStdString();
    if (! send (client, headText.data(), headText.size()))
        return;

    // A 10-byte body with trickleBytes 4 goes as 4, 4 and 2, with a pause before the second and
    // third. An empty body never enters the loop, so a piece of 0 cannot stall it.
    const size_t piece = reply.trickleBytes > 0 ? (size_t) reply.trickleBytes : body.size();
    for (size_t sent = 0; sent < body.size() && ! threadShouldExit(); sent += piece)
    {
        if (reply.trickleBytes > 0 && sent > 0)
            for (int waited = 0; waited < reply.trickleMs && ! threadShouldExit(); waited += kPollMs)
                juce::Thread::sleep (juce::jmin (kPollMs, reply.trickleMs - waited));
        if (! send (client, body.data() + sent, juce::jmin (piece, body.size() - sent)))
            return;
    }
}

bool LoopbackHttpServer::send (juce::StreamingSocket& client, const char* data, size_t size)
{
    // MSG_NOSIGNAL: a client that hung up must not raise SIGPIPE in the test process. The
    // accepted socket does not block: a full send buffer waits until the client reads.
    while (size > 0)
    {
        const auto sent = ::send (client.getRawSocketHandle(), data, size, MSG_NOSIGNAL);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        {
            if (client.waitUntilReady (false, 5000) != 1)
                return false;
            continue;
        }
        if (sent <= 0)
            return false;
        // The socket may take only part of the data; the next pass sends the rest.
        data += sent;
        size -= (size_t) sent;
    }
    return true;
}
} // namespace tptest
