// A ladder tile's name editor on the desktop, where it has the keyboard focus: how long each
// family's names may grow, the characters it takes, and which endings tell the view.
#include "base/ModelTables.h"
#include "support/Screenshots.h"
#include "views/LaderChartListeners.h"
#include "views/LaderchartComponentModels.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace T913;

// Opens the name editor of a single ladder tile in a real desktop window, types into it key by key
// and ends it by Return, Escape, loss of focus or cancelRename. This listener notes every call it
// gets as text, so a test can compare the whole list and catch a missing, doubled or unexpected
// call alike. The fixture's open has to come first, as it builds the tile and waits for the focus;
// type and press then work on the open editor.
struct RecordingView : LaderChartLabelListener
{
    // The text is taken from the label during the call, so the record shows the name a listener
    // finds at that moment.
    void labelNameEdited (LaderchartLabel* l) override                             { calls.add ("edited:" + l->getText()); }
    void labelMouseDown (LaderchartLabel*, const juce::MouseEvent&) override       { calls.add ("down"); }
    void labelMouseUp (LaderchartLabel*, const juce::MouseEvent&) override         { calls.add ("up"); }
    void labelDoubleClicked (LaderchartLabel*, const juce::MouseEvent&) override   { calls.add ("double"); }
    void labelMouseDrag (LaderchartLabel*, const juce::MouseEvent&) override       { calls.add ("drag"); }
    juce::StringArray calls;
};

/** Runs the message loop until the condition holds; false after two seconds. */
bool waitFor (const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounter() + 2000;
    // The condition is tested before messages are run, so one that already holds returns at once.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        // Focus and window events arrive through the message loop. A plain sleep would keep them
        // from ever being delivered.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

/** A window with one tile of the model, its name editor open with the keyboard focus, and a
    button that can take the focus away. */
class NameEditor : public ::testing::Test
{
protected:
    void open (juce::uint32 modelFlags, const juce::String& name)
    {
        PatchData patch;
        patch.modelFlags = modelFlags;
        patch.editBuf.name = name;
        tile = createLaderchartComponent (modelFlags, patch, nullptr);
        ASSERT_NE (tile, nullptr);
        // The listener is set before the rename starts, so no call of the editing can be missed.
        tile->setLabelListener (&view);
        tile->setTopLeftPosition (10, 10);
        window.setBounds (300, 200, 200, 140);
        window.addAndMakeVisible (*tile);
        other.setBounds (120, 10, 60, 24);
        // A component that does not want the keyboard focus could not take it from the editor when
        // a test asks it to.
        other.setWantsKeyboardFocus (true);
        window.addAndMakeVisible (other);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);
        window.toFront (true);
        // A component can hold the keyboard focus only while it is showing, so the rename waits
        // for the window.
        ASSERT_TRUE (waitFor ([this] { return window.getPeer() != nullptr && window.isShowing(); }));

        tile->startRename();
        ASSERT_TRUE (tile->isRenaming());
        // Without the focus the test of losing it would prove nothing, so a failure to get it is
        // reported here.
        ASSERT_TRUE (waitFor ([this] { return editor() != nullptr && editor()->hasKeyboardFocus (false); }))
            << "the name editor never got the keyboard focus";
    }

    void TearDown() override
    {
        window.removeFromDesktop();
    }

    // Null while no name is being edited, so it is only for use between open and the end of the
    // rename.
    juce::TextEditor* editor()      { return tile->getLabel().getCurrentTextEditor(); }

    /** Types over the whole old name, as a user who starts typing at once does. */
    void type (const juce::String& text)
    {
        // With everything selected, the first character typed replaces the old name.
        editor()->selectAll();
        // Single key presses take the path of real typing, where the length limit and the refused
        // characters apply. The key code is 0 because only the character matters.
        for (auto c : text)
            editor()->keyPressed (juce::KeyPress (0, juce::ModifierKeys(), c));
    }

    void press (int key)
    {
        editor()->keyPressed (juce::KeyPress (key));
        ASSERT_TRUE (waitFor ([this] { return ! tile->isRenaming(); }));
    }

    juce::Component window;
    juce::TextButton other { "other" };
    std::unique_ptr<LaderchartComponent> tile;
    RecordingView view;
};

struct TypeCase { const char* name; juce::uint32 flags; const char* typed; const char* shown; };   // typed: UTF-8
void PrintTo (const TypeCase& c, std::ostream* os) { *os << c.name; }

class NameEditorTyping : public NameEditor, public ::testing::WithParamInterface<TypeCase> {};

TEST_P (NameEditorTyping, TakesTheFamilysLengthAndThePatchNameCharacters)
{
    const auto& c = GetParam();
    open (c.flags, "Old");
    type (juce::String::fromUTF8 (c.typed));
    // Checked before Return, which shows that the limit works during typing and not only on the
    // commit.
    EXPECT_EQ (editor()->getText(), c.shown);
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (tile->getPatchName(), c.shown);
    EXPECT_EQ (tile->getPatchData().editBuf.name, c.shown);
    // Exactly one call: a second "edited" or any mouse call would make the lists differ.
    EXPECT_EQ (view.calls, juce::StringArray ("edited:" + juce::String (c.shown)));
}

// Eleven letters go one past the longer limit of 10 and three past the shorter one of 8. In the
// last row the literal is split because a hex escape swallows every hex digit that follows, and
// both "a" and "b" are hex digits. The backslash in it is refused too.
INSTANTIATE_TEST_SUITE_P (Families, NameEditorTyping, ::testing::Values (
    TypeCase { "r6_eleven_stop_at_ten", kModelR6, "ABCDEFGHIJK", "ABCDEFGHIJ" },
    TypeCase { "l6_eleven_stop_at_ten", kModelL6, "ABCDEFGHIJK", "ABCDEFGHIJ" },
    TypeCase { "r9_eleven_stop_at_ten", kModelR9, "ABCDEFGHIJK", "ABCDEFGHIJ" },
    TypeCase { "r6v2_eleven_stop_at_ten", kModelR6v2, "ABCDEFGHIJK", "ABCDEFGHIJ" },
    TypeCase { "r4ko_eleven_stop_at_eight", kModelR4Ko, "ABCDEFGHIJK", "ABCDEFGH" },
    TypeCase { "artist_eleven_stop_at_eight", kModelR48Te, "ABCDEFGHIJK", "ABCDEFGH" },
    TypeCase { "quote_and_colon_refused", kModelR6, "a\"b:c", "abc" },
    TypeCase { "every_other_sign_taken", kModelR9, "!#$%&'()+,", "!#$%&'()+," },
    TypeCase { "blanks_and_brackets_taken", kModelR9, "a b[c]{d}~", "a b[c]{d}~" },
    TypeCase { "letters_past_ascii_refused", kModelR6, "\xc3\xa9" "a\xe3\x81\x82" "b\\c", "abc" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (NameEditor, ReturnWithoutAChangeTellsNothing)
{
    open (kModelR6, "Same");
    press (juce::KeyPress::returnKey);
    EXPECT_TRUE (view.calls.isEmpty());
    EXPECT_EQ (tile->getPatchName(), "Same");
}

TEST_F (NameEditor, RetypingTheSameNameTellsNothing)
{
    open (kModelR9, "Same");
    // The editor's text was replaced, but the result equals the old name, and that comparison is
    // what decides whether the listener is told.
    type ("Same");
    press (juce::KeyPress::returnKey);
    EXPECT_TRUE (view.calls.isEmpty());
}

TEST_F (NameEditor, EscapeThrowsTheTypedNameAway)
{
    open (kModelR6, "Old");
    type ("New");
    press (juce::KeyPress::escapeKey);
    EXPECT_TRUE (view.calls.isEmpty());
    EXPECT_EQ (tile->getPatchName(), "Old");
    EXPECT_EQ (tile->getPatchData().editBuf.name, "Old");
}

TEST_F (NameEditor, LosingTheFocusCommitsAsReturnDoes)
{
    open (kModelL6, "Old");
    type ("New");
    // Nothing is pressed in the editor; moving the focus away is what ends it.
    other.grabKeyboardFocus();
    ASSERT_TRUE (waitFor ([this] { return ! tile->isRenaming(); }));
    EXPECT_EQ (view.calls, juce::StringArray ("edited:New"));
    EXPECT_EQ (tile->getPatchData().editBuf.name, "New");
}

TEST_F (NameEditor, CancelRenameDiscardsAndTellsNothing)
{
    open (kModelR4Ko, "Old");
    type ("Typed");
    tile->cancelRename();
    // No wait is needed here: the rename has ended by the time cancelRename returns.
    EXPECT_FALSE (tile->isRenaming());
    EXPECT_EQ (tile->getPatchName(), "Old");
    EXPECT_TRUE (view.calls.isEmpty());
}

TEST_F (NameEditor, OpenEditorLooksLikeTheTile)
{
    open (kModelR9, "Old");
    type ("Lead Solo");
    // The snapshot covers the whole window and the tile sits at (10, 10), so the pixel read below
    // is (8, 100) within the tile. Its alpha is set to full so that only the colour counts.
    auto picture = window.createComponentSnapshot (window.getLocalBounds());
    EXPECT_TRUE (tptest::saveScreenshot (picture, "laderchart_name_editor"));
    // The editor's own dark blue fills the name strip.
    EXPECT_EQ (picture.getPixelAt (10 + 8, 10 + 100).withAlpha ((juce::uint8) 255), juce::Colour (0, 30, 60));
}
} // namespace
