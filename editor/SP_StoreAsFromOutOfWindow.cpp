#include "editor/SP_StoreAsFromOutOfWindow.h"

namespace T913
{
SP_StoreAsFromOutOfWindow::SP_StoreAsFromOutOfWindow (const juce::String& device, const juce::String& title,
                                                      PatchSet* destination, int destIndex,
                                                      const juce::String& name, int hideFlag)
    : SP_StoreAs (destination, destIndex, hideFlag == 1, 10, 110, 145), deviceName (device)
{
    sourceLocation = title;
    sourceName = name.replaceCharacter ('*', ' ');
}
SP_StoreAsFromOutOfWindow::~SP_StoreAsFromOutOfWindow() = default;
void SP_StoreAsFromOutOfWindow::paint (juce::Graphics& g) { SP_StoreAs::paint (g); }
void SP_StoreAsFromOutOfWindow::buttonClicked (juce::Button* b) { SP_StoreAs::buttonClicked (b); }
} // namespace T913
