#include "editor/SectionTitleBarR9.h"

#include "editor/SectionTitleBarR6.h"
#include "core/controller/InstController.h"
#include "core/MidiRecvEv.h"

namespace T913
{
SectionTitleBarR9::SectionTitleBarR9 (InstController& c) : SectionTitleBar (c, 10)
{
    addSignalPathButton ("TitleBar_SignalPathR9");
}

void SectionTitleBarR9::afterNameEdit()
{
    writeBackAfterNameEdit (controller);
}

void SectionTitleBarR9::setSignalPath (bool on, bool fromPedal)
{
    signalPath = on;
    if (fromPedal)
        controller.postUpdate (UiMask::kEditor);
    repaintAsync();
}

void SectionTitleBarR9::handleDeviceEvent (const MidiRecvEv& event)
{
    if (event.type == MidiRecvEv::kPrmChg)
    {
        auto& change = static_cast<const MidiRecvPrmChg&> (event);
        if (change.module != getSignalPathModule())
            return;
        if (change.parameter == getTempoParam())
            takeTempoFromPedal (change.value);
        else if (change.parameter == getSignalPathParam())
            setSignalPath (change.value != 0, true);
        return;
    }

    if (event.type == MidiRecvEv::kGlobalSetting)
    {
        // The R9 has no global tempo.
        const bool on = static_cast<const MidiRechGlobalSetting&> (event).setting.getSignalPath() != 0;
        if (on != signalPath.load())
            setSignalPath (on, false);
        return;
    }

    SectionTitleBar::handleDeviceEvent (event);
}
} // namespace T913
