#include "core/base/XmlTextGuard.h"

namespace T913
{
bool isSafeXmlText (const juce::String& text)
{
    // Only the XML declaration at the very start may be a processing instruction.
    auto p = text.getCharPointer().findEndOfWhitespace();
    if (p.compareUpTo (juce::CharPointer_ASCII ("<?"), 2) == 0)
    {
        const int close = p.indexOf (juce::CharPointer_ASCII ("?>"));
        if (close < 0)
            return true;     // nothing after it: the parser stops at the end
        p += close + 2;
    }
    return p.indexOf (juce::CharPointer_ASCII ("<?")) < 0;
}
} // namespace T913
