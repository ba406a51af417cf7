/*
 * Reads environment variables as strictly checked UTF-8. The bytes are validated before a JUCE
 * string is made of them, and the result tells an unset variable from one that holds something
 * other than text.
 */
#include "platform/PlatformEnv.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace T913::platform
{
bool isUtf8Text (const char* bytes, std::size_t length) noexcept
{
    auto* p = reinterpret_cast<const unsigned char*> (bytes);
    auto* const end = p + length;
    while (p < end)
    {
        const unsigned lead = *p++;
        if (lead < 0x80)
        {
            if (lead == 0)
                return false;
            continue;
        }

        int following = 0;
        unsigned code = 0, lowest = 0;
        // The lead byte gives the sequence's length, its first code bits and the lowest code that
        // needs this length. C0 and C1 are left out because they could only begin overlong forms.
        if (lead >= 0xC2 && lead <= 0xDF)      { following = 1; code = lead & 0x1F; lowest = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { following = 2; code = lead & 0x0F; lowest = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { following = 3; code = lead & 0x07; lowest = 0x10000; }
        else
            return false;

        // Checked before the loop, which would otherwise read past the end on a cut-off sequence.
        if (end - p < following)
            return false;
        for (int i = 0; i < following; ++i)
        {
            const unsigned next = *p++;
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // E2 82 AC builds 0x2, 0x82, then 0x20AC and passes; E0 80 80 builds 0, below 0x800, and
        // is refused.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}

EnvironmentText readEnvironmentText (const char* name, juce::String& text)
{
    const char* value = std::getenv (name);
    if (value == nullptr)
        return EnvironmentText::unset;
    const auto length = std::strlen (value);
    // The length must fit the int that fromUTF8 takes.
    if (length > (std::size_t) std::numeric_limits<int>::max() || ! isUtf8Text (value, length))
        return EnvironmentText::notText;
    text = juce::String::fromUTF8 (value, (int) length);
    return EnvironmentText::text;
}

juce::String environmentTextOrEmpty (const char* name)
{
    juce::String text;
    return readEnvironmentText (name, text) == EnvironmentText::text ? text : juce::String();
}
} // namespace T913::platform
