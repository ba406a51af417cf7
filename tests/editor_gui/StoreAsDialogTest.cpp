// The store dialogs on their own: slot steppers, location texts, the firmware check of a patch
// stored into a pedal's user area, Apply All, the version rule, dropped names, the modal results,
// and their pictures in both languages.
#include "editor/SP_StoreAs.h"
#include "editor/SP_StoreAsFromOutOfWindow.h"
#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "core/FirmwareLimits.h"
#include "core/PatchSet.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/YDialog.h"
#include "guiservices/YDialogWindow.h"
#include "support/ScopedLanguage.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using namespace T913;

// Decodes the bytes as UTF-8. The plain juce::String constructor for char pointers expects ASCII,
// so text with bytes above 127 has to come through here.
juce::String utf8 (const char* s)  { return juce::String (juce::CharPointer_UTF8 (s)); }

/** A group of the model at a path, its patches named after their slots. */
std::unique_ptr<PatchSet> groupAt (juce::uint32 flags, const juce::File& file, const juce::String& name)
{
    // The path is only set as text, and no file is written here. The caller owns the group while
    // the dialogs get a raw pointer to it, so the group has to be declared before the dialog and
    // outlive it.
    auto set = std::make_unique<PatchSet> (flags);
    set->name = name;
    set->filePath = file.getFullPathName();
    // Names count from zero like the indices: slot 0 is "Patch 0". A name shown by a dialog
    // therefore tells which slot it was read from.
    for (int i = 0; i < set->getCount(); ++i)
        set->getPatch (i)->editBuf.name = "Patch " + juce::String (i);
    return set;
}

juce::File library()    { return AppPaths::getPatchGroupFolder (true); }

// Shared ground for the dialog tests. The firmware limit lists and the opened hooks outlive a
// single test, so they are put back here and no test depends on which one ran before it.
class StoreAsDialogs : public ::testing::Test
{
protected:
    void SetUp() override      { resetFirmwareLimitLists(); }
    void TearDown() override
    {
        // The hooks set by the tests capture locals of the test body by reference. Those locals
        // are gone by now, so a hook left in place would reach dead objects when a later test
        // opens a box or window.
        YDialog::setOpenedHook ({});
        YDialogWindow::setOpenedHook ({});
        resetFirmwareLimitLists();
    }

    // The expected texts, such as "User Area", are the English ones. As a member this is set up
    // before SetUp runs and lasts until after TearDown.
    tptest::ScopedLanguage english { "C" };
};

//==============================================================================
struct StepCase { const char* name; juce::uint32 flags; int start; bool up; int expected; };
// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo (const StepCase& c, std::ostream* os) { *os << c.name; }

class StoreAsSteppers : public StoreAsDialogs, public ::testing::WithParamInterface<StepCase> {};

TEST_P (StoreAsSteppers, StepWithinTheDestinationGroupAndWrapAtItsEnds)
{
    const auto& c = GetParam();
    // The same group serves as destination and source. Only the destination index, the second
    // argument of the dialog, is expected to move.
    auto group = groupAt (c.flags, library().getChildFile ("Set.xml"), "Set");
    SP_StoreAs dialog (group.get(), c.start, group.get(), 0, "Pedal", "Edited", "1.00", false);
    auto& stepper = c.up ? dialog.getUpStepper() : dialog.getDownStepper();

    // The handler is called directly, so the step has happened when the call returns and no
    // message loop has to run.
    dialog.buttonClicked (&stepper);
    EXPECT_EQ (dialog.destinationIndex, c.expected);
    EXPECT_EQ (dialog.getDestinationNumber(), patchNumberLabel (false, group.get(), c.expected));
    EXPECT_EQ (dialog.getDestinationName(), "Patch " + juce::String (c.expected));

    // Held down, the stepper goes on stepping.
    dialog.repeatPress (&stepper);
    // Stepping down is written as adding count - 1, which keeps the left side of % from going
    // negative. For "r6_down_from_first" the first step gives 99, and the second is expected at
    // (99 + 99) % 100 = 98.
    const int count = group->getCount();
    EXPECT_EQ (dialog.destinationIndex, (c.expected + (c.up ? 1 : count - 1)) % count);
}

// The wrap rows fix the group sizes as well: R6 ends at slot 99 and R9 at slot 296, so they hold
// 100 and 297 patches. The last argument turns the case name into part of the test name, so it may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Groups, StoreAsSteppers, ::testing::Values (
    StepCase { "r6_down_from_first", kModelR6, 0, false, 99 },
    StepCase { "r6_up_from_last", kModelR6, 99, true, 0 },
    StepCase { "r6_up_in_the_middle", kModelR6, 41, true, 42 },
    StepCase { "r9_down_from_first", kModelR9, 0, false, 296 },
    StepCase { "r9_up_from_last", kModelR9, 296, true, 0 },
    StepCase { "r4_down_in_the_middle", kModelR4Ko, 10, false, 9 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (StoreAsDialogs, WithoutADestinationGroupTheSteppersDoNothing)
{
    // Both groups are null. The index has to stay at the 3 it was given, and the destination texts
    // come out empty rather than being read from a group.
    SP_StoreAs dialog (nullptr, 3, nullptr, 0, "Pedal", "Edited", "1.00", false);
    dialog.buttonClicked (&dialog.getUpStepper());
    dialog.repeatPress (&dialog.getDownStepper());
    EXPECT_EQ (dialog.destinationIndex, 3);
    EXPECT_TRUE (dialog.getDestinationNumber().isEmpty());
    EXPECT_TRUE (dialog.getDestinationLocation().isEmpty());
}

//==============================================================================
struct LocationCase
{
    const char* name;
    // A function rather than a file, so that AppPaths is asked while the test runs and not while
    // the table of cases is built.
    std::function<juce::File()> file;
    // When true, a group in the converted folder loses its name from the text: "Temporary > "
    // instead of "Temporary > Gig".
    bool withConverted;
    const char* expected;
    int kind;
};
void PrintTo (const LocationCase& c, std::ostream* os) { *os << c.name; }

class StoreAsLocations : public StoreAsDialogs, public ::testing::WithParamInterface<LocationCase> {};

TEST_P (StoreAsLocations, NameWhereTheGroupLives)
{
    const auto& c = GetParam();
    // Filled in by locationText through a reference, so it can be checked only after the call.
    int kind = -1;
    EXPECT_EQ (SP_StoreAs::locationText ("Gig", c.file().getFullPathName(), "R6", c.withConverted, kind), c.expected);
    EXPECT_EQ (kind, c.kind);
}

// A library path keeps its folders in the text, while an online one drops them: "Artist" does not
// appear in "YOKA Online > R6 > Gig". The last row is a sibling of the library folder, so being
// near the library is not enough to count as PC. A path that matches no known folder falls back to
// Temporary.
INSTANTIATE_TEST_SUITE_P (Folders, StoreAsLocations, ::testing::Values (
    LocationCase { "user_area", [] { return AppPaths::getUserPatchTempFile(); }, false, "R6 > User Area", SP_StoreAs::kUserArea },
    LocationCase { "preset_area", [] { return AppPaths::getPresetPatchTempFile (kModelR6); }, false, "R6 > Preset Area", SP_StoreAs::kPresetArea },
    LocationCase { "online", [] { return AppPaths::getOnlineFolder (false).getChildFile ("Artist").getChildFile ("Gig.xml"); }, false,
                   "YOKA Online > R6 > Gig", SP_StoreAs::kOnline },
    LocationCase { "library_itself", [] { return library().getChildFile ("Gig.xml"); }, false, "PC > Gig", SP_StoreAs::kPcLibrary },
    LocationCase { "library_two_deep", [] { return library().getChildFile ("Live").getChildFile ("2026").getChildFile ("Gig.xml"); }, false,
                   "PC > Live > 2026 > Gig", SP_StoreAs::kPcLibrary },
    LocationCase { "converted_dropped", [] { return AppPaths::getConvertedFolder (false).getChildFile ("Gig.xml"); }, true,
                   "Temporary > ", SP_StoreAs::kTemporary },
    LocationCase { "converted_in_the_tree", [] { return AppPaths::getConvertedFolder (false).getChildFile ("Gig.xml"); }, false,
                   "Temporary > Gig", SP_StoreAs::kTemporary },
    LocationCase { "elsewhere", [] { return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Gig.xml"); }, false,
                   "Temporary > Gig", SP_StoreAs::kTemporary },
    LocationCase { "library_lookalike", [] { return library().getParentDirectory().getChildFile ("patchgroupOld").getChildFile ("Gig.xml"); }, false,
                   "Temporary > Gig", SP_StoreAs::kTemporary }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (StoreAsDialogs, ALocationTooWideEndsWithTheLongestStartThatFits)
{
    // The name is 19 characters repeated 6 times, 114 in all, far more than the width allows. The
    // text takes its last part from this name and not from the file name "Gig.xml".
    const juce::String name = juce::String::repeatedString ("Very long set name ", 6);
    int kind = -1;
    const auto text = SP_StoreAs::locationText (name, library().getChildFile ("Gig.xml").getFullPathName(), "R6", false, kind);
    const auto font = SP_StoreAs::dialogFont();
    // The steps below cut off three characters as the dots, so the test stops here if the text was
    // not shortened.
    ASSERT_TRUE (text.endsWith ("..."));
    const auto kept = text.dropLastCharacters (3);
    const auto whole = "PC > " + name;
    EXPECT_TRUE (whole.startsWith (kept));
    // The two checks together pin the cut exactly. If 40 characters were kept, those 40 plus the
    // dots must fit into 380 pixels, and 41 plus the dots must not. A cut that is merely short
    // enough would fail the second check.
    EXPECT_LE (font.getStringWidthFloat (text), 380.0f);
    EXPECT_GT (font.getStringWidthFloat (whole.substring (0, kept.length() + 1) + "..."), 380.0f);

    // A short text is left as it is.
    EXPECT_EQ (SP_StoreAs::fitToWidth ("PC > Gig"), "PC > Gig");
}

//==============================================================================
struct FirmwareCase { const char* name; std::function<juce::File()> destination; const char* firmware; bool stored; };
void PrintTo (const FirmwareCase& c, std::ostream* os) { *os << c.name; }

class StoreAsFirmware : public StoreAsDialogs, public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P (StoreAsFirmware, RefusesAFilePatchThePedalCannotHoldOnlyForItsUserArea)
{
    const auto& c = GetParam();
    // An R9 patch with an effect number that firmware 1.00 does not know (its last is 165).
    auto source = groupAt (kModelR9, library().getChildFile ("Gig.xml"), "Gig");
    // This cell holds the effect number that the firmware check looks at; 170 lies above the 165
    // known to firmware 1.00.
    source->getPatch (3)->editBuf.grid[0][1] = 170;
    source->getPatch (3)->editBuf.name = "Big Verb";
    auto destination = groupAt (kModelR9, c.destination(), "Target");
    // A copy, not a reference, so it still holds the old contents after OK has been pressed.
    const auto before = destination->getPatch (5)->editBuf;

    juce::StringArray boxes;
    // Keeps the text of each message box and closes the box at once, so that none stays open
    // waiting for a user.
    YDialog::setOpenedHook ([&boxes] (YDialog& box) { boxes.add (box.getText()); YDialog::closeCurrent(); });
    SP_StoreAs dialog (destination.get(), 5, source.get(), 3, "R9", "R9", 1, c.firmware, false);
    dialog.buttonClicked (&dialog.getOkButton());

    // OK counts as confirmed even when the patch is refused. Whether anything was copied has to be
    // read from wasStored.
    EXPECT_TRUE (dialog.isConfirmed());
    EXPECT_EQ (dialog.wasStored(), c.stored);
    if (c.stored)
    {
        EXPECT_TRUE (boxes.isEmpty());
        EXPECT_EQ (destination->getPatch (5)->editBuf.grid[0][1], 170);
        EXPECT_EQ (destination->getPatch (5)->editBuf.name, "Big Verb");
    }
    else
    {
        // Stops here when no box came up. JUCE gives an empty string for an index out of range,
        // and the checks below would then fail with a misleading message.
        ASSERT_EQ (boxes.size(), 1);
        EXPECT_TRUE (boxes[0].contains ("Big Verb"));
        EXPECT_TRUE (boxes[0].contains (patchNumberLabel (false, source.get(), 3)));
        // A refusal must leave the destination slot exactly as it was, not partly overwritten.
        EXPECT_TRUE (destination->getPatch (5)->editBuf == before);
    }
}

// The same patch goes to each destination. Only the user area combined with firmware 1.00 refuses
// it; the preset area and a PC group take it with the same old firmware.
INSTANTIATE_TEST_SUITE_P (Destinations, StoreAsFirmware, ::testing::Values (
    FirmwareCase { "user_area_old_firmware", [] { return AppPaths::getUserPatchTempFile(); }, "1.00", false },
    FirmwareCase { "user_area_new_firmware", [] { return AppPaths::getUserPatchTempFile(); }, "2.00", true },
    FirmwareCase { "preset_area_old_firmware", [] { return AppPaths::getPresetPatchTempFile (kModelR9); }, "1.00", true },
    FirmwareCase { "pc_group_old_firmware", [] { return library().getChildFile ("Other.xml"); }, "1.00", true }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (StoreAsDialogs, ApplyAllTogglesAndStaysOffWhereItIsHidden)
{
    auto group = groupAt (kModelR6, library().getChildFile ("Gig.xml"), "Gig");

    // The number before the firmware text decides about Apply All: 0 offers the toggle and 1 hides
    // it. The editor form below has no such argument and hides it as well.
    SP_StoreAs offered (group.get(), 0, group.get(), 1, "R6", "R6", 0, "2.00", false);
    ASSERT_TRUE (offered.getApplyAllToggle().isVisible());
    EXPECT_FALSE (offered.isApplyAll());
    offered.buttonClicked (&offered.getApplyAllToggle());
    EXPECT_TRUE (offered.isApplyAll());
    offered.buttonClicked (&offered.getApplyAllToggle());
    EXPECT_FALSE (offered.isApplyAll());

    SP_StoreAs hidden (group.get(), 0, group.get(), 1, "R6", "R6", 1, "2.00", false);
    SP_StoreAs editorForm (group.get(), 0, group.get(), 1, "R6", "Edited", "2.00", false);
    SP_StoreAsFromOutOfWindow dropped ("R6", "Dropped", group.get(), 0, "Name", 0);
    // The dropped form is left out of this loop because its toggle is visible, although it is
    // built without a source group.
    for (auto* d : { &hidden, &editorForm })
    {
        EXPECT_FALSE (d->getApplyAllToggle().isVisible());
        EXPECT_FALSE (d->isApplyAll());
        EXPECT_TRUE (d->isApplyAllHidden());
    }
    EXPECT_TRUE (dropped.getApplyAllToggle().isVisible());
}

struct VersionCase { const char* name; juce::uint32 destinationFlags; bool userArea; bool copied; };
void PrintTo (const VersionCase& c, std::ostream* os) { *os << c.name; }

class StoreAsVersion : public StoreAsDialogs, public ::testing::WithParamInterface<VersionCase> {};

TEST_P (StoreAsVersion, IsCopiedOnlyBetweenGroupsOfACommonModelOutsideTheUserArea)
{
    const auto& c = GetParam();
    auto source = groupAt (kModelR6v2, library().getChildFile ("Gig.xml"), "Gig");
    // Source and destination start with different versions, so the one found after storing shows
    // whether it was copied: "1.10" if so, "0.90" if not.
    source->getPatch (2)->version = "1.10";
    auto destination = groupAt (c.destinationFlags, c.userArea ? AppPaths::getUserPatchTempFile() : library().getChildFile ("Other.xml"), "Other");
    destination->getPatch (4)->version = "0.90";

    SP_StoreAs dialog (destination.get(), 4, source.get(), 2, "R6v2", "R6v2", 1, "9.99", false);
    dialog.buttonClicked (&dialog.getOkButton());
    // The patch has to be stored in each row, including those where the version stays. Otherwise
    // an unchanged "0.90" could simply mean that nothing was written.
    ASSERT_TRUE (dialog.wasStored());
    EXPECT_EQ (destination->getPatch (4)->version, c.copied ? "1.10" : "0.90");
}

// Belonging to the same family is not enough: from R6v2 to R6Q the patch is stored but the
// destination keeps its version. The user area keeps it even for the same model.
INSTANTIATE_TEST_SUITE_P (Groups, StoreAsVersion, ::testing::Values (
    VersionCase { "same_model_pc_group", kModelR6v2, false, true },
    VersionCase { "other_member_of_the_family", kModelR6Q, false, false },
    VersionCase { "same_model_user_area", kModelR6v2, true, false },
    VersionCase { "other_model_pc_group", kModelR9, false, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (StoreAsDialogs, ADroppedNameShowsItsStarsAsBlanksAndOkStoresNothing)
{
    auto group = groupAt (kModelR6, AppPaths::getUserPatchTempFile(), "User");
    const auto before = group->getPatch (0)->editBuf;
    // The second argument is the title and is shown as given. The name comes separately as
    // "My*Lead*1" and is shown as "My Lead 1", each star becoming one blank.
    SP_StoreAsFromOutOfWindow dialog ("R6", "Lead.r6p", group.get(), 0, "My*Lead*1", 1);

    EXPECT_EQ (dialog.getSourceName(), "My Lead 1");
    EXPECT_EQ (dialog.getSourceTitle(), "Lead.r6p");
    EXPECT_TRUE (dialog.getSourceNumber().isEmpty());
    EXPECT_EQ (dialog.getDestinationLocation(), "R6 > User Area");
    EXPECT_EQ (dialog.getDestinationName(), "Patch 0");
    EXPECT_EQ (dialog.getUpStepper().getBounds(), juce::Rectangle<int> (SP_StoreAs::kUpStepperX, SP_StoreAs::kStepperY, 22, 25));
    EXPECT_EQ (dialog.getDownStepper().getBounds(), juce::Rectangle<int> (SP_StoreAs::kDownStepperX, SP_StoreAs::kStepperY, 22, 25));

    // OK here only marks the dialog as confirmed. The group stays untouched and wasStored stays
    // false, so wasStored alone cannot tell OK from Cancel for a dropped name.
    dialog.buttonClicked (&dialog.getOkButton());
    EXPECT_TRUE (dialog.isConfirmed());
    EXPECT_FALSE (dialog.wasStored());
    EXPECT_TRUE (group->getPatch (0)->editBuf == before);
}

TEST_F (StoreAsDialogs, NoControlCoversTheDestinationsTexts)
{
    // A destination deep in the library: its location text is as wide as the dialog lets it be.
    auto source = groupAt (kModelR6, library().getChildFile ("Gig.xml"), "Gig");
    auto deep = groupAt (kModelR6, library().getChildFile ("Blues Rig").getChildFile ("Live Sets 2026 Spring Tour")
                                       .getChildFile ("Club.xml"), "Friday Night Club Set With Guests");
    // From here on this variable hides the function library(), so the groups with library paths
    // have to be built above it.
    SP_StoreAs library (deep.get(), 7, source.get(), 2, "R6", "R6", 0, "2.00", false);
    SP_StoreAs editorForm (deep.get(), 7, source.get(), 2, "R6", "Edited", "2.00", false);
    SP_StoreAsFromOutOfWindow dropped ("R6", "Lead.r6p", deep.get(), 7, "Lead", 0);

    // The cast gives all three pointers one type, which the initializer list needs to be deduced.
    for (auto* dialog : { &library, &editorForm, static_cast<SP_StoreAs*> (&dropped) })
    {
        const auto& location = dialog->getDestinationLocation();
        ASSERT_TRUE (location.startsWith ("PC > Blues Rig > ")) << location;
        // Drawn centred in (5, 103, width - 5, 20); the number and the name in the row below.
        const int textWidth = (int) std::ceil (SP_StoreAs::dialogFont().getStringWidthFloat (location));
        // Guards the test itself: with a short location text the rectangle would be narrow and
        // controls at the sides could never touch it.
        ASSERT_GT (textWidth, 300);
        const int rowWidth = dialog->getWidth() - 5;
        // The first rectangle follows the centring. In a dialog 405 wide the row is 400 wide, and
        // a text of 360 would start at 5 + (400 - 360) / 2 = 25 and end at 385. The numbers repeat
        // the drawing positions, so they have to change when the drawing does.
        const juce::Rectangle<int> texts[] = { { 5 + (rowWidth - textWidth) / 2, 103, textWidth, 20 },
                                               { 100, 130, 35, 20 }, { 135, 130, 140, 20 } };
        // Hidden children may overlap the texts, as they are not drawn. That matters for the
        // editor form, whose Apply All toggle is hidden.
        for (auto* child : dialog->getChildren())
            for (auto& t : texts)
                EXPECT_FALSE (child->isVisible() && child->getBounds().intersects (t))
                    << child->getName() << " at " << child->getBounds().toString() << " covers " << t.toString();
    }
}

TEST_F (StoreAsDialogs, EndTheirWindowWithZeroForOkAndMinusOneForCancel)
{
    auto group = groupAt (kModelR6, library().getChildFile ("Gig.xml"), "Gig");
    // Closing the window gives 0, the same result as OK. Only isConfirmed tells the two apart, so
    // a caller must not rely on the modal result alone.
    const struct { const char* name; std::function<void (SP_StoreAs&)> act; int result; bool confirmed; } cases[] = {
        { "ok", [] (SP_StoreAs& d) { d.getOkButton().triggerClick(); }, 0, true },
        { "cancel_button", [] (SP_StoreAs& d) { d.getCancelButton().triggerClick(); }, -1, false },
        { "cancelled_by_owner", [] (SP_StoreAs& d) { d.cancel(); }, -1, false },
        { "window_closed", [] (SP_StoreAs& d) { static_cast<YDialogWindow*> (d.getParentComponent())->closeButtonPressed(); }, 0, false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh dialog for each case, so that a confirmation from the "ok" case cannot carry
        // over into the next one.
        SP_StoreAs dialog (group.get(), 1, group.get(), 2, "R6", "Edited", "2.00", false);
        // Has to be set before runModal, which returns only once the window has ended. The hook
        // acts on the dialog in the user's place, and its reference to the case stays valid
        // because the call returns within the same pass.
        YDialogWindow::setOpenedHook ([&c] (YDialogWindow& w) { c.act (*dynamic_cast<SP_StoreAs*> (w.getContentComponent())); });
        EXPECT_EQ (YDialogWindow::runModal (false, "Store?", &dialog), c.result);
        EXPECT_EQ (dialog.isConfirmed(), c.confirmed);
        // Confirmed and stored agree in this test because the destination is a PC group, where the
        // firmware check does not refuse a patch.
        EXPECT_EQ (dialog.wasStored(), c.confirmed);
    }
    // Without a window, cancel ends nothing.
    SP_StoreAs loose (group.get(), 1, group.get(), 2, "R6", "Edited", "2.00", false);
    loose.cancel();
    EXPECT_FALSE (loose.isConfirmed());
}

TEST_F (StoreAsDialogs, ArePhotographedInBothLanguages)
{
    auto source = groupAt (kModelR9, library().getChildFile ("Live").getChildFile ("Gig.xml"), "Gig");
    auto user = groupAt (kModelR9, AppPaths::getUserPatchTempFile(), "User");
    // Slot 296 is the last of an R9 group, so the picture shows a three-digit position.
    source->getPatch (296)->editBuf.name = "Big Verb";
    user->getPatch (5)->editBuf.name = "Clean Amb";

    for (bool japanese : { false, true })
    {
        // Declared before the dialogs so that they are built in this language and destroyed before
        // it ends. It lies over the fixture's English setting for one pass of the loop.
        tptest::ScopedLanguage language (japanese ? "ja_JP.UTF-8" : "C");
        const juce::String suffix = japanese ? "_jp" : "_en";
        const auto title = japanese ? utf8 ("\xe4\xbf\x9d\xe5\xad\x98\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x81\x8b\xef\xbc\x9f") : juce::String ("Store?");

        SP_StoreAs library (user.get(), 5, source.get(), 296, "R9", "R9", 0, "2.00", false);
        // Switched on, so that the picture shows the toggle in its set state.
        library.buttonClicked (&library.getApplyAllToggle());
        SP_StoreAsFromOutOfWindow dropped ("R9", "Lead*Patch.r9p", user.get(), 5, "Lead*Patch", 0);
        const std::pair<juce::Component*, juce::String> dialogs[] = { { &library, "store_dialog_library" }, { &dropped, "store_dialog_dropped" } };
        for (auto& [dialog, name] : dialogs)
        {
            // The file name is built into a copy owned by the hook. A structured binding such as
            // name cannot be captured directly in C++17.
            YDialogWindow::setOpenedHook ([n = name + suffix] (YDialogWindow& w)
            {
                // The picture is taken before cancel, which ends the window.
                EXPECT_TRUE (tptest::saveScreenshot (w.createComponentSnapshot (w.getLocalBounds()), n));
                dynamic_cast<SP_StoreAs*> (w.getContentComponent())->cancel();
            });
            // The -1 shows that the hook ran and cancelled the dialog; closing the window would
            // have given 0.
            EXPECT_EQ (YDialogWindow::runModal (false, title, dialog), -1);
        }
    }
}
} // namespace
