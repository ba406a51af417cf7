#pragma once

#include "base/ProgressWindowListener.h"
#include "library/WebDirectoryManager.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace T913
{
/** One patch-set download behind the progress window: the files are fetched and written on the
    "SP_TreeOnlineThread" while the message thread runs the window's modal loop; the window's
    bar fills in kProgressFillMs whatever the download does, and the window stays until the
    thread has stopped. The thread is joined before anything returns, and it changes nothing the
    tree shows: the caller applies the result (items, the online root's rescan) afterwards, on
    the message thread. */
class OnlineSetDownload : public ProgressWindowListener,
                          private juce::Thread
{
public:
    /** Shows the progress window for the job until it is finished (modal, message thread), as the
        controller's runProgressWindow does; false when there is no window, and the download is
        then waited for without one. */
    using ShowProgress = std::function<bool (ProgressWindowListener& job)>;

    /** Downloads the entry's files through the manager (downloadPatchSet) and returns what that
        did. Message thread; returns once the thread has stopped. */
    static SetDownloadResult download (WebDirectoryManager& manager, const DL_FileInfo& entry,
                                       int modelFlags, const ShowProgress& showProgress);

    static constexpr int kProgressFillMs = 5000;
    /** The bar after `elapsedMs`: a linear fill, full from kProgressFillMs on. */
    static float progressAfter (juce::uint32 elapsedMs) noexcept;

    // ProgressWindowListener, asked by the window on the message thread.
    float getProgress() override;
    bool isFinished() override                { return finished.load(); }
    /** Asks the thread to stop; it looks at the request between reads and files. */
    void progressWindowClosed() override      { signalThreadShouldExit(); }

private:
    OnlineSetDownload (WebDirectoryManager&, const DL_FileInfo&, int modelFlags);
    ~OnlineSetDownload() override;

    void run() override;

    WebDirectoryManager& manager;
    const DL_FileInfo entry;
    const int modelFlags;
    /** Noted before the thread starts; only read afterwards. */
    juce::uint32 startedMs = 0;
    std::atomic<bool> finished { false };
    /** Written by the thread; read once it has been joined. */
    SetDownloadResult result;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnlineSetDownload)
};
} // namespace T913
