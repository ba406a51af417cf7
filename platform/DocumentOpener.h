#pragma once

#include <juce_core/juce_core.h>

// Opens a web address or a document in the user's own program for it (the desktop's "xdg-open").
// The text is handed over as one argument of the program's argument list and never goes through
// a shell, so nothing in it can change what runs. Message thread or any other; nothing is kept.
namespace T913::platform
{
/** True when the text may be handed to the opener: not empty, no control characters, and not
    starting with "-" (which the opener would take as one of its options). */
bool isOpenableTarget (const juce::String& addressOrPath);

/** Starts `program` with the one argument, detached (the program is not waited for and leaves no
    zombie behind). False when the target is refused or the program could not be started. */
bool runDetached (const juce::String& program, const juce::String& argument);

/** Opens the address (http://..., https://..., file://...) or the document's path with
    "xdg-open". False when refused or when the opener could not be started. */
bool openWithDefaultProgram (const juce::String& addressOrPath);
} // namespace T913::platform
