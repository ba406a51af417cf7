#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace T913
{
/** The delivery rule of every input port: callbacks of one input run one at a time, stop()
    returns only after a callback in progress has finished and none starts after it. stop() on
    the thread that is inside a callback does not wait (it would wait for itself). */
class MidiCallbackGate
{
public:
    void start()
    {
        const std::lock_guard<std::mutex> hold (lock);
        started = true;
    }

    void stop()
    {
        if (deliveringThread.load() == std::this_thread::get_id())
        {
            started = false;
            return;
        }

        const std::lock_guard<std::mutex> hold (lock);
        started = false;
    }

    bool isStarted() const noexcept   { return started.load(); }

    /** Runs `call` when started; false when the message was dropped. */
    template <typename Call>
    bool deliver (Call&& call)
    {
        const std::lock_guard<std::mutex> hold (lock);

        if (! started.load())
            return false;

        deliveringThread = std::this_thread::get_id();
        call();
        deliveringThread = std::thread::id();
        return true;
    }

private:
    std::mutex lock;
    std::atomic<bool> started { false };
    std::atomic<std::thread::id> deliveringThread {};
};
} // namespace T913
