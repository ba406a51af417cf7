// The editor containers and their title bars in the real main component, on emulated pedals:
// received values in the edit buffer, name, tempo and signal path sent to the pedal, the fold.

#include "MainComponentFixture.h"

#include "editor/SectionTitleBar.h"
#include "editor/SectionTotal.h"
#include "editor/SectionTotalR4.h"
#include "core/PatchSet.h"
#include "guiservices/SP_Bpm.h"
#include "guiservices/ToolTipEx.h"
#include "guiservices/YDialogWindow.h"

namespace tpmain
{
namespace
{
// A test brings up its pedals with startGui or startOn, acts on the pedal or straight on the title
// bar, and then compares the editor's buffer and the frames the pedal received. Changes that start
// at the pedal take two waits before they can be read: waitUntilIdle for the emulator, then drain
// for the messages still queued in the program.
class EditorContainer : public MainComponentFixture
{
protected:
    void SetUp() override
    {
        MainComponentFixture::SetUp();
        recordContainers = false;
    }

    void TearDown() override
    {
        // The hook is static and outlives the test that set it. TempoDialog leaves its own
        // installed, so without this reset it would run on dialogs opened by later tests.
        YDialogWindow::setOpenedHook ({});
        // The work area holds a plain pointer to the group, so it is told to show nothing before
        // the group is freed, and while the controller that takes the command still exists. The
        // null check covers a test that ended before it had a controller.
        if (controller != nullptr)
            cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kNothingSelected, 0, 0, nullptr);
        group.reset();
        MainComponentFixture::TearDown();
    }

    /** One pedal and its tab, with the pedal's user area in the work area (`kSetPatchInfoFromTree`), so
        that the title bar shows and edits the patch label. */
    void startOn (const char* model)
    {
        startGui ({ model });
        // A failed assertion in a helper returns from the helper only; the test body goes on. The
        // steps below are skipped then, but the test's own lines still run.
        ASSERT_NE (tabs().getCurrentEditor(), nullptr) << model;
        showPedalArea();
        settle();
    }

    void showPedalArea()
    {
        // The set takes its model flags and slot count from the pedal, but no patch is read into
        // it: its slots stay as PatchSet creates them. The names the tests expect therefore come
        // from the edit buffer, not from this group.
        group = std::make_unique<PatchSet> (pedal (0).getModelFlags());
        group->setCount (group->getNumSlots());
        cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPedalArea, 0, 0, group.get());
    }

    // Dereferences the current tab's editor unchecked, so this and bar() may be used only once
    // startGui has opened at least one pedal. The test without a pedal builds its own container
    // instead.
    SectionEditorAndTotal& editor()         { return *tabs().getCurrentEditor(); }
    SectionTitleBar& bar()                  { return *editor().getTitleBar(); }
    // Returns a copy, so a buffer taken before an action stays as it was and can be compared with
    // one taken after it.
    EditBuf editorBuffer()                  { return manager().getCurrent()->copyEditBuf(); }

    // The text of the parameter change frame for this pedal's model, made with the frame builder,
    // so that expected and received frames can be compared as strings.
    juce::String paramLine (int module, int param, int value)
    {
        return tpcontroller::frameLine (makeParamChangeFrame (pedal (0).getModelId(), module, param, value));
    }

    /** The parameter changes the pedal received, in order (the editor-mode frame left out). */
    juce::StringArray sentParams()
    {
        // The first 17 characters of a parameter change line serve as the filter. This holds only
        // as long as module, parameter and value come later in the line; if the text form of a
        // frame changes, this length has to change with it.
        const auto prefix = paramLine (0, 0, 0).substring (0, 17);
        juce::StringArray out;
        for (auto& line : sentTo (pedal (0)))
            if (line.startsWith (prefix))
                out.add (line);
        return out;
    }

    /** The patch label drawn once, so the name area is known, then a name edit started. */
    void openNameEditor()
    {
        (void) bar().createComponentSnapshot (bar().getLocalBounds());
        ASSERT_FALSE (bar().getNameArea().isEmpty());
        const auto centre = bar().getNameArea().getCentre();
        bar().mouseDown (mouseAt (bar(), centre));
        ASSERT_TRUE (bar().isEditingName());
    }

    // A single click without modifier keys or drag, with p relative to c. The event also carries c
    // as its component: tests hand the bar events made for one of its buttons, always at the same
    // point, so the component is what tells the buttons apart.
    static juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> p)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto pf = p.toFloat();
        return juce::MouseEvent (source, pf, juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, juce::Time::getCurrentTime(), pf, juce::Time::getCurrentTime(), 1, false);
    }

    // The text editor handles Return and Escape through a posted message, so the queue is drained
    // before the result is looked at.
    void press (juce::TextEditor& e, int key)    { e.keyPressed (juce::KeyPress (key)); drain(); }

    std::vector<int> postedUpdates()             { return recorder.getValues (0); }
    // Compares the whole value: an update posted with further bits set beside the mask does not
    // count as a match.
    bool posted (int mask)
    {
        for (int v : postedUpdates())
            if (v == mask)
                return true;
        return false;
    }

    // Owned here while the work area only points to it; it has to outlive its time as the selected
    // group.
    std::unique_ptr<PatchSet> group;
};

//==============================================================================
struct CellCase
{
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores only.
    const char* name;
    const char* model;
    // The address and value as the pedal sends them.
    int module, param, value;
    // The grid cell the value must land in, which can differ from the address: the R6 sends its
    // effect as 3/6 and it is kept in cell 3/1.
    int cellModule, cellParam;   // -1: ignored, the buffer stays as it was
};
// Found by GoogleTest when it prints a parameter, so a failure shows the case's name instead of
// the struct's raw bytes. The same goes for the other PrintTo functions.
void PrintTo (const CellCase& c, std::ostream* os) { *os << c.name; }

class CellWrite : public EditorContainer,
                  public ::testing::WithParamInterface<CellCase> {};

// The whole buffer is compared, not just the target cell, so a value that is also written to a
// second place fails the test.
TEST_P (CellWrite, TheReceivedAddressGoesIntoItsCellOrNowhere)
{
    const auto c = GetParam();
    startOn (c.model);
    const auto before = editorBuffer();

    pedal (0).sendValueChange (c.module, c.param, c.value);
    pedal (0).waitUntilIdle (2000);
    drain();

    const auto after = editorBuffer();
    // For ignored addresses cellModule is -1 and no cell may be read with it, so the test ends
    // here after checking that nothing changed.
    if (c.cellModule < 0)
    {
        EXPECT_TRUE (after == before) << "an ignored address changed the buffer";
        return;
    }

    EXPECT_EQ (after.getCell (c.cellModule, c.cellParam), c.value);
    // The expected buffer is the earlier one with a single cell replaced. For r6_param7 that is
    // cell 3/2 set to 4, with everything else equal.
    auto expected = before;
    expected.setCell (c.cellModule, c.cellParam, c.value);
    EXPECT_TRUE (after == expected) << "another cell changed too";
    // The pedal keeps the value in the same cell.
    EXPECT_EQ (pedal (0).getEditBuf().getCell (c.cellModule, c.cellParam), c.value);
}

// The R4 models put 10/2 into cell 0/5 but leave 2/3 where it is. The R6 and L6 rows pack module 3
// (parameters 2, 6, 7 go to cells 0, 1, 2, and 10 goes to 7), and the R6v2 does the same for 2, 6
// and 7 of module 6 while 3 and 4 keep their number. The R9 rows use the address itself as the
// cell or drop it.
INSTANTIATE_TEST_SUITE_P (Models, CellWrite, ::testing::Values (
    CellCase { "r4ko_level",          "R4Ko",   10, 2, 33,  0, 5 },
    CellCase { "r48pa_level",         "R4.8Pa", 10, 2, 21,  0, 5 },
    CellCase { "r4ko_plain",          "R4Ko",    2, 3, 7,   2, 3 },
    CellCase { "r6_level",            "R6",      3, 2, 99,  3, 0 },
    CellCase { "r6_effect",           "R6",      3, 6, 5,   3, 1 },
    CellCase { "r6_param7",           "R6",      3, 7, 4,   3, 2 },
    CellCase { "l6_level",            "L6",      3, 2, 80,  3, 0 },
    CellCase { "l6_balance",          "L6",      3, 10, 60, 3, 7 },
    CellCase { "r9_level",            "R9",      9, 2, 100, 9, 2 },
    CellCase { "r9_param7",           "R9",      9, 7, 3,   9, 7 },
    CellCase { "r9_module10",         "R9",     10, 5, 2,  10, 5 },
    CellCase { "r9_param0_ignored",   "R9",      9, 0, 1,  -1, -1 },
    CellCase { "r9_param8_ignored",   "R9",      9, 8, 1,  -1, -1 },
    CellCase { "r9_m10_p1_ignored",   "R9",     10, 1, 1,  -1, -1 },
    CellCase { "r6v2_level",          "R6v2",    6, 2, 90,  6, 0 },
    CellCase { "r6v2_effect",         "R6v2",    6, 6, 3,   6, 1 },
    CellCase { "r6v2_param7",         "R6v2",    6, 7, 1,   6, 2 },
    CellCase { "r6v2_param4",         "R6v2",    6, 4, 1,   6, 4 },
    CellCase { "r6v2_unmapped",       "R6v2",    6, 3, 1,   6, 3 },
    CellCase { "r6q_level",           "R6Q",     6, 2, 70,  6, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (EditorContainer, TheTotalPanelHearsThePedalAndSitsAtTheRightEnd)
{
    startOn ("L6");
    auto* panel = editor().getTotalPanel();
    ASSERT_NE (panel, nullptr);
    // The panel ends at 900 + 100 = 1000, the editor's full width, and at 40 + 146 = 186, which is
    // 25 pixels above the bottom of the 211 pixel high editor.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (900, 40, 100, 146));

    pedal (0).sendValueChange (3, 2, 77);
    pedal (0).waitUntilIdle (2000);
    drain();
    // One frame has to reach two places: the panel's shown value and cell 3/0 of the edit buffer.
    EXPECT_EQ (panel->getValue(), 77);
    EXPECT_EQ (editorBuffer().getCell (3, 0), 77);
}

TEST_F (EditorContainer, AnAddressOutsideTheGridIsIgnoredAndStillReachesTheTitleBar)
{
    startOn ("R6");
    const auto before = editorBuffer();
    // The first has a module beyond the grid, the second a valid module with a parameter beyond
    // it, so both bounds are tested separately. They go straight to the editor, without passing
    // through the emulated pedal.
    const MidiRecvPrmChg outside (sourceOf (pedal (0)), 40, 2, 5), param (sourceOf (pedal (0)), 3, 40, 5);
    editor().handleDeviceEvent (outside);
    editor().handleDeviceEvent (param);
    EXPECT_TRUE (editorBuffer() == before);

    // A tempo at the title bar's address is still taken after them.
    editor().handleDeviceEvent (MidiRecvPrmChg (sourceOf (pedal (0)), 3, 8, 133));
    EXPECT_EQ (bar().getTempo(), 133);
}

TEST_F (EditorContainer, WithoutACurrentPedalNothingIsWrittenNorSentAndTheChildrenStillHearIt)
{
    startGui ({});
    // With no pedal there is no tab to take an editor from, so a container is created directly for
    // model mask 0x004, which takes its tempo at 3/8 like the R6.
    auto container = createEditorContainer (*controller, 0x004);
    ASSERT_NE (container, nullptr);
    container->setSize (1000, 211);
    auto& titleBar = *container->getTitleBar();

    // The empty source names no pedal. The title bar must take the tempo all the same, although
    // there is no edit buffer to write to.
    container->handleDeviceEvent (MidiRecvPrmChg ({}, 3, 8, 141));
    EXPECT_EQ (titleBar.getTempo(), 141);

    // Return on an open name editor without a current pedal: the editor closes, nothing is
    // marked as edited.
    titleBar.startNameEdit();
    titleBar.getNameEditor().setText ("Lost");
    press (titleBar.getNameEditor(), juce::KeyPress::returnKey);
    EXPECT_FALSE (titleBar.isEditingName());
    EXPECT_FALSE (container->isModified());
    // No undo step may be left behind, since there was no patch the name could have changed.
    EXPECT_EQ (cmd (kHasUndo), 0);
}

//==============================================================================
struct NameCase { const char* model; int module; int length; };
// Prints the model, the only field that differs in every row of the table.
void PrintTo (const NameCase& c, std::ostream* os) { *os << c.model; }

class NameSending : public EditorContainer,
                    public ::testing::WithParamInterface<NameCase> {};

// Each character is sent as a parameter change of its own, its position being the parameter
// number. For a length of 8, "Abc" gives 65, 98, 99 at parameters 0 to 2 and 32 at 3 to 7; a
// length of 10 sends two more spaces. The spaces overwrite what is left of a longer old name.
TEST_P (NameSending, ReturnSendsTheCharactersThenSpacesUpToTheNameLength)
{
    const auto c = GetParam();
    startOn (c.model);
    openNameEditor();
    EXPECT_EQ (bar().getNameEditor().getBounds().getWidth(), 120);

    bar().getNameEditor().setText ("Abc");
    press (bar().getNameEditor(), juce::KeyPress::returnKey);

    juce::StringArray expected;
    for (int i = 0; i < c.length; ++i)
        expected.add (paramLine (c.module, i, i < 3 ? (int) juce::String ("Abc")[i] : 32));
    EXPECT_EQ (sentParams(), expected);
    // The padding goes to the pedal only; the buffer keeps the name as typed.
    EXPECT_EQ (editorBuffer().name, "Abc");
    EXPECT_FALSE (bar().isEditingName());
    EXPECT_EQ (editor().isModified(), c.length != 8);   // the R4's children tell it of no edits
}

// Test names may not contain a dot, so "R4.8Pa" becomes "R48Pa".
INSTANTIATE_TEST_SUITE_P (Models, NameSending, ::testing::Values (
    NameCase { "R4Ko", 11, 8 },
    NameCase { "R4.8Pa", 11, 8 },
    NameCase { "R6", 4, 10 },
    NameCase { "L6", 4, 10 },
    NameCase { "R6v2", 7, 10 },
    NameCase { "R6Q", 7, 10 },
    NameCase { "R9", 11, 10 }),
    [] (const auto& info) { return juce::String (info.param.model).removeCharacters (".").toStdString(); });

TEST_F (EditorContainer, EscapeAndFocusLossSendNothingAndKeepTheName)
{
    startOn ("R6");
    // Gives the live buffer a known name, so that either of the discarded texts below would show
    // up in the final check.
    manager().getCurrent()->getEditBuf()->setNameLocked ("Kept");

    openNameEditor();
    bar().getNameEditor().setText ("Escaped");
    press (bar().getNameEditor(), juce::KeyPress::escapeKey);
    EXPECT_FALSE (bar().isEditingName());

    openNameEditor();
    bar().getNameEditor().setText ("Unfocused");
    // The focus goes elsewhere (the editor hears of it asynchronously, as from a click).
    bar().getNameEditor().focusLost (juce::Component::focusChangedByMouseClick);
    drain();
    EXPECT_FALSE (bar().isEditingName());

    // Checked after both attempts. Not even the unchanged name may be sent when an edit is
    // abandoned.
    EXPECT_TRUE (sentParams().isEmpty());
    EXPECT_EQ (editorBuffer().name, "Kept");
}

// Return is pressed without typing, so the text under test is what the bar takes from the buffer
// itself. In the literal the string is split after the two UTF-8 bytes because the following
// "cdef" are hex digits and would be read as part of the escape.
TEST_F (EditorContainer, DisallowedCharactersAndOverlongNamesAreNeverSent)
{
    startOn ("R6");
    // The buffer may hold anything a file or a pedal gave it.
    manager().getCurrent()->getEditBuf()->setNameLocked (juce::String (juce::CharPointer_UTF8 ("a*b\xc3\xa9" "cdefghijklmn\"")));
    openNameEditor();
    press (bar().getNameEditor(), juce::KeyPress::returnKey);

    // Characters are filtered before the name is cut to 10. Cutting first would keep only
    // "abcdefgh", since the star and the accented letter would use up two places, and the last two
    // parameters would be sent as spaces.
    const juce::String sent ("abcdefghij");
    juce::StringArray expected;
    for (int i = 0; i < 10; ++i)
        expected.add (paramLine (4, i, (int) sent[i]));
    EXPECT_EQ (sentParams(), expected);
    EXPECT_EQ (editorBuffer().name, sent);

    EXPECT_EQ (SectionTitleBar::sanitiseName ("x\"y*z/\\:<>?|", 10), "xyz");
    // Pins the size of the allowed set, so adding or removing a character has to be a deliberate
    // change here too.
    EXPECT_EQ (juce::String (SectionTitleBar::kNameCharacters).length(), 86);
}

// The label pads to eight characters even on the R6, whose names may have ten: "ab" is followed by
// six spaces. The width also decides where a click starts a name edit, so it is compared with the
// measured text.
TEST_F (EditorContainer, TheLabelShowsTheNumberAndTheNamePaddedToEight)
{
    startOn ("R6");
    manager().getCurrent()->getEditBuf()->setNameLocked ("ab");
    (void) bar().createComponentSnapshot (bar().getLocalBounds());
    const auto font = LocalizeManager::getInstance()->getFont ("Editor/Top/PatchName");
    const auto label = patchNumberLabel (false, group.get(), manager().getCurrent()->getPatchNumber()) + ":ab      ";
    EXPECT_EQ (bar().getNameArea().getWidth(), font.getStringWidth (label));

    // Without a group in the work area there is no label and a click opens nothing.
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kNothingSelected, 0, 0, nullptr);
    // The click goes to the centre of the name area the bar reports, so it is the missing group
    // that must keep the editor closed.
    bar().mouseDown (mouseAt (bar(), bar().getNameArea().getCentre()));
    EXPECT_FALSE (bar().isEditingName());
}

//==============================================================================
struct PathCase { const char* model; int module; int tempoParam; int pathParam; bool clickRedraws; bool globalRedraws; };
void PrintTo (const PathCase& c, std::ostream* os) { *os << c.model; }

class TempoAndSignalPath : public EditorContainer,
                           public ::testing::WithParamInterface<PathCase> {};

// The path is switched on by a click, off by the pedal and on again by the global block, so each
// step has a visible change to make. settle() between the steps must leave no earlier updates
// behind: for the R9 kEditor is expected after the pedal's change but not after the global block.
TEST_P (TempoAndSignalPath, AddressesAndTheChainRedraw)
{
    const auto c = GetParam();
    startOn (c.model);
    auto* pathButton = bar().getSignalPathButton();
    ASSERT_NE (pathButton, nullptr);

    // A click switches the path on, sends it and redraws the patch view (and the chain where
    // the model asks for it).
    bar().buttonClicked (pathButton);
    drain();
    EXPECT_EQ (sentParams(), juce::StringArray (paramLine (c.module, c.pathParam, 1)));
    EXPECT_TRUE (editor().isSignalPathOn());
    // The chain order the controller reports has to follow the button's state, not just the frame
    // that was sent.
    EXPECT_EQ (cmd (kIsChainOrderReversed), 1);
    EXPECT_TRUE (posted (UiMask::kPatchView));
    EXPECT_EQ (posted (UiMask::kEditor), c.clickRedraws);
    settle();

    // From the pedal: always a chain redraw.
    pedal (0).sendValueChange (c.module, c.pathParam, 0);
    pedal (0).waitUntilIdle (2000);
    drain();
    EXPECT_FALSE (editor().isSignalPathOn());
    EXPECT_TRUE (posted (UiMask::kEditor));
    settle();

    // The global settings: the R6 family redraws, the R9 does not.
    // The R6 family's global tempo is kept for the popup; the R9 has none.
    const bool r9 = (pedal (0).getModelFlags() & 0x080) != 0;
    GlobalSetting global (pedal (0).getModelFlags());
    // The signal path sits at index 2 on the R9 and at 3 on the others. Index 2 holds the tempo on
    // those, so writing 140 without the model check would overwrite the R9's path setting.
    global.setValue (r9 ? 2 : 3, 1);
    if (! r9)
        global.setValue (2, 140);
    // This only changes the pedal's own store; the program learns of it from the block sent next.
    pedal (0).setGlobalSetting (global);
    pedal (0).sendGlobalBlock();
    pedal (0).waitUntilIdle (2000);
    drain();
    EXPECT_TRUE (editor().isSignalPathOn());
    EXPECT_EQ (posted (UiMask::kEditor), c.globalRedraws);
    EXPECT_EQ (bar().getTempo(), r9 ? SectionTitleBar::kDefaultTempo : 140);
    settle();

    // The tempo slider sends at the model's tempo address.
    bar().getTempoSlider().setValue (150, juce::sendNotificationSync);
    // The synchronous notification runs the slider's listener inside setValue, so the frame is
    // already on its way when the pedal's input is read.
    EXPECT_EQ (sentParams(), juce::StringArray (paramLine (c.module, c.tempoParam, 150)));
}

// The R4 models are left out because their title bar has no signal path button.
INSTANTIATE_TEST_SUITE_P (Models, TempoAndSignalPath, ::testing::Values (
    PathCase { "R6",   3, 8, 9, true,  true },
    PathCase { "L6",   3, 8, 9, true,  true },
    PathCase { "R6v2", 6, 8, 9, true,  true },
    PathCase { "R6Q",  6, 8, 9, true,  true },
    PathCase { "R9",  12, 2, 3, false, false }),
    [] (const auto& info) { return std::string (info.param.model); });

TEST_F (EditorContainer, APedalTempoIsShownWithoutBeingSentBack)
{
    startOn ("R6");
    auto& slider = bar().getTempoSlider();
    // Shown by hand, without the popup, so that painting the bar brings the slider up to date.
    // Taking over the value must not notify as a user's drag does, or a change at 3/8 would go
    // back to the pedal.
    slider.setVisible (true);
    pedal (0).sendValueChange (3, 8, 97);
    pedal (0).waitUntilIdle (2000);
    drain();
    EXPECT_EQ (bar().getTempo(), 97);

    (void) bar().createComponentSnapshot (bar().getLocalBounds());
    EXPECT_EQ ((int) slider.getValue(), 97);
    EXPECT_TRUE (sentParams().isEmpty());
}

TEST_F (EditorContainer, TheR4HasNoSignalPathAndTakesItsTempoAtTenSeven)
{
    startOn ("R4Ko");
    EXPECT_EQ (bar().getSignalPathButton(), nullptr);
    EXPECT_FALSE (editor().isSignalPathOn());
    EXPECT_FALSE (editor().acceptsWriteBack());
    bar().getTempoSlider().setValue (91, juce::sendNotificationSync);
    // The R4 sends and receives its tempo at the same address, 10/7; the next lines check the
    // receiving side.
    EXPECT_EQ (sentParams(), juce::StringArray (paramLine (10, 7, 91)));
    editor().handleDeviceEvent (MidiRecvPrmChg (sourceOf (pedal (0)), 10, 7, 88));
    EXPECT_EQ (bar().getTempo(), 88);
}

TEST_F (EditorContainer, TheTempoSliderPopsUpUnderItsButtonWithThePedalsTempo)
{
    startOn ("R9");
    // The popup is placed in screen coordinates and compared with the real mouse position, so the
    // main component needs a window of its own here.
    main->addToDesktop (0);
    main->setVisible (true);
    drain();
    bar().setButtonsVisible (true);
    editor().handleDeviceEvent (MidiRecvPrmChg (sourceOf (pedal (0)), 12, 2, 174));

    auto& button = bar().getTempoButton();
    juce::Desktop::setMousePosition (button.getScreenBounds().getCentre());
    // The watch is run by hand instead of waiting for the timer, which makes the result
    // independent of timing.
    bar().timerCallback();
    ASSERT_TRUE (bar().isTempoPopupShown());
    auto& slider = bar().getTempoSlider();
    EXPECT_EQ ((int) slider.getValue(), 174);
    // While popped up the slider's own bounds are screen coordinates: it starts at the button's
    // left edge, right below it, and is as wide as the button, 35 pixels.
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (button.getScreenX(), button.getScreenBounds().getBottom(), 35, 120));
    writeShot (slider, "editor_tempo_popup");

    // The pointer on the popup keeps it; elsewhere it goes back into the title bar, hidden.
    juce::Desktop::setMousePosition (slider.getBounds().getCentre());
    bar().timerCallback();
    EXPECT_TRUE (bar().isTempoPopupShown());
    // Twenty pixels in from the corner is still over the window but away from the popup and its
    // button.
    juce::Desktop::setMousePosition (main->getScreenBounds().getBottomRight() - juce::Point<int> (20, 20));
    bar().timerCallback();
    EXPECT_FALSE (bar().isTempoPopupShown());
    // The popup borrows the title bar's slider, so closing must give it back as a hidden child and
    // stop the watch.
    EXPECT_EQ (slider.getParentComponent(), &bar());
    EXPECT_FALSE (slider.isVisible());
    EXPECT_FALSE (bar().isTimerRunning());
    EXPECT_TRUE (sentParams().isEmpty());
    // Undoes addToDesktop, so no window stays open after the test.
    main->removeFromDesktop();
}

TEST_F (EditorContainer, TheFoldAndSignalPathButtonsShowTheirTooltipsTheTempoButtonStartsThePopupWatch)
{
    startOn ("R6");
    // One tooltip is shared by the whole program, so its text and visibility are read from the
    // instance rather than from the bar.
    auto& tip = *ViewAreaToolTip::getInstance();
    auto& fold = bar().getMinimiseButton();

    bar().mouseEnter (mouseAt (fold, { 5, 5 }));
    EXPECT_TRUE (fold.isVisible());
    EXPECT_TRUE (tip.isVisible());
    EXPECT_EQ (tip.getText(), LocalizeManager::getInstance()->getString ("Editor/Tooltip/Minimize"));
    bar().mouseExit (mouseAt (fold, { 5, 5 }));
    EXPECT_FALSE (tip.isVisible());

    bar().mouseEnter (mouseAt (*bar().getSignalPathButton(), { 5, 5 }));
    EXPECT_EQ (tip.getText(), LocalizeManager::getInstance()->getString ("Editor/Tooltip/SignalPath"));
    bar().mouseExit (mouseAt (*bar().getSignalPathButton(), { 5, 5 }));

    bar().mouseEnter (mouseAt (bar().getTempoButton(), { 5, 5 }));
    EXPECT_FALSE (tip.isVisible());
    EXPECT_TRUE (bar().isTimerRunning());
    // The mouse is not really over the button. The watch is stopped so that it cannot act during
    // the checks that follow.
    bar().stopTimer();

    // Disabled: the mouse shows nothing.
    bar().setButtonsVisible (false);
    bar().setDisabled (true);
    bar().mouseEnter (mouseAt (fold, { 5, 5 }));
    EXPECT_FALSE (fold.isVisible());
    bar().setDisabled (false);
}

TEST_F (EditorContainer, TheR4PanelsModeSwitchGoesThroughItsContainer)
{
    startOn ("R4Ko");
    // The container itself is the mode host. Both modes are applied in turn, so at least one of
    // the calls has to change the panel, whichever mode it started in.
    auto* host = dynamic_cast<SectionTotalR4ModeHost*> (&editor());
    auto* panel = dynamic_cast<SectionTotalR4*> (editor().getTotalPanel());
    ASSERT_NE (host, nullptr);
    ASSERT_NE (panel, nullptr);
    host->applyMode (0);
    EXPECT_EQ (panel->getMode(), 0);
    host->applyMode (1);
    EXPECT_EQ (panel->getMode(), 1);
}

struct DialogCase { const char* name; bool pressOk; };
void PrintTo (const DialogCase& c, std::ostream* os) { *os << c.name; }

class TempoDialog : public EditorContainer,
                    public ::testing::WithParamInterface<DialogCase> {};

TEST_P (TempoDialog, OnlyItsOwnButtonSetsTheTempo)
{
    const auto c = GetParam();
    startOn ("R6v2");
    // Set before the click, because the dialog is opened by the click and the hook is what answers
    // it.
    YDialogWindow::setOpenedHook ([c] (YDialogWindow& window)
    {
        auto* dialog = dynamic_cast<SP_Bpm*> (window.getContentComponent());
        ASSERT_NE (dialog, nullptr);
        // The slider is moved in both cases, so the "closed" case proves that the 200 is dropped
        // when the dialog ends without its button.
        dialog->getSlider().setValue (200);
        // triggerClick only posts the click, so the hook returns before the button acts; the other
        // branch ends the window with result 0.
        if (c.pressOk)
            dialog->getOkButton().triggerClick();
        else
            window.exitModalState (0);   // the window ended some other way
    });

    bar().buttonClicked (&bar().getTempoButton());
    drain();

    EXPECT_EQ (sentParams(), c.pressOk ? juce::StringArray (paramLine (6, 8, 200)) : juce::StringArray());
    EXPECT_EQ (bar().getTempo(), c.pressOk ? 200 : 120);
    // Values recorded under 1 are the repaint requests, those under 0 the posted updates. A full
    // repaint is expected after either ending.
    const auto repaints = recorder.getValues (1);
    EXPECT_NE (std::find (repaints.begin(), repaints.end(), UiMask::kAll), repaints.end());
}

INSTANTIATE_TEST_SUITE_P (Endings, TempoDialog, ::testing::Values (
    DialogCase { "ok", true },
    DialogCase { "closed", false }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (EditorContainer, AProgramChangeOfAnotherPedalLeavesHistoryAndBankAlone)
{
    startGui ({ "R9", "R6" });
    ASSERT_EQ (tabs().getNumTabs(), 2);
    // The tab is looked up by the pedal's id, so the test does not depend on the order in which
    // the two pedals got their tabs.
    tabs().setCurrentTabIndex (tabs().indexOfId (entryOf (pedal (0))->getId()));
    settle();
    ASSERT_EQ (editor().getModelFlags(), 0x080u);
    ASSERT_EQ (manager().getCurrent(), entryOf (pedal (0)));

    // Creates an undo step first. Without one, the later checks could not tell a kept history from
    // one that was never there.
    cmd (kPatchEdited);
    ASSERT_EQ (cmd (kHasUndo), 1);

    // The R6 is switched by its user: not this tab's pedal.
    pedal (1).sendProgramChange (4);
    pedal (1).waitUntilIdle (2000);
    drain();
    EXPECT_EQ (cmd (kHasUndo), 1);
    EXPECT_EQ (bar().getBank(), 0);

    // The R9's own: patch 8 lies in bank 2; the history goes.
    pedal (0).sendProgramChange (8);
    pedal (0).waitUntilIdle (2000);
    drain();
    EXPECT_EQ (bar().getBank(), 2);
    EXPECT_EQ (cmd (kHasUndo), 0);
}

//==============================================================================
TEST_F (EditorContainer, GeometryFoldButtonRuleAndFocus)
{
    startGui ({ "R9", "L6" });
    ASSERT_EQ (tabs().getNumTabs(), 2);
    auto& e = editor();
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 25, 1000, 211));
    EXPECT_EQ (bar().getBounds(), juce::Rectangle<int> (0, 0, 1000, 65));
    EXPECT_EQ (bar().getMinimiseButton().getBounds(), juce::Rectangle<int> (935, 8, 35, 19));
    EXPECT_EQ (bar().getTempoButton().getBounds(), juce::Rectangle<int> (885, 8, 35, 19));
    EXPECT_EQ (bar().getSignalPathButton()->getBounds(), juce::Rectangle<int> (835, 8, 35, 19));
    ASSERT_NE (e.getTotalPanel(), nullptr);
    EXPECT_EQ (e.getTotalPanel()->getParentComponent(), &e);

    // The button rule: the lowest 25 pixels count as outside.
    e.showTitleButtonsIfInside (10, 211 - 25 - 1);
    // The editor is 211 high, so y = 185 is the last row that shows the buttons and y = 186 the
    // first that hides them.
    EXPECT_TRUE (bar().getMinimiseButton().isVisible());
    e.showTitleButtonsIfInside (10, 211 - 25);
    EXPECT_FALSE (bar().getMinimiseButton().isVisible());
    // The left edge counts as outside as well: x = 0 hides the buttons although y = 10 lies well
    // within the editor.
    e.showTitleButtonsIfInside (0, 10);
    EXPECT_FALSE (bar().getTempoButton().isVisible());

    // The fold button folds every tab (`kApplyEditorCollapseToAll`), and the total panels leave them.
    bar().buttonClicked (&bar().getMinimiseButton());
    drain();
    for (int i = 0; i < tabs().getNumTabs(); ++i)
    {
        auto* each = tabs().getEditor (i);
        EXPECT_TRUE (each->isFolded());
        // Folded, only the title bar's 65 pixels remain, and the total panel loses its parent
        // instead of just being hidden.
        EXPECT_EQ (each->getHeight(), 65);
        EXPECT_EQ (each->getTotalPanel()->getParentComponent(), nullptr);
    }
    EXPECT_TRUE (bar().getMinimiseButton().getToggleState());
    EXPECT_EQ (bar().getMinimiseButton().getTooltip(), LocalizeManager::getInstance()->getString ("Editor/Tooltip/Maximize"));
    EXPECT_EQ (tabs().getHeight(), 65);
    // The same command without arguments toggles: every tab was folded, so this opens them again
    // and puts the panel back.
    cmd (kApplyEditorCollapseToAll);
    EXPECT_EQ (e.getHeight(), 211);
    EXPECT_EQ (e.getTotalPanel()->getParentComponent(), &e);

    // Disabled (`kSetEditorExpanded`): no body and no buttons, even under the mouse.
    cmd (kSetEditorExpanded, 0, 1);
    EXPECT_EQ (e.getTotalPanel()->getParentComponent(), nullptr);
    // The point (10, 10) would show the buttons on an enabled editor, so only the disabled state
    // can keep them hidden.
    e.showTitleButtonsIfInside (10, 10);
    EXPECT_FALSE (bar().getMinimiseButton().isVisible());
    cmd (kSetEditorExpanded, 1, 1);
    EXPECT_EQ (e.getTotalPanel()->getParentComponent(), &e);

    // A press anywhere on the editor gives it the focus.
    cmd (kSetFocusSection, 4);
    e.mouseDown (mouseAt (e, { 40, 80 }));
    // The focus was set to section 4 first, so a 2 here can only come from the press.
    EXPECT_EQ (cmd (kGetFocusSection), 2);
}

TEST_F (EditorContainer, EveryModelGetsItsOwnContainerClass)
{
    startGui ({ "R4Ko", "R4.8Pa", "R6", "L6", "R9", "R6v2", "R6Q" });
    // Maps a pedal's own model flag to the mask its container reports. Some containers serve more
    // than one flag: 0x200 and 0x100 share 0x300, and 0x001 gets 3. A model missing from the map
    // makes at() throw, which fails the test.
    const std::map<juce::uint32, juce::uint32> flagsOfModel {
        { 0x001, 3 }, { 0x008, 8 }, { 0x004, 4 }, { 0x040, 64 }, { 0x080, 128 }, { 0x200, 0x300 }, { 0x100, 0x300 } };
    ASSERT_EQ (tabs().getNumTabs(), 7);
    for (int i = 0; i < tabs().getNumTabs(); ++i)
    {
        auto* e = tabs().getEditor (i);
        // Pairs each tab with its pedal by id, so the tab order does not matter.
        auto* entry = manager().findById (e->getCurrentDataId());
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (e->getModelFlags(), flagsOfModel.at ((juce::uint32) entry->getModelFlags())) << entry->getName();
        EXPECT_NE (e->getTitleBar(), nullptr);
        EXPECT_NE (e->getTotalPanel(), nullptr);
        // Of the models here, those with flag 0x001 or 0x008 fall within the mask 0x03B and have
        // names of 8 characters; the others, such as 0x004, have 10.
        EXPECT_EQ (e->getTitleBar()->getNameLength(), (entry->getModelFlags() & 0x03B) != 0 ? 8 : 10);
    }
}
} // namespace
} // namespace tpmain
