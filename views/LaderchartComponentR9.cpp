/*
 * Adds the R9 to the table-driven tiles, with a background shaded by bank and a chart header of
 * its own. The shade follows the tile's index, and setIndex does not repaint, so a moved tile
 * shows its new shade at the next paint.
 */
#include "views/LaderchartComponentR9.h"

#include "views/PatchViewFamilies.h"
#include "views/RadarchartHeaderR9.h"

namespace T913
{
LaderchartComponentR9::LaderchartComponentR9 (const PatchData& p, LaderChartComponentListener* l)
    : LaderchartComponentTable (p, l, kModelR9)
{
    updateFromPatch (patch);
}

void LaderchartComponentR9::paintBackground (juce::Graphics& g)
{
    // With three patches to a bank, indexes 0 to 2 get the lighter grey, 3 to 5 the darker.
    const bool evenBank = (getIndex() / kR9PatchesPerBank) % 2 == 0;
    g.fillAll (evenBank ? juce::Colour (65, 65, 65) : juce::Colour (35, 35, 35));
}

//==============================================================================
const PatchViewFamily& patchViewFamilyR9()
{
    static const PatchViewFamily family {
        ModelLayout::r9,
        [] (const PatchData& patch, LaderChartComponentListener* listener) -> std::unique_ptr<LaderchartComponent>
        {
            return std::make_unique<LaderchartComponentR9> (patch, listener);
        },
        [] () -> std::unique_ptr<RadarchartHeader> { return std::make_unique<RadarchartHeaderR9>(); },
        SortUnitColumns::modelPolicy,
        true, false,
    };
    return family;
}
} // namespace T913
