// A backup of an emulated pedal behind the program's own progress window.
#include "core_controller/CommandsFixture.h"

#include "core/controller/BackupProgress.h"
#include "core/controller/BackupProgressInfo.h"
#include "core/PatchSet.h"
#include "guiservices/ProgressWindow.h"
#include "support/ScopedLanguage.h"

namespace tpcontroller
{
namespace
{
class BackupWindow : public CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        timeouts->transferPatchMs = 200;
    }
};
} // namespace

TEST_F (BackupWindow, ShowsTheProgressWindowAndClosesItAtTheEnd)
{
    tptest::ScopedLanguage english ("C");
    addPedal ("R6");
    auto s = makeServices();
    int windows = 0;
    float lastProgress = -1.0f;
    bool sawModal = false;
    s.runProgressWindow = [&] (bool quiet, const juce::String& t, ProgressWindowListener& job)
    {
        ++windows;
        // Once the window's loop runs, look at it from inside.
        juce::MessageManager::callAsync ([&]
        {
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                if (auto* window = dynamic_cast<juce::DialogWindow*> (modal))
                    sawModal = window->isShowing() && dynamic_cast<ProgressWindow*> (window->getContentComponent()) != nullptr;
        });
        ProgressWindow::runModal (quiet, t, job);
        lastProgress = job.getProgress();
    };
    controller = std::make_unique<InstController> (juce::String(), s);
    settle();

    PatchSet set (pedal (0).getModelFlags());
    BackupProgressInfo request;
    request.patchSet = &set;
    request.area = 0;
    request.reportErrors = 1;
    EXPECT_NE (cmd (kStartBackup, 0, 0, 1, &request), 0);

    EXPECT_EQ (windows, 1);
    EXPECT_TRUE (sawModal);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_FLOAT_EQ (lastProgress, 1.0f);
    EXPECT_EQ (set.getPatch (0)->editBuf, pedal (0).getPatch (0, 0));
    EXPECT_EQ (set.getPatch (set.getNumSlots() - 1)->editBuf, pedal (0).getPatch (set.getNumSlots() - 1, 0));
}
} // namespace tpcontroller
