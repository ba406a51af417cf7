/*
 * Small text and path helpers without shared state, callable in any order. They cut strings, read
 * a number from the front of a text, turn a command-line argument into a full path and match
 * extensions, giving results as return values or appending them to the caller's array. One helper
 * changes the disk: it removes the extraction folder.
 */
#include "TextHelpers.h"

#include "core/base/AppPaths.h"

#include <limits>

namespace T913
{
// n separators give n + 1 pieces, empty ones included: "a,,b" cut at the comma gives "a", "" and
// "b", and an empty text gives one empty piece.
void splitString (juce::juce_wchar separator, const juce::String& text, juce::StringArray& pieces)
{
    auto start = text.getCharPointer();

    for (auto p = start;; ++p)
    {
        const auto c = *p;
        if (c == separator || c == 0)
        {
            pieces.add (juce::String (start, p));
            if (c == 0)
                return;
            start = p + 1;
        }
    }
}

int parseLeadingInt (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();
    // A digit, the common first character, is never white space: no look-up for it.
    while (! (*p >= '0' && *p <= '9') && juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    // One above the largest int, so that the smallest int still has its magnitude. Clamping at
    // each digit keeps long runs from overflowing: "99999999999" gives 2147483647, and with a
    // minus sign -2147483648.
    constexpr juce::int64 limit = juce::int64 (std::numeric_limits<int>::max()) + 1;
    juce::int64 value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = juce::jmin (limit, value * 10 + (*p - '0'));

    if (negative)
        return (int) -value;
    return (int) juce::jmin (value, juce::int64 (std::numeric_limits<int>::max()));
}

void appendLongPathName (const juce::String& argument, juce::StringArray& paths)
{
    auto path = argument;
    if (path.startsWithChar ('"'))
        path = path.substring (1).upToFirstOccurrenceOf ("\"", false, false);

    if (path.isEmpty())
        return;

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    if (file.existsAsFile())
        paths.add (file.getFullPathName());
}

bool isRightButtonDown (int modifierFlags) noexcept
{
    return (modifierFlags & 0x20) != 0;
}

bool hasExtensionInList (const juce::String& path, const juce::StringArray& extensions)
{
    const auto extension = juce::File::createFileWithoutCheckingPath (path).getFileExtension()
                               .fromFirstOccurrenceOf (".", false, false);
    if (extension.isEmpty())
        return false;

    for (const auto& entry : extensions)
        if (extension.equalsIgnoreCase (entry))
            return true;

    return false;
}

void deleteExtractTmpFolder()
{
    const auto folder = AppPaths::getExtractTempFolder (false);
    if (folder != juce::File() && folder.isDirectory())
        folder.deleteRecursively();
}
} // namespace T913
