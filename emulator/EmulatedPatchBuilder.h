#pragma once

#include "core/EditBuf.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace T913
{
struct EmulatedModelInfo;

/** Makes the patches an emulated pedal's memory starts with, so that no two slots are alike:
    each slot has a name of its own and its own effect types, every effect parameter at its
    type's default (as the editor writes it when the type is chosen), and some units switched on.

    The types come from the model's catalogue in the install folder, and only the ones that the
    pedal's firmware text plays (the model's firmware-limit file), that a type change offers (no
    hidden types, no expression-pedal types in an ordinary unit) and that the pedal has room for
    (the R4 family's fixed type counts). The defaults come from each type's layout. The pedal,
    foot-switch and assign units keep what the model's initial patch holds.

    Deterministic: the same model, firmware and install folder give the same memory. Without an
    install folder (or without the model's catalogue) the slots keep the initial patch's units
    and differ by name only. Reads files when made; build() reads none. Not thread-safe. */
class EmulatedPatchBuilder
{
public:
    /** `initialPatch` is the model's initial patch as the pedal's dump carries it. */
    EmulatedPatchBuilder (const EmulatedModelInfo& model, const EditBuf& initialPatch);

    /** The patch of a slot of an area (0 the user area, 1 the R4 family's preset area). */
    EditBuf build (int area, int slot) const;

    /** True when the model's catalogue was found, so that the types vary from slot to slot. */
    bool hasCatalogue() const noexcept            { return ! units.empty(); }

    /** The patch name of a slot: a sound's name and the slot's number, cut to `nameLength`. */
    static juce::String nameOfSlot (int area, int slot, int nameLength);

private:
    /** One type a unit may hold: the number its grid cell carries and the type's defaults of
        parameters 2 and up. */
    struct TypeChoice
    {
        int effectNumber = 0;
        std::vector<int> defaults;
    };

    /** One unit whose type varies: its grid module, the last parameter its type's defaults are
        written to (1: the type only) and the types it may hold. */
    struct VariedUnit
    {
        int module = 0;
        int lastParam = 1;
        std::vector<TypeChoice> choices;
    };

    const int modelId;
    const int slotsPerArea;
    const EditBuf initial;
    std::vector<VariedUnit> units;
};
} // namespace T913
