/*
 * Turns each request into one command line of xdotool, xwininfo or ImageMagick's import, and reads
 * the answer from the command's success and printed text. Nothing is remembered between calls: the
 * pointer's place and the focus live in the X server. So press() and click() act where moveTo()
 * left the pointer, and key() and typeText() reach the window that activate() brought forward.
 */
#include "XInput.h"

#include "ScenarioProcess.h"

namespace scenario::x
{
namespace
{
// The list is taken by value, so the program's name can be put in front without touching the
// caller's.
bool xdotool (juce::StringArray args)
{
    args.insert (0, "xdotool");
    return runCommand (args).ok();
}

juce::String number (int v)           { return juce::String (v); }
} // namespace

juce::StringArray findWindows (const juce::String& nameExpression)
{
    const auto result = runCommand ({ "xdotool", "search", "--onlyvisible", "--name", nameExpression });
    juce::StringArray ids;
    if (result.ok())
        ids.addTokens (result.output, "\n", {});
    // The output's last line break leaves an empty piece, which is no window id. A failed search
    // gives an empty list.
    ids.removeEmptyStrings();
    return ids;
}

juce::Rectangle<int> windowGeometry (const juce::String& windowId)
{
    const auto result = runCommand ({ "xdotool", "getwindowgeometry", "--shell", windowId });
    if (! result.ok())
        return {};
    juce::StringPairArray values;
    juce::StringArray lines;
    lines.addLines (result.output);
    // The lines have the form "WIDTH=800", split at the first equals sign. A key that is missing
    // reads as 0.
    for (const auto& line : lines)
        values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
    return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(), values["HEIGHT"].getIntValue() };
}

bool activate (const juce::String& windowId)   { return xdotool ({ "windowactivate", "--sync", windowId }); }

// Climbs from parent to parent until the next parent is the root window, for eight steps at most.
// When a query fails, the last window reached is the answer.
juce::String frameOf (const juce::String& windowId)
{
    auto current = windowId;
    for (int depth = 0; depth < 8; ++depth)
    {
        const auto result = runCommand ({ "xwininfo", "-children", "-id", current });
        if (! result.ok())
            return current;
        const auto valueOf = [&result] (const char* label)
        {
            // Takes the word after the label: "Parent window id: 0x1e00007 (has no name)" gives
            // "0x1e00007".
            const auto rest = result.output.fromFirstOccurrenceOf (label, false, false).trimStart();
            return rest.upToFirstOccurrenceOf (" ", false, false).trim();
        };
        const auto root = valueOf ("Root window id:"), parent = valueOf ("Parent window id:");
        if (parent.isEmpty() || parent == root)
            return current;
        // xwininfo prints hexadecimal ids and xdotool decimal ones: 0x1e00007 becomes 31457287,
        // which can be compared with windowUnderPointer().
        current = juce::String ((juce::int64) parent.getHexValue64());
    }
    return current;
}

juce::String windowUnderPointer()
{
    const auto result = runCommand ({ "xdotool", "getmouselocation", "--shell" });
    juce::StringArray lines;
    lines.addLines (result.output);
    for (const auto& line : lines)
        if (line.startsWith ("WINDOW="))
            return line.fromFirstOccurrenceOf ("=", false, false).trim();
    return {};
}

bool moveTo (juce::Point<int> p)               { return xdotool ({ "mousemove", number (p.x), number (p.y) }); }
bool press (int button)                        { return xdotool ({ "mousedown", number (button) }); }
bool release (int button)                      { return xdotool ({ "mouseup", number (button) }); }
bool key (const juce::String& keys)            { return xdotool ({ "key", "--clearmodifiers", keys }); }
bool click()                                   { return xdotool ({ "click", "1" }); }
bool doubleClick()                             { return xdotool ({ "click", "--repeat", "2", "--delay", "60", "1" }); }
// With 40 ms between keys, a path of 100 characters takes about four seconds.
bool typeText (const juce::String& text)       { return xdotool ({ "type", "--clearmodifiers", "--delay", "40", text }); }

bool screenshot (const juce::File& png)
{
    // import does not create the folder it writes into.
    png.getParentDirectory().createDirectory();
    return runCommand ({ "import", "-window", "root", png.getFullPathName() }).ok();
}
} // namespace scenario::x
