#pragma once

#include "libraryfolders/DirectoryManager.h"

namespace T913
{
/** The two library roots: the PC library ("patchgroup") and the downloaded online library
    ("Temporary/Online"). The controller holds one by value for its whole life and scans both
    once while it is constructed. Message thread.
*/
class DirectoryManagerFactory
{
public:
    /** Both roots empty. */
    DirectoryManagerFactory();
    /** The online root goes first, then the local root (the reverse of declaration order). */
    virtual ~DirectoryManagerFactory();

    /** Points the roots at their folders, without creating them, and rescans both; a missing
        folder gives an empty root. */
    void scanRoots();

    DirectoryManager* getLocalRoot() noexcept    { return &localRoot; }
    DirectoryManager* getOnlineRoot() noexcept   { return &onlineRoot; }

private:
    DirectoryManager localRoot;
    DirectoryManager onlineRoot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectoryManagerFactory)
};
} // namespace T913
