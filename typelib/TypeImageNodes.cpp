/*
 * Forwards the type library's image requests to the skin-image cache; acquire and release do
 * nothing without a cache instance, and a reference taken by acquire is given back by release with
 * the same name.
 */
#include "typelib/TypeImageNodes.h"

#include "imagecache/FlyWeight.h"
#include "imagecache/SkinImage.h"

namespace T913::TypeImageNodes
{
void acquire (const juce::String& typeName)
{
    if (auto* cache = FlyWeight::getInstance())
        cache->acquireNode (typeName);
}

void release (const juce::String& typeName)
{
    if (auto* cache = FlyWeight::getInstance())
        cache->releaseNode (typeName);
}

juce::Image* loadImage (const juce::String& typeName, const juce::String& imageName, juce::uint32 modelFlags)
{
    return loadSkinImage (typeName, imageName, modelFlags);
}
} // namespace T913::TypeImageNodes
