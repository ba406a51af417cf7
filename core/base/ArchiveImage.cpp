#include "core/base/ArchiveReader.h"

#include <juce_graphics/juce_graphics.h>

// Kept apart from ArchiveReader.cpp so that the reader itself needs juce_core only.
namespace T913::AppPaths
{
std::unique_ptr<juce::Image> readArchiveImage (const juce::File& path)
{
    juce::MemoryBlock block;
    size_t size = 0;

    if (! readArchiveMember (path, block, size))
        return nullptr;

    auto image = juce::ImageFileFormat::loadFrom (block.getData(), size);

    if (! image.isValid())
        return nullptr;

    return std::make_unique<juce::Image> (std::move (image));
}
} // namespace T913::AppPaths
