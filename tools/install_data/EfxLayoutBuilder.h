#pragma once

#include "tools/install_data/InstallDescription.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <set>

// Builds the "EfxType.xml" layout of one effect type from its description: a panel sized to its
// controls, both jacks, the type-change and close-up areas, the foot-switch parameter names, and
// one control per parameter (plus the unit's on/off switch and LED). Control indexes count up
// from 0 in parameter order, so the first three parameters of a type are controls 0, 1 and 2.
//
// Every image is named "Common:<name>": the model's common skin archive holds it, so types of
// one category share their artwork.
namespace T913::InstallData
{
std::unique_ptr<juce::XmlElement> buildLayout (const TypeDesc& type, UnitRole role,
                                               std::set<juce::String>& imagesUsed);
} // namespace T913::InstallData
