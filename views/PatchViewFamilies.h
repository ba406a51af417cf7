#pragma once

#include "views/LaderchartComponent.h"
#include "views/RadarchartHeader.h"
#include "base/ModelTables.h"

#include <memory>
#include <vector>

namespace T913
{
/** How the sort table shows a family's effect units. */
enum class SortUnitColumns
{
    fixedModules,   // one column per fixed module, named after it
    chainUnits,     // one column per unit of the chain, in the chain's order
    modelPolicy,    // the columns and cells the model's policy object gives
    none            // flags of no model: no unit columns
};

/** What the patch views know of one model family: the objects they make for it and the facts
    they act on, each named for what it means. Each family defines its own in its tile's file
    (LaderchartComponent<family>.cpp); PatchViewFamilies.cpp lists them. Constant data; any
    thread (the objects are made on the message thread). */
struct PatchViewFamily
{
    ModelLayout layout;
    /** A ladder-chart tile of a patch of the family. */
    std::unique_ptr<LaderchartComponent> (*makeTile) (const PatchData& patch, LaderChartComponentListener* listener);
    /** The header row above the chart's tiles; null when the family's chart has none. */
    std::unique_ptr<RadarchartHeader> (*makeChartHeader)();
    SortUnitColumns sortUnitColumns;
    /** The family's editor keeps an edited patch to itself until the pointer leaves it, so the
        views write it back before a pick or a drag, wherever the shown group comes from. */
    bool editorHoldsEditedPatch;
    /** With the global flag set, a pick of another tile writes the left patch back and shows it
        again, wherever the shown group comes from. */
    bool leavesPatchWithGlobalFlag;
};

/** Every family the views show, in the model-bit order of their first models. */
const std::vector<const PatchViewFamily*>& patchViewFamilies();

// The views ask these with a group's model flags. Where the flags hold models of several
// families, the first family in the list above that holds one answers, and a fact holds when any
// of those families has it.

/** The first family that holds one of the flags' models; null for flags of no model. */
const PatchViewFamily* patchViewFamilyOf (juce::uint32 modelFlags) noexcept;

/** How the sort table shows the units of patchViewFamilyOf (flags); none for flags of no model. */
SortUnitColumns sortUnitColumnsOf (juce::uint32 modelFlags) noexcept;

/** PatchViewFamily::editorHoldsEditedPatch of a family of the flags. */
bool editorHoldsEditedPatch (juce::uint32 modelFlags) noexcept;

/** PatchViewFamily::leavesPatchWithGlobalFlag of a family of the flags. */
bool leavesPatchWithGlobalFlag (juce::uint32 modelFlags) noexcept;

/** The chart header of the first family of the flags that has one; null when none has. */
std::unique_ptr<RadarchartHeader> makeChartHeaderOf (juce::uint32 modelFlags);
} // namespace T913
