#include "LoopbackHttpServer.h"

#include <memory>

namespace tptest
{
namespace
{
constexpr int kMaxRequestBytes = 16 * 1024;
constexpr int kPollMs = 20;
} // namespace

LoopbackHttpServer::LoopbackHttpServer() : juce::Thread ("Loopback HTTP server")
{
    if (listener.createListener (0, "127.0.0.1"))
    {
        port = listener.getBoundPort();
        startThread();
    }
}

LoopbackHttpServer::~LoopbackHttpServer()
{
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
    const auto path = requestLine.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);

    Reply reply { 404, "<html><body>Not found</body></html>", 0 };
    {
        const juce::ScopedLock hold (lock);
        paths.add (path);
        auto found = replies.find (path);
        if (found != replies.end())
            reply = found->second;
    }
    ++requests;

    for (int waited = 0; waited < reply.delayMs && ! threadShouldExit(); waited += kPollMs)
        juce::Thread::sleep (kPollMs);
    if (threadShouldExit())
        return;

    const auto body = reply.body.toStdString();
    juce::String head;
    head << "HTTP/1.1 " << reply.status << " Test\r\n"
         << "Content-Type: text/plain\r\n"
         << "Content-Length: " << (int) body.size() << "\r\n"
         << "Connection: close\r\n\r\n";
    const auto headText = head.toStdString();
    client.write (headText.data(), (int) headText.size());
    if (! body.empty())
        client.write (body.data(), (int) body.size());
}
} // namespace tptest
