#pragma once

#include <functional>

// The system's request that a program end (SIGTERM, as a desktop session sends at log-out),
// turned into a call on the message thread. Without it the program would be killed where it
// stands, without its own shutdown.
namespace T913::platform
{
/** From now on a termination request calls `onRequest` on the message thread (once per
    request). Called on the message thread; a second call replaces the handler. False when the
    request could not be watched. */
bool watchTerminationRequests (std::function<void()> onRequest);

/** Stops the watch: a request ends the program at once again. Message thread. */
void stopWatchingTerminationRequests();
} // namespace T913::platform
