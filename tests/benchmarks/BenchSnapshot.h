#pragma once
// With TP_BENCH_SNAPSHOT_DIR set, a drawing benchmark writes the picture of its last frame there
// as <benchmark name>.png, so that the pictures of two builds can be compared pixel for pixel.
#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <string>

namespace tpbench
{
inline void saveSnapshot (const std::string& benchmarkName, const juce::Image& image)
{
    const char* dir = std::getenv ("TP_BENCH_SNAPSHOT_DIR");
    if (dir == nullptr || *dir == 0 || ! image.isValid())
        return;
    const auto file = juce::File (juce::String (dir))
                          .getChildFile (juce::File::createLegalFileName (juce::String (benchmarkName).replaceCharacter ('/', '_')) + ".png");
    file.getParentDirectory().createDirectory();
    juce::PNGImageFormat png;
    juce::FileOutputStream out (file);
    if (out.openedOk())
    {
        out.setPosition (0);
        out.truncate();
        png.writeImageToStream (image, out);
    }
}
} // namespace tpbench
