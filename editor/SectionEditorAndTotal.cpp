#include "editor/SectionEditorAndTotal.h"

namespace T913
{
SectionEditorAndTotal::SectionEditorAndTotal (InstController& c, juce::uint32 flags)
    : controller (c), modelFlags (flags)
{
    setSize (800, kUnfoldedHeight);
}

SectionEditorAndTotal::~SectionEditorAndTotal() = default;

void SectionEditorAndTotal::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (48, 48, 48));
}
} // namespace T913
