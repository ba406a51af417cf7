#pragma once

#include "core/base/ArchiveReader.h"

#include <memory>

namespace juce
{
class Image;
}

namespace T913::AppPaths
{
/** The member decoded by JUCE's image-format loader (PNG, JPEG or GIF by content); null when it
    cannot be read or decoded. The caller owns the image. Needs juce_graphics at the call site. */
std::unique_ptr<juce::Image> readArchiveImage (const juce::File& path);
} // namespace T913::AppPaths
