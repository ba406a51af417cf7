#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** True when JUCE's XML parser can be given the text without hanging: JUCE 7's parser loops for
    ever on a processing instruction ("<?...?>") inside an element that is followed by text. The
    program's resource files have none but the XML declaration at the start, so a text with any
    other is refused as unreadable.
    Any thread. */
bool isSafeXmlText (const juce::String& text);
} // namespace T913
