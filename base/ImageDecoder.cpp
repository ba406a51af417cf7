#include "base/ImageDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>

namespace T913::ImageDecoder
{
namespace
{
juce::Result fail (const char* format, const juce::String& why)
{
    return juce::Result::fail (juce::String (format) + ": " + why);
}

juce::Result checkSize (const char* format, juce::int64 width, juce::int64 height)
{
    if (width <= 0 || height <= 0)
        return fail (format, "no pixels");
    if (width > maxSide || height > maxSide || width * height > maxPixels)
        return fail (format, "too large (" + juce::String (width) + " x " + juce::String (height) + ")");
    return juce::Result::ok();
}

/** The target's rows, checked for the room the decoder will fill. */
juce::uint8* prepareRows (PixelTarget& target, int width, int height, bool hasAlpha, int& lineStride)
{
    lineStride = 0;
    auto* rows = target.preparePixels (width, height, hasAlpha, lineStride);
    return rows != nullptr && lineStride >= width * (hasAlpha ? 4 : 3) ? rows : nullptr;
}

/** Straight alpha to premultiplied, rounded as JUCE's own pixels round it. */
void premultiplyRows (juce::uint8* rows, int width, int height, int lineStride) noexcept
{
    for (int y = 0; y < height; ++y)
    {
        auto* p = rows + (size_t) y * (size_t) lineStride;
        for (int x = 0; x < width; ++x, p += 4)
        {
            const int alpha = p[3];
            if (alpha == 0xff)
                continue;
            for (int c = 0; c < 3; ++c)
                p[c] = alpha == 0 ? 0 : (juce::uint8) ((p[c] * alpha + 0x7f) >> 8);
        }
    }
}

/** Frees what libpng holds for the image on every way out (a second free does nothing). */
struct PngImage
{
    PngImage()  { std::memset (&image, 0, sizeof (image)); image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free (&image); }

    png_image image;

    JUCE_DECLARE_NON_COPYABLE (PngImage)
};

struct JpegDecompressor
{
    JpegDecompressor() : handle (tjInitDecompress()) {}
    ~JpegDecompressor()
    {
        if (handle != nullptr)
            tjDestroy (handle);
    }

    juce::String lastError() const { return tjGetErrorStr2 (handle); }

    tjhandle handle;

    JUCE_DECLARE_NON_COPYABLE (JpegDecompressor)
};
} // namespace

Kind kindOf (const void* data, size_t size) noexcept
{
    static const juce::uint8 pngSignature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    const auto* d = static_cast<const juce::uint8*> (data);

    if (d == nullptr)
        return Kind::unknown;
    if (size >= sizeof (pngSignature) && std::memcmp (d, pngSignature, sizeof (pngSignature)) == 0)
        return Kind::png;
    if (size >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff)
        return Kind::jpeg;
    if (size >= 4 && std::memcmp (d, "GIF8", 4) == 0)
        return Kind::gif;
    return Kind::unknown;
}

juce::Result decode (const void* data, size_t size, PixelTarget& target)
{
    switch (kindOf (data, size))
    {
        case Kind::png:  return decodePng (data, size, target);
        case Kind::jpeg: return decodeJpeg (data, size, target);
        case Kind::gif:  return juce::Result::fail ("GIF images are not read");
        case Kind::unknown:
        default:         return juce::Result::fail ("not a PNG or JPEG image");
    }
}

juce::Result decodePng (const void* data, size_t size, PixelTarget& target)
{
    if (data == nullptr || size == 0)
        return fail ("PNG", "no data");

    // libpng reports every error of a damaged file through the image's message and returns 0;
    // its own jump buffer never leaves its frame.
    PngImage png;
    auto& image = png.image;
    if (png_image_begin_read_from_memory (&image, data, size) == 0)
        return fail ("PNG", image.message);

    if (auto sized = checkSize ("PNG", image.width, image.height); sized.failed())
        return sized;

    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const int width = (int) image.width, height = (int) image.height;
    int lineStride = 0;
    auto* rows = prepareRows (target, width, height, hasAlpha, lineStride);
    if (rows == nullptr)
        return fail ("PNG", "no room for the pixels");

    image.format = hasAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    if (png_image_finish_read (&image, nullptr, rows, lineStride, nullptr) == 0)
        return fail ("PNG", image.message);

    if (hasAlpha)
        premultiplyRows (rows, width, height, lineStride);
    return juce::Result::ok();
}

juce::Result decodeJpeg (const void* data, size_t size, PixelTarget& target)
{
    if (data == nullptr || size == 0)
        return fail ("JPEG", "no data");

    JpegDecompressor jpeg;
    if (jpeg.handle == nullptr)
        return fail ("JPEG", "no decompressor");

    const auto* bytes = static_cast<const unsigned char*> (data);
    const auto length = (unsigned long) size;
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    if (tjDecompressHeader3 (jpeg.handle, bytes, length, &width, &height, &subsampling, &colourSpace) != 0)
        return fail ("JPEG", jpeg.lastError());

    if (auto sized = checkSize ("JPEG", width, height); sized.failed())
        return sized;

    int lineStride = 0;
    auto* rows = prepareRows (target, width, height, false, lineStride);
    if (rows == nullptr)
        return fail ("JPEG", "no room for the pixels");

    // A warning (damaged entropy data, a file cut short) stops the decode as an error does: a
    // damaged image is no image, not one with grey blocks in it. Progressive files are held to
    // the library's scan limit, so a small file cannot keep it busy for minutes.
    if (tjDecompress2 (jpeg.handle, bytes, length, rows, width, lineStride, height, TJPF_BGR,
                       TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
        return fail ("JPEG", jpeg.lastError());

    return juce::Result::ok();
}
} // namespace T913::ImageDecoder
