#pragma once

#include "base/ProgressWindowListener.h"
#include "editor/ModuleComponent.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace T913
{
/** The effect-type chooser's tile builder: on its thread ("TypeChangeThread") it makes the
    picture of every type of one unit of the model's catalogue that the chooser may show, while
    the message thread runs a modal progress window for it. The chooser turns the pictures into
    tiles once the wait has returned.

    The pictures are written by the thread and taken by the message thread only after it has
    ended; the flags and the progress are atomics. Whoever owns it stops and joins it
    (stopAndJoin) before deleting it. */
class TypeChgWaitingProgressThread : public juce::Thread,
                                     public ProgressWindowListener
{
public:
    /** The largest height of a tile; a taller panel is shown scaled to it. */
    static constexpr int tileHeight = 134;

    TypeChgWaitingProgressThread (juce::uint32 modelFlags, int unitNumber);
    ~TypeChgWaitingProgressThread() override;

    /** Message thread: waits (at most 1 s) for an earlier run to end, starts the thread, runs the
        modal progress window until the thread has ended; true when every picture was made. */
    bool startAndWait();

    /** Asks the thread to exit; it stops before its next picture. Any thread. */
    void requestStop();
    /** requestStop, then waits for the thread to end, without limit. */
    void stopAndJoin();

    /** Message thread, after the wait: the pictures in catalogue order (hidden types left out). */
    std::vector<std::unique_ptr<ModuleComponent::Picture>> takePictures();

    bool isDone() const noexcept                           { return done.load(); }
    bool hasWaited() const noexcept                        { return waited.load(); }

    // ProgressWindowListener: message thread.
    float getProgress() override                           { return progress.load(); }
    void progressWindowClosed() override                   { requestStop(); }
    bool isFinished() override                             { return ! isThreadRunning(); }

    void run() override;

    /** Tests: runs on the thread before each picture (to hold the build at a known point). */
    std::function<void()> beforeEachPicture;

private:
    const juce::uint32 modelFlags;
    const int unitNumber;
    std::atomic<float> progress { 0.0f };
    std::atomic<bool> done { false };
    std::atomic<bool> waited { false };
    juce::CriticalSection picturesLock;
    std::vector<std::unique_ptr<ModuleComponent::Picture>> pictures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypeChgWaitingProgressThread)
};
} // namespace T913
