// A patch-set download of the online library behind the program's own progress window.
#include "library/OnlineFixture.h"

#include "guiservices/ProgressWindow.h"
#include "library/OnlineSetDownload.h"
#include "support/ScopedLanguage.h"
#include "support/Screenshots.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace T913;

namespace
{
using OnlineWindow = onlinetest::OnlineTest;

/** Asks `step` at every tick of the window's timer until it answers true; stops when it goes. */
struct Poll : private juce::Timer
{
    explicit Poll (std::function<bool()> s) : step (std::move (s))   { startTimer (ProgressWindow::kTickMs); }
    ~Poll() override                                                { stopTimer(); }
    void timerCallback() override                                   { if (step()) stopTimer(); }
    std::function<bool()> step;
};
} // namespace

TEST_F (OnlineWindow, ShowsTheProgressWindowUntilTheDownloadThreadHasStopped)
{
    // The file comes over about a second and a half, so the window is up while the thread works.
    server.setReply ("/slow.l6a", { 200, onlinetest::groupText (kModelL6, "Slow"), 0, 16384, 150 });
    const auto entry = entryWith (kModelL6, { server.urlFor ("/slow.l6a") });

    for (auto* locale : { "C", "ja_JP.UTF-8" })
    {
        SCOPED_TRACE (locale);
        tptest::ScopedLanguage language (locale);
        int windows = 0;
        bool sawWorkingWindow = false, finishedAtClose = false;
        juce::Image shot;
        const auto result = OnlineSetDownload::download (manager, entry, (int) kModelL6, [&] (ProgressWindowListener& job)
        {
            ++windows;
            // Once the window's loop runs and its bar has moved, look at it from inside, while
            // the thread still works.
            Poll look ([&]
            {
                auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
                auto* content = window != nullptr ? dynamic_cast<ProgressWindow*> (window->getContentComponent()) : nullptr;
                if (content == nullptr || content->getProgress() < 0.15f)
                    return false;
                sawWorkingWindow = window->isShowing() && ! job.isFinished();
                shot = window->createComponentSnapshot (window->getLocalBounds());
                return true;
            });
            ProgressWindow::runModal (false, {}, job);
            finishedAtClose = job.isFinished();
            return true;
        });

        EXPECT_EQ (windows, 1);
        EXPECT_TRUE (sawWorkingWindow);
        EXPECT_TRUE (finishedAtClose) << "the window closes only once the thread has stopped";
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
        EXPECT_TRUE (result.succeeded);
        EXPECT_EQ (onlinetest::namesOf (result.sets), "Slow");
        ASSERT_TRUE (shot.isValid());
        EXPECT_TRUE (tptest::saveScreenshot (shot, juce::String ("online_set_download_")
                                                       + (juce::String (locale) == "C" ? "en" : "ja")));
    }
}
