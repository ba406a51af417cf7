/*
 * Looks built-in PNG data up by exact name in the generated `Data::entries` table and decodes it
 * on request.
 */
#include "resources/BuiltinImages.h"

namespace T913::BuiltinImages
{
namespace
{
const Data::Entry* find (const juce::String& name)
{
    for (int i = 0; i < Data::entryCount; ++i)
        if (name == Data::entries[i].name)
            return &Data::entries[i];
    return nullptr;
}
} // namespace

juce::Image get (const juce::String& name)
{
    // The cache recognises an image by its data's address, which stays the same here because the
    // table is static.
    if (auto* e = find (name))
        return juce::ImageCache::getFromMemory (e->png, e->size);
    return {};
}

bool contains (const juce::String& name)
{
    return find (name) != nullptr;
}

juce::StringArray getNames()
{
    juce::StringArray names;
    for (int i = 0; i < Data::entryCount; ++i)
        names.add (Data::entries[i].name);
    return names;
}
} // namespace T913::BuiltinImages
