/*
 * Composes the localised texts of the error boxes and passes them to YDialog::showMessage, which
 * does not return until the box is closed. The Texts functions look their strings up by key on
 * each call, so a box follows the language set at that moment. Most show functions open their box
 * at once, even over another one. Those that go through showGuarded share one flag and are
 * dropped, not queued, while a guarded box is up.
 */
#include "guiservices/UiMessages.h"

#include "base/ModelFamily.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/MessageTexts.h"
#include "guiservices/YDialog.h"

#include <atomic>

namespace T913
{
namespace
{
// Set only by showGuarded, so the boxes shown directly neither raise it nor are held back by it.
std::atomic<bool> errorBoxOpen { false };

juce::String text (const char* key)
{
    return LocalizeManager::getInstance()->getString (key);
}

bool isJapanese()
{
    return LocalizeManager::getInstance()->getLanguageCode() == "jp";
}

/** Shows the box unless a guarded one is open already. */
void showGuarded (const juce::String& message)
{
    // A failed exchange overwrites this with the flag's current value, so it has to start as false
    // on each call.
    bool expected = false;
    // Test and set are one step. The open box runs a modal loop that keeps dispatching messages,
    // so a second failure can get here on the same thread while the first call still waits in
    // showMessage.
    if (! errorBoxOpen.compare_exchange_strong (expected, true))
        return;
    YDialog::showMessage (message);
    // Reached once the modal loop has ended, so the flag covers the whole time the box is on
    // screen.
    errorBoxOpen = false;
}
} // namespace

juce::String UiMessages::Texts::globalMode (const juce::String& pedalName)
{
    const auto first = MessageTexts::getGlobalMode0();
    const auto last = MessageTexts::getGlobalMode1();
    // Japanese joins the three parts without spaces; the other languages put one on each side of
    // the name.
    return isJapanese() ? first + pedalName + last : first + " " + pedalName + " " + last;
}

juce::String UiMessages::Texts::notCompatible (const char* key, const juce::String& name, const juce::String& detail)
{
    // The key's sentence ends without a name or full stop in English, so both are added here; in
    // Japanese it follows the name directly. An empty detail still leaves the blank line at the
    // end.
    const auto sentence = isJapanese() ? name + text (key) : text (key) + " " + name + ".";
    return sentence + "\n\n" + detail;
}

juce::String UiMessages::Texts::withDetail (const char* key, const juce::String& detail)
{
    return text (key) + "\n\n" + detail;
}

juce::String UiMessages::Texts::copyPatch (const juce::String& name, const juce::String& detail)
{
    // Name "A" and detail "B" give the sentence, a blank line and "A:B"; without a name the last
    // line is just "B".
    return text ("Error/CopyErrorPatchData1") + "\n\n" + (name.isNotEmpty() ? name + ":" : juce::String()) + detail;
}

juce::String UiMessages::Texts::copyPatchType (juce::uint32 flags, const juce::String& detail)
{
    // The controller names one pedal's model (the R6Q or the R6v2 alone), a family's flags both.
    juce::String first;
    // Flags without a key of their own give a null pointer; the text then starts with the blank
    // line and only the detail tells what happened.
    if (auto* key = copyErrorKeyOf (flags))
        first = text (key);
    return first + "\n\n" + detail;
}

juce::String UiMessages::Texts::copyPatchGroup()
{
    return text ("Error/CopyErrorPatchGroup1") + "\n" + text ("Error/CopyErrorPatchGroup2");
}

void UiMessages::showMidiCommunicationError()     { YDialog::showMessage (text ("Dialog/MidiCommunicationError")); }
void UiMessages::showDeviceListUpdateError()      { YDialog::showMessage (text ("Menu/Error/DeviceListUpdate")); }
void UiMessages::showGlobalModeMessage (const juce::String& pedalName) { YDialog::showMessage (Texts::globalMode (pedalName)); }

void UiMessages::showNotCompatiblePatchGroupFile (const juce::String& name, const juce::String& detail)
{
    YDialog::showMessage (Texts::notCompatible ("Dialog/NotCompatiblePatchGroupFile", name, detail));
}

void UiMessages::showNotCompatiblePatchFile (const juce::String& name, const juce::String& detail)
{
    YDialog::showMessage (Texts::notCompatible ("Dialog/NotCompatiblePatchFile", name, detail));
}

void UiMessages::showNotPatchGroupFile (const juce::String& detail) { YDialog::showMessage (Texts::withDetail ("Dialog/NotPatchGropuFile", detail)); }
void UiMessages::showNotPatchFile (const juce::String& detail)      { YDialog::showMessage (Texts::withDetail ("Dialog/NotPatchFile", detail)); }
void UiMessages::showCopyPatchError (const juce::String& name, const juce::String& detail) { YDialog::showMessage (Texts::copyPatch (name, detail)); }
void UiMessages::showCopyPatchTypeError (juce::uint32 flags, const juce::String& detail)   { showGuarded (Texts::copyPatchType (flags, detail)); }
void UiMessages::showCopyPatchGroupError()                                                 { showGuarded (Texts::copyPatchGroup()); }
void UiMessages::showDeleteErrorUsingPatch (const juce::String& detail) { showGuarded (Texts::withDetail ("Error/DeleteErrorUsingPatch", detail)); }

bool UiMessages::isErrorBoxOpen() noexcept
{
    return errorBoxOpen.load();
}
} // namespace T913
