#pragma once

#include <juce_core/juce_core.h>

// Look-ups of a model's effect catalogue by model flags. Every one reads only the first unit of
// the catalogue (for a family whose cells hold device effect numbers, the model's type list) and
// never fails: an empty or missing catalogue gives the neutral answer each function names. A
// family's own shorthands over these stand in its catalogue header (core/ModuleNameLoader<Name>.h).
// Safe on any thread once the catalogues are loaded (they are only read after start-up).
namespace T913
{
class EditGrid;
class ModuleNameLoader;

/** The catalogue of the family of the first model, in model-bit order, that the flags hold and
    that reaches its family's catalogue (one of the descriptor's catalogue members). Null when
    the flags hold no such model: a member outside its family's catalogue members reaches none
    on its own. Creates the empty singleton on first use. */
ModuleNameLoader* getModuleNameLoader (juce::uint32 modelFlags);

/** Device effect number of a catalogue type index: -1 for a negative index, 0 past the end of the
    catalogue's number list (also without a catalogue). */
int effectNumberOfType (juce::uint32 modelFlags, int typeIndex);

/** First visible type index whose device effect number matches; the visible count (types minus
    hidden types) when none matches. */
int typeIndexOfEffect (juce::uint32 modelFlags, int effectNumber);

/** Catalogue type index of a module of a patch grid, from the grid's effect-number cell
    grid[module][1]. A family whose cells hold type indexes gets the cell unchanged; every other
    family maps it through its catalogue; flags of no model and a module outside 0..31 give -1. */
int typeIndexOfModule (const int (&grid)[32][32], int module, juce::uint32 modelFlags);

/** As above over a row-major 32 x 32 grid; a null grid gives -1. */
int typeIndexOfModule (const int* grid, int module, juce::uint32 modelFlags);

/** As above over a patch's grid. */
int typeIndexOfModule (const EditGrid& grid, int module, juce::uint32 modelFlags);

/** Effect number of the type flagged "IsTHRU" in the catalogue of the first family the flags hold
    whose catalogue names a pass-through effect; 0 when no such family. -1 when that catalogue
    flags no type. */
int thruEffectNumberOfModel (juce::uint32 modelFlags);

/** Effect number of the type flagged "IsDefaultEfx": the effect of every module of an initial
    patch. -1 when the catalogue flags none or the model has no catalogue. */
int defaultEffectNumberOfModel (juce::uint32 modelFlags);

/** The effect number flagged "IsDefaultYPedalEfx" (the pedal module's effect in an initial
    patch) in the first catalogue, in family order, that flags one; -1 when none does. Only a
    family whose pedal unit has a default effect reads that flag. */
int defaultPedalEffectNumber();
} // namespace T913
