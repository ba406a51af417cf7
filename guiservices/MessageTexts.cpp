/*
 * Turns a dialog type or a fixed key into text in the user's language by asking LocalizeManager.
 * Confirmation texts and button labels go through one key table and are looked up afresh at each
 * call. Four other texts are read by load into a shared cache, and their getters hand out copies
 * made under its lock. Until load has run, those getters return empty strings.
 */
#include "guiservices/MessageTexts.h"

#include "guiservices/LocalizeManager.h"

namespace T913
{
namespace
{
// The row's position is the dialog type, so rows must not be reordered; SP_Bpm, for one, asks for
// row 11. Type 9 has a null text key, so forDialog (9) is empty while buttonsForDialog (9) still
// gives two labels. The first button key must not be null, as buttonsForDialog uses it unchecked.
const MessageTexts::DialogKeys dialogKeys[MessageTexts::kNumDialogTypes] = {
    { "Dialog/ChangeMachine_DoDeleteEditbuf", "DialogButtons/ChangeMachine_DoDeleteEditbuf", "DialogButtons/Cancel" },
    { "Dialog/InitPatchData",                 "DialogButtons/InitPatchData",                 "DialogButtons/Cancel" },
    { "Dialog/CopyPaste_Unit",                "DialogButtons/CopyPaste_Unit",                "DialogButtons/Cancel" },
    { "Dialog/CopyPaste_Plural",              "DialogButtons/CopyPaste_Plural",              "DialogButtons/Cancel" },
    { "Dialog/Certain_Disconnect",            "DialogButtons/Certain_Disconnect",            "DialogButtons/Cancel" },
    { "Dialog/DeleteFolder",                  "DialogButtons/DeleteFolder",                  "DialogButtons/Cancel" },
    { "Dialog/DeletePatchGroup",              "DialogButtons/DeletePatchGroup",              "DialogButtons/Cancel" },
    { "Dialog/OverWriteUserArea",             "DialogButtons/OverWriteUserArea",             "DialogButtons/Cancel" },
    { "Dialog/ChangeMachine_Message",         "DialogButtons/ChangeMachine_Message",         "DialogButtons/Cancel" },
    { nullptr,                                "DialogButtons/StoreAs",                       "DialogButtons/Cancel" },
    { nullptr,                                "DialogButtons/StoreAsFromOutOfWindow",        "DialogButtons/Cancel" },
    { nullptr,                                "DialogButtons/Bpm",                           nullptr },
    { nullptr,                                "DialogButtons/Upgrade",                       nullptr },
    { nullptr,                                "DialogButtons/CreatePatchDlg",                "DialogButtons/Cancel" },
};

struct CachedTexts
{
    juce::SpinLock lock;
    juce::String midiCommunicationError, illegalPatchTypeError, globalMode0, globalMode1;
};

CachedTexts& cached()
{
    static CachedTexts texts;
    return texts;
}

// The argument is a reference into the cache; its contents are read under the lock, and the
// returned copy is complete before the lock is released.
juce::String copyOf (const juce::String& s)
{
    const juce::SpinLock::ScopedLockType hold (cached().lock);
    return s;
}

juce::String text (const char* key)
{
    return LocalizeManager::getInstance()->getString (key);
}
} // namespace

void MessageTexts::load()
{
    auto& c = cached();
    const auto midi = text ("Dialog/MidiCommunicationError");
    const auto illegal = text ("Dialog/IllegalPatchTypeError");
    const auto mode0 = text ("Dialog/GlobalMode0");
    const auto mode1 = text ("Dialog/GlobalMode1");
    // The lookups are done before this point because the first one may create the manager and read
    // files; the spin lock then covers just four assignments.
    const juce::SpinLock::ScopedLockType hold (c.lock);
    c.midiCommunicationError = midi;
    c.illegalPatchTypeError = illegal;
    c.globalMode0 = mode0;
    c.globalMode1 = mode1;
}

juce::String MessageTexts::getMidiCommunicationError()  { return copyOf (cached().midiCommunicationError); }
juce::String MessageTexts::getIllegalPatchTypeError()   { return copyOf (cached().illegalPatchTypeError); }
juce::String MessageTexts::getGlobalMode0()             { return copyOf (cached().globalMode0); }
juce::String MessageTexts::getGlobalMode1()             { return copyOf (cached().globalMode1); }

const MessageTexts::DialogKeys* MessageTexts::keysOf (int dialogType) noexcept
{
    // Accepts 0 to 13; -1 and 14 both give null, which the two callers below turn into empty
    // results.
    return juce::isPositiveAndBelow (dialogType, kNumDialogTypes) ? &dialogKeys[dialogType] : nullptr;
}

juce::String MessageTexts::forDialog (int dialogType)
{
    auto* keys = keysOf (dialogType);
    return keys != nullptr && keys->textKey != nullptr ? text (keys->textKey) : juce::String();
}

juce::StringArray MessageTexts::buttonsForDialog (int dialogType)
{
    juce::StringArray labels;
    if (auto* keys = keysOf (dialogType))
    {
        // Added even when the text is empty, so index 0 stays the first button.
        labels.add (text (keys->firstButton));
        if (keys->secondButton != nullptr)
            labels.add (text (keys->secondButton));
    }
    return labels;
}
} // namespace T913
