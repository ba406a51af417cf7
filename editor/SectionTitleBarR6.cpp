#include "editor/SectionTitleBarR6.h"

#include "core/controller/InstController.h"
#include "core/base/ControllerCommands.h"
#include "core/MidiRecvEv.h"

namespace T913
{
void writeBackAfterNameEdit (InstController& controller)
{
    controller.command (kWriteBackEditedPatch, 0, 0, 0, nullptr);
    controller.command (kRefreshViewName, 0, 0, 0, nullptr);
}

SectionTitleBarR6::SectionTitleBarR6 (InstController& c) : SectionTitleBarR6 (c, "TitleBar_SignalPathR6") {}

SectionTitleBarR6::SectionTitleBarR6 (InstController& c, const juce::String& signalPathImages)
    : SectionTitleBar (c, 10)
{
    addSignalPathButton (signalPathImages);
}

void SectionTitleBarR6::afterNameEdit()
{
    writeBackAfterNameEdit (controller);
}

void SectionTitleBarR6::handleDeviceEvent (const MidiRecvEv& event)
{
    if (event.type == MidiRecvEv::kPrmChg)
    {
        auto& change = static_cast<const MidiRecvPrmChg&> (event);
        if (change.module != getTempoModule())
            return;
        if (change.parameter == getTempoParam())
            takeTempoFromPedal (change.value);
        else if (change.parameter == getSignalPathParam())
            setSignalPath (change.value != 0, true);
        return;
    }

    if (event.type == MidiRecvEv::kGlobalSetting)
    {
        auto& global = static_cast<const MidiRechGlobalSetting&> (event).setting;
        const bool on = global.getSignalPath() != 0;
        if (on != signalPath.load())
            setSignalPath (on, false);
        // Taken without the pedal flag: the popup shows it the next time it opens.
        takeGlobalTempo (global.getTempo());
        return;
    }

    SectionTitleBar::handleDeviceEvent (event);
}

SectionTitleBarR6v2::SectionTitleBarR6v2 (InstController& c) : SectionTitleBarR6 (c, "TitleBar_SignalPathR9") {}
} // namespace T913
