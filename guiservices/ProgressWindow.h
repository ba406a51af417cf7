#pragma once

#include "base/ProgressWindowListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

namespace T913
{
/** The modal window with the animated bar that long jobs on a worker thread show. Its timer
    (every 40 ms, message thread) asks the listener how far the job is and ends the modal loop
    once it is finished. Lives for one runModal call. */
class ProgressWindow : public juce::Component,
                       private juce::Timer
{
public:
    explicit ProgressWindow (ProgressWindowListener* listener);
    ~ProgressWindow() override;

    /** A key pressed while the window is up; true when it was used. */
    using KeyHook = std::function<bool (const juce::KeyPress&)>;

    /** Unless quiet, shows a progress window for the listener (not closeable; the title, or
        "Processing..." when empty) until the listener is finished, then calls its
        progressWindowClosed. Quiet shows nothing and returns at once. The keys the window
        gets go to the hook, when given. Message thread. */
    static void runModal (bool quiet, const juce::String& title, ProgressWindowListener& listener,
                          KeyHook keys = {});

    /** The progress last read from the listener. */
    float getProgress() const noexcept                 { return progress; }
    /** Tests: the progress to draw, and the stripes' offset from the millisecond counter. */
    void setProgressForTest (float p) noexcept          { progress = p; }

    void paint (juce::Graphics&) override;
    void parentHierarchyChanged() override;

    static constexpr int kTickMs = 40;

private:
    /** Hears the keys of the window that holds the progress window, whichever part of it has
        the focus. */
    struct KeyForwarder : juce::KeyListener
    {
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override   { return hook && hook (key); }
        KeyHook hook;
    };

    void timerCallback() override;
    /** Ends the modal loop of the window holding this one; false while there is none yet. */
    bool endModalLoop();

    ProgressWindowListener* listener;
    KeyForwarder keys;
    juce::Component::SafePointer<juce::Component> keyWindow;
    float progress = 0.0f;
    bool finished = false;
    juce::Image frame, bar, highlight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressWindow)
};

/** The first-run worker: copies the default settings file into the user's folder and makes the
    PC library folder, on the "File Copy Thread". Its progress creeps towards the step it has
    reached by 0.003 a tick. The flags are written by the thread and read by others. */
class FileCopyThread : public juce::Thread,
                       public ProgressWindowListener
{
public:
    FileCopyThread();
    ~FileCopyThread() override;

    void run() override;
    float getProgress() override;
    void progressWindowClosed() override {}
    bool isFinished() override                          { return finished.load(); }

    /** After the run: what it managed. */
    bool wasSettingsFileCopied() const noexcept         { return settingsCopied.load(); }
    bool wasLibraryFolderMade() const noexcept          { return libraryFolderMade.load(); }

private:
    std::atomic<float> shownProgress { 0.0f };
    std::atomic<float> targetProgress { 0.0f };
    std::atomic<bool> finished { false };
    std::atomic<bool> settingsCopied { false };
    std::atomic<bool> libraryFolderMade { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileCopyThread)
};
} // namespace T913
