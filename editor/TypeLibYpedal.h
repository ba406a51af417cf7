#pragma once

#include "core/PatchConverter.h"
#include "controller/ChangeRecord.h"
#include "typelib/TypeLib.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class CtrlBase;
class EditBuf;
class MidiRecvPrmChg;
class TypeUI;
struct HitRecord;

//==============================================================================
// The R9's expression-pedal targets. A target code is one byte of the grid: the module in the
// high nibble (0 none, 1..9 the effect module at chain position module - 1, 10 input volume,
// 11 output volume), the parameter in the low nibble.

/** module << 4 | parameter, each kept to its nibble. */
int packPedalTarget (int module, int parameter) noexcept;
// unpackPedalTarget (core/PatchConverter.h) takes a code apart.
/** The grid cells of the three assignments: module 9 parameters 5..7, module 10 parameters 2..7. */
bool isPedalAssignAddress (int parameter, int module) noexcept;
/** Fills the record for a pedal parameter: the value always; the device address for the nine
    assignment parameters (5, 6, 7, 9, 10, 11, 13, 14, 15); any other parameter leaves the address
    as the caller set it. True when the parameter has an address. */
bool pedalParamAddress (ChangeRecord& out, int pedalParam, juce::uint16 value) noexcept;
/** order[i] is the former position of the module now at position i (positions past the list read
    as 0): the new 1-based number of former module `module`, 0 when no position names it. */
int newModuleNumber (int module, const juce::Array<int>& order) noexcept;

/** The entries of the last built assignment menu: entry i is the item with id i + 2 and points
    at (module, parameter). */
class YPedalAssignInfoOnMenu
{
public:
    YPedalAssignInfoOnMenu()                               { clear(); }
    virtual ~YPedalAssignInfoOnMenu() = default;

    void clear();
    void add (int module, int parameter);
    int size() const noexcept                              { return modules.size(); }
    /** 0 for an index past the table (so -1 gives 0). */
    int getModule (unsigned int i) const noexcept;
    int getParam (unsigned int i) const noexcept;

private:
    juce::Array<int> modules, parameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (YPedalAssignInfoOnMenu)
};

/** What the pedal library needs of its chain (the R9 chain implements it). */
class TypeLibYpedalListener
{
public:
    virtual ~TypeLibYpedalListener() = default;
    /** The panel of the effect module at chain position index (0..8); null outside the chain. */
    virtual TypeUI* getModulePanel (int index) = 0;
    /** The chain's label of that module (its effect's short name). */
    virtual void getModuleLabel (juce::String& out, int index) = 0;
    /** Shows the menu modally and answers the chosen item id (0 or less: nothing chosen). */
    virtual int showAssignMenu (juce::PopupMenu& menu) = 0;
    /** The chain's send road. */
    virtual void sendParamChange (ChangeRecord* change, bool writeCell, bool skipIfUnchanged) = 0;
};

/** The type library of an R9 pedal type: a TypeLib whose three expression-pedal assignments
    (target, minimum, maximum on parameters 5..7, 9..11, 13..15) are kept in step with the patch
    grid. The target parameter holds only the module number; the parameter half of a code lives
    in the grid and in the chosen menu entry.

    Every operation that needs the edit buffer asks the owner (`kGetCurrentEditBuf`) and does nothing
    without one; every operation that touches controls needs the panel. Message thread, on the
    chain's behalf (the chain holds its lock around the menu); no lock of its own. */
class TypeLibYpedal : public TypeLib
{
public:
    /** The grid cells and pedal parameters of one assignment. */
    struct Assign
    {
        int targetParam, minParam, maxParam;
        int codeModule, codeParam, minModule, minCell, maxModule, maxCell;
    };
    static const Assign assigns[3];
    /** The assignment whose target parameter is t (5, 9 or 13); null for any other. */
    static const Assign* assignOfTarget (int t) noexcept;

    TypeLibYpedal (const juce::String& typeName, InstController* owner, bool createCallback, bool loadNow,
                   juce::uint32 modelFlags, TypeLibYpedalListener* listener);
    ~TypeLibYpedal() override;

    /** Reads all three assignments from the current edit buffer; gives the panel role 4. */
    void loadAssignsFromEditBuf();
    /** The target control of an assignment was clicked: builds the menu, shows it through the
        listener and applies the choice (nothing is sent). False when nothing was chosen, or for
        a control that is none of the three target controls. */
    bool runAssignMenu (CtrlBase* control);
    /** Fills the menu and the entry table for the current menu parameter. Modules whose panel or
        library is missing are left out. */
    void buildPedalAssignMenu (juce::PopupMenu& menu);
    /** The grid code of the assignment being chosen (menu parameter); 0 without one. */
    int getAssignCode();
    void applyAssign (bool withRange, int targetParam, int module, int parameter);
    void resetAssignRange (int targetParam, int module);
    /** Range, names and sub-labels of a minimum and maximum parameter for a target. */
    void applyPedalAssignRange (TypeUI* panel, int module, int parameter, int minParam, int maxParam);
    /** The module at chain position index changed its type: its assignments move to the new
        type's first real-time parameter (1 when it has none) with their ranges reset. */
    void resetAssignsOfModule (int index, EditBuf& buffer);
    /** A received minimum or maximum of an assignment. */
    void applyReceivedRange (const MidiRecvPrmChg& change);
    /** The record for a changed pedal parameter; true when that parameter has a device address. */
    bool makeParamChange (const HitRecord& hit, ChangeRecord& out);
    /** Effect modules were reordered: moved targets go to the pedal (and the grid) with their new
        module numbers. Nothing for an order of fewer than 9 entries. */
    void retargetAfterReorder (const juce::Array<int>& order);
    /** The same on the grid alone, for a chain without a pedal library. */
    static void retargetEditBufAfterReorder (const juce::Array<int>& order, EditBuf* buffer);

    void setMenuParam (int p) noexcept                     { menuParam = p; }
    int getMenuParam() const noexcept                      { return menuParam; }
    int getChosenEntry() const noexcept                    { return chosenEntry; }
    const YPedalAssignInfoOnMenu& getMenuEntries() const noexcept { return menuEntries; }
    TypeLibYpedalListener* getListener() const noexcept    { return listener; }

private:
    EditBuf* editBuf() const;
    TypeUI* panelOf();
    void setAndRefresh (TypeUI& panel, int param, int value);
    /** Writes the grid cell of an assignment parameter and sends it to the pedal when it changed. */
    void storeAssignCell (int pedalParam, int value);
    /** The module's type library at chain position index; null when panel or library is missing. */
    TypeLib* moduleLibrary (int index);

    TypeLibYpedalListener* const listener;
    YPedalAssignInfoOnMenu menuEntries;
    int menuParam = -1;
    int chosenEntry = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypeLibYpedal)
};
} // namespace T913
