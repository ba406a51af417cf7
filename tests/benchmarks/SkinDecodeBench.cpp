// Decoding the skin images that the R9's editor shows first (the 49 frames of a knob, the 49 of
// the patch-level knob, the amp and delay backgrounds) from the build tree's install folder:
// through the program's decoder, and through JUCE's own decoder on the same bytes. The start
// decodes each image once, so this is what the decoder adds to it.
//
// Run: bench_SkinDecodeBench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// Goal: Ours within 1.2 x Juces.

#include "base/ArchiveImage.h"
#include "base/ImageDecoder.h"

#include <juce_graphics/juce_graphics.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
/** The members' bytes, read once per process. */
const std::vector<juce::MemoryBlock>& skins()
{
    static const std::vector<juce::MemoryBlock> bytes = []
    {
        const juce::File resources (juce::String (TP_BUILD_INSTALL_DIR) + "/resources/R9");
        juce::StringArray members { "R9_Common.yrc/resource/Bkgd_AMP_382x146.png", "R9_Common.yrc/resource/Bkgd_DELAY_330x146.png" };
        for (int frame = 0; frame < 49; ++frame)
        {
            members.add ("R9_Common.yrc/resource/KnobS_Warm" + juce::String::formatted ("%02d", frame) + ".png");
            members.add ("R9_PatchLv.yrc/resource/Knob" + juce::String::formatted ("%02d", frame) + ".png");
        }
        std::vector<juce::MemoryBlock> out;
        for (auto& m : members)
        {
            juce::MemoryBlock block;
            if (T913::AppPaths::readArchiveBytes (resources.getChildFile (m), block).failed())
                std::abort();
            out.push_back (std::move (block));
        }
        return out;
    }();
    return bytes;
}

/** Pixels into plain memory, as a JUCE image takes them. */
struct Pixels : T913::ImageDecoder::PixelTarget
{
    juce::uint8* preparePixels (int width, int height, bool hasAlpha, int& lineStride) override
    {
        lineStride = width * (hasAlpha ? 4 : 3);
        buffer.resize ((size_t) lineStride * (size_t) height);
        return buffer.data();
    }
    std::vector<juce::uint8> buffer;
};

void Ours (benchmark::State& state)
{
    Pixels pixels;
    for (auto _ : state)
        for (auto& skin : skins())
            if (T913::ImageDecoder::decode (skin.getData(), skin.getSize(), pixels).failed())
                state.SkipWithError ("not decoded");
    state.counters["images"] = (double) skins().size();
}

void Juces (benchmark::State& state)
{
    for (auto _ : state)
        for (auto& skin : skins())
            if (! juce::ImageFileFormat::loadFrom (skin.getData(), skin.getSize()).isValid())
                state.SkipWithError ("not decoded");
    state.counters["images"] = (double) skins().size();
}
} // namespace

BENCHMARK (Ours)->Unit (benchmark::kMillisecond);
BENCHMARK (Juces)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
