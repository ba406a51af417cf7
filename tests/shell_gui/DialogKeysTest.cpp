// The keys of every dialog and message box, on a real X server: Return presses the default
// button, Escape the cancel (or only) button, the store dialogs' arrows step the slot; keys and
// clicks go through the windows' peers as the window system delivers them. Also each dialog's
// picture in English and Japanese with its keys tried.
#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "core/PatchSet.h"
#include "editor/SP_StoreAs.h"
#include "editor/SP_StoreAsFromOutOfWindow.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/MessageTexts.h"
#include "guiservices/SP_Bpm.h"
#include "guiservices/SelfUpGradeDialog.h"
#include "guiservices/T913LookAndFeel.h"
#include "guiservices/YDialog.h"
#include "guiservices/YDialogWindow.h"
#include "library/SP_CreatePatchDlg.h"
#include "support/ScopedLanguage.h"
#include "support/Screenshots.h"
#include "support/WindowInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using namespace T913;

// Gives the text in the language in force at the call, so a ScopedLanguage has to be in place
// before a dialog is built with it.
juce::String text (const char* key) { return LocalizeManager::getInstance()->getString (key); }

// Turns the helper's false into a test failure. The ASSERT leaves only this function, so the
// caller goes on with its next act.
void clickThroughWindow (juce::Component& target)
{
    ASSERT_TRUE (tptest::clickThroughWindow (target));
}

void pressKey (juce::Component& inWindow, int keyCode)
{
    // A component that is in no window has no peer to send the key through; the failure is
    // recorded and no key is sent.
    ASSERT_NE (inWindow.getPeer(), nullptr);
    tptest::keyThroughWindow (inWindow, juce::KeyPress (keyCode));
}

/** A group of the model in the PC library, its patches named after their slots. */
std::unique_ptr<PatchSet> groupAt (juce::uint32 flags, const juce::File& file)
{
    // Built in memory only: the file gives the name and path, and nothing is read from or written
    // to it here. "Blues Rig.r6g" gives the name "Blues Rig", and slot 4 holds "Patch 4".
    auto set = std::make_unique<PatchSet> (flags);
    set->name = file.getFileNameWithoutExtension();
    set->filePath = file.getFullPathName();
    for (int i = 0; i < set->getCount(); ++i)
        set->getPatch (i)->editBuf.name = "Patch " + juce::String (i);
    return set;
}

/** What a user does in an open dialog: click a control of it, or press a key. */
struct Act
{
    // Only key uses keyCode; the click acts leave it at 0.
    enum What { key, clickUp, clickDown, clickApplyAll, clickTick } what;
    int keyCode = 0;
};
Act key (int code)          { return { Act::key, code }; }
const Act clickUp { Act::clickUp };
const Act clickDown { Act::clickDown };
const Act clickApplyAll { Act::clickApplyAll };
const Act clickTick { Act::clickTick };

// Each value has its own case in runDialog, which builds the dialog and turns its result into the
// outcome text the tests compare.
enum class Dialog { editorStore, dropStore, import, tempo, helpBox, deleteBox, newGroup, versionUp };

/** Runs one dialog as the program does, does the acts from inside its modal loop, and tells
    what came of it. A dialog that the acts leave open is ended after a second ("open"). */
class DialogRun
{
public:
    // The optional function gets the dialog's content before the acts are done; the picture test
    // uses it to take its snapshots.
    explicit DialogRun (std::function<void (juce::Component& content)> whileOpenToUse = {})
        : whileOpen (std::move (whileOpenToUse)) {}

    // The hooks have to be in place before runDialog, which blocks until the dialog has ended;
    // opened() does the acts meanwhile. A dialog ended by the timer also yields some outcome, such
    // as "keep" for the delete box, so leftOpen overrides it with "open".
    juce::String run (Dialog dialog, const std::vector<Act>& acts)
    {
        this->acts = acts;
        // A dialog window passes on its content and a message box itself, so opened() can find the
        // type of dialog by a cast.
        YDialogWindow::setOpenedHook ([this] (YDialogWindow& w) { opened (*w.getContentComponent()); });
        YDialog::setOpenedHook ([this] (YDialog& box) { opened (box); });
        leftOpen = false;
        auto outcome = runDialog (dialog);
        // Both hooks hold this object's address, so they are taken out before run returns and the
        // object can go.
        YDialogWindow::setOpenedHook ({});
        YDialog::setOpenedHook ({});
        return leftOpen ? juce::String ("open") : outcome;
    }

private:
    void opened (juce::Component& content)
    {
        if (whileOpen)
            whileOpen (content);
        // Null for a content that is not a store dialog. The import cases click the up stepper too
        // and expect slot 5, so the import content has to pass this cast.
        auto* store = dynamic_cast<SP_StoreAs*> (&content);
        // The loop does not stop when an act has ended the dialog: store_second_return_stores_once
        // sends Up and a second Return after the first and still expects slot 4. Clicks need a
        // matching content; with any other they are skipped. On a store dialog a click that is
        // neither up nor down goes to the apply-all toggle.
        for (auto& a : acts)
        {
            if (a.what == Act::key)
                pressKey (content, a.keyCode);
            else if (auto* update = dynamic_cast<SelfUpGradeDialog*> (&content); update != nullptr && a.what == Act::clickTick)
                clickThroughWindow (update->getTickBox());
            else if (store != nullptr)
                clickThroughWindow (a.what == Act::clickUp ? store->getUpStepper()
                                    : a.what == Act::clickDown ? store->getDownStepper() : store->getApplyAllToggle());
        }
        // The second starts after whileOpen and the acts, so the time the picture test spends on
        // its snapshots does not count. The SafePointer turns null when the window is deleted, and
        // this object is touched only while the window is still modal, which means run is still
        // waiting.
        juce::Timer::callAfterDelay (1000, [this, window = juce::Component::SafePointer<juce::Component> (content.getParentComponent())]
        {
            if (window != nullptr && window->isCurrentlyModal())
            {
                leftOpen = true;
                // A result other than 0, so the dialogs' own code takes it as not confirmed; run
                // then reports "open" in its place.
                window->exitModalState (-99);
            }
        });
    }

    // Makes both groups anew for each run, so a store in one case cannot show up in the next.
    juce::String runDialog (Dialog dialog)
    {
        const auto library = AppPaths::getPatchGroupFolder (true);
        auto source = groupAt (kModelR6, library.getChildFile ("Live").getChildFile ("Blues Rig.r6g"));
        auto target = groupAt (kModelR6, library.getChildFile ("Blues Rig").getChildFile ("Friday Night Club Set.r6g"));
        // The name and the grid value mark the source patch. The target's slots keep names such as
        // "Patch 4", so finding both marks in a target slot shows that the store reached it.
        source->getPatch (4)->editBuf.name = "Warm Lead";
        source->getPatch (4)->editBuf.grid[1][2] = 77;

        // Reads the dialog after its loop has ended. The slot is reported for a cancel too, so one
        // step up from 4 and Escape gives "cancelled at 5".
        auto storeOutcome = [&] (SP_StoreAs& d, int result)
        {
            if (result != 0 || ! d.isConfirmed())
                return "cancelled at " + juce::String (d.destinationIndex);
            const auto* slot = target->getPatch (d.destinationIndex);
            // wasStored alone is not enough: if the slot lacks the marks the outcome reads
            // "confirmed at", and a case that expects "stored at" fails.
            const bool holdsSource = slot->editBuf.name == "Warm Lead" && slot->editBuf.grid[1][2] == 77;
            return juce::String (d.wasStored() && holdsSource ? "stored at " : "confirmed at ") + juce::String (d.destinationIndex)
                   + (d.isApplyAll() ? " apply all" : "");
        };

        switch (dialog)
        {
            case Dialog::editorStore:
            {
                // The dialog lives on this stack frame and runModal gets its address; it stays
                // alive until the outcome has been read from it.
                SP_StoreAs d (target.get(), 4, source.get(), 4, "R6", "Warm Lead", "9.99", false);
                return storeOutcome (d, YDialogWindow::runModal (false, text ("Editor/Total/StoreTitle"), &d));
            }
            case Dialog::dropStore:
            {
                SP_StoreAs d (target.get(), 4, source.get(), 4, "", "", 2, "", false);
                return storeOutcome (d, YDialogWindow::runModal (false, text ("Editor/Total/StoreTitle"), &d));
            }
            case Dialog::import:
            {
                SP_StoreAsFromOutOfWindow d ("R6", "Warm*Lead.r6p", target.get(), 4, "Warm*Lead", 1);
                const int result = YDialogWindow::runModal (false, text ("Dialog/StoreAs/ImportTitle"), &d);
                // Tells only that the import was confirmed and for which slot; the target's
                // content is not examined here.
                return juce::String (result == 0 && d.isConfirmed() ? "confirmed at " : "cancelled at ") + juce::String (d.destinationIndex);
            }
            case Dialog::tempo:
            {
                SP_Bpm d (133);
                d.setBounds (0, 0, 250, 110);
                const int result = YDialogWindow::runModal (false, "BPM", &d);
                return result == 0 && d.isConfirmed() ? "tempo " + juce::String (d.getTempo()) : juce::String ("tempo kept");
            }
            case Dialog::helpBox:
                // A message box gives no answer to pass on, so the outcome is fixed and only a box
                // left open, reported as "open", can differ.
                YDialog::showMessage (text ("Menu/Error/HelpNotOpened"));
                return "closed";
            case Dialog::deleteBox:
                // The same number picks the buttons and the text, so the two have to be changed
                // together.
                return YDialog::showConfirm (MessageTexts::buttonsForDialog (6), MessageTexts::forDialog (6)) ? "delete" : "keep";
            case Dialog::newGroup:
            {
                SP_CreatePatchDlg d;
                d.setSize (SP_CreatePatchDlg::kWidth, SP_CreatePatchDlg::kHeight);
                const int result = YDialogWindow::runModal (true, text ("AllMenu/File/m1"), &d);
                // Return has to confirm and a model has to be chosen as well: without model flags
                // the outcome is "no group" even for result 0.
                return result == 0 && d.getModelFlags() != 0 ? "new group" : juce::String ("no group");
            }
            case Dialog::versionUp:
            {
                // Set by the dialog's last callback. It is looked at before the tick, so a quit is
                // reported whether or not the box was ticked.
                bool quit = false;
                SelfUpGradeDialog d (SelfUpGradeDialog::Kind::application, {}, {},
                                     [] (const juce::String& k) { return LocalizeManager::getInstance()->getString (k); },
                                     [] (const juce::String&) { return true; }, [&quit] { quit = true; });
                // Its window has no opened hook: the acts come from a call posted before it opens.
                juce::MessageManager::callAsync ([this, safe = juce::Component::SafePointer<juce::Component> (&d)]
                {
                    // The call runs once the loop serves its messages; by then the dialog may be
                    // gone, which the SafePointer shows as null, or not yet on screen.
                    if (safe != nullptr && safe->isShowing())
                        opened (*safe);
                });
                VersionUpDialogWindow::runModal ("Update", d, {});
                return quit ? juce::String ("quit") : juce::String (d.isDontShowAgainTicked() ? "closed ticked" : "closed");
            }
        }
        // Reached only by a value outside the enum, as each case above returns.
        return {};
    }

    std::function<void (juce::Component&)> whileOpen;
    // A copy of the acts given to run, kept here because the opened hooks call back with the
    // content alone.
    std::vector<Act> acts;
    bool leftOpen = false;
};

//==============================================================================
struct KeyCase { const char* name; Dialog dialog; std::vector<Act> acts; const char* outcome; };
// Lets a failing case print its name instead of the bytes of the struct.
void PrintTo (const KeyCase& c, std::ostream* os) { *os << c.name; }

class DialogKeys : public ::testing::TestWithParam<KeyCase>
{
protected:
    // A member, so the language is set before the test body builds a dialog and put back after it.
    tptest::ScopedLanguage english { "C" };
};

TEST_P (DialogKeys, PressTheButtonTheyStandFor)
{
    const auto& c = GetParam();
    DialogRun run;
    EXPECT_EQ (run.run (c.dialog, c.acts), c.outcome);
    // The run must not leave a message box behind that would take the next case's keys.
    EXPECT_FALSE (YDialog::isShowing());
}

using K = juce::KeyPress;
// The store dialogs open at slot 4. Up, up, down goes 5, 6, 5; five times down goes 3, 2, 1, 0 and
// then wraps to 99. An Escape case names the slot reached, though nothing is stored there. The
// lambda turns each case's name into its test name, so the names have to be unique.
INSTANTIATE_TEST_SUITE_P (Dialogs, DialogKeys, ::testing::Values (
    // The store dialog: Return stores into the slot shown, also after the steppers were clicked.
    KeyCase { "store_return", Dialog::editorStore, { key (K::returnKey) }, "stored at 4" },
    KeyCase { "store_return_after_up_click", Dialog::editorStore, { clickUp, key (K::returnKey) }, "stored at 5" },
    KeyCase { "store_return_after_down_click", Dialog::editorStore, { clickDown, clickDown, key (K::returnKey) }, "stored at 2" },
    KeyCase { "store_arrows_step_the_slot", Dialog::editorStore, { key (K::upKey), key (K::upKey), key (K::downKey), key (K::returnKey) },
              "stored at 5" },
    KeyCase { "store_down_arrow_wraps", Dialog::editorStore, { key (K::downKey), key (K::downKey), key (K::downKey), key (K::downKey),
              key (K::downKey), key (K::returnKey) }, "stored at 99" },
    KeyCase { "store_escape", Dialog::editorStore, { key (K::escapeKey) }, "cancelled at 4" },
    KeyCase { "store_escape_after_up_click", Dialog::editorStore, { clickUp, key (K::escapeKey) }, "cancelled at 5" },
    KeyCase { "store_second_return_stores_once", Dialog::editorStore, { key (K::returnKey), key (K::upKey), key (K::returnKey) },
              "stored at 4" },
    KeyCase { "drop_store_return", Dialog::dropStore, { clickApplyAll, clickUp, key (K::returnKey) }, "stored at 5 apply all" },
    KeyCase { "drop_store_escape", Dialog::dropStore, { clickDown, key (K::escapeKey) }, "cancelled at 3" },
    KeyCase { "import_return", Dialog::import, { clickUp, key (K::returnKey) }, "confirmed at 5" },
    KeyCase { "import_escape", Dialog::import, { key (K::upKey), key (K::escapeKey) }, "cancelled at 5" },
    // The tempo dialog has one button: both keys press it.
    KeyCase { "tempo_return", Dialog::tempo, { key (K::returnKey) }, "tempo 133" },
    KeyCase { "tempo_escape", Dialog::tempo, { key (K::escapeKey) }, "tempo 133" },
    KeyCase { "help_box_return", Dialog::helpBox, { key (K::returnKey) }, "closed" },
    KeyCase { "help_box_escape", Dialog::helpBox, { key (K::escapeKey) }, "closed" },
    KeyCase { "delete_box_return", Dialog::deleteBox, { key (K::returnKey) }, "delete" },
    KeyCase { "delete_box_escape", Dialog::deleteBox, { key (K::escapeKey) }, "keep" },
    KeyCase { "delete_box_other_keys_do_nothing", Dialog::deleteBox, { key (K::upKey), key (K::deleteKey) }, "open" },
    KeyCase { "new_group_return", Dialog::newGroup, { key (K::returnKey) }, "new group" },
    KeyCase { "new_group_escape", Dialog::newGroup, { key (K::escapeKey) }, "no group" },
    // The version-up dialog: OK is its one button; Return never takes the link (which quits).
    KeyCase { "version_up_return_after_tick", Dialog::versionUp, { clickTick, key (K::returnKey) }, "closed ticked" },
    KeyCase { "version_up_escape", Dialog::versionUp, { key (K::escapeKey) }, "closed" }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
/** Each dialog in both languages: a picture as it opens, then one after its keys were tried. */
TEST (DialogPictures, EachDialogInBothLanguagesWithItsKeysTried)
{
    // The acts leave out the final Return, which run adds. Two steps up from 4 give "stored at 6";
    // apply all and one step down give "stored at 3 apply all". The outcomes are the same in both
    // languages, as DialogRun writes them itself.
    const struct { const char* name; Dialog dialog; std::vector<Act> acts; const char* outcome; } dialogs[] = {
        { "editor_store", Dialog::editorStore, { key (K::upKey), key (K::upKey) }, "stored at 6" },
        { "drop_store", Dialog::dropStore, { clickApplyAll, key (K::downKey) }, "stored at 3 apply all" },
        { "import", Dialog::import, { key (K::upKey) }, "confirmed at 5" },
        { "tempo", Dialog::tempo, {}, "tempo 133" },
        { "help_box", Dialog::helpBox, {}, "closed" },
        { "delete_box", Dialog::deleteBox, {}, "delete" },
        { "new_group", Dialog::newGroup, {}, "new group" },
        { "version_up", Dialog::versionUp, { clickTick }, "closed ticked" },
    };
    for (bool japanese : { false, true })
    {
        // Set before the dialogs of this round are built, since they fetch their texts while being
        // made.
        tptest::ScopedLanguage language (japanese ? "ja_JP.UTF-8" : "C");
        for (auto& d : dialogs)
        {
            // Also the start of the picture's file name: the first dialog in Japanese gives
            // "dialog_keys_editor_store_jp", with "_opened" or "_keys" added, so no picture
            // overwrites another.
            const auto name = juce::String ("dialog_keys_") + d.name + (japanese ? "_jp" : "_en");
            SCOPED_TRACE (name);
            auto snap = [] (juce::Component& content, const juce::String& file)
            {
                // Pictured once the window manager has made it the active window, as a user sees
                // it: its title then reads in the active window's colour.
                auto* window = content.getTopLevelComponent();
                // A window that is not a TopLevelWindow cannot tell whether it is active, so the
                // focus of its peer stands in, and no peer counts as not active.
                const auto active = [window]
                {
                    auto* top = dynamic_cast<juce::TopLevelWindow*> (window);
                    return top != nullptr ? top->isActiveWindow() : (window->getPeer() != nullptr && window->getPeer()->isFocused());
                };
                const auto until = juce::Time::getMillisecondCounter() + 5000;
                // Messages are served in turns of 20 ms because the activation arrives as one; a
                // plain sleep would keep it from coming in. After 5 seconds the wait gives up.
                while (! active() && juce::Time::getMillisecondCounter() < until)
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
                // An EXPECT, so the picture is still saved when the window did not become active
                // and can show what was there.
                EXPECT_TRUE (active()) << file << ": the dialog never became the active window";
                // A few more turns of the loop let pending repaints happen before the window is
                // drawn into the image.
                juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
                EXPECT_TRUE (tptest::saveScreenshot (window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f), file));
            };
            // The picture as it opens, then the keys, a picture after them, and Return.
            std::vector<Act> acts;
            // Called from opened() ahead of run's own acts, so both pictures are taken while the
            // dialog is open and the Return that closes it comes after them. The references to
            // name and d hold because run finishes within this round of the loop.
            DialogRun run ([&] (juce::Component& content)
            {
                snap (content, name + "_opened");
                auto* store = dynamic_cast<SP_StoreAs*> (&content);
                auto* update = dynamic_cast<SelfUpGradeDialog*> (&content);
                for (auto& a : d.acts)
                {
                    // Simpler than the loop in DialogRun: the table's only click on a store dialog
                    // is apply all, so a stepper click added there would need its own branch here.
                    if (a.what == Act::key)
                        pressKey (content, a.keyCode);
                    else if (store != nullptr)
                        clickThroughWindow (store->getApplyAllToggle());
                    else if (update != nullptr)
                        clickThroughWindow (update->getTickBox());
                }
                snap (content, name + "_keys");
            });
            EXPECT_EQ (run.run (d.dialog, { key (K::returnKey) }), d.outcome);
        }
    }
}
} // namespace
