// The fuzzed readers are built without juce_graphics and without the image cache: the type
// library's cache calls land here and do nothing.
#include "typelib/TypeImageNodes.h"

namespace T913::TypeImageNodes
{
void acquire (const juce::String&) {}
void release (const juce::String&) {}
juce::Image* loadImage (const juce::String&, const juce::String&, juce::uint32) { return nullptr; }
} // namespace T913::TypeImageNodes
