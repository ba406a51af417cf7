#pragma once

// Damaged images as users' disks and downloads produce them, made from good ones: shared by the
// decoder tests, the fuzzers' seed maker and the tool that damages an install folder's skins.
// Needs juce_core only.
#include <juce_core/juce_core.h>

#include <cstring>
#include <vector>

namespace tptest::damaged
{
inline juce::uint32 crc32 (const juce::uint8* data, size_t size) noexcept
{
    juce::uint32 crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

/** One chunk of a PNG: where its type starts and how long its data is. */
struct PngChunk
{
    size_t typeOffset;
    juce::uint32 length;
    char type[5];
};

/** The chunks of a PNG, as far as they lie inside the bytes. */
inline std::vector<PngChunk> pngChunks (const juce::MemoryBlock& png)
{
    std::vector<PngChunk> chunks;
    const auto* d = static_cast<const juce::uint8*> (png.getData());
    for (size_t p = 8; p + 12 <= png.getSize();)
    {
        PngChunk c {};
        c.typeOffset = p + 4;
        c.length = juce::ByteOrder::bigEndianInt (d + p);
        std::memcpy (c.type, d + p + 4, 4);
        if (c.length > png.getSize() - p - 12)
            break;
        chunks.push_back (c);
        p += 12 + (size_t) c.length;
    }
    return chunks;
}

/** Flips one byte in the middle of each IDAT chunk's data. With `fixCrc` each chunk's checksum is
    made to match again, so that the damage reaches the inflater rather than the checksum test.
    The number of chunks damaged. */
inline int flipByteInEachIdat (juce::MemoryBlock& png, bool fixCrc)
{
    auto* d = static_cast<juce::uint8*> (png.getData());
    int damaged = 0;
    for (auto& c : pngChunks (png))
    {
        if (std::memcmp (c.type, "IDAT", 4) != 0 || c.length == 0)
            continue;
        d[c.typeOffset + 4 + c.length / 2] ^= 0x5a;
        if (fixCrc)
        {
            const auto crc = crc32 (d + c.typeOffset, 4 + (size_t) c.length);
            for (int k = 0; k < 4; ++k)
                d[c.typeOffset + 4 + c.length + (size_t) k] = (juce::uint8) (crc >> (24 - 8 * k));
        }
        ++damaged;
    }
    return damaged;
}

/** Appends a chunk with its length and a right checksum. */
inline void appendPngChunk (juce::MemoryOutputStream& out, const char* type, const juce::uint8* data, size_t size)
{
    juce::MemoryBlock typed (type, 4);
    typed.append (data, size);
    out.writeIntBigEndian ((int) size);
    out.write (typed.getData(), typed.getSize());
    out.writeIntBigEndian ((int) crc32 (static_cast<const juce::uint8*> (typed.getData()), typed.getSize()));
}

/** A 126-byte PNG: a 16 x 16 RGBA header and one IDAT whose 69 bytes start like a zlib stream and
    then hold a block of a type that does not exist. Every checksum is right. */
inline juce::MemoryBlock pngWithBadZlibStream()
{
    juce::MemoryOutputStream out;
    const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    out.write (signature, sizeof (signature));
    const juce::uint8 header[] = { 0, 0, 0, 16, 0, 0, 0, 16, 8, 6, 0, 0, 0 };
    appendPngChunk (out, "IHDR", header, sizeof (header));
    juce::uint8 idat[69];
    std::memset (idat, 0xff, sizeof (idat));
    idat[0] = 0x78;
    idat[1] = 0x9c;
    appendPngChunk (out, "IDAT", idat, sizeof (idat));
    appendPngChunk (out, "IEND", nullptr, 0);
    return out.getMemoryBlock();
}

/** A 43-byte GIF of one pixel whose image data is no LZW stream. */
inline juce::MemoryBlock gif43()
{
    const juce::uint8 bytes[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                                  0xff, 0xff, 0xff, 0, 0, 0,
                                  0x21, 0xf9, 4, 1, 0, 0, 0, 0,
                                  0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0,
                                  2, 2, 0xff, 0xff, 0, 0x3b };
    static_assert (sizeof (bytes) == 43, "the GIF of the report");
    return { bytes, sizeof (bytes) };
}

enum class JpegDamage
{
    huffmanTable,   ///< the first Huffman table claims more codes than there can be
    frameHeader,    ///< the frame header names no colour components
    cutInScan,      ///< the file ends half-way through the image data
    scanData        ///< bytes of the image data overwritten
};

/** The offset of the first marker `code` (0xC4 a Huffman table, 0xC0/0xC2 a frame, 0xDA the scan)
    found by walking the markers; 0 when there is none. */
inline size_t jpegMarker (const juce::MemoryBlock& jpeg, int code)
{
    const auto* d = static_cast<const juce::uint8*> (jpeg.getData());
    for (size_t p = 2; p + 4 <= jpeg.getSize();)
    {
        if (d[p] != 0xff)
            return 0;
        if (d[p + 1] == code)
            return p;
        if (d[p + 1] == 0xda)
            return 0;
        p += 2 + (size_t) ((d[p + 2] << 8) | d[p + 3]);
    }
    return 0;
}

/** A good JPEG damaged as named; empty when the JPEG has no such part to damage. */
inline juce::MemoryBlock damageJpeg (juce::MemoryBlock jpeg, JpegDamage damage)
{
    auto* d = static_cast<juce::uint8*> (jpeg.getData());
    const auto scan = jpegMarker (jpeg, 0xda);
    switch (damage)
    {
        case JpegDamage::huffmanTable:
            if (const auto p = jpegMarker (jpeg, 0xc4); p != 0 && p + 21 < jpeg.getSize())
            {
                std::memset (d + p + 5, 0xff, 16);
                return jpeg;
            }
            return {};
        case JpegDamage::frameHeader:
            for (int code : { 0xc0, 0xc1, 0xc2 })
                if (const auto p = jpegMarker (jpeg, code); p != 0 && p + 9 < jpeg.getSize())
                {
                    d[p + 9] = 0;
                    return jpeg;
                }
            return {};
        case JpegDamage::cutInScan:
            if (scan == 0)
                return {};
            jpeg.setSize (scan + (jpeg.getSize() - scan) / 2);
            return jpeg;
        case JpegDamage::scanData:
            if (scan == 0 || jpeg.getSize() < scan + 40)
                return {};
            for (size_t p = scan + 20; p + 2 < jpeg.getSize(); p += 7)
                d[p] = (juce::uint8) (d[p] == 0xff ? 0x12 : d[p] ^ 0xa7);
            return jpeg;
    }
    return {};
}
} // namespace tptest::damaged
