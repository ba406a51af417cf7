/*
 * Answers numbered commands about a model's patches through a policy object chosen by model
 * family. dispatchGlobalObjCommand finds the policy from the model flags, then casts one untyped
 * pointer to the type the command expects and passes on up to three integers. The GlobalObj
 * methods here are neutral answers: no change, a null result or -1. GlobalObjUnitPolicy has its
 * own versions of three of them, steered by its rules: header columns for the effect units, the
 * cells of a patch's row under the same column ids, and the index of a bank and program.
 */
#include "core/GlobalObj.h"

#include "core/CatalogueAccessors.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchConverter.h"
#include "core/PatchData.h"
#include "core/ViewStrategyFactory.h"
#include "core/ModelFamilyParts.h"
#include "base/ControllerCommands.h"
#include "base/LazySingleton.h"
#include "base/ModelTables.h"

namespace T913
{
namespace
{
constexpr int kProgramsPerBank = kR9PatchesPerBank;   // the unit models number slots as the R9 banks do

/** The display name a catalogue lists for a unit's effect; empty when the catalogue has no such
    unit or type (a short or missing catalogue, an effect number it does not know). */
juce::String unitEffectName (const PatchData& patch, int unit, juce::uint32 catalogueFlags)
{
    const auto* loader = getModuleNameLoader (catalogueFlags);

    if (loader == nullptr)
        return {};

    const auto* node = loader->getUnit (unit);

    if (node == nullptr)
        return {};

    const int typeIndex = typeIndexOfModule (patch.editBuf.grid, unit, catalogueFlags);

    // A negative index and one past the end of the list both give an empty name, so a short
    // catalogue never leads to a read outside it.
    if (! juce::isPositiveAndBelow (typeIndex, node->displayNames.size()))
        return {};

    return node->displayNames[typeIndex];
}

} // namespace

//==============================================================================
void GlobalObj::addEffectColumns (juce::XmlElement*, int, int, bool) {}

int GlobalObj::fillEffectNameCells (InstContDirectCall_SortCreateTableData*)   { return -1; }

void GlobalObj::convertPatch (PatchData*, juce::uint32) {}

void GlobalObj::createTableState (TableState** out)
{
    // Storing null gives the caller's pointer a defined value although nothing is created.
    if (out != nullptr)
        *out = nullptr;
}

void GlobalObj::createRowDataSorter (int, bool, RowDataSorter** out)
{
    if (out != nullptr)
        *out = nullptr;
}

int GlobalObj::patchIndexOf (int, int, int*)   { return -1; }

void GlobalObj::createRadarchartState (RadarchartState** out)
{
    if (out != nullptr)
        *out = nullptr;
}

//==============================================================================
void GlobalObjUnitPolicy::addEffectColumns (juce::XmlElement* header, int firstColumnId, int width, bool reversed)
{
    if (header == nullptr)
        return;

    const int unitCount = rules.unitCount;

    for (int i = 0; i < unitCount; ++i)
    {
        // Only the titles run backwards; the ids still ascend. With 6 units reversed, the first
        // column is "EFFECT 6" with id firstColumnId and the last is "EFFECT 1" with firstColumnId
        // + 5.
        const int titleNumber = reversed ? unitCount - i : i + 1;
        auto* column = header->createNewChildElement ("COLUMN");
        column->setAttribute ("Title", "EFFECT " + juce::String (titleNumber));
        column->setAttribute ("ColumnId", firstColumnId + i);
        column->setAttribute ("Width", width);
    }
}

// Returns 0 once the row is filled, and -1 with the row untouched when the record is incomplete or
// the filter rejects the patch.
int GlobalObjUnitPolicy::fillEffectNameCells (InstContDirectCall_SortCreateTableData* record)
{
    if (record == nullptr || record->patch == nullptr || record->row == nullptr)
        return -1;

    juce::StringArray names;
    juce::Array<int> effectNumbers;

    for (int u = 0; u < rules.unitCount; ++u)
    {
        names.add (unitEffectName (*record->patch, u, rules.modelFlags));
        effectNumbers.add (record->patch->editBuf.grid[u][1]);
    }

    // Tests the effect number, not the on/off word in grid[u][0], so a unit that is switched off
    // but holds an effect still counts.
    const auto isOn = [&] (int u)
    {
        return effectNumbers[u] != 0 || (rules.customCountsAsOn && names[u] == "CUSTOM");
    };

    if (record->filterName.isNotEmpty())
    {
        bool matches = false;

        // One unit that is on and carries exactly the filter's name is enough; the same name on a
        // unit that is not on does not count.
        for (int u = 0; u < rules.unitCount && ! matches; ++u)
            matches = names[u] == record->filterName && isOn (u);

        if (! matches)
            return -1;
    }

    // The attribute names are the column ids as decimals: the sort view's sorters look the
    // cells up by them.
    for (int i = 0; i < rules.unitCount; ++i)
    {
        juce::String cell;

        if (record->reversed)
        {
            // Mirrors the reversed titles: with 6 units, column 0 reads unit 5, which is "EFFECT
            // 6".
            const int u = rules.unitCount - 1 - i;

            if (isOn (u))
                cell = names[u];
        }
        else
        {
            const bool none = names[i] == "None" || (rules.yPedalNoneIsEmpty && names[i] == "YP-None");

            if (! none && isOn (i))
                cell = names[i];
        }

        // An empty cell is written too, so every unit column has its attribute.
        record->row->setAttribute (juce::String (record->firstColumnId + i), cell);
    }

    return 0;
}

int GlobalObjUnitPolicy::patchIndexOf (int bank, int program, int* out)
{
    // Banks and programs arrive from pedals and views: only a slot of the model is an answer.
    if (bank < 0 || ! juce::isPositiveAndBelow (program, kProgramsPerBank))
        return -1;

    // Widened before the multiplication, so a huge bank cannot overflow int; the range test below
    // then makes the narrowing cast lossless.
    const auto index = (juce::int64) bank * kProgramsPerBank + program;

    if (index >= patchCountOfModel (rules.modelFlags))
        return -1;

    // A null out turns the call into a plain validity test; on failure out keeps its value.
    if (out != nullptr)
        *out = (int) index;

    return 0;
}

//==============================================================================
GlobalObj* getGlobalObj (juce::uint32 modelFlags)
{
    auto* family = firstFamilyWhere (modelFlags, [] (const ModelFamily& f) { return f.readsGlobalPolicy; });
    return family != nullptr ? partsOf (*family).policy() : nullptr;
}

// The caller must pass an object of the type the command expects, since the casts check nothing. A
// result of -1 can mean no policy, an unknown command or the policy's own answer.
int dispatchGlobalObjCommand (juce::uint32 modelFlags, void* object, int command, int a, int b, int c)
{
    auto* policy = getGlobalObj (modelFlags);

    if (policy == nullptr)
        return -1;

    // Evaluated only by the two flag commands; for the others object points to another type and
    // must not be read as a bool.
    const auto flagOf = [object] { return object != nullptr && *static_cast<const bool*> (object); };

    switch (command)
    {
        case kAddListColumns:
            policy->addEffectColumns (static_cast<juce::XmlElement*> (object), a, b, c == 1);
            return 0;

        case kFillListRow:
            return policy->fillEffectNameCells (static_cast<InstContDirectCall_SortCreateTableData*> (object));

        case kConvertPatch:
            // The answer is -1 even after the policy has run, so the result does not tell whether
            // the patch was converted.
            policy->convertPatch (static_cast<PatchData*> (object), (juce::uint32) a);
            return -1;

        case kCreateTableState:
            policy->createTableState (static_cast<TableState**> (object));
            return 0;

        case kListGridSizeA:          return policy->getListCellWidth();
        case kListGridSizeB:          return policy->getListCellHeight();
        case kModelEditedFlag:        return policy->editedFlagAnswer (flagOf());
        case kModelWriteBackPolicy:   return policy->getWriteBackPolicy();

        case kCreateRowSorter:
            policy->createRowDataSorter (a, b != 0, static_cast<RowDataSorter**> (object));
            return 0;

        case kBankProgramToIndex:     return policy->patchIndexOf (a, b, static_cast<int*> (object));
        case kModelChangedFlag:       return policy->changedFlagAnswer (flagOf());

        case kCreateRadarchartState:
            policy->createRadarchartState (static_cast<RadarchartState**> (object));
            return 0;

        case kIsGlobalFlagParam:      return policy->isModeParam (b, c);
        case kHasGlobalFlag:          return policy->hasModeParam();
        case kGlobalFlagFromValue:    return policy->modeFromValue (b);

        default:
            return -1;
    }
}
} // namespace T913
