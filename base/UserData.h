#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** Base of the program's user-data records (settings, patches, edit buffers, patch sets): load
    from and save to an XML element. */
class UserData
{
public:
    virtual ~UserData() = default;
    virtual bool load (const juce::XmlElement* root) = 0;
    virtual bool save (juce::XmlElement* root) = 0;
};
} // namespace T913
