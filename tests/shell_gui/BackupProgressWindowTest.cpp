// A backup of an emulated pedal behind the program's own progress window.
#include "core_controller/CommandsFixture.h"

#include "controller/BackupProgress.h"
#include "controller/BackupProgressInfo.h"
#include "core/PatchSet.h"
#include "core/SysExMessages.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/ProgressWindow.h"
#include "guiservices/YDialog.h"
#include "shell/TextAndDialogWiring.h"
#include "support/LogCapture.h"
#include "support/ScopedLanguage.h"

namespace tpcontroller
{
namespace
{
// Both tests here run on this fixture; the one for failing transfers lowers the same patch timeout
// further, to 60 ms.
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
    // Starts outside the expected result, so a window handler that was never called cannot pass
    // the check against 1.0.
    float lastProgress = -1.0f;
    /** The job as the window sees it: not finished before the window was looked at from inside
        its loop. A transfer that ends before the loop has run a turn (on a busy machine the
        window takes long to make) would otherwise close the window before anyone saw it. */
    struct LookedAtFirst : ProgressWindowListener
    {
        explicit LookedAtFirst (ProgressWindowListener& j) : job (j) {}
        float getProgress() override          { return job.getProgress(); }
        void progressWindowClosed() override  { job.progressWindowClosed(); }
        // The flag is tested first: until Look has set it the job is not even asked, and the
        // window's loop keeps running however early the transfer ended.
        bool isFinished() override            { return looked->load() && job.isFinished(); }
        ProgressWindowListener& job;
        // Shared, because copies of Look wait in the message queue and may still hold the flag
        // after this wrapper is gone.
        std::shared_ptr<std::atomic<bool>> looked = std::make_shared<std::atomic<bool>> (false);
    };
    // A message that reposts itself until it finds the progress window, records whether that is
    // showing, and only then sets looked, which lets the job finish.
    struct Look
    {
        std::shared_ptr<std::atomic<bool>> looked, modal, ended;
        void operator()() const
        {
            // Set once runModal has returned: a copy still queued then stops here instead of
            // reposting itself without end.
            if (ended->load())
                return;
            // With nothing modal the cast gives null; the content check keeps another modal dialog
            // from being taken for the progress window.
            auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
            if (window == nullptr || dynamic_cast<ProgressWindow*> (window->getContentComponent()) == nullptr)
            {
                juce::MessageManager::callAsync (*this);   // the loop has not shown it yet
                return;
            }
            *modal = window->isShowing();
            *looked = true;
        }
    };
    auto sawModal = std::make_shared<std::atomic<bool>> (false);
    // Set before the controller is built from s. The handler queues the look first and then blocks
    // in runModal, whose loop serves the queue.
    s.runProgressWindow = [&] (bool quiet, const juce::String& t, ProgressWindowListener& job)
    {
        ++windows;
        LookedAtFirst shown (job);
        auto ended = std::make_shared<std::atomic<bool>> (false);
        // Once the window's loop runs, look at it from inside.
        juce::MessageManager::callAsync (Look { shown.looked, sawModal, ended });
        ProgressWindow::runModal (quiet, t, shown);
        *ended = true;
        lastProgress = job.getProgress();
    };
    controller = std::make_unique<InstController> (juce::String(), s);
    settle();

    PatchSet set (pedal (0).getModelFlags());
    BackupProgressInfo request;
    request.patchSet = &set;
    request.area = 0;
    request.reportErrors = 1;
    // The checks below follow at once, so the command has to return only after the window has
    // closed. A completed backup gives nonzero; the failing cases expect 0.
    EXPECT_NE (cmd (kStartBackup, 0, 0, 1, &request), 0);

    EXPECT_EQ (windows, 1);
    EXPECT_TRUE (sawModal->load());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_FLOAT_EQ (lastProgress, 1.0f);
    EXPECT_EQ (set.getPatch (0)->editBuf, pedal (0).getPatch (0, 0));
    // First and last slot are compared, so a transfer that stops short of the end shows up.
    EXPECT_EQ (set.getPatch (set.getNumSlots() - 1)->editBuf, pedal (0).getPatch (set.getNumSlots() - 1, 0));
}

//==============================================================================
struct FailedTransferCase
{
    // Used as the end of the test's name, so it has to be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* locale;
    bool restore;
    EmulatorFault fault;
};
void PrintTo (const FailedTransferCase& c, std::ostream* os)   { *os << c.name; }

class FailedTransferBox : public BackupWindow,
                          public ::testing::WithParamInterface<FailedTransferCase> {};

// A transfer that fails shows the program's own message box with the sentence of the
// communication error, in the user's language, and logs that sentence.
TEST_P (FailedTransferBox, ShowsAndLogsTheCommunicationErrorsSentence)
{
    const auto& c = GetParam();
    tptest::ScopedLanguage language (c.locale);
    // Looked up after the language is set, so each case compares with the sentence of its own
    // locale.
    const auto sentence = LocalizeManager::getInstance()->getString ("Dialog/MidiCommunicationError");
    ASSERT_TRUE (sentence.isNotEmpty());
    timeouts->transferIdentityMs = 300;
    timeouts->transferPatchCountMs = 300;
    timeouts->transferBeginWriteMs = 300;
    timeouts->transferPatchMs = 60;
    timeouts->transferEndWriteMs = 300;

    addPedal ("R6");
    auto s = makeServices();
    installTextsAndDialogs (s);
    controller = std::make_unique<InstController> (juce::String(), s);
    settle();

    juce::StringArray boxes;
    YDialog::setOpenedHook ([&] (YDialog& box)
    {
        boxes.add (box.getText());
        // The close is posted and runs from the message loop after the hook has returned; with no
        // close the modal box would keep the command waiting.
        juce::MessageManager::callAsync ([] { YDialog::closeCurrent(); });
    });
    tptest::LogCapture log;
    // Added after settle, so the controller starts up with a pedal that answers and the fault
    // meets the transfer.
    pedal (0).addFault (c.fault);

    PatchSet set (pedal (0).getModelFlags());
    if (c.restore)
    {
        EXPECT_EQ (cmd (kStartRestore, set.getCount(), 0, 0, &set), 0);
    }
    else
    {
        BackupProgressInfo request;
        request.patchSet = &set;
        request.reportErrors = 1;
        EXPECT_EQ (cmd (kStartBackup, 0, 0, 1, &request), 0);
    }
    // The hook refers to the local list boxes, so it is removed before that list goes.
    YDialog::setOpenedHook ({});
    pedal (0).clearFaults();

    EXPECT_EQ (boxes, juce::StringArray (sentence));
    EXPECT_EQ (log.count (sentence), 1) << log.getLines().joinIntoString ("\n");
    // The log must carry the looked-up sentence, not its key.
    EXPECT_EQ (log.count ("Dialog/MidiCommunicationError"), 0);
}

INSTANTIATE_TEST_SUITE_P (Faults, FailedTransferBox, ::testing::Values (
    FailedTransferCase { "backup_of_a_silent_pedal", "C", false,
                         EmulatorFault::silence (EmulatorFault::anyRequest, EmulatorFault::always) },
    FailedTransferCase { "backup_of_a_silent_pedal_japanese", "ja_JP.UTF-8", false,
                         EmulatorFault::silence (EmulatorFault::anyRequest, EmulatorFault::always) },
    FailedTransferCase { "restore_silent_on_begin", "C", true,
                         EmulatorFault::silence (SysEx::kBeginWrite, EmulatorFault::always) },
    FailedTransferCase { "restore_error_status_from_the_60th_write", "C", true,
                         EmulatorFault::errorStatus (SysEx::kPatchDump, 1, EmulatorFault::always).fromNth (60) },
    FailedTransferCase { "restore_unplugged_at_the_40th_write_japanese", "ja_JP.UTF-8", true,
                         EmulatorFault::unplug (SysEx::kPatchDump).fromNth (40) }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace tpcontroller
