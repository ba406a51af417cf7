#pragma once

#include <juce_core/juce_core.h>

// How the tree copies patch contents between patches and groups: only grid and name move, and a
// patch of another model is converted for the target's model first. Message thread.
namespace T913
{
class EditBuf;
class InstController;
class PatchData;
class PatchSet;

/** Grid and name of the source into the target, under both edit-buffer locks in the one lock
    order of whole-buffer copies (the source's first). */
void copyEditBufContents (EditBuf& target, const EditBuf& source);

/** A copy of the source, converted to the target's model when the two share no model bit
    (controller command 157), then its grid and name into the target. */
void copyPatchInto (InstController& controller, PatchData& target, const PatchData& source);

/** copyPatchInto, then the name once more; unless skipVersion, and when the two models share a
    bit, the version text too. */
void copyPatchWithDetails (InstController& controller, PatchData& target, const PatchData& source, bool skipVersion);

/** copyPatchInto for every slot both groups have; nothing when either is null. */
void copyAllPatches (InstController& controller, PatchSet* target, const PatchSet* source);
} // namespace T913
