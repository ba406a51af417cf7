#include "editor/SectionTotalL6.h"

namespace T913
{
SectionTotalL6::SectionTotalL6 (InstController* c) : SectionTotalR6 (c)
{
    configure ({ 0x040, "L6_PatchLv", 3, 0, 3, 2, 120, "TotalPanel_L6" });
}
SectionTotalL6::~SectionTotalL6() = default;
void SectionTotalL6::layoutPanel() { SectionTotalR6::layoutPanel(); }
void SectionTotalL6::refreshFromPatch() { SectionTotalR6::refreshFromPatch(); }
void SectionTotalL6::createControls() { SectionTotalR6::createControls(); }
void SectionTotalL6::handleDeviceEvent (const MidiRecvEv& e) { SectionTotalR6::handleDeviceEvent (e); }
void SectionTotalL6::paint (juce::Graphics& g) { SectionTotalR6::paint (g); }
void SectionTotalL6::mouseMove (const juce::MouseEvent& e) { SectionTotalR6::mouseMove (e); }
void SectionTotalL6::mouseExit (const juce::MouseEvent& e) { SectionTotalR6::mouseExit (e); }
void SectionTotalL6::mouseDown (const juce::MouseEvent& e) { SectionTotalR6::mouseDown (e); }
void SectionTotalL6::mouseDrag (const juce::MouseEvent& e) { SectionTotalR6::mouseDrag (e); }
void SectionTotalL6::mouseUp (const juce::MouseEvent& e) { SectionTotalR6::mouseUp (e); }
juce::String SectionTotalL6::tooltipTextOf (const PanelKnob& k) const
{
    return &k == &balance ? "Balance : " + juce::String (k.value.load()) : SectionTotalR6::tooltipTextOf (k);
}
} // namespace T913
