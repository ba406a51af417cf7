/*
 * Fetches an online library's catalogue for a model and downloads the files of its sets into a
 * local folder, keeping the groups read back from them in memory. start runs a DL_Thread, which
 * reports through the listener methods; downloadSucceeded swaps a new view and entry list in under
 * onlineLock before finishCatalogue publishes the state and wakes waitForCatalogue.
 * downloadPatchSet may run on another thread, so it takes the lock just around the view and hands
 * out copies. Until a first catalogue is accepted there is no view, hence no folder, and downloads
 * and lookups do nothing.
 */
#include "library/WebDirectoryManager.h"

#include "base/AppPaths.h"
#include "base/HttpFetch.h"
#include "base/ModelTables.h"
#include "base/Timeouts.h"
#include "base/WholeFileWriter.h"
#include "base/YXMLDocument.h"
#include "libraryfolders/DirectoryManager.h"
#include "libraryfolders/LibraryFileOps.h"
#include "base/TextHelpers.h"

namespace T913
{
namespace
{
juce::String textOf (const juce::MemoryBlock& bytes)
{
    // As a file of these bytes reads (byte-order marks, UTF-16 and UTF-8 alike).
    return textFromBytes (bytes.getData(), bytes.getSize());
}

/** True when the bytes parse and load as a patch group of the model. */
bool loadsAsGroupOf (const juce::MemoryBlock& bytes, juce::uint32 modelFlags)
{
    YXMLDocument document (textOf (bytes));
    PatchSet set (modelFlags);
    return set.load (document.getDocumentElement());
}
} // namespace

//==============================================================================
/** The online folder view: the groups this manager wrote since the last catalogue. A group
    whose file is replaced is dropped from the list without its file, which now holds the new
    group. */
class WebDirectoryManager::OnlineFolderView : public DirectoryManager
{
public:
    void forgetPatchSetsAt (const juce::String& path)
    {
        // Runs backwards so that a removal does not shift an index still to be visited. remove
        // also deletes the group, which is why groups leave this class as copies and not as
        // pointers.
        auto& sets = readGroups();
        for (int i = sets.size(); --i >= 0;)
            if (sets.getUnchecked (i)->filePath == path)
                sets.remove (i);
    }
};

//==============================================================================
DL_Thread::DL_Thread (DL_Core* c, DL_ThreadListener* l, int flags, const juce::String& h)
    : juce::Thread ("Tweak & Pass Download Thread"), core (c), listener (l), modelFlags (flags), host (h)
{
    // Last step of construction: run may begin before the constructor returns, and it reads all
    // four members set above.
    startThread();
}

DL_Thread::~DL_Thread()
{
    // The join has to happen in this destructor, since run still uses host and the two pointers,
    // and host is destroyed right after this body. -1 waits without a limit.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

void DL_Thread::run()
{
    if (core == nullptr || listener == nullptr)
        return;

    // Without a valid host or a model of the address table nothing is requested, and the fetch
    // fails rather than being judged on an earlier model's text.
    juce::String text;
    const auto address = online::catalogueAddress (host, (juce::uint32) modelFlags);
    if (address.isNotEmpty())
    {
        auto& waits = Timeouts::get();
        const HttpFetchLimits limits { waits.onlineConnectMs.load(), waits.onlineCatalogueDeadlineMs.load(),
                                       online::kMaxCatalogueBytes };
        juce::MemoryBlock body;
        if (fetchHttpBytes (address, limits, body).wasOk())
            text = textOf (body);
    }
    // Stored before the listener is told, so the text is in place once the state says the fetch
    // has ended. A failed fetch stores an empty text and so clears that of the fetch before.
    core->setText (text);

    // A stop request is reported as a failure too, so that the state leaves Busy and a waiting
    // thread is woken.
    if (threadShouldExit() || text.isEmpty() || ! listener->isValidCatalogue (text))
        listener->downloadFailed();
    else
        listener->downloadSucceeded (text);
}

//==============================================================================
WebDirectoryManager::WebDirectoryManager (std::function<juce::String()> source)
    : hostSource (std::move (source))
{
}

// Members are destroyed in reverse order of declaration, which would take view, entries and
// onlineLock before thread, while a last downloadSucceeded could still be using them.
WebDirectoryManager::~WebDirectoryManager()
{
    // The thread's reports reach this object: it goes first.
    thread.reset();
}

void WebDirectoryManager::start (int modelFlags)
{
    // Joins the previous thread first. Otherwise its late report could overwrite the Busy set
    // below and signal the event for the new fetch, and it could read onlineFolder while that is
    // being assigned.
    thread.reset();
    onlineFolder = AppPaths::getOnlineFolder (true);
    // The event is manual-reset and still signalled from the last fetch; without this, the next
    // wait would return at once.
    catalogueEnded.reset();
    state.store (Busy, std::memory_order_release);
    thread = std::make_unique<DL_Thread> (&core, this, modelFlags, hostSource ? hostSource() : juce::String());
}

WebDirectoryManager::State WebDirectoryManager::waitForCatalogue (int timeoutMs)
{
    // If the fetch ends between the state check and the wait, the event stays signalled and the
    // wait returns immediately, so no wake-up is lost.
    if (thread != nullptr && getState() == Busy)
        catalogueEnded.wait (timeoutMs);
    return getState();
}

void WebDirectoryManager::finishCatalogue (State newState)
{
    // State first, then the signal: a thread woken by the event must not read Busy.
    state.store (newState, std::memory_order_release);
    catalogueEnded.signal();
}

void WebDirectoryManager::downloadSucceeded (const juce::String& text)
{
    // Built aside, then put in place at once: a set download between two of its files sees the
    // old catalogue or the new one, never half of one.
    auto newView = std::make_unique<OnlineFolderView>();
    newView->setFolderPath (onlineFolder.getFullPathName());
    juce::OwnedArray<DL_FileInfo> newEntries;
    online::readCatalogue (text, newEntries);
    {
        const juce::ScopedLock hold (onlineLock);
        view = std::move (newView);
        // The old entries move into newEntries and are deleted when the method returns, outside
        // the lock.
        entries.swapWith (newEntries);
    }
    // Comes after the swap, so whoever sees Done finds the new entries and view in place.
    finishCatalogue (Done);
}

void WebDirectoryManager::downloadFailed()
{
    finishCatalogue (Failed);
}

bool WebDirectoryManager::isValidCatalogue (const juce::String& text)
{
    return online::isValidCatalogue (text);
}

juce::Array<DL_FileInfo> WebDirectoryManager::getEntries() const
{
    const juce::ScopedLock hold (onlineLock);
    juce::Array<DL_FileInfo> copies;
    for (auto* entry : entries)
        copies.add (*entry);
    return copies;
}

juce::File WebDirectoryManager::viewFolder() const
{
    // The lock is held just long enough to copy the path; callers then work on the disk without
    // blocking a catalogue swap.
    const juce::ScopedLock hold (onlineLock);
    return view != nullptr ? libraryfiles::fileOfPath (view->getPatchSetPath()) : juce::File();
}

juce::String WebDirectoryManager::localFolderFor (int modelFlags) const
{
    const auto folder = viewFolder();
    const auto name = online::modelFolderFor ((juce::uint32) modelFlags);
    if (folder == juce::File() || name.isEmpty())
        return {};
    return libraryfiles::childOf (folder, name).getFullPathName();
}

bool WebDirectoryManager::fetchPatchSetFile (const juce::String& url, juce::MemoryBlock& data, int modelFlags)
{
    auto& waits = Timeouts::get();
    const HttpFetchLimits limits { waits.onlineConnectMs.load(), waits.onlineSetFileDeadlineMs.load(),
                                   online::kMaxSetFileBytes };
    // The checks run from cheap to costly, and the parse is reached only with a complete,
    // non-empty body. A body that does not load is still left in data, so callers must go by the
    // return value.
    return fetchHttpBytes (url, limits, data).wasOk() && data.getSize() > 0
        && loadsAsGroupOf (data, (juce::uint32) modelFlags);
}

SetDownloadResult WebDirectoryManager::downloadPatchSet (const DL_FileInfo& entry, int modelFlags)
{
    SetDownloadResult result;
    const auto folder = viewFolder();
    if (folder == juce::File())
        return result;

    bool written = false;
    const auto urls = entry.urls;
    for (const auto& url : urls)
    {
        // The file is read back by the library by its own extension, so it must load as that
        // kind too (an "x.r6a" among the R9 files is read as an R6 group).
        const auto file = online::localFileForSetUrl (folder, url, (juce::uint32) modelFlags);
        const auto kind = modelFlagsFromGroupExtension (file.getFileName());
        juce::MemoryBlock bytes;
        // The order matters: a refused address or a stop request ends the test before any request
        // is made. After a stop, each remaining URL counts as failed: with three URLs and a stop
        // after the first, failedFiles is 2. The second parse is needed only when the extension
        // names a kind outside modelFlags.
        if (file == juce::File() || juce::Thread::currentThreadShouldExit()
            || ! fetchPatchSetFile (url, bytes, modelFlags)
            || ((kind & (juce::uint32) modelFlags) == 0 && ! loadsAsGroupOf (bytes, kind)))
        {
            ++result.failedFiles;
            downloadFailed();
            continue;
        }

        if (! file.getParentDirectory().createDirectory().wasOk()
            || writeFileWhole (file, bytes.getData(), bytes.getSize()).failed())
        {
            result.writeFailed = true;
            break;
        }
        written = true;

        const auto path = file.getFullPathName();
        std::unique_ptr<PatchSet> copy;
        {
            // Locked per file and after the network and write work, so a slow download does not
            // hold up readers. A new catalogue may have replaced the view since the last file;
            // this file then joins the new view.
            const juce::ScopedLock hold (onlineLock);
            if (view != nullptr)
            {
                view->forgetPatchSetsAt (path);
                if (view->addPatchSetFile (path))
                    copy = std::make_unique<PatchSet> (*view->getPatchSets().getLast());
            }
        }
        // Two URLs can lead to the same local path. The later file has replaced the earlier one,
        // so its group takes the same slot; paths and sets must keep matching indices, which is
        // why a null copy is stored as well.
        const int index = result.paths.indexOf (path);
        if (index >= 0)
        {
            result.sets.set (index, copy.release(), true);
        }
        else
        {
            result.paths.add (path);
            result.sets.add (copy.release());
        }
    }

    // Refused files alone do not spoil success: of three URLs with one refused and two written,
    // succeeded is true and failedFiles is 1. One write failure makes it false, even after earlier
    // files were written.
    result.succeeded = written && ! result.writeFailed;
    return result;
}

bool WebDirectoryManager::allFilesPresent (const DL_FileInfo* entry, juce::StringArray& existingPaths, int modelFlags) const
{
    const auto folder = viewFolder();
    if (entry == nullptr || folder == juce::File())
        return false;

    int present = 0;
    for (const auto& url : entry->urls)
    {
        const auto file = online::localFileForSetUrl (folder, url, (juce::uint32) modelFlags);
        if (file != juce::File() && file.existsAsFile())
        {
            ++present;
            existingPaths.add (file.getFullPathName());
        }
    }
    // existingPaths is filled even when the answer is false: with two of three files on disk it
    // gains those two paths, and 2 == 3 fails.
    return present == entry->urls.size();
}

void WebDirectoryManager::collectPatchSets (const DL_FileInfo* entry, juce::OwnedArray<PatchSet>& out, int modelFlags) const
{
    const auto folder = viewFolder();
    if (entry == nullptr || folder == juce::File())
        return;

    // Held for the whole loop, since the pointers from findPatchSet belong to the view and must
    // stay valid until copied. viewFolder has already released its own hold.
    const juce::ScopedLock hold (onlineLock);
    if (view == nullptr)
        return;
    for (const auto& url : entry->urls)
    {
        const auto file = online::localFileForSetUrl (folder, url, (juce::uint32) modelFlags);
        if (file == juce::File())
            continue;
        if (auto* set = view->findPatchSet (file.getFullPathName()))
            out.add (new PatchSet (*set));
    }
}
} // namespace T913
