/*
 * Supplies the view-command policies of the R9 and of the R6v2 family, each made on first request
 * through a lazy holder. Columns, slot indexes and flag answers come from the shared base, steered
 * by the rules the constructors pass. What is added here is patch conversion and the choice of
 * table, sorter and chart, which are obtained from the view factory and handed out through the
 * caller's pointer.
 */
#include "core/GlobalObjR9.h"
#include "core/GlobalObjR6v2.h"

#include "core/PatchConverter.h"
#include "core/PatchData.h"
#include "core/ViewStrategyFactory.h"
#include "base/LazySingleton.h"
#include "base/ModelTables.h"

// The policies of the R9 and of the R6v2 family.
namespace T913
{
namespace
{
constexpr int kUnitsR9 = effectUnitsOfModel (kModelR9);
constexpr int kUnitsR6v2 = effectUnitsOfModel (kModelR6Q);

LazySingleton<GlobalObjR9>& holderR9()
{
    static LazySingleton<GlobalObjR9> holder;
    return holder;
}

LazySingleton<GlobalObjR6v2>& holderR6v2()
{
    // Never destroyed: the R6v2 policy lives until the process ends.
    static auto* holder = new LazySingleton<GlobalObjR6v2>();
    return *holder;
}
} // namespace

//==============================================================================
GlobalObjR9::GlobalObjR9() : GlobalObjUnitPolicy ({ kUnitsR9, kModelR9, true, true }) {}

GlobalObjR9* GlobalObjR9::getInstance()    { return holderR9().get ([] { return new GlobalObjR9(); }); }
void GlobalObjR9::deleteInstance()         { holderR9().destroy(); }

void GlobalObjR9::convertPatch (PatchData* patch, juce::uint32 sourceFlags)
{
    if (patch == nullptr || (sourceFlags & (kModelR6 | kModelsR6v2)) == 0)
        return;

    // The source model named by the caller decides the conversion, not the flags the patch
    // carries (a patch read from a file of another model may be labelled with its new group).
    PatchData source (*patch);
    // The conversion gets one source family: flags that name both the R6 and an R6v2 model are
    // treated as R6 alone.
    source.modelFlags = (sourceFlags & kModelR6) != 0 ? kModelR6 : (sourceFlags & kModelsR6v2);
    convertPatchForModel (*patch, kModelR9, source);
    patch->modelFlags = kModelR9;
}

void GlobalObjR9::createTableState (TableState** out)
{
    handOutViewStrategy (out, [] (ViewStrategyFactory& f) { return f.createHorizontalTableStateR9(); });
}

void GlobalObjR9::createRowDataSorter (int columnId, bool ascending, RowDataSorter** out)
{
    // The sorter is keyed by text, as the row's cells are attributes named by decimal column ids:
    // id 12 becomes "12".
    handOutViewStrategy (out, [&] (ViewStrategyFactory& f) { return f.createRowDataSorterR9 (juce::String (columnId), ascending); });
}

void GlobalObjR9::createRadarchartState (RadarchartState** out)
{
    handOutViewStrategy (out, [] (ViewStrategyFactory& f) { return f.createRadarchartStateR9(); });
}

//==============================================================================
GlobalObjR6v2::GlobalObjR6v2() : GlobalObjUnitPolicy ({ kUnitsR6v2, kModelR6Q, false, false }) {}

GlobalObjR6v2* GlobalObjR6v2::getInstance()   { return holderR6v2().get ([] { return new GlobalObjR6v2(); }); }

void GlobalObjR6v2::convertPatch (PatchData* patch, juce::uint32 sourceFlags)
{
    if (patch == nullptr || (sourceFlags & kModelR6) == 0)
        return;

    // The conversion writes into *patch, so it reads from this copy. The copy is labelled R6
    // because the caller's source flags count, whatever flags the patch carried.
    PatchData source (*patch);
    source.modelFlags = kModelR6;
    convertPatchR6ToR6Q (*patch, source);
    patch->modelFlags = kModelR6Q;
}

void GlobalObjR6v2::createTableState (TableState** out)
{
    // The R6v2 table runs by columns, where the R9 policy asks for its own horizontal layout.
    handOutViewStrategy (out, [] (ViewStrategyFactory& f) { return f.createVerticalTableState(); });
}

void GlobalObjR6v2::createRowDataSorter (int columnId, bool ascending, RowDataSorter** out)
{
    handOutViewStrategy (out, [&] (ViewStrategyFactory& f) { return f.createRowDataSorterR6v2 (juce::String (columnId), ascending); });
}

} // namespace T913
