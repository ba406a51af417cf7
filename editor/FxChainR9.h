#pragma once

#include "editor/FxChainT913.h"
#include "editor/TypeLibYpedal.h"

#include <atomic>

namespace T913
{
class FloorThread;

/** What the R9 chain asks of the section editor that owns it: the direction of the chain and
    the drawing thread that takes the highlight mask. The R9 section editor implements it. */
class FxChainR9Editor
{
public:
    virtual ~FxChainR9Editor() = default;
    virtual bool isChainOrderReversed() = 0;
    /** The tab's drawing thread; null before it is made. */
    virtual FloorThread* getFloorThread() = 0;
};

/** The effect chain of the R9: nine effect units (positions and entries 0 to 8, cells grid[u][0]
    on/off, grid[u][1] effect number, grid[u][2..10] parameters) and the foot-switch unit (entry 9,
    target in grid[9][3], grid[9][4]). One unit may hold a pedal type ("R9_CUSTOM..."), whose
    library is a TypeLibYpedal with the three expression-pedal assignments in grid[9][5..7] and
    grid[10][2..7]; grid[10][8] is the highlight mask, grid[11][2] the pedal effect's position.

    Threads: the message thread (rebuilds, menus, moves, received changes handed over by the tab).
    The chain lock is held for a whole rebuild and around the pedal-assignment menu; no lock the
    drawing thread takes (blit, drawing, unit lock) may be held by a caller of
    runPedalAssignMenu or runUnitMenu. */
class FxChainR9 : public FxChainT913,
                  public TypeLibYpedalListener
{
public:
    static constexpr int effectUnits = 9;
    static constexpr int footSwitchEntry = 9;
    /** The grid module of the foot-switch unit: its target in (9, 3), (9, 4), the patch level in
        (9, 2) and the expression-pedal assignments in (9, 5) to (9, 7). */
    static constexpr int kFootSwitchModule = 9;
    static constexpr int pedalModuleCount = 11;   // positions a rebuild fills

    /** `editor` is the owning section editor (not owned; may be null in tests). */
    FxChainR9 (InstController* controller, FxChainR9Editor* editor);
    ~FxChainR9() override;

    //==============================================================================
    void rebuild() override;
    void fillModuleInfo (int position) override;
    int getModuleCount() override                          { return pedalModuleCount; }
    int getEndPosition() override                          { return effectUnits; }
    TypeLib* createTypeLib (const juce::String& typeName) override;
    int entryOfPosition (int position) override;
    int positionOfEntry (int entry) override;
    void loadUnitValues (TypeLib* library, int entry) override;
    bool canChangeType (int entry) override;
    void refreshDependents (int position, EditBuf* buffer, int choice) override;
    void buildMenu (juce::PopupMenu& menu, int position) override;
    int GetMenuTickItem (int position) override;
    void storeChoice (int choice, int position, EditBuf* buffer) override;
    void storeUnitDefaults (int position, EditBuf* buffer, TypeLib* library) override;
    void receiveParamChange (MidiRecvPrmChg* event) override;
    int makeParamChange (HitRecord* hit, ChangeRecord* change) override;
    bool isCurrentChoice (int choice, int position, EditBuf* buffer) override;
    int getFirstUnitPosition() override                    { return 0; }
    int getLastUnitPosition() override                     { return effectUnits - 1; }
    void initPositionTable() override;
    int getAssignPosition() override                       { return footSwitchEntry; }
    int getAssignTargetModule() override;
    int getAssignTargetParam() override;
    int mapAssignModule (int module) override;

    //==============================================================================
    /** Moves the first 11 words of effect row `from` to `to` (rows between shift by one), then
        records the pedal effect's new position. */
    virtual void moveUnit (int from, int to, int limit);
    /** The pedal assignments follow a reorder: through the pedal library (which sends them), or
        on the grid alone when no unit holds a pedal type. */
    virtual void retargetPedalForOrder (juce::Array<int>& order);

    //==============================================================================
    // TypeLibYpedalListener
    TypeUI* getModulePanel (int index) override;
    void getModuleLabel (juce::String& out, int index) override;
    /** The modal show: a thin wrapper around PopupMenu::show (tests replace it). */
    int showAssignMenu (juce::PopupMenu& menu) override;
    void sendParamChange (ChangeRecord* change, bool writeCell, bool skipIfUnchanged) override;

    //==============================================================================
    /** The entry a received address belongs to: 10 for the pedal assignment cells, 9 for the
        foot-switch target, -1 for the rest of module 9, else the module's entry. */
    int receiveEntryOf (int module, int param);
    /** The foot-switch targets of the current units. */
    void rebuildAssignTargets();
    /** The foot-switch target follows a reorder (order[j]: old entry of the unit now at j). */
    void retargetAssignAfterMove (juce::Array<int>& order);
    /** A press on one of the pedal's target controls: its assignment menu under the chain lock
        (message thread only). True when a menu entry was chosen. A rebuild asked for meanwhile
        is put off and replayed by one update message (mask 8) once the menu is closed. */
    bool runPedalAssignMenu (CtrlBase* control);
    /** One of the pedal's target controls: an image control bound to parameter 5, 9 or 13 of a
        unit whose library is the pedal's. The image keys of every other type (and the pedal
        type's own, such as its curve) are ordinary controls. */
    static bool isPedalAssignControl (const TypeUI* unit, const CtrlBase* control);
    /** The first unit 0..8 whose effect is a pedal type; 0 when none or without a buffer. */
    int findPedalModule();
    void updatePedalPosition();
    /** Every pedal assignment cell to 0 (nothing is sent). */
    void clearPedalAssigns();

    /** The pedal library, only while it is the library of a unit in the list; else null. */
    TypeLibYpedal* getPedalLibrary() const;
    bool isMenuBusy() const noexcept                       { return menuBusy; }

private:
    FxChainR9Editor* const editor;
    TypeLibYpedal* pedalLibrary = nullptr;
    bool pedalUnitChanging = false;
    std::atomic<bool> menuBusy { false }, rebuildPending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxChainR9)
};
} // namespace T913
