/*
 * Connects the window's and the controller's seams to the program's texts and message boxes. Both
 * get the same text source, a lookup in the shared LocalizeManager. The window also gets the
 * loader of the dialog texts, and the controller a source of early start notes and a factory for
 * its dialogs. Installing only stores these callbacks; the work is done when they are called.
 */
#include "shell/TextAndDialogWiring.h"

#include "controller/ControllerServices.h"
#include "shell/MainWindowServices.h"
#include "guiservices/FileDialogs.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/MessageTexts.h"
#include "guiservices/UiMessages.h"
#include "guiservices/YDialog.h"

namespace T913
{
namespace
{
/** The controller's boxes, shown as the program's message boxes. */
class ProgramDialogs : public ControllerDialogs
{
public:
    void showCopyPatchTypeError (const juce::String& patchName, juce::uint32 modelFlags) override
    {
        // The arguments change places here: UiMessages takes the model flags first and the patch
        // name second.
        UiMessages::showCopyPatchTypeError (modelFlags, patchName);
    }

    void showCopyPatchError (const juce::String& slotLabel, const juce::String& patchName) override
    {
        UiMessages::showCopyPatchError (slotLabel, patchName);
    }

    void showCopyPatchGroupError() override              { UiMessages::showCopyPatchGroupError(); }

    int showDialog (int dialogType) override
    {
        // The same dialog type selects both the buttons and the text, so the two belong together.
        // The answer is 1 when the box was confirmed and 0 otherwise.
        return YDialog::showConfirm (MessageTexts::buttonsForDialog (dialogType), MessageTexts::forDialog (dialogType)) ? 1 : 0;
    }

    void showMidiCommunicationError() override           { UiMessages::showMidiCommunicationError(); }
    void showDeviceListUpdateError() override            { UiMessages::showDeviceListUpdateError(); }
    void showTransferError (const juce::String& text) override { YDialog::showMessage (text); }
    juce::String getMidiCommunicationErrorText() const override { return MessageTexts::getMidiCommunicationError(); }
    juce::String getIllegalPatchTypeErrorText() const override  { return MessageTexts::getIllegalPatchTypeError(); }
    bool isBoxOrChooserOpen() const override             { return YDialog::isShowing() || FileDialogs::isOpen(); }
    void showStartNote (const juce::String& text) override { YDialog::showMessage (text); }
};

/** The files of texts that could not be read when the localisation was made, before the log. */
std::vector<StartNote> unreadableTextFiles()
{
    std::vector<StartNote> notes;
    StartNote note;
    // Gives one note, with its log line and user text filled in by the manager, or an empty list
    // when there is nothing to report.
    if (LocalizeManager::getInstance()->takeUnreadableFilesNote (note.logLine, note.userText))
        notes.push_back (note);
    return notes;
}

juce::String localised (const juce::String& key)
{
    return LocalizeManager::getInstance()->getString (key);
}
} // namespace

void installTextsAndDialogs (MainWindowServices& window)
{
    window.textSource = localised;
    window.loadDialogTexts = [] { MessageTexts::load(); };
}

void installTextsAndDialogs (ControllerServices& controller)
{
    controller.textSource = localised;
    controller.earlierStartNotes = unreadableTextFiles;
    // Each call makes a new object, owned by the caller through the base type that the seam asks
    // for.
    controller.createDialogs = [] { return std::unique_ptr<ControllerDialogs> (std::make_unique<ProgramDialogs>()); };
}

void installTextsAndDialogs (MainWindowServices& window, ControllerServices& controller)
{
    installTextsAndDialogs (window);
    installTextsAndDialogs (controller);
}
} // namespace T913
