/*
 * Builds a small modal form that turns a chosen model family into model flags. The constructor
 * fills the list and the buttons; a click or a key ends in buttonClicked, which stores the flags
 * on OK and then ends the parent's modal state. askNewPatchGroupModel owns the panel during that
 * loop and reads the flags once it has returned.
 */
#include "library/SP_CreatePatchDlg.h"

#include "guiservices/LocalizeManager.h"
#include "guiservices/MessageTexts.h"
#include "guiservices/YDialogWindow.h"

namespace T913
{
namespace
{
constexpr int kDialogType = 13;

/** The list's entries: one per family, in the registry's order. */
struct ModelEntry { const char* labelKey; const ModelFamily& family; };
const ModelEntry kEntries[] = {
   #define TP_MODEL_FAMILY(Name, key) { "Menu/SubMenu/CheckDevice" #Name, kModelFamily##Name },
   #include "base/ModelFamilies.def"
};
// createControls and modelFlagsOfEntry index the table up to kNumModels - 1, so a shorter table
// would be read past its end.
static_assert (std::size (kEntries) == (size_t) SP_CreatePatchDlg::kNumModels, "one entry per family");
} // namespace

SP_CreatePatchDlg::SP_CreatePatchDlg() : okButton ({}), cancelButton ({})
{
    createControls();
}

SP_CreatePatchDlg::~SP_CreatePatchDlg()
{
    okButton.removeListener (this);
    cancelButton.removeListener (this);
}

int SP_CreatePatchDlg::modelFlagsOfEntry (int entry) noexcept
{
    // Entry 0, the ComboBox id for no selection, passes the range test and needs the extra check.
    // Entry 1 reads kEntries[0].
    return juce::isPositiveAndNotGreaterThan (entry, kNumModels) && entry > 0 ? (int) listedModelsOf (kEntries[entry - 1].family) : 0;
}

void SP_CreatePatchDlg::createControls()
{
    auto* texts = LocalizeManager::getInstance();
    for (int i = 0; i < kNumModels; ++i)
        modelList.addItem (texts->getString (kEntries[i].labelKey), i + 1);
    modelList.setSelectedId (1, juce::dontSendNotification);
    modelList.setBounds (22, 20, 194, 32);
    addAndMakeVisible (modelList);

    juce::String okText ("OK"), cancelText ("Cancel");
    const auto captions = MessageTexts::buttonsForDialog (kDialogType);
    if (! captions.isEmpty())
    {
        okText = captions[0];
        cancelText = captions[1];
    }

    const struct { QVDialogButton* button; const juce::String* text; int x; } buttons[] = {
        { &cancelButton, &cancelText, 22 },
        { &okButton, &okText, 155 },
    };
    for (auto& b : buttons)
    {
        b.button->setBuiltinImages ("DialogButton_Normal", "DialogButton_Over", "DialogButton_Over");
        b.button->setWantsKeyboardFocus (false);
        b.button->setButtonText (*b.text);
        b.button->addListener (this);
        b.button->setBounds (b.x, 75, 64, 19);
        addAndMakeVisible (*b.button);
    }
}

void SP_CreatePatchDlg::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (60, 60, 60));
}

bool SP_CreatePatchDlg::dialogKeyPressed (const juce::KeyPress& key)
{
    if (isReturn (key))
        buttonClicked (&okButton);
    else if (isEscape (key))
        buttonClicked (&cancelButton);
    else
        return false;
    return true;
}

void SP_CreatePatchDlg::buttonClicked (juce::Button* button)
{
    const bool ok = button == &okButton;
    // OK without a selected entry leaves modelFlags at 0, which askNewPatchGroupModel returns just
    // as it does for a cancel.
    if (ok)
        if (const int flags = modelFlagsOfEntry (modelList.getSelectedId()); flags != 0)
            modelFlags = flags;
    // The flags have to be stored before this step, because the caller reads them as soon as the
    // modal loop ends.
    if (auto* parent = getParentComponent())
        parent->exitModalState (ok ? 0 : -1);
}

int askNewPatchGroupModel()
{
    auto dialog = std::make_unique<SP_CreatePatchDlg>();
    dialog->setSize (SP_CreatePatchDlg::kWidth, SP_CreatePatchDlg::kHeight);
    const auto title = LocalizeManager::getInstance()->getString ("AllMenu/File/m1");
    const int result = YDialogWindow::runModal (true, title, dialog.get());
    // Only OK writes modelFlags, so a window that ends in some other way than Cancel or OK still
    // gives 0.
    return result == -1 ? 0 : dialog->getModelFlags();
}
} // namespace T913
