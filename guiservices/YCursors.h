#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

namespace T913
{
/** The program's six mouse cursors (pen, grabbing hand, open hand, pointing hand, no-drop sign,
    swap arrows) and the standard arrow, made from built-in images.

    One set, created on first use under its lock; the section editor's destructor deletes it and
    the next use makes a fresh one. Message thread, apart from creation and deletion. */
class YCursors
{
public:
    enum Type { kArrow = 0, kPen = 1, kGrabbing = 2, kOpenHand = 3, kPointingHand = 4, kNoDrop = 5, kSwap = 6 };

    static YCursors* getInstance();
    /** Clears the instance, then deletes it (under the lock). */
    static void deleteInstance();

    /** The cursor of the type (1 to 6); the standard arrow for any other. Owned by the set. */
    juce::MouseCursor* getCursor (int type);
    juce::MouseCursor* getGrabbingHandCursor()          { return getCursor (kGrabbing); }
    juce::MouseCursor* getNoDropCursor()                { return getCursor (kNoDrop); }

    /** The built-in image name and hotspot of a custom type (1 to 6). */
    struct Shape { const char* imageName; int width, height, hotspotX, hotspotY; };
    static const Shape& getShape (int type);

    ~YCursors();

private:
    YCursors();

    std::array<std::unique_ptr<juce::MouseCursor>, 7> cursors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (YCursors)
};
} // namespace T913
