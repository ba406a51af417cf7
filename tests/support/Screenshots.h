#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tptest
{
/** build/screenshots: where tests leave the pictures of what a user sees. */
inline juce::File screenshotFolder()
{
    return juce::File (TP_BUILD_INSTALL_DIR).getParentDirectory().getChildFile ("screenshots");
}

/** Writes the image as build/screenshots/<name>.png; true when written. */
inline bool saveScreenshot (const juce::Image& image, const juce::String& name)
{
    auto folder = screenshotFolder();
    folder.createDirectory();
    auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace tptest
