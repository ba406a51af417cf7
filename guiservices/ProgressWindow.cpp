/*
 * Shows a modal progress bar for a job and supplies one such job, the first-run file copying. The
 * window's timer polls its listener for the finished state and the progress, repaints, and ends
 * the modal loop of the window around it. Key presses are taken from the top-level window and
 * passed to an optional hook. FileCopyThread works on its own thread and meets the window through
 * atomics alone.
 */
#include "guiservices/ProgressWindow.h"

#include "guiservices/LocalizeManager.h"
#include "guiservices/YDialogWindow.h"
#include "base/AppPaths.h"
#include "resources/BuiltinImages.h"

namespace T913
{
namespace
{
constexpr int kBarX = 28, kBarY = 24;
} // namespace

ProgressWindow::ProgressWindow (ProgressWindowListener* l)
    : listener (l),
      frame (BuiltinImages::get ("Progress_Frame")),
      bar (BuiltinImages::get ("Progress_Bar")),
      highlight (BuiltinImages::get ("Progress_Highlight"))
{
    setSize (frame.isValid() ? frame.getWidth() : 300, frame.isValid() ? frame.getHeight() : 79);
    startTimer (kTickMs);
}

ProgressWindow::~ProgressWindow()
{
    stopTimer();
    if (keyWindow != nullptr)
        keyWindow->removeKeyListener (&keys);
}

void ProgressWindow::runModal (bool quiet, const juce::String& title, ProgressWindowListener& listener, KeyHook keyHook)
{
    JUCE_ASSERT_MESSAGE_THREAD
    ProgressWindow window (&listener);
    // Quiet neither waits for the job nor calls progressWindowClosed.
    if (quiet)
        return;
    window.keys.hook = std::move (keyHook);

    auto caption = title;
    if (caption.isEmpty())
        caption = LocalizeManager::getInstance()->getString ("ProgressWindow/Title");
    if (caption.isEmpty())
        caption = "Processing...";
    YDialogWindow::runModal (false, caption, &window);
    listener.progressWindowClosed();
}

// Moves the key listener along with the top-level window. A component without a parent is its own
// top level, which counts here as having none. The safe pointer turns null if the old window is
// deleted first, so nothing is removed from a dead component.
void ProgressWindow::parentHierarchyChanged()
{
    auto* top = getTopLevelComponent();
    if (top == this)
        top = nullptr;
    if (top == keyWindow.getComponent())
        return;
    if (keyWindow != nullptr)
        keyWindow->removeKeyListener (&keys);
    keyWindow = top;
    if (top != nullptr)
        top->addKeyListener (&keys);
}

bool ProgressWindow::endModalLoop()
{
    // Passing false also accepts a modal ancestor that has another modal component in front of it.
    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (c->isCurrentlyModal (false))
        {
            c->exitModalState (0);
            return true;
        }
    return false;
}

void ProgressWindow::timerCallback()
{
    // The timer stops only once the loop has been ended: a tick that comes before the window
    // holding this one runs its loop tries again at the next.
    if (listener == nullptr)
    {
        if (endModalLoop())
            stopTimer();
        return;
    }

    // Once true this stays true, so the listener is not asked again while later ticks retry the
    // ending.
    if (! finished && listener->isFinished())
        finished = true;
    progress = listener->getProgress();
    repaint();
    if (finished && endModalLoop())
        stopTimer();
}

void ProgressWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (52, 52, 52));
    if (frame.isValid())
        g.drawImageAt (frame, 0, 0);

    const int barW = bar.isValid() ? bar.getWidth() : 243;
    const int barH = bar.isValid() ? bar.getHeight() : 29;
    const int h = (int) ((float) barH * 0.6f);
    g.setColour (juce::Colour (36, 36, 36));
    g.fillRect (kBarX, kBarY, barW, h);
    if (! bar.isValid())
        return;

    const int filled = juce::jlimit (0, barW, (int) (juce::jlimit (0.0f, 1.0f, progress) * (float) barW));
    if (filled <= 0)
        return;
    // One step per 40 ms, wrapping at the bar's width: with a 243-pixel bar, a counter of 10000
    // gives 250 % 243 = 7.
    const int offset = (int) ((juce::Time::getMillisecondCounter() / (juce::uint32) kTickMs) % (juce::uint32) barW);

    // The stripes move one pixel a tick: the image's columns are shifted right by the offset,
    // its last columns coming round to the start.
    if (offset < filled)
    {
        // With offset 7 and 121 pixels filled, columns 0 to 113 land 7 pixels in, and the last 7
        // columns fill the gap at the start.
        g.drawImage (bar, kBarX + offset, kBarY, filled - offset, h, 0, 0, filled - offset, barH);
        g.drawImage (bar, kBarX, kBarY, offset, h, barW - offset, 0, offset, barH);
    }
    else
    {
        g.drawImage (bar, kBarX, kBarY, filled, h, barW - offset, 0, filled, barH);
    }

    if (highlight.isValid())
    {
        const int hw = juce::jmin (filled, highlight.getWidth());
        g.drawImage (highlight, kBarX, kBarY, hw, h, barW - hw, 0, hw, highlight.getHeight());
    }
}

//==============================================================================
FileCopyThread::FileCopyThread() : juce::Thread ("File Copy Thread") {}

FileCopyThread::~FileCopyThread()
{
    // Waits without limit for run to return, since run writes to this object's members until its
    // end.
    stopThread (-1);
}

void FileCopyThread::run()
{
    targetProgress = 0.5f;
    settingsCopied = AppPaths::copyDefaultSettingFile();
    targetProgress = 0.95f;
    libraryFolderMade = AppPaths::getPatchGroupFolder (true) != juce::File();
    // Set last, so whoever sees isFinished return true can read both results.
    finished = true;
}

// Each call moves the shown value by one step, so the speed depends on how often it is asked:
// reaching 0.5 takes about 167 calls, or nearly 7 seconds at 40 ms. The job may finish long before
// the bar catches up.
float FileCopyThread::getProgress()
{
    const float shown = shownProgress.load();
    if (targetProgress.load() > shown)
        shownProgress = shown + 0.003f;
    return shownProgress.load();
}
} // namespace T913
