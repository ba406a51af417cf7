// Writes the image fuzzers' starting corpus into the folder given as the one argument, made from
// our own skins (tests/fuzz/seeds/skins, cut from the build's skin archives): for the PNG
// fuzzer the skins again as RGB, grey and grey-with-alpha PNGs, for the JPEG fuzzer the skins as
// baseline, subsampled, grey and progressive JPEGs; for both, damaged forms of them. The GIF
// fuzzer gets small GIFs made here, whole and damaged. TP_IMAGE_SEEDS_PNG, _JPEG or _GIF picks
// which.
#include "ImageFuzzSupport.h"

#include "tests/fuzz/SeedMaker.h"
#include "tests/support/DamagedImages.h"

#include <png.h>
#include <turbojpeg.h>

#include <functional>
#include <vector>

namespace
{
struct Skin
{
    juce::String name;
    tpfuzz::GuardedPixels pixels;
};

#if ! TP_IMAGE_SEEDS_GIF
/** The skin's pixels with `channels` per pixel: 1 grey, 2 grey and alpha, 3 B G R, 4 B G R A. */
std::vector<juce::uint8> pixelsAs (const tpfuzz::GuardedPixels& p, int channels)
{
    std::vector<juce::uint8> out;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const auto* s = p.pixel (x, y);
            const auto alpha = p.hasAlpha ? s[3] : (juce::uint8) 255;
            const auto grey = (juce::uint8) ((s[0] + s[1] + s[2]) / 3);
            switch (channels)
            {
                case 1: out.push_back (grey); break;
                case 2: out.push_back (grey); out.push_back (alpha); break;
                case 3: out.insert (out.end(), s, s + 3); break;
                default: out.insert (out.end(), s, s + 3); out.push_back (alpha); break;
            }
        }
    return out;
}
#endif

#if TP_IMAGE_SEEDS_PNG
juce::MemoryBlock pngOf (const tpfuzz::GuardedPixels& p, png_uint_32 format, int channels)
{
    const auto data = pixelsAs (p, channels);
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32) p.width;
    image.height = (png_uint_32) p.height;
    image.format = format;
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory (&image, nullptr, &size, 0, data.data(), 0, nullptr) == 0)
        return {};
    juce::MemoryBlock out (size);
    if (png_image_write_to_memory (&image, out.getData(), &size, 0, data.data(), 0, nullptr) == 0)
        return {};
    out.setSize (size);
    return out;
}

#elif TP_IMAGE_SEEDS_JPEG
juce::MemoryBlock jpegOf (const tpfuzz::GuardedPixels& p, int subsampling, int flags)
{
    const auto data = pixelsAs (p, 3);
    tjhandle handle = tjInitCompress();
    if (handle == nullptr)
        return {};
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    juce::MemoryBlock out;
    if (tjCompress2 (handle, data.data(), p.width, p.width * 3, p.height, TJPF_BGR, &jpeg, &size,
                     subsampling, 85, flags) == 0)
        out.append (jpeg, size);
    tjFree (jpeg);
    tjDestroy (handle);
    return out;
}

#endif

bool write (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    return bytes.getSize() > 0 && folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
}
} // namespace

int main (int argc, char** argv)
{
    return tpfuzz::runSeedMaker (argc, argv, [] (const juce::File& folder)
    {
        using tptest::damaged::JpegDamage;
        const juce::File skinFolder (juce::String (TP_FUZZ_REPO_ROOT) + "/tests/fuzz/seeds/skins");
        std::vector<std::unique_ptr<Skin>> skins;
        std::vector<juce::MemoryBlock> skinFiles;
        for (auto& file : skinFolder.findChildFiles (juce::File::findFiles, false, "*.png"))
        {
            juce::MemoryBlock bytes;
            auto skin = std::make_unique<Skin>();
            skin->name = file.getFileNameWithoutExtension();
            if (! file.loadFileAsData (bytes)
                || T913::ImageDecoder::decodePng (bytes.getData(), bytes.getSize(), skin->pixels).failed())
                return false;
            skins.push_back (std::move (skin));
            skinFiles.push_back (bytes);
        }
        if (skins.empty())
            return false;

        bool ok = true;
#if TP_IMAGE_SEEDS_GIF
        // A 1 x 1 GIF89a with a graphic-control extension, and its other forms: the older
        // signature, a screen and an image claiming 65535 square, the file cut after its header
        // and after its colour table, and the signature alone.
        const auto gif = tptest::damaged::gif43();
        auto old = gif, huge = gif, header = gif, table = gif;
        auto* o = static_cast<juce::uint8*> (old.getData());
        o[4] = '7';
        auto* h = static_cast<juce::uint8*> (huge.getData());
        for (const int at : { 6, 7, 8, 9, 32, 33, 34, 35 })
            h[at] = 0xff;
        header.setSize (13);
        table.setSize (19);
        ok = write (folder, "pixel.gif", gif) && write (folder, "pixel-87a.gif", old) && write (folder, "huge.gif", huge)
          && write (folder, "header-only.gif", header) && write (folder, "colour-table-only.gif", table)
          && write (folder, "signature.gif", juce::MemoryBlock ("GIF8", 4));
        juce::ignoreUnused (skins, skinFiles);
#elif TP_IMAGE_SEEDS_JPEG
        const auto& first = skins.front()->pixels;
        for (auto& skin : skins)
        {
            ok = ok && write (folder, skin->name + "-444.jpg", jpegOf (skin->pixels, TJSAMP_444, 0))
                    && write (folder, skin->name + "-420.jpg", jpegOf (skin->pixels, TJSAMP_420, 0));
        }
        const auto baseline = jpegOf (first, TJSAMP_422, 0);
        ok = ok && write (folder, "grey.jpg", jpegOf (first, TJSAMP_GRAY, 0))
                && write (folder, "progressive.jpg", jpegOf (first, TJSAMP_420, TJFLAG_PROGRESSIVE))
                && write (folder, "422.jpg", baseline);
        const std::pair<const char*, JpegDamage> damages[] = {
            { "bad-huffman-table.jpg", JpegDamage::huffmanTable }, { "no-components.jpg", JpegDamage::frameHeader },
            { "cut-in-scan.jpg", JpegDamage::cutInScan }, { "scan-overwritten.jpg", JpegDamage::scanData } };
        for (auto& [name, damage] : damages)
            ok = ok && write (folder, name, tptest::damaged::damageJpeg (baseline, damage));
#else
        for (auto& skin : skins)
        {
            ok = ok && write (folder, skin->name + "-rgb.png", pngOf (skin->pixels, PNG_FORMAT_BGR, 3))
                    && write (folder, skin->name + "-grey.png", pngOf (skin->pixels, PNG_FORMAT_GRAY, 1))
                    && write (folder, skin->name + "-grey-alpha.png", pngOf (skin->pixels, PNG_FORMAT_GA, 2));
        }
        auto flipped = skinFiles.front(), mended = skinFiles.front(), cut = skinFiles.front();
        tptest::damaged::flipByteInEachIdat (flipped, false);
        tptest::damaged::flipByteInEachIdat (mended, true);
        cut.setSize (cut.getSize() / 2);
        ok = ok && write (folder, "idat-flipped.png", flipped) && write (folder, "idat-flipped-crc-mended.png", mended)
                && write (folder, "cut-in-half.png", cut)
                && write (folder, "bad-zlib-126.png", tptest::damaged::pngWithBadZlibStream());
#endif
        return ok;
    });
}
