#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** The program's localised error and warning boxes, each a message box with one button.
    English puts a name after the sentence, Japanese before it. The guarded boxes (copy type,
    patch-group copy, delete) are dropped while one of them is open, so that a burst of failures
    shows one box. Message thread. */
class UiMessages
{
public:
    static void showMidiCommunicationError();
    static void showDeviceListUpdateError();
    static void showGlobalModeMessage (const juce::String& pedalName);
    static void showNotCompatiblePatchGroupFile (const juce::String& name, const juce::String& detail);
    static void showNotCompatiblePatchFile (const juce::String& name, const juce::String& detail);
    static void showNotPatchGroupFile (const juce::String& detail);
    static void showNotPatchFile (const juce::String& detail);
    static void showCopyPatchError (const juce::String& name, const juce::String& detail);
    static void showCopyPatchTypeError (juce::uint32 targetModelFlags, const juce::String& detail);
    static void showCopyPatchGroupError();
    static void showDeleteErrorUsingPatch (const juce::String& detail);

    /** The texts the boxes above show, composed in the current language. */
    struct Texts
    {
        static juce::String globalMode (const juce::String& pedalName);
        static juce::String notCompatible (const char* key, const juce::String& name, const juce::String& detail);
        static juce::String withDetail (const char* key, const juce::String& detail);
        static juce::String copyPatch (const juce::String& name, const juce::String& detail);
        static juce::String copyPatchType (juce::uint32 targetModelFlags, const juce::String& detail);
        static juce::String copyPatchGroup();
    };

    /** True while a guarded box is open. */
    static bool isErrorBoxOpen() noexcept;
};
} // namespace T913
