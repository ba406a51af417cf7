/*
 * Connects the window and the controller to the program's localised texts and message boxes
 * through callbacks. The install function only stores lambdas, so texts are looked up and boxes
 * made when the callbacks run. The controller's requests then go through a stateless adapter that
 * forwards them to the message and dialog helpers.
 */
#include "shell/services/ShellServicesPartOne.h"

#include "core/controller/ControllerServices.h"
#include "shell/MainWindowServices.h"
#include "shell/services/FileDialogs.h"
#include "shell/services/LocalizeManager.h"
#include "shell/services/MessageTexts.h"
#include "shell/services/UiMessages.h"
#include "shell/services/YDialog.h"

namespace T913
{
namespace
{
/** The controller's boxes, shown as the program's message boxes. */
class ProgramDialogs : public ControllerDialogs
{
public:
    // The two arguments change places here: the helper takes the model flags first.
    void showCopyPatchTypeError (const juce::String& patchName, juce::uint32 modelFlags) override
    {
        UiMessages::showCopyPatchTypeError (modelFlags, patchName);
    }

    void showCopyPatchError (const juce::String& slotLabel, const juce::String& patchName) override
    {
        UiMessages::showCopyPatchError (slotLabel, patchName);
    }

    void showCopyPatchGroupError() override              { UiMessages::showCopyPatchGroupError(); }

    // The same type picks both the buttons and the text; the result is 1 when the box is confirmed
    // and 0 otherwise.
    int showDialog (int dialogType) override
    {
        return YDialog::showConfirm (MessageTexts::buttonsForDialog (dialogType), MessageTexts::forDialog (dialogType)) ? 1 : 0;
    }

    void showMidiCommunicationError() override           { UiMessages::showMidiCommunicationError(); }
    void showDeviceListUpdateError() override            { UiMessages::showDeviceListUpdateError(); }
    void showTransferError (const juce::String& text) override { YDialog::showMessage (text); }
    // An open file chooser counts as well as a message box.
    bool isBoxOrChooserOpen() const override             { return YDialog::isShowing() || FileDialogs::isOpen(); }
};
} // namespace

void installShellServicesPartOne (MainWindowServices& window, ControllerServices& controller)
{
    // The manager is fetched on every call and nothing is captured, so the copies in both
    // structures depend on no local state.
    auto localised = [] (const juce::String& key) { return LocalizeManager::getInstance()->getString (key); };
    window.textSource = localised;
    controller.textSource = localised;
    window.loadDialogTexts = [] { MessageTexts::load(); };
    // Each call makes a new adapter, which the caller owns.
    controller.createDialogs = [] { return std::unique_ptr<ControllerDialogs> (std::make_unique<ProgramDialogs>()); };
}
} // namespace T913
