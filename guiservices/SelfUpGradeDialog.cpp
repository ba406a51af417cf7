/*
 * Builds the version-up panel and turns its clicks and keys into the end of a modal loop. The
 * constructor gets its wording and the link's address through the look-up it is handed and puts
 * the children at fixed pixel positions. A click on the link runs in two stages: Link::clicked()
 * gives the address to the opener, then the listener call reaches buttonClicked(), which asks the
 * program to quit. OK, Return and Escape arrive in buttonClicked() as well, and both of its
 * branches leave through endDialog(). The tick box has no listener; its state is read on request.
 */
#include "guiservices/SelfUpGradeDialog.h"

#include "guiservices/LocalizeManager.h"
#include "guiservices/MessageTexts.h"
#include "guiservices/QVDialogButton.h"

namespace T913
{
/** The download link: a hyperlink whose click hands its address to the program's opener instead
    of JUCE's own browser launch (which goes through a shell). */
class SelfUpGradeDialog::Link : public juce::HyperlinkButton
{
public:
    // The base class gets an empty URL, so the address lives in the caption and in `target`, and
    // JUCE itself has nothing to launch.
    Link (const juce::String& address, std::function<bool (const juce::String&)> opener)
        : juce::HyperlinkButton (address, juce::URL()), target (address), open (std::move (opener)) {}

    const juce::String& getAddress() const noexcept     { return target; }

protected:
    // JUCE calls clicked() before it tells the button's listeners, so the address is handed over
    // before buttonClicked() asks for the quit.
    void clicked() override
    {
        if (open)
            open (target);
    }

private:
    juce::String target;
    std::function<bool (const juce::String&)> open;
};

namespace
{
constexpr int kWidth = 400;

void setUpLine (juce::Label& label, const juce::String& text, const juce::Font& font)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    // Clicks on the text pass through to the panel behind it.
    label.setInterceptsMouseClicks (false, false);
}
} // namespace

SelfUpGradeDialog::SelfUpGradeDialog (Kind kind, const juce::String& displayName, const juce::String& folderName,
                                      TextLookUp text, std::function<bool (const juce::String&)> openLink,
                                      std::function<void()> quit)
    : quitProgram (std::move (quit))
{
    const bool firmware = kind == Kind::firmware;
    const auto font = LocalizeManager::getInstance()->getFont ("SelfUpGrade");

    const auto first = firmware ? text ("SelfUpGrade/Firm/FirmwareUpgradeMessage1Pre") + " " + displayName + " "
                                      + text ("SelfUpGrade/Firm/FirmwareUpgradeMessage1Post")
                                : text ("SelfUpGrade/Application/TweakPassHyperLinkMessage1");
    const auto second = text (firmware ? "SelfUpGrade/Firm/FirmwareUpgradeMessage2"
                                       : "SelfUpGrade/Application/TweakPassHyperLinkMessage2");
    // The folder name is the last part of the key, so each pedal folder has an address entry of
    // its own in the texts.
    const auto address = firmware ? text ("SelfUpGrade/Firm/FirmwareUpgradeUrl/" + folderName)
                                  : text ("SelfUpGrade/Application/TweakPassHyperLinkUrl");

    setUpLine (firstLine, first, font);
    firstLine.setBounds (0, 32, kWidth, 24);
    addAndMakeVisible (firstLine);
    setUpLine (secondLine, second, font);
    secondLine.setBounds (0, 52, kWidth, 24);
    addAndMakeVisible (secondLine);

    link = std::make_unique<Link> (address, std::move (openLink));
    // The false keeps the font's own height; true would scale the text to the 24 pixels of the
    // button.
    link->setFont (font.withStyle (juce::Font::underlined), false, juce::Justification::centred);
    link->setColour (juce::HyperlinkButton::textColourId, juce::Colours::white);
    link->setBounds (0, 84, kWidth, 24);
    link->addListener (this);
    addAndMakeVisible (*link);

    // The firmware panel is 18 pixels taller and its button sits 18 lower, so the space under the
    // button stays the same: 170 - (142 + 19) = 9 and 152 - (124 + 19) = 9.
    const int buttonY = firmware ? 142 : 124;
    okButton = std::make_unique<QVDialogButton> ("DialogOK");
    okButton->setBuiltinImages ("DialogButton_Normal", "DialogButton_Over", "DialogButton_Over");
    const auto labels = MessageTexts::buttonsForDialog (12);
    // An empty label list gives a button without text instead of a read past the list's end.
    okButton->setButtonText (labels.isEmpty() ? juce::String() : labels[0]);
    okButton->setBounds (320, buttonY, 64, 19);
    okButton->addListener (this);
    addAndMakeVisible (*okButton);

    tickBox.setButtonText (text ("SelfUpGrade/All/DialogOnf"));
    tickBox.setColour (juce::ToggleButton::textColourId, juce::Colours::white);
    tickBox.setBounds (12, buttonY - 2, 250, 20);
    // Return is the dialog's (OK), whatever was clicked last.
    tickBox.setWantsKeyboardFocus (false);
    link->setWantsKeyboardFocus (false);
    addAndMakeVisible (tickBox);

    setSize (kWidth, firmware ? 170 : 152);
}

SelfUpGradeDialog::~SelfUpGradeDialog() = default;

bool SelfUpGradeDialog::isDontShowAgainTicked() const  { return tickBox.getToggleState(); }
juce::String SelfUpGradeDialog::getLinkAddress() const { return link->getAddress(); }
juce::Button& SelfUpGradeDialog::getOkButton()         { return *okButton; }
juce::Button& SelfUpGradeDialog::getLink()             { return *link; }

void SelfUpGradeDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (52, 52, 52));
}

void SelfUpGradeDialog::endDialog()
{
    // The modal component is the window around this panel, so the search starts at the parent. The
    // false accepts a window that is modal but not the foremost one. Without a modal ancestor
    // nothing happens.
    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (c->isCurrentlyModal (false))
        {
            c->exitModalState (0);
            return;
        }
}

bool SelfUpGradeDialog::dialogKeyPressed (const juce::KeyPress& key)
{
    if (! isReturn (key) && ! isEscape (key))
        return false;
    // Calls the handler directly instead of posting a click, so the loop has been told to end by
    // the time the key is reported as used.
    buttonClicked (okButton.get());
    return true;
}

void SelfUpGradeDialog::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
    {
        endDialog();
    }
    else if (button == link.get())
    {
        // The link has handed its address to the opener; the program ends so that the user can
        // install the new version.
        if (quitProgram)
            quitProgram();
        // Ends the loop here too, so that whoever runs the dialog gets control back with or
        // without a quit function.
        endDialog();
    }
}
} // namespace T913
