#include "editor/SP_StoreAs.h"

#include "core/PatchSet.h"

namespace T913
{
SP_StoreAs::SP_StoreAs (PatchSet* destination, int destIndex, bool hideApplyAll, int dialogType, int upY, int downY)
    : destinationIndex (destIndex), destinationSet (destination), applyAllHidden (hideApplyAll)
{
    createControls (dialogType, upY, downY);
    setSize (kWidth, kHeight);
}

SP_StoreAs::SP_StoreAs (PatchSet* destination, int destIndex, PatchSet* source, int srcIndex,
                        const juce::String&, const juce::String& name, const juce::String& firmware, bool banks)
    : SP_StoreAs (destination, destIndex, true, 9, 108, 147)
{
    sourceSet = source;
    sourceIndex = srcIndex;
    sourceName = name;
    firmwareVersion = firmware;
    digitBanks = banks;
}

SP_StoreAs::SP_StoreAs (PatchSet* destination, int destIndex, PatchSet* source, int srcIndex,
                        const juce::String&, const juce::String&, int hideFlag, const juce::String& firmware, bool banks)
    : SP_StoreAs (destination, destIndex, hideFlag == 1, 9, 108, 147)
{
    sourceSet = source;
    sourceIndex = srcIndex;
    firmwareVersion = firmware;
    digitBanks = banks;
}

SP_StoreAs::~SP_StoreAs() = default;

void SP_StoreAs::cancel() { finish (-1); }
juce::String SP_StoreAs::locationText (const juce::String& setName, const juce::String&, const juce::String& prefix, bool, int& kind)
{
    kind = kTemporary;
    return prefix + " > " + setName;
}
juce::String SP_StoreAs::fitToWidth (const juce::String& text) { return text; }
juce::Font SP_StoreAs::dialogFont() { return juce::Font (14.0f, juce::Font::bold); }
void SP_StoreAs::paint (juce::Graphics&) {}
void SP_StoreAs::buttonClicked (juce::Button*) {}
void SP_StoreAs::repeatPress (juce::Button* b) { buttonRepeated (b); }
void SP_StoreAs::buttonRepeated (juce::Button*) {}
void SP_StoreAs::refreshDestinationTexts() {}
void SP_StoreAs::step (int) {}
void SP_StoreAs::finish (int result)
{
    if (auto* parent = getParentComponent())
        parent->exitModalState (result);
}
void SP_StoreAs::storeIntoDestination() {}
void SP_StoreAs::paintCommon (juce::Graphics&) {}
void SP_StoreAs::drawRowText (juce::Graphics&, const juce::String&, int, int) {}
void SP_StoreAs::createControls (int, int, int) {}
void SP_StoreAs::showApplyAllImage() {}
} // namespace T913
