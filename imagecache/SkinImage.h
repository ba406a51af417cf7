#pragma once

#include <juce_graphics/juce_graphics.h>

// Skin images by folder and name, through the image cache. Any thread: look-ups, archive reads and
// insertions all run under the cache-wide lock (FlyWeight::getLock()), so one image is decoded
// once even when several threads ask for it.
namespace T913
{
/** The archive folder of a model's shared images ("R4_Common", "R6_Common", ..., "Common"). */
juce::String commonImageFolder (juce::uint32 modelFlags);

/** The skin image `name` from the archive `folder` of the model, decoded once and then kept in the
    cache; null when it cannot be found or decoded (nothing is cached then, so the next request
    reads again). A name starting with "Common:" is taken from the model's common folder instead;
    a name without a "." gets ".png". The cache owns the image: the caller must not delete it. */
juce::Image* loadSkinImage (const juce::String& folder, const juce::String& name, juce::uint32 modelFlags);
} // namespace T913
