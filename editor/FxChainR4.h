#pragma once

#include "editor/FxChainT913.h"

#include <atomic>

namespace T913
{
class TypeUI;

/** The effect chain of the R4 family (R4Ko, R4.8Ko, R4.8Pa, R4.8Te, R4.8Wo). The patch is a grid
    of 13 modules of 8 parameters; modules 1 to 11 of the R4 catalogue are the units, module 10
    being the expression pedal (its "type" is the pedal kind in grid[10][3], its minimum and
    maximum in grid[10][4] and grid[10][5]) and module 11 a hidden unit whose type index lives in
    grid[10][7].

    Positions are the catalogue's module numbers 1 to 11; entries follow the drawing order, in
    which module 6 (the cabinet) comes after module 9:
        position 1 2 3 4 5 6 7 8 9 10 11
        entry    0 1 2 3 4 8 5 6 7  9 10

    Besides the shared behaviour it keeps the device's mode flag (module 6 takes its layout from
    the catalogue's other name list in mode 0 and cannot change type then), converts the delay
    times of "R4_Delay1" (module 7) and of module 8's types between the pedal's and the screen's
    scales, shows received values only on switched-on modules, and keeps the pedal's minimum and
    maximum in step with the parameter the pedal controls.

    Threads: as FxChainT913, the message thread; the mode flag may be set from any thread. */
class FxChainR4 : public FxChainT913
{
public:
    FxChainR4 (InstController* controller, juce::uint32 modelFlags);
    ~FxChainR4() override;

    /** The device's mode flag (1 at construction; 0 and 1 are the values in use). The section
        editor sets it from the pedal's mode reply or the total panel's mode button, then restarts
        floor drawing, which rebuilds the chain. */
    void setModeFlag (int flag) noexcept                   { modeFlag = flag; }
    int getModeFlag() const noexcept                       { return modeFlag.load(); }

    /** The module whose first real-time parameter the pedal follows: {0, 0, 2, 4, 7, 8, 9}[kind]
        for the pedal kind in grid[10][3] (any other kind counts as 0); 0 without an edit buffer. */
    int pedalTargetModule();
    /** Copies the target parameter's properties to the pedal's minimum and maximum (4 and 5) and
        sets their ranges to it. Nothing without a pedal unit, a target unit or a real-time
        parameter on it. */
    void syncPedalRange();

    /** The pedal's delay time (parameter 3) as the screen shows it: module 7 with "R4_Delay1",
        module 8 with any type; other modules, types and values up to 98 pass unchanged. */
    static int delayTimeToScreen (int module, const juce::String& typeName, int value) noexcept;
    /** The screen's delay time as the pedal takes it: from the value's text (seconds) times 100,
        in single precision, less 10 for "R4_Reverse". Values below the seconds range, and any
        other module or type, pass unchanged. */
    static int delayTimeToDevice (int module, const TypeLib& library, int value);

    //==============================================================================
    void fillModuleInfo (int position) override;
    int getModuleCount() override                          { return 13; }
    int getFirstPosition() override                        { return 1; }
    int getEndPosition() override                          { return 15; }
    int entryOfPosition (int position) override;
    int positionOfEntry (int entry) override;
    void loadUnitValues (TypeLib* library, int entry) override;
    bool canChangeType (int entry) override;
    void refreshDependents (int position, EditBuf* buffer, int choice) override;
    void buildMenu (juce::PopupMenu& menu, int position) override;
    int GetMenuTickItem (int position) override;
    void storeChoice (int choice, int position, EditBuf* buffer) override;
    void storeUnitDefaults (int position, EditBuf* buffer, TypeLib* library) override;
    /** Message thread, handed over by the tab (which has written the cell already). */
    void receiveParamChange (MidiRecvPrmChg* event) override;
    int makeParamChange (HitRecord* hit, ChangeRecord* change) override;
    bool isCurrentChoice (int choice, int position, EditBuf* buffer) override;
    int getFirstUnitPosition() override                    { return 1; }
    int getLastUnitPosition() override                     { return 6; }
    void initPositionTable() override                      {}
    int getAssignPosition() override                       { return 7; }
    int getAssignTargetModule() override;
    int getAssignTargetParam() override;

    static constexpr int pedalModule = 10;
    static constexpr int hiddenModule = 11;
    static constexpr int cabinetModule = 6;

private:
    /** The edit-buffer cell that holds a position's choice (type index or pedal kind); false for
        positions without one. */
    static bool choiceCellOf (int position, int& module, int& param) noexcept;
    /** A cell of the current edit buffer under its lock; 0 without one. */
    int cellOf (int module, int param) const;
    /** Sets parameters of a unit's library from the edit buffer (no refresh). */
    static void setFromCells (TypeLib& library, const EditBuf& buffer, int module, int firstParam, int lastParam);
    /** The pedal's minimum and maximum after its kind changed: kind 0 gives 0..0, kind 1 0..100,
        the other kinds 0 up to the target parameter's maximum. */
    void storePedalDefaults (EditBuf& buffer, TypeLib& pedal);

    std::atomic<int> modeFlag { 1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxChainR4)
};
} // namespace T913
