#pragma once

#include "editor/SectionEditor.h"

namespace T913
{
struct EditorFamily;

/** The section editor of the R4 family (R4Ko, R4.8Ko and the three artist editions): its chain
    and floor thread, its press and release rules, its device events, the chooser and the pedal
    unit's menu. The chain is made in the constructor; the floor thread when the tab is first
    shown (createFloorThread). Message thread, except handleDeviceEvent (MIDI input thread). */
class SectionEditorR4 : public SectionEditor
{
public:
    /** The unit whose module carries the pedal-target menu instead of a type. */
    static constexpr int kPedalModule = 10;

    /** modelFlags: 3, 8, 16 or 32, as the tab passes them. */
    SectionEditorR4 (InstController* controller, juce::uint32 modelFlags);
    ~SectionEditorR4() override;

    void createFloorThread() override;
    void handleDeviceEvent (const MidiRecvEv& event) override;
    void openTypeChooserForSelectedUnit() override;
    void onRightClick() override;

    /** The total panel's mode switch: stores the chain's mode flag and restarts the floor. */
    void setChainMode (int value);

protected:
    PressRule pressRuleFor (const HitRecord& record) override;
    bool releaseReachesControl (const HitRecord& record) override;
    bool storesDragEventFirst() const override                { return true; }
    bool isTooltipExemptParam (int module, int parameter) const override;
    bool applyModeFlag (int flag) override;

private:
    int positionOfUnit (int unitNumber) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionEditorR4)
};
/** The editor's descriptor of the R4 family. */
const EditorFamily& editorFamilyR4();
} // namespace T913
