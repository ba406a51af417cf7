#include "editor/SectionEditorR6.h"

#include "editor/EditorContainerFactory.h"

#include "base/ModelTables.h"
#include "core/ModuleNameLoaderR6.h"
#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "controller/ControllerCalls.h"
#include "controller/ChangeRecord.h"
#include "controller/InstController.h"
#include "editor/FloorThreadR6.h"
#include "editor/FxChainR6.h"
#include "editor/SectionEditorAndTotalR6.h"
#include "editor/TypeUI.h"

#include <typeinfo>

namespace T913
{
namespace
{
constexpr SectionEditorR6::Numbers kR6Numbers { 3, 2, 0, 2, 3, 4, { 0, 3 } };

/** The move kind of an R6 or L6 drop by (marker index 0 to 3, drag source 0 to 2); 0 none. */
constexpr int kR6DropKinds[4][3] = {
    { 0, 2, 4 },
    { 0, 0, 1 },
    { 2, 0, 0 },
    { 3, 1, 0 },
};

/** What a move kind does: the swaps in order, then the old entry of the unit now at each entry. */
struct R6Move { int swaps[2][2]; int swapCount; int order[3]; };
constexpr R6Move kR6Moves[5] = {
    { {}, 0, { 0, 1, 2 } },
    { { { 1, 2 } }, 1, { 0, 2, 1 } },
    { { { 0, 1 } }, 1, { 1, 0, 2 } },
    { { { 1, 0 }, { 2, 1 } }, 2, { 1, 2, 0 } },
    { { { 1, 2 }, { 0, 1 } }, 2, { 2, 0, 1 } },
};
} // namespace

int r6DropMoveKind (int markerIndex, int source)
{
    if (! juce::isPositiveAndBelow (markerIndex, 4) || ! juce::isPositiveAndBelow (source, 3))
        return 0;
    return kR6DropKinds[markerIndex][source];
}

SectionEditorR6::SectionEditorR6 (InstController* c) : SectionEditorR6 (c, 0x004, kR6Numbers) {}

SectionEditorR6::SectionEditorR6 (InstController* c, juce::uint32 flags, const Numbers& n)
    : UnitDragSectionEditor (c, flags, n.drag), numbers (n)
{
}

SectionEditorR6::~SectionEditorR6()
{
    stopFloorDrawing();
    stopTimer();
}

std::unique_ptr<FxChainR6> SectionEditorR6::makeChain()
{
    return std::make_unique<FxChainR6> (getController(), this);
}

std::unique_ptr<FloorThread> SectionEditorR6::makeFloorThread()
{
    return std::make_unique<FloorThreadR6> (this, getChain());
}

void SectionEditorR6::createChain()
{
    if (getChain() != nullptr)
        return;
    auto chain = makeChain();
    firmwareRuleApplies = typeid (*chain) == typeid (FxChainR6);
    setChain (std::move (chain));
    chainKnown = true;
}

void SectionEditorR6::createFloorThread()
{
    layout();
    if (getChain() == nullptr || getFloorThread() != nullptr)
        return;
    auto thread = makeFloorThread();
    getChain()->setRedrawListener (thread.get());
    setFloorThread (std::move (thread));
    layout();
    restartFloorDrawing();
}

FxChainR6* SectionEditorR6::getR6Chain() const
{
    return dynamic_cast<FxChainR6*> (getChain());
}

int SectionEditorR6::effectNumberOfChoice (int typeIndex) const   { return effectNumberOfTypeR6 (typeIndex); }
int SectionEditorR6::typeIndexOfEffectNumber (int effect) const   { return typeIndexOfEffectR6 (effect); }

//==============================================================================
bool SectionEditorR6::isChainOrderReversed()
{
    auto* tab = dynamic_cast<SectionEditorAndTotal*> (getParentComponent());
    return tab != nullptr && shareModel (tab->getModelFlags(), getModelFlags()) && tab->isSignalPathOn();
}

void SectionEditorR6::setBlockedUnitsMask (int mask)
{
    if (auto* thread = getFloorThread())
        thread->setHighlightMask ((juce::uint32) mask);
}

int SectionEditorR6::getBlockedUnitsMask() const
{
    auto* thread = getFloorThread();
    return thread != nullptr ? (int) thread->getHighlightMask() : 0;
}

void SectionEditorR6::takeBlockedUnitsFrom (const EditBuf* buffer)
{
    auto* chain = getR6Chain();
    if (buffer != nullptr && chain != nullptr)
        setBlockedUnitsMask (chain->blockedUnitsOf (*buffer));
}

bool SectionEditorR6::chainStateQuery()
{
    // Asked by the tab on the MIDI input thread, while the message thread may be rebuilding the
    // chain: the R6 chain's firmware rule is answered from the pedal's firmware text, the edit
    // buffer and the foot-switch targets noted after the last rebuild, never from the chain's
    // own lists. The L6 and R6v2 chains always agree.
    if (! chainKnown.load())
        return false;
    if (! firmwareRuleApplies.load())
        return true;
    const auto firmware = calls().getCurrentDeviceFirmware();
    if (firmware != "1.00")
        return true;
    auto* buffer = currentPatchData();
    if (buffer == nullptr)
        return false;
    int param = 0, module = 0;
    {
        const juce::ScopedLock hold (buffer->lock);
        param = buffer->getCell (3, 2);
        module = buffer->getCell (3, 1);
    }
    return param == 1 && juce::isPositiveAndBelow (module, 32) && (onceListedCodes.load() & (1u << module)) != 0;
}

void SectionEditorR6::noteAssignTargets()
{
    auto* chain = getR6Chain();
    if (chain == nullptr)
        return;
    juce::uint32 once = 0;
    const auto& modules = chain->getAssignModules();
    for (int code = 0; code < 32; ++code)
    {
        const int module = chain->mapAssignModule (code);
        int count = 0;
        for (auto m : modules)
            if (m == module)
                ++count;
        if (count < 2)
            once |= 1u << code;
    }
    onceListedCodes = once;
}

void SectionEditorR6::restartFloorDrawing()
{
    // The drawing thread lays a reversed chain out from the right; it reads the flag kept here.
    rightToLeft = isChainOrderReversed();
    SectionEditor::restartFloorDrawing();
    noteAssignTargets();
}

//==============================================================================
void SectionEditorR6::beforePress()
{
    if (getController() != nullptr)
        calls().program127IfTreePatch();
}

SectionEditor::PressRule SectionEditorR6::pressRuleFor (const HitRecord& record)
{
    const int m = getChain() != nullptr ? getChain()->positionOfEntry (record.unitNumber - 1) : 0;
    if (m >= numbers.firstBlockable && m <= numbers.lastBlockable && m < 32
        && (getBlockedUnitsMask() & (1 << m)) != 0)
    {
        pressOnBlockedUnit = true;
        return PressRule::block;
    }
    return PressRule::edit;
}

bool SectionEditorR6::releaseReachesControl (const HitRecord&)
{
    return ! pressOnBlockedUnit;
}

//==============================================================================
void SectionEditorR6::itemDragMove (const SourceDetails& details)
{
    auto* chain = getChain();
    auto* floor = getFloorThread();
    if (! drag.ownsSource (details) || chain == nullptr || chain != getR6Chain() || floor == nullptr || ! drag.isDragging())
        return;
    if (drag.move (details.localPosition.x, *chain, *floor, isChainOrderReversed()))
        repaint();
}

bool SectionEditorR6::moveUnitsForDrop (FxChainR6& chain, int markerIndex, int source)
{
    const int kind = r6DropMoveKind (markerIndex, source - numbers.drag.firstModule);
    if (kind == 0)
        return false;
    const auto& move = kR6Moves[kind];
    for (int i = 0; i < move.swapCount; ++i)
        chain.swapUnitRows (numbers.drag.firstModule + move.swaps[i][0], numbers.drag.firstModule + move.swaps[i][1]);
    chain.retargetAssignAfterMove (move.order[0], move.order[1], move.order[2]);
    chain.retargetPedalAfterMove (move.order[0], move.order[1], move.order[2]);
    return true;
}

void SectionEditorR6::itemDropped (const SourceDetails& details)
{
    if (! drag.ownsSource (details))
        return;
    const auto drop = drag.takeDrop();
    auto* chain = getR6Chain();
    if (! drop.has_value() || getHitRecord().unitPanel == nullptr || chain == nullptr)
        return;
    auto* c = getController();
    if (moveUnitsForDrop (*chain, drop->index, drag.getSource()))
    {
        if (c == nullptr)
            return;
        calls().sendEditBuf (currentPatchData());
        calls().requestEditBuf();
        afterUnitChange();
        markEdited();
        c->postUpdate (UiMask::kEditor);
        return;
    }
    // No move: a reload of the edit buffer that waited for the drag is done now.
    if (c == nullptr)
        return;
    if (calls().isEditBufReloadPending() != 0)
        calls().requestEditBuf();
    calls().setEditBufReloadPending (false);
}

//==============================================================================
int SectionEditorR6::getChosenTypeIndex()
{
    const int index = SectionEditor::getChosenTypeIndex();
    return index < 0 ? -1 : effectNumberOfChoice (index);
}

void SectionEditorR6::sendTypeChange (int position, int effectNumber)
{
    if (auto* chain = getR6Chain())
        chain->sendTypeChange (position, effectNumber);
}

void SectionEditorR6::getUnitValues (int unitNumber, int* a, int* b)
{
    auto* chain = getR6Chain();
    if (chain == nullptr || a == nullptr || b == nullptr)
        return;
    chain->getAssignValues (unitNumber, *a, *b);
    if (unitNumber == chain->getPedalUnitPosition() + 1)
        rangeBeforeMenu = { cellOf (chain->getPatchModule(), 4), cellOf (chain->getPatchModule(), 5) };
}

void SectionEditorR6::sendUnitValues (int unitNumber, int oldA, int oldB)
{
    auto* chain = getR6Chain();
    if (chain == nullptr)
        return;
    chain->sendAssignValues (unitNumber, oldA, oldB);
    // A new pedal target brings the range of the parameter it drives into the edit buffer. The
    // R6v2 family reads the pedal's edit buffer again afterwards; the R6 and L6 send the range
    // that changed, so that the pedal holds what the editor shows.
    auto* c = getController();
    if (c == nullptr || unitNumber != chain->getPedalUnitPosition() + 1 || rereadsAfterPedalEdit())
        return;
    const int pm = chain->getPatchModule();
    const int range[2] = { cellOf (pm, 4), cellOf (pm, 5) };
    const int before[2] = { rangeBeforeMenu.x, rangeBeforeMenu.y };
    for (int i = 0; i < 2; ++i)
        if (range[i] != before[i])
        {
            ChangeRecord change { (juce::uint8) pm, (juce::uint8) (4 + i), (juce::uint16) juce::jlimit (0, 0xFFFF, range[i]) };
            calls().sendParam (change);
        }
}

void SectionEditorR6::afterUnitChange()
{
    noteAssignTargets();
    calls().writeBackEditedPatch();
    calls().refreshViewPatch();
}

bool SectionEditorR6::isSelectableTypeName (const juce::String& name)
{
    return name != unknownTypeName();
}

void SectionEditorR6::openTypeChooserFor (int module, int entry)
{
    const int effect = cellOf (module, 1);
    auto* chain = getChain();
    const int position = chain != nullptr ? chain->positionOfEntry (entry) : module;
    openTypeChooser (position, entry, (int) getModelFlags(), typeIndexOfEffectNumber (effect), false, 0, 0);
}

void SectionEditorR6::openTypeChooserForSelectedUnit()
{
    auto* chain = getChain();
    if (chain == nullptr)
        return;
    const auto& record = getHitRecord();
    const int m = chain->positionOfEntry (record.unitNumber - 1);
    if (m == numbers.firstMenuModule || m == numbers.secondMenuModule)
    {
        runUnitAssignMenu (record.unitPanel, record.unitNumber);
        return;
    }
    openTypeChooserFor (m, record.unitNumber - 1);
}

void SectionEditorR6::onRightClick()
{
    auto* chain = getChain();
    const auto& record = getHitRecord();
    if (record.kind == HitRecord::nothing || chain == nullptr)
        return;
    const int m = chain->positionOfEntry (record.unitNumber - 1);
    if (m == numbers.firstMenuModule || m == numbers.secondMenuModule)
        return;
    const int result = showPopupMenu();
    // A device edit buffer applied while the menu was open has cleared the record.
    if (getHitRecord().unitNumber > 0)
        onPopupResult (result);
}

void SectionEditorR6::onPopupResult (int result)
{
    if (result == 1)
        openTypeChooserForSelectedUnit();
}

//==============================================================================
bool SectionEditorR6::isTooltipExemptParam (int module, int parameter) const
{
    return module == numbers.tooltipExemptModule && parameter == numbers.tooltipExemptParam;
}

void SectionEditorR6::applyReceivedParam (int module, int parameter, int value)
{
    {
        const juce::ScopedLock hold (secondEditorLock);
        SectionEditor::applyReceivedParam (module, parameter, value);
        // The layout parameters change which units are drawn: the floor is drawn anew (the
        // restart clears the hit record and the tooltip).
        if (auto* chain = getR6Chain(); chain != nullptr && chain->asksFloorRestart (module, parameter))
            restartFloorDrawing();
    }
    // The patch is written back and the view refreshed once for the values that came together.
    if (! deviceChangesPosted)
    {
        deviceChangesPosted = true;
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SectionEditorR6> (this)]
        {
            if (safe != nullptr)
                safe->finishDeviceChanges();
        });
    }
}

void SectionEditorR6::finishDeviceChanges()
{
    deviceChangesPosted = false;
    // The write-back of the change takes the selection lock: it comes first, as for a received
    // edit buffer.
    juce::CriticalSection none;
    const juce::ScopedLock holdSelection (selectionLockOr (none));
    const juce::ScopedLock hold (secondEditorLock);
    afterUnitChange();
    markChangedByDevice();
}

void SectionEditorR6::applyReceivedEditBuf()
{
    applyUnderViewLock ([this]
    {
        restartFloorDrawing();                   // the rebuild hands over the blocked-units word
        takeBlockedUnitsFrom (currentPatchData());
        afterUnitChange();
    },
    [this] { markChangedByDevice(); });
}

//==============================================================================
const EditorFamily& editorFamilyR6()
{
    static const EditorFamily family {
        ModelLayout::r6, EditorContainerKind::r6,
        [] (InstController& controller, juce::uint32 modelFlags) -> std::unique_ptr<SectionEditorAndTotal>
        {
            juce::ignoreUnused (modelFlags);
            return std::make_unique<SectionEditorAndTotalR6> (controller);
        },
    };
    return family;
}
} // namespace T913
