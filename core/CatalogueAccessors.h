#pragma once

#include <juce_core/juce_core.h>

// Look-ups of a model's effect catalogue by model flags. Every one reads only the first unit of
// the catalogue (for the R6, L6, R9 and R6v2 family the model's type list) and never fails: an
// empty or missing catalogue gives the neutral answer each function names. Safe on any thread
// once the catalogues are loaded (they are only read after start-up).
namespace T913
{
class EditGrid;
class ModuleNameLoader;

/** The catalogue of a model family; first match: 0x001 or 0x002 R4, 0x004 R6, 0x038 R4,
    0x040 L6, 0x080 R9, 0x100 R6v2 family. Null for anything else (0x200 alone included: the
    R6v2 family is asked for with 0x100 or 0x300). Creates the empty singleton on first use. */
ModuleNameLoader* getModuleNameLoader (juce::uint32 modelFlags);

/** Device effect number of a catalogue type index: -1 for a negative index, 0 past the end of the
    catalogue's number list (also without a catalogue). */
int effectNumberOfType (juce::uint32 modelFlags, int typeIndex);

/** First visible type index whose device effect number matches; the visible count (types minus
    hidden types) when none matches. */
int typeIndexOfEffect (juce::uint32 modelFlags, int effectNumber);

int effectNumberOfTypeR6 (int typeIndex);     // model flags 0x004
int typeIndexOfEffectR6 (int effectNumber);
int effectNumberOfTypeL6 (int typeIndex);     // model flags 0x040
int typeIndexOfEffectL6 (int effectNumber);
int effectNumberOfTypeR9 (int typeIndex);     // model flags 0x080
int typeIndexOfEffectR9 (int effectNumber);
int effectNumberOfTypeR6v2 (int typeIndex);   // model flags 0x100
int typeIndexOfEffectR6v2 (int effectNumber);

/** Catalogue type index of a module of a patch grid, from the grid's effect-number cell
    grid[module][1]. The R4 family stores type indexes there and gets the cell unchanged; R6, L6,
    R9 and the R6v2 family map it through their catalogue; other flags and a module outside
    0..31 give -1. */
int typeIndexOfModule (const int (&grid)[32][32], int module, juce::uint32 modelFlags);

/** As above over a row-major 32 x 32 grid; a null grid gives -1. */
int typeIndexOfModule (const int* grid, int module, juce::uint32 modelFlags);

/** As above over a patch's grid. */
int typeIndexOfModule (const EditGrid& grid, int module, juce::uint32 modelFlags);

/** Effect number of the type flagged "IsTHRU" in the R9 catalogue (bit 0x080) or the R6v2-family
    catalogue (mask 0x300); 0 for other models. -1 when that catalogue flags no type. */
int thruEffectNumberOfModel (juce::uint32 modelFlags);

/** Effect number of the type flagged "IsDefaultEfx": the effect of every module of an initial
    patch. -1 when the catalogue flags none or the model has no catalogue. */
int defaultEffectNumberOfModel (juce::uint32 modelFlags);

/** The R9 catalogue's effect number flagged "IsDefaultYPedalEfx" (the R9 pedal module's effect
    in an initial patch); -1 when none. */
int defaultPedalEffectNumber();
} // namespace T913
