#include "core/base/ArchiveImage.h"

#include <juce_graphics/juce_graphics.h>

// Kept apart from ArchiveReader.cpp so that the reader itself needs juce_core only.
namespace T913::AppPaths
{
namespace
{
/** Largest image decoded from a resource: skins are far smaller. JUCE's decoders allocate what
    the header claims (a few bytes can claim terabytes) and write through a failed allocation. */
constexpr juce::int64 maxImageSide = 16384;
constexpr juce::int64 maxImagePixels = 4096 * 4096;

int bigEndian16 (const juce::uint8* p) noexcept      { return (p[0] << 8) | p[1]; }
int littleEndian16 (const juce::uint8* p) noexcept   { return p[0] | (p[1] << 8); }

/** The size the decoder will allocate for a PNG, GIF or JPEG, read from its header the way the
    decoder reads it; false when it cannot be found. */
bool findImageSize (const juce::uint8* d, size_t size, juce::int64& width, juce::int64& height)
{
    static const juce::uint8 pngSignature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };

    if (size >= 24 && std::memcmp (d, pngSignature, 8) == 0 && std::memcmp (d + 12, "IHDR", 4) == 0)
    {
        width = (juce::int64) juce::ByteOrder::bigEndianInt (d + 16);
        height = (juce::int64) juce::ByteOrder::bigEndianInt (d + 20);
        return true;
    }

    if (size >= 13 && std::memcmp (d, "GIF8", 4) == 0)
    {
        // The first image descriptor gives the size. As the decoder does, extensions before it
        // are skipped block by block and any other byte singly; the trailer ends the search.
        size_t p = 13;
        if ((d[10] & 0x80) != 0)
            p += 3 * ((size_t) 2 << (d[10] & 7));

        while (p < size && d[p] != 0x3b)
        {
            if (d[p] == 0x2c)
            {
                if (p + 9 >= size)
                    return false;
                width = littleEndian16 (d + p + 5);
                height = littleEndian16 (d + p + 7);
                return true;
            }
            if (d[p] != 0x21)
            {
                ++p;
                continue;
            }
            for (p += 2; p < size && d[p] != 0; p += (size_t) d[p] + 1) {}
            ++p;
        }
        return false;
    }

    if (size >= 4 && d[0] == 0xff && d[1] == 0xd8)
    {
        // Markers up to the first start-of-frame, which precedes the image data.
        size_t p = 2;
        while (p + 1 < size)
        {
            if (d[p] != 0xff)
                return false;
            const int marker = d[p + 1];
            if (marker == 0xff) { ++p; continue; }
            if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) { p += 2; continue; }
            if (marker == 0xd9 || marker == 0xda || p + 3 >= size)
                return false;

            const int length = bigEndian16 (d + p + 2);
            const bool isFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
            if (isFrame)
            {
                if (p + 8 >= size)
                    return false;
                height = bigEndian16 (d + p + 5);
                width = bigEndian16 (d + p + 7);
                return true;
            }
            if (length < 2)
                return false;
            p += 2 + (size_t) length;
        }
    }
    return false;
}
} // namespace

std::unique_ptr<juce::Image> readArchiveImage (const juce::File& path)
{
    juce::MemoryBlock block;
    size_t size = 0;

    if (! readArchiveMember (path, block, size))
        return nullptr;

    juce::int64 width = 0, height = 0;

    if (! findImageSize (static_cast<const juce::uint8*> (block.getData()), size, width, height)
        || width > maxImageSide || height > maxImageSide || width * height > maxImagePixels)
        return nullptr;

    auto image = juce::ImageFileFormat::loadFrom (block.getData(), size);

    if (! image.isValid())
        return nullptr;

    return std::make_unique<juce::Image> (std::move (image));
}
} // namespace T913::AppPaths
