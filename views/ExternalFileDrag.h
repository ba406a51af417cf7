#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace T913
{
/** The operating system's drag of files out of the program. JUCE's drag returns at once and ends
    in a callback; `finished` runs on the message thread when the drop is over (also when the
    drag could not start). Tests put their own in place to count drags and end them. */
class ExternalFileDrag
{
public:
    virtual ~ExternalFileDrag() = default;

    /** Starts the drag; false when none could start (`finished` has then run already). */
    virtual bool start (const juce::StringArray& files, bool canMove, juce::Component* source,
                        std::function<void()> finished) = 0;

    /** The drag in use: the system's unless a test has put another in place. */
    static ExternalFileDrag& get();
    /** Puts a drag in place (null: the system's again). Message thread. */
    static void set (ExternalFileDrag* replacement) noexcept;
};
} // namespace T913
