#pragma once

#include "editor/SP_StoreAs.h"

namespace T913
{
/** The store dialog for patches from outside the program (files dropped on a patch view or on
    the library tree): the source is a title and a name, the destination a slot of a group of
    the device. Its OK only confirms; the caller stores. Message thread only. */
class SP_StoreAsFromOutOfWindow : public SP_StoreAs
{
public:
    /** hideFlag 1 hides Apply All. A "*" in the source name (how patch files store blanks) is
        shown as a blank. */
    SP_StoreAsFromOutOfWindow (const juce::String& deviceName, const juce::String& sourceTitle,
                               PatchSet* destination, int destinationIndex,
                               const juce::String& sourceName, int hideFlag);
    ~SP_StoreAsFromOutOfWindow() override;

    const juce::String& getSourceTitle() const noexcept   { return sourceLocation; }

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;

private:
    juce::String deviceName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_StoreAsFromOutOfWindow)
};
} // namespace T913
