#pragma once

#include "controller/ControllerCalls.h"
#include "editor/FxChain.h"
#include "editor/HitRecord.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <optional>
#include <vector>

namespace T913
{
class EditBuf;
class FloorThreadRedrawListener;
class InstController;
class MidiRecvPrmChg;
class TypeLib;

/** The fixed items of the foot-switch and pedal assignment menus, written as the pedals show
    them. */
struct AssignTexts
{
    static constexpr const char* noAssign = "NO ASSIGN";
    static constexpr const char* tapTempo = "TAP TEMPO";
    /** Bypass or mute, as a foot switch's target. */
    static constexpr const char* bypassMute = "BYP-MUTE";
    /** The same target in the menus that have room for the long form. */
    static constexpr const char* bypassMuteLong = "BYPASS/MUTE";
};

/** One entry of a chain's module list: the position that produced it, the effect type's name
    (and resource archive) and its catalogue short name. */
class SE_ModuleInfo
{
public:
    SE_ModuleInfo() = default;
    SE_ModuleInfo (int m, const juce::String& type, const juce::String& shortText)
        : module (m), typeName (type), shortName (shortText) {}
    SE_ModuleInfo (const SE_ModuleInfo&) = default;
    SE_ModuleInfo& operator= (const SE_ModuleInfo&) = default;
    virtual ~SE_ModuleInfo() = default;

    int module = -1;
    juce::String typeName;
    juce::String shortName;
};

/** The effect chain of one editor tab: reads the current device's edit buffer, creates one type
    library and panel per unit, and carries parameter changes both ways (a control edit becomes a
    cell write and one parameter-change message; a received change becomes new control values and
    a unit redraw). The per-model chains say which cells and units they use.

    Three numberings: a position is the model's own module number, an entry indexes the module
    infos and the unit list, a unit number is entry + 1.

    Threads: the message thread for everything here (rebuilds, reloads, menus, sends and the
    received changes the tabs hand over); the MIDI input thread never calls the chain. The chain
    lock is held for a whole rebuild and taken before the unit lock, never after it. */
class FxChainT913 : public FxChain
{
public:
    explicit FxChainT913 (InstController* controller);
    ~FxChainT913() override;

    /** The current device's edit buffer (`kGetCurrentDataManager`); null without one. */
    EditBuf* currentEditBuf() const;
    /** A cell of the current edit buffer, read under its lock; 0 without one. */
    int currentCell (int module, int param) const;

    /** Waits (at most chainReadyMs) for a rebuild on another thread, refreshes the position's
        module info and loads its unit unless the type is unchanged. */
    TypeLib* reloadSlot (int position);
    /** Loads the unit of a position with that type; null when nothing was stored (empty name,
        same type, or a layout that did not load). */
    TypeLib* loadUnit (int position, const juce::String& typeName);
    /** One unit per module info with a type name, each at its own entry. */
    void loadAllUnits();
    /** The modal menu of a unit that has one; true when a new choice was stored. */
    bool runUnitMenu (bool flag, int unitNumber);
    /** A control edit to the pedal: the model's record, then an unchanged-skipping send. */
    void sendHitParamChange (HitRecord* hit);
    void dismissMenu();

    SE_ModuleInfo readModuleInfo (int entry) const;
    void setModuleInfo (const SE_ModuleInfo& info, int entry);
    int getModuleInfoCount() const                         { return moduleInfos.size(); }

    //==============================================================================
    virtual void rebuild();
    virtual void fillModuleInfo (int position)             { (void) position; }
    virtual int getModuleCount()                           { return 0; }
    virtual int getFirstPosition()                         { return 0; }
    virtual int getEndPosition()                           { return 0; }
    virtual TypeLib* createTypeLib (const juce::String& typeName);
    virtual int entryOfPosition (int position)             { (void) position; return 0; }
    virtual int positionOfEntry (int entry)                { (void) entry; return 0; }
    virtual void loadUnitValues (TypeLib*, int entry)      { (void) entry; }
    virtual void loadPedalValues (TypeLib*, int entry)     { (void) entry; }
    virtual void moveRecord (int from, int to, int limit, int words);
    virtual void swapRecords (int a, int b, int words);
    virtual bool canChangeType (int entry)                 { (void) entry; return true; }
    virtual bool applyChoice (int position, int choice);
    /** The cells of the unit the last choice replaced that held values beyond the new type's
        range, with the values the choice brought them to (its defaults), as device addresses:
        the models whose type change sends only the type send these after it, so that the
        pedal holds them too. Emptied by each choice and by taking them. Message thread. */
    std::vector<ChangeRecord> takeCellsBroughtIntoRange();
    virtual void refreshDependents (int, EditBuf*, int)    {}
    virtual void buildMenu (juce::PopupMenu&, int)         {}
    virtual int GetMenuTickItem (int)                      { return 0; }
    virtual void storeChoice (int, int, EditBuf*)          {}
    virtual void storeUnitDefaults (int, EditBuf*, TypeLib*) {}
    virtual bool needsReload (int position, const juce::String& typeName);
    /** Message thread, handed over by the tab. The base does nothing; the models find their
        unit and call applyReceivedChange. */
    virtual void receiveParamChange (MidiRecvPrmChg* event)  { (void) event; }
    virtual void onControlDragged (HitRecord*)             {}
    virtual void sendParamChange (ChangeRecord* change, bool writeCell, bool skipIfUnchanged);
    /** 0 when a record was built, anything else sends nothing. */
    virtual int makeParamChange (HitRecord*, ChangeRecord*) { return -1; }
    virtual void mapCellAddress (int module, int param, int* cellModule, int* cellParam);
    virtual bool isCurrentChoice (int, int, EditBuf*)      { return false; }
    virtual void addAssignTarget (const juce::String& text, int module, int param);
    virtual void clearAssignTargets();
    virtual int mirrorUnitIndex (int index)                { return index; }
    virtual int getFirstUnitPosition() = 0;
    virtual int getLastUnitPosition() = 0;
    virtual void initPositionTable() = 0;
    virtual int getAssignPosition() = 0;
    virtual int getAssignTargetModule() = 0;
    virtual int getAssignTargetParam() = 0;
    virtual void retargetAssignAfterReorder (juce::Array<int>& order, int lo, int hi, int count);
    virtual int currentAssignIndex (bool mapped);
    virtual int getPedalTargetModule()                     { return 0; }
    virtual int getPedalTargetParam()                      { return 0; }
    virtual int mapAssignModule (int module)               { return module; }
    virtual int mirrorIfReversed (int index);
    virtual void retargetPedalAfterReorder (juce::Array<int>& order, int lo, int hi, int count);
    virtual void unpackTarget (int, int* module, int* param);
    virtual int packTarget (int, int)                      { return 0; }
    virtual int getPedalPosition()                         { return 0; }
    virtual int getPedalCellModule()                       { return 0; }
    virtual int getPedalCellParam()                        { return 0; }
    virtual void getEffectShortName (juce::String& out, int module, int modelFlags);

    //==============================================================================
    /** A received value for one unit: sets the parameter in the unit's library, reloads the
        unit's controls and asks for a unit redraw (a null unit when none matched). The entry and
        the parameter come from the pedal: outside the list or outside 0..15 nothing changes but
        the redraw request. Message thread, under the unit lock. */
    void applyReceivedChange (int entry, int param, int value);

    void setRedrawListener (FloorThreadRedrawListener* l) noexcept { redrawListener = l; }
    FloorThreadRedrawListener* getRedrawListener() const noexcept  { return redrawListener; }
    juce::CriticalSection& getChainLock() noexcept         { return chainLock; }
    juce::WaitableEvent& getChainEvent() noexcept          { return chainEvent; }
    juce::uint32 getModelFlags() const noexcept            { return modelFlags; }
    InstController* getController() const noexcept        { return controller; }
    /** The controller's commands by name; nothing is sent without a controller. */
    ControllerCalls calls() const;
    const juce::StringArray& getAssignTexts() const noexcept { return assignTexts; }
    const juce::Array<int>& getAssignModules() const noexcept { return assignModules; }
    const juce::Array<int>& getAssignParams() const noexcept  { return assignParams; }

protected:
    InstController* const controller;
    juce::CriticalSection chainLock;
    juce::Array<SE_ModuleInfo> moduleInfos;
    std::atomic<FloorThreadRedrawListener*> redrawListener { nullptr };
    juce::WaitableEvent chainEvent { false };
    juce::uint32 modelFlags = 0;
    juce::PopupMenu* openMenu = nullptr;
    /** A pedal unit's range (parameters 4 and 5) opened to the whole range of its library: the
        maximum, nothing without a unit or a library. */
    static std::optional<int> openPedalRange (TypeUI* pedal);
    /** A unit's foot-switch targets, as unit `number`: its parameters, or "NONE" without any. */
    void addUnitAssignTargets (TypeUI& unit, int number);
    juce::StringArray assignTexts;
    juce::Array<int> assignModules, assignParams;
    juce::Array<int> positionTable;

private:
    std::vector<ChangeRecord> cellsBroughtIntoRange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxChainT913)
};
} // namespace T913
