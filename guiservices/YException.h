#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** An error whose text is written to the log when it is made and can be shown to the user. */
class YException
{
public:
    explicit YException (const juce::String& message);
    virtual ~YException();

    const juce::String& getMessage() const noexcept    { return message; }
    /** Shows the text in a message box; message thread. */
    void show() const;

private:
    juce::String message;
};
} // namespace T913
