#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// The images built into the editor are drawn here at build time. Each group of images (dialog
// buttons, cursors, floor pieces, ...) lives in a file of its own that registers its drawer with a
// static BuiltinImageDrawer; the tool runs every drawer, in name order, and writes their PNGs into
// one generated source file of the `builtin_images` library (resources/BuiltinImages.h).
namespace T913::BuiltinImageTool
{
/** Collects the images of one run; a name may be given once. */
class ImageSink
{
public:
    virtual ~ImageSink() = default;
    /** name: the key the program asks resources/BuiltinImages.h for ("DialogButton_Normal"). */
    virtual void add (const juce::String& name, const juce::Image& image) = 0;
};

using DrawFunction = std::function<void (ImageSink&)>;

/** Declare one at namespace scope in a drawer file:
        static BuiltinImageDrawer dialogs ("dialogs", drawDialogImages); */
struct BuiltinImageDrawer
{
    BuiltinImageDrawer (const char* groupName, DrawFunction draw);
};

struct RegisteredDrawer
{
    const char* groupName;
    DrawFunction draw;
};

/** Every registered drawer, sorted by group name. */
std::vector<RegisteredDrawer> getRegisteredDrawers();

/** A blank ARGB image of the size, to draw into. */
inline juce::Image makeImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}
} // namespace T913::BuiltinImageTool
