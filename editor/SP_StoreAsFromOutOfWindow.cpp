#include "editor/SP_StoreAsFromOutOfWindow.h"

#include "core/PatchSet.h"

namespace T913
{
namespace
{
constexpr int kFromOutOfWindowDialogType = 10;
}

SP_StoreAsFromOutOfWindow::SP_StoreAsFromOutOfWindow (const juce::String& device, const juce::String& title,
                                                      PatchSet* destination, int destIndex,
                                                      const juce::String& name, int hideFlag)
    : SP_StoreAs (destination, destIndex, hideFlag == 1, kFromOutOfWindowDialogType),
      deviceName (device)
{
    sourceLocation = title;
    // Patch files keep the blanks of a name as "*".
    sourceName = name.replaceCharacter ('*', ' ');
    if (destination != nullptr)
        destinationLocation = locationText (destination->name, destination->filePath, deviceName, true, destinationKind);
}

SP_StoreAsFromOutOfWindow::~SP_StoreAsFromOutOfWindow() = default;

void SP_StoreAsFromOutOfWindow::paint (juce::Graphics& g)
{
    // The source row has no number label: the patch comes from no group.
    paintCommon (g);
}

void SP_StoreAsFromOutOfWindow::buttonClicked (juce::Button* button)
{
    // OK only confirms; the caller stores the dropped patch.
    if (button == &okButton)
    {
        confirmed = true;
        finish (0);
        return;
    }
    SP_StoreAs::buttonClicked (button);
}
} // namespace T913
