#pragma once

#include "core/RadarchartTable.h"
#include "base/ModelFamily.h"

#include <juce_core/juce_core.h>

#include <memory>

// The five values of a patch's ladder-chart pentagon, per model family. The R4 family computes
// them from fixed tables and the R4 catalogue's parameter value lists; R6, L6, R9 and the R6v2
// family from their chart table (core/RadarchartTable.h), one shared copy per family.
//
// Every number that comes from a patch, a catalogue or a table file is outside input here: a unit
// whose type has no row, a row too short, a value outside its list and a coefficient that is no
// finite number all add nothing (or their documented stand-in), and no index ever leaves its
// table or grid.
namespace T913
{
class EditBuf;
class ModuleNameLoader;

/** The axes, in the order of a chart table row's columns and of a coefficient list. */
enum class ChartAxis { drive = 0, comp, efx, air, scoop };
constexpr int kNumChartAxes = 5;

/** A value as the pentagon draws it: within 0..1; a NaN gives 0. */
float clampChartValue (float value) noexcept;

//==============================================================================
/** A family whose values come from its chart table. */
struct ChartTableFamily
{
    juce::uint32 modelFlags;        // the models of the family
    juce::uint32 tableFlags;        // the model folder its table is read from
    int units;                      // units 0 .. units - 1 count
    int exclusionModule, exclusionParam;   // grid[module][param]: bit k leaves unit k out
    bool scaled;                    // the values are multiplied by the coefficients
    int (*typeIndexOfEffect) (int effectNumber);
};

/** A chart row of the family of a wire layout: its models, catalogue and chain units come from
    the family, the exclusion word and the scaling from its chart table. Each table-driven family
    gives its row in its own file, through its parts (core/ModelFamilyParts.h). */
constexpr ChartTableFamily chartTableRowOf (ModelLayout layout, int exclusionModule, int exclusionParam, bool scaled,
                                            int (*typeIndexOfEffect) (int)) noexcept
{
    const auto& family = *modelFamilyOfLayout (layout);
    return { family.members, family.catalogueFlags, effectUnitsOfModel (family.members),
             exclusionModule, exclusionParam, scaled, typeIndexOfEffect };
}

/** The table-driven family of the first model of the flags that has one (R6, L6, R9, the R6v2
    family); null for the R4 family and for flags of no model. */
const ChartTableFamily* chartTableFamilyOf (juce::uint32 modelFlags) noexcept;

/** One axis of a patch of a table-driven family, before clamping: the sum, over the family's
    units that are on and not left out by the exclusion word, of the axis column of the row of
    each unit's type index, in tenths; for R9 and the R6v2 family times the axis coefficient (no
    coefficient: 0). A type index outside the rows, a short row and a missing coefficient add 0. */
float tableChartValue (const EditBuf& patch, const ChartTableFamily& family, ChartAxis axis,
                       const RadarchartTable& table);

/** One axis of an R4-family patch, before clamping, from the fixed tables and the value lists of
    the R4 catalogue. A module counts only when its on word is exactly 1; a type at or past the
    module's type count, or negative, counts as type 0; a parameter outside its list counts 0.01. */
float r4ChartValue (const EditBuf& patch, ChartAxis axis, const ModuleNameLoader& r4Catalogue);

//==============================================================================
/** The chart tables of the table-driven families, one shared set per family for the whole run.
    A family's rows (and, for the scaled families, its coefficients) are read from its file only
    while they are empty, so a missing file is looked for again by the next `ensure`, and a table
    once read is never read again. Tables hand out immutable snapshots: a value computed from one
    never sees a table change half-way.

    Any thread; the one lock (controller/LOCKS.md) is held only to read or swap a table. */
namespace ChartTables
{
    /** Reads what of the family's table is still empty; then current. */
    std::shared_ptr<const RadarchartTable> ensure (const ChartTableFamily& family);
    /** The family's table as it stands, without reading (an empty table before the first read). */
    std::shared_ptr<const RadarchartTable> current (const ChartTableFamily& family);
    /** Forgets every table, so that the next ensure reads the files again (tests, fuzzing). */
    void reset();
}
} // namespace T913
