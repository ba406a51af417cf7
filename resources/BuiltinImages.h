#pragma once

#include <juce_graphics/juce_graphics.h>

/** The images built into the editor (dialog buttons, cursors, chain-view pieces, ...), drawn at
    build time by tools/builtin_images. Any thread: decoding goes through JUCE's image cache. */
namespace T913::BuiltinImages
{
/** The image of that name, or an invalid image when the program holds none. */
juce::Image get (const juce::String& name);

/** True when the program holds an image of that name. */
bool contains (const juce::String& name);

/** Every name, in order. */
juce::StringArray getNames();

namespace Data
{
struct Entry
{
    const char* name;
    const unsigned char* png;
    int size;
};
extern const Entry entries[];
extern const int entryCount;
} // namespace Data
} // namespace T913::BuiltinImages
