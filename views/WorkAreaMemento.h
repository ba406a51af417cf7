#pragma once

#include "core/Memento.h"
#include "core/PatchSet.h"

#include <memory>

namespace T913
{
/** One snapshot of the work area's history: a copy of the shown group (null when nothing was
    shown) and the index of the patch that was current. */
struct WorkAreaMementoData
{
    int currentIndex = 0;
    std::unique_ptr<PatchSet> set;

    /** The bytes the snapshot holds (the group's slots and their grids), for the history's cost. */
    size_t byteSize() const noexcept;
};

/** The patch-view area's history of the shown group; no limit on its length. */
using WorkAreaHistory = MementoCareTaker<WorkAreaMementoData>;

/** Whether a snapshot's group may replace the shown group in place: same model and the same
    number of slots and patches. Anything else belongs to another group (it would overrun the
    shown one or take over another group's file path). */
bool snapshotFitsGroup (const PatchSet& snapshot, const PatchSet& shown) noexcept;
} // namespace T913
