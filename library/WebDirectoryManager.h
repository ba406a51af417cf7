#pragma once

#include "core/PatchSet.h"
#include "libraryfolders/OnlineCatalogue.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace T913
{
/** The text of the last catalogue fetch. Written by the catalogue thread; read by others only
    once the manager's state says the fetch has ended. */
class DL_Core
{
public:
    DL_Core() = default;
    virtual ~DL_Core() = default;

    juce::String getText() const                 { return text; }
    void setText (const juce::String& newText)   { text = newText; }

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DL_Core)
};

/** What the catalogue thread tells its owner; called on that thread. */
class DL_ThreadListener
{
public:
    virtual ~DL_ThreadListener() = default;
    virtual void downloadSucceeded (const juce::String& text) = 0;
    virtual void downloadFailed() = 0;
    virtual bool isValidCatalogue (const juce::String& text) = 0;
};

/** One catalogue fetch: "Tweak & Pass Download Thread", started by its constructor. It asks the
    host's catalogue address of the model (nothing at all when the host or the model names no
    address), keeps the text in the core and tells the listener how it went. The fetch is
    bounded (connection time-out, deadline, size cap) and looks at the exit request between
    reads, so the destructor's stop and join end soon; the thread is never killed. */
class DL_Thread : public juce::Thread
{
public:
    DL_Thread (DL_Core* core, DL_ThreadListener* listener, int modelFlags, const juce::String& host);
    /** Asks the fetch to stop and waits for the thread, however long it takes. */
    ~DL_Thread() override;

    void run() override;

private:
    DL_Core* core;                  // not owned
    DL_ThreadListener* listener;    // not owned
    int modelFlags;
    juce::String host;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DL_Thread)
};

/** What one set download did; handed to the message thread, which applies it to the tree. */
struct SetDownloadResult
{
    /** At least one file was written and no file failed to be written. */
    bool succeeded = false;
    /** Files of this download that were refused (address or name), not fetched, empty, or not a
        patch group of the model: its own failure, whatever earlier downloads did. */
    int failedFiles = 0;
    /** A file could not be written: the download stopped there (the old file, if any, stays). */
    bool writeFailed = false;
    /** The files written, each once, in the order first written. */
    juce::StringArray paths;
    /** Beside each path, a copy of the group the online folder view now holds for it (null when
        the view could not read it back). The caller's to keep. */
    juce::OwnedArray<PatchSet> sets;
};

/** The online library's catalogues and downloads for one library tree. The tree starts a model's
    catalogue fetch on the message thread and waits for it (waitForCatalogue), reads copies of
    the entries, and downloads a set's files on its set-download thread (OnlineSetDownload).
    Downloaded files go to the model's folder in the Temporary area's "Online" folder
    (onlineFolder/model folder/file name), each replacing an older one whole.

    The state is the catalogue fetch's: Done once a catalogue is read, Failed when a fetch or a
    check failed (a failed file of a set download also sets it), Busy while a fetch runs. The
    entries and the online folder view (the groups written since the last catalogue) are
    replaced by each successful fetch and touched only under the online lock, by whichever
    thread: nothing outside holds a pointer into them, every reader gets copies. */
class WebDirectoryManager : public DL_ThreadListener
{
public:
    enum State { Done = 0, Failed = 1, Busy = 2 };

    /** The message box text of a catalogue or set download that failed. */
    static constexpr const char* kNotConnectKey = "Tree/Online/Notconnect";
    /** The message box text when the settings name no server of the online library. */
    static constexpr const char* kNoAddressKey = "Tree/Online/NoAddress";

    /** `hostSource` names the server (the settings' onlineHost), asked at each start on the
        message thread; none or an empty answer: nothing is requested and fetches fail. */
    explicit WebDirectoryManager (std::function<juce::String()> hostSource = {});
    /** Stops a running catalogue fetch and joins its thread, then deletes the rest. */
    ~WebDirectoryManager() override;

    /** Begins a catalogue fetch for the model: waits for the previous one's thread to end (its
        reads are bounded), then sets Busy and starts a new thread. Message thread. */
    void start (int modelFlags);

    State getState() const noexcept                  { return (State) state.load (std::memory_order_acquire); }

    /** Waits, without dispatching messages, until the fetch begun by the last start has ended or
        `timeoutMs` has passed; the state then (Busy after a time-out). Message thread. */
    State waitForCatalogue (int timeoutMs);

    /** Copies of the entries of the last successful fetch, in catalogue order. Any thread. */
    juce::Array<DL_FileInfo> getEntries() const;

    /** Downloads the entry's files in order (set-download thread; blocks). A URL whose address or
        local name is refused, whose read fails or whose body is empty or no patch group of the
        model (and of the kind its file name says) counts as a failed file and is skipped; each
        other file replaces the one at its local path whole and takes its place in the online
        folder view. A file that cannot be written ends the download. Nothing at all before the
        first successful catalogue fetch. */
    SetDownloadResult downloadPatchSet (const DL_FileInfo& entry, int modelFlags);

    /** True when the local file of every URL of the entry exists (so also for an entry without
        URLs); their paths are appended to `existingPaths`. False for a null entry, before the
        first successful catalogue fetch, and for a URL that may not be stored. Message thread. */
    bool allFilesPresent (const DL_FileInfo* entry, juce::StringArray& existingPaths, int modelFlags) const;

    /** Appends a copy of every group of the online folder view that holds a file of the entry. */
    void collectPatchSets (const DL_FileInfo* entry, juce::OwnedArray<PatchSet>& out, int modelFlags) const;

    /** The model's folder below the Online folder; empty before the first successful catalogue
        fetch and for flags of no model. */
    juce::String localFolderFor (int modelFlags) const;

    /** Reads the whole body of a set file and checks that it loads as a patch group of the model
        (through the program's guarded XML reader). Any thread; blocks. */
    static bool fetchPatchSetFile (const juce::String& url, juce::MemoryBlock& data, int modelFlags);

    // DL_ThreadListener: the catalogue thread's reports.
    void downloadSucceeded (const juce::String& text) override;
    void downloadFailed() override;
    bool isValidCatalogue (const juce::String& text) override;

private:
    class OnlineFolderView;

    void finishCatalogue (State);
    /** The Online folder of the current view; an empty File when there is none. */
    juce::File viewFolder() const;

    std::function<juce::String()> hostSource;
    std::atomic<int> state { Busy };
    juce::WaitableEvent catalogueEnded { true };
    DL_Core core;
    std::unique_ptr<DL_Thread> thread;
    /** Set by start before the thread runs, read by it. */
    juce::File onlineFolder;

    /** The online lock: the entries and the online folder view. */
    mutable juce::CriticalSection onlineLock;
    juce::OwnedArray<DL_FileInfo> entries;
    std::unique_ptr<OnlineFolderView> view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebDirectoryManager)
};
} // namespace T913
