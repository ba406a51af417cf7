#pragma once

#include "base/ModelTables.h"
#include "editor/FxChainR9.h"
#include "editor/UnitDragSectionEditor.h"

namespace T913
{
struct EditorFamily;

class FxChainR9;

/** The section editor of the R9 tab: nine effect units and the foot-switch unit. Presses on a
    pedal type's image controls run the pedal's assignment menu instead of editing; units whose
    bit is set in the blocked-units mask (the floor's highlight mask, from grid[10][8] of the
    pedal's edit buffer) take no edit; edits are not written back at release but when the mouse
    leaves the tab (the container asks hasPendingWriteBack); a type above the pedal firmware's
    limit is sent and left switched off; the unit popup offers THRU, which gives the pedal unit
    the default pedal effect (its assignments cleared) and the others the default effect.

    Units 0 to 8 are reordered by dragging (UnitDrag, the drop marker before item 0 to 9); the
    drop (dropUnit) reorders the rows, re-targets the foot switch and the pedal assignments and
    sends the edit buffer. A device event during a drag cancels it.

    Threads: message thread, except handleDeviceEvent (MIDI input thread), which only records
    the event; the floor restarts, the blocked-units mask and the changed-by-device mark follow
    on the message thread. The pedal-assignment menu runs under the chain lock only, taken on the
    message thread with no blit, drawing or unit lock held. A drop takes the controller's
    selection lock (`kGetSecondLock`), then the editor lock, then the chain's locks. */
class SectionEditorR9 : public UnitDragSectionEditor,
                        public FxChainR9Editor
{
public:
    static constexpr juce::uint32 kModelFlags = kModelR9;
    /** The foot-switch unit's module: its menu replaces the type chooser. */
    static constexpr int kFootSwitchModule = FxChainR9::kFootSwitchModule;

    explicit SectionEditorR9 (InstController* controller);
    ~SectionEditorR9() override;

    /** Makes the R9 chain as the editor's chain (the tab calls it once, before the floor). */
    virtual void createChain();
    /** The effect THRU gives a module: the default pedal effect for the chain's pedal module,
        else the catalogue's default effect. */
    virtual int thruEffectNumberFor (int module);
    /** The chooser for a unit: the ordinary types, or only the pedal types when the entry is
        the chain's pedal module. */
    virtual void openTypeChooserFor (int module, int entry);

    //==============================================================================
    void createFloorThread() override;
    int getChosenTypeIndex() override;
    void sendTypeChange (int position, int effectNumber) override;
    void getUnitValues (int unitNumber, int* a, int* b) override;
    void sendUnitValues (int unitNumber, int oldA, int oldB) override;
    void openTypeChooserForSelectedUnit() override;
    void onPopupResult (int result) override;
    void afterUnitChange() override;
    void onRightClick() override;
    bool isGlobalParamEvent (const MidiRecvPrmChg& event) override;
    int mapGlobalParamValue (int value) override                 { return value == 0 ? 1 : 0; }
    bool isSelectableTypeName (const juce::String& name) override { return name != "R9_Unknown"; }

    // The drop target of its own unit drags (positions 0 to 8).
    void itemDragMove (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    // FxChainR9Editor
    bool isChainOrderReversed() override;
    FloorThread* getFloorThread() override                       { return SectionEditor::getFloorThread(); }

    //==============================================================================
    /** Moves the unit at drag source to before marker index (0..9). With no marker (-1) or a
        drop on its own place nothing moves; only an edit-buffer reload put off meanwhile is
        done. Answers the destination, -1 when nothing moved. */
    int dropUnit (int dragSource, int markerIndex);
    /** The destination of a unit dropped before marker index, nine units. */
    static int destinationOf (int dragSource, int markerIndex) noexcept;

    /** An edit waits to be written back when the mouse leaves the tab. */
    bool hasPendingWriteBack() const noexcept                    { return pendingWriteBack; }
    void setPendingWriteBack (bool pending) noexcept             { pendingWriteBack = pending; }
    /** The floor's blocked-units mask (0 before the floor thread). */
    juce::uint32 getBlockedUnitsMask() const;
    void setBlockedUnitsMask (juce::uint32 mask);
    FxChainR9* getChainR9() const;

protected:
    PressRule pressRuleFor (const HitRecord& record) override;
    bool pressHandledByModel (const juce::MouseEvent& e, HitRecord& record) override;
    bool releaseReachesControl (const HitRecord& record) override;
    void markAfterRelease() override;
    void beforePress() override;
    bool isTooltipExemptParam (int module, int parameter) const override;
    void applyReceivedParam (int module, int parameter, int value) override;
    void applyReceivedEditBuf() override;

private:
    bool deviceMarkPosted = false;
    bool pendingWriteBack = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionEditorR9)
};
/** The editor's descriptor of the R9 family. */
const EditorFamily& editorFamilyR9();
} // namespace T913
