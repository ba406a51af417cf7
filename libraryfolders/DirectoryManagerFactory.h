#pragma once

#include "libraryfolders/DirectoryManager.h"

namespace T913
{
/** The two library roots: the PC library ("patchgroup") and the downloaded online library
    ("Temporary/Online"). The controller holds one by value for its whole life and scans both
    once while it is constructed. Message thread.

    The roots' groups are read by the factory's readers (one worker per core) while the start
    goes on; whoever looks at a folder's groups first takes them from its read (PatchManager).
*/
class DirectoryManagerFactory
{
public:
    /** Both roots empty; `readerThreads` workers read their groups (0: none, every read at once
        on the scanning thread). */
    explicit DirectoryManagerFactory (int readerThreads = GroupReaders::defaultThreadCount());
    /** The online root goes first, then the local root (the reverse of declaration order), each
    ending its reads; then the readers stop. */
    virtual ~DirectoryManagerFactory();

    /** Points the roots at their folders, without creating them, and rescans both; a missing
        folder gives an empty root. */
    void scanRoots();

    /** Ends the readers' work: queued reads are dropped, running ones finish first. The program's
        end calls it before it deletes what a read uses (the effect catalogues). Message thread. */
    void stopReads();

    DirectoryManager* getLocalRoot() noexcept    { return &localRoot; }
    DirectoryManager* getOnlineRoot() noexcept   { return &onlineRoot; }

private:
    /** Declared first: it outlives the roots, whose reads it may still hold queued. */
    std::unique_ptr<GroupReaders> readers;
    DirectoryManager localRoot;
    DirectoryManager onlineRoot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectoryManagerFactory)
};
} // namespace T913
