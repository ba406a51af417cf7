/*
 * Moves values between the patch grid of the edit buffer, the unit panels and the device messages
 * of the R4 family. Positions name grid modules, and two tables convert them to and from drawing
 * entries. For a type choice, storeChoice writes the cell, storeUnitDefaults writes the new type's
 * defaults and reads them back through loadUnitValues, and refreshDependents resets the pedal when
 * it follows that unit. Received values come in through receiveParamChange and screen edits go out
 * through makeParamChange, which convert delay times in opposite directions.
 */
#include "editor/FxChainR4.h"

#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "core/ModuleNameLoader.h"
#include "base/ModelTables.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThreadRedrawListener.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"

namespace T913
{
namespace
{
// The two tables are inverses for positions 1 to 11 only. Position 12 gives entry 11, but entry 11
// gives position 0 back, and position 0 has no entry at all.
constexpr int kEntryOfPosition[] = { -1, 0, 1, 2, 3, 4, 8, 5, 6, 7, 9, 10, 11 };   // positions 0..12
constexpr int kPositionOfEntry[] = { 1, 2, 3, 4, 5, 7, 8, 9, 6, 10, 11, 0, 0, 0, 0 };  // entries 0..14
// Kinds 0 and 1 give module 0, whose entry is -1; getItem then returns null and the callers stop
// there.
constexpr int kPedalTargets[] = { 0, 0, 2, 4, 7, 8, 9 };

constexpr int kRoleCabinet = 1, kRolePedal = 4, kRoleHidden = 5;

/** The parameters of a module that the screen shows and sends, both ways: parameter 0 (on/off)
    of every effect module and the module's own effect parameters; the pedal's minimum and
    maximum. Modules 6 and 11 carry none (module 6 changes only by type). */
bool carriesParam (int module, int param) noexcept
{
    switch (module)
    {
        case 1: case 2: case 4: case 7: case 8: case 9:
            return param == 0 || (param >= 2 && param <= 4);
        case 3:  return param == 0 || param == 2;
        case 5:  return param == 0 || (param >= 2 && param <= 7);
        case FxChainR4::pedalModule: return param == 4 || param == 5;
        default: return false;
    }
}

/** The last of the effect parameters 2.. that a module's unit loads from grid[m][2..]; 1 for
    none. A type reset writes the same cells back, except the cabinet's, which only loads. */
int lastEffectParam (int module) noexcept
{
    // The answer 1 makes a loop that starts at parameter 2 run zero times, so modules without
    // effect parameters need no test of their own.
    switch (module)
    {
        case 1: case 2: case 4: case 7: case 8: case 9: return 4;
        case 3: case FxChainR4::cabinetModule: return 2;
        case 5:  return 7;
        default: return 1;
    }
}

ModuleNameLoaderR4& catalogue()   { return *ModuleNameLoaderR4::getInstance(); }
} // namespace

FxChainR4::FxChainR4 (InstController* c, juce::uint32 flags) : FxChainT913 (c)
{
    modelFlags = flags;
}

FxChainR4::~FxChainR4() = default;

int FxChainR4::entryOfPosition (int position)
{
    return juce::isPositiveAndBelow (position, (int) std::size (kEntryOfPosition)) ? kEntryOfPosition[position] : -1;
}

int FxChainR4::positionOfEntry (int entry)
{
    return juce::isPositiveAndBelow (entry, (int) std::size (kPositionOfEntry)) ? kPositionOfEntry[entry] : -1;
}

int FxChainR4::cellOf (int module, int param) const
{
    return currentCell (module, param);
}

bool FxChainR4::choiceCellOf (int position, int& module, int& param) noexcept
{
    // Position 5 has no choice cell, in line with canChangeType, which refuses it: the menu tick
    // is -1 and storeChoice writes nothing.
    if ((position >= 1 && position <= 4) || (position >= 6 && position <= 9))
    {
        module = position;
        param = 1;
        return true;
    }
    if (position == pedalModule || position == hiddenModule)
    {
        module = pedalModule;
        param = position == pedalModule ? 3 : 7;
        return true;
    }
    return false;
}

int FxChainR4::pedalTargetModule()
{
    if (currentEditBuf() == nullptr)
        return 0;
    // The kind is clamped before it is used as an index, because the cell comes from the patch.
    const int kind = clampTypeOfModuleR4 (pedalModule, cellOf (pedalModule, 3));
    return juce::isPositiveAndBelow (kind, (int) std::size (kPedalTargets)) ? kPedalTargets[kind] : 0;
}

//==============================================================================
void FxChainR4::fillModuleInfo (int position)
{
    auto* buffer = currentEditBuf();
    auto& loader = catalogue();
    if (buffer == nullptr || position < 1 || position - 1 >= loader.getNumUnits())
        return;
    // The catalogue counts its units from 0, positions count from 1.
    const auto* node = loader.getUnit (position - 1);
    if (node == nullptr)
        return;

    // Stays 0 for position 5, which has no type cell and so shows the first name of its unit.
    int type = 0;
    {
        const juce::ScopedLock hold (buffer->lock);
        if (position == pedalModule)
            type = clampTypeOfModuleR4 (pedalModule, buffer->getCell (pedalModule, 3));
        else if (position == hiddenModule)
            type = buffer->getCell (pedalModule, 7);     // out-of-range indexes find no names below
        else if (position != 5)
            type = clampTypeOfModuleR4 (position, buffer->getCell (position, 1));
    }

    auto typeName = node->typeNames[type];
    const auto shortName = node->displayNames[type];
    if (position == cabinetModule)
    {
        // The flag may change from another thread, so it is read once and both comparisons use the
        // same value. A mode other than 0 or 1 gives an empty type name.
        const int mode = modeFlag.load();
        typeName = mode == 0 ? loader.translucentNames[type] : mode == 1 ? typeName : juce::String();
    }
    // A type without a display name leaves the module's earlier information in place.
    if (shortName.isNotEmpty())
        setModuleInfo (SE_ModuleInfo (position, typeName, shortName), entryOfPosition (position));
}

// The caller must hold the buffer's lock; the loop reads several cells and takes no lock itself.
void FxChainR4::setFromCells (TypeLib& library, const EditBuf& buffer, int module, int firstParam, int lastParam)
{
    for (int p = firstParam; p <= lastParam; ++p)
        library.setParamValue (p, buffer.getCell (module, p), true);
}

void FxChainR4::loadUnitValues (TypeLib* library, int entry)
{
    auto* buffer = currentEditBuf();
    if (library == nullptr || buffer == nullptr)
        return;

    // Taken before the buffer's lock; new code that needs both has to keep this order. It also
    // keeps the unit in the list until its refresh is done.
    const juce::ScopedLock holdUnits (getUnitLock());
    auto* unit = getItem (entry);
    if (unit == nullptr)
        return;
    const int m = positionOfEntry (entry);

    // The values needed below are copied out, so the buffer's lock is free again before ranges are
    // set and the panel refreshes.
    int kind = 0, minimum = 0, maximum = 0, delay = 0;
    {
        const juce::ScopedLock hold (buffer->lock);
        library->setParamValue (0, buffer->getCell (m, 0), true);
        setFromCells (*library, *buffer, m, 2, lastEffectParam (m));
        kind = clampTypeOfModuleR4 (pedalModule, buffer->getCell (pedalModule, 3));
        minimum = buffer->getCell (pedalModule, 4);
        maximum = buffer->getCell (pedalModule, 5);
        delay = buffer->getCell (m, 3);
    }

    switch (m)
    {
        case 7: case 8:
            // The cell holds the pedal's scale (the send road writes what it sends).
            library->setParamValue (3, delayTimeToScreen (m, unit->getTypeName(), delay), true);
            break;
        case cabinetModule:
            unit->setRole (kRoleCabinet);
            break;
        case pedalModule:
            unit->setRole (kRolePedal);
            if (kind == 0)
            {
                unit->setParamRange (4, 0, 0, 0);
                unit->setParamRange (5, 0, 0, 0);
                // Zeroes what the panel shows; the two cells in the buffer are not written here.
                minimum = maximum = 0;
            }
            else if (kind == 1)
            {
                unit->setParamRange (4, 0, 100, 1);
                unit->setParamRange (5, 0, 100, 1);
            }
            else
            {
                syncPedalRange();
            }
            // The values follow the ranges in each branch, because syncPedalRange copies the
            // target's properties over these two parameters.
            library->setParamValue (4, minimum, true);
            library->setParamValue (5, maximum, true);
            break;
        case hiddenModule:
            unit->setRole (kRoleHidden);
            break;
        default:
            break;
    }
    unit->refreshValues (true);
}

void FxChainR4::syncPedalRange()
{
    // loadUnitValues calls this with the lock already held, which works because
    // juce::CriticalSection is re-entrant.
    const juce::ScopedLock holdUnits (getUnitLock());
    auto* pedal = getItem (entryOfPosition (pedalModule));
    auto* target = getItem (entryOfPosition (pedalTargetModule()));
    auto* library = pedal != nullptr ? pedal->getLibrary() : nullptr;
    if (library == nullptr || target == nullptr || target->getLibrary() == nullptr)
        return;
    const int r = target->getFirstRtmParam();
    if (r == -1)
        return;

    library->copyParamProps (4, r, target->getLibrary());
    library->copyParamProps (5, r, target->getLibrary());
    // With an image table the range ends one step before the table's offset, so an offset of 50
    // gives 49; otherwise it ends at the parameter's maximum. Both parameters were just copied
    // from the same source, so the end found for 4 also serves 5.
    const int e = library->usesImageTable (4) ? library->getImageTableOffset (4) - 1 : library->getParamMax (4);
    pedal->setParamRange (4, library->getParamOffset (4), e, library->getParamInterval (4));
    pedal->setParamRange (5, library->getParamOffset (5), e, library->getParamInterval (5));
}

bool FxChainR4::canChangeType (int entry)
{
    const int m = positionOfEntry (entry);
    if (m == 5)
        return false;
    return ! (m == cabinetModule && modeFlag.load() == 0);
}

void FxChainR4::refreshDependents (int position, EditBuf* buffer, int)
{
    // Goes on only when the changed module is the one the pedal follows. Pedal kind 4 follows
    // module 7, so a change at position 7 continues and one at position 8 returns.
    const int target = pedalTargetModule();
    if (buffer == nullptr || target == 0 || target != position)
        return;

    syncPedalRange();
    const juce::ScopedLock holdUnits (getUnitLock());
    auto* pedal = getItem (entryOfPosition (pedalModule));
    const auto maximum = openPedalRange (pedal);
    if (! maximum.has_value())
        return;
    // The old limits belonged to the previous type's parameter, so the pedal starts again with the
    // full range of the new one.
    buffer->setCellLocked (pedalModule, 4, 0);
    buffer->setCellLocked (pedalModule, 5, *maximum);
    pedal->refreshValues (true);
}

void FxChainR4::buildMenu (juce::PopupMenu& menu, int position)
{
    const auto* node = catalogue().getUnit (position - 1);
    if (node == nullptr)
        return;
    const int current = GetMenuTickItem (position);
    // Menu ids start at 1 because juce::PopupMenu reserves 0 for a menu closed without a choice.
    // With no choice cell, current is -1 and no item is ticked.
    for (int i = 0; i < node->displayNames.size(); ++i)
        menu.addItem (i + 1, node->displayNames[i], true, i == current);
}

int FxChainR4::GetMenuTickItem (int position)
{
    int m = 0, p = 0;
    if (currentEditBuf() == nullptr || ! choiceCellOf (position, m, p))
        return -1;
    // Returned unclamped: a type index past the end of the menu simply ticks nothing.
    return cellOf (m, p);
}

void FxChainR4::storeChoice (int choice, int position, EditBuf* buffer)
{
    int m = 0, p = 0;
    // The choice is stored unchanged, and buildMenu ticks item i when the cell holds i, so the
    // choice must be the zero-based index, one less than the menu id.
    if (buffer != nullptr && choiceCellOf (position, m, p))
        buffer->setCellLocked (m, p, choice);
}

bool FxChainR4::isCurrentChoice (int choice, int position, EditBuf* buffer)
{
    int m = 0, p = 0;
    if (buffer == nullptr || ! choiceCellOf (position, m, p))
        return false;
    const juce::ScopedLock hold (buffer->lock);
    return buffer->getCell (m, p) == choice;
}

void FxChainR4::storePedalDefaults (EditBuf& buffer, TypeLib& pedal)
{
    const int kind = clampTypeOfModuleR4 (pedalModule, buffer.getCell (pedalModule, 3));
    if (kind == 0 || kind == 1)
    {
        buffer.setCellLocked (pedalModule, 4, 0);
        buffer.setCellLocked (pedalModule, 5, kind == 0 ? 0 : 100);
        return;
    }

    // The target is looked up from the pedal kind in the current edit buffer, so the new kind must
    // be stored before the defaults are worked out.
    auto* target = getItem (entryOfPosition (pedalTargetModule()));
    auto* targetLibrary = target != nullptr ? target->getLibrary() : nullptr;
    if (targetLibrary == nullptr)
        return;   // both cells stay
    // A target without a real-time parameter leaves the pedal on its own range.
    const int r = targetLibrary->getFirstRtmParam();
    buffer.setCellLocked (pedalModule, 4, 0);
    buffer.setCellLocked (pedalModule, 5, r != -1 ? targetLibrary->getParamMax (r) : pedal.getParamMax (5));
}

void FxChainR4::storeUnitDefaults (int position, EditBuf* buffer, TypeLib* library)
{
    if (library == nullptr || buffer == nullptr)
        return;

    // The cabinet's parameters are loaded but not reset, and the hidden unit has no effect
    // parameters to reset.
    if (position != cabinetModule && position != hiddenModule)
        library->restoreDefaults();
    if (position == pedalModule)
    {
        const juce::ScopedLock holdUnits (getUnitLock());
        storePedalDefaults (*buffer, *library);
    }
    else if (position != cabinetModule)
    {
        // Writes the library's default steps into the grid: module 3 writes parameter 2, module 5
        // writes 2 to 7, and the hidden unit writes none.
        for (int p = 2; p <= lastEffectParam (position); ++p)
            buffer->setCellLocked (position, p, library->getParamStep (p, true));
    }
    // Must come after the cells are written, since it reloads the library from the grid and would
    // otherwise bring the old values back.
    loadUnitValues (library, entryOfPosition (position));
}

//==============================================================================
int FxChainR4::delayTimeToScreen (int module, const juce::String& typeName, int v) noexcept
{
    // Past 98 the pedal counts tenths of a second in steps of ten with a gap before each.
    if (v <= 98)
        return v;
    if (module == 8 && typeName == "R4_Reverse")
    {
        // Multiples of ten are moved up by 9 so that the truncating division lands on the next
        // step: 100 becomes 109 and shows as 91, 110 becomes 119 and shows as 92.
        const int w = v % 10 == 0 ? v + 9 : v;
        return (w - 98) / 10 + 90;
    }
    if ((module == 7 && typeName == "R4_Delay1") || module == 8)
    {
        // The same shift, here for values ending in 9: 109 becomes 118 and shows as 100, 119
        // becomes 128 and shows as 101.
        const int w = (v + 1) % 10 == 0 ? v + 9 : v;
        return (w - 108) / 10 + 99;
    }
    return v;
}

int FxChainR4::delayTimeToDevice (int module, const TypeLib& library, int d)
{
    const bool reverse = library.getName() == "R4_Reverse";
    // For the reverse type this offset does two jobs: it lowers the first seconds step on module 8
    // from 100 to 90, and it is taken off the result, so the text "1.10" gives 110 - 10 = 100.
    const int f = module == 8 && reverse ? 10 : 0;
    const bool seconds = (module == 7 && library.getName() == "R4_Delay1" && d >= 100) || (module == 8 && d > 99 - f);
    if (! seconds)
        return d;

    juce::String text;
    library.getParamValueText (3, d, text, false);
    if (text.isEmpty() || ! text.containsOnly ("0123456789."))
        return d;   // no seconds text ("TP" while tapped): the value as it stands
    // The pedal's own arithmetic is single precision: "1.30" gives 130 here, 129 in double.
    const float number = (float) text.getDoubleValue();
    // Stored in a float so that the product is rounded to single precision before the cast cuts
    // off its fraction.
    const float hundredths = number * 100.0f;
    return juce::jlimit (0, 0xFFFF, (int) hundredths - f);
}

void FxChainR4::receiveParamChange (MidiRecvPrmChg* event)
{
    if (event == nullptr)
        return;
    const int m = event->module, p = event->parameter;
    int value = event->value;
    const int entry = entryOfPosition (m);
    auto* listener = redrawListener.load();

    // Without a buffer or a unit there is no value to set, so just a redraw without a particular
    // unit is requested.
    if (currentEditBuf() == nullptr || getItem (entry) == nullptr)
    {
        if (listener != nullptr)
            listener->requestUnitRedraw (nullptr);
        return;
    }

    if (m == cabinetModule)
    {
        if (p == 1)
        {
            // Parameter 1 is the type, so the slot is loaded again. The unit may be a new one
            // afterwards; it is fetched afresh and given its role again.
            reloadSlot (cabinetModule);
            if (auto* unit = getItem (entry))
                unit->setRole (kRoleCabinet);
            if (listener != nullptr)
                listener->requestFullRedraw();
        }
        if (listener != nullptr)
            listener->requestUnitRedraw (getItem (entry));   // the new unit after a reload
        return;
    }

    // A switched-off module keeps its effect values on screen; its on/off always shows.
    const bool shown = carriesParam (m, p) && (p == 0 || m == pedalModule || cellOf (m, 0) == 1);
    if (! shown)
    {
        if (listener != nullptr)
            listener->requestUnitRedraw (getItem (entry));
        return;
    }
    // The event carries the pedal's scale, while the panel's library holds the screen's.
    if ((m == 7 || m == 8) && p == 3)
        if (auto* unit = getItem (entry))
            value = delayTimeToScreen (m, unit->getTypeName(), value);
    applyReceivedChange (entry, p, value);
}

int FxChainR4::makeParamChange (HitRecord* hit, ChangeRecord* change)
{
    if (hit == nullptr || change == nullptr || hit->unitPanel == nullptr || hit->ctrl == nullptr)
        return -1;
    *change = ChangeRecord();
    // Unit numbers count from 1 and entries from 0. Unit 9 is entry 8, the cabinet, which is
    // module 6; carriesParam refuses it and nothing is sent.
    const int m = positionOfEntry (hit->unitNumber - 1);
    const int p = hit->ctrl->getParamIndex();
    if (! carriesParam (m, p))
        return -1;

    int value = hit->ctrl->getValue();
    if ((m == 7 || m == 8) && p == 3)
        if (auto* library = hit->unitPanel->getLibrary())
            value = delayTimeToDevice (m, *library, value);

    change->module = (juce::uint8) m;
    change->parameter = (juce::uint8) p;
    // The record's value field has 16 bits; clamping keeps an out-of-range number from wrapping
    // around.
    change->value = (juce::uint16) juce::jlimit (0, 0xFFFF, value);
    return 0;
}

int FxChainR4::getAssignTargetModule()
{
    return cellOf (pedalModule, 7);
}

int FxChainR4::getAssignTargetParam()
{
    return cellOf (pedalModule, 7);
}
} // namespace T913
