/*
 * Adapts the R6 section editor to six draggable units, with its own chain, floor thread and
 * effect-number lookups. The base class asks for the chain first and the floor thread second,
 * because the thread is built on that chain. A drop shifts the dragged unit's record to any place,
 * and then the foot-switch and pedal targets are adjusted to the new order.
 */
#include "editor/SectionEditorR6v2.h"

#include "editor/EditorContainerFactory.h"
#include "editor/SectionEditorAndTotalR6v2.h"

#include "core/CatalogueAccessors.h"
#include "core/ModuleNameLoaderR6v2.h"
#include "core/MidiRecvEv.h"
#include "editor/FloorThreadR6v2.h"
#include "editor/FxChainR6v2.h"

namespace T913
{
// Modules 0 to 5 can be blocked against a press; 6 and 7 open a menu instead of the chooser.
SectionEditorR6v2::SectionEditorR6v2 (InstController* c)
    : SectionEditorR6 (c, 0x300, { 6, 2, 0, 5, 6, 7, { 0, 6 } })
{
    thruItemWanted = true;
}

SectionEditorR6v2::~SectionEditorR6v2()
{
    stopFloorDrawing();
}

std::unique_ptr<FxChainR6> SectionEditorR6v2::makeChain()
{
    return std::make_unique<FxChainR6v2> (this, getController());
}

std::unique_ptr<FloorThread> SectionEditorR6v2::makeFloorThread()
{
    return std::make_unique<FloorThreadR6v2> (this, getChain());
}

int SectionEditorR6v2::effectNumberOfChoice (int typeIndex) const   { return effectNumberOfTypeR6v2 (typeIndex); }
int SectionEditorR6v2::typeIndexOfEffectNumber (int effect) const   { return typeIndexOfEffectR6v2 (effect); }

void SectionEditorR6v2::onPopupResult (int result)
{
    // Result 2 is the THRU item that thruItemWanted adds. Unit numbers start at 1 and entries at
    // 0, hence the subtraction.
    if (result == 2)
    {
        if (auto* chain = getChain())
            applyChosenType (chain->positionOfEntry (getHitRecord().unitNumber - 1), thruEffectNumberOfModel (0x100));
        return;
    }
    SectionEditorR6::onPopupResult (result);
}

void SectionEditorR6v2::afterEdit (int unitNumber)
{
    if (auto* chain = getR6Chain())
        chain->afterEdit (unitNumber);
}

bool SectionEditorR6v2::isGlobalParamEvent (const MidiRecvPrmChg& event)
{
    return event.module == 6 && event.parameter == 10;
}

bool SectionEditorR6v2::moveUnitsForDrop (FxChainR6& chain, int markerIndex, int source)
{
    auto* r6v2 = dynamic_cast<FxChainR6v2*> (&chain);
    const int count = getNumbers().drag.count;
    // The marker may equal count, since six units have seven gaps; the source may not.
    if (r6v2 == nullptr || markerIndex == -1 || ! juce::isPositiveAndBelow (source, count)
        || ! juce::isPositiveAndNotGreaterThan (markerIndex, count))
        return false;
    juce::Array<int> order;
    for (int i = 0; i < count; ++i)
        order.add (i);
    // A unit put after its own place lands one before the marker: it left a gap behind it.
    const int destination = source < markerIndex ? markerIndex - 1 : markerIndex;
    // Afterwards order[i] is the old place of the unit now at i: source 1 with marker 4 goes to 3
    // and gives 0, 2, 3, 1, 4, 5.
    order.move (source, destination);
    chain.moveRecord (source, destination, count, 11);
    r6v2->retargetAssignForOrder (order);
    r6v2->retargetPedalForOrder (order);
    return true;
}

//==============================================================================
const EditorFamily& editorFamilyR6v2()
{
    static const EditorFamily family {
        ModelLayout::r6v2, EditorContainerKind::r6v2,
        [] (InstController& controller, juce::uint32 modelFlags) -> std::unique_ptr<SectionEditorAndTotal>
        {
            juce::ignoreUnused (modelFlags);
            return std::make_unique<SectionEditorAndTotalR6v2> (controller);
        },
    };
    return family;
}
} // namespace T913
