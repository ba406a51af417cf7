#pragma once

#include "core/PatchSet.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace T913
{
/** The reading of one library folder's patch groups (the patch-group scan): its group files
    listed, each loaded, or taken from a group read before when its file is unchanged, then the
    folder's patch order applied.

    The read runs once, on whichever thread comes first: a worker of GroupReaders, or the thread
    that needs the groups (the message thread, through takeGroups). Until it is done the groups
    it makes are its own; takeGroups hands them over whole. No lock: the stage is an atomic, and
    a thread that finds the read running on another waits for its end holding nothing.

    Groups are made and read on the reading thread but deleted only by the owner's thread: the
    groups kept from before (views hold weak references to them) and, after a cancel, the groups
    read, go with this object, which the worker never holds. */
class FolderGroupRead
{
public:
    /** `kept`: the groups read before from files of this folder, to be taken again where their
        file is unchanged. */
    FolderGroupRead (const juce::String& folderPath, juce::OwnedArray<PatchSet>&& kept);
    ~FolderGroupRead();

    /** Reads the folder unless the read has begun elsewhere. Any thread. */
    void runIfNotBegun();

    /** The groups in the folder's order: read here when no thread has begun, else waited for.
        Call once; the owner's thread. */
    void takeGroups (juce::OwnedArray<PatchSet>& into);

    /** Reads here unless the read has begun elsewhere, then waits at most `ms` for its end;
        true when it is done. */
    bool finishWithin (int ms)   { runIfNotBegun(); return done.wait (ms); }

    /** True once the read is done (the groups wait to be taken). Any thread. */
    bool isFinished() const noexcept   { return stage.load (std::memory_order_acquire) == finished; }

    /** The groups are not needed: a read not begun never runs; one running is waited for; every
        group goes here. The owner's thread. */
    void cancel();

private:
    enum Stage { queued, running, finished };
    void read();

    const juce::String folderPath;
    juce::OwnedArray<PatchSet> kept;
    juce::OwnedArray<PatchSet> groups;
    std::atomic<int> stage { queued };
    juce::WaitableEvent done { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderGroupRead)
};

/** The worker threads ("Pool") that read library folders while the program goes on. The
    library roots share one set, which their owner makes; a folder without readers reads its
    groups at once on its own thread. Stopped and joined when deleted: each queued read then
    stays for its folder to run or cancel. A worker is always joined, never cut off after a
    time: on a busy machine a new worker may not have run at all yet when the set is deleted. */
class GroupReaders
{
public:
    /** `threads` workers (at least one). */
    explicit GroupReaders (int threads);
    ~GroupReaders();

    /** Queues the read; it holds only a weak claim, so a folder that goes first loses nothing.
        After stop() nothing is queued: whoever looks at the folder reads it then. */
    void queue (const std::shared_ptr<FolderGroupRead>& read);

    /** Drops the queued reads and waits for the running ones to end; no read runs afterwards.
        For the program's end, before the catalogues that a read uses are deleted. */
    void stop();
    bool isStopped() const noexcept   { return stopped.load(); }

    /** The count the library uses: one per processor core. */
    static int defaultThreadCount();

private:
    class Worker;
    using Job = std::function<void()>;

    /** On a worker: the next job, or none once the set is stopped. */
    Job nextJob();

    std::atomic<bool> stopped { false };
    std::mutex jobsLock;                   // leaf: guards the queue; no job runs under it
    std::condition_variable jobsChanged;
    std::deque<Job> jobs;
    std::vector<std::unique_ptr<Worker>> workers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupReaders)
};

/** A test seam: called with the path of every group file before it is read (counted reads, a
    read held until a test lets it go). Null by default. Any thread; set it while no scan runs. */
using GroupReadHook = void (*) (const juce::String& path);
void setGroupReadHook (GroupReadHook hook) noexcept;
GroupReadHook getGroupReadHook() noexcept;
} // namespace T913
