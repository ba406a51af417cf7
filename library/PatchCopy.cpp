/*
 * Copies patch contents in layers. The group copy runs the patch copy slot by slot, and the patch
 * copy converts a private duplicate when the models differ, then passes it to the locked buffer
 * copy. The detailed copy adds the name and, under conditions, the version.
 */
#include "library/PatchCopy.h"

#include "controller/ControllerCalls.h"
#include "base/ModelTables.h"
#include "base/ControllerCommands.h"
#include "controller/InstController.h"
#include "core/PatchSet.h"

namespace T913
{
void copyEditBufContents (EditBuf& target, const EditBuf& source)
{
    copyEditBufLocked (source, target);
}

void copyPatchInto (InstController& controller, PatchData& target, const PatchData& source)
{
    // Conversion rewrites this duplicate, so the caller's source keeps its own model flags and
    // grid.
    PatchData copy (source);
    // A patch that names no model (a stand-alone copy) is taken as it is.
    if (copy.modelFlags != 0 && target.modelFlags != 0 && ! shareModel (copy.modelFlags, target.modelFlags))
    {
        ControllerCalls (controller).convertPatch (copy, copy.modelFlags, target.modelFlags);
        copy.modelFlags = target.modelFlags;
    }
    copyEditBufLocked (copy, target);
}

void copyPatchWithDetails (InstController& controller, PatchData& target, const PatchData& source, bool skipVersion)
{
    copyPatchInto (controller, target, source);

    juce::String name;
    {
        const juce::ScopedLock hold (source.editBuf.lock);
        name = source.editBuf.name;
    }
    {
        // The source's lock is already released here, so the two locks are not nested by this
        // step.
        const juce::ScopedLock hold (target.editBuf.lock);
        target.editBuf.name = name;
    }
    if (! skipVersion && shareModel (source.modelFlags, target.modelFlags))
        target.version = source.version;
}

void copyAllPatches (InstController& controller, PatchSet* target, const PatchSet* source)
{
    if (target == nullptr || source == nullptr)
        return;
    // Groups of two models may differ in size (an R9 holds 297 patches, the others 100).
    const int count = juce::jmin (source->getCount(), target->getNumSlots(), source->getNumSlots());
    // With 40 patches in a source of 100 slots and a target of 297, count is 40 and target slots
    // 40 to 296 stay as they were.
    for (int i = 0; i < count; ++i)
        copyPatchInto (controller, *target->getPatch (i), *source->getPatch (i));
}
} // namespace T913
