// The views' small widgets on the desktop: the edit label's in-place editor and the scroll bar
// that leaves the wheel to its owner.
#include "views/widgets/ModalEditLabel.h"
#include "views/widgets/ScrollBarEx.h"

#include <gtest/gtest.h>

namespace
{
/** Writes what the label asks, in order; refuses texts that start with "x". */
struct RecordingOwner : ModalEditLabelListener
{
    bool textChangeRequested (ModalEditLabel*, const juce::String& t) override
    {
        // The call is noted before the answer is given, so a refused text still shows up in the
        // list.
        calls.add ("change:" + t);
        return ! t.startsWith ("x");
    }
    void editFinished (ModalEditLabel*) override       { calls.add ("finished"); }
    void returnKeyPressed (ModalEditLabel*) override   { calls.add ("return"); }
    juce::StringArray calls;
};

// Runs the message loop for 40 ms so that work posted by the label or the window system is done
// before a test checks the result.
void drain()   { juce::MessageManager::getInstance()->runDispatchLoopUntil (40); }

/** A "table" window with a label that sticks out past its right edge. */
class EditLabel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setBounds (200, 200, 200, 60);
        table.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        table.setVisible (true);
        // The label spans x 150 to 270 in a table 200 wide, so 70 pixels are clipped until it gets
        // a window of its own.
        label.setBounds (150, 20, 120, 20);
        label.listener = &owner;
        table.addAndMakeVisible (label);
        drain();
    }

    void TearDown() override
    {
        table.removeFromDesktop();
    }

    // Call this only while an edit is open, as the reference is taken from the label's current
    // editor. It is fetched anew each time because every edit may bring another editor.
    juce::TextEditor& editor()
    {
        auto* ed = label.getCurrentTextEditor();
        EXPECT_NE (ed, nullptr);
        return *ed;
    }

    // Sends one key press per character, so the text takes the path of real typing, including
    // whatever the editor filters. Selecting all first makes the first accepted character replace
    // the old text; an empty string would leave the old text in place.
    void type (const juce::String& text)
    {
        auto& ed = editor();
        ed.selectAll();
        for (auto c : text)
            ed.keyPressed (juce::KeyPress (0, juce::ModifierKeys(), c));
    }

    // Return and Escape close the editor, so the loop is drained here and callers can check the
    // label at once.
    void press (int key)     { editor().keyPressed (juce::KeyPress (key)); drain(); }

    juce::Component table;
    ModalEditLabel label { "name", "Clean", 2, 5 };
    RecordingOwner owner;
};

TEST_F (EditLabel, EditsAboveTheTableAndGoesBackAtItsBoundsOnReturn)
{
    EXPECT_EQ (label.getColumn(), 2);
    EXPECT_EQ (label.getRow(), 5);
    // Kept in screen coordinates, because the label's own bounds change meaning once it has no
    // parent.
    const auto onScreen = label.getScreenBounds();

    label.startEditing();
    EXPECT_TRUE (label.isEditing());
    EXPECT_TRUE (label.isOnDesktop());
    EXPECT_EQ (label.getParentComponent(), nullptr);
    // Same place on screen, but no longer clipped by the table's right edge.
    EXPECT_EQ (label.getScreenBounds(), onScreen);
    EXPECT_EQ (editor().getWidth(), label.getWidth());

    type ("Bright Lead");
    press (juce::KeyPress::returnKey);

    EXPECT_FALSE (label.isOnDesktop());
    EXPECT_EQ (label.getParentComponent(), &table);
    // Relative to the table again, exactly as SetUp placed it.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (150, 20, 120, 20));
    EXPECT_FALSE (label.isEditing());
    EXPECT_EQ (label.getText(), "Bright Lead");
    // The owner is asked about the text first, then told that the edit is over, and hears of the
    // key last.
    EXPECT_EQ (owner.calls, juce::StringArray ({ "change:Bright Lead", "finished", "return" }));
}

struct TypingCase { const char* name; int maximumLength; const char* typed; const char* expected; };
// Makes a failing case print its name instead of its raw bytes.
void PrintTo (const TypingCase& c, std::ostream* os) { *os << c.name; }
class EditLabelTyping : public EditLabel, public ::testing::WithParamInterface<TypingCase> {};

TEST_P (EditLabelTyping, TakesOnlyAllowedCharactersUpToTheMaximum)
{
    const auto& c = GetParam();
    label.maximumLength = c.maximumLength;
    label.startEditing();
    type (c.typed);
    press (juce::KeyPress::returnKey);
    // The owner must accept the text for this to hold, so no case may leave a result that starts
    // with a small "x".
    EXPECT_EQ (label.getText(), juce::String (c.expected));
}

// The set of signs is exactly 24 characters long with its leading "a", so the space and the "z"
// after it fall to the limit. The last case types 19 characters, of which the nine signs are
// dropped and ten letters stay. Names become part of the test names, so they must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Names, EditLabelTyping, ::testing::Values (
    TypingCase { "twenty_four_fit", 24, "ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVWX" },
    TypingCase { "the_twenty_fifth_is_dropped", 24, "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWX" },
    TypingCase { "no_limit", 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123" },
    TypingCase { "signs_of_the_set", 24, "a!#$%&'()+,-.;=@[]^_`{}~ z", "a!#$%&'()+,-.;=@[]^_`{}~" },
    TypingCase { "signs_outside_the_set_are_dropped", 24, "A*B/C\\D\"E:F<G>H?I|J", "ABCDEFGHIJ" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (EditLabel, EscapeKeepsTheTextAndAsksNobody)
{
    label.startEditing();
    type ("Dirty");
    press (juce::KeyPress::escapeKey);
    EXPECT_EQ (label.getText(), "Clean");
    EXPECT_EQ (label.getParentComponent(), &table);
    // The owner still hears that the edit ended, but no text is offered and no Return is reported.
    EXPECT_EQ (owner.calls, juce::StringArray ({ "finished" }));
}

TEST_F (EditLabel, ReturnWithTheSameTextOnlyFinishes)
{
    label.startEditing();
    press (juce::KeyPress::returnKey);
    // The unchanged "Clean" is not offered to the owner, yet the Return key is still passed on.
    EXPECT_EQ (owner.calls, juce::StringArray ({ "finished", "return" }));
}

TEST_F (EditLabel, ARefusedTextShowsTheOldOneAgain)
{
    label.startEditing();
    type ("xRefused");
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (label.getText(), "Clean");
    EXPECT_EQ (owner.calls, juce::StringArray ({ "change:xRefused", "finished", "return" }));
}

/** What comes before the window system tells the open editor of input meant for something
    else: the editor is modal, and the X11 window system also says so whenever the owner's window
    is configured (restacked, framed and placed by the window manager, dragged), resized or
    hidden. */
struct ModalAttemptCase
{
    const char* name;
    bool buttonHeld;
    juce::Point<int> windowMovesBy;
    // Added to the width only; the height stays as it is.
    int windowGrowsBy;
    bool windowHidden;
    bool endsTheEdit;
};
void PrintTo (const ModalAttemptCase& c, std::ostream* os) { *os << c.name; }
class EditLabelModalAttempt : public EditLabel, public ::testing::WithParamInterface<ModalAttemptCase> {};

TEST_P (EditLabelModalAttempt, EndsTheEditOnlyForAPressOrAWindowThatChangedItsSizeOrWent)
{
    const auto& c = GetParam();
    label.startEditing();
    ASSERT_TRUE (label.isEditing());
    type ("Dirty");
    // Taken before the window changes, so that the move can be added to it below.
    const auto editorOnScreen = label.getScreenBounds();

    // Growth is spread around the centre: 40 more pixels take the table from x 200, width 200 to x
    // 180, width 240. With no growth only the move remains, for example from (200, 200) to (201,
    // 220).
    table.setBounds (table.getBounds().translated (c.windowMovesBy.x, c.windowMovesBy.y).withSizeKeepingCentre (
        table.getWidth() + c.windowGrowsBy, table.getHeight()));
    if (c.windowHidden)
        table.setVisible (false);
    // The modifiers are global state, so they are faked only around the call and put back before
    // the loop runs; otherwise later events and tests would see a held button.
    const auto heldBefore = juce::ModifierKeys::currentModifiers;
    if (c.buttonHeld)
        juce::ModifierKeys::currentModifiers = heldBefore.withFlags (juce::ModifierKeys::leftButtonModifier);
    // Stands in for the window system's notice. The call goes through the base class, where the
    // method is public.
    static_cast<juce::Component&> (label).inputAttemptWhenModal();
    juce::ModifierKeys::currentModifiers = heldBefore;
    drain();

    if (c.endsTheEdit)
    {
        // As Escape: the typed text is thrown away and the label is back in its table.
        EXPECT_FALSE (label.isEditing());
        EXPECT_EQ (label.getParentComponent(), &table);
        EXPECT_EQ (label.getText(), "Clean");
        EXPECT_EQ (owner.calls, juce::StringArray ({ "finished" }));
    }
    else
    {
        // An assertion, because the checks below need an open editor.
        ASSERT_TRUE (label.isEditing());
        EXPECT_TRUE (label.isOnDesktop());
        EXPECT_EQ (editor().getText(), "Dirty");
        // The floating editor went with the window.
        EXPECT_EQ (label.getScreenBounds(), editorOnScreen + c.windowMovesBy);
        EXPECT_TRUE (owner.calls.isEmpty());
        // Closes the edit that survived, so the label is back in its table before TearDown removes
        // the window.
        press (juce::KeyPress::escapeKey);
    }
}

INSTANTIATE_TEST_SUITE_P (Causes, EditLabelModalAttempt, ::testing::Values (
    ModalAttemptCase { "window_configured_in_place", false, {}, 0, false, false },
    ModalAttemptCase { "window_framed_and_moved", false, { 1, 20 }, 0, false, false },
    ModalAttemptCase { "press_elsewhere", true, {}, 0, false, true },
    ModalAttemptCase { "window_resized", false, {}, 40, false, true },
    ModalAttemptCase { "window_hidden", false, {}, 0, true, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (EditLabel, ADoubleClickOpensTheEditorAndAPressGoesToTheTable)
{
    struct Table : juce::Component
    {
        void mouseDown (const juce::MouseEvent& e) override         { downs.add (e.getPosition()); }
        void mouseDoubleClick (const juce::MouseEvent&) override    { ++doubles; }
        juce::Array<juce::Point<int>> downs;
        int doubles = 0;
    } host;
    host.setBounds (0, 0, 300, 100);
    ModalEditLabel cell ("cell", "Lead", 0, 0);
    cell.setBounds (40, 10, 100, 20);
    host.addAndMakeVisible (cell);

    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> p (5.0f, 5.0f);
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys(),
                              juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                              &cell, &cell, now, p, now, 2, false);
    // A plain press needs no window, so the host is not on the desktop yet. The cell sits at (40,
    // 10), so its point (5, 5) reaches the host as (45, 15).
    cell.mouseDown (e);
    ASSERT_EQ (host.downs.size(), 1);
    EXPECT_EQ (host.downs[0], juce::Point<int> (45, 15));

    host.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    cell.mouseDoubleClick (e);
    EXPECT_TRUE (cell.isEditing());
    EXPECT_TRUE (cell.isOnDesktop());
    // The double click opens the editor and is also passed on to the host.
    EXPECT_EQ (host.doubles, 1);
    // The fixture's helpers act on its own label, so this cell's editor is driven directly.
    cell.getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    drain();
    EXPECT_EQ (cell.getParentComponent(), &host);
    host.removeFromDesktop();
}

//==============================================================================
TEST (ScrollBarEx, LeavesTheWheelToItsParent)
{
    struct Owner : juce::Component
    {
        void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& w) override
        {
            ++wheels;
            lastDelta = w.deltaY;
            lastPosition = e.getPosition();
        }
        int wheels = 0;
        float lastDelta = 0.0f;
        juce::Point<int> lastPosition;
    } owner;
    owner.setBounds (0, 0, 200, 300);
    ScrollBarEx bar (true);
    bar.setBounds (180, 0, 20, 300);
    // The visible part starts at 0 with room to scroll towards 100, so a bar that handled the
    // downward wheel itself would move and be noticed.
    bar.setRangeLimits (0.0, 100.0);
    bar.setCurrentRange (0.0, 10.0);
    owner.addAndMakeVisible (bar);

    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> p (10.0f, 50.0f);
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys(),
                              juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                              &bar, &bar, now, p, now, 1, false);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -0.5f;
    bar.mouseWheelMove (e, wheel);

    EXPECT_EQ (owner.wheels, 1);
    EXPECT_FLOAT_EQ (owner.lastDelta, -0.5f);
    // The position arrives in the owner's coordinates: x 10 in a bar placed at x 180 gives 190.
    EXPECT_EQ (owner.lastPosition, juce::Point<int> (190, 50));
    EXPECT_DOUBLE_EQ (bar.getCurrentRangeStart(), 0.0);
    EXPECT_TRUE (bar.isVertical());
}
} // namespace
