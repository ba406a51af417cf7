#pragma once

#include <juce_graphics/juce_graphics.h>

// Real X input and pictures of the screen, through xdotool and ImageMagick's import: the pointer
// and the keys go through the X server's test extension, as a person's hand would.
namespace scenario::x
{
/** The ids of the visible windows whose name matches the regular expression. */
juce::StringArray findWindows (const juce::String& nameExpression);
/** The window's place on the screen; empty when it cannot be had. */
juce::Rectangle<int> windowGeometry (const juce::String& windowId);
/** Raises the window and gives it the keyboard focus (waits until the server says so). */
bool activate (const juce::String& windowId);

/** The window the X server keeps the window in on the screen: the window itself, or the
    window manager's frame around it. */
juce::String frameOf (const juce::String& windowId);
/** The id of the top-level window under the pointer, as the X server sees it (a frame, where
    the window manager puts windows into frames). */
juce::String windowUnderPointer();

bool moveTo (juce::Point<int> p);
bool press (int button = 1);
bool release (int button = 1);
/** One quick click of the first button where the pointer is (press and release in one go). */
bool click();
/** Two clicks of the first button where the pointer is, as one quick gesture of the hand. */
bool doubleClick();
/** Keys as xdotool names them: "ctrl+z", "Return". */
bool key (const juce::String& keys);
/** The text typed key by key into the window that has the focus. */
bool typeText (const juce::String& text);

/** A picture of the whole screen. */
bool screenshot (const juce::File& png);
} // namespace scenario::x
