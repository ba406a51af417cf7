#pragma once

#include "guiservices/DialogKeys.h"
#include "guiservices/QVDialogButton.h"
#include "base/ModelFamily.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** The New Patch Group dialog's panel (250 x 110): a list of the model families and the
    Cancel and OK buttons, which end the modal loop of the window holding the panel with -1 and 0.
    The owner runs it modally and reads getModelFlags afterwards. Return is OK, Escape is Cancel.
    Message thread. */
class SP_CreatePatchDlg : public juce::Component,
                          public DialogKeys,
                          private juce::Button::Listener
{
public:
    static constexpr int kWidth = 250, kHeight = 110;
    static constexpr int kNumModels = kNumModelFamilies;

    SP_CreatePatchDlg();
    ~SP_CreatePatchDlg() override;

    /** The model flags of the entry chosen with OK; 0 before OK or without a selected entry. */
    int getModelFlags() const noexcept                  { return modelFlags; }
    /** The model flags of list entry 1 to kNumModels; 0 for any other entry. */
    static int modelFlagsOfEntry (int entry) noexcept;

    juce::ComboBox& getModelList() noexcept             { return modelList; }
    QVDialogButton& getOkButton() noexcept              { return okButton; }
    QVDialogButton& getCancelButton() noexcept          { return cancelButton; }

    void paint (juce::Graphics& g) override;
    bool dialogKeyPressed (const juce::KeyPress& key) override;

private:
    void createControls();
    void buttonClicked (juce::Button* button) override;

    QVDialogButton okButton, cancelButton;
    juce::ComboBox modelList;
    int modelFlags = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_CreatePatchDlg)
};

/** Asks for the model of a new patch group in a modal dialog window; the chosen model flags,
    0 when it was cancelled or closed. */
int askNewPatchGroupModel();
} // namespace T913
