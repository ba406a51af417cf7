#pragma once

#include "base/ModelTables.h"
#include "editor/FxChainT913.h"

namespace T913
{
class ModuleNameLoader;
struct SE_ModuleInfosNode;

/** What an R6-family chain asks of the section editor that owns it: whether the tab shows the
    chain in reversed order, and where the patch's blocked-units word goes (the editor hands it to
    its drawing thread as the highlight mask). Message thread. */
class FxChainR6Host
{
public:
    virtual ~FxChainR6Host() = default;
    virtual bool isChainOrderReversed() = 0;
    virtual void setBlockedUnitsMask (int mask) = 0;
};

/** The R6's effect chain: three effect units (modules 0 to 2), then the foot-switch unit
    (position 3, role 5) and the pedal unit (position 4, role 4), both drawn from the patch
    module 3 that holds the assignments:
        grid[3][1], grid[3][2]  foot-switch target module code and parameter index;
        grid[3][3]              pedal target code (0 none, 1 to 3 the first real-time parameter
                                of that unit, 4 input volume, 5 output volume; L6 also 6 balance);
        grid[3][4], grid[3][5]  pedal minimum and maximum;
        grid[3][6]              the blocked-units word.
    Module codes and pedal codes count the units as shown: with the reversed order 1 and 3 swap
    places (mapAssignModule, mapPedalCode), and shown unit k is entry mirrorIfReversed (k - 1).

    Codes read from the pedal or a file outside their table read as 0 (no assignment).
    Message thread, as every chain; the menus are built into a juce::PopupMenu that can be
    inspected without showing it, and the chain holds no lock while one is shown. */
class FxChainR6 : public FxChainT913
{
public:
    FxChainR6 (InstController* controller, FxChainR6Host* editor);
    ~FxChainR6() override;

    //==============================================================================
    void rebuild() override;
    void fillModuleInfo (int position) override;
    int getModuleCount() override                          { return unitCount + 2; }
    int getEndPosition() override                          { return unitCount + 4; }
    int entryOfPosition (int position) override;
    int positionOfEntry (int entry) override;
    void loadUnitValues (TypeLib* library, int entry) override;
    /** The pedal unit: role 4, then its range and values by its target. */
    void loadPedalValues (TypeLib* library, int entry) override;
    void refreshDependents (int position, EditBuf* buffer, int choice) override;
    void buildMenu (juce::PopupMenu& menu, int position) override;
    int GetMenuTickItem (int position) override;
    void storeChoice (int choice, int position, EditBuf* buffer) override;
    void storeUnitDefaults (int position, EditBuf* buffer, TypeLib* library) override;
    void receiveParamChange (MidiRecvPrmChg* event) override;
    int makeParamChange (HitRecord* hit, ChangeRecord* change) override;
    bool isCurrentChoice (int choice, int position, EditBuf* buffer) override;
    int mirrorUnitIndex (int index) override;
    int getFirstUnitPosition() override                    { return 0; }
    int getLastUnitPosition() override                     { return unitCount - 1; }
    void initPositionTable() override                      {}
    int getAssignPosition() override                       { return 1; }
    int getAssignTargetModule() override;
    int getAssignTargetParam() override;
    int mapAssignModule (int module) override;
    int mirrorIfReversed (int index) override;

    //==============================================================================
    /** The entry of the unit the pedal drives, counted as shown: R6 {0, 0, 1, 2, 0, 0}[code],
        R6v2 target - 1 for 2 to 6; 0 for every other code. */
    virtual int pedalTargetUnit();
    /** The model's effect catalogue. */
    virtual ModuleNameLoader* getCatalogue();
    /** Type name and short name of a position from its catalogue unit (see fillModuleInfo). */
    virtual void fillModuleInfoOf (int position, SE_ModuleInfo& info, const SE_ModuleInfosNode& unit);
    /** After a three-unit reorder (oj is the old entry of the unit now at entry j): the pedal
        follows its unit. */
    virtual void retargetPedalAfterMove (int o0, int o1, int o2);
    /** Whether a foot-switch target received as (3, 6) may clear the target parameter: on
        firmware "1.00" only when the assignment is to parameter 1 of a unit listed once. */
    virtual bool checkFirmwareAssign();

    //==============================================================================
    /** Which module a received (module, param) belongs to: R6 module 3 parameters 3 to 5 are the
        pedal unit (4), its other parameters the foot-switch unit (3); other modules are their
        own entry. */
    int receiveEntryOf (int param, int module);
    /** The pedal's minimum and maximum take the range of the parameter it drives. */
    void syncPedalRange();
    /** NO ASSIGN, every foot-switch parameter of each unit as shown, TAP TEMPO and BYP-MUTE; the
        list ends at the first missing unit. */
    void rebuildAssignTargets();
    /** After a three-unit reorder: the foot switch follows its unit. */
    void retargetAssignAfterMove (int o0, int o1, int o2);
    /** Exchanges the first 11 words of two module rows of the current edit buffer. */
    void swapUnitRows (int a, int b);
    /** A pedal code between device order and shown order (its own inverse); out-of-table codes
        give 0. */
    int mapPedalCode (int code);

    //==============================================================================
    // The cells and numbers the section editor works with.
    int getUnitCount() const noexcept                      { return unitCount; }
    int getPatchModule() const noexcept                    { return patchModule; }
    int getFootSwitchPosition() const noexcept             { return unitCount; }
    int getPedalUnitPosition() const noexcept              { return unitCount + 1; }
    /** The model flags the section editor uses for checks (R6 4, L6 0x40, R6v2 0x300). */
    virtual juce::uint32 getEditorModelFlags() const       { return kModelR6; }
    /** Number of pedal target codes (R6 6, L6 7; R6v2: 10 targets). */
    virtual int getPedalCodeCount() const                  { return 6; }
    bool isChainOrderReversed() const;

    /** The blocked-units word of an edit buffer (grid[patch module][6]). */
    int blockedUnitsOf (const EditBuf& buffer) const;
    /** True for a change of the layout parameters (patch module, parameter 6 or 7): the floor is
        drawn anew. */
    bool asksFloorRestart (int module, int param) const noexcept;
    /** The type change of an effect unit to the pedal: {position, 1, effect number}; the
        blocked-units word of the current edit buffer cleared; when the patch check (`kCheckPatchForDevice`)
        objects, the edit buffer asked for again. */
    void sendTypeChange (int position, int effectNumber);
    /** The two assignment values of an assignment unit (foot switch: grid[pm][1] and grid[pm][2])
        before its menu changes them; a and b unchanged for other units. */
    void getAssignValues (int unitNumber, int& a, int& b);
    /** The assignment of an assignment unit to the pedal after its menu: foot switch
        (pm, 6, module) when the module changed and always (pm, 7, parameter); pedal (pm, 3, code). */
    void sendAssignValues (int unitNumber, int oldA, int oldB);
    /** After an assignment edit: the edited patch written back (`kWriteBackEditedPatch`). */
    virtual void afterEdit (int unitNumber);

protected:
    FxChainR6 (InstController* controller, FxChainR6Host* editor, int units, int patchModuleIndex);

    /** The pedal unit's type in its catalogue unit: its code as shown (R6v2 its target). */
    virtual int pedalTypeIndex();
    /** Device entry of the unit the pedal drives; -1 when it drives none. */
    virtual int pedalTargetEntry();
    virtual int typeIndexOfUnitEffect (int effectNumber);
    virtual void addFootSwitchMenu (juce::PopupMenu& menu);
    virtual void addPedalMenu (juce::PopupMenu& menu);
    virtual void loadPedalRule (TypeUI& pedal, TypeLib& library, EditBuf& buffer);
    virtual void storePedalDefaults (EditBuf& buffer);
    virtual void storePedalTarget (int choice, EditBuf& buffer);
    virtual bool isCurrentPedalTarget (int choice, EditBuf& buffer);
    virtual int pedalTargetParamOf (TypeUI& target);
    /** Shown foot-switch code k's unit (R6: entry mirrorIfReversed (k - 1)). */
    virtual int footSwitchUnitEntry (int k)                { return mirrorIfReversed (k - 1); }
    /** R6 and L6 count units and codes as shown (1 and 3 swap places when reversed); the R6v2
        always in device order. */
    virtual bool countsUnitsAsShown() const                { return true; }
    /** The text before a unit's foot-switch parameters in its menu. */
    virtual juce::String footSwitchMenuPrefix (int k);
    /** R6v2 only: a pedal edit of the target control. */
    virtual bool makePedalTargetChange (int, int, ChangeRecord*) { return false; }

    /** A pedal code inside its table, 0 for any other. */
    int boundedPedalCode (int code) const noexcept;
    /** Adds the foot-switch targets of shown unit k (1-based, its unit present). */
    void addUnitAssignTargets (TypeUI& unit, int k, const juce::String& prefix);
    /** The pedal's cells, ranges and values for a target range of [0, maximum]. */
    void setPedalRanges (TypeUI& pedal, TypeLib& library, int maxStep, int value4, int value5);
    void redrawUnit (TypeUI* unit);

    FxChainR6Host* const editor;
    const int unitCount;
    const int patchModule;
    int tapTempoCode, bypassCode;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxChainR6)
};
} // namespace T913
