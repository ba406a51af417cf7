#include "library/SectionPatchTree_MachineManager.h"

namespace T913
{
SectionPatchTree_MachineManager::SectionPatchTree_MachineManager (InstController& c) : controller (c)
{
    juce::ignoreUnused (controller);
}

SectionPatchTree_MachineManager::~SectionPatchTree_MachineManager() = default;

void SectionPatchTree_MachineManager::rebuild (juce::TreeViewItem* parent)
{
    juce::ignoreUnused (parent, owner);
}
} // namespace T913
