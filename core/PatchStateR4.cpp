/*
 * Searches an R4-family group for patches that use an effect, makes the strategy for a model bit
 * and lists the family's initial cells. The artist editions inherit the search and differ in their
 * model flags and in a keyword put on initial patches. The initial cells matter to the search too:
 * through isEdited they decide which patches count as edited.
 */
#include "core/PatchStateR4.h"

#include "core/PatchSet.h"
#include "core/InitialPatch.h"
#include "base/ModelTables.h"

#include <juce_core/juce_core.h>

namespace T913
{
juce::uint32 PatchStateR4::getModelFlags() const    { return kModelsR4Ko; }

void PatchStateR4::collectPatchesUsingType (const PatchSet& set, juce::Array<PatchData>& out,
                                            int module, int type, bool includeEdited) const
{
    for (int i = 0; i < set.getCount(); ++i)
    {
        const auto& patch = *set.getPatch (i);
        const auto& buf = patch.editBuf;
        // With includeEdited, a patch that has a name or differs from the initial cells is taken
        // whatever effect it uses. The tests below can only turn add on, and a patch is appended
        // at most once.
        bool add = isEdited (set, patch, includeEdited);

        if (module == -1)
        {
            // Module 6 holds no effect; module 10 is in use when its cell 3 is set.
            for (int m = 1; m <= 10 && ! add; ++m)
                if (m != 6)
                    add = m == 10 ? buf.getCell (10, 3) != 0 : buf.getCell (m, 0) == 1;
        }
        else if (type == -1)
        {
            add = add || buf.getCell (module, 0) == 1;
        }
        else
        {
            add = add || (buf.getCell (module, 0) == 1 && buf.getCell (module, 1) == type);
        }

        if (add)
            out.add (patch);
    }
}

void PatchStateR4Artist::initPatch (PatchData& patch) const
{
    PatchStateR4::initPatch (patch);
    // collectPatchesWithKeyword skips a patch without this flag, so the keyword alone would not be
    // found.
    patch.hasKeywords = true;
    // Once only: a slot initialised again must not collect a second "Artist".
    patch.keywords.addIfNotAlreadyThere ("Artist");
}

juce::uint32 PatchStateR4Pa::getModelFlags() const    { return kModelR48Pa; }
juce::uint32 PatchStateR4Te::getModelFlags() const    { return kModelR48Te; }
juce::uint32 PatchStateR4Wo::getModelFlags() const    { return kModelR48Wo; }

//==============================================================================
std::unique_ptr<PatchState> makePatchStateR4 (juce::uint32 modelFlag)
{
    if ((modelFlag & kModelsR4Ko) != 0)  return std::make_unique<PatchStateR4>();
    if ((modelFlag & kModelR48Pa) != 0)  return std::make_unique<PatchStateR4Pa>();
    if ((modelFlag & kModelR48Te) != 0)  return std::make_unique<PatchStateR4Te>();
    if ((modelFlag & kModelR48Wo) != 0)  return std::make_unique<PatchStateR4Wo>();
    return {};
}

// Filling and testing use the same cells, whatever the flags. No module's cell 0 is listed, so
// setting (1, 0) to 1 in an unnamed initial patch does not make it edited, though a search for
// module 1 finds it.
void addInitialCellsR4 (juce::uint32, bool, InitialCellList& cells)
{
    cells.add (0, 5, 39);
    cells.add (1, 2, 6);   cells.add (1, 4, 39);
    cells.add (2, 2, 17);  cells.add (2, 3, 8);   cells.add (2, 4, 39);
    cells.add (3, 2, 11);
    cells.add (4, 2, 60);  cells.add (4, 3, 15);  cells.add (4, 4, 79);
    for (int p = 2; p <= 7; ++p)
        cells.add (5, p, 12);
    cells.add (7, 2, 20);  cells.add (7, 3, 24);  cells.add (7, 4, 25);
    cells.add (8, 2, 356); cells.add (8, 3, 10);  cells.add (8, 4, 20);
    cells.add (9, 2, 9);   cells.add (9, 3, 5);   cells.add (9, 4, 30);
}
} // namespace T913
