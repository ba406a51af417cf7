#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** The localised texts and button labels of the program's confirmations and the few texts
    that are read once at start-up. */
class MessageTexts
{
public:
    /** Reads the cached texts; called once at start-up on the message thread, before any
        other thread asks for them. */
    static void load();

    /** Copies of the cached texts. Any thread. */
    static juce::String getMidiCommunicationError();
    static juce::String getIllegalPatchTypeError();
    static juce::String getGlobalMode0();
    static juce::String getGlobalMode1();

    /** The text of a confirmation type (0 to 13); empty for the types that bring their own
        content and for unknown types. Looked up at each call. */
    static juce::String forDialog (int dialogType);
    /** The button labels of a confirmation type, first button first; none for unknown types. */
    static juce::StringArray buttonsForDialog (int dialogType);

    /** The text and button keys behind forDialog and buttonsForDialog. */
    struct DialogKeys
    {
        const char* textKey;      // null: no text of its own
        const char* firstButton;
        const char* secondButton; // null: one button
    };
    /** The keys of a type, or null for an unknown type. */
    static const DialogKeys* keysOf (int dialogType) noexcept;
    static constexpr int kNumDialogTypes = 14;
};
} // namespace T913
