#include "editor/SectionTotal.h"

#include "core/MidiRecvEv.h"
#include "core/controller/InstController.h"
#include "editor/SectionEditorAndTotalListener.h"
#include "editor/SP_StoreAs.h"

namespace T913
{
SectionTotal::SectionTotal (InstController* c) : controller (c) {}
SectionTotal::~SectionTotal() = default;

void SectionTotal::configure (const Settings& s)
{
    modelFlags = s.modelFlags;
    knobFolder = s.knobFolder;
    level.gridModule = s.gridModule;
    level.gridParam = s.gridParam;
    level.pedalModule = s.pedalModule;
    level.pedalParam = s.pedalParam;
    level.maximum = s.maximum;
    level.bounds = { 32, 27, 46, 46 };
    backgroundImageName = s.backgroundImage;
}

void SectionTotal::layoutPanel() {}
void SectionTotal::refreshFromPatch() {}
void SectionTotal::loadImages() {}
void SectionTotal::createControls() {}
void SectionTotal::handleDeviceEvent (const MidiRecvEv&) {}
bool SectionTotal::isOwnButton (const juce::Component* component) const { return component == &storeButton; }
void SectionTotal::store() {}
juce::String SectionTotal::tooltipTextOf (const PanelKnob& k) const { return "Patch Level : " + juce::String (k.value.load()); }
void SectionTotal::paint (juce::Graphics&) {}
void SectionTotal::mouseMove (const juce::MouseEvent&) {}
void SectionTotal::mouseExit (const juce::MouseEvent&) {}
void SectionTotal::mouseDown (const juce::MouseEvent&) {}
void SectionTotal::mouseDrag (const juce::MouseEvent&) {}
void SectionTotal::mouseUp (const juce::MouseEvent&) {}
void SectionTotal::resized() { layoutPanel(); }
void SectionTotal::parentSizeChanged() { layoutPanel(); }
void SectionTotal::buttonClicked (juce::Button*) {}
} // namespace T913
