#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
class Image;
}

// The type library's use of the skin-image cache, kept in one file so that the library's own
// sources need no graphics headers. Any thread: the cache takes its own lock.
namespace T913::TypeImageNodes
{
/** Holds a reference on the cache node of a type, so that its images stay cached. */
void acquire (const juce::String& typeName);
/** Drops that reference; the last one frees the type's images. */
void release (const juce::String& typeName);
/** A skin image of the type through the cache (which owns it); null when it cannot be had. */
juce::Image* loadImage (const juce::String& typeName, const juce::String& imageName, juce::uint32 modelFlags);
} // namespace T913::TypeImageNodes
