#pragma once

// The groups of the kill loop: the writer writes them over and over in two versions, the test
// knows both versions' bytes. Shared by the writer program and the test, so that they agree.
#include "core/PatchSet.h"
#include "base/ModelTables.h"

#include <juce_core/juce_core.h>

namespace killloop
{
struct Group { const char* relativePath; juce::uint32 flags; };

/** A full R9 group (the largest file the library writes) and a group one folder down. */
inline constexpr Group kGroups[] = {
    { "Live.r9a",      T913::kModelR9 },
    { "Sub/Small.r6a", T913::kModelR6 },
};

/** The group in version 0 or 1: the two differ in every patch's name, so every write changes
    the whole file. */
inline T913::PatchSet makeVersion (const Group& group, int version)
{
    T913::PatchSet set (group.flags);
    set.name = version == 0 ? "Old" : "New";
    for (int i = 0; i < set.getCount(); ++i)
        if (auto* patch = set.getPatch (i))
            patch->editBuf.name = (version == 0 ? "Old " : "New ") + juce::String (i);
    return set;
}
} // namespace killloop
