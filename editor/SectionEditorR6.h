#pragma once

#include "editor/FxChainR6.h"
#include "editor/UnitDragSectionEditor.h"

namespace T913
{
struct EditorFamily;

class FxChainR6;

/** The move an R6 or L6 drop makes, by the marker index (0 to 3) and the dragged unit (0 to 2):
    0 none, 1 swaps units 1 and 2, 2 swaps 0 and 1, 3 moves unit 0 to the end, 4 unit 2 to the
    front. */
int r6DropMoveKind (int markerIndex, int source);

/** The section editor of the R6 (and, through its subclasses, the L6 and the R6v2 family): its
    chain and floor thread, the press rule of blocked units, the edit mark after a release
    (the edited patch written back and the view refreshed), the type chooser and the
    foot-switch and pedal menus, the pedal's events, and units reordered by dragging.

    The chain is made by createChain, which the tab calls before the floor thread is made.

    Threads: message thread, except handleDeviceEvent (MIDI input thread), which only records
    what came (and asks a running drag to cancel); the message thread applies it. There the
    controller's selection lock (`kGetSecondLock`) comes before the second editor lock, and that
    before the editor lock, the chain lock, the unit lock and an edit buffer's lock. */
class SectionEditorR6 : public UnitDragSectionEditor,
                        public FxChainR6Host
{
public:
    /** The model's cells and numbers that the editor itself uses. */
    struct Numbers
    {
        int tooltipExemptModule, tooltipExemptParam;
        int firstBlockable, lastBlockable;      // modules whose bit in the mask blocks a press
        int firstMenuModule, secondMenuModule;  // the foot-switch and pedal units: a menu, no chooser
        UnitDragCounts drag;
    };

    explicit SectionEditorR6 (InstController* controller);
    ~SectionEditorR6() override;

    /** Makes the model's chain (the tab calls it once, before createFloorThread). */
    void createChain();
    void createFloorThread() override;

    const Numbers& getNumbers() const noexcept                { return numbers; }
    /** The foot-switch target check of the chain before a received effect change clears the
        next cell; false without an R6-family chain. */
    bool chainStateQuery();
    /** Opens the chooser for a unit's module. */
    void openTypeChooserFor (int module, int entry);
    /** The blocked-units word of an edit buffer into the drawing thread's highlight mask. */
    void takeBlockedUnitsFrom (const EditBuf* buffer);
    int getBlockedUnitsMask() const;
    FxChainR6* getR6Chain() const;

    // FxChainR6Host: the tab's signal-path switch; the mask for the drawing thread.
    bool isChainOrderReversed() override;
    void setBlockedUnitsMask (int mask) override;

    //==============================================================================
    int getChosenTypeIndex() override;
    void sendTypeChange (int position, int effectNumber) override;
    void sendUnitValues (int unitNumber, int oldA, int oldB) override;
    void getUnitValues (int unitNumber, int* a, int* b) override;
    void openTypeChooserForSelectedUnit() override;
    void onPopupResult (int result) override;
    void afterUnitChange() override;
    void onRightClick() override;
    bool isSelectableTypeName (const juce::String& name) override;

    void restartFloorDrawing() override;
    /** Any thread: the chain is drawn from the right while the signal-path switch is on. */
    bool isRightToLeft() const override                       { return rightToLeft; }

    // The drop target of its own unit drags.
    void itemDragMove (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

protected:
    SectionEditorR6 (InstController* controller, juce::uint32 modelFlags, const Numbers& numbers);

    virtual std::unique_ptr<FxChainR6> makeChain();
    virtual std::unique_ptr<FloorThread> makeFloorThread();
    /** The catalogue's effect number of a chooser index, and back. */
    virtual int effectNumberOfChoice (int typeIndex) const;
    virtual int typeIndexOfEffectNumber (int effectNumber) const;
    virtual const char* unknownTypeName() const               { return "R6_Unknown"; }
    /** Whether the pedal's edit buffer is read again after an edit of the pedal unit. */
    virtual bool rereadsAfterPedalEdit() const                { return false; }
    /** Moves the units as the drop asks; true when they moved. */
    virtual bool moveUnitsForDrop (FxChainR6& chain, int markerIndex, int source);

    PressRule pressRuleFor (const HitRecord& record) override;
    bool releaseReachesControl (const HitRecord& record) override;
    void markAfterRelease() override                          { afterUnitChange(); markEdited(); }
    void beforePress() override;
    bool isTooltipExemptParam (int module, int parameter) const override;
    void applyReceivedParam (int module, int parameter, int value) override;
    void applyReceivedEditBuf() override;

private:
    /** Message thread, after a batch of received values: the patch written back once. */
    void finishDeviceChanges();
    /** Message thread: which foot-switch codes name a module listed once among the targets. */
    void noteAssignTargets();

    const Numbers numbers;
    bool deviceChangesPosted = false;
    juce::Point<int> rangeBeforeMenu;          // pedal minimum and maximum before its menu
    std::atomic<bool> chainKnown { false }, firmwareRuleApplies { false };
    std::atomic<juce::uint32> onceListedCodes { 0 };
    std::atomic<bool> rightToLeft { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionEditorR6)
};
/** The editor's descriptor of the R6 family. */
const EditorFamily& editorFamilyR6();
} // namespace T913
