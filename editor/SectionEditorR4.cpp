/*
 * Runs the section editor of the R4 models: it makes the chain at once and the floor thread later,
 * decides what a press or a release may do, and opens the type chooser or the pedal unit's menu.
 * Device events are turned into small work records here and applied elsewhere. The mode flag is
 * kept in the chain, and a change made through setChainMode restarts the floor drawing.
 */
#include "editor/SectionEditorR4.h"

#include "editor/EditorContainerFactory.h"
#include "editor/SectionEditorAndTotalR4.h"

#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThreadR4.h"
#include "editor/FxChainR4.h"
#include "editor/SectionTotalR4.h"

namespace T913
{
SectionEditorR4::SectionEditorR4 (InstController* c, juce::uint32 flags) : SectionEditor (c, flags)
{
    setChain (std::make_unique<FxChainR4> (c, flags));
}

SectionEditorR4::~SectionEditorR4()
{
    // The drawing thread was given this editor and its chain, so drawing is stopped before either
    // of them goes.
    stopFloorDrawing();
}

void SectionEditorR4::createFloorThread()
{
    layout();
    // With a thread already there, a further call only repeats the layout.
    if (getChain() == nullptr || getFloorThread() != nullptr)
        return;
    auto thread = std::make_unique<FloorThreadR4> (this, getChain());
    // The chain is given a plain pointer; moving the unique_ptr below does not move the thread
    // object, so the pointer stays valid.
    getChain()->setRedrawListener (thread.get());
    setFloorThread (std::move (thread));
    layout();
    restartFloorDrawing();
}

int SectionEditorR4::positionOfUnit (int unitNumber) const
{
    // Unit numbers count from 1 and chain entries from 0: unit 3 is entry 2. Without a chain the
    // answer is module 0.
    return getChain() != nullptr ? getChain()->positionOfEntry (unitNumber - 1) : 0;
}

SectionEditor::PressRule SectionEditorR4::pressRuleFor (const HitRecord& record)
{
    // A switched-off unit's control still takes the press, but cannot be dragged and its release
    // marks nothing.
    const int m = positionOfUnit (record.unitNumber);
    // The pedal module and push keys are exempt from the switched-off rule, so a push key can
    // still be used while its unit is off.
    if (cellOf (m, 0) != 0 || m == kPedalModule || (record.ctrl != nullptr && record.ctrl->getKind() == CtrlBase::pushKey))
        return PressRule::edit;
    pressOnSwitchedOffUnit = true;
    return PressRule::deliverOnly;
}

bool SectionEditorR4::releaseReachesControl (const HitRecord& record)
{
    // Withholds the release in one case only: the control with index 2 on unit 1 while [1][0] is
    // 0.
    return ! (record.unitNumber == 1 && cellOf (1, 0) == 0 && record.ctrl != nullptr && record.ctrl->getControlIndex() == 2);
}

bool SectionEditorR4::isTooltipExemptParam (int module, int parameter) const
{
    return module == kPedalModule && parameter == 3;
}

void SectionEditorR4::setChainMode (int value)
{
    if (auto* r4 = dynamic_cast<FxChainR4*> (getChain()))
        r4->setModeFlag (value);
    restartFloorDrawing();
}

bool SectionEditorR4::applyModeFlag (int flag)
{
    // In a tab the total panel owns the mode: it alone knows which reply still tells the mode
    // before its button was pressed, and it hands its decision down (setChainMode). Alone, the
    // editor takes the pedal's reply itself.
    if (dynamic_cast<SectionTotalR4ModeHost*> (getParentComponent()) != nullptr)
        return false;
    auto* r4 = dynamic_cast<FxChainR4*> (getChain());
    if (r4 == nullptr || r4->getModeFlag() == flag)
        return false;
    r4->setModeFlag (flag);
    return true;
}

void SectionEditorR4::handleDeviceEvent (const MidiRecvEv& event)
{
    // MIDI input thread: only records; the message thread applies (applyDeviceEvents).
    switch (event.type)
    {
        // A mode reply returns before the disarm and close-overlays records, so it causes neither.
        case MidiRecvEv::kCurrentModeReply:
            recordDeviceEvent (DeviceWork::modeReply, 0, 0, static_cast<const MidiRecvCurrentModeReply&> (event).flag);
            return;
        case MidiRecvEv::kPrmChg:
        {
            const auto& change = static_cast<const MidiRecvPrmChg&> (event);
            recordDeviceEvent (DeviceWork::disarm);
            recordDeviceEvent (DeviceWork::paramChange, change.module, change.parameter, change.value);
            break;
        }
        case MidiRecvEv::kEditBuf:
            recordDeviceEvent (DeviceWork::disarm);
            recordDeviceEvent (DeviceWork::editBuf);
            break;
        case MidiRecvEv::kPatchChg:
            recordDeviceEvent (DeviceWork::disarm);
            recordDeviceEvent (DeviceWork::patchChange);
            break;
        case MidiRecvEv::kPatchStore:
        case MidiRecvEv::kPatchSwap:
            recordDeviceEvent (DeviceWork::disarm);
            break;
        default:
            // Event types not named above only disarm; the cases that break go on to record
            // closeOverlays as well.
            recordDeviceEvent (DeviceWork::disarm);
            return;
    }
    recordDeviceEvent (DeviceWork::closeOverlays);
}

void SectionEditorR4::openTypeChooserForSelectedUnit()
{
    auto* chain = getChain();
    if (chain == nullptr)
        return;
    const auto& record = getHitRecord();
    const int m = chain->positionOfEntry (record.unitNumber - 1);
    if (m == kPedalModule)
    {
        runUnitAssignMenu (record.unitPanel, record.unitNumber);
        return;
    }
    // [m][1] is passed on as the type index unchanged, where the R6 editor first converts an
    // effect number.
    openTypeChooser (m, record.unitNumber - 1, (int) getModelFlags(), cellOf (m, 1), false, 0, 0);
}

void SectionEditorR4::onRightClick()
{
    auto* chain = getChain();
    const auto& record = getHitRecord();
    if (record.kind == HitRecord::nothing || chain == nullptr)
        return;
    if (chain->positionOfEntry (record.unitNumber - 1) == kPedalModule || ! chain->canChangeType (record.unitNumber - 1))
        return;
    // Result 1 opens the chooser; any other result leaves things as they are.
    const int result = showPopupMenu();
    // A device edit buffer applied while the menu was open has cleared the record.
    if (getHitRecord().unitNumber > 0 && result == 1)
        openTypeChooserForSelectedUnit();
}

//==============================================================================
int r4ContainerModelOf (juce::uint32 modelFlags) noexcept
{
    // The pair's container is made for the pair's word, an artist edition's for its own bit.
    auto* row = modelRowOf (modelFlags);
    // The result is 0 for a word without a table row or with a row of another layout.
    return row != nullptr && row->layout == ModelLayout::r4 ? (int) row->family : 0;
}

const EditorFamily& editorFamilyR4()
{
    // The descriptor is built on the first call and lives until the program ends, so callers may
    // keep the reference.
    static const EditorFamily family {
        ModelLayout::r4, EditorContainerKind::r4,
        [] (InstController& controller, juce::uint32 modelFlags) -> std::unique_ptr<SectionEditorAndTotal>
        {
            return std::make_unique<SectionEditorAndTotalR4> (controller, r4ContainerModelOf (modelFlags));
        },
    };
    return family;
}
} // namespace T913
