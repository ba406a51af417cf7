#include "platform/UserLocale.h"

#include "platform/PlatformEnv.h"

namespace T913::platform
{
juce::String getUserLocaleName()
{
    // The order in which the C library itself picks the language of messages.
    for (auto* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const auto value = environmentTextOrEmpty (name);
        if (value.isNotEmpty())
            return value;
    }
    return {};
}

bool isJapaneseJapanLocale()
{
    return getUserLocaleName().startsWith ("ja_JP");
}
} // namespace T913::platform
