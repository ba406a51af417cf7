/*
 * Logs an error's text once on construction; show() puts the same text in a message box.
 */
#include "guiservices/YException.h"

#include "guiservices/YDialog.h"

namespace T913
{
YException::YException (const juce::String& text) : message (text)
{
    juce::Logger::writeToLog (message);
}

YException::~YException() = default;

void YException::show() const
{
    YDialog::showMessage (message);
}
} // namespace T913
