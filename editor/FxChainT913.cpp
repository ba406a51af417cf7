/*
 * Builds a chain of effect units from the current device's edit buffer and keeps cells, unit
 * controls and outgoing messages in step. A rebuild empties the chain, lets the model fill the
 * module infos and loads units for the named types. A menu choice is stored in the buffer first
 * and its position reloaded afterwards, so that the model can refill the module info from the new
 * cells. Control edits pass from a change record to a cell and then to the controller, while
 * received values go to a unit's library and controls. Rebuilds and reloads are coordinated
 * through chainEvent.
 */
#include "editor/FxChainT913.h"

#include "core/CatalogueAccessors.h"
#include "core/EditBuf.h"
#include "core/ModuleNameLoader.h"
#include "base/Timeouts.h"
#include "controller/CurrentData.h"
#include "controller/CurrentDataManager.h"
#include "controller/InstController.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThreadRedrawListener.h"
#include "editor/TypeLibUI.h"
#include "editor/TypeUI.h"
#include "guiservices/TrackedMenu.h"
#include "typelib/TypeLib.h"

#include <utility>

namespace T913
{
FxChainT913::FxChainT913 (InstController* c) : controller (c)
{
}

FxChainT913::~FxChainT913()
{
    dismissMenu();
}

ControllerCalls FxChainT913::calls() const
{
    return controller;
}

// Nothing is cached: the buffer is looked up at each call, so a change of device shows at the next
// one. Null means no manager, no current data or no buffer.
EditBuf* FxChainT913::currentEditBuf() const
{
    auto* manager = calls().getCurrentDataManager();
    if (manager == nullptr)
        return nullptr;
    auto* current = manager->getCurrent();
    return current != nullptr ? current->getEditBuf() : nullptr;
}

int FxChainT913::currentCell (int module, int param) const
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr)
        return 0;
    const juce::ScopedLock hold (buffer->lock);
    return buffer->getCell (module, param);
}

// Parameter 5 is set to its own maximum and parameter 4 to 0, so a maximum of 100 gives the range
// 0 to 100.
std::optional<int> FxChainT913::openPedalRange (TypeUI* pedal)
{
    auto* library = pedal != nullptr ? pedal->getLibrary() : nullptr;
    if (library == nullptr)
        return std::nullopt;
    const int maximum = library->getParamMax (5);
    library->setParamValue (4, 0, true);
    library->setParamValue (5, maximum, true);
    return maximum;
}

// A target's parameter number is its index in the name list: three names for unit 2 give (2, 0),
// (2, 1) and (2, 2). An empty list still gives the unit one target, (2, 0).
void FxChainT913::addUnitAssignTargets (TypeUI& unit, int number)
{
    const auto& params = unit.getFootSwitchParams();
    if (params.isEmpty())
        addAssignTarget ("NONE", number, 0);
    for (int k = 0; k < params.size(); ++k)
        addAssignTarget (params[k], number, k);
}

// An entry outside the list yields a default info with module -1 and an empty type name, which
// loadUnit takes as nothing to load.
SE_ModuleInfo FxChainT913::readModuleInfo (int entry) const
{
    return juce::isPositiveAndBelow (entry, moduleInfos.size()) ? moduleInfos.getReference (entry) : SE_ModuleInfo();
}

// An entry past the end is appended at the next free index, not at its own number: with 3 infos,
// entry 7 lands at index 3. Rebuild therefore fills the list with blanks first, so that entries
// below the module count are replaced in place.
void FxChainT913::setModuleInfo (const SE_ModuleInfo& info, int entry)
{
    if (entry < 0)
        return;
    if (entry < moduleInfos.size())
        moduleInfos.set (entry, info);
    else
        moduleInfos.add (info);
}

void FxChainT913::rebuild()
{
    const juce::ScopedLock hold (chainLock);
    // Reset before the chain is emptied, so that a reloadSlot on another thread waits instead of
    // working on a half-built list.
    chainEvent.reset();
    clear();
    moduleInfos.clear();
    for (int i = getModuleCount(); --i >= 0;)
        moduleInfos.add (SE_ModuleInfo());

    if (currentEditBuf() != nullptr)
    {
        for (int position = getFirstPosition(); position < getEndPosition(); ++position)
            fillModuleInfo (position);
        loadAllUnits();
    }
    // Signalled without an edit buffer too; otherwise the next reloadSlot would wait for its full
    // time-out.
    chainEvent.signal();
}

TypeLib* FxChainT913::createTypeLib (const juce::String& typeName)
{
    return new TypeLib (typeName, controller, false, true, modelFlags);
}

// A library that did not load or was refused by addToChain is deleted here, and its entry stays
// without a unit.
void FxChainT913::loadAllUnits()
{
    for (int i = 0; i < moduleInfos.size(); ++i)
    {
        const auto typeName = moduleInfos.getReference (i).typeName;
        if (typeName.isEmpty())
            continue;
        auto* library = createTypeLib (typeName);
        if (library == nullptr)
            continue;
        if (! library->isLoaded())
        {
            delete library;
            continue;
        }
        // Units stay at the index of their entry: an entry without a unit stays empty.
        padTo (i);
        if (! addToChain (*library, this))
        {
            delete library;
            continue;
        }
        // Values are loaded only once the unit is in the chain at index i.
        loadUnitValues (library, i);
    }
    // Entries after the last loaded unit get empty places as well, so the unit list is as long as
    // the info list.
    padTo (moduleInfos.size());
}

TypeLib* FxChainT913::reloadSlot (int position)
{
    // Waits for a rebuild running on another thread, never longer than the time-out.
    chainEvent.wait (Timeouts::get().chainReadyMs);
    // The event resets itself when a wait succeeds, so it is signalled again or the next reload
    // would time out. The wait's result is not checked: after a time-out the reload goes ahead.
    chainEvent.signal();

    fillModuleInfo (position);
    const auto info = readModuleInfo (entryOfPosition (position));
    return loadUnit (position, info.typeName);
}

TypeLib* FxChainT913::loadUnit (int position, const juce::String& typeName)
{
    // An unchanged type also ends in null, so callers such as applyChoice must be ready for a null
    // library after a successful store.
    if (typeName.isEmpty() || ! needsReload (position, typeName))
        return nullptr;

    const int entry = entryOfPosition (position);
    auto* library = createTypeLib (typeName);
    if (library == nullptr)
        return nullptr;
    if (! library->isLoaded())
    {
        delete library;
        return nullptr;
    }
    auto* panel = getTypeUI (*library);
    if (panel == nullptr)
        return library;

    // The unit list may still be shorter than the info list; padding it first lets a valid entry
    // without a unit pass the range check below.
    padTo (moduleInfos.size());
    if (! juce::isPositiveAndBelow (entry, getCount()))
    {
        delete library;   // nowhere to keep it: a position outside the chain
        return nullptr;
    }
    setItem (entry, panel, std::make_unique<FxState> (*library));
    juce::Thread::sleep (1);
    return library;
}

// An empty place counts as needing a load, whatever the type name.
bool FxChainT913::needsReload (int position, const juce::String& typeName)
{
    auto* unit = getItem (entryOfPosition (position));
    return unit == nullptr || unit->getTypeName() != typeName;
}

bool FxChainT913::applyChoice (int position, int choice)
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr)
        return true;
    cellsBroughtIntoRange.clear();
    if (isCurrentChoice (choice, position, buffer))
        return false;
    EditBuf before;
    {
        // The old cells are copied before anything is stored, because the new choice and the new
        // type's defaults may overwrite them and the range check below needs both states.
        const juce::ScopedLock hold (buffer->lock);
        before = *buffer;
    }
    storeChoice (choice, position, buffer);
    auto* library = reloadSlot (position);
    // The defaults come from the reloaded library, so the reload has to precede this call.
    storeUnitDefaults (position, buffer, library);
    refreshDependents (position, buffer, choice);

    // A value the pedal's patch holds beyond the new type's range would be shown clamped and go
    // out clamped at the next press on its control, as if the user had changed it.
    if (library != nullptr && EditBuf::isCellInGrid (position, 0))
    {
        const juce::ScopedLock hold (buffer->lock);
        for (int p = 2; p < TypeLib::maxParams; ++p)
        {
            int m = 0, cp = 0;
            mapCellAddress (position, p, &m, &cp);
            if (library->getParamProps (p) == nullptr || ! EditBuf::isCellInGrid (m, cp))
                continue;
            // Example: a cell held 120, the new type's maximum is 100 and its default 50; 120 is
            // beyond 100 and differs from 50, so a record with 50 is kept. An old value of 80 is
            // within range and adds none.
            const int was = before.getCell (m, cp), now = buffer->getCell (m, cp);
            if (was > library->getParamMax (p) && now != was)
                cellsBroughtIntoRange.push_back ({ (juce::uint8) position, (juce::uint8) p, (juce::uint16) juce::jlimit (0, 0xFFFF, now) });
        }
    }
    return true;
}

std::vector<ChangeRecord> FxChainT913::takeCellsBroughtIntoRange()
{
    return std::exchange (cellsBroughtIntoRange, {});
}

bool FxChainT913::runUnitMenu (bool flag, int unitNumber)
{
    if (! flag)
        return false;
    // Unit numbers start at 1 and entries at 0, so unit 1 is entry 0.
    const int position = positionOfEntry (unitNumber - 1);
    if (position == -1 || ! canChangeType (unitNumber - 1))
        return false;

    juce::PopupMenu menu;
    buildMenu (menu, position);
    const int result = showTrackedMenu (menu, openMenu);
    // A result of 0 means the menu was closed without a choice. The buffer is looked up again
    // because the current device may have changed while the menu was open.
    if (result <= 0 || currentEditBuf() == nullptr)
        return false;
    // Menu item ids start at 1, choices at 0.
    return applyChoice (position, result - 1);
}

void FxChainT913::dismissMenu()
{
    // JUCE closes the application's active menus together, so the call is made only while this
    // chain has one open.
    if (openMenu != nullptr)
        juce::PopupMenu::dismissAllActiveMenus();
}

void FxChainT913::sendHitParamChange (HitRecord* hit)
{
    ChangeRecord change;
    if (makeParamChange (hit, &change) == 0)
        sendParamChange (&change, true, true);
}

// The base maps an address to itself; a model whose cells lie elsewhere overrides this.
void FxChainT913::mapCellAddress (int module, int param, int* cellModule, int* cellParam)
{
    *cellModule = module;
    *cellParam = param;
}

void FxChainT913::sendParamChange (ChangeRecord* change, bool writeCell, bool skipIfUnchanged)
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr || change == nullptr)
        return;

    int m = 0, p = 0;
    mapCellAddress (change->module, change->parameter, &m, &p);
    // The comparison must come before the write: afterwards the cell would equal the new value and
    // no message would go out.
    if (skipIfUnchanged)
    {
        int current = 0;
        {
            const juce::ScopedLock hold (buffer->lock);
            current = buffer->getCell (m, p);
        }
        if (current == (int) change->value)
            return;
    }
    if (writeCell)
        buffer->setCellLocked (m, p, change->value);

    // The record carries the device address, not the mapped cell.
    calls().sendParam (*change);
}

void FxChainT913::applyReceivedChange (int entry, int param, int value)
{
    TypeUI* unit = nullptr;
    {
        const juce::ScopedLock hold (getUnitLock());
        unit = getItem (entry);
        if (unit != nullptr && juce::isPositiveAndBelow (param, TypeLib::maxParams))
        {
            if (auto* library = unit->getLibrary())
                library->setParamValue (param, value, true);
            unit->refreshValues (true);
        }
    }
    // The listener is called after the unit lock is released, and its pointer is loaded once so
    // that the test and the call use the same one.
    if (auto* l = redrawListener.load())
        l->requestUnitRedraw (unit);
}

// Neighbouring swaps carry the record along and shift those between by one: moving 1 to 3 swaps 1
// with 2, then 2 with 3, so old records 2 and 3 end at 1 and 2.
void FxChainT913::moveRecord (int from, int to, int limit, int words)
{
    if (from == to || ! juce::isPositiveAndBelow (from, limit) || ! juce::isPositiveAndBelow (to, limit))
        return;
    if (from < to)
        for (int n = from; n < to; ++n)
            swapRecords (n, n + 1, words);
    else
        for (int n = from; n > to; --n)
            swapRecords (n, n - 1, words);
}

void FxChainT913::swapRecords (int a, int b, int words)
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr || ! juce::isPositiveAndBelow (a, EditBuf::gridSize)
        || ! juce::isPositiveAndBelow (b, EditBuf::gridSize))
        return;
    // The word count is clamped to the grid size, so a negative count swaps nothing.
    const int n = juce::jlimit (0, EditBuf::gridSize, words);
    const juce::ScopedLock hold (buffer->lock);
    for (int i = 0; i < n; ++i)
    {
        const int kept = buffer->grid[a][i];
        buffer->grid[a][i] = buffer->grid[b][i];
        buffer->grid[b][i] = kept;
    }
}

void FxChainT913::addAssignTarget (const juce::String& text, int module, int param)
{
    assignTexts.add (text);
    assignModules.add (module);
    assignParams.add (param);
}

void FxChainT913::clearAssignTargets()
{
    assignTexts.clear();
    assignModules.clear();
    assignParams.clear();
}

// Prefers an exact match, then the last target of the same module, then index 0. With modules {0,
// 1, 1, 2} and parameters {0, 0, 1, 0}, target (1, 5) gives index 2.
int FxChainT913::currentAssignIndex (bool mapped)
{
    if (currentEditBuf() == nullptr)
        return 0;
    int m = getAssignTargetModule();
    if (mapped)
        m = mapAssignModule (m);
    const int p = getAssignTargetParam();
    int lastOfModule = -1;
    for (int i = 0; i < assignModules.size(); ++i)
    {
        if (assignModules[i] != m)
            continue;
        if (assignParams[i] == p)
            return i;
        lastOfModule = i;
    }
    return lastOfModule >= 0 ? lastOfModule : 0;
}

void FxChainT913::retargetAssignAfterReorder (juce::Array<int>& order, int lo, int hi, int count)
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr)
        return;
    // The old target is read before the lists are cleared, since the index refers to their present
    // contents.
    const int idx = currentAssignIndex (false);
    const int d = assignModules[idx], e = assignParams[idx];   // 0 outside the lists
    if (d - 1 < lo || d - 1 > hi || order.size() < count)
        return;

    clearAssignTargets();
    addAssignTarget (AssignTexts::noAssign, 0, 0);
    for (int j = 0; j < count; ++j)
    {
        // order[j] is the old entry that moves to place j, so the units are fetched by old index
        // but listed under their new number, j + 1.
        auto* unit = getItem (order[j]);
        if (unit == nullptr)
            continue;
        addUnitAssignTargets (*unit, j + 1);
    }
    addAssignTarget (AssignTexts::tapTempo, count + 1, 0);
    addAssignTarget (AssignTexts::bypassMute, count + 2, 0);

    // With order {1, 2, 0}, old unit 1 is entry 0, found at j = 2, so c becomes 3. If it is not
    // found, c stays 0, the module number of the no-assign item.
    int c = 0;
    for (int j = 0; j < count && c == 0; ++j)
        if (order[j] + 1 == d)
            c = j + 1;
    int i = 0;
    for (int t = 0; t < assignModules.size(); ++t)
        if (assignModules[t] == c && assignParams[t] == e)
        {
            i = t;
            break;
        }

    const int p = getAssignPosition();
    storeChoice (i + 1, p, buffer);
    auto* library = reloadSlot (p);
    storeUnitDefaults (p, buffer, library);
    refreshDependents (p, buffer, i + 1);
}

// Without a controller the index is mirrored too.
int FxChainT913::mirrorIfReversed (int index)
{
    if (controller == nullptr || calls().isChainOrderReversed() != 0)
        return mirrorUnitIndex (index);
    return index;
}

// Uses the same old-to-new search as the assign target, but writes the packed target straight to
// its cell before reloading the pedal's position. A target outside lo to hi has not moved and is
// left alone.
void FxChainT913::retargetPedalAfterReorder (juce::Array<int>& order, int lo, int hi, int count)
{
    auto* buffer = calls().getCurrentEditBuf();
    if (buffer == nullptr || order.size() < count)
        return;
    const int d = getPedalTargetModule(), e = getPedalTargetParam();
    if (d - 1 < lo || d - 1 > hi)
        return;
    int c = 0;
    for (int j = 0; j < count && c == 0; ++j)
        if (order[j] + 1 == d)
            c = j + 1;
    buffer->setCellLocked (getPedalCellModule(), getPedalCellParam(), packTarget (c, e));
    reloadSlot (getPedalPosition());
}

// The base knows no packed format and reports 0 for both parts; either pointer may be null.
void FxChainT913::unpackTarget (int, int* module, int* param)
{
    if (module != nullptr)
        *module = 0;
    if (param != nullptr)
        *param = 0;
}

void FxChainT913::getEffectShortName (juce::String& out, int module, int flags)
{
    if (auto* buffer = currentEditBuf())
    {
        int index = -1;
        {
            const juce::ScopedLock hold (buffer->lock);
            index = typeIndexOfModule (buffer->grid, module, (juce::uint32) flags);
        }
        // The names are looked up after the buffer lock is released. Without a buffer, loader or
        // unit, the caller's text stays in place.
        if (auto* loader = getModuleNameLoader ((juce::uint32) flags))
            if (auto* unit = loader->getUnit (0))
                out = unit->displayNames[index];
    }
    if (out == "None")
        out = "THRU";
}
} // namespace T913
