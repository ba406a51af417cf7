#pragma once

#include "base/ArchiveReader.h"

#include <memory>

namespace juce
{
class Image;
}

namespace T913::AppPaths
{
/** The member decoded by the program's image decoder (base/ImageDecoder.h: PNG or JPEG by
    content; GIF is refused); null when it cannot be read or decoded, a damaged image included,
    and then `problem`, when given, says why. The caller owns the image. Any thread. Needs
    juce_graphics at the call site. */
std::unique_ptr<juce::Image> readArchiveImage (const juce::File& path, juce::String* problem = nullptr);
} // namespace T913::AppPaths
