/*
 * Splits and reads plain text, turns command-line arguments into paths, matches extensions and
 * clears one temporary folder, with no state kept between calls. The scanners walk a character
 * pointer up to the terminating NUL, which is neither a digit, a sign nor a blank, so each loop
 * stops there without a length check. Bad number text is answered with 0 or a clamped value, never
 * an error.
 */
#include "TextHelpers.h"

#include "base/AppPaths.h"

#include <cmath>
#include <limits>

namespace T913
{
void splitString (juce::juce_wchar separator, const juce::String& text, juce::StringArray& pieces)
{
    auto start = text.getCharPointer();

    for (auto p = start;; ++p)
    {
        const auto c = *p;
        // The terminator closes a piece just as a separator does, which is why the last piece,
        // even an empty one, is added before the return.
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
    return parseLeadingInt (text.getCharPointer());
}

int parseLeadingInt (juce::CharPointer_UTF8 p) noexcept
{
    // A digit, the common first character, is never white space: no look-up for it.
    while (! (*p >= '0' && *p <= '9') && juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    // The limit is one past the largest int, 2147483648, so that "-2147483648" keeps its full
    // magnitude until the sign is applied. Clamping at each digit keeps the product far inside 64
    // bits, however long the text.
    constexpr juce::int64 limit = juce::int64 (std::numeric_limits<int>::max()) + 1;
    juce::int64 value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = juce::jmin (limit, value * 10 + (*p - '0'));

    if (negative)
        return (int) -value;
    return (int) juce::jmin (value, juce::int64 (std::numeric_limits<int>::max()));
}

float parseLeadingFloat (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    // The significant digits go into an integer, the place of the decimal point into a power of
    // ten; digits past the 18th only move the power (integer part) or are dropped (fraction).
    constexpr int maxDigits = 18;
    juce::uint64 mantissa = 0;
    int significant = 0, power = 0;
    bool anyDigit = false;
    const auto takeDigit = [&] (int digit, bool inFraction)
    {
        anyDigit = true;
        if (significant < maxDigits)
        {
            mantissa = mantissa * 10 + (juce::uint64) digit;
            // Leading zeros do not use up the 18 digits, yet those in the fraction still move the
            // power: "0.05" ends as mantissa 5 with power -2, read as 5 / 100.
            significant += mantissa != 0 ? 1 : 0;
            power -= inFraction ? 1 : 0;
        }
        else if (! inFraction)
        {
            ++power;
        }
    };

    for (; *p >= '0' && *p <= '9'; ++p)
        takeDigit ((int) (*p - '0'), false);
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p)
            takeDigit ((int) (*p - '0'), true);
    if (! anyDigit)
        return 0.0f;

    if (*p == 'e' || *p == 'E')
    {
        // A bare "e" leaves the exponent 0, so "2e" reads as 2.
        auto q = p + 1;
        bool negativeExponent = false;
        if (*q == '-' || *q == '+')
        {
            negativeExponent = (*q == '-');
            ++q;
        }
        // Far past any float either way: more digits change nothing.
        constexpr int exponentLimit = 100000;
        int exponent = 0;
        for (; *q >= '0' && *q <= '9'; ++q)
            exponent = juce::jmin (exponentLimit, exponent * 10 + (int) (*q - '0'));
        power += negativeExponent ? -exponent : exponent;   // both stay far inside int
    }

    // Also makes "-0" a plain 0, without its sign.
    if (mantissa == 0)
        return 0.0f;
    // Dividing by an exact power of ten rounds once, so "0.9" reads as the float nearest 0.9.
    const double value = power < 0 ? (double) mantissa / std::pow (10.0, (double) -power)
                                    : (double) mantissa * std::pow (10.0, (double) power);
    // The value has no sign yet, so one comparison covers both ends. It must come before the cast,
    // as converting a double outside float's range is undefined.
    if (! std::isfinite (value) || value > (double) std::numeric_limits<float>::max())
        return 0.0f;
    return (float) (negative ? -value : value);
}

void appendLongPathName (const juce::String& argument, juce::StringArray& paths)
{
    auto path = argument;
    // Without a closing quote, all the rest is kept.
    if (path.startsWithChar ('"'))
        path = path.substring (1).upToFirstOccurrenceOf ("\"", false, false);

    if (path.isEmpty())
        return;

    // An absolute path is taken as it is; a relative one depends on the working directory at the
    // time of the call.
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
    // Just the last extension counts: "a.tar.gz" is compared as "gz".
    const auto extension = juce::File::createFileWithoutCheckingPath (path).getFileExtension()
                               .fromFirstOccurrenceOf (".", false, false);
    // A name ending in a dot stops here too, so an empty entry in the list matches nothing.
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
    // An empty path never reaches the recursive delete, and a folder that does not exist is simply
    // left.
    if (folder != juce::File() && folder.isDirectory())
        folder.deleteRecursively();
}
} // namespace T913
