#include "editor/SectionTitleBarR4.h"

#include "core/controller/CurrentData.h"
#include "core/MidiRecvEv.h"

namespace T913
{
SectionTitleBarR4::SectionTitleBarR4 (InstController& c) : SectionTitleBar (c, 8) {}

juce::String SectionTitleBarR4::getModifiedMark (CurrentData* current) const
{
    return current != nullptr && current->isEdited() ? " *" : "";
}

void SectionTitleBarR4::handleDeviceEvent (const MidiRecvEv& event)
{
    if (event.type == MidiRecvEv::kPrmChg)
    {
        auto& change = static_cast<const MidiRecvPrmChg&> (event);
        if (change.module == getTempoModule() && change.parameter == getTempoParam())
            takeTempoFromPedal (change.value);
        return;
    }
    SectionTitleBar::handleDeviceEvent (event);
}
} // namespace T913
