/*
 * Runs an effect chain of a given number of units plus a foot-switch and a pedal panel. rebuild
 * empties the chain, looks up the type names, loads the panels and then lists the foot-switch
 * targets, on which the foot-switch panel's own type depends. The screen may show the units in
 * reverse while the pedal's code keeps the device order, so choices pass through mapping helpers
 * on their way to and from the grid. Received values enter through receiveParamChange;
 * makeParamChange, sendTypeChange and sendAssignValues prepare or send the outgoing ones.
 */
#include "editor/FxChainR6.h"

#include "core/ModuleNameLoaderR6.h"
#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchData.h"
#include "controller/ControllerCalls.h"
#include "controller/InstController.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThreadRedrawListener.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"

namespace T913
{
namespace
{
int cellOf (EditBuf& buffer, int module, int param)
{
    const juce::ScopedLock hold (buffer.lock);
    return buffer.getCell (module, param);
}

// Parameter 1 is left out because it holds the unit's type, which goes out through sendTypeChange
// instead.
bool isEffectParam (int param) noexcept
{
    return param == 0 || (param >= 2 && param <= 10);
}
} // namespace

FxChainR6::FxChainR6 (InstController* c, FxChainR6Host* e) : FxChainR6 (c, e, 3, 3)
{
    modelFlags = 0x004;
}

// Foot-switch codes 1 to units stand for the units themselves, so tap tempo and bypass take the
// next two: 4 and 5 with three units.
FxChainR6::FxChainR6 (InstController* c, FxChainR6Host* e, int units, int patchModuleIndex)
    : FxChainT913 (c), editor (e), unitCount (units), patchModule (patchModuleIndex),
      tapTempoCode (units + 1), bypassCode (units + 2)
{
}

FxChainR6::~FxChainR6() = default;

bool FxChainR6::isChainOrderReversed() const
{
    // Without an editor host the chain counts as being in device order.
    return editor != nullptr && editor->isChainOrderReversed();
}

//==============================================================================
int FxChainR6::entryOfPosition (int position)
{
    return juce::isPositiveAndBelow (position, unitCount + 4) ? position : -1;
}

int FxChainR6::positionOfEntry (int entry)
{
    // With three units, entries 0 to 4 are their own positions, 5 and 6 give 0, and 7 gives -1.
    // The way back from the last two is therefore not the inverse of entryOfPosition.
    if (juce::isPositiveAndBelow (entry, unitCount + 2))
        return entry;
    return juce::isPositiveAndBelow (entry, unitCount + 4) ? 0 : -1;
}

void FxChainR6::rebuild()
{
    const juce::ScopedLock hold (chainLock);
    if (controller != nullptr)
        calls().sendSysEx2B();
    // Holds back whoever waits for the chain while it is empty or half loaded. The paths below all
    // reach the signal at the end; an early return added in between would leave the waiters
    // blocked.
    chainEvent.reset();
    clear();
    moduleInfos.clear();
    // Puts in blank records first, so that a position whose type finds no name still has one.
    for (int i = getModuleCount(); --i >= 0;)
        moduleInfos.add (SE_ModuleInfo());

    auto* buffer = currentEditBuf();
    if (buffer != nullptr)
    {
        // The names come before the units, because a unit is loaded by its type name.
        for (int position = getFirstPosition(); position < getEndPosition(); ++position)
            fillModuleInfo (position);
        loadAllUnits();
        if (editor != nullptr)
            editor->setBlockedUnitsMask (blockedUnitsOf (*buffer));
    }
    // Has to follow the loading, since the target list is made from the foot-switch parameters of
    // the loaded units.
    rebuildAssignTargets();

    // The foot-switch unit's type comes from the target list, which only now describes this
    // patch's units: bring it in step (the unit is replaced only when its type changed).
    if (buffer != nullptr)
    {
        const int fs = getFootSwitchPosition();
        fillModuleInfo (fs);
        if (auto* library = loadUnit (fs, readModuleInfo (entryOfPosition (fs)).typeName))
            loadUnitValues (library, entryOfPosition (fs));
    }
    chainEvent.signal();
}

ModuleNameLoader* FxChainR6::getCatalogue()
{
    return ModuleNameLoaderR6::getInstance();
}

int FxChainR6::typeIndexOfUnitEffect (int effectNumber)
{
    return typeIndexOfEffectR6 (effectNumber);
}

void FxChainR6::fillModuleInfo (int position)
{
    auto* catalogue = getCatalogue();
    if (catalogue == nullptr)
        return;
    const auto* unit = catalogue->getUnit (position);
    if (unit == nullptr)
        return;
    SE_ModuleInfo info;
    fillModuleInfoOf (position, info, *unit);
}

void FxChainR6::fillModuleInfoOf (int position, SE_ModuleInfo& info, const SE_ModuleInfosNode& unit)
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr)
        return;
    int typeIndex = 0;
    // The cell holds an effect number, which the virtual lookup turns into an index into the
    // catalogue's names; the L6 chain supplies its own lookup.
    if (juce::isPositiveAndBelow (position, unitCount))
        typeIndex = typeIndexOfUnitEffect (cellOf (*buffer, position, 1));
    else if (position == getFootSwitchPosition())
    {
        // The code of the assigned target doubles as the type index of the foot-switch panel. If
        // the list counts units as shown, a reversed chain turns code 1 into 3 and code 3 into 1.
        const int code = assignModules[currentAssignIndex (false)];
        typeIndex = countsUnitsAsShown() ? mapAssignModule (code) : code;
    }
    else if (position == getPedalUnitPosition())
        typeIndex = pedalTypeIndex();
    else
        return;

    info.module = position;
    info.typeName = unit.typeNames[typeIndex];
    info.shortName = unit.displayNames[typeIndex];
    // An index without a display name leaves the earlier record untouched.
    if (info.shortName.isNotEmpty())
        setModuleInfo (info, entryOfPosition (position));
}

//==============================================================================
void FxChainR6::loadUnitValues (TypeLib* library, int entry)
{
    auto* buffer = currentEditBuf();
    auto* unit = getItem (entry);
    if (library == nullptr || buffer == nullptr || unit == nullptr)
        return;
    const int p = positionOfEntry (entry);
    library->setParamValue (0, cellOf (*buffer, p, 0), true);

    // Effect units take parameters 2 to 10; parameter 1 is skipped because the type has already
    // decided which library this is. The foot-switch panel gets just its role, and the pedal has a
    // loader of its own.
    if (juce::isPositiveAndBelow (p, unitCount))
    {
        for (int i = 2; i <= 10; ++i)
            library->setParamValue (i, cellOf (*buffer, p, i), true);
        unit->refreshValues (true);
    }
    else if (p == getFootSwitchPosition())
        unit->setRole (5);
    else if (p == getPedalUnitPosition())
        loadPedalValues (library, entry);
}

void FxChainR6::loadPedalValues (TypeLib* library, int entry)
{
    auto* buffer = currentEditBuf();
    auto* pedal = getItem (entry);
    if (library == nullptr || buffer == nullptr || pedal == nullptr)
        return;
    pedal->setRole (4);
    loadPedalRule (*pedal, *library, *buffer);
    // Comes last, so that the panel refreshes from the final ranges and values.
    pedal->refreshValues (true);
}

juce::String FxChainR6::footSwitchMenuPrefix (int k)
{
    return "EFFECT" + juce::String (k) + ":";
}

void FxChainR6::setPedalRanges (TypeUI& pedal, TypeLib& library, int maxStep, int value4, int value5)
{
    // A maximum of 0 also gets interval 0, which closes the range: the pedal then has nothing to
    // move over.
    const int interval = maxStep > 0 ? 1 : 0;
    pedal.setParamRange (4, 0, maxStep, interval);
    pedal.setParamRange (5, 0, maxStep, interval);
    library.setParamValue (4, value4, true);
    library.setParamValue (5, value5, true);
}

void FxChainR6::loadPedalRule (TypeUI& pedal, TypeLib& library, EditBuf& buffer)
{
    const int code = mapPedalCode (cellOf (buffer, 3, 3));
    const int minimum = cellOf (buffer, 3, 4), maximum = cellOf (buffer, 3, 5);
    // With three units, code 0 closes the range, 1 to 3 follow a unit, and the codes above use 0
    // to 100. The mapping merely trades 1 and 3, so a reversed chain never changes which of these
    // cases applies.
    if (code == 0)
        setPedalRanges (pedal, library, 0, 0, 0);
    else if (code > unitCount)     // the volumes (and the L6's balance)
        setPedalRanges (pedal, library, 100, minimum, maximum);
    else
    {
        // Goes first because it copies the target's properties over parameters 4 and 5; the
        // patch's own minimum and maximum are then set on top.
        syncPedalRange();
        library.setParamValue (4, minimum, true);
        library.setParamValue (5, maximum, true);
    }
}

// An answer of -1 means the unit offers no such parameter, and syncPedalRange then closes the
// pedal's range.
int FxChainR6::pedalTargetParamOf (TypeUI& target)
{
    return target.getFirstRtmParam();
}

void FxChainR6::syncPedalRange()
{
    auto* pedal = getItem (entryOfPosition (getPedalUnitPosition()));
    auto* library = pedal != nullptr ? pedal->getLibrary() : nullptr;
    if (pedal == nullptr)
        return;
    const int targetEntry = pedalTargetEntry();
    auto* target = targetEntry >= 0 ? getItem (targetEntry) : nullptr;
    auto* targetLibrary = target != nullptr ? target->getLibrary() : nullptr;
    const int r = target != nullptr ? pedalTargetParamOf (*target) : -1;

    if (library != nullptr && targetLibrary != nullptr && r != -1)
    {
        library->copyParamProps (4, r, targetLibrary);
        library->copyParamProps (5, r, targetLibrary);
        // Both parameters have just been copied from the same source, so one end serves both. With
        // an image table it is the table's offset less one, otherwise the parameter's maximum.
        const int e = library->usesImageTable (4) ? library->getImageTableOffset (4) - 1 : library->getParamMax (4);
        pedal->setParamRange (4, library->getParamOffset (4), e, library->getParamInterval (4));
        pedal->setParamRange (5, library->getParamOffset (5), e, library->getParamInterval (5));
    }
    else
    {
        // Without a usable target the range is closed, so that limits copied from an earlier
        // target do not stay on the pedal.
        pedal->setParamRange (4, 0, 0, 0);
        pedal->setParamRange (5, 0, 0, 0);
    }
}

int FxChainR6::boundedPedalCode (int code) const noexcept
{
    // The code comes from the patch and may be out of range; such a code counts as 0, no target.
    // With the L6's seven codes, 6 is kept and 7 becomes 0.
    return juce::isPositiveAndBelow (code, getPedalCodeCount()) ? code : 0;
}

// Converts between device order and shown order: on a reversed chain 1 and 3 trade places while 2
// and the volumes stay. Applying it twice gives the first code back, so the same call serves for
// reading a cell and for storing a choice.
int FxChainR6::mapPedalCode (int code)
{
    code = boundedPedalCode (code);
    if (currentEditBuf() != nullptr && isChainOrderReversed() && (code == 1 || code == 3))
        return 4 - code;
    return code;
}

int FxChainR6::pedalTypeIndex()
{
    auto* buffer = currentEditBuf();
    return buffer != nullptr ? mapPedalCode (cellOf (*buffer, 3, 3)) : 0;
}

int FxChainR6::pedalTargetUnit()
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr)
        return 0;
    static constexpr int units[] = { 0, 0, 1, 2 };
    const int code = mapPedalCode (cellOf (*buffer, 3, 3));
    // Code 0 and the volumes give 0 as well, the same answer as for the first unit. Where the
    // difference matters, pedalTargetEntry returns -1 for them.
    return juce::isPositiveAndBelow (code, 4) ? units[code] : 0;
}

int FxChainR6::pedalTargetEntry()
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr)
        return -1;
    // Left unmapped on purpose: entries follow the device order, so code 3 means entry 2 even when
    // the screen shows the chain reversed.
    const int code = boundedPedalCode (cellOf (*buffer, 3, 3));   // device order
    return code >= 1 && code <= unitCount ? code - 1 : -1;
}

//==============================================================================
void FxChainR6::refreshDependents (int position, EditBuf* buffer, int)
{
    // Only a type change of the unit the pedal drives moves the pedal's range.
    if (buffer == nullptr || ! juce::isPositiveAndBelow (position, unitCount)
        || pedalTargetEntry() != entryOfPosition (position))
        return;
    syncPedalRange();
    auto* pedal = getItem (entryOfPosition (getPedalUnitPosition()));
    const auto maximum = openPedalRange (pedal);
    if (! maximum.has_value())
        return;
    {
        // One lock spans both writes, so a reader under the lock cannot see the new minimum beside
        // the old maximum.
        const juce::ScopedLock hold (buffer->lock);
        buffer->setCell (patchModule, 4, 0);
        buffer->setCell (patchModule, 5, *maximum);
    }
    pedal->refreshValues (true);
}

//==============================================================================
int FxChainR6::getAssignTargetModule()
{
    return currentCell (patchModule, 1);
}

int FxChainR6::getAssignTargetParam()
{
    return currentCell (patchModule, 2);
}

// The zero-based partner of mapAssignModule: indexes 0 and 2 trade places here as codes 1 and 3 do
// there, and the middle unit stays.
int FxChainR6::mirrorUnitIndex (int index)
{
    return index == 0 ? 2 : index == 2 ? 0 : index;
}

int FxChainR6::mapAssignModule (int module)
{
    // Code 0, tap tempo and bypass pass through unchanged, and a second call undoes the first.
    if (currentEditBuf() != nullptr && isChainOrderReversed() && (module == 1 || module == 3))
        return 4 - module;
    return module;
}

int FxChainR6::mirrorIfReversed (int index)
{
    return isChainOrderReversed() ? mirrorUnitIndex (index) : index;
}

void FxChainR6::addUnitAssignTargets (TypeUI& unit, int k, const juce::String& prefix)
{
    const auto& params = unit.getFootSwitchParams();
    // A unit without foot-switch parameters still gets one line, so it keeps a place in the list
    // and can be chosen.
    if (params.isEmpty())
        addAssignTarget (prefix + "NONE", k, 0);
    // What is stored as the parameter is the index j in the unit's foot-switch list, which need
    // not be the parameter's number in the library.
    for (int j = 0; j < params.size(); ++j)
        addAssignTarget (prefix + params[j], k, j);
}

void FxChainR6::rebuildAssignTargets()
{
    clearAssignTargets();
    addAssignTarget (AssignTexts::noAssign, 0, 0);
    for (int k = 1; k <= unitCount; ++k)
    {
        auto* unit = getItem (footSwitchUnitEntry (k));
        // A missing unit ends the list early: tap tempo and bypass are then left out, while "no
        // assignment" and the units before the gap remain.
        if (unit == nullptr)
            return;
        addUnitAssignTargets (*unit, k, {});
    }
    addAssignTarget (AssignTexts::tapTempo, tapTempoCode, 0);
    addAssignTarget (AssignTexts::bypassMute, bypassCode, 0);
}

//==============================================================================
void FxChainR6::buildMenu (juce::PopupMenu& menu, int position)
{
    if (position == getFootSwitchPosition())
        addFootSwitchMenu (menu);
    else if (position == getPedalUnitPosition())
        addPedalMenu (menu);
    else if (auto* catalogue = getCatalogue())
    {
        if (const auto* unit = catalogue->getUnit (position))
        {
            const int tick = GetMenuTickItem (position);
            for (int i = 0; i < unit->displayNames.size(); ++i)
                menu.addItem (i + 1, unit->displayNames[i], true, i == tick);
        }
    }
}

void FxChainR6::addFootSwitchMenu (juce::PopupMenu& menu)
{
    // The targets first, so that the tick is found in the list the choice will be applied to.
    clearAssignTargets();
    addAssignTarget (AssignTexts::noAssign, 0, 0);
    // Turns false at the first missing unit. The menu still opens with the targets gathered so
    // far, but without the last two.
    bool complete = true;
    for (int k = 1; k <= unitCount && complete; ++k)
    {
        auto* unit = getItem (footSwitchUnitEntry (k));
        if (unit == nullptr)
            complete = false;
        else
            addUnitAssignTargets (*unit, k, footSwitchMenuPrefix (k));
    }
    if (complete)
    {
        addAssignTarget (AssignTexts::tapTempo, tapTempoCode, 0);
        addAssignTarget (AssignTexts::bypassMuteLong, bypassCode, 0);
    }

    const int current = currentAssignIndex (countsUnitsAsShown());
    // Target i is choice i + 1 to storeChoice, and its menu id is one higher again. In a unit's
    // menu item i is choice i with id i + 1, which is why ids start at 2 here.
    for (int i = 0; i < assignTexts.size(); ++i)
        menu.addItem (i + 2, assignTexts[i], true, i == current);
}

void FxChainR6::addPedalMenu (juce::PopupMenu& menu)
{
    const int current = GetMenuTickItem (getPedalUnitPosition());
    menu.addItem (2, AssignTexts::noAssign, true, current == 0);
    for (int k = 1; k <= unitCount; ++k)
    {
        juce::String name;
        // EFFECT1 has to name the unit shown first, which on a reversed chain with three units is
        // the one at entry 2.
        if (auto* unit = getItem (mirrorIfReversed (k - 1)))
            if (auto* library = unit->getLibrary())
                library->getParamName (library->getFirstRtmParam(), name);
        if (name.isEmpty())
            name = "NONE";
        menu.addItem (k + 2, "EFFECT" + juce::String (k) + ":" + name, true, current == k);
    }
    menu.addItem (unitCount + 3, "INPUT VOLUME", true, current == unitCount + 1);
    menu.addItem (unitCount + 4, "OUTPUT VOLUME", true, current == unitCount + 2);
    // No target, the units and the two volumes make unitCount + 3 codes, 6 with three units. The
    // L6 has 7, so its menu gains this item with code 6.
    if (getPedalCodeCount() > unitCount + 3)
        menu.addItem (unitCount + 5, "BALANCE", true, current == unitCount + 3);
}

int FxChainR6::GetMenuTickItem (int position)
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr)
        return -1;
    if (juce::isPositiveAndBelow (position, unitCount))
        return cellOf (*buffer, position, 1);
    if (position == getFootSwitchPosition())
        return mapAssignModule (cellOf (*buffer, 3, 1));
    if (position == getPedalUnitPosition())
        return mapPedalCode (cellOf (*buffer, 3, 3));
    // No menu index is -1, so a position without a choice ticks nothing.
    return -1;
}

//==============================================================================
void FxChainR6::storeChoice (int choice, int position, EditBuf* buffer)
{
    if (buffer == nullptr)
        return;
    if (juce::isPositiveAndBelow (position, unitCount))
        buffer->setCellLocked (position, 1, choice);
    else if (position == getFootSwitchPosition())
    {
        // Without targets there is nothing the choice could point to, so the assignment in the
        // patch is kept.
        if (assignModules.isEmpty())
            return;
        const int k = choice - 1;
        // The module is stored in device order: a list that counts units as shown is mapped back
        // first.
        const int module = countsUnitsAsShown() ? mapAssignModule (assignModules[k]) : assignModules[k];
        // Module and parameter form one assignment, so they are written under a single lock.
        const juce::ScopedLock hold (buffer->lock);
        buffer->setCell (patchModule, 1, module);
        buffer->setCell (patchModule, 2, assignParams[k]);
    }
    else if (position == getPedalUnitPosition())
        storePedalTarget (choice, *buffer);
}

void FxChainR6::storePedalTarget (int choice, EditBuf& buffer)
{
    // Choice 1 is code 0, no target. Choice 2 is the unit shown first, stored as code 1, or as
    // code 3 on a reversed chain.
    buffer.setCellLocked (3, 3, mapPedalCode (choice - 1));
}

bool FxChainR6::isCurrentChoice (int choice, int position, EditBuf* buffer)
{
    if (buffer == nullptr)
        return false;
    if (juce::isPositiveAndBelow (position, unitCount))
        return cellOf (*buffer, position, 1) == choice;
    if (position == getFootSwitchPosition())
    {
        if (assignModules.isEmpty())
            return false;
        const int k = choice - 1;
        const int module = countsUnitsAsShown() ? mapAssignModule (assignModules[k]) : assignModules[k];
        // Both cells have to match, because targets of the same unit share the module code and
        // differ in the parameter.
        return cellOf (*buffer, patchModule, 1) == module && cellOf (*buffer, patchModule, 2) == assignParams[k];
    }
    if (position == getPedalUnitPosition())
        return isCurrentPedalTarget (choice, *buffer);
    return false;
}

bool FxChainR6::isCurrentPedalTarget (int choice, EditBuf& buffer)
{
    return cellOf (buffer, 3, 3) == mapPedalCode (choice - 1);
}

void FxChainR6::storeUnitDefaults (int position, EditBuf* buffer, TypeLib* library)
{
    if (library == nullptr || buffer == nullptr)
        return;
    if (juce::isPositiveAndBelow (position, unitCount))
    {
        library->restoreDefaults();
        {
            // One lock for the whole row, so that a reader under the lock does not meet a mixture
            // of old values and new defaults.
            const juce::ScopedLock hold (buffer->lock);
            for (int i = 2; i <= 10; ++i)
                buffer->setCell (position, i, library->getParamStep (i, true));
        }
        // Reads the row back into the library, so it has to follow the writes.
        loadUnitValues (library, entryOfPosition (position));
    }
    else if (position == getFootSwitchPosition())
        loadUnitValues (library, entryOfPosition (position));
    else if (position == getPedalUnitPosition())
    {
        library->restoreDefaults();
        // The pedal's defaults depend on its target and not on its own library, so they go into
        // the grid first and are loaded from there.
        storePedalDefaults (*buffer);
        loadUnitValues (library, entryOfPosition (position));
    }
}

void FxChainR6::storePedalDefaults (EditBuf& buffer)
{
    // Kept in device order, so code - 1 is directly the target's entry: code 2 reads the maximum
    // from the unit at entry 1. The volumes and the balance take 0 to 100, and code 0 leaves both
    // limits at 0.
    const int code = boundedPedalCode (cellOf (buffer, 3, 3));
    int minimum = 0, maximum = 0;
    if (code > unitCount)
        maximum = 100;
    else if (code > 0)
    {
        auto* target = getItem (code - 1);
        auto* library = target != nullptr ? target->getLibrary() : nullptr;
        // A target that is not loaded leaves both cells as they are.
        if (library == nullptr)
            return;
        maximum = library->getParamMax (library->getFirstRtmParam());
    }
    const juce::ScopedLock hold (buffer.lock);
    buffer.setCell (3, 4, minimum);
    buffer.setCell (3, 5, maximum);
}

//==============================================================================
int FxChainR6::receiveEntryOf (int param, int module)
{
    // The patch row serves two panels: parameters 3 to 5 belong to the pedal, the others to the
    // foot switch. The row number is therefore not looked up as a position.
    if (module == patchModule)
        return param >= 3 && param <= 5 ? getPedalUnitPosition() : getFootSwitchPosition();
    return entryOfPosition (module);
}

void FxChainR6::redrawUnit (TypeUI* unit)
{
    if (auto* l = redrawListener.load())
        l->requestUnitRedraw (unit);
}

void FxChainR6::receiveParamChange (MidiRecvPrmChg* event)
{
    if (event == nullptr)
        return;
    const int module = event->module, param = event->parameter, value = event->value;
    const int entry = receiveEntryOf (param, module);
    TypeUI* unit = nullptr;
    bool hasLibrary = false;
    {
        const juce::ScopedLock hold (getUnitLock());
        unit = getItem (entry);
        hasLibrary = unit != nullptr && unit->getLibrary() != nullptr;
    }
    if (hasLibrary && currentEditBuf() != nullptr)
    {
        // Types and assignments match neither test, so for them the panel is asked to redraw and
        // no library value is set.
        const bool effectValue = module < unitCount && isEffectParam (param);
        const bool pedalValue = module == patchModule && (param == 4 || param == 5);
        if (effectValue || pedalValue)
        {
            applyReceivedChange (entry, param, value);   // sets, refreshes and asks the redraw
            return;
        }
    }
    redrawUnit (unit);
}

int FxChainR6::makeParamChange (HitRecord* hit, ChangeRecord* change)
{
    if (hit == nullptr || change == nullptr || hit->ctrl == nullptr)
        return -1;
    // Unit numbers in a hit record count from 1, entries from 0.
    const int p = positionOfEntry (hit->unitNumber - 1);
    const int param = hit->ctrl->getParamIndex(), value = hit->ctrl->getValue();
    // Stays -1 for a control whose value is not sent, and the record is then left unwritten. The
    // pedal's limits go out under the patch row, not under the pedal's own position.
    int module = -1;
    if (juce::isPositiveAndBelow (p, unitCount) && isEffectParam (param))
        module = p;
    else if (p == getPedalUnitPosition() && (param == 4 || param == 5))
        module = patchModule;
    else if (p == getPedalUnitPosition() && param == 3)
        return makePedalTargetChange (param, value, change) ? 0 : -1;
    if (module < 0)
        return -1;
    change->module = (juce::uint8) module;
    change->parameter = (juce::uint8) param;
    // Clamped because the field holds 16 bits and a larger number would wrap.
    change->value = (juce::uint16) juce::jlimit (0, 0xFFFF, value);
    return 0;
}

//==============================================================================
void FxChainR6::swapUnitRows (int a, int b)
{
    // A row is exchanged over 11 cells, parameters 0 to 10, so the type in parameter 1 moves along
    // with the effect values.
    swapRecords (a, b, 11);
}

void FxChainR6::retargetAssignAfterMove (int o0, int o1, int o2)
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr)
        return;
    // order[j] is the former entry of the unit that now belongs in slot j.
    const int order[3] { o0, o1, o2 };
    const bool reversed = isChainOrderReversed();
    const int idx = currentAssignIndex (reversed);
    // Both are read before the list is cleared below, since they describe the assignment by the
    // old list.
    const int d = assignModules[idx], e = assignParams[idx];
    // No assignment, tap tempo and bypass name no unit, so a move does not affect them.
    if (d < 1 || d > 3)
        return;

    clearAssignTargets();
    addAssignTarget (AssignTexts::noAssign, 0, 0);
    bool complete = true;
    for (int k = 1; k <= 3 && complete; ++k)
    {
        // The panels are still found at their former entries here, so the new list is put together
        // through order, from the far end when the chain is shown reversed.
        const int old = order[reversed ? 3 - k : k - 1];
        auto* unit = getItem (old);
        if (unit == nullptr)
            complete = false;
        else
            addUnitAssignTargets (*unit, k, {});
    }
    if (complete)
    {
        addAssignTarget (AssignTexts::tapTempo, 4, 0);
        addAssignTarget (AssignTexts::bypassMute, 5, 0);
    }

    int h = 0;
    // Finds the new number of the assigned unit. With order {1, 0, 2}, number 1 wants entry 0,
    // finds it at j = 1 and becomes 2. Reversed, number 1 wants entry 2, finds it at j = 2 and
    // stays 3 - 2 = 1.
    const int wanted = reversed ? mirrorUnitIndex (d - 1) : d - 1;
    for (int j = 0; j < 3 && h == 0; ++j)
        if (order[j] == wanted)
            h = reversed ? 3 - j : j + 1;
    // Falls back to target 0, no assignment, when the list has no line with that unit and
    // parameter.
    int target = 0;
    for (int t = 0; t < assignModules.size(); ++t)
        if (assignModules[t] == h && assignParams[t] == e)
        {
            target = t;
            break;
        }

    const int fs = getFootSwitchPosition();
    // Looks the target up in the list just rebuilt, so it cannot run earlier. Reloading the slot
    // comes next, because the new cells decide the panel's type.
    storeChoice (target + 1, fs, buffer);
    auto* library = reloadSlot (fs);
    storeUnitDefaults (fs, buffer, library);
    refreshDependents (fs, buffer, target + 1);
}

void FxChainR6::retargetPedalAfterMove (int o0, int o1, int o2)
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr)
        return;
    const int order[3] { o0, o1, o2 };
    const int b = cellOf (*buffer, 3, 3);
    if (b < 1 || b > 3)
        return;
    int n = 0;
    for (int j = 0; j < 3; ++j)
        if (order[j] + 1 == b)
        {
            // The number is mirrored here because storePedalTarget mirrors it back. Reversed, with
            // order {1, 2, 0} and code 1, j is 2 and n is 1; the stored code becomes 3, which is
            // entry 2, the unit's new place.
            n = (isChainOrderReversed() ? mirrorUnitIndex (j) : j) + 1;
            break;
        }
    storeChoice (n + 1, getPedalUnitPosition(), buffer);
    reloadSlot (getPedalUnitPosition());
}

bool FxChainR6::checkFirmwareAssign()
{
    juce::String firmware;
    if (controller != nullptr)
        firmware = calls().getCurrentDeviceFirmware();
    // Any other version text passes at once, including the empty one that remains when there is no
    // controller.
    if (firmware != "1.00")
        return true;
    auto* buffer = currentEditBuf();
    if (buffer == nullptr || cellOf (*buffer, 3, 2) != 1)
        return false;
    const int module = mapAssignModule (cellOf (*buffer, 3, 1));
    int count = 0;
    for (auto m : assignModules)
        if (m == module)
            ++count;
    return count < 2;
}

//==============================================================================
int FxChainR6::blockedUnitsOf (const EditBuf& buffer) const
{
    // The pedal's own buffer, which a MIDI input thread writes under its lock.
    const juce::ScopedLock hold (buffer.lock);
    return buffer.getCell (patchModule, 6);
}

bool FxChainR6::asksFloorRestart (int module, int param) const noexcept
{
    // Parameter 6 is the cell blockedUnitsOf reads, and the editor is given that mask during a
    // rebuild.
    return module == patchModule && (param == 6 || param == 7);
}

void FxChainR6::sendTypeChange (int position, int effectNumber)
{
    if (controller == nullptr)
        return;
    ChangeRecord change { (juce::uint8) position, 1, (juce::uint16) juce::jlimit (0, 0xFFFF, effectNumber) };
    calls().sendParam (change);
    // These cells go out after the type message, so the device has the new type before it receives
    // values for it.
    for (auto& cell : takeCellsBroughtIntoRange())
        calls().sendParam (cell);
    auto* buffer = currentEditBuf();
    if (buffer == nullptr)
        return;
    PatchData patch;
    {
        const juce::ScopedLock hold (buffer->lock);
        // The blocked-units mask is cleared before the copy, so the check below judges the patch
        // without it. Copying under the lock lets the check run after the lock is released.
        buffer->setCell (patchModule, 6, 0);
        patch.editBuf = *buffer;
    }
    patch.modelFlags = getEditorModelFlags();
    // A result other than 0 makes the controller ask the device for its edit buffer again.
    if (calls().checkPatchForDevice (getEditorModelFlags(), &patch, true) != 0)
        calls().requestEditBuf();
}

void FxChainR6::getAssignValues (int unitNumber, int& a, int& b)
{
    auto* buffer = currentEditBuf();
    // For other units a and b keep what the caller put in them, so the caller has to initialise
    // both.
    if (buffer == nullptr || unitNumber != getFootSwitchPosition() + 1)
        return;
    a = cellOf (*buffer, patchModule, 1);
    b = cellOf (*buffer, patchModule, 2);
}

void FxChainR6::sendAssignValues (int unitNumber, int oldA, int)
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr || controller == nullptr)
        return;
    auto send = [this] (int param, int value)
    {
        ChangeRecord change { (juce::uint8) patchModule, (juce::uint8) param, (juce::uint16) juce::jlimit (0, 0xFFFF, value) };
        calls().sendParam (change);
    };
    if (unitNumber == getFootSwitchPosition() + 1)
    {
        // Cells 1 and 2 go out as parameters 6 and 7. The module is sent only if it differs from
        // the old one, the parameter each time; the pedal's cell 3 below keeps its own number.
        const int a = cellOf (*buffer, patchModule, 1);
        if (a != oldA)
            send (6, a);
        send (7, cellOf (*buffer, patchModule, 2));
    }
    else if (unitNumber == getPedalUnitPosition() + 1)
        send (3, cellOf (*buffer, patchModule, 3));
}

void FxChainR6::afterEdit (int)
{
    if (controller != nullptr)
        calls().writeBackEditedPatch();
}
} // namespace T913
