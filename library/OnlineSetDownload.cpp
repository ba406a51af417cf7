/*
 * Runs one patch-set download on its own thread while the caller shows progress or simply waits,
 * then hands back the result after the join. The bar follows elapsed time alone, not the bytes
 * received.
 */
#include "library/OnlineSetDownload.h"

namespace T913
{
OnlineSetDownload::OnlineSetDownload (WebDirectoryManager& m, const DL_FileInfo& e, int flags)
    : juce::Thread ("SP_TreeOnlineThread"), manager (m), entry (e), modelFlags (flags)
{
}

OnlineSetDownload::~OnlineSetDownload()
{
    signalThreadShouldExit();
    // Waits without a time limit, because the thread uses this object's members until run returns.
    waitForThreadToExit (-1);
}

SetDownloadResult OnlineSetDownload::download (WebDirectoryManager& manager, const DL_FileInfo& entry,
                                               int modelFlags, const ShowProgress& showProgress)
{
    OnlineSetDownload job (manager, entry, modelFlags);
    job.startedMs = juce::Time::getMillisecondCounter();
    job.startThread();
    if (! showProgress || ! showProgress (job))
        job.waitForThreadToExit (-1);

    // The window closes once the thread has finished its work; the join makes its result ours.
    job.waitForThreadToExit (-1);
    return std::move (job.result);
}

float OnlineSetDownload::progressAfter (juce::uint32 elapsedMs) noexcept
{
    // 2500 ms gives 0.5; from 5000 ms on the value stays at 1.
    return juce::jmin (1.0f, (float) elapsedMs / (float) kProgressFillMs);
}

float OnlineSetDownload::getProgress()
{
    // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps to 0.
    return progressAfter (juce::Time::getMillisecondCounter() - startedMs);
}

void OnlineSetDownload::run()
{
    result = manager.downloadPatchSet (entry, modelFlags);
    // Set last, so the result is complete once isFinished reports true.
    finished = true;
}
} // namespace T913
