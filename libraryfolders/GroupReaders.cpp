#include "libraryfolders/GroupReaders.h"

#include "libraryfolders/LibraryFileOps.h"
#include "libraryfolders/OrderFile.h"
#include "libraryfolders/PatchManager.h"

#include <unordered_map>

namespace T913
{
namespace
{
std::atomic<GroupReadHook> readHook { nullptr };

/** A new group filled from one read before: as a fresh read of the unchanged file makes it,
    every slot owned by the new group. */
std::unique_ptr<PatchSet> copyOfKept (const PatchSet& kept)
{
    auto copy = std::make_unique<PatchSet> (kept);
    copy->ownAllSlots();
    return copy;
}

/** The patch order of the folder's order file: the older element first, then the current one. */
void applyPatchOrder (juce::OwnedArray<PatchSet>& groups, const juce::File& folder)
{
    if (folder == juce::File())
        return;
    for (auto* path : { orderfile::kLegacyPatchListPath, orderfile::kPatchListPath })
    {
        juce::StringArray names;
        if (orderfile::readNames (folder, path, names))
        {
            orderfile::applyOrder (groups, folder, names, [] (const PatchSet& set) { return set.filePath; });
            return;
        }
    }
}
} // namespace

void setGroupReadHook (GroupReadHook hook) noexcept   { readHook.store (hook); }
GroupReadHook getGroupReadHook() noexcept             { return readHook.load(); }

//==============================================================================
FolderGroupRead::FolderGroupRead (const juce::String& path, juce::OwnedArray<PatchSet>&& keptGroups)
    : folderPath (path)
{
    kept.swapWith (keptGroups);
}

FolderGroupRead::~FolderGroupRead() = default;

void FolderGroupRead::runIfNotBegun()
{
    int expected = queued;
    if (stage.compare_exchange_strong (expected, running, std::memory_order_acq_rel))
        read();
}

void FolderGroupRead::read()
{
    // Kept groups by their file's path; a group whose file another program changed (or that was
    // never stamped by a read or write of it) is read again.
    std::unordered_map<juce::String, PatchSet*> keptByPath;
    for (auto* set : kept)
        keptByPath.emplace (set->filePath, set);

    const auto folder = libraryfiles::fileOfPath (folderPath);
    for (auto& file : libraryfiles::listFiles (folder, "*.*"))
    {
        const auto path = file.getFullPathName();
        const auto found = keptByPath.find (path);
        if (found != keptByPath.end() && PatchManager::isReusable (*found->second))
            groups.add (copyOfKept (*found->second).release());
        else if (auto set = PatchManager::loadPatchSetFile (path))
            groups.add (set.release());
    }
    applyPatchOrder (groups, folder);

    stage.store (finished, std::memory_order_release);
    done.signal();
}

void FolderGroupRead::takeGroups (juce::OwnedArray<PatchSet>& into)
{
    runIfNotBegun();
    done.wait();
    jassert (stage.load (std::memory_order_acquire) == finished);
    into.swapWith (groups);
    groups.clear();
    kept.clear();
}

void FolderGroupRead::cancel()
{
    int expected = queued;
    if (! stage.compare_exchange_strong (expected, finished, std::memory_order_acq_rel))
        done.wait();
    groups.clear();
    kept.clear();
}

//==============================================================================
class GroupReaders::Worker : public juce::Thread
{
public:
    explicit Worker (GroupReaders& o) : juce::Thread ("Pool"), owner (o) {}
    ~Worker() override   { stopThread (-1); }

    void run() override
    {
        while (auto job = owner.nextJob())
            job();
    }

private:
    GroupReaders& owner;
};

GroupReaders::GroupReaders (int threads)
{
    for (int i = juce::jmax (1, threads); --i >= 0;)
    {
        workers.push_back (std::make_unique<Worker> (*this));
        workers.back()->startThread();
    }
}

GroupReaders::~GroupReaders()
{
    stop();
}

void GroupReaders::stop()
{
    {
        const std::lock_guard<std::mutex> hold (jobsLock);
        stopped = true;
        jobs.clear();
    }
    jobsChanged.notify_all();

    // Each worker ends its running read, then itself; however long that takes, it is waited for.
    for (auto& w : workers)
        w->stopThread (-1);
}

GroupReaders::Job GroupReaders::nextJob()
{
    std::unique_lock<std::mutex> hold (jobsLock);
    jobsChanged.wait (hold, [this] { return stopped.load() || ! jobs.empty(); });
    if (stopped)
        return {};
    auto job = std::move (jobs.front());
    jobs.pop_front();
    return job;
}

void GroupReaders::queue (const std::shared_ptr<FolderGroupRead>& read)
{
    {
        const std::lock_guard<std::mutex> hold (jobsLock);
        if (stopped)
            return;
        // Only a weak claim: a folder that goes first loses nothing.
        jobs.push_back ([weak = std::weak_ptr<FolderGroupRead> (read)]
        {
            if (auto claimed = weak.lock())
                claimed->runIfNotBegun();
        });
    }
    jobsChanged.notify_one();
}

int GroupReaders::defaultThreadCount()
{
    return juce::jmax (1, juce::SystemStats::getNumCpus());
}
} // namespace T913
