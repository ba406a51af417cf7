/*
 * Turns an archive member or a plain file into a JUCE image. The bytes are read into memory whole,
 * then the decoder asks ImageTarget for a pixel buffer and fills it directly, without an
 * intermediate copy. Each stage that fails puts its reason in the caller's problem text and gives
 * null.
 */
#include "base/ArchiveImage.h"

#include "base/ImageDecoder.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

// Kept apart from ArchiveReader.cpp so that the reader itself needs juce_core only.
namespace T913::AppPaths
{
namespace
{
#if JUCE_BIG_ENDIAN
 #error "the decoder writes pixels in the byte order of a little-endian machine"
#endif

/** Lets the decoder write straight into a JUCE image of the size and kind it found. */
class ImageTarget : public ImageDecoder::PixelTarget
{
public:
    juce::uint8* preparePixels (int width, int height, bool hasAlpha, int& lineStride) override
    {
        image = juce::Image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
        bitmap.emplace (image, juce::Image::BitmapData::writeOnly);
        // The decoder is promised tightly packed pixels of 4 or 3 bytes; an image type that stores
        // them with another stride is refused.
        if (bitmap->pixelStride != (hasAlpha ? 4 : 3))
            return nullptr;
        lineStride = bitmap->lineStride;
        return bitmap->data;
    }

    juce::Image take()
    {
        // The pixel access has to end before the image is handed over, since BitmapData may only
        // complete its writes when destroyed.
        bitmap.reset();
        return std::move (image);
    }

private:
    juce::Image image;
    std::optional<juce::Image::BitmapData> bitmap;
};

void setProblem (juce::String* problem, const juce::String& text)
{
    if (problem != nullptr)
        *problem = text;
}
} // namespace

std::unique_ptr<juce::Image> readArchiveImage (const juce::File& path, juce::String* problem)
{
    // Cleared first, so that a text left from an earlier call is not taken for this one's.
    setProblem (problem, {});
    juce::MemoryBlock block;

    if (const auto read = readArchiveBytes (path, block); read.failed())
    {
        setProblem (problem, read.getErrorMessage());
        return nullptr;
    }

    ImageTarget target;
    if (const auto decoded = ImageDecoder::decode (block.getData(), block.getSize(), target); decoded.failed())
    {
        setProblem (problem, decoded.getErrorMessage());
        return nullptr;
    }

    auto image = target.take();
    if (! image.isValid())
    {
        setProblem (problem, "no image");
        return nullptr;
    }
    return std::make_unique<juce::Image> (std::move (image));
}
} // namespace T913::AppPaths
