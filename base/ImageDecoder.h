#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The program's one image decoder. Every image that comes from a file (the skins in the resource
// archives, anything in the install folder) is decoded here, never by JUCE's own decoders: the
// system libraries those call into forbid their error callbacks from returning, and a damaged file
// then crashes the program. Here PNG goes through libpng's simplified reading API and JPEG through
// the TurboJPEG API, both of which report a damaged file as an error and keep their own jump
// buffers. GIF is refused: nothing the program ships is a GIF.
//
// Any thread; nothing is kept between calls. Needs juce_core only, so the decoder is fuzzed as it
// stands.
namespace T913::ImageDecoder
{
/** Largest image decoded: the skins are far smaller, and a few header bytes can claim gigabytes. */
constexpr int maxSide = 16384;
constexpr juce::int64 maxPixels = 4096 * 4096;

/** Where a decoder writes its pixels. Rows run top-down, `lineStride` bytes apart; a pixel is
    B, G, R, A with the colour premultiplied by alpha (4 bytes) when the image has alpha, else
    B, G, R (3 bytes): the memory order of JUCE's ARGB and RGB pixels on a little-endian machine. */
class PixelTarget
{
public:
    virtual ~PixelTarget() = default;

    /** Called once, after the header has been read and the size checked. Returns the first row,
        which must be followed by `height` rows of `lineStride` bytes (at least width times the
        pixel size), or null to refuse the image. */
    virtual juce::uint8* preparePixels (int width, int height, bool hasAlpha, int& lineStride) = 0;
};

enum class Kind { png, jpeg, gif, unknown };

/** The kind of image the bytes start like. */
Kind kindOf (const void* data, size_t size) noexcept;

/** Decodes by content. On failure the result names what was wrong; whatever the target was
    given may then be half-written and is not an image. */
juce::Result decode (const void* data, size_t size, PixelTarget& target);

/** Decodes as PNG, or as JPEG, whatever the bytes start like. */
juce::Result decodePng (const void* data, size_t size, PixelTarget& target);
juce::Result decodeJpeg (const void* data, size_t size, PixelTarget& target);
} // namespace T913::ImageDecoder
