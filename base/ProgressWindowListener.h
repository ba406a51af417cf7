#pragma once

namespace T913
{
/** What a long job on a worker thread tells the progress window that a modal loop shows while it
    runs (backup and restore, the effect-type chooser, the library tree). The window asks on the
    message thread; the worker writes its progress and finished flag on its own thread. */
class ProgressWindowListener
{
public:
    /** 0.0 to 1.0. */
    virtual float getProgress() = 0;
    /** Called once after the window's modal loop has ended (never when it ran quietly). */
    virtual void progressWindowClosed() = 0;
    virtual bool isFinished() = 0;

protected:
    ~ProgressWindowListener() = default;
};
} // namespace T913
