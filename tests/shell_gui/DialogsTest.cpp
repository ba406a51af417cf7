// Message boxes, dialog windows, the tempo dialog and the file choosers, on a real X server.
// Boxes are answered from the box-opened hook and choosers by a scripted chooser, never by hand.
#include "controller/ControllerServices.h"
#include "resources/BuiltinImages.h"
#include "shell/MainWindowServices.h"
#include "guiservices/ApplicationModal.h"
#include "guiservices/FileDialogs.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/MessageTexts.h"
#include "guiservices/SP_Bpm.h"
#include "shell/TextAndDialogWiring.h"
#include "guiservices/UiMessages.h"
#include "guiservices/YDialog.h"
#include "guiservices/YDialogWindow.h"
#include "support/ScopedLanguage.h"
#include "support/Screenshots.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using namespace T913;

// The Japanese literals are UTF-8 bytes, and juce::String's plain const char* constructor is meant
// for ASCII, so they have to go through CharPointer_UTF8 to compare correctly.
juce::String utf8 (const char* s)  { return juce::String (juce::CharPointer_UTF8 (s)); }
// The key is looked up at the moment of the call, so an expected text must be built while the
// language it is meant for is in force.
juce::String text (const char* key) { return LocalizeManager::getInstance()->getString (key); }

/** A click at a point of the component, delivered through its window as the window system would. */
void clickThroughWindow (juce::Component& target, juce::Point<int> local)
{
    // A component has a peer only while it sits in a window on the desktop. The assertion leaves
    // just this helper, so after a failure here the calling test carries on without its click.
    auto* peer = target.getPeer();
    ASSERT_NE (peer, nullptr);
    // The peer expects positions relative to the component it belongs to, which is the whole
    // window, so a point inside a nested button is converted first.
    const auto pos = peer->getComponent().getLocalPoint (&target, local).toFloat();
    const auto now = juce::Time::currentTimeMillis();
    // This is the press, with the left button held. The event after it carries no button and a
    // time 10 ms later, which makes it the release; a JUCE button fires onClick on that release,
    // so both are needed.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, juce::ModifierKeys::leftButtonModifier,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now + 10);
}

void clickCentre (juce::Component& target)
{
    clickThroughWindow (target, target.getLocalBounds().getCentre());
}

/** Runs the hook on each box that opens while the object lives. */
struct BoxScript
{
    // The hook captures this, so the object has to stay where it was built. The destructor clears
    // the hook rather than putting an earlier one back, so after a script nested in another's
    // lifetime no hook is installed at all.
    explicit BoxScript (std::function<void (YDialog&)> onOpen)
    {
        YDialog::setOpenedHook ([this, onOpen] (YDialog& box)
        {
            // Count and text are taken before onOpen runs, because onOpen usually answers the box.
            ++opened;
            texts.add (box.getText());
            onOpen (box);
        });
    }
    ~BoxScript() { YDialog::setOpenedHook ({}); }

    int opened = 0;
    juce::StringArray texts;
};

/** Presses the box's first button. */
void pressFirst (YDialog& box) { clickCentre (*box.getFirstButton()); }

/** The window's picture, title bar included. */
juce::Image pictureOf (juce::Component& window)
{
    // A scale of 1.0 gives one image pixel per component pixel, so the picture has the window's
    // own size.
    return window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
}

/** A stand-in for the program's main window: counts the clicks its button gets. */
struct TestMainWindow : juce::DocumentWindow
{
    // No title bar buttons are asked for, and the last argument puts the window on the desktop.
    // That gives it the peer that clickThroughWindow needs.
    TestMainWindow() : juce::DocumentWindow ("Main", juce::Colours::darkgrey, 0, true)
    {
        button.onClick = [this] { ++clicks; };
        // setContentNonOwned with true resizes the window to its content, so the button needs its
        // size first. The setBounds that follows then fixes the final window size.
        button.setSize (200, 100);
        setContentNonOwned (&button, true);
        setBounds (300, 200, 200, 130);
        setVisible (true);
        // Runs the message loop for 100 ms so that the window system can show the window before a
        // test clicks it.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    }
    // The button is a member and is destroyed before the DocumentWindow base, so it is detached
    // while both still exist.
    ~TestMainWindow() override { clearContentComponent(); }
    void closeButtonPressed() override {}

    juce::TextButton button { "Press" };
    int clicks = 0;
};

class Dialogs : public ::testing::Test
{
protected:
    // Hooks and choosers capture locals of the test by reference, so none may outlive it. They are
    // cleared first, then the checks make sure that the test left no box or chooser open for the
    // next one.
    void TearDown() override
    {
        YDialog::setOpenedHook ({});
        FileDialogs::setChooser ({});
        EXPECT_FALSE (YDialog::isShowing());
        EXPECT_FALSE (FileDialogs::isOpen());
    }
    // As a member it is in force before the test body starts and until after TearDown, so each
    // test begins in English. A test that needs Japanese nests its own ScopedLanguage inside.
    tptest::ScopedLanguage english { "C" };
};

//==============================================================================
struct GeometryCase { const char* name; int kind; const char* text; };
// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct. The other PrintTo functions below do the same.
void PrintTo (const GeometryCase& c, std::ostream* os) { *os << c.name; }
class MessageBoxGeometry : public Dialogs, public ::testing::WithParamInterface<GeometryCase> {};

// Only the text decides the size of the box; buttons and icon are then placed from the edges. The
// box is built but never run, so no hook is needed here.
TEST_P (MessageBoxGeometry, SizeButtonsAndIconFollowTheText)
{
    const auto& c = GetParam();
    YDialog box (c.text, c.kind, { "Yes", "No" });
    const int w = box.getWidth(), h = box.getHeight();
    const auto area = box.getTextArea();

    EXPECT_GE (w, 192);
    EXPECT_LE (area.getWidth(), 400.0f);
    // The 75 is the 54 pixels left of the text plus 21 on its right. A text 100 wide would need
    // 175 and gets the minimum of 192; one 200 wide gives 275; the 400 limit on the text caps the
    // box at 475.
    EXPECT_EQ (w, juce::jmax (192, (int) std::ceil (area.getWidth()) + 75));
    // Of the 86 pixels around the text, a message has 36 above and 50 below, while a confirmation
    // has 34 above and 52 below, so both kinds share one formula.
    EXPECT_EQ (h, (int) std::ceil (area.getHeight()) + 86);
    EXPECT_EQ (area.getX(), 54.0f);
    EXPECT_EQ (area.getY(), c.kind == YDialog::kConfirm ? 34.0f : 36.0f);

    ASSERT_NE (box.getFirstButton(), nullptr);
    // Buttons are placed from the right edge. At the minimum width of 192 the first spans 112 to
    // 176 and leaves 16 pixels at its right, and the second spans 40 to 104, so 8 pixels lie
    // between them.
    EXPECT_EQ (box.getFirstButton()->getBounds(), juce::Rectangle<int> (w - 80, h - 28, 64, 19));
    EXPECT_EQ (box.getFirstButton()->getButtonText(), "Yes");
    // The component name is not the caption: it stays "DialogCancel" although the button reads
    // "Yes".
    EXPECT_EQ (box.getFirstButton()->getName(), "DialogCancel");
    if (c.kind == YDialog::kConfirm)
    {
        ASSERT_NE (box.getSecondButton(), nullptr);
        // The second label sits left of the first.
        EXPECT_EQ (box.getSecondButton()->getBounds(), juce::Rectangle<int> (w - 152, h - 28, 64, 19));
        EXPECT_EQ (box.getSecondButton()->getButtonText(), "No");
    }
    else
    {
        // The box was given two labels here as well; a message box ignores the second and makes
        // one button.
        EXPECT_EQ (box.getSecondButton(), nullptr);
    }

    // The icon of the kind at (21, 28): yellow-ish warning or blue-ish information.
    auto picture = box.createComponentSnapshot (box.getLocalBounds(), false);
    // Each icon is sampled at one pixel inside it, (29, 50) for the warning and (26, 43) for the
    // information. The colour limits are loose, so they show that the right kind of icon is there,
    // not its exact shade.
    const auto centre = c.kind == YDialog::kConfirm ? picture.getPixelAt (21 + 8, 28 + 22) : picture.getPixelAt (21 + 5, 28 + 15);
    if (c.kind == YDialog::kConfirm)
        EXPECT_GT (centre.getRed(), 200) << "warning icon missing";
    else
        EXPECT_GT (centre.getBlue(), 150) << "information icon missing";
}

// Each kind runs with a text far below the minimum width and with one that has to wrap, so both
// branches of the width formula are met. The lambda turns the case name into the test's suffix,
// which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Texts, MessageBoxGeometry, ::testing::Values (
    GeometryCase { "one_word_message", YDialog::kMessage, "Done." },
    GeometryCase { "one_word_confirm", YDialog::kConfirm, "Sure?" },
    GeometryCase { "long_message_wraps", YDialog::kMessage,
                   "A long message that cannot stand on one line of four hundred pixels, so the box wraps it "
                   "over several lines of balanced length and grows in height instead of width." },
    GeometryCase { "long_confirm_wraps", YDialog::kConfirm,
                   "Overwrite the patches in the device's user area with the patches of the group you dropped "
                   "there, and lose what the device holds now?" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (Dialogs, LongTextWrapsAtFourHundredPixels)
{
    const juce::String longText ("word word word word word word word word word word word word word word word word "
                                 "word word word word word word word word word word word word word word word word");
    YDialog box (longText, YDialog::kMessage, { "OK" });
    EXPECT_LE (box.getWidth(), 400 + 75);
    // A text on one line is about one font height tall, so more than two font heights can only
    // come from wrapping.
    EXPECT_GT (box.getTextArea().getHeight(), 2.0f * LocalizeManager::getInstance()->getFont ("Dialog/Main").getHeight());
    YDialog shortBox ("word", YDialog::kMessage, { "OK" });
    // A single short word falls under the minimum, so the box does not shrink below 192.
    EXPECT_EQ (shortBox.getWidth(), 192);

    // Japanese has no spaces to break at: it still wraps within the same width.
    tptest::ScopedLanguage japanese ("ja_JP.UTF-8");
    // The two messages are joined to be sure of exceeding one line. They are looked up after the
    // language has changed, and the font is fetched again below because it may differ between
    // languages.
    YDialog jp (text ("Error/CopyErrorPatchData1") + text ("Error/CopyErrorPatchData2_GEQ"), YDialog::kMessage, { "OK" });
    EXPECT_LE (jp.getWidth(), 400 + 75);
    EXPECT_GT (jp.getTextArea().getHeight(), 2.0f * LocalizeManager::getInstance()->getFont ("Dialog/Main").getHeight());
}

//==============================================================================
struct AnswerCase { const char* name; std::function<void (YDialog&)> act; bool expected; int result; };
void PrintTo (const AnswerCase& c, std::ostream* os) { *os << c.name; }
class MessageBoxAnswers : public Dialogs, public ::testing::WithParamInterface<AnswerCase> {};

// showConfirm does not return until the box is answered, so what holds during its life has to be
// recorded from the hook and checked afterwards. The starting values are the opposite of what is
// expected, so a hook that never runs fails the test.
TEST_P (MessageBoxAnswers, EachWayOfClosingGivesItsAnswer)
{
    const auto& c = GetParam();
    int resultSeen = -1;
    bool heldWhileOpen = false, showingWhileOpen = false;
    TestMainWindow main;
    BoxScript script ([&] (YDialog& box)
    {
        heldWhileOpen = ApplicationModal::isHeld (main);
        showingWhileOpen = YDialog::isShowing() && YDialog::getCurrent() == &box;
        c.act (box);
        // The result is read inside the hook, straight after the action, while the box is still
        // there. This also shows that an answer is set at once and not when the modal loop ends.
        resultSeen = box.getResult();
    });

    EXPECT_EQ (YDialog::showConfirm ({ "Go", "Stop" }, "Go on?"), c.expected);
    EXPECT_EQ (script.opened, 1);
    EXPECT_EQ (resultSeen, c.result);
    EXPECT_TRUE (heldWhileOpen);
    EXPECT_TRUE (showingWhileOpen);
    // The hold on the main window must end with the box, otherwise the program would stay deaf to
    // input after its first message.
    EXPECT_FALSE (ApplicationModal::isHeld (main));
    EXPECT_EQ (YDialog::getCurrent(), nullptr);
}

// Only result 1 makes showConfirm return true. The second button gives 2, and both escape and the
// close key give 0; all three count as a refusal.
INSTANTIATE_TEST_SUITE_P (Ways, MessageBoxAnswers, ::testing::Values (
    AnswerCase { "first_button", [] (YDialog& b) { clickCentre (*b.getFirstButton()); }, true, 1 },
    AnswerCase { "second_button", [] (YDialog& b) { clickCentre (*b.getSecondButton()); }, false, 2 },
    AnswerCase { "escape", [] (YDialog& b) { b.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)); }, false, 0 },
    AnswerCase { "close_key", [] (YDialog& b) { b.getPeer()->handleUserClosingWindow(); }, false, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

// The count goes from 1 to 1 while the box is open, then to 2 after it closes. The last check
// matters as much as the first: a main window that stayed blocked would also pass the check made
// inside the box.
TEST_F (Dialogs, MainWindowTakesNoClickWhileABoxIsOpen)
{
    TestMainWindow main;
    clickCentre (main.button);
    ASSERT_EQ (main.clicks, 1);

    for (bool closeKey : { false, true })
    {
        int clicksInside = -1;
        BoxScript script ([&] (YDialog& box)
        {
            clickCentre (main.button);
            // Space presses a focused JUCE button, so the keyboard must be held back as well as
            // the mouse.
            main.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::spaceKey));
            clicksInside = main.clicks;
            if (closeKey)
                box.getPeer()->handleUserClosingWindow();
            else
                pressFirst (box);
        });
        YDialog::showMessage ("Wait.");
        EXPECT_EQ (clicksInside, 1);
        clickCentre (main.button);
        EXPECT_EQ (main.clicks, 2) << (closeKey ? "after the close key" : "after the button");
        // Puts the count back so that the second round, which ends the box by the close key, can
        // expect the same 1 and 2.
        main.clicks = 1;
    }
}

TEST_F (Dialogs, ABoxEndsFromAnotherThreadOnlyWhileItIsTheOneOpen)
{
    // A close from another thread ends the open box as the close key would.
    BoxScript closer ([] (YDialog&)
    {
        std::thread midi ([] { YDialog::closeCurrent(); });
        // The hook runs on the message thread and waits here for the other thread. closeCurrent
        // therefore has to return without waiting for the message thread, or the two would block
        // each other.
        midi.join();
    });
    EXPECT_FALSE (YDialog::showConfirm ({ "Go", "Stop" }, "Closed from the MIDI thread"));
    EXPECT_EQ (closer.opened, 1);

    // A close asked for the first box after it was answered leaves the next box open.
    int second = 0;
    {
        BoxScript script ([&] (YDialog& box)
        {
            if (++second == 1)
            {
                // The box is answered before the close is asked for, so the request comes too late
                // for this box and may still be on its way when the next one opens.
                pressFirst (box);
                std::thread midi ([] { YDialog::closeCurrent(); });
                midi.join();
                return;
            }
            // The second box is not answered at once: 150 ms of its loop let anything still queued
            // from the first box arrive before the click. The safe pointer covers the case that
            // the box is gone by then.
            juce::Timer::callAfterDelay (150, [safe = juce::Component::SafePointer<YDialog> (&box)]
            {
                if (safe != nullptr)
                    clickCentre (*safe->getSecondButton());
            });
        });
        // The answer given by the button stands, although a close was asked for straight
        // afterwards.
        EXPECT_TRUE (YDialog::showConfirm ({ "Go", "Stop" }, "First"));
        EXPECT_FALSE (YDialog::showConfirm ({ "Go", "Stop" }, "Second"));
    }
    EXPECT_EQ (second, 2);
    // Nothing is open now: a close does nothing.
    YDialog::closeCurrent();
    // Lets the message loop deliver whatever the close may have posted, so that it is handled
    // here, with no box open, and not in a later test.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

//==============================================================================
void checkDialogTypes (const char* language)
{
    // Both service objects start without texts and dialogs, and installTextsAndDialogs fills them
    // in. The caller must have set the language already; the parameter only labels the failures.
    MainWindowServices window;
    ControllerServices controller;
    installTextsAndDialogs (window, controller);
    ASSERT_TRUE (controller.createDialogs);
    auto dialogs = controller.createDialogs();

    for (int type = 0; type < MessageTexts::kNumDialogTypes; ++type)
    {
        auto* keys = MessageTexts::keysOf (type);
        ASSERT_NE (keys, nullptr);
        const auto labels = MessageTexts::buttonsForDialog (type);
        // The key table decides the number of buttons: a type without a second key gets one label,
        // otherwise two.
        EXPECT_EQ (labels.size(), keys->secondButton != nullptr ? 2 : 1) << language << " type " << type;
        for (auto& l : labels)
            EXPECT_TRUE (l.isNotEmpty()) << language << " type " << type;
        // A type may have no text key. Its text is then empty, but the box still has its buttons
        // and is still shown below.
        if (keys->textKey != nullptr)
        {
            EXPECT_EQ (MessageTexts::forDialog (type), text (keys->textKey));
            EXPECT_TRUE (MessageTexts::forDialog (type).isNotEmpty()) << language << " type " << type;
        }
        else
        {
            EXPECT_EQ (MessageTexts::forDialog (type), "") << type;
        }

        // `kShowDialog`: the box with the type's text and buttons; the first button answers 1.
        juce::String shownText, shownFirst, shownSecond;
        // A new script for each type keeps the three captured texts from mixing, and its press of
        // the first button is what lets showDialog return.
        BoxScript script ([&] (YDialog& box)
        {
            shownText = box.getText();
            shownFirst = box.getFirstButton()->getButtonText();
            shownSecond = box.getSecondButton() != nullptr ? box.getSecondButton()->getButtonText() : "-";
            pressFirst (box);
        });
        EXPECT_EQ (dialogs->showDialog (type), 1);
        EXPECT_EQ (shownText, MessageTexts::forDialog (type));
        EXPECT_EQ (shownFirst, labels[0]);
        EXPECT_EQ (shownSecond, labels[1]);
    }
    // The loop has found at least one label for each real type, so an empty list means that the
    // number lies outside the table. Such numbers give empty results instead of failing.
    EXPECT_TRUE (MessageTexts::buttonsForDialog (14).isEmpty());
    EXPECT_TRUE (MessageTexts::buttonsForDialog (-1).isEmpty());
    EXPECT_EQ (MessageTexts::forDialog (99), "");
    // Both services answer through the same lookup as text(), so menus and controller show the
    // language in force.
    EXPECT_EQ (window.textSource ("Menu/Title/File"), text ("Menu/Title/File"));
    EXPECT_EQ (controller.textSource ("Menu/SubMenu/NotConnected"), text ("Menu/SubMenu/NotConnected"));
}

TEST_F (Dialogs, EveryDialogTypeShowsItsTextsInEnglish)
{
    checkDialogTypes ("English");
    // checkDialogTypes compares the texts with the same message source they come from, so a key
    // assigned to the wrong type could pass there. These fixed sentences pin one type down.
    EXPECT_EQ (MessageTexts::forDialog (4), "Disconnect every device?");
    EXPECT_EQ (MessageTexts::buttonsForDialog (4), juce::StringArray ({ "Disconnect", "Cancel" }));
}

TEST_F (Dialogs, EveryDialogTypeShowsItsTextsInJapanese)
{
    // Must come before checkDialogTypes, because both the shown and the expected texts are looked
    // up as that function runs.
    tptest::ScopedLanguage japanese ("ja_JP.UTF-8");
    checkDialogTypes ("Japanese");
    EXPECT_EQ (MessageTexts::buttonsForDialog (4)[1], utf8 ("キャンセル"));
}

//==============================================================================
struct ComposedCase
{
    const char* name;
    // These three are functions and not finished strings because the table is built before any
    // test body runs, when no test has set its language yet. Each is called inside the test, with
    // the right language in force.
    std::function<juce::String()> compose;
    std::function<juce::String()> english;
    std::function<juce::String()> japanese;
};
void PrintTo (const ComposedCase& c, std::ostream* os) { *os << c.name; }
class ComposedErrorTexts : public Dialogs, public ::testing::WithParamInterface<ComposedCase> {};

// The same compose function is called twice, before and after the change of language, so it must
// look its words up anew on each call and must not keep the first result.
TEST_P (ComposedErrorTexts, NamesStandWhereEachLanguagePutsThem)
{
    EXPECT_EQ (GetParam().compose(), GetParam().english());
    tptest::ScopedLanguage japanese ("ja_JP.UTF-8");
    EXPECT_EQ (GetParam().compose(), GetParam().japanese());
    EXPECT_TRUE (GetParam().compose().isNotEmpty());
}

using Texts = UiMessages::Texts;
// English writes "The R4Ko " before the sentence, while Japanese sets the name between two parts;
// a model comes after the English patch sentence and before the Japanese one. For copyPatchType,
// 0x004 and 0x040 give the GEQ sentence and 0x080, 0x100 and 0x200 the THRU one. 0x300 is 0x100
// and 0x200 together and gives the same as either. 0x001 has no sentence, so only the blank line
// and the name remain. An empty label drops its colon too.
INSTANTIATE_TEST_SUITE_P (Boxes, ComposedErrorTexts, ::testing::Values (
    ComposedCase { "global_mode", [] { return Texts::globalMode ("R4Ko"); },
                   [] { return "The R4Ko " + text ("Dialog/GlobalMode1"); },
                   [] { return text ("Dialog/GlobalMode0") + "R4Ko" + text ("Dialog/GlobalMode1"); } },
    ComposedCase { "not_compatible_group", [] { return Texts::notCompatible ("Dialog/NotCompatiblePatchGroupFile", "R6", "a.r9g"); },
                   [] { return juce::String ("This patch group file cannot be used with the R6.\n\na.r9g"); },
                   [] { return "R6" + text ("Dialog/NotCompatiblePatchGroupFile") + "\n\na.r9g"; } },
    ComposedCase { "not_compatible_patch", [] { return Texts::notCompatible ("Dialog/NotCompatiblePatchFile", "L6", "b.r6p"); },
                   [] { return text ("Dialog/NotCompatiblePatchFile") + " L6.\n\nb.r6p"; },
                   [] { return "L6" + text ("Dialog/NotCompatiblePatchFile") + "\n\nb.r6p"; } },
    ComposedCase { "not_patch_file", [] { return Texts::withDetail ("Dialog/NotPatchFile", "c.txt"); },
                   [] { return juce::String ("This file is not a patch file.\n\nc.txt"); },
                   [] { return text ("Dialog/NotPatchFile") + "\n\nc.txt"; } },
    ComposedCase { "copy_patch_with_label", [] { return Texts::copyPatch ("02-3", "Loud"); },
                   [] { return text ("Error/CopyErrorPatchData1") + "\n\n02-3:Loud"; },
                   [] { return text ("Error/CopyErrorPatchData1") + "\n\n02-3:Loud"; } },
    ComposedCase { "copy_patch_without_label", [] { return Texts::copyPatch ({}, "Loud"); },
                   [] { return text ("Error/CopyErrorPatchData1") + "\n\nLoud"; },
                   [] { return text ("Error/CopyErrorPatchData1") + "\n\nLoud"; } },
    ComposedCase { "copy_type_r6_geq", [] { return Texts::copyPatchType (0x004, "Fat"); },
                   [] { return text ("Error/CopyErrorPatchData2_GEQ") + "\n\nFat"; },
                   [] { return text ("Error/CopyErrorPatchData2_GEQ") + "\n\nFat"; } },
    ComposedCase { "copy_type_r6v2_thru", [] { return Texts::copyPatchType (0x300, "Fat"); },
                   [] { return text ("Error/CopyErrorPatchData2_THRU") + "\n\nFat"; },
                   [] { return text ("Error/CopyErrorPatchData2_THRU") + "\n\nFat"; } },
    // The controller names one pedal's model: the R6Q's and the R6v2's refusal explain themselves.
    ComposedCase { "copy_type_r6q_thru", [] { return Texts::copyPatchType (0x100, "Fat"); },
                   [] { return text ("Error/CopyErrorPatchData2_THRU") + "\n\nFat"; },
                   [] { return text ("Error/CopyErrorPatchData2_THRU") + "\n\nFat"; } },
    ComposedCase { "copy_type_r6v2_alone_thru", [] { return Texts::copyPatchType (0x200, "Fat"); },
                   [] { return text ("Error/CopyErrorPatchData2_THRU") + "\n\nFat"; },
                   [] { return text ("Error/CopyErrorPatchData2_THRU") + "\n\nFat"; } },
    ComposedCase { "copy_type_r9_thru", [] { return Texts::copyPatchType (0x080, "Fat"); },
                   [] { return text ("Error/CopyErrorPatchData2_THRU") + "\n\nFat"; },
                   [] { return text ("Error/CopyErrorPatchData2_THRU") + "\n\nFat"; } },
    ComposedCase { "copy_type_l6_geq", [] { return Texts::copyPatchType (0x040, "Fat"); },
                   [] { return text ("Error/CopyErrorPatchData2_GEQ") + "\n\nFat"; },
                   [] { return text ("Error/CopyErrorPatchData2_GEQ") + "\n\nFat"; } },
    ComposedCase { "copy_type_other_model", [] { return Texts::copyPatchType (0x001, "Fat"); },
                   [] { return juce::String ("\n\nFat"); }, [] { return juce::String ("\n\nFat"); } },
    ComposedCase { "copy_group", [] { return Texts::copyPatchGroup(); },
                   [] { return text ("Error/CopyErrorPatchGroup1") + "\n" + text ("Error/CopyErrorPatchGroup2"); },
                   [] { return text ("Error/CopyErrorPatchGroup1") + "\n" + text ("Error/CopyErrorPatchGroup2"); } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (Dialogs, ErrorBoxesShowTheirTexts)
{
    // Each call below blocks until its box is answered, so the five boxes open one after another
    // and the texts are kept in the order of the calls.
    BoxScript script (pressFirst);
    UiMessages::showMidiCommunicationError();
    UiMessages::showDeviceListUpdateError();
    UiMessages::showNotPatchGroupFile ("x.r9p");
    UiMessages::showDeleteErrorUsingPatch ("[R9]Live");
    MessageTexts::load();
    UiMessages::showGlobalModeMessage ("R4Ko");
    // Five calls show a box and load() shows none. The test stops here on a wrong count, since the
    // checks below would then compare the wrong entries.
    ASSERT_EQ (script.texts.size(), 5);
    EXPECT_EQ (script.texts[0], text ("Dialog/MidiCommunicationError"));
    EXPECT_EQ (script.texts[1], text ("Menu/Error/DeviceListUpdate"));
    // The key itself is spelt this way; another spelling here would look up a different key.
    EXPECT_EQ (script.texts[2], text ("Dialog/NotPatchGropuFile") + "\n\nx.r9p");
    EXPECT_EQ (script.texts[3], text ("Error/DeleteErrorUsingPatch") + "\n\n[R9]Live");
    EXPECT_EQ (script.texts[4], Texts::globalMode ("R4Ko"));
    EXPECT_EQ (MessageTexts::getMidiCommunicationError(), text ("Dialog/MidiCommunicationError"));
    EXPECT_EQ (MessageTexts::getIllegalPatchTypeError(), text ("Dialog/IllegalPatchTypeError"));
}

// The three calls inside the hook return without a box. If the guard let one through, its box
// would run this same hook, which would ask for three more, and the test would never come to an
// end.
TEST_F (Dialogs, AGuardedBoxIsShownOnceWhileOneIsOpen)
{
    bool openDuring = false;
    BoxScript script ([&] (YDialog& box)
    {
        openDuring = UiMessages::isErrorBoxOpen();
        // A burst of failures while the first box is open: none of them shows a box.
        UiMessages::showCopyPatchGroupError();
        UiMessages::showCopyPatchTypeError (0x080, "Second");
        UiMessages::showDeleteErrorUsingPatch ("Third");
        pressFirst (box);
    });
    UiMessages::showCopyPatchTypeError (0x004, "First");
    EXPECT_EQ (script.opened, 1);
    EXPECT_TRUE (openDuring);
    EXPECT_FALSE (UiMessages::isErrorBoxOpen());

    // Once it is closed the next one shows again.
    UiMessages::showCopyPatchGroupError();
    EXPECT_EQ (script.opened, 2);
    // The second text recorded belongs to the call made after closing, which shows that the calls
    // refused earlier were dropped and not saved up for later.
    EXPECT_EQ (script.texts[1], Texts::copyPatchGroup());
}

TEST_F (Dialogs, ControllerBoxesAreTheProgramsMessageBoxes)
{
    MainWindowServices window;
    ControllerServices controller;
    installTextsAndDialogs (window, controller);
    auto dialogs = controller.createDialogs();
    bool openFlag = false;
    // The flag is overwritten by each box, so after the six calls it tells what held during the
    // last one.
    BoxScript script ([&] (YDialog& box) { openFlag = dialogs->isBoxOrChooserOpen(); pressFirst (box); });

    // The interface takes the name first and the model second, the reverse of
    // Texts::copyPatchType, which builds the expected text below.
    dialogs->showCopyPatchTypeError ("Fat", 0x004);
    dialogs->showCopyPatchError ("02-3", "Loud");
    dialogs->showCopyPatchGroupError();
    dialogs->showMidiCommunicationError();
    dialogs->showDeviceListUpdateError();
    // A transfer error arrives as a finished sentence and is shown as it is, without a key.
    dialogs->showTransferError ("Backup failed at patch 12.");
    EXPECT_TRUE (openFlag);
    EXPECT_FALSE (dialogs->isBoxOrChooserOpen());
    juce::StringArray expected;
    for (auto& t : { Texts::copyPatchType (0x004, "Fat"), Texts::copyPatch ("02-3", "Loud"), Texts::copyPatchGroup(),
                     text ("Dialog/MidiCommunicationError"), text ("Menu/Error/DeviceListUpdate"),
                     juce::String ("Backup failed at patch 12.") })
        expected.add (t);
    // Comparing the whole arrays checks the number and the order of the boxes together with their
    // texts.
    EXPECT_EQ (script.texts, expected);
}

TEST_F (Dialogs, AFailedTransfersTextsAreTheSentencesOfTheirKeys)
{
    for (auto* locale : { "C", "ja_JP.UTF-8" })
    {
        SCOPED_TRACE (locale);
        tptest::ScopedLanguage language (locale);
        // Built anew in each round, after the language is set, so nothing from the first language
        // can carry over into the second.
        ControllerServices controller;
        installTextsAndDialogs (controller);
        auto dialogs = controller.createDialogs();
        // Checked first because two missing texts would both be empty and would pass the
        // comparisons below.
        EXPECT_TRUE (text ("Dialog/MidiCommunicationError").isNotEmpty());
        EXPECT_TRUE (text ("Dialog/IllegalPatchTypeError").isNotEmpty());
        EXPECT_EQ (dialogs->getMidiCommunicationErrorText(), text ("Dialog/MidiCommunicationError"));
        EXPECT_EQ (dialogs->getIllegalPatchTypeErrorText(), text ("Dialog/IllegalPatchTypeError"));
    }
}

//==============================================================================
/** Answers every chooser with the next scripted file (an empty File cancels), keeping the requests. */
struct ChooserScript
{
    // Give at least one answer: the index is worked out from the size minus one, which wraps round
    // for an empty list. whileOpen runs while the chooser counts as open, before the answer is
    // given.
    explicit ChooserScript (std::vector<juce::File> answers, std::function<void()> whileOpen = {})
    {
        FileDialogs::setChooser ([this, answers, whileOpen] (const FileDialogs::Request& r, juce::File& result)
        {
            requests.push_back (r);
            openFlag = FileDialogs::isOpen();
            if (whileOpen)
                whileOpen();
            // The request has just been stored, so the first call reads index 0. When the answers
            // run out the last one repeats: with one answer, three requests all get that file.
            const auto answer = answers[std::min (requests.size() - 1, answers.size() - 1)];
            // On a cancel the result is left unwritten, as the tests with "/untouched" rely on.
            if (answer == juce::File())
                return false;
            result = answer;
            return true;
        });
    }
    ~ChooserScript() { FileDialogs::setChooser ({}); }

    std::vector<FileDialogs::Request> requests;
    bool openFlag = false;
};

// One path argument serves two purposes: a folder opens as it is with no name filled in, while a
// path to a file is split into its folder and its name.
TEST_F (Dialogs, ChooserStartsInTheFolderOrBesideTheFile)
{
    auto folder = tptest::makeScratchFolder ("chooser_start");
    auto file = folder.getChildFile ("Live Set.r9g");
    file.replaceWithText ("x");
    auto picked = folder.getChildFile ("picked.r9p");

    ChooserScript script ({ picked });
    juce::File result;
    EXPECT_TRUE (FileDialogs::chooseFileToOpen ({ "r9p", "r9g" }, folder.getFullPathName(), result, nullptr));
    EXPECT_EQ (result, picked);
    // The scripted answer is the same for both saves and is of no interest here; only the requests
    // that reach the chooser are checked.
    EXPECT_TRUE (FileDialogs::chooseFileToSave (result, file.getFullPathName(), "r9g", nullptr));
    EXPECT_TRUE (FileDialogs::chooseFileToSave (result, folder.getChildFile ("New.r9g").getFullPathName(), "r9g", nullptr));

    ASSERT_EQ (script.requests.size(), 3u);
    EXPECT_FALSE (script.requests[0].save);
    EXPECT_EQ (script.requests[0].folder, folder);
    EXPECT_EQ (script.requests[0].fileName, "");
    // Each extension becomes a pattern, joined by semicolons in the order given.
    EXPECT_EQ (script.requests[0].patterns, "*.r9p;*.r9g");
    EXPECT_EQ (script.requests[0].title, "YOKA Tweak&Pass");
    EXPECT_TRUE (script.requests[1].save);
    EXPECT_EQ (script.requests[1].folder, folder);
    EXPECT_EQ (script.requests[1].fileName, "Live Set.r9g");
    EXPECT_EQ (script.requests[1].patterns, "*.r9g");
    // A file that does not exist yet also opens its folder with its name filled in.
    EXPECT_EQ (script.requests[2].folder, folder);
    EXPECT_EQ (script.requests[2].fileName, "New.r9g");
    EXPECT_TRUE (script.openFlag);
}

struct SaveCase { const char* name; const char* chosen; const char* expected; };
void PrintTo (const SaveCase& c, std::ostream* os) { *os << c.name; }
class SaveChooserExtension : public Dialogs, public ::testing::WithParamInterface<SaveCase> {};

// Each case has its own scratch folder in which nothing is created, so the name with its extension
// is free and no question about overwriting may appear.
TEST_P (SaveChooserExtension, AppendsTheExtensionOnce)
{
    auto folder = tptest::makeScratchFolder (juce::String ("save_") + GetParam().name);
    ChooserScript script ({ folder.getChildFile (GetParam().chosen) });
    BoxScript boxes (pressFirst);
    juce::File result;
    ASSERT_TRUE (FileDialogs::chooseFileToSave (result, folder.getFullPathName(), "r6p", nullptr));
    EXPECT_EQ (result, folder.getChildFile (GetParam().expected));
    EXPECT_EQ (boxes.opened, 0);
}

// The extension is left alone only on an exact match. "x.R6P" differs in case and becomes
// "x.R6P.r6p", and a foreign extension is kept as part of the name, giving "x.r9p.r6p".
INSTANTIATE_TEST_SUITE_P (Names, SaveChooserExtension, ::testing::Values (
    SaveCase { "bare_name", "x", "x.r6p" },
    SaveCase { "with_extension", "x.r6p", "x.r6p" },
    SaveCase { "capital_extension", "x.R6P", "x.R6P.r6p" },
    SaveCase { "other_extension", "x.r9p", "x.r9p.r6p" }),
    [] (const auto& info) { return std::string (info.param.name); });

// The user picked "x", so the chooser could not know that "x.r6p" would be the file written. The
// question has to come afterwards, once the extension has been added.
TEST_F (Dialogs, SaveChooserAsksAgainWhenTheAppendedNameExists)
{
    auto folder = tptest::makeScratchFolder ("save_overwrite");
    auto existing = folder.getChildFile ("x.r6p");
    existing.replaceWithText ("keep me");

    for (bool replace : { false, true })
    {
        ChooserScript script ({ folder.getChildFile ("x") });
        // The first button agrees to replace the file and the second refuses.
        BoxScript boxes ([&] (YDialog& box) { clickCentre (replace ? *box.getFirstButton() : *box.getSecondButton()); });
        // A marker path: after a refusal it must still be there, which shows that the caller's
        // variable is written only on success.
        juce::File result ("/untouched");
        EXPECT_EQ (FileDialogs::chooseFileToSave (result, folder.getFullPathName(), "r6p", nullptr), replace);
        EXPECT_EQ (boxes.opened, 1);
        EXPECT_TRUE (boxes.texts[0].startsWith ("x.r6p ")) << boxes.texts[0];
        EXPECT_EQ (result, replace ? existing : juce::File ("/untouched"));
    }
    // The name as chosen exists: the chooser itself asked, nothing more is asked.
    ChooserScript script ({ existing });
    BoxScript boxes (pressFirst);
    juce::File result;
    EXPECT_TRUE (FileDialogs::chooseFileToSave (result, folder.getFullPathName(), "r6p", nullptr));
    EXPECT_EQ (boxes.opened, 0);
    // Choosing a name never touches the file, even after the user agreed to replace it; writing is
    // left to the caller.
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
}

TEST_F (Dialogs, ACancelledChooserAnswersFalseAndHoldsTheMainWindowWhileOpen)
{
    TestMainWindow main;
    int clicksInside = -1;
    bool held = false;
    // The empty File cancels the chooser, but the callback runs first, while the main window
    // should be held.
    ChooserScript script ({ juce::File() }, [&]
    {
        held = ApplicationModal::isHeld (main);
        clickCentre (main.button);
        clicksInside = main.clicks;
    });
    juce::File result ("/untouched");
    EXPECT_FALSE (FileDialogs::chooseFileToOpen ({ "r6p" }, {}, result, &main));
    EXPECT_EQ (result, juce::File ("/untouched"));
    EXPECT_TRUE (held);
    // The click sent during the chooser must be lost and not kept for later: the click after
    // closing brings the count to 1, not 2.
    EXPECT_EQ (clicksInside, 0);
    EXPECT_FALSE (FileDialogs::isOpen());
    clickCentre (main.button);
    EXPECT_EQ (main.clicks, 1);
}

// Runs the same content twice, first in a window that cannot be closed by the user and then at a
// fixed position where escape closes it.
TEST_F (Dialogs, DialogWindowsRunTheirContentModally)
{
    TestMainWindow main;
    // The content belongs to the test, not to the window that shows it, so each run must hand it
    // back.
    juce::Component content;
    content.setSize (120, 60);
    int opened = 0;
    juce::Rectangle<int> bounds;
    bool closeButtonShown = true, held = false;

    YDialogWindow::setOpenedHook ([&] (YDialogWindow& window)
    {
        ++opened;
        bounds = window.getBounds();
        closeButtonShown = window.getCloseButton() != nullptr;
        held = ApplicationModal::isHeld (main);
        // Not closeable: escape and the close key leave it open; the content ends it.
        window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        window.getPeer()->handleUserClosingWindow();
        EXPECT_TRUE (window.isCurrentlyModal());
        EXPECT_TRUE (window.isVisible());
        // The value given here is what runModal returns. Nothing else ends this window, as the
        // checks above have shown.
        window.exitModalState (-1);
    });
    EXPECT_EQ (YDialogWindow::runModal (false, "Store?", &content), -1);
    EXPECT_FALSE (closeButtonShown);
    EXPECT_TRUE (held);
    // Only the horizontal centre is compared: the dialog lies centred over the main window from
    // left to right.
    EXPECT_EQ (bounds.getCentre().getX(), main.getBounds().getCentre().getX());
    // The content must have no parent once the window has gone, or it could not be shown again by
    // the next call.
    EXPECT_EQ (content.getParentComponent(), nullptr);

    YDialogWindow::setOpenedHook ([&] (YDialogWindow& window)
    {
        ++opened;
        bounds = window.getBounds();
        window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    });
    // Escape ends this one, and 0 is the result of closing without an answer.
    EXPECT_EQ (YDialogWindow::runModalAt (&content, 400, 300), 0);
    // TearDown clears the hooks of YDialog and FileDialogs but not this one, and it captures
    // locals by reference, so it has to be cleared before the test returns.
    YDialogWindow::setOpenedHook ({});
    EXPECT_EQ (opened, 2);
    EXPECT_EQ (bounds.getPosition(), juce::Point<int> (400, 300));
    EXPECT_FALSE (ApplicationModal::isHeld (main));
    clickCentre (main.button);
    EXPECT_EQ (main.clicks, 1);
}

//==============================================================================
/** Runs the tempo dialog as the title bar does and presses OK from inside its loop. */
int runTempoDialog (SP_Bpm& panel, std::function<void (juce::Component& window)> whileOpen = {})
{
    // The window is built around the panel, so the panel needs its size before runModal is called.
    panel.setBounds (0, 0, 250, 110);
    // runModal blocks, so the click is posted beforehand and is delivered once the dialog's own
    // loop runs.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SP_Bpm> (&panel), whileOpen]
    {
        if (safe == nullptr)
            return;
        // isShowing is also true for a window opened through YDialogWindow, not just for message
        // boxes.
        EXPECT_TRUE (YDialog::isShowing());
        // While the dialog runs, the panel's parent is the window, which is what the screenshots
        // need.
        if (whileOpen)
            whileOpen (*safe->getParentComponent());
        clickCentre (safe->getOkButton());
    });
    return YDialogWindow::runModal (false, "BPM", &panel);
}

struct TempoCase { const char* name; int start; int shown; };
void PrintTo (const TempoCase& c, std::ostream* os) { *os << c.name; }
class TempoDialog : public Dialogs, public ::testing::WithParamInterface<TempoCase> {};

// The value is limited on construction, before anything is shown. Pressing OK returns 0 and leaves
// it as it was, and the panel, which belongs to the test, comes back without a parent.
TEST_P (TempoDialog, ClampsTheTempoToItsRange)
{
    SP_Bpm panel (GetParam().start);
    EXPECT_EQ (panel.getTempo(), GetParam().shown);
    EXPECT_EQ (runTempoDialog (panel), 0);
    EXPECT_EQ (panel.getTempo(), GetParam().shown);
    EXPECT_EQ (panel.getParentComponent(), nullptr);
}

// The range is 40 to 250 with both ends included: 12 rises to 40, 999 falls to 250, and 40 and 250
// themselves stay.
INSTANTIATE_TEST_SUITE_P (Tempos, TempoDialog, ::testing::Values (
    TempoCase { "below_range", 12, 40 },
    TempoCase { "lowest", 40, 40 },
    TempoCase { "inside", 133, 133 },
    TempoCase { "highest", 250, 250 },
    TempoCase { "above_range", 999, 250 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (Dialogs, TempoDialogLayoutAndCaption)
{
    SP_Bpm panel (120);
    // The layout is already in place after construction, without setBounds. On a panel 250 wide
    // the slider leaves 30 pixels free on either side.
    EXPECT_EQ (panel.getSlider().getBounds(), juce::Rectangle<int> (30, 20, 190, 25));
    EXPECT_EQ (panel.getSlider().getMinimum(), 40.0);
    EXPECT_EQ (panel.getSlider().getMaximum(), 250.0);
    EXPECT_EQ (panel.getOkButton().getBounds(), juce::Rectangle<int> (97, 72, 64, 19));
    EXPECT_FALSE (panel.getOkButton().getWantsKeyboardFocus());
    EXPECT_EQ (panel.getOkButton().getButtonText(), text ("DialogButtons/Bpm"));

    // Message files without a label for the tempo dialog: the button reads "OK".
    auto install = tptest::makeScratchFolder ("install_without_bpm");
    auto localize = install.getChildFile ("Localize");
    localize.createDirectory();
    // A small but complete message file: it has a font and another button label, so only the tempo
    // label is missing. It is written before ScopedLanguage is pointed at the folder.
    localize.getChildFile ("language_data_en.xml").replaceWithText (
        "<M><BasicFont><Platform type=\"Win\">DejaVu Sans</Platform></BasicFont>"
        "<Message><DialogButtons><Cancel>Cancel</Cancel></DialogButtons></Message></M>");
    tptest::ScopedLanguage bare ("C", install.getFullPathName());
    SP_Bpm fallback (120);
    EXPECT_EQ (fallback.getOkButton().getButtonText(), "OK");
}

TEST_F (Dialogs, ALongCaptionStaysOnOneLineSqueezed)
{
    QVDialogButton button ("DialogCancel");
    button.setBuiltinImages ("DialogButton_Normal", "DialogButton_Over", "DialogButton_Over");
    button.setBounds (0, 0, 64, 19);
    const auto font = LocalizeManager::getInstance()->getFont ("Dialog/Other");

    // A caption wider than the 52 pixels inside the button, but not wider than 52 / 0.7.
    juce::String caption;
    // Text widths depend on the fonts installed, so the caption is picked by measuring. 52 / 0.7
    // is about 74, and the limits of 56 and 72 keep clear of both ends: the caption surely needs
    // squeezing, yet need not be squeezed beyond 0.7.
    for (auto* candidate : { "Overwrite", "Disconnect", "Initialize", "Overwrite all", "Replace them" })
        if (font.getStringWidthFloat (candidate) > 56.0f && font.getStringWidthFloat (candidate) < 72.0f)
            caption = candidate;
    // If no candidate fits the font in use, the test stops here, since a caption that needs no
    // squeezing would prove nothing.
    ASSERT_TRUE (caption.isNotEmpty());
    button.setButtonText (caption);

    auto picture = button.createComponentSnapshot (button.getLocalBounds(), false);
    // The edges start turned inside out. If no dark pixel is found, right stays below left and the
    // assertion after the loops reports a missing caption.
    int left = 64, right = -1, top = 19, bottom = -1;
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 64; ++x)
            if (const auto p = picture.getPixelAt (x, y); p.getAlpha() > 200 && p.getBrightness() < 0.25f)
            {
                left = juce::jmin (left, x); right = juce::jmax (right, x);
                top = juce::jmin (top, y); bottom = juce::jmax (bottom, y);
            }
    ASSERT_GE (right, left) << "no caption drawn";
    // The rim is not dark; the dark pixels are the caption: one line, squeezed into the button.
    EXPECT_LE (right - left + 1, 53);
    // The text may be squeezed to 0.7 of its width and no further. A caption 60 wide must cover at
    // least 42 - 3 = 39 pixels, the 3 allowing for space at the edges of the letters.
    EXPECT_GE (right - left + 1, (int) (0.7f * font.getStringWidthFloat (caption)) - 3);
    // A caption broken over two lines would be clearly taller than one font height plus 2.
    EXPECT_LE (bottom - top + 1, (int) font.getHeight() + 2);
    tptest::saveScreenshot (picture, "dialog_button_squeezed_caption");
}

//==============================================================================
TEST_F (Dialogs, ScreenshotsOfMessageBoxesAndTheTempoDialog)
{
    TestMainWindow main;
    // Returns a hook that takes its own copy of the name, since it runs later, from inside the
    // box's loop.
    auto snap = [&] (const juce::String& name)
    {
        return [name] (YDialog& box)
        {
            auto* window = box.getParentComponent();
            ASSERT_NE (window, nullptr);
            // Gives the box 50 ms to be drawn before its picture is taken. The button is pressed
            // last, because the window is needed until then.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            EXPECT_TRUE (tptest::saveScreenshot (pictureOf (*window), name));
            // The window around the box adds a border of one pixel on each side.
            EXPECT_EQ (window->getWidth(), box.getWidth() + 2);
            pressFirst (box);
        };
    };
    {
        BoxScript script (snap ("message_box_en_confirm"));
        YDialog::showConfirm (MessageTexts::buttonsForDialog (7), MessageTexts::forDialog (7));
    }
    {
        BoxScript script (snap ("message_box_en_error"));
        UiMessages::showNotCompatiblePatchGroupFile ("R6", "Live Set.r9g");
    }
    {
        BoxScript script (snap ("message_box_en_long"));
        UiMessages::showCopyPatchError ("02-3", "Loud Lead");
    }
    // A failed restore: its error, then what the User Area shows.
    auto restoreFailure = [&] (const juce::String& language)
    {
        // Called again for each language, after the language is set, so that
        // getMidiCommunicationError gives the sentence that belongs in the picture.
        MessageTexts::load();
        {
            BoxScript script (snap ("message_box_" + language + "_transfer_error"));
            YDialog::showMessage (MessageTexts::getMidiCommunicationError());
        }
        for (auto* key : { "RestoreFailed_AreaReadAgain", "RestoreFailed_AreaAsWritten" })
        {
            // The part after the underscore names the picture: "RestoreFailed_AreaReadAgain" in
            // English is saved as "message_box_en_AreaReadAgain".
            BoxScript script (snap ("message_box_" + language + "_" + juce::String (key).fromFirstOccurrenceOf ("_", false, false)));
            // The pointer from toRawUTF8 belongs to a temporary string, which lives until the
            // whole statement is done, so it may be used in this call but not kept.
            YDialog::showMessage (text ((juce::String ("Dialog/") + key).toRawUTF8()));
        }
    };
    restoreFailure ("en");
    {
        // This block bounds the Japanese part: when it ends the fixture's English applies again,
        // which the last tempo dialog needs.
        tptest::ScopedLanguage japanese ("ja_JP.UTF-8");
        restoreFailure ("jp");
        {
            BoxScript script (snap ("message_box_jp_confirm"));
            YDialog::showConfirm (MessageTexts::buttonsForDialog (5), MessageTexts::forDialog (5));
        }
        {
            BoxScript script (snap ("message_box_jp_error"));
            UiMessages::showNotCompatiblePatchGroupFile ("R6", "Live Set.r9g");
        }
        {
            BoxScript script (snap ("message_box_jp_long"));
            UiMessages::showCopyPatchError ("02-3", "Loud Lead");
        }
        SP_Bpm panel (133);
        runTempoDialog (panel, [] (juce::Component& window)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            EXPECT_TRUE (tptest::saveScreenshot (pictureOf (window), "tempo_dialog_jp"));
        });
    }
    SP_Bpm panel (96);
    runTempoDialog (panel, [] (juce::Component& window)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_TRUE (tptest::saveScreenshot (pictureOf (window), "tempo_dialog_en"));
    });
    // Looks for a few of the pictures on disk under their expected names, in addition to the
    // result that saveScreenshot gave for each.
    for (auto* name : { "message_box_en_confirm", "message_box_jp_confirm", "tempo_dialog_en" })
        EXPECT_TRUE (tptest::screenshotFolder().getChildFile (juce::String (name) + ".png").existsAsFile());
}
} // namespace
