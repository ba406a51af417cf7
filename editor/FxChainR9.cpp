/*
 * Maps the R9 edit buffer's grid to a chain of unit panels and back. A rebuild reads the effect
 * and foot-switch cells, makes the units through the base class, then lists the foot-switch
 * targets those units offer. Menu choices, control edits and reorders are turned into cell writes
 * or change records, while received changes are laid onto the panels. The pedal's library is
 * remembered as a bare pointer and looked up among the live units before use. The chain lock and
 * the two menu flags keep a rebuild from deleting panels that an open pedal-assignment menu still
 * uses.
 */
#include "editor/FxChainR9.h"

#include "core/CatalogueAccessors.h"
#include "core/ModuleNameLoaderR9.h"
#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "core/ModuleNameLoader.h"
#include "controller/ControllerCalls.h"
#include "base/ModelTables.h"
#include "controller/InstController.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThreadR9.h"
#include "editor/FloorThreadRedrawListener.h"
#include "editor/TypeUI.h"
#include "guiservices/TrackedMenu.h"

namespace T913
{
namespace
{
constexpr int kPedalEntry = 10;        // receive entry of the pedal assignment cells
// In the foot-switch target cell, 0 means no assignment and 1 to 9 name a unit, so these two codes
// follow directly after the nine units.
constexpr int kTapTempo = 10, kBypassMute = 11;

// Holds the buffer's lock for one read. Two calls in a row are two separate reads, so a pair of
// cells read this way may straddle a write from another thread.
int cellOf (EditBuf& buffer, int module, int param)
{
    const juce::ScopedLock hold (buffer.lock);
    return buffer.getCell (module, param);
}

// Null when the R9 catalogue has no loader; callers must test the result before they use its
// tables.
const SE_ModuleInfosNode* catalogueUnit (int index)
{
    auto* loader = getModuleNameLoader (kModelR9);
    return loader != nullptr ? loader->getUnit (index) : nullptr;
}
} // namespace

FxChainR9::FxChainR9 (InstController* c, FxChainR9Editor* e) : FxChainT913 (c), editor (e)
{
    initPositionTable();
    modelFlags = kModelR9;
}

FxChainR9::~FxChainR9() = default;

// On this model position and entry are the same number, so the table is the identity over 0 to 10.
// clearQuick makes a repeated call harmless.
void FxChainR9::initPositionTable()
{
    positionTable.clearQuick();
    for (int p = 0; p < pedalModuleCount; ++p)
        positionTable.add (p);
}

int FxChainR9::entryOfPosition (int position)
{
    // A position outside the table gives 0, which is also the first unit's entry, so the result
    // can't serve as a validity test.
    return juce::isPositiveAndBelow (position, positionTable.size()) ? positionTable.getUnchecked (position) : 0;
}

int FxChainR9::positionOfEntry (int entry)
{
    // Entries 0 to 9 map to themselves; anything else, including the pedal's receive entry 10,
    // falls back to 0.
    return juce::isPositiveAndBelow (entry, footSwitchEntry + 1) ? entry : 0;
}

//==============================================================================
void FxChainR9::rebuild()
{
    // The open assignment menu holds panels of this chain: the rebuild waits for its end.
    if (menuBusy)
    {
        // The chain lock alone would not stop this: it is re-entrant, and the menu's modal loop
        // runs on the same message thread that holds it. The flag makes the rebuild happen after
        // the menu instead.
        rebuildPending = true;
        return;
    }

    const juce::ScopedLock hold (chainLock);
    if (controller != nullptr)
        calls().sendSysEx2B();
    // The event stays reset while the list is empty or half filled and is signalled again as the
    // last step.
    chainEvent.reset();
    clear();
    moduleInfos.clear();
    // The units are gone by now, so the remembered library must be dropped with them;
    // createTypeLib records the new one when a pedal type loads.
    pedalLibrary = nullptr;
    pedalUnitChanging = false;
    // One blank record per position, so that a position which fillModuleInfo skips still has its
    // slot.
    for (int i = 0; i < getModuleCount(); ++i)
        moduleInfos.add (SE_ModuleInfo());

    if (auto* buffer = currentEditBuf())
    {
        for (int p = getFirstPosition(); p < getModuleCount(); ++p)
            fillModuleInfo (p);
        loadAllUnits();
        if (editor != nullptr)
            if (auto* thread = dynamic_cast<FloorThreadR9*> (editor->getFloorThread()))
                thread->setHighlightMask ((juce::uint32) cellOf (*buffer, 10, 8));
    }
    // Must follow the loading of the units, because the target list is read from each unit's
    // foot-switch parameters.
    rebuildAssignTargets();
    if (auto* pedal = getPedalLibrary())
        pedal->loadAssignsFromEditBuf();
    chainEvent.signal();
}

void FxChainR9::fillModuleInfo (int position)
{
    auto* buffer = currentEditBuf();
    auto* node = catalogueUnit (position);
    if (buffer == nullptr || node == nullptr)
        return;

    // Stays -1 for position 10, which has neither an effect number nor a target code; the names
    // then remain empty and nothing is stored.
    int typeIndex = -1;
    if (juce::isPositiveAndBelow (position, effectUnits))
        typeIndex = typeIndexOfEffectR9 (cellOf (*buffer, position, 1));
    else if (position == footSwitchEntry)
        // The foot-switch unit's types follow the target codes 0 to 11; a code outside them
        // shows as no assignment.
        typeIndex = juce::isPositiveAndBelow (getAssignTargetModule(), kBypassMute + 1) ? getAssignTargetModule() : 0;

    SE_ModuleInfo info;
    info.module = position;
    if (juce::isPositiveAndBelow (typeIndex, node->typeNames.size()))
    {
        info.typeName = node->typeNames[typeIndex];
        info.shortName = node->displayNames[typeIndex];
    }
    // An empty short name marks an unknown effect or a unit without a type, and the blank record
    // is left in place.
    if (info.shortName.isNotEmpty())
        setModuleInfo (info, entryOfPosition (position));
}

TypeLib* FxChainR9::createTypeLib (const juce::String& typeName)
{
    if (! typeName.contains ("R9_CUSTOM"))
        return FxChainT913::createTypeLib (typeName);
    // This chain is passed as the listener, so the library reaches the other units' panels and
    // labels, the menu and the sending of changes through it.
    auto* library = new TypeLibYpedal (typeName, controller, false, true, modelFlags, this);
    // A layout that did not load is deleted by the caller: only a loaded one is remembered.
    if (library->isLoaded())
        pedalLibrary = library;
    return library;
}

TypeLibYpedal* FxChainR9::getPedalLibrary() const
{
    if (pedalLibrary == nullptr)
        return nullptr;
    // The remembered pointer is only compared here, not followed, so a library whose unit has left
    // the list gives null rather than a dangling access.
    const juce::ScopedLock hold (getUnitLock());
    for (int i = 0; i < getCount(); ++i)
        if (auto* unit = getItem (i))
            if (unit->getLibrary() == pedalLibrary)
                return pedalLibrary;
    return nullptr;
}

void FxChainR9::loadUnitValues (TypeLib* library, int entry)
{
    auto* buffer = currentEditBuf();
    auto* unit = getItem (entry);
    if (library == nullptr || buffer == nullptr || unit == nullptr)
        return;
    const int m = positionOfEntry (entry);

    const juce::ScopedLock hold (getUnitLock());
    // Cell 0, the on/off state, is loaded for the foot-switch unit as well as for the effects.
    library->setParamValue (0, cellOf (*buffer, m, 0), true);
    unit->refreshValues (true);
    if (juce::isPositiveAndBelow (m, effectUnits))
    {
        // Column 1 is left out because it holds the effect number, which chose the library itself
        // and is not one of its parameters.
        for (int p = 2; p <= 10; ++p)
            library->setParamValue (p, cellOf (*buffer, m, p), true);
        unit->refreshValues (true);
    }
    else if (m == footSwitchEntry)
    {
        unit->setRole (5);
    }
}

bool FxChainR9::canChangeType (int entry)
{
    auto* pedal = getPedalLibrary();
    auto* unit = getItem (entry);
    // Must be asked while the old unit is still in the list, since getPedalLibrary finds the
    // library by its unit. refreshDependents uses the answer once the type has changed, and clears
    // it. The type change itself is not refused for any entry.
    pedalUnitChanging = pedal != nullptr && unit != nullptr && unit->getLibrary() == pedal;
    return true;
}

void FxChainR9::refreshDependents (int position, EditBuf* buffer, int)
{
    // No pedal assignment refers to the foot-switch unit, so a new target there has nothing to
    // reset.
    if (position == footSwitchEntry)
        return;
    if (pedalUnitChanging)
    {
        // The unit that held the pedal library was replaced; the next rebuild finds it again.
        pedalLibrary = nullptr;
        pedalUnitChanging = false;
    }
    // Assignments to the changed module refer to the parameters of its former effect, so the pedal
    // library resets them.
    if (auto* pedal = getPedalLibrary())
        if (buffer != nullptr)
            pedal->resetAssignsOfModule (position, *buffer);
}

//==============================================================================
int FxChainR9::GetMenuTickItem (int position)
{
    // For an effect this is the effect number, not a menu item id: buildMenu compares it with the
    // catalogue's numbers. For the foot switch it is the target code alone, without the parameter,
    // and -1 ticks nothing.
    auto* buffer = currentEditBuf();
    if (buffer == nullptr || position < 0)
        return -1;
    if (position < effectUnits)
        return cellOf (*buffer, position, 1);
    if (position == footSwitchEntry)
        return cellOf (*buffer, kFootSwitchModule, 3);
    return -1;
}

int FxChainR9::getAssignTargetModule()
{
    return currentCell (kFootSwitchModule, 3);
}

int FxChainR9::getAssignTargetParam()
{
    return currentCell (kFootSwitchModule, 4);
}

int FxChainR9::mapAssignModule (int module)
{
    // In a reversed chain the units are counted from the other end: 1 becomes 9, 3 becomes 7 and 5
    // stays 5. No assignment (0), tap tempo (10) and bypass/mute (11) are not units and pass
    // unchanged.
    if (currentEditBuf() != nullptr && editor != nullptr && editor->isChainOrderReversed()
        && module >= 1 && module <= effectUnits)
        return 10 - module;
    return module;
}

void FxChainR9::storeChoice (int choice, int position, EditBuf* buffer)
{
    if (buffer == nullptr || position < 0)
        return;
    // For an effect the choice is the effect number and goes into the cell as it is.
    if (position < effectUnits)
    {
        buffer->setCellLocked (position, 1, choice);
        return;
    }
    if (position == footSwitchEntry && ! assignModules.isEmpty())
    {
        // For the foot switch the choice counts from 1 in the target lists, so choice 1 is no
        // assignment. The lists must still be those the menu was built from. A choice outside them
        // writes 0 to both cells, which also means no assignment.
        const int k = choice - 1;
        const bool inList = juce::isPositiveAndBelow (k, assignModules.size());
        buffer->setCellLocked (kFootSwitchModule, 3, inList ? assignModules.getUnchecked (k) : 0);
        buffer->setCellLocked (kFootSwitchModule, 4, inList ? assignParams.getUnchecked (k) : 0);
    }
}

bool FxChainR9::isCurrentChoice (int choice, int position, EditBuf* buffer)
{
    if (buffer == nullptr || position < 0)
        return false;
    if (position < effectUnits)
        return cellOf (*buffer, position, 1) == choice;
    // Uses the same counting as storeChoice. Both cells must match, since one unit usually offers
    // several parameters under the same target code.
    const int k = choice - 1;
    if (position == footSwitchEntry && juce::isPositiveAndBelow (k, assignModules.size()))
        return cellOf (*buffer, kFootSwitchModule, 3) == assignModules.getUnchecked (k)
            && cellOf (*buffer, kFootSwitchModule, 4) == assignParams.getUnchecked (k);
    return false;
}

void FxChainR9::storeUnitDefaults (int position, EditBuf* buffer, TypeLib* library)
{
    if (library == nullptr || buffer == nullptr)
        return;
    if (juce::isPositiveAndBelow (position, effectUnits))
    {
        // The defaults go from the library to the cells, then loadUnitValues reads them back so
        // that the panel shows what the buffer holds. On/off and the effect number are left alone.
        library->restoreDefaults();
        for (int p = 2; p <= 10; ++p)
            buffer->setCellLocked (position, p, library->getParamStep (p, true));
        loadUnitValues (library, entryOfPosition (position));
    }
    else if (position == footSwitchEntry)
    {
        // storeChoice has already written the target cells, so there are no defaults to store and
        // the panel is just loaded.
        loadUnitValues (library, entryOfPosition (position));
    }
}

//==============================================================================
void FxChainR9::rebuildAssignTargets()
{
    // The two lists run in parallel, and an index into them is what the menus and storeChoice work
    // with. If unit 1 has three parameters and unit 2 none, index 0 is no assignment, 1 to 3 are
    // (1, 0) to (1, 2), and 4 is (2, 0), the NONE entry that keeps a unit without parameters
    // selectable.
    clearAssignTargets();
    addAssignTarget (AssignTexts::noAssign, 0, 0);
    for (int u = 0; u < effectUnits; ++u)
    {
        auto* unit = getItem (u);
        if (unit == nullptr)
            return;   // the list ends at the first missing unit, without its closing targets
        const auto& params = unit->getFootSwitchParams();
        if (params.isEmpty())
            addAssignTarget ("NONE", u + 1, 0);
        for (int j = 0; j < params.size(); ++j)
            addAssignTarget (params[j], u + 1, j);
    }
    addAssignTarget (AssignTexts::tapTempo, kTapTempo, 0);
    addAssignTarget (AssignTexts::bypassMute, kBypassMute, 0);
}

void FxChainR9::buildMenu (juce::PopupMenu& menu, int position)
{
    // When this position holds the pedal type, its assignment items are added ahead of the
    // ordinary list.
    if (auto* unit = getItem (entryOfPosition (position)))
        if (auto* pedal = dynamic_cast<TypeLibYpedal*> (unit->getLibrary()))
            pedal->buildPedalAssignMenu (menu);

    if (position != footSwitchEntry)
    {
        // The type list of the position's catalogue unit; an item's id is its effect number + 1,
        // so that the menu's choice is the effect number the cell stores.
        auto* node = catalogueUnit (position);
        if (node == nullptr || position < 0)
            return;
        const int tick = GetMenuTickItem (position);
        // The hidden types are at the end of the catalogue's lists, so cutting the count is enough
        // to leave them out.
        const int visible = node->typeNames.size() - node->hiddenCount;
        for (int i = 0; i < visible; ++i)
        {
            const int number = node->effectNumbers[i];
            menu.addItem (number + 1, node->displayNames[i], true, number == tick);
        }
        return;
    }

    // The index has to be read before the lists are cleared, as it is a position in them. Ids
    // start at 2, so index 4 gives current 5 and ticks id 6, the fifth item.
    const int current = currentAssignIndex (false) + 1;
    clearAssignTargets();
    int id = 2;
    // Each menu item adds a target in the same step, which keeps item id and list index a constant
    // 2 apart.
    const auto addTarget = [&] (const juce::String& text, int module, int param)
    {
        addAssignTarget (text, module, param);
        menu.addItem (id, text, true, id == current + 1);
        ++id;
    };

    addTarget (AssignTexts::noAssign, 0, 0);
    for (int u = 0; u < effectUnits; ++u)
    {
        auto* unit = getItem (u);
        if (unit == nullptr)
            return;
        juce::String label;
        getModuleLabel (label, u);
        const auto prefix = "EFFECT" + juce::String (u + 1) + "(" + label + "):";
        const auto& params = unit->getFootSwitchParams();
        if (params.isEmpty())
            addTarget (prefix + "NONE", u + 1, 0);
        for (int j = 0; j < params.size(); ++j)
            addTarget (prefix + params[j], u + 1, j);
    }
    addTarget (AssignTexts::tapTempo, kTapTempo, 0);
    addTarget (AssignTexts::bypassMuteLong, kBypassMute, 0);
}

//==============================================================================
int FxChainR9::receiveEntryOf (int module, int param)
{
    // Tested first because some pedal assignment cells lie in module 9, where the next test would
    // turn them away with -1.
    if (isPedalAssignAddress (param, module))
        return kPedalEntry;
    if (module == kFootSwitchModule)
        return (param == 3 || param == 4) ? getAssignPosition() : -1;
    return juce::isPositiveAndBelow (module, positionTable.size()) ? positionTable.getUnchecked (module) : 0;
}

void FxChainR9::receiveParamChange (MidiRecvPrmChg* event)
{
    if (event == nullptr)
        return;
    const int entry = receiveEntryOf (event->module, event->parameter);
    if (entry == -1)
        return;

    const bool hasBuffer = currentEditBuf() != nullptr;   // asked before the unit lock is taken
    TypeUI* unit = nullptr;
    {
        const juce::ScopedLock hold (getUnitLock());
        if (entry == kPedalEntry)
        {
            if (auto* pedal = getPedalLibrary())
                pedal->applyReceivedRange (*event);
        }
        unit = getItem (entry);
        const int p = event->parameter;
        // The module is tested again because receiveEntryOf gives entry 0 for a module past the
        // table; without the test such a change would overwrite the first unit's values. Parameter
        // 1 is excluded: a new effect number needs another library, not a new value.
        if (unit != nullptr && hasBuffer && event->module < effectUnits
            && (p == 0 || (p >= 2 && p <= 10)))
        {
            if (auto* library = unit->getLibrary())
                library->setParamValue (p, event->value, true);
            unit->refreshValues (true);
        }
    }
    // Asked for after the unit lock is released, and also when no unit was found, in which case
    // the listener receives null.
    if (auto* l = getRedrawListener())
        l->requestUnitRedraw (unit);
}

int FxChainR9::makeParamChange (HitRecord* hit, ChangeRecord* change)
{
    // Returns 0 when the change record is filled and -1 when the control has no cell to change.
    if (hit == nullptr || change == nullptr || hit->unitPanel == nullptr || hit->ctrl == nullptr)
        return -1;
    *change = {};
    const int p = hit->ctrl->getParamIndex();
    if (auto* pedal = dynamic_cast<TypeLibYpedal*> (hit->unitPanel->getLibrary()))
    {
        // The pedal library has first call, since its assignment controls have cells in modules 9
        // and 10 rather than in the unit's own row. The record is cleared after a refusal so that
        // nothing half written remains.
        if (pedal->makeParamChange (*hit, *change))
            return 0;
        *change = {};
        // The pedal type's own parameters (on/off and those without an assignment address)
        // live in its module's row as every effect's do.
    }
    // Hits count units from 1 and entries from 0: parameter 4 on unit 3 becomes cell (2, 4). The
    // foot-switch unit gives 9, fails the test below and ends in -1.
    const int m = positionOfEntry (hit->unitNumber - 1);
    if (juce::isPositiveAndBelow (m, effectUnits) && (p == 0 || (p >= 2 && p <= 10)))
    {
        change->module = (juce::uint8) m;
        change->parameter = (juce::uint8) p;
        change->value = (juce::uint16) hit->ctrl->getValue();
        return 0;
    }
    return -1;
}

void FxChainR9::sendParamChange (ChangeRecord* change, bool writeCell, bool skipIfUnchanged)
{
    // One override serves both base classes, so changes sent by the pedal library take the same
    // path as the chain's own.
    FxChainT913::sendParamChange (change, writeCell, skipIfUnchanged);
}

//==============================================================================
TypeUI* FxChainR9::getModulePanel (int index)
{
    return getItem (index);
}

void FxChainR9::getModuleLabel (juce::String& out, int index)
{
    getEffectShortName (out, index, (int) kModelR9);
}

int FxChainR9::showAssignMenu (juce::PopupMenu& menu)
{
    return showTrackedMenu (menu, openMenu);
}

bool FxChainR9::runPedalAssignMenu (CtrlBase* control)
{
    // The menu runs a modal loop: only the message thread may hold the chain lock across it.
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        jassertfalse;
        return false;
    }

    // A press the open menu's modal loop lets through opens no second menu.
    if (menuBusy.exchange (true))
        return false;
    bool result = false;
    {
        const juce::ScopedLock hold (chainLock);
        if (auto* pedal = getPedalLibrary())
            result = pedal->runAssignMenu (control);
        // However many rebuilds were asked for, one flag remembers them and one update message
        // replays them.
        if (rebuildPending && controller != nullptr)
            controller->postUpdate (UiMask::kEditor);
        menuBusy = false;
        rebuildPending = false;
    }
    return result;
}

bool FxChainR9::isPedalAssignControl (const TypeUI* unit, const CtrlBase* control)
{
    if (unit == nullptr || control == nullptr || control->getKind() != CtrlBase::imageParam)
        return false;
    return dynamic_cast<const TypeLibYpedal*> (unit->getLibrary()) != nullptr
        && TypeLibYpedal::assignOfTarget (control->getParamIndex()) != nullptr;
}

int FxChainR9::findPedalModule()
{
    auto* buffer = currentEditBuf();
    // The first unit's catalogue entry supplies the pedal flags for all nine units.
    auto* node = catalogueUnit (0);
    if (buffer == nullptr || node == nullptr)
        return 0;
    for (int u = 0; u < effectUnits; ++u)
    {
        const int index = typeIndexOfEffectR9 (cellOf (*buffer, u, 1));
        if (juce::isPositiveAndBelow (index, node->isPedal.size()) && node->isPedal.getUnchecked (index) != 0)
            return u;
    }
    // The same value as for a pedal in the first unit, so callers can't tell the two cases apart.
    return 0;
}

void FxChainR9::updatePedalPosition()
{
    if (auto* buffer = currentEditBuf())
        buffer->setCellLocked (11, 2, findPedalModule());
}

void FxChainR9::clearPedalAssigns()
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr)
        return;
    // One lock spans all nine writes, so a reader that takes it sees the assignments either
    // untouched or fully cleared. The foot-switch target in (9, 3) and (9, 4) and the highlight
    // mask in (10, 8) are not touched.
    const juce::ScopedLock hold (buffer->lock);
    for (int p = 5; p <= 7; ++p)
        buffer->setCell (kFootSwitchModule, p, 0);
    for (int p = 2; p <= 7; ++p)
        buffer->setCell (10, p, 0);
}

//==============================================================================
void FxChainR9::moveUnit (int from, int to, int limit)
{
    moveRecord (from, to, limit, 11);
    // Has to come after the move, because the pedal is searched for in the rows as they now stand.
    updatePedalPosition();
}

void FxChainR9::retargetPedalForOrder (juce::Array<int>& order)
{
    if (auto* pedal = getPedalLibrary())
        pedal->retargetAfterReorder (order);
    else
        TypeLibYpedal::retargetEditBufAfterReorder (order, currentEditBuf());
}

void FxChainR9::retargetAssignAfterMove (juce::Array<int>& order)
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr)
        return;
    // The target is copied out before the lists are cleared, because it is looked up through them.
    const int idx = currentAssignIndex (false);
    const int d = assignModules[idx], e = assignParams[idx];   // 0 past the lists
    // No assignment, tap tempo and bypass/mute do not depend on the unit order, so they need no
    // change.
    if (d < 1 || d > effectUnits || order.size() < effectUnits)
        return;

    // The lists are rebuilt in the new order while the panels are still in the old one, hence the
    // lookup through order.
    clearAssignTargets();
    addAssignTarget (AssignTexts::noAssign, 0, 0);
    for (int j = 0; j < effectUnits; ++j)
    {
        const int from = order.getUnchecked (j);
        auto* unit = getItem (from);   // null for a negative entry or one past the list
        if (unit == nullptr)
            return;
        addUnitAssignTargets (*unit, j + 1);
    }
    addAssignTarget (AssignTexts::tapTempo, kTapTempo, 0);
    addAssignTarget (AssignTexts::bypassMute, kBypassMute, 0);

    // Finds the target unit's new number. With order 1, 0, 2 and so on, a target of unit 1 (d = 1)
    // finds the old entry 0 at j = 1, so c becomes 2.
    int c = 0;
    for (int j = 0; j < effectUnits && c == 0; ++j)
        if (order.getUnchecked (j) == d - 1)
            c = j + 1;
    // Without a match the index stays 0 and the foot switch falls back to no assignment.
    int i = 0;
    for (int t = 0; t < assignModules.size(); ++t)
        if (assignModules.getUnchecked (t) == c && assignParams.getUnchecked (t) == e)
        {
            i = t;
            break;
        }

    // storeChoice counts from 1, hence i + 1. The cells must be written before the slot is
    // reloaded, because the unit's type follows the target code.
    storeChoice (i + 1, footSwitchEntry, buffer);
    auto* library = reloadSlot (footSwitchEntry);
    storeUnitDefaults (footSwitchEntry, buffer, library);
    refreshDependents (footSwitchEntry, buffer, i + 1);
}
} // namespace T913
