// Tooltips, cursors, the splash, the about box, the progress window and the version-up dialogs
// on a real X server, with pictures of each in build/screenshots/.
#include "guiservices/BalancedText.h"
#include "guiservices/ProgressWindow.h"
#include "guiservices/SelfUpGrade.h"
#include "guiservices/SelfUpGradeDialog.h"
#include "guiservices/Splash.h"
#include "guiservices/T913LookAndFeel.h"
#include "guiservices/ToolTipEx.h"
#include "guiservices/YCursors.h"
#include "base/AppPaths.h"
#include "base/AppSetting.h"
#include "base/Timeouts.h"
#include "resources/BuiltinImages.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedLanguage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using namespace T913;

namespace
{
juce::File screenshotFolder()
{
    // The pictures land beside the install folder, in a directory made on first use; making it
    // again does no harm.
    auto folder = juce::File (TP_BUILD_INSTALL_DIR).getParentDirectory().getChildFile ("screenshots");
    folder.createDirectory();
    return folder;
}

void writePng (const juce::Image& image, const juce::String& name)
{
    auto file = screenshotFolder().getChildFile (name + ".png");
    // A JUCE file stream opens an existing file at its end, so without the delete a new picture
    // would be appended to the old one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // An ASSERT in a helper leaves the helper alone: the test is marked as failed but its
    // remaining lines still run.
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// The test itself occupies the message thread, so timers, posted clicks and window events are
// handled only while a loop like this one runs.
void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

/** Runs `action` on the first modal component once a modal loop has started. */
void whenModal (std::function<void (juce::Component&)> action)
{
    // Counter and step live on the heap because the polls run after whenModal has returned. With
    // 200 tries 20 ms apart the polling gives up after about 4 seconds.
    auto tries = std::make_shared<int> (0);
    auto step = std::make_shared<std::function<void()>>();
    *step = [action, tries, step]
    {
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            // Runs inside the modal loop that blocks the test, so the action itself has to bring
            // about the end of that loop.
            action (*modal);
            return;
        }
        if (++*tries < 200)
            juce::Timer::callAfterDelay (20, *step);
    };
    // The first poll is only scheduled here. Callers arm this before they open the window, because
    // the opening call does not return until the window is closed.
    juce::Timer::callAfterDelay (20, *step);
}

// Searches depth first and starts with root itself, so a root of type T is its own answer. The
// result is null when nothing matches, and it stays owned by its parent.
template <typename T>
T* findChild (juce::Component& root)
{
    if (auto* t = dynamic_cast<T*> (&root))
        return t;
    for (auto* c : root.getChildren())
        if (auto* found = findChild<T> (*c))
            return found;
    return nullptr;
}

// Used for both picture names and test names, so it has to stay within letters, digits and
// underscores, which is what the test framework accepts.
const char* languageTag (bool japanese) { return japanese ? "jp" : "en"; }
} // namespace

//==============================================================================
TEST (Tooltips, WrapAt400AndAreTheTextBlockPlusEightByFour)
{
    tptest::ScopedLanguage english ("C");
    auto* tip = ToolTipEx::getInstance();
    EXPECT_EQ (tip, ToolTipEx::getInstance());

    tip->setText ("Level 64");
    // Kept as the measure for the wrapped text further down.
    const int oneLineHeight = tip->getHeight();
    juce::TextLayout layout;
    BalancedText::layOut (layout, "Level 64", LocalizeManager::getInstance()->getFont ("View/Tooltip/Patch"),
                          juce::Colours::black, 400.0f);
    // The same text is laid out here independently, with the same font and limit. The size is
    // rounded up before the margin is added, so a text 50.2 wide would give 51 + 8 = 59.
    EXPECT_EQ (tip->getWidth(), (int) std::ceil (layout.getWidth()) + 8);
    EXPECT_EQ (tip->getHeight(), (int) std::ceil (layout.getHeight()) + 4);

    // Twelve times 33 characters is far more than one line holds. The width may reach 400 + 8 =
    // 408, and above 300 it shows that the lines are really filled before they break.
    tip->setText (juce::String::repeatedString ("Delay time 480 ms, feedback 35 % ", 12));
    EXPECT_LE (tip->getWidth(), 408);
    EXPECT_GT (tip->getWidth(), 300);
    EXPECT_GT (tip->getHeight(), oneLineHeight * 3);

    // The tip is set 24 pixels right of and below the given point, so 100, 200 becomes 124, 224.
    moveTooltipTo (100, 200, *tip);
    EXPECT_EQ (tip->getPosition(), juce::Point<int> (124, 224));

    showTooltip (*tip);
    EXPECT_TRUE (tip->isOnDesktop());
    EXPECT_TRUE (tip->isVisible());
    EXPECT_TRUE (tip->isAlwaysOnTop());
    pump (50);
    writePng (tip->createComponentSnapshot (tip->getLocalBounds()), "tooltip_long_en");
    hideIfVisible (*tip);
    EXPECT_FALSE (tip->isVisible());

    // The tip is a shared instance. Deleting it here makes the next test start with a new one,
    // laid out in its own language.
    ToolTipEx::deleteInstance();
}

TEST (Tooltips, JapaneseTextWrapsAt400Too)
{
    tptest::ScopedLanguage japanese ("ja_JP.UTF-8");
    auto* tip = ToolTipEx::getInstance();
    // Written as byte escapes so that the result does not depend on the source file's encoding;
    // the UTF-8 pointer tells JUCE how to read them.
    tip->setText (juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 (
        "\xe3\x83\x87\xe3\x82\xa3\xe3\x83\xac\xe3\x82\xa4\xe3\x82\xbf\xe3\x82\xa4\xe3\x83\xa0"))
        + " 480ms ", 14));
    EXPECT_LE (tip->getWidth(), 408);
    EXPECT_GT (tip->getHeight(), 30);
    writePng (tip->createComponentSnapshot (tip->getLocalBounds()), "tooltip_long_jp");
    ToolTipEx::deleteInstance();
}

TEST (Tooltips, AnEmptyTextStaysHidden)
{
    tptest::ScopedLanguage english ("C");
    auto* tip = ViewAreaToolTip::getInstance();
    // Showing a tip without text is allowed and does nothing: it is neither made visible nor put
    // on the desktop. The same tip works normally once it has a text.
    tip->setText ({});
    showTooltip (*tip);
    EXPECT_FALSE (tip->isVisible());
    EXPECT_FALSE (tip->isOnDesktop());

    tip->setText ("Ladder view");
    showTooltip (*tip);
    EXPECT_TRUE (tip->isVisible());
    ViewAreaToolTip::deleteInstance();
    // A fresh one after the delete.
    EXPECT_FALSE (ViewAreaToolTip::getInstance()->isVisible());
    ViewAreaToolTip::deleteInstance();
}

TEST (Cursors, OtherTypesAreTheArrowAndADeletedSetComesBackFresh)
{
    auto* cursors = YCursors::getInstance();
    auto* arrow = cursors->getCursor (0);
    ASSERT_NE (arrow, nullptr);
    EXPECT_EQ (*arrow, juce::MouseCursor (juce::MouseCursor::NormalCursor));
    // Types beyond the known range, above as well as below, give the very same cursor object as
    // type 0, so callers never get null for an odd type.
    EXPECT_EQ (cursors->getCursor (7), arrow);
    EXPECT_EQ (cursors->getCursor (-1), arrow);
    // The named getters are shortcuts into the same set, so the pointers themselves are equal and
    // not just the cursors.
    EXPECT_EQ (cursors->getGrabbingHandCursor(), cursors->getCursor (2));
    EXPECT_EQ (cursors->getNoDropCursor(), cursors->getCursor (5));

    // The cursor type, then its image's width and height, then the hotspot. Type 2, for example,
    // is 24 by 24 with its hotspot in the centre at 12, 12.
    struct Expected { int type; int w, h, hx, hy; };
    for (auto e : { Expected { 1, 24, 24, 2, 2 }, Expected { 2, 24, 24, 12, 12 }, Expected { 3, 24, 24, 12, 12 },
                    Expected { 4, 24, 24, 6, 0 }, Expected { 5, 16, 16, 0, 0 }, Expected { 6, 24, 24, 10, 10 } })
    {
        const auto& shape = YCursors::getShape (e.type);
        EXPECT_EQ (shape.hotspotX, e.hx) << e.type;
        EXPECT_EQ (shape.hotspotY, e.hy) << e.type;
        const auto image = BuiltinImages::get (shape.imageName);
        ASSERT_TRUE (image.isValid()) << shape.imageName;
        EXPECT_EQ (image.getWidth(), e.w) << shape.imageName;
        EXPECT_EQ (image.getHeight(), e.h) << shape.imageName;
        // A cursor that fell back to the arrow would compare equal to it here.
        EXPECT_NE (*cursors->getCursor (e.type), *arrow) << e.type;
    }

    // A section editor closes: the set goes, and the next use makes a working one.
    juce::Component editor;
    // The component keeps its own copy of the cursor, so it may go on using it after the set is
    // deleted.
    editor.setMouseCursor (*cursors->getCursor (1));
    YCursors::deleteInstance();
    // cursors and arrow dangle from here on, so the set has to be fetched again before a cursor is
    // taken from it.
    auto* fresh = YCursors::getInstance();
    ASSERT_NE (fresh, nullptr);
    editor.setMouseCursor (*fresh->getCursor (3));
    EXPECT_EQ (editor.getMouseCursor(), *fresh->getCursor (3));
    YCursors::deleteInstance();

    // A picture of the six cursor images.
    juce::Image sheet (juce::Image::ARGB, 6 * 32, 32, true);
    {
        // The inner scope ends the drawing context before the sheet is written out.
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff8a8a8a));
        // Each cell is 32 wide and gets its image 4 pixels in from the left and the top: type 3
        // starts at 2 * 32 + 4 = 68.
        for (int t = 1; t <= 6; ++t)
            g.drawImageAt (BuiltinImages::get (YCursors::getShape (t).imageName), (t - 1) * 32 + 4, 4);
    }
    writePng (sheet, "cursors");
}

//==============================================================================
class SplashAndAbout : public ::testing::TestWithParam<bool> {};

TEST_P (SplashAndAbout, SplashHoldsTheStartForASecondAndShowsTheVersion)
{
    // The test parameter picks the language: true for Japanese, false for English. It must be set
    // before any text is fetched.
    tptest::ScopedLanguage language (GetParam() ? "ja_JP.UTF-8" : "C");
    if (! GetParam())
    {
        EXPECT_EQ (systemVersionText(), "System version: 1.0.0.0");
    }
    // The wording differs by language but the number does not, so the ending is checked for both
    // and the full line for English alone.
    EXPECT_TRUE (systemVersionText().endsWith (" 1.0.0.0"));

    Splash splash;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    splash.show();
    const auto held = juce::Time::getMillisecondCounterHiRes() - started;
    // show blocks its caller for about a second. The limit sits 10 ms below that, to allow for the
    // rounding of timers.
    EXPECT_GE (held, 990.0);
    EXPECT_TRUE (splash.isOnDesktop());
    EXPECT_TRUE (splash.isAlwaysOnTop());
    EXPECT_EQ (splash.getName(), "YOKA Tweak&Pass");
    EXPECT_EQ (splash.getWidth(), 452);
    EXPECT_EQ (splash.getHeight(), 283);
    // The splash stays up after show returns, until close is called, so the picture can be taken
    // now.
    const auto picture = splash.createComponentSnapshot (splash.getLocalBounds());
    // The version line, in black on the picture's light band, is there once the second is over.
    int dark = 0;
    // Looks at 300 by 16 = 4800 pixels and counts those with a brightness below 0.3. A threshold
    // of 30 proves that text is there without depending on the exact shapes of the font.
    for (int y = 234; y < 250; ++y)
        for (int x = 8; x < 308; ++x)
            dark += picture.getPixelAt (x, y).getBrightness() < 0.3f ? 1 : 0;
    EXPECT_GT (dark, 30) << "no version line on the splash";
    writePng (picture, juce::String ("splash_") + languageTag (GetParam()));
    splash.close();
    EXPECT_FALSE (splash.isVisible());
}

TEST_P (SplashAndAbout, AboutBoxIsThePictureSizedAndClosesWithItsButton)
{
    tptest::ScopedLanguage language (GetParam() ? "ja_JP.UTF-8" : "C");
    VersionInf content;
    EXPECT_EQ (content.getWidth(), 452);
    EXPECT_EQ (content.getHeight(), 283);

    juce::String title;
    juce::Image shot;
    // Armed before the box opens, because showVersionInformation blocks until it is closed. That
    // also keeps the captured title and shot alive while the action runs.
    whenModal ([&] (juce::Component& modal)
    {
        title = modal.getName();
        // Gives the window a moment to settle before its picture is taken.
        pump (30);
        if (auto* window = dynamic_cast<juce::DocumentWindow*> (&modal))
        {
            shot = window->createComponentSnapshot (window->getLocalBounds());
            // Pressing close is what ends the modal loop; the picture has to be taken before it,
            // while the window still exists.
            window->closeButtonPressed();
        }
    });
    showVersionInformation();
    EXPECT_EQ (title, GetParam() ? juce::String (juce::CharPointer_UTF8 ("\xe3\x83\x90\xe3\x83\xbc\xe3\x82\xb8\xe3\x83\xa7\xe3\x83\xb3\xe6\x83\x85\xe5\xa0\xb1"))
                                 : juce::String ("Version Information"));
    ASSERT_TRUE (shot.isValid());
    writePng (shot, juce::String ("about_box_") + languageTag (GetParam()));
}

// Runs every test of this group once per language and puts the tag into its name, so a failure
// shows which language it was.
INSTANTIATE_TEST_SUITE_P (Languages, SplashAndAbout, ::testing::Values (false, true),
                          [] (const auto& info) { return std::string (languageTag (info.param)); });

//==============================================================================
namespace
{
// A listener that counts what the window asks and tells it. The two values that steer the window
// are atomic, so a job may set them from another thread; the counters are plain and are read after
// runModal has returned.
struct Job : ProgressWindowListener
{
    float getProgress() override           { return progress.load(); }
    void progressWindowClosed() override   { ++closedCalls; }
    bool isFinished() override             { ++finishedAsks; return finished.load(); }

    std::atomic<float> progress { 0.0f };
    std::atomic<bool> finished { false };
    int closedCalls = 0, finishedAsks = 0;
};
} // namespace

TEST (ProgressWindow, AFinishedListenerClosesItAtTheFirstTickAndIsTold)
{
    tptest::ScopedLanguage english ("C");
    Job job;
    // Set before the window opens, so the very first question is already answered with yes.
    job.finished = true;
    ProgressWindow::runModal (false, {}, job);
    EXPECT_EQ (job.closedCalls, 1);
    // Closed by the tick that first asked, however long a busy machine took to bring it.
    EXPECT_EQ (job.finishedAsks, 1);
}

TEST (ProgressWindow, QuietReturnsAtOnceAndTellsNothing)
{
    // Quiet mode skips the questions as well as the closing notice, so a caller cannot rely on
    // progressWindowClosed to learn that it is done.
    Job job;
    // The job never finishes: a window's loop would never return, so returning is the check.
    ProgressWindow::runModal (true, "Backup", job);
    EXPECT_EQ (job.closedCalls, 0);
    EXPECT_EQ (job.finishedAsks, 0);
}

TEST (ProgressWindow, RunsUntilAWorkerFinishesAndShowsItsTitle)
{
    tptest::ScopedLanguage english ("C");
    Job job;
    juce::String title;
    juce::Image shot;
    // Works in two steps: the first sets the progress while the window is up, the second takes the
    // picture 200 ms later and ends the job. Taken at once, the picture would not yet show the
    // 0.6.
    whenModal ([&] (juce::Component& modal)
    {
        title = modal.getName();
        job.progress = 0.6f;
        // The window's timer reads the progress between the two calls.
        juce::Component::SafePointer<juce::Component> window (&modal);
        // The safe pointer is copied into the callback and turns null if the window is deleted in
        // the meantime. The rest is captured by reference, which holds because runModal keeps this
        // test's frame alive.
        juce::Timer::callAfterDelay (200, [&, window]
        {
            if (window != nullptr)
                shot = window->createComponentSnapshot (window->getLocalBounds());
            // Set whether or not a picture was taken, since this is what lets runModal return.
            job.finished = true;
        });
    });
    ProgressWindow::runModal (false, {}, job);
    EXPECT_EQ (title, "Processing...");
    EXPECT_EQ (job.closedCalls, 1);
    ASSERT_TRUE (shot.isValid());
    writePng (shot, "progress_window_en");
}

TEST (ProgressWindow, ProgressZeroDrawsTheTrackAndOneTheWholeBar)
{
    // Without a listener there is nobody to ask for progress, so the test sets the value directly
    // and no modal loop is needed.
    ProgressWindow window (nullptr);
    EXPECT_EQ (window.getWidth(), 300);
    EXPECT_EQ (window.getHeight(), 79);

    window.setProgressForTest (0.0f);
    const auto empty = window.createComponentSnapshot (window.getLocalBounds());
    // The dark track is 243 by 17 at (28, 24); nothing striped in it.
    for (int x = 28; x < 28 + 243; x += 11)
        EXPECT_EQ (empty.getPixelAt (x, 30), juce::Colour (36, 36, 36)) << x;
    // A point outside the track, which shows the window's own background colour.
    EXPECT_EQ (empty.getPixelAt (10, 60), juce::Colour (52, 52, 52));

    window.setProgressForTest (1.0f);
    const auto full = window.createComponentSnapshot (window.getLocalBounds());
    // Steps of 11 from 28 give 23 samples, the last at 28 + 22 * 11 = 270, which is the bar's last
    // column. A bar that stopped short of its end would fail there.
    for (int x = 28; x < 28 + 243; x += 11)
        EXPECT_GT (full.getPixelAt (x, 30).getBlue(), 120) << x;     // blue stripes all along
    // The bar covers rows 24 to 40, so row 43 lies outside it and must look the same in both
    // pictures.
    EXPECT_EQ (full.getPixelAt (28, 24 + 17 + 2), empty.getPixelAt (28, 24 + 17 + 2));  // below the bar: unchanged
    writePng (empty, "progress_bar_0");
    writePng (full, "progress_bar_1");
}

TEST (FileCopyThread, CopiesTheSettingsMakesTheLibraryAndCreeps)
{
    tptest::ScopedLanguage english ("C");
    auto user = AppPaths::getDocumentsFolder().getChildFile ("YOKA").getChildFile ("Tweak&Pass");
    // Starts from a missing folder, so that the files and folders found afterwards must be the
    // thread's work.
    user.deleteRecursively();

    FileCopyThread thread;
    EXPECT_EQ (thread.getThreadName(), "File Copy Thread");
    EXPECT_FLOAT_EQ (thread.getProgress(), 0.0f);
    thread.startThread();
    // The results are read after the thread has ended, so no locking is needed for them. The wait
    // fails the test after 5 seconds instead of hanging it.
    ASSERT_TRUE (thread.waitForThreadToExit (5000));
    EXPECT_TRUE (thread.isFinished());
    EXPECT_TRUE (thread.wasSettingsFileCopied());
    EXPECT_TRUE (thread.wasLibraryFolderMade());
    EXPECT_TRUE (AppPaths::hasSettingFile());
    EXPECT_TRUE (AppPaths::getPatchGroupFolder (false).isDirectory());

    // Reading the progress moves it: two calls in a row give 0.003 and 0.006 although the work is
    // over. An extra call ahead of these checks would shift both values.
    EXPECT_NEAR (thread.getProgress(), 0.003f, 1e-6f);
    EXPECT_NEAR (thread.getProgress(), 0.006f, 1e-6f);
    user.deleteRecursively();
}

TEST (FileCopyThread, ALibraryFolderThatCannotBeMadeIsReported)
{
    tptest::ScopedLanguage english ("C");
    auto user = AppPaths::getDocumentsFolder().getChildFile ("YOKA").getChildFile ("Tweak&Pass");
    user.deleteRecursively();
    ASSERT_TRUE (user.createDirectory());
    // A plain file under the library folder's name makes creating that folder fail, whatever
    // rights the user has.
    ASSERT_TRUE (user.getChildFile ("patchgroup").replaceWithText ("a file in the way"));

    FileCopyThread thread;
    thread.startThread();
    ASSERT_TRUE (thread.waitForThreadToExit (5000));
    EXPECT_TRUE (thread.isFinished());
    // The failure is reported through its own flag. The thread still counts as finished, and the
    // settings file is copied all the same, so each result has to be asked for separately.
    EXPECT_FALSE (thread.wasLibraryFolderMade());
    EXPECT_TRUE (thread.wasSettingsFileCopied());
    user.deleteRecursively();
}

//==============================================================================
class UpdateDialogs : public ::testing::TestWithParam<bool> {};

TEST_P (UpdateDialogs, LayOutAsDrawnAndTheTickedBoxSwitchesTheCheckOff)
{
    tptest::ScopedLanguage language (GetParam() ? "ja_JP.UTF-8" : "C");
    // A local server answers the version questions, so the test needs no network. It offers 9.0
    // for both, which is newer than the versions the checks start from.
    tptest::LoopbackHttpServer server;
    server.setReply ("/app.txt", { 200, "9.0", 0 });
    server.setReply ("/R9.txt", { 200, "9.0", 0 });

    AppSetting settings;
    // Both switches must be on at first: the dialogs turn them off, and that change is what the
    // test looks for.
    settings.showSysVerupDialog = true;
    settings.showFirmVerupDialog = true;
    // Counts the windows handed over for removal from the main window. It is not reset between the
    // two rounds.
    int removals = 0;

    SelfUpGrade::Environment env;
    env.getSettings = [&] { return &settings; };
    env.removeFromMain = [&] (juce::Component* window) { removals += window != nullptr ? 1 : 0; };
    // Sends the two version addresses to the local server and leaves all other keys to the real
    // texts, so titles and labels are those the user sees.
    env.lookUpText = [&] (const juce::String& key)
    {
        if (key == "SelfUpGrade/Application/TweakPassVersion/win")
            return server.urlFor ("/app.txt");
        if (key == "SelfUpGrade/Firm/FirmwareVersion/R9")
            return server.urlFor ("/R9.txt");
        return LocalizeManager::getInstance()->getString (key);
    };
    env.openLink = [] (const juce::String&) { return true; };
    // Quitting and opening links are replaced by stubs that do nothing, so neither can end the
    // test program or start a browser.
    env.quitProgram = [] {};
    env.ownFileVersion = "1,0,0,0";
    // The environment's functions refer to locals of this test, so the checker is declared after
    // them and destroyed before them.
    SelfUpGrade checker (env);

    // The order matters: removals must still be 0 after the application round and becomes 1 in the
    // firmware round.
    for (bool firmware : { false, true })
    {
        juce::Rectangle<int> size, ok, tick, link, first, second;
        bool lookAndFeelIsJV = false, busy = false;
        juce::String title;
        juce::Image shot;
        // Everything is measured and copied out while the dialog is open, because it is gone when
        // the check returns. The expectations can then run outside the modal loop.
        whenModal ([&] (juce::Component& modal)
        {
            busy = checker.isBusy();
            title = modal.getName();
            lookAndFeelIsJV = dynamic_cast<JVLookAndFeel*> (&modal.getLookAndFeel()) != nullptr;
            auto* dialog = findChild<SelfUpGradeDialog> (modal);
            ASSERT_NE (dialog, nullptr);
            // Drops the dialog's offset within its window, so that the comparison is about its
            // size alone.
            size = dialog->getBounds().withPosition (0, 0);
            ok = dialog->getOkButton().getBounds();
            tick = dialog->getTickBox().getBounds();
            link = dialog->getLink().getBounds();
            first = dialog->getFirstLine().getBounds();
            second = dialog->getSecondLine().getBounds();
            pump (40);
            shot = modal.createComponentSnapshot (modal.getLocalBounds());
            // triggerClick posts the click instead of carrying it out. The loop has to run before
            // OK is clicked, or the dialog could close before the tick has been taken in.
            dialog->getTickBox().triggerClick();
            pump (20);
            dialog->getOkButton().triggerClick();
        });
        // Both checks block until their dialog is closed, so shot and the rectangles are filled
        // when the next line runs.
        if (firmware)
            checker.checkFirmwareVersion (0x080, "1.00");
        else
            checker.checkApplicationVersion();

        const juce::String name = juce::String ("update_dialog_") + (firmware ? "firmware_" : "application_") + languageTag (GetParam());
        ASSERT_TRUE (shot.isValid()) << name;
        writePng (shot, name);
        EXPECT_TRUE (busy);
        EXPECT_FALSE (checker.isBusy());
        EXPECT_TRUE (lookAndFeelIsJV);
        // The firmware dialog is 18 pixels taller than the other. OK and the tick box move down by
        // the same 18 (124 to 142, 122 to 140) and so keep their distance from the bottom edge,
        // while the lines above stay in place.
        EXPECT_EQ (size, juce::Rectangle<int> (0, 0, 400, firmware ? 170 : 152));
        EXPECT_EQ (first, juce::Rectangle<int> (0, 32, 400, 24));
        EXPECT_EQ (second, juce::Rectangle<int> (0, 52, 400, 24));
        EXPECT_EQ (link, juce::Rectangle<int> (0, 84, 400, 24));
        EXPECT_EQ (ok, juce::Rectangle<int> (320, firmware ? 142 : 124, 64, 19));
        EXPECT_EQ (tick, juce::Rectangle<int> (12, firmware ? 140 : 122, 250, 20));
        if (firmware)
        {
            EXPECT_TRUE (title.contains (" R9 ")) << title;
            // The ticked box is stored in the settings, under a switch separate from the
            // application's.
            EXPECT_FALSE (settings.showFirmVerupDialog);
            EXPECT_EQ (removals, 1);
        }
        else
        {
            EXPECT_EQ (title, LocalizeManager::getInstance()->getString ("SelfUpGrade/Application/TweakPassHyperLinkTitle"));
            EXPECT_FALSE (settings.showSysVerupDialog);
            EXPECT_EQ (removals, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Languages, UpdateDialogs, ::testing::Values (false, true),
                          [] (const auto& info) { return std::string (languageTag (info.param)); });

//==============================================================================
namespace
{
/** A panel of what the main window's skin draws: a table header, scroll bars, a combo box,
    tabs, a slider with its text box and a custom slider. */
struct SkinnedControls : juce::Component
{
    // Places each control at fixed bounds within 306 by 222 and gives it a value between its ends,
    // so that the picture shows thumbs and fills in a partial state.
    SkinnedControls()
    {
        header.addColumn ("Name", 1, 160);
        header.addColumn ("Bank", 2, 80);
        header.setSortColumnId (1, true);
        header.setBounds (10, 10, 260, 24);
        addAndMakeVisible (header);

        vertical.setRangeLimits (0.0, 100.0);
        // The arguments are start and length, not start and end: the thumb covers 20 to 50 of 100
        // here, and 50 to 75 in the horizontal bar.
        vertical.setCurrentRange (20.0, 30.0);
        vertical.setBounds (280, 10, 16, 180);
        addAndMakeVisible (vertical);
        horizontal.setRangeLimits (0.0, 100.0);
        horizontal.setCurrentRange (50.0, 25.0);
        horizontal.setBounds (10, 200, 286, 12);
        addAndMakeVisible (horizontal);

        combo.addItem ("R9", 1);
        combo.setSelectedId (1);
        combo.setBounds (10, 44, 120, 22);
        addAndMakeVisible (combo);

        tabs.addTab ("R9", juce::Colour (0xff505050), 0);
        tabs.addTab ("R6", juce::Colour (0xff505050), 1);
        tabs.setCurrentTabIndex (0);
        tabs.setBounds (10, 76, 260, 26);
        addAndMakeVisible (tabs);

        slider.setRange (40, 250, 1);
        slider.setValue (120);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 40, 16);
        slider.setBounds (10, 112, 260, 24);
        addAndMakeVisible (slider);

        // A look set on the control itself wins over the one it inherits, so this slider keeps its
        // own skin while the others take the panel's.
        custom.setLookAndFeel (&customLook);
        custom.setRange (40, 250, 1);
        custom.setValue (180);
        custom.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        custom.setBounds (10, 146, 200, 25);
        addAndMakeVisible (custom);
        setSize (306, 222);
    }
    // Components do not own their look and feel, so the link is cut before the members are
    // destroyed.
    ~SkinnedControls() override { custom.setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff3a3a3a)); }

    juce::TableHeaderComponent header;
    juce::ScrollBar vertical { true }, horizontal { false };
    juce::ComboBox combo;
    juce::TabbedButtonBar tabs { juce::TabbedButtonBar::TabsAtTop };
    juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight };
    // Declared before the slider that uses it: members are destroyed in reverse order, so the look
    // outlives the slider.
    SliderLookAndFeel customLook;
    juce::Slider custom { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
};
} // namespace

TEST (LookAndFeels, MainWindowSkinDrawsItsControlsAndTheFixedTitle)
{
    tptest::ScopedLanguage english ("C");
    T913LookAndFeel look;

    SkinnedControls panel;
    // The children inherit this look from the panel. look is declared first and so outlives the
    // panel.
    panel.setLookAndFeel (&look);
    writePng (panel.createComponentSnapshot (panel.getLocalBounds()), "skin_controls_en");

    EXPECT_EQ (panel.customLook.getThumbWidth(), 12);
    EXPECT_EQ (panel.customLook.getThumbHeight(), 12);
    // The table header's background and its bottom line.
    const auto shot = panel.createComponentSnapshot (panel.header.getBounds());
    EXPECT_EQ (shot.getPixelAt (200, 2), juce::Colour (0xff383838));
    panel.setLookAndFeel (nullptr);

    // The title bar always reads the program's name, whatever the window's own title.
    auto titleBarOf = [&look] (const juce::String& name)
    {
        // Not put on the desktop: the title bar is drawn by the look itself, so a snapshot is
        // enough and no window manager takes part.
        juce::DocumentWindow window (name, juce::Colour (211, 211, 211), juce::DocumentWindow::allButtons, false);
        window.setLookAndFeel (&look);
        window.setSize (420, 120);
        auto image = window.createComponentSnapshot ({ 0, 0, 420, window.getTitleBarHeight() });
        window.setLookAndFeel (nullptr);
        return image;
    };
    // Two different names must give the same picture; comparing all pixels finds any trace of the
    // window's own title without reading the text.
    const auto a = titleBarOf ("YOKA Tweak&Pass");
    const auto b = titleBarOf ("Some other title");
    bool same = true;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            same = same && a.getPixelAt (x, y) == b.getPixelAt (x, y);
    EXPECT_TRUE (same);
    writePng (a, "skin_title_bar_en");
}

TEST (LookAndFeels, VersionUpSkinMakesRoundWindowButtonsAndSizesTooltips)
{
    tptest::ScopedLanguage english ("C");
    JVLookAndFeel look;
    // The look hands over newly made buttons that the caller must delete, hence the unique
    // pointers.
    std::unique_ptr<juce::Button> close (look.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    std::unique_ptr<juce::Button> minimise (look.createDocumentWindowButton (juce::DocumentWindow::minimiseButton));
    std::unique_ptr<juce::Button> maximise (look.createDocumentWindowButton (juce::DocumentWindow::maximiseButton));
    ASSERT_NE (dynamic_cast<iWindowButton*> (close.get()), nullptr);
    EXPECT_EQ (close->getName(), "close");
    EXPECT_EQ (minimise->getName(), "minimise");
    EXPECT_EQ (maximise->getName(), "maximise");
    EXPECT_EQ (look.getDefaultScrollbarWidth(), 16);

    // The window asks for no buttons of its own, as the three made above are passed to the layout
    // by hand.
    juce::DocumentWindow window ("w", juce::Colours::grey, 0, false);
    look.positionDocumentWindowButtons (window, 0, 0, 400, 24, minimise.get(), maximise.get(), close.get(), false);
    // With the buttons on the right, close ends 4 pixels before the edge: 400 - 18 - 4 = 378. Its
    // top is (24 - 18) / 2 = 3, centred in the bar. Maximise and minimise follow to its left.
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (400 - 18 - 4, 3, 18, 18));
    EXPECT_LT (maximise->getX(), close->getX());
    EXPECT_LT (minimise->getX(), maximise->getX());

    const auto layout = JVLookAndFeel::layoutTooltip ("Tempo", juce::Colours::black);
    const auto bounds = look.getTooltipBounds ("Tempo", { 100, 100 }, { 0, 0, 1600, 1000 });
    // The margin is added before the fraction is cut off, so a text 30.7 wide gives 46. This
    // tooltip has its own margin of 16, unlike the 8 of ToolTipEx.
    EXPECT_EQ (bounds.getWidth(), (int) (layout.getWidth() + 16.0f));
    const auto wide = look.getTooltipBounds (juce::String::repeatedString ("long text ", 80), { 100, 100 }, { 0, 0, 1600, 1000 });
    // The 800 characters have to wrap at 400, and the same 16 on top makes 416 the widest a
    // tooltip can be here.
    EXPECT_LE (wide.getWidth(), 416);
}
