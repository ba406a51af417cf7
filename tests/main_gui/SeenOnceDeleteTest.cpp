// A delete of a PC group asked in the program's own message box, with the keys and clicks going
// through the windows as the window system delivers them: the orders of events a user met once
// (a Return, an ask cancelled with Escape, then an ask answered with Delete) delete the group the
// second ask names, every time.
#include "LibraryTreeFixture.h"

#include "guiservices/MessageTexts.h"
#include "shell/TextAndDialogWiring.h"
#include "support/WindowInput.h"

namespace tptree
{
namespace
{
/** The tree over a library of groups, with the controller's real message boxes (not the
    counting stand-in of the other tree tests). */
class SeenOnceDelete : public LibraryTreeFixture
{
protected:
    void startWithRealBoxes (int groups)
    {
        const auto a = libtest::makeFolderIn (library, "A");
        for (int i = 0; i < groups; ++i)
            libtest::writeGroupFile (a, "Set" + juce::String (i) + ".r6a", kModelR6, "Set" + juce::String (i));
        writeShownModels();
        changeServices = [] (ControllerServices& s) { installTextsAndDialogs (s); };
        startArea ({ "R6" });
        main->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        main->setVisible (true);
        settle();
        openAll();
    }

    /** A key to the main window as the window system delivers it: to the focused component. */
    void keyToMain (int keyCode)
    {
        ASSERT_NE (main->getPeer(), nullptr);
        main->getPeer()->handleKeyPress (juce::KeyPress (keyCode));
        drain();
    }

    static void clickThroughWindow (juce::Component& target)
    {
        ASSERT_TRUE (tptest::clickThroughWindow (target));
    }
};

/** What the user does in each box that opens, in order. */
enum class Answer { escape, returnKey, clickDelete, clickCancel, returnThenEscape };

struct OrderCase
{
    const char* name;
    std::vector<int> keysBefore;        // to the main window before the first ask
    std::vector<Answer> answers;        // one per ask, each ask made by the Delete key
    bool deleted;
};
void PrintTo (const OrderCase& c, std::ostream* os) { *os << c.name; }

class SeenOnceDeleteOrders : public SeenOnceDelete, public ::testing::WithParamInterface<OrderCase> {};
} // namespace

TEST_P (SeenOnceDeleteOrders, TheLastAskDecides)
{
    const auto& c = GetParam();
    startWithRealBoxes (10);
    ASSERT_TRUE (YDialog::isShowing() == false);

    // The same order again and again, on one group after another: a race would show in one.
    for (int round = 0; round < 10; ++round)
    {
        const auto name = "A/Set" + juce::String (round) + ".r6a";
        SCOPED_TRACE (name);
        ASSERT_NE (item (name), nullptr);
        press (item (name));
        ASSERT_TRUE (tree().hasKeyboardFocus (true)) << "the click left the tree without the focus";

        for (int k : c.keysBefore)
            keyToMain (k);

        size_t ask = 0;
        juce::StringArray texts;
        YDialog::setOpenedHook ([&] (YDialog& box)
        {
            texts.add (box.getText());
            const auto answer = c.answers[juce::jmin (ask++, c.answers.size() - 1)];
            auto* window = box.getTopLevelComponent();
            switch (answer)
            {
                case Answer::escape:      window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)); break;
                case Answer::returnKey:   window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey)); break;
                case Answer::clickDelete: clickThroughWindow (*box.getFirstButton()); break;
                case Answer::clickCancel: clickThroughWindow (*box.getSecondButton()); break;
                case Answer::returnThenEscape:
                    window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
                    window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                    break;
            }
        });
        for (size_t i = 0; i < c.answers.size(); ++i)
        {
            // The Delete key on the tree, wherever the focus went after the box before.
            if (! tree().hasKeyboardFocus (true))
                press (item (name) != nullptr ? item (name) : tree().getPCRoot());
            keyToMain (juce::KeyPress::deleteKey);
        }
        YDialog::setOpenedHook ({});

        EXPECT_EQ ((int) ask, (int) c.answers.size()) << "not every Delete asked";
        for (auto& t : texts)
            EXPECT_EQ (t, MessageTexts::forDialog (6));
        EXPECT_EQ (! library.getChildFile (name).exists(), c.deleted);
        EXPECT_EQ (item (name) == nullptr, c.deleted);
        EXPECT_FALSE (YDialog::isShowing());
    }
}

INSTANTIATE_TEST_SUITE_P (Orders, SeenOnceDeleteOrders, ::testing::Values (
    OrderCase { "return_then_escaped_ask_then_delete", { juce::KeyPress::returnKey }, { Answer::escape, Answer::clickDelete }, true },
    OrderCase { "return_in_the_ask_deletes_and_the_escape_after_it_is_lost", {}, { Answer::returnThenEscape }, true },
    OrderCase { "escaped_ask_then_return", { juce::KeyPress::returnKey }, { Answer::escape, Answer::returnKey }, true },
    OrderCase { "cancelled_then_escaped_then_delete", {}, { Answer::clickCancel, Answer::escape, Answer::clickDelete }, true },
    OrderCase { "escaped_twice", { juce::KeyPress::returnKey }, { Answer::escape, Answer::escape }, false }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace tptree
