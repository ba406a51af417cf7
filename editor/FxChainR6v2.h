#pragma once

#include "editor/FxChainR6.h"

namespace T913
{
/** The R6v2's and R6Q's effect chain: six effect units (modules 0 to 5), the foot-switch unit
    (position 6) and the pedal unit (position 7), both drawn from the patch module 6:
        grid[6][1], grid[6][2]  foot-switch target (1 to 6 a unit, 7 tap tempo, 8 bypass/mute)
                                and parameter index;
        grid[6][3]              pedal target x 16 + real-time parameter (target 0 none, 1 to 6
                                a unit, 7 automatic, 8 input volume, 9 output volume);
        grid[6][4], grid[6][5]  pedal minimum and maximum; grid[6][6] the blocked-units word.
    Units are always counted in device order. A target outside its table reads as 0. */
class FxChainR6v2 : public FxChainR6
{
public:
    FxChainR6v2 (FxChainR6Host* editor, InstController* controller);
    ~FxChainR6v2() override;

    int entryOfPosition (int position) override;
    void initPositionTable() override;
    int GetMenuTickItem (int position) override;
    bool needsReload (int position, const juce::String& typeName) override;
    void mapCellAddress (int module, int param, int* cellModule, int* cellParam) override;
    int getAssignPosition() override                       { return 6; }
    int getPedalTargetModule() override;
    int getPedalTargetParam() override;
    void unpackTarget (int code, int* module, int* param) override;
    int packTarget (int module, int param) override;
    int getPedalPosition() override                        { return 7; }
    int getPedalCellModule() override                      { return 6; }
    int getPedalCellParam() override                       { return 3; }
    int pedalTargetUnit() override;
    ModuleNameLoader* getCatalogue() override;
    bool checkFirmwareAssign() override                    { return true; }
    juce::uint32 getEditorModelFlags() const override      { return kModelsR6v2; }
    int getPedalCodeCount() const override                 { return 10; }
    /** `kWriteBackEditedPatch`, then with a pedal of the pair connected (`kModelConnected`) an edit of the pedal
        unit asks for the edit buffer again (`kRequestEditBuf`). */
    void afterEdit (int unitNumber) override;

    //==============================================================================
    /** After a six-unit reorder (order[j] is the old entry of the unit now at entry j). */
    virtual void retargetPedalForOrder (juce::Array<int>& order);
    /** The pedal menu: NO ASSIGN, AUTO ASSIGN, INPUT VOLUME, each real-time parameter of each
        unit, OUTPUT VOLUME; item ids from 2, each item's code appended to menuCodes. */
    virtual void buildPedalMenu (juce::PopupMenu& menu, int current);
    /** target x 16 + parameter, unmasked. */
    virtual int packCode (int module, int param)           { return module * 16 + param; }
    /** The pedal code of menu item k (0 <= k < code count; k equal to the count gives 0). */
    virtual void storePedalChoice (int k);

    void retargetAssignForOrder (juce::Array<int>& order);
    const juce::Array<int>& getMenuCodes() const noexcept  { return menuCodes; }

protected:
    int pedalTargetEntry() override;
    int pedalTypeIndex() override                          { return boundedTarget(); }
    int typeIndexOfUnitEffect (int effectNumber) override;
    void addPedalMenu (juce::PopupMenu& menu) override;
    void loadPedalRule (TypeUI& pedal, TypeLib& library, EditBuf& buffer) override;
    void storePedalDefaults (EditBuf& buffer) override;
    void storePedalTarget (int choice, EditBuf& buffer) override;
    bool isCurrentPedalTarget (int choice, EditBuf& buffer) override;
    int pedalTargetParamOf (TypeUI& target) override;
    int footSwitchUnitEntry (int k) override               { return k - 1; }
    bool countsUnitsAsShown() const override               { return false; }
    juce::String footSwitchMenuPrefix (int k) override;
    bool makePedalTargetChange (int param, int value, ChangeRecord* change) override;

private:
    /** The pedal target inside its table (0 to 9), 0 for any other. */
    int boundedTarget();
    juce::String unitShortName (int entry);

    juce::Array<int> menuCodes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxChainR6v2)
};
} // namespace T913
