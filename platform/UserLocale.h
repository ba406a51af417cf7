#pragma once

#include <juce_core/juce_core.h>

// The user's language as the environment states it. Any thread; nothing is kept.
namespace T913::platform
{
/** The locale name of the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
    ("ja_JP.UTF-8"); empty when none is. */
juce::String getUserLocaleName();

/** True when that locale is Japanese as spoken in Japan (a name starting "ja_JP"). */
bool isJapaneseJapanLocale();
} // namespace T913::platform
