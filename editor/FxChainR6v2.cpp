/*
 * Runs a chain of six effect units followed by a foot-switch unit and a pedal unit, keeping both
 * assignments in module 6 of the edit buffer. The pedal target is one word in cell (6, 3), with
 * the target in bits 4 to 7 and the parameter in bits 0 to 3; cells 4 and 5 hold the pedal's
 * minimum and maximum. Building the pedal menu records the word behind each entry, and storing or
 * testing a choice looks it up in that record, so the menu has to be built first.
 */
#include "editor/FxChainR6v2.h"

#include "core/ModuleNameLoaderR6v2.h"
#include "core/EditBuf.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchConverter.h"
#include "controller/ControllerCalls.h"
#include "controller/InstController.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"

namespace T913
{
namespace
{
// Targets 1 to 6 are the effect units and 0 is no assignment, which makes 9 the highest code in
// the table.
constexpr int autoAssignTarget = 7, inputVolumeTarget = 8, outputVolumeTarget = 9;

// The lock covers a single read, so two calls in a row may see different states of the buffer.
int cellOf (EditBuf& buffer, int module, int param)
{
    const juce::ScopedLock hold (buffer.lock);
    return buffer.getCell (module, param);
}
} // namespace

FxChainR6v2::FxChainR6v2 (FxChainR6Host* e, InstController* c) : FxChainR6 (c, e, 6, 6)
{
    // The position table has to be filled here because entryOfPosition indexes it. Clearing it
    // first lets the fill be repeated without appending.
    initPositionTable();
    modelFlags = 0x100;
}

FxChainR6v2::~FxChainR6v2() = default;

int FxChainR6v2::entryOfPosition (int position)
{
    // Positions 0 to 7 cover the six effects and the two assignment units; any other gives -1.
    return juce::isPositiveAndBelow (position, 8) ? positionTable[position] : -1;
}

void FxChainR6v2::initPositionTable()
{
    positionTable.clear();
    for (int i = 0; i < 10; ++i)
        positionTable.add (i);
}

ModuleNameLoader* FxChainR6v2::getCatalogue()
{
    return ModuleNameLoaderR6v2::getInstance();
}

int FxChainR6v2::typeIndexOfUnitEffect (int effectNumber)
{
    return typeIndexOfEffectR6v2 (effectNumber);
}

//==============================================================================
int FxChainR6v2::getPedalTargetModule()
{
    auto* buffer = currentEditBuf();
    return buffer != nullptr ? (cellOf (*buffer, 6, 3) >> 4) & 0x0F : 0;
}

int FxChainR6v2::getPedalTargetParam()
{
    auto* buffer = currentEditBuf();
    return buffer != nullptr ? cellOf (*buffer, 6, 3) & 0x0F : 0;
}

// Either output may be null when the caller needs one half only. Code 0x23 (35) gives module 2 and
// parameter 3.
void FxChainR6v2::unpackTarget (int code, int* module, int* param)
{
    if (module != nullptr)
        *module = (code / 16) & 0x0F;
    if (param != nullptr)
        *param = code & 0x0F;
}

int FxChainR6v2::packTarget (int module, int param)
{
    return ((module * 16) & 0xFF) | (param & 0x0F);
}

// The four-bit field can hold 10 to 15, which lie outside the table and count as no assignment.
int FxChainR6v2::boundedTarget()
{
    const int t = getPedalTargetModule();
    return t <= outputVolumeTarget ? t : 0;
}

// A result of 0 stands for the first unit as well as for no unit; pedalTargetEntry tells them
// apart by returning -1.
int FxChainR6v2::pedalTargetUnit()
{
    const int t = getPedalTargetModule();
    return t >= 2 && t <= 6 ? t - 1 : 0;
}

int FxChainR6v2::pedalTargetEntry()
{
    const int t = boundedTarget();
    return t >= 1 && t <= unitCount ? t - 1 : -1;
}

// The list of real-time parameters only decides whether the unit can be driven at all; the index
// returned is the stored one, not looked up in that list.
int FxChainR6v2::pedalTargetParamOf (TypeUI& target)
{
    auto* library = target.getLibrary();
    juce::Array<int> rtm;
    if (library == nullptr || library->getRtmParams (rtm) == 0)
        return -1;
    return getPedalTargetParam();
}

void FxChainR6v2::loadPedalRule (TypeUI& pedal, TypeLib& library, EditBuf& buffer)
{
    const int t = boundedTarget();
    const int minimum = cellOf (buffer, 6, 4), maximum = cellOf (buffer, 6, 5);
    if (t == 0 || t == autoAssignTarget)
        setPedalRanges (pedal, library, 0, 0, 0);
    else if (t == inputVolumeTarget || t == outputVolumeTarget)
        setPedalRanges (pedal, library, 100, minimum, maximum);
    else
    {
        // The range of the driven parameter is put in place before the stored minimum and maximum
        // are set.
        syncPedalRange();
        library.setParamValue (4, minimum, true);
        library.setParamValue (5, maximum, true);
    }
}

// No assignment and AUTO ASSIGN give 0 to 0, the volumes 0 to 100, and a unit 0 to the maximum of
// its driven parameter. If that unit has no library, both cells keep their old values.
void FxChainR6v2::storePedalDefaults (EditBuf& buffer)
{
    const int t = boundedTarget();
    int minimum = 0, maximum = 0;
    if (t == inputVolumeTarget || t == outputVolumeTarget)
        maximum = 100;
    else if (t >= 1 && t <= unitCount)
    {
        auto* target = getItem (t - 1);
        auto* library = target != nullptr ? target->getLibrary() : nullptr;
        if (library == nullptr)
            return;
        maximum = library->getParamMax (getPedalTargetParam());
    }
    // Both limits are written under one hold, so no other holder of the lock sees a new minimum
    // beside an old maximum.
    const juce::ScopedLock hold (buffer.lock);
    buffer.setCell (6, 4, minimum);
    buffer.setCell (6, 5, maximum);
}

//==============================================================================
int FxChainR6v2::GetMenuTickItem (int position)
{
    // The result is the raw cell value, not a menu row: for the pedal it is the whole packed word,
    // parameter included.
    auto* buffer = currentEditBuf();
    if (buffer == nullptr)
        return -1;
    if (juce::isPositiveAndBelow (position, unitCount))
        return cellOf (*buffer, position, 0);
    if (position == getFootSwitchPosition())
        return cellOf (*buffer, 6, 1);
    if (position == getPedalUnitPosition())
        return cellOf (*buffer, 6, 3);
    return -1;
}

juce::String FxChainR6v2::unitShortName (int entry)
{
    juce::String name;
    getEffectShortName (name, entry, 0x300);
    return name;
}

juce::String FxChainR6v2::footSwitchMenuPrefix (int k)
{
    return "EFFECT" + juce::String (k) + "(" + unitShortName (k - 1) + "):";
}

void FxChainR6v2::addPedalMenu (juce::PopupMenu& menu)
{
    auto* buffer = currentEditBuf();
    // A target outside the table ticks NO ASSIGN, as the pedal unit shows it.
    const int current = buffer != nullptr ? cellOf (*buffer, 6, 3) : 0;
    // The whole word is passed on, so the tick lands on the exact parameter and not just on the
    // unit.
    buildPedalMenu (menu, boundedTarget() == getPedalTargetModule() ? current : 0);
}

void FxChainR6v2::buildPedalMenu (juce::PopupMenu& menu, int current)
{
    menuCodes.clear();
    auto add = [&] (const juce::String& text, int code)
    {
        // Item ids start at 2 while indices in menuCodes start at 0. The id is taken before the
        // code is appended, so the first entry has id 2 and index 0.
        menu.addItem (menuCodes.size() + 2, text, true, code == current);
        menuCodes.add (code);
    };
    add (AssignTexts::noAssign, 0);
    add ("AUTO ASSIGN", packTarget (autoAssignTarget, 0));
    add ("INPUT VOLUME", packTarget (inputVolumeTarget, 0));
    for (int k = 1; k <= unitCount; ++k)
    {
        auto* unit = getItem (k - 1);
        // A missing unit is left out, but later ones keep their own numbers because k still
        // advances.
        if (unit == nullptr)
            continue;
        const auto prefix = "EFFECT" + juce::String (k) + "(" + unitShortName (k - 1) + "):";
        juce::Array<int> rtm;
        auto* library = unit->getLibrary();
        // A unit without real-time parameters still gets one NONE entry, so it can be chosen as a
        // target.
        if (library == nullptr || library->getRtmParams (rtm) == 0)
        {
            add (prefix + "NONE", packCode (k, 1));
            continue;
        }
        for (auto r : rtm)
        {
            juce::String name;
            library->getParamName (r, name);
            add (prefix + (name.isEmpty() ? juce::String ("NONE") : name), packCode (k, r));
        }
    }
    add ("OUTPUT VOLUME", packTarget (outputVolumeTarget, 0));
}

void FxChainR6v2::storePedalChoice (int k)
{
    auto* buffer = currentEditBuf();
    if (buffer == nullptr || k < 0 || k > menuCodes.size())
        return;
    // An index equal to the list size stores 0, no assignment; negative or larger ones were
    // rejected above and leave the cell alone.
    buffer->setCellLocked (6, 3, k < menuCodes.size() ? menuCodes[k] : 0);
}

void FxChainR6v2::storePedalTarget (int choice, EditBuf&)
{
    // Choices count from 1, so choice 1 is index 0, NO ASSIGN.
    storePedalChoice (choice - 1);
}

bool FxChainR6v2::isCurrentPedalTarget (int choice, EditBuf& buffer)
{
    const int k = choice - 1;
    return juce::isPositiveAndBelow (k, menuCodes.size()) && cellOf (buffer, 6, 3) == menuCodes[k];
}

bool FxChainR6v2::makePedalTargetChange (int param, int value, ChangeRecord* change)
{
    change->module = 6;
    change->parameter = (juce::uint8) param;
    // The value supplies only the new target; the parameter half is kept from the current edit
    // buffer.
    change->value = (juce::uint16) juce::jlimit (0, 0xFFFF, packCode (value, getPedalTargetParam()));
    return true;
}

//==============================================================================
bool FxChainR6v2::needsReload (int position, const juce::String& typeName)
{
    // The fourth effect unit and the pedal unit reload whatever the type name; other positions
    // follow the base class test.
    return position == 3 || position == 7 || FxChainR6::needsReload (position, typeName);
}

void FxChainR6v2::mapCellAddress (int module, int param, int* cellModule, int* cellParam)
{
    *cellModule = module;
    *cellParam = param;
    // The outputs already hold the unmapped address, which stands wherever the mapping assigns
    // nothing.
    mapTotalParamR6v2 (module, param, *cellModule, *cellParam);
}

void FxChainR6v2::retargetPedalForOrder (juce::Array<int>& order)
{
    retargetPedalAfterReorder (order, 0, 5, 6);
}

void FxChainR6v2::retargetAssignForOrder (juce::Array<int>& order)
{
    retargetAssignAfterReorder (order, 0, 5, 6);
}

void FxChainR6v2::afterEdit (int unitNumber)
{
    // The base step runs even without a controller, and before the edit buffer is requested again.
    FxChainR6::afterEdit (unitNumber);
    if (controller == nullptr)
        return;
    const bool connected = calls().modelConnected (0x300) != 0;
    if (unitNumber == 8 && connected)
        calls().requestEditBuf();
}
} // namespace T913
