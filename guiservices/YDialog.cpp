/*
 * Shows a message or confirmation box and blocks until it is answered. showDialog builds the
 * window and the box on the stack, registers the box as the current one, runs the window's modal
 * loop and then restores whatever box was open before, so boxes can nest. The answer travels in
 * the box's result field, not in the loop's return value. Closing from another thread goes through
 * a posted message that carries the box's serial number.
 */
#include "guiservices/YDialog.h"

#include "resources/BuiltinImages.h"
#include "guiservices/BalancedText.h"
#include "guiservices/DialogLookAndFeel.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/YDialogWindow.h"

#include <atomic>

namespace T913
{
namespace
{
constexpr int kMinWidth = 192;
constexpr float kWrapWidth = 400.0f;
constexpr int kButtonWidth = 64, kButtonHeight = 19;

// The open box and its serial number; the serial lets a close posted from another thread find
// out whether the box it meant is still the one open.
YDialog* currentBox = nullptr;                 // message thread
std::atomic<int> currentSerial { 0 };          // 0: no box open
int lastSerial = 0;                            // message thread
std::function<void (YDialog&)> openedHook;     // message thread

// The modal result is 0 for each way of closing; buttonClicked has stored its answer in the box
// before it calls this. A box that is not inside a dialog window is left alone.
void endBox (YDialog& box)
{
    if (auto* window = box.findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (0);
}

// Serials count up and are not handed out twice in a row of boxes: a close posted for box 1 that
// arrives while box 2 lies over it compares 1 with 2 and does nothing.
void endIfStillOpen (int serial)
{
    if (currentBox != nullptr && currentSerial.load() == serial)
        endBox (*currentBox);
}
} // namespace

YDialog::YDialog (const juce::String& boxText, int boxKind, const juce::StringArray& labels)
    : kind (boxKind), text (boxText)
{
    BalancedText::layOut (layout, text, LocalizeManager::getInstance()->getFont ("Dialog/Main"), juce::Colours::white, kWrapWidth);

    // The 75 pixels are the 54 left of the text, where the icon sits, plus 21 on the right. A text
    // 300 wide gives a box of 375; one 100 wide would give 175 and is raised to 192.
    const int w = juce::jmax (kMinWidth, (int) std::ceil (layout.getWidth()) + 75);
    const int h = (int) std::ceil (layout.getHeight()) + 86;

    auto makeButton = [this, h] (const juce::String& label, int x)
    {
        auto b = std::make_unique<QVDialogButton> ("DialogCancel");
        b->setBuiltinImages ("DialogButton_Normal", "DialogButton_Over", "DialogButton_Over");
        b->setButtonText (label);
        b->addListener (this);
        b->setBounds (x, h - 28, kButtonWidth, kButtonHeight);
        addAndMakeVisible (*b);
        return b;
    };
    // The first button ends 16 pixels from the right edge and the second stands 8 pixels to its
    // left: in a box 192 wide they start at 112 and 40.
    firstButton = makeButton (labels[0], w - 80);
    if (kind == kConfirm)
        secondButton = makeButton (labels[1], w - 152);

    if (kind == kConfirm)
        warningIcon = BuiltinImages::get ("MessageBox_Warning");
    else
        informationIcon = BuiltinImages::get ("MessageBox_Information");

    setSize (w, h);
}

YDialog::~YDialog() = default;

juce::Rectangle<float> YDialog::getTextArea() const
{
    return { 54.0f, kind == kConfirm ? 34.0f : 36.0f, layout.getWidth(), layout.getHeight() };
}

void YDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (52, 52, 52));
    if (kind == kConfirm)
        g.drawImage (warningIcon, 21, 28, 33, 28, 0, 0, warningIcon.getWidth(), warningIcon.getHeight());
    else
        g.drawImage (informationIcon, 21, 28, 30, 31, 0, 0, informationIcon.getWidth(), informationIcon.getHeight());
    layout.draw (g, getTextArea());
}

void YDialog::buttonClicked (juce::Button* button)
{
    // A message has no second button, so secondButton is null there and cannot match the button
    // clicked.
    if (button == firstButton.get())
        result = 1;
    else if (button == secondButton.get())
        result = 2;
    endBox (*this);
}

bool YDialog::dialogKeyPressed (const juce::KeyPress& key)
{
    if (isReturn (key))
        buttonClicked (firstButton.get());
    else if (isEscape (key))
        endBox (*this);
    else
        return false;
    return true;
}

bool YDialog::showDialog (const juce::String& text, int kind, const juce::StringArray& labels)
{
    JUCE_ASSERT_MESSAGE_THREAD
    DialogLookAndFeel lookAndFeel;
    // Locals are destroyed in reverse order, the box first and the look-and-feel last, so the
    // window has to let go of both before this function returns.
    YDialogWindow window ("YOKA Tweak&Pass", true);
    window.setLookAndFeel (&lookAndFeel);
    YDialog box (text, kind, labels);
    window.setTitleBarHeight (26);
    // Only the title bar button goes: the window was made closeable, so the window manager's close
    // still ends the box.
    window.setTitleBarButtonsRequired (0, false);
    // This gives the window the size of the box, which centreOn needs below.
    window.setContentNonOwned (&box, true);
    window.setResizable (false, false);

    auto* active = juce::TopLevelWindow::getActiveTopLevelWindow();
    window.centreOn (active != nullptr && active != &window ? active : YDialogWindow::findMainWindow());

    // Kept for a box opened from inside another box's loop; for an outermost box these are null
    // and 0.
    auto* const outerBox = currentBox;
    const int outerSerial = currentSerial.load();
    currentBox = &box;
    const int serial = ++lastSerial;
    currentSerial = serial;

    // The loop does not run yet, so the call is posted and is delivered once messages are
    // dispatched. By then the box may be gone, covered by another one or the hook cleared, hence
    // the second test.
    if (openedHook)
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<YDialog> (&box), serial]
        {
            if (safe != nullptr && currentSerial.load() == serial && openedHook)
                openedHook (*safe);
        });

    window.runLoop();

    currentBox = outerBox;
    currentSerial = outerSerial;
    window.clearContentComponent();
    window.setLookAndFeel (nullptr);
    return box.result == 1;
}

void YDialog::showMessage (const juce::String& text)
{
    showDialog (text, kMessage, juce::StringArray ("OK"));
}

bool YDialog::showConfirm (const juce::StringArray& labels, const juce::String& text)
{
    return showDialog (text, kConfirm, labels);
}

void YDialog::closeCurrent()
{
    // Read before posting, so that the request names the box open at the time of the call.
    const int serial = currentSerial.load();
    if (serial == 0)
        return;
    if (juce::MessageManager::existsAndIsCurrentThread())
        endIfStillOpen (serial);
    else
        juce::MessageManager::callAsync ([serial] { endIfStillOpen (serial); });
}

bool YDialog::isShowing() noexcept
{
    return YDialogWindow::isAnyShowing();
}

YDialog* YDialog::getCurrent() noexcept
{
    return currentBox;
}

void YDialog::setOpenedHook (std::function<void (YDialog&)> hook)
{
    openedHook = std::move (hook);
}
} // namespace T913
