#pragma once

#include "core/PatchData.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace T913
{
class TypeLib;

/** A conversion table of device effect numbers: index = source number, value = target number.
    Filled from the target model's resource folder on first use; a missing file leaves it empty
    and is tried again at the next use. The three program-wide tables are used on the message
    thread only and carry no lock.
*/
class EfxTypeNumberConverer
{
public:
    /** Reads "<model resource folder>/<fileName>": the root's first "Element" child and every
        following sibling, each one's integer text appended in order. False (and the table empty)
        when the file is missing; logged. */
    bool loadTable (const juce::String& fileName, juce::uint32 targetFlags);

    bool isEmpty() const noexcept                 { return table.isEmpty(); }
    /** Loads the table when it is empty and has not been tried yet in the current
        ConversionTableScope; true when it holds entries afterwards. */
    bool loadUnlessTried (const juce::String& fileName, juce::uint32 targetFlags);
    /** The target number of a source number; 0 outside the table (negative numbers included). */
    int lookUp (int sourceNumber) const noexcept  { return table[sourceNumber]; }
    void clear()                                  { table.clearQuick(); }

    juce::Array<int> table;
    /** An attempt that left the table empty, inside the current scope. */
    bool tried = false;
};

/** While one of these lives, a conversion table that could not be read (missing, unreadable or
    empty) is not read again: a group load that converts a hundred patches tries each file once
    and logs once, and every effect number then maps as with a missing table. Scopes nest; when
    the outermost one ends, the next use tries the files again. Every conversion opens one of
    its own; a group load opens one around all of its patches. Any thread: scopes of several
    threads take turns (a scope holds the tables' lock for its life). */
class ConversionTableScope
{
public:
    ConversionTableScope() noexcept;
    ~ConversionTableScope();

    JUCE_DECLARE_NON_COPYABLE (ConversionTableScope)
};

/** Maps a source device effect number to the target model's: R6 -> R9, R6Q -> R9 and
    R6 -> R6v2 family through their tables, every other pair unchanged. A number above the source
    catalogue's highest gives the target's "THRU" effect; a number the table does not hold (a
    missing table included) gives 0. */
int convertEffectNumber (int effectNumber, juce::uint32 targetFlags, juce::uint32 sourceFlags);

/** Rebuild `destination` as a patch of the target model from `source`: the target's initial
    cells, the effect modules with converted numbers and the patch-level values in the new layout.
    Each refuses (false, destination untouched) when the source's model flags lack the source bit.
    The destination's name and other cells are kept, and its model flags are not changed. */
bool convertPatchR6ToR9 (PatchData& destination, const PatchData& source);
bool convertPatchR6QToR9 (PatchData& destination, const PatchData& source);
bool convertPatchR6ToR6Q (PatchData& destination, const PatchData& source);

/** Picks the conversion by target (R9: by the source's model flags; R6v2 family: from R6). False
    for any other pair. */
bool convertPatchForModel (PatchData& destination, juce::uint32 targetFlags, const PatchData& source);

/** The R6v2 total panel's address map: (6,2)->(6,0), (6,7)->(6,2), (6,4)->(6,4), (6,5)->(6,5).
    False (outputs untouched) for any other pair. Any thread. */
bool mapTotalParamR6v2 (int module, int param, int& mappedModule, int& mappedParam);

/** A pedal target code: module code in bits 4..7, parameter in bits 0..3. */
void unpackPedalTarget (int code, int& moduleCode, int& param) noexcept;

/** A loaded effect-type library for the effect in a module of the model; null when the model has
    no catalogue or the library cannot be made. */
std::unique_ptr<TypeLib> createTypeLibOfEffect (juce::uint32 modelFlags, int module, int effectNumber);

/** Forgets the loaded conversion tables and firmware-limit lists, so that the next use reads the
    files again (tests that switch install folders). Message thread. */
void resetConversionTables();
} // namespace T913
