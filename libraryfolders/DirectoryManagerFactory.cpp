/*
 * Makes the optional group readers, hands the same set to both library roots and scans the local
 * root before the online one.
 */
#include "libraryfolders/DirectoryManagerFactory.h"

#include "base/AppPaths.h"

namespace T913
{
DirectoryManagerFactory::DirectoryManagerFactory (int readerThreads)
{
    if (readerThreads > 0)
        readers = std::make_unique<GroupReaders> (readerThreads);
    // Set before scanRoots, because a rescan queues its reads on these readers; with
    // `readerThreads` 0 both roots get null.
    localRoot.setGroupReaders (readers.get());
    onlineRoot.setGroupReaders (readers.get());
}

DirectoryManagerFactory::~DirectoryManagerFactory() = default;

void DirectoryManagerFactory::stopReads()
{
    if (readers != nullptr)
        readers->stop();
}

void DirectoryManagerFactory::scanRoots()
{
    localRoot.setFolderPath (AppPaths::getPatchGroupFolder (false).getFullPathName());
    localRoot.rescan();
    onlineRoot.setFolderPath (AppPaths::getOnlineFolder (false).getFullPathName());
    onlineRoot.rescan();
}
} // namespace T913
