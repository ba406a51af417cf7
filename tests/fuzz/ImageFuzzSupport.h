#pragma once

// Shared by the image-decoder fuzzers and their seed maker: a pixel target in plain memory that
// checks how the decoder used it.
#include "FuzzSupport.h"

#include "base/ImageDecoder.h"

#include <vector>

namespace tpfuzz
{
/** Rows one byte wider than a row of pixels, and a guard band after the last row: the decoder
    must keep to the stride it was given and to the rows it asked for. */
class GuardedPixels : public T913::ImageDecoder::PixelTarget
{
public:
    juce::uint8* preparePixels (int w, int h, bool alpha, int& stride) override
    {
        using namespace T913::ImageDecoder;
        check (! prepared);
        check (w > 0 && h > 0 && w <= maxSide && h <= maxSide && (juce::int64) w * h <= maxPixels);
        prepared = true;
        width = w;
        height = h;
        hasAlpha = alpha;
        rowBytes = w * (alpha ? 4 : 3);
        stride = lineStride = rowBytes + 1;
        bytes.assign ((size_t) lineStride * (size_t) h + guardSize, guardByte);
        return bytes.data();
    }

    /** Traps when the decoder wrote outside its rows or, having succeeded, left colours that are
        not premultiplied. */
    void checkAfterDecode (bool decoded) const
    {
        if (! prepared)
            return;
        for (int y = 0; y < height; ++y)
            check (bytes[(size_t) y * (size_t) lineStride + (size_t) rowBytes] == guardByte);
        for (size_t i = bytes.size() - guardSize; i < bytes.size(); ++i)
            check (bytes[i] == guardByte);
        if (decoded && hasAlpha)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const auto* p = pixel (x, y);
                    check (p[0] <= p[3] && p[1] <= p[3] && p[2] <= p[3]);
                }
    }

    const juce::uint8* rows() const    { return bytes.data(); }

    const juce::uint8* pixel (int x, int y) const
    {
        return bytes.data() + (size_t) y * (size_t) lineStride + (size_t) x * (hasAlpha ? 4u : 3u);
    }

    bool prepared = false, hasAlpha = false;
    int width = 0, height = 0, lineStride = 0, rowBytes = 0;

private:
    static constexpr size_t guardSize = 64;
    static constexpr juce::uint8 guardByte = 0xa5;
    std::vector<juce::uint8> bytes;
};

/** One input through one of the decoders, with the target's checks; what the decoder said, and
    whether it asked for pixels. */
template <typename Decode>
juce::Result decodeAndCheck (Decode&& decode, const std::uint8_t* data, std::size_t size, bool& askedForPixels)
{
    GuardedPixels target;
    const auto result = decode (data, size, target);
    check (result.wasOk() ? target.prepared : result.getErrorMessage().isNotEmpty());
    target.checkAfterDecode (result.wasOk());
    askedForPixels = target.prepared;
    return result;
}

template <typename Decode>
int decodeChecked (Decode&& decode, const std::uint8_t* data, std::size_t size)
{
    bool asked = false;
    decodeAndCheck (decode, data, size, asked);
    return 0;
}
} // namespace tpfuzz
