#include "editor/SectionTotalR4.h"

#include "core/MidiRecvEv.h"

namespace T913
{
SectionTotalR4::SectionTotalR4 (InstController* c, juce::uint32 flags) : SectionTotal (c)
{
    configure ({ flags, "R4_PatchLv", 0, 5, 10, 2, 49, "TotalPanel_R4" });
}
SectionTotalR4::~SectionTotalR4() = default;
void SectionTotalR4::layoutPanel() { SectionTotal::layoutPanel(); }
void SectionTotalR4::loadImages() {}
void SectionTotalR4::createControls() {}
void SectionTotalR4::handleDeviceEvent (const MidiRecvEv& e) { SectionTotal::handleDeviceEvent (e); }
void SectionTotalR4::sendMode() {}
bool SectionTotalR4::isOwnButton (const juce::Component* c) const { return c == &modeButton || SectionTotal::isOwnButton (c); }
void SectionTotalR4::applyMode (int) {}
void SectionTotalR4::setMode (int m) { if (m == 0 || m == 1) mode = m; imagesPending = true; }
void SectionTotalR4::paint (juce::Graphics& g) { SectionTotal::paint (g); }
void SectionTotalR4::buttonClicked (juce::Button* b) { SectionTotal::buttonClicked (b); }
juce::String SectionTotalR4::tooltipTextOf (const PanelKnob& k) const { return "Patch Level : " + juce::String (2 * k.value.load() + 2); }
void SectionTotalR4::showModeImages() {}
void SectionTotalR4::postApplyMode (int) {}
} // namespace T913
