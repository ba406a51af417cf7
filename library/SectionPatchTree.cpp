#include "library/SectionPatchTree.h"

namespace T913
{
SectionPatchTree::SectionPatchTree (InstController& c) : controller (c)
{
    juce::ignoreUnused (controller);
    setOpaque (true);
}

SectionPatchTree::~SectionPatchTree() = default;

void SectionPatchTree::updateDevices() {}
void SectionPatchTree::handleMidiEvent (const MidiRecvEv&) {}
void SectionPatchTree::showDeviceUserArea (int) {}
void SectionPatchTree::selectPatchGroupOf (PatchData*) {}
void SectionPatchTree::clearCopiedItem() {}
void SectionPatchTree::clearDropHighlight (bool, bool) {}

void SectionPatchTree::setEnabledModels (const juce::Array<int>& checks)
{
    if (&checks != &enabledModels)
        enabledModels = checks;
}

AllMenu SectionPatchTree::getMenuState() const           { return {}; }
void SectionPatchTree::scrollToSelectedItem() {}
void SectionPatchTree::performCommand (SP_TreeItem*, int, int) {}

void SectionPatchTree::added (int, CurrentData*) {}
void SectionPatchTree::removed (int, CurrentData*, int) {}
void SectionPatchTree::currentChanged (int, CurrentData*) {}

bool SectionPatchTree::isInterestedInFileDrag (const juce::StringArray&) { return false; }
void SectionPatchTree::filesDropped (const juce::StringArray&, int, int) {}

void SectionPatchTree::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (40, 40, 40));
}
} // namespace T913
