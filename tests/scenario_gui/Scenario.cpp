/*
 * Walks the real editor program as a user would: it starts it against emulated pedals, moves the X
 * pointer and presses keys, and checks the outcome from three sides. The screen map tells what is
 * drawn, the frame log what passed between editor and pedal, and the files on disk what was kept.
 * An edit step takes a log mark, acts, waits for the screen, then uses fence and framesBetween to
 * cut out its frames and followEdit to update the expected buffer. Steps share what earlier ones
 * stored, so order matters, and step skips the rest after a failure.
 */
#include "Scenario.h"

#include "XInput.h"
#include "support/Screenshots.h"
#include "support/TestHelpers.h"

#include "core/CatalogueAccessors.h"
#include "core/GlobalObj.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchConverter.h"
#include "core/PatchSet.h"
#include "base/AppPaths.h"
#include "base/ControllerCommands.h"
#include "core/SysExMessages.h"
#include "base/ModelTables.h"

#include <gtest/gtest.h>

#include <iostream>

namespace scenario
{
namespace
{
// launch puts this between ^ and $ to find the main window, so it has to be the whole window title
// and must stay free of characters that mean something in a pattern.
constexpr const char* kProgramTitle = "YOKA Tweak&Pass";
/** The tree's item kinds the walk looks for (the listing's "kind"). */
constexpr int kTreeDeviceNode = 100, kTreeUserArea = 110, kTreePresetArea = 120, kTreePcRoot = 200, kTreeFolder = 300, kTreeGroupFile = 400;
/** The models whose pedals have a Preset Area beside the User Area. */
constexpr juce::uint32 kR4Family = T913::kModelsR4Ko | T913::kModelsArtist;
/** The window's size for the walk: wide enough for two units of every family side by side. */
constexpr int kWindowWidth = 1400, kWindowHeight = 860;
/** The order in which the program lists the pedals it finds, by model; the first one found
    becomes current at the start. */
constexpr juce::uint32 kDeviceListModelOrder[] = { 0x100, 0x200, 0x080, 0x040, 0x004, 0x008, 0x010, 0x020, 0x001, 0x002 };
/** Where the walk leaves the window before it quits. */
constexpr int kLeftX = 120, kLeftY = 70;
/** A knob drag: this far up (or down from the top of its range), one motion. */
constexpr int kKnobDragPixels = 20;

// Waits, in milliseconds: each generous for a loaded machine, none a fixed pause.
constexpr int kStartMs = 30000, kExitMs = 30000, kChooserMs = 30000, kScreenMs = 10000, kFrameMs = 10000;
/** How long a wait for the program to see the hand goes before the hand moves a little. */
constexpr int kNudgeAfterMs = 2000;

juce::Point<int> centreOf (juce::Rectangle<int> r)  { return r.getCentre(); }

bool isIdentityRequest (const Frame& f)
{
    // This is the MIDI universal identity request, F0 7E, device, 06 01, F7. The device number at
    // index 2 is left out of the comparison, so a request to any device counts. The size is tested
    // first, which keeps the later indices in range.
    return f.bytes.size() == 6 && f.bytes[0] == 0xF0 && f.bytes[1] == 0x7E && f.bytes[3] == 0x06 && f.bytes[4] == 0x01;
}

/** What the editor sends every pedal it looks for or polls, edited or not. */
bool isPolling (const Frame& f)
{
    // These frames come at times that have nothing to do with an edit. expectOtherPedalQuiet
    // leaves them out, since otherwise a poll that happened to fall into a step would look like an
    // edit sent to the wrong pedal. fence uses the mode-word request among them as its marker.
    return isIdentityRequest (f) || f.command() == T913::SysEx::kEditorModeOn || f.command() == T913::SysEx::kRequestModeWord;
}

juce::String describeFrames (const std::vector<Frame>& frames)
{
    juce::StringArray lines;
    for (const auto& f : frames)
        lines.add (f.describe());
    return lines.isEmpty() ? juce::String ("none") : lines.joinIntoString ("\n    ");
}

juce::String lastLinesOf (const juce::File& file, int count)
{
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    // With 50 lines and a count of 20 the first 30 go. With 12 lines the number to remove is -8,
    // which removes nothing, so a short file is printed whole.
    lines.removeRange (0, lines.size() - count);
    return lines.joinIntoString ("\n    ");
}
} // namespace

Scenario::Scenario (const FamilyCase& f)
    : family (f),
      work (tptest::screenshotFolder().getSiblingFile ("scenario-runs").getChildFile (f.name)),
      home (work.getChildFile ("home")),
      logFile (work.getChildFile ("frames.log")),
      listingFile (work.getChildFile ("screen.listing")),
      memoryFolder (work.getChildFile ("memory")),
      log (logFile)
{
    // A failed walk's files stay for a look until the walk runs again.
    work.deleteRecursively();
    // Just the HOME folder is made here, in a run folder that has been emptied first. The frame
    // log, the listing and the memory folder are only paths at this point, so nothing of an
    // earlier run can be taken for this one's output.
    home.createDirectory();
    edited.name = f.pedal;
    edited.modelFlags = f.modelFlags;
    edited.buffer = std::make_unique<EditBufFollower> (edited.name);
    other.name = f.other;
    other.modelFlags = f.otherFlags;
    // A family with a single pedal has an empty second name, and then other.buffer stays null.
    // Code that handles both pedals therefore tests the name before it touches the buffer.
    if (other.name.isNotEmpty())
        other.buffer = std::make_unique<EditBufFollower> (other.name);
}

Scenario::~Scenario()
{
    // The program is killed before the folder goes, because a running program could still write
    // its log or settings into it. The flag tested below is set by step, so a failure recorded
    // outside a step does not by itself keep the files.
    if (program != nullptr && program->isRunning())
        program->kill();
    if (! failed)
        work.deleteRecursively();
    else
        std::cout << "[ kept  ] the walk's files: " << work.getFullPathName() << std::endl;
}

// Runs one named part of the walk. After the first failure the remaining steps return at once,
// because each builds on the screen, the pedal contents and the members its predecessors left. The
// body reports through the test framework, not through a return value.
void Scenario::step (const char* name, const std::function<void()>& body)
{
    if (failed)
        return;
    std::cout << "[ step  ] " << family.name << " " << name << std::endl;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    body();
    // HasFailure covers the whole test so far, so a failed EXPECT, which lets the body run on,
    // stops the walk just as a failed ASSERT does. The picture is taken after this in both cases
    // and before reportFailure kills the program, so it shows the screen at the moment of the
    // failure.
    failed = ::testing::Test::HasFailure();
    const auto shot = tptest::screenshotFolder().getChildFile (juce::String ("scenario_") + family.name + "_" + name + ".png");
    x::screenshot (shot);
    std::cout << "[ " << (failed ? "failed" : "done  ") << "] " << family.name << " " << name << " in "
              << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started) << " ms, picture "
              << shot.getFileName() << std::endl;
    if (failed)
        reportFailure();
}

// Announces a step that is not run yet and what it waits for. It prints and nothing more: the
// test's result and the failed flag stay as they were, and after a failure it is silent like the
// skipped steps.
void Scenario::pending (const char* name, const char* waitsFor)
{
    if (! failed)
        std::cout << "[ waits ] " << family.name << " " << name << ": " << waitsFor << std::endl;
}

void Scenario::reportFailure()
{
    // The screen map comes from the running program, so it is asked for before the kill further
    // down. The output files are then printed for each run from 1 to runCount, since a failure
    // after the second start may have its cause in the first.
    if (auto map = ScreenMap::ask (listingFile))
        std::cout << "  the screen map said: " << map->summary() << std::endl;
    std::cout << "  the last frames:\n    " << lastLinesOf (logFile, 20) << std::endl;
    for (int run = 1; run <= runCount; ++run)
        std::cout << "  the program's output (run " << run << "):\n    "
                  << lastLinesOf (work.getChildFile ("editor-" + juce::String (run) + ".out"), 15) << std::endl;
    if (program != nullptr)
        program->kill();
    // A step that failed between a press and its release leaves the X server's button down,
    // where the next walk's presses would not arrive.
    x::release (1);
    x::release (3);
}

//==============================================================================
void Scenario::launch (const juce::String& runName)
{
    // Counted before anything else because the number names this run's output file: the first
    // start writes editor-1.out, the second editor-2.out. reportFailure loops up to the same count
    // to print them.
    ++runCount;
    // A child process takes its environment when it is created, so all these variables have to be
    // set before the ProgramRun below. Both starts use the same HOME, log and memory folder, which
    // lets the second start find the settings and library the first one left.
    tptest::ScopedEnv homeVar ("HOME", home.getFullPathName());
    tptest::ScopedEnv install ("TWEAKPASS_INSTALL_DIR", TP_BUILD_INSTALL_DIR);
    tptest::ScopedEnv pedals ("TWEAKPASS_EMULATED_PEDALS", family.pedals);
    tptest::ScopedEnv frames ("TWEAKPASS_EMULATOR_LOG", logFile.getFullPathName());
    tptest::ScopedEnv map ("TWEAKPASS_UI_DUMP", listingFile.getFullPathName());
    tptest::ScopedEnv memory ("TWEAKPASS_EMULATOR_MEMORY", memoryFolder.getFullPathName());
    tptest::ScopedEnv faults ("TWEAKPASS_EMULATOR_FAULTS", family.faults);
    tptest::ScopedEnv language ("LC_ALL", family.locale);
    std::cout << "[ run   ] " << runName << ": " << TP_EDITOR_PROGRAM << std::endl;
    program = std::make_unique<ProgramRun> (juce::StringArray { TP_EDITOR_PROGRAM },
                                            work.getChildFile ("editor-" + juce::String (runCount) + ".out"));
    // A failed ASSERT returns from launch alone, not from the step that called it. That is why
    // start and startAgain test HasFailure right after the call before they go on.
    ASSERT_TRUE (program->hasStarted()) << "the editor program did not start: " << TP_EDITOR_PROGRAM;

    // The X window of the program's main window: keys go to it once it has the focus.
    windowId = {};
    // The wait also ends with true when the program has died, so that a crash at the start is
    // reported at once and not after the full 30 seconds. found alone therefore proves nothing;
    // the assertion after it needs a window id as well.
    const bool found = waitUntil (kStartMs, [this]
    {
        for (const auto& id : x::findWindows (juce::String ("^") + kProgramTitle + "$"))
        {
            const auto g = x::windowGeometry (id);
            // Other windows may carry the same title during the start. One of at least 800 by 550
            // is taken for the main window, so a smaller one with that title is passed over.
            if (g.getWidth() >= 800 && g.getHeight() >= 550)
            {
                windowId = id;
                return true;
            }
        }
        return ! program->isRunning();
    });
    ASSERT_TRUE (found && windowId.isNotEmpty()) << "waited " << kStartMs / 1000 << " s for the main window to appear"
                                                 << (program->isRunning() ? "" : " (the program ended)");
    // A window manager may put the window into a frame of its own, and the X server then names the
    // frame as the window under the pointer. moveHand accepts this id and windowId alike.
    frameId = x::frameOf (windowId);
    // The start is over once the splash has gone: until then the splash takes the input.
    waitForMap (kStartMs, "the main window alone on the screen (the splash gone)", [] (const ScreenMap& m)
    {
        return m.mainWindowAlone();
    });
}

// Returns true only for an end with code 0 within the time limit. Callers stop on false, because
// the settings and the last frames they read next are complete only after an orderly end. The text
// in how goes into the failure message to name the way the program was told to quit.
bool Scenario::waitForExit (const char* how)
{
    const auto code = program->waitForExit (kExitMs);
    EXPECT_TRUE (code.has_value()) << "waited " << kExitMs / 1000 << " s for the editor to end after " << how;
    if (! code.has_value())
        return false;
    EXPECT_EQ (*code, 0) << "the editor ended with " << *code << " after " << how;
    return *code == 0;
}

// Polls the program's screen map until the condition accepts it and returns that map. On a
// timeout, or when the test has failed already, it still returns a map: the latest one seen, or an
// empty one. A caller that looks something up in the result must therefore be ready not to find
// it. Pointers taken from the result live as long as the map they came from.
ScreenMap Scenario::waitForMap (int timeoutMs, const juce::String& what, const std::function<bool (const ScreenMap&)>& condition)
{
    // After a failure the step only runs out: nothing more is waited for.
    std::optional<ScreenMap> last;
    if (::testing::Test::HasFailure())
        return ScreenMap::ask (listingFile).value_or (ScreenMap());
    const bool ok = waitUntil (timeoutMs, [&]
    {
        if (auto m = ScreenMap::ask (listingFile))
        {
            // The map is stored before it is judged. When the wait succeeds, last is the very map
            // the condition accepted; when it times out, it is the latest rejected one, and the
            // failure message can say what was on the screen.
            last = std::move (m);
            return condition (*last);
        }
        return false;
    });
    if (! ok)
        ADD_FAILURE() << "waited " << timeoutMs / 1000.0 << " s for " << what << "; the screen map said: "
                      << (last.has_value() ? last->summary() : juce::String ("nothing"));
    return last.value_or (ScreenMap());
}

ScreenMap Scenario::waitForMapNudging (const juce::String& what, const std::function<bool (const ScreenMap&)>& condition)
{
    // The program reads the button state and the hover from the pointer events it gets. When
    // one was lost (the press opened or closed a window under the pointer), a hand's next small
    // move tells it again: the hand moves a pixel and back, once, and the wait goes on.
    if (! ::testing::Test::HasFailure())
    {
        // This first wait is quiet: running out of its 2 seconds records no failure and just leads
        // to the nudge. The normal 10-second wait at the end reports the failure, so a condition
        // that never comes true costs about 12 seconds. A condition already true passes both waits
        // on their first look.
        const bool seen = waitUntil (kNudgeAfterMs, [&]
        {
            auto m = ScreenMap::ask (listingFile);
            return m.has_value() && condition (*m);
        });
        if (! seen)
        {
            std::cout << "[ nudge ] " << family.name << ": the hand moves a pixel and back, waiting for " << what << std::endl;
            // hand is the last place moveHand reached. The second move returns there, so the nudge
            // leaves the pointer where the following press or release expects it.
            x::moveTo (hand.translated (1, 0));
            x::moveTo (hand);
        }
    }
    return waitForMap (kScreenMs, what, condition);
}

bool Scenario::waitForFrame (int timeoutMs, const juce::String& what, int mark, const std::function<bool (const Frame&)>& accept)
{
    if (::testing::Test::HasFailure())
        return false;
    // indexSince rereads the log on each poll, so frames written during the wait are seen. After
    // success the list in memory reaches at least to the accepted frame, and later calls to since
    // or framesBetween can rely on that.
    const bool ok = waitUntil (timeoutMs, [&] { return log.indexSince (mark, accept) >= 0; });
    if (! ok)
        ADD_FAILURE() << "waited " << timeoutMs / 1000.0 << " s for " << what << " in the frame log; since then:\n    "
                      << describeFrames (log.since (mark));
    return ok;
}

// Finds the end of the traffic that belongs to an edit. It waits for the editor's next mode-word
// request to this pedal, counted from now, and returns that frame's index; what the editor sent
// for the edit before it polled again then lies in front of the index. The result is an exclusive
// end for framesBetween. Without it a step could count frames while some were still on their way,
// and a second, unwanted change would go unnoticed.
int Scenario::fence (PedalSide& pedal)
{
    const int mark = log.mark();
    const auto request = [&pedal] (const Frame& f) { return f.pedal == pedal.name && f.toPedal() && f.command() == T913::SysEx::kRequestModeWord; };
    // After a timeout the failure is recorded and the end of the list is returned, so the caller's
    // framesBetween still has a usable range for its messages.
    if (! waitForFrame (kFrameMs, "the editor's next mode-word request to the " + pedal.name, mark, request))
        return (int) log.frames().size();
    // The same search from the same mark gives the same first request as long as the log only
    // grows, even if more polls have arrived in between.
    return log.indexSince (mark, request);
}

// Waits for the answer to an edit-buffer request, if there was one since the mark. No request
// means no wait, and a change that the editor sends without asking back goes through at once. For
// the same reason callers first wait for the screen to show the edit: called too early, the
// request would not be in the log yet.
void Scenario::waitForRequestedBuffer (PedalSide& pedal, int mark)
{
    const int asked = log.indexSince (mark, [&pedal] (const Frame& f)
    {
        return f.pedal == pedal.name && f.toPedal() && f.command() == T913::SysEx::kRequestEditBuf;
    });
    // The search starts at the request, not at the mark, so a dump the pedal sent earlier is not
    // taken for the answer.
    if (asked >= 0)
        waitForFrame (kFrameMs, "the " + pedal.name + "'s edit buffer the editor asked for", asked, [&pedal] (const Frame& f)
        {
            return f.pedal == pedal.name && f.fromPedal() && f.command() == T913::SysEx::kEditBufDump;
        });
}

// Takes the pedal's frames from mark up to but not including fenceIndex. With mark 40 and fence 55
// it looks at 40 to 54. It reads the list in memory and does not refresh it, so fence has to run
// first; both ends are clamped to the list.
std::vector<Frame> Scenario::framesBetween (const PedalSide& pedal, int mark, int fenceIndex) const
{
    std::vector<Frame> out;
    const auto& all = log.frames();
    for (int i = juce::jmax (0, mark); i < juce::jmin (fenceIndex, (int) all.size()); ++i)
        if (all[(size_t) i].pedal == pedal.name)
            out.push_back (all[(size_t) i]);
    return out;
}

// Checks that an edit of one pedal did not reach the other. It looks at frames sent to the other
// pedal, leaves out the polling, and expects nothing to remain. since does not reread the file, so
// the check reaches as far as the last refresh, which in the edit steps is the one made by fence.
// With a single pedal it does nothing.
void Scenario::expectOtherPedalQuiet (int mark, const char* during)
{
    if (other.name.isEmpty())
        return;
    std::vector<Frame> traffic;
    for (const auto& f : log.since (mark, other.name))
        if (f.toPedal() && ! isPolling (f))
            traffic.push_back (f);
    EXPECT_TRUE (traffic.empty()) << "the " << other.name << " got frames while the " << edited.name << " was "
                                  << during << ":\n    " << describeFrames (traffic);
}

// Moves the expected edit buffer past one edit and keeps its state on both sides for undoAndRedo.
// It is called once for each edit, with that edit's frames: a second call would make the state
// after the edit the new beforeLastEdit. If the buffer was unknown so far, beforeLastEdit is left
// alone, and the first whole buffer in the frames sets the state after.
void Scenario::followEdit (PedalSide& pedal, const std::vector<Frame>& frames)
{
    if (pedal.buffer->hasBuffer())
        pedal.beforeLastEdit = pedal.buffer->get();
    pedal.buffer->apply (frames);
    if (pedal.buffer->hasBuffer())
        pedal.afterLastEdit = pedal.buffer->get();
}

// Checks the farewell to each pedal: one frame that ends editor mode and one program change that
// puts it back on its patch. The caller takes the mark before it quits and refreshes the log after
// the program has ended, since since reads only what is in memory.
void Scenario::expectExitFramesOnce (int mark)
{
    for (auto* pedal : { &edited, &other })
    {
        // A pedal that was pulled out can receive no farewell, so the edited one is skipped once
        // unplugIndex is set.
        if (pedal->name.isEmpty() || (pedal == &edited && unplugIndex >= 0))
            continue;
        int modeOff = 0, programs = 0;
        for (const auto& f : log.since (mark, pedal->name))
        {
            modeOff += f.toPedal() && f.command() == T913::SysEx::kEditorModeOff ? 1 : 0;
            // channelStatus masks the channel off, so a program change on any channel counts: 0xC0
            // and 0xC5 both give 0xC0.
            programs += f.toPedal() && f.channelStatus() == 0xC0 ? 1 : 0;
        }
        EXPECT_EQ (modeOff, 1) << "the " << pedal->name << " was taken out of editor mode " << modeOff
                               << " times at the end, not once; its frames:\n    " << describeFrames (log.since (mark, pedal->name));
        EXPECT_EQ (programs, 1) << "the " << pedal->name << " was sent back to its patch " << programs << " times at the end, not once";
    }
}

// Built from the HOME folder that launch hands to the program, so the settings, the library and
// the Temporary files read here are those of this run.
juce::File Scenario::documentsFolder() const     { return home.getChildFile ("Documents/YOKA/Tweak&Pass"); }
juce::File Scenario::settingsFile() const        { return documentsFolder().getChildFile ("setting/Tweak&Pass.xml"); }

//==============================================================================
void Scenario::selectTab (PedalSide& pedal)
{
    // The wait returns a map of its own, and tab points into it. The local m has to live as long
    // as the pointer is used; the later wait looks the tab up anew in its own maps.
    auto m = waitForMap (kStartMs, "a tab for the " + pedal.name, [&pedal] (const ScreenMap& map)
    {
        return map.tabOfModel (pedal.modelFlags) != nullptr;
    });
    const auto* tab = m.tabOfModel (pedal.modelFlags);
    ASSERT_NE (tab, nullptr);
    // A tab already in front is left alone, as a click would change nothing that the following
    // wait could see.
    if (! tab->front)
    {
        ASSERT_TRUE (clickButton ("TabBarButton", tab->name, "the " + pedal.name + " tab"));
        waitForMap (kScreenMs, "the " + pedal.name + " tab in front", [&pedal] (const ScreenMap& map)
        {
            const auto* t = map.tabOfModel (pedal.modelFlags);
            return t != nullptr && t->front;
        });
    }
}

// Waits until the pedal's editor can be worked on. A floor of the other pedal, one that is busy,
// one without units or one under an open chooser is not accepted, since positions taken from it
// could be out of date by the time the hand gets there. The model is tested with a mask because a
// pedal's flags may hold more than one bit.
ScreenMap Scenario::waitForFloorOf (const PedalSide& pedal)
{
    return waitForMap (kScreenMs, "the " + pedal.name + "'s chain drawn", [&pedal] (const ScreenMap& m)
    {
        return m.floor.has_value() && (m.floor->modelFlags & pedal.modelFlags) != 0 && ! m.floor->busy && ! m.units.empty()
            && ! m.chooser.has_value();
    });
}

void Scenario::start()
{
    // The mark is taken before the launch so that the very first exchange with the pedals lies
    // behind it. Taken afterwards, the identity replies could already be in the log and the waits
    // below would run out.
    const int mark = log.mark();
    launch ("first start");
    if (::testing::Test::HasFailure())
        return;

    // Every pedal answered who it is and was put into editor mode.
    for (auto* pedal : { &edited, &other })
    {
        if (pedal->name.isEmpty())
            continue;
        const int id = pedal->buffer->getModelId();
        waitForFrame (kStartMs, "the " + pedal->name + "'s identity reply", mark, [pedal, id] (const Frame& f)
        {
            // Identity replies begin with F0 7E, and with a maker number of one byte at index 5
            // the family code starts at index 6, which is compared with the model id. The size
            // test has to come before that index is read.
            return f.pedal == pedal->name && f.fromPedal() && f.bytes.size() > 6 && f.bytes[1] == 0x7E && f.bytes[6] == id;
        });
        waitForFrame (kStartMs, "the " + pedal->name + " put into editor mode", mark, [pedal, id] (const Frame& f)
        {
            return f.pedal == pedal->name && f.toPedal() && f.command() == T913::SysEx::kEditorModeOn && f.modelId() == id;
        });
        waitForMap (kStartMs, "a tab for the " + pedal->name, [pedal] (const ScreenMap& m) { return m.tabOfModel (pedal->modelFlags) != nullptr; });
    }

    // The start reads each pedal's areas, one after the other, each under a progress window.
    for (auto* pedal : { &edited, &other })
        if (pedal->name.isNotEmpty())
            waitForAreaItems (*pedal);
    // Each waitForAreaItems above ended with the main window alone, so no progress window can
    // catch the drag of the corner. The size is set before the first edit because later steps need
    // units and list cells in view.
    resizeWindowTo (kWindowWidth, kWindowHeight);
    selectTab (edited);
    waitForFloorOf (edited);
    // The library beside the editor: the tree with the PC library's root.
    waitForMap (kScreenMs, "the library tree with its PC Library item", [] (const ScreenMap& m)
    {
        return pcRootOf (m) != nullptr;
    });
}

// Moves the pointer and returns once two parties agree: the X server has the main window or its
// frame under the point, and the program itself reports the pointer at that place. Without the
// second check a press could reach the program before the motion, and it would act on the old
// position. A false result means the hand is not where it should be, and the caller must not
// press.
bool Scenario::moveHand (juce::Point<int> p, const juce::String& what, bool inDialog)
{
    if (::testing::Test::HasFailure() || ! x::moveTo (p))
        return false;
    // Stored before the checks, so that a nudge during a later press or release goes around the
    // place the pointer was really sent to.
    hand = p;
    // A dialog's window lies over the main window: there the program's own view of the pointer
    // is what counts.
    const bool over = inDialog || waitUntil (kScreenMs, [this]
    {
        const auto under = x::windowUnderPointer();
        return under == frameId || under == windowId;
    });
    EXPECT_TRUE (over) << "waited " << kScreenMs / 1000 << " s for the main window under the pointer at " << p.x << ", " << p.y
                       << " (" << what << "); the X server has window " << x::windowUnderPointer() << " there";
    waitForMap (kScreenMs, "the program to see the pointer at " + juce::String (p.x) + ", " + juce::String (p.y) + " (" + what + ")",
                [p] (const ScreenMap& m) { return m.pointer.position == p; });
    return ! ::testing::Test::HasFailure();
}

// Presses a button and waits until the program has it down. The map's flag tells that a button is
// down, not which one, so this serves the left and the right button alike. It ends with the button
// held; the matching releaseHand must follow, or reportFailure has to let it go.
bool Scenario::pressHand (const juce::String& what, int button)
{
    if (::testing::Test::HasFailure() || ! x::press (button))
        return false;
    waitForMapNudging ("the program to see the press (" + what + ")", [] (const ScreenMap& m) { return m.pointer.down; });
    return ! ::testing::Test::HasFailure();
}

// Lets the button go and, where seen is true, waits for the program to notice. seen is false when
// the release ends the program or opens a menu, since the map may then show no release at all and
// the wait would fail for no good reason.
bool Scenario::releaseHand (const juce::String& what, bool seen, int button)
{
    if (::testing::Test::HasFailure() || ! x::release (button))
        return false;
    // Noted right after the release and before any waiting, because renameCurrentPatch measures
    // the double-click time from it. A later time would merely lengthen that pause.
    releasedAt = juce::Time::getMillisecondCounterHiRes();
    if (seen)
        waitForMapNudging ("the program to see the release (" + what + ")", [] (const ScreenMap& m) { return ! m.pointer.down; });
    return ! ::testing::Test::HasFailure();
}

// The three parts are joined with &&, so a move that failed is not followed by a press at the
// wrong place. For a dialog the check of the window under the pointer is left out.
bool Scenario::clickAt (juce::Point<int> p, const juce::String& what, bool inDialog)
{
    return moveHand (p, what, inDialog) && pressHand (what) && releaseHand (what);
}

// Drags through the given points and lets go at the last one. Each point is waited for, so the
// program sees the motion as separate moves and not as one jump. If a point is not reached, the
// function returns with the button still down, and reportFailure releases it.
bool Scenario::dragHand (juce::Point<int> from, const juce::Array<juce::Point<int>>& through, const juce::String& what, bool withImage)
{
    if (! moveHand (from, what) || ! pressHand (what))
        return false;
    // withImage is passed on as inDialog. A drag that carries an image has the image's own window
    // under the pointer, and the check for the main window would fail there.
    for (auto p : through)
        if (! moveHand (p, what, withImage))
            return false;
    return releaseHand (what);
}

// Finds a button by the end of its class name and its component name, moves onto it, waits until
// it reports the pointer over it, and clicks. The button is looked up anew in each map, because a
// pointer into an older map would not show its present state.
bool Scenario::clickButton (const juce::String& classSuffix, const juce::String& name, const juce::String& what, bool quits)
{
    const auto m = waitForMap (kScreenMs, what, [&] (const ScreenMap& map) { return map.findComponent (classSuffix, name) != nullptr; });
    const auto* button = m.findComponent (classSuffix, name);
    if (button == nullptr || ! moveHand (centreOf (button->bounds), what))
        return false;
    waitForMapNudging ("the pointer over " + what, [&] (const ScreenMap& map)
    {
        const auto* b = map.findComponent (classSuffix, name);
        return b != nullptr && b->over;
    });
    // When the click ends the program, no map can be had to confirm the release, so the wait for
    // it is dropped.
    return pressHand (what) && releaseHand (what, ! quits);
}

void Scenario::resizeWindowTo (int width, int height)
{
    // The window draws its own frame: its border takes the drag, as under a hand.
    const auto m = waitForMap (kScreenMs, "the main window", [] (const ScreenMap& map) { return map.mainWindow() != nullptr; });
    if (m.mainWindow() == nullptr)
        return;
    const auto window = m.mainWindow()->bounds;
    // The grab point lies 2 pixels inside the corner and the target is moved by the same 2, so
    // they cancel out. A window at 100, 50 of 1000 by 700 is grabbed at 1098, 748 and dragged to
    // 1498, 908 for a size of 1400 by 860: a motion of 400 by 160, which is just the growth
    // wanted.
    const auto corner = window.getBottomRight() - juce::Point<int> (2, 2);
    const auto target = window.getTopLeft() + juce::Point<int> (width, height) - juce::Point<int> (2, 2);
    juce::Array<juce::Point<int>> path;
    // Multiplying before dividing lets the eighth step land exactly on the target whatever the
    // rounding of the others. For a motion of 400 by 160 the first step is 50 by 20.
    for (int i = 1; i <= 8; ++i)
        path.add (corner + (target - corner) * i / 8);
    ASSERT_TRUE (dragHand (corner, path, "the window's corner"));
    waitForMap (kScreenMs, "the main window at " + juce::String (width) + " x " + juce::String (height), [=] (const ScreenMap& map)
    {
        const auto* w = map.mainWindow();
        return w != nullptr && w->bounds.getWidth() == width && w->bounds.getHeight() == height;
    });
}

//==============================================================================
void Scenario::changeType()         { changeTypeOf (edited); }

// Gives the family's unit another effect type through the chooser and checks the traffic this
// causes. It works for either pedal, because otherPedalKeepsWorking uses it on the second one. On
// success followEdit has recorded the change, and the pedal's edit buffer is known from here on,
// which switchOn, moveUnit and undoAndRedo need.
void Scenario::changeTypeOf (PedalSide& pedal)
{
    auto m = waitForFloorOf (pedal);
    const auto* unit = m.unit (family.typeUnit);
    ASSERT_TRUE (unit != nullptr && ! unit->typeArea.isEmpty()) << "unit " << family.typeUnit << " has no type strip: " << m.summary();
    const auto oldType = unit->typeName;
    const int mark = log.mark();
    ASSERT_TRUE (clickAt (centreOf (unit->typeArea), "the unit's type strip"));

    // The tiles are there once the chooser's progress window is gone.
    m = waitForMap (kChooserMs, "the type chooser with its tiles", [] (const ScreenMap& map)
    {
        return map.chooser.has_value() && map.chooser->ready && ! map.tiles.empty() && map.mainWindowAlone();
    });
    const MapTile* chosen = nullptr;
    // The first tile that is not marked current, bears another type name and lies wholly inside
    // the chooser is taken. A tile cut off by the edge is passed over, as its centre could lie
    // outside the visible part and the click would miss it.
    for (const auto& tile : m.tiles)
        if (! tile.current && tile.typeName != oldType && m.chooser.has_value() && m.chooser->bounds.contains (tile.bounds))
        {
            chosen = &tile;
            break;
        }
    ASSERT_NE (chosen, nullptr) << "no tile of another type lies inside the chooser: " << m.summary();
    const auto newType = chosen->typeName;
    std::cout << "  unit " << family.typeUnit << ": " << oldType << " -> " << newType << std::endl;
    // The tile lights up under the pointer before it is clicked.
    const int tileIndex = chosen->index;
    const auto tileCentre = centreOf (chosen->bounds);
    ASSERT_TRUE (moveHand (tileCentre, "the chooser's tile of " + newType));
    waitForMapNudging ("the tile of " + newType + " lit under the pointer", [tileIndex] (const ScreenMap& map)
    {
        return map.chooser.has_value() && map.chooser->hovered == tileIndex;
    });
    ASSERT_TRUE (pressHand ("the tile") && releaseHand ("the tile"));

    // The name alone would not do: the chooser could still cover the unit, or the floor still be
    // loading. Once all of these hold, a request for the edit buffer that the change causes can be
    // looked for in the log.
    waitForMap (kScreenMs, "unit " + juce::String (family.typeUnit) + " to show " + newType, [&] (const ScreenMap& map)
    {
        const auto* u = map.unit (family.typeUnit);
        return ! map.chooser.has_value() && u != nullptr && u->typeName == newType && map.floor.has_value() && ! map.floor->busy;
    });
    // The order matters. The requested buffer has to be in the log before fence sets the end of
    // the range; otherwise it could fall behind the end, and followEdit would go on with an old
    // buffer or none.
    waitForRequestedBuffer (pedal, mark);
    const int end = fence (pedal);
    const auto frames = framesBetween (pedal, mark, end);
    bool told = false;
    for (const auto& f : frames)
    {
        int module = 0, param = 0, value = 0;
        const auto view = T913::SysExView::ofFrame (f.bytes.data(), (int) f.bytes.size());
        // The type can reach the pedal in two ways: inside a whole edit buffer, or as a single
        // parameter change to parameter 1 of a module. Either is accepted, since which one is used
        // may depend on the model.
        told = told || (f.toPedal() && (f.command() == T913::SysEx::kEditBufDump
                                         || (T913::parseParamChange (view, module, param, value) && param == 1)));
    }
    EXPECT_TRUE (told) << "the " << pedal.name << " heard nothing of the new type; its frames:\n    " << describeFrames (frames);
    // When the second pedal is the one being changed, its own frames are expected, so the check of
    // its silence applies to the edited pedal's case alone.
    if (&pedal == &edited)
        expectOtherPedalQuiet (mark, "given a new type");
    followEdit (pedal, frames);
    EXPECT_TRUE (pedal.buffer->hasBuffer()) << "no whole edit buffer passed between the editor and the " << pedal.name
                                            << " with the type change; its frames:\n    " << describeFrames (frames);
}

//==============================================================================
void Scenario::switchOn()
{
    auto m = waitForFloorOf (edited);
    // The pointer goes into m, which is not assigned again in this step, so it stays usable
    // through both presses. The switch is the active push key for parameter 0 of the family's
    // unit.
    const MapControl* key = nullptr;
    for (const auto& c : m.controls)
        if (c.unit == family.typeUnit && c.kind == MapControl::pushKey && c.param == 0 && c.active)
            key = &c;
    ASSERT_NE (key, nullptr) << "unit " << family.typeUnit << " has no foot switch: " << m.summary();
    const auto* unit = m.unit (family.typeUnit);
    ASSERT_NE (unit, nullptr);
    const int position = unit->position;
    ASSERT_TRUE (edited.buffer->hasBuffer());
    // A unit that is on already (the pedal's own patch) is switched off first: each press is
    // one change, to the other state.
    std::vector<int> presses { 1 };
    // The current state is read from the followed edit buffer. If the cell holds 0, the list stays
    // { 1 } and one press turns the unit on. If it holds anything else, the list becomes { 0, 1 }:
    // off, then on. Either way the step ends with the unit on, and each press has a known expected
    // value.
    if (edited.buffer->get().getCell (position, 0) != 0)
        presses.insert (presses.begin(), 0);

    for (const int expected : presses)
    {
        const int mark = log.mark();
        ASSERT_TRUE (clickAt (centreOf (key->bounds), "the unit's foot switch"));
        const auto isChange = [this] (const Frame& f) { return f.pedal == edited.name && f.toPedal() && f.command() == T913::SysEx::kParamChange; };
        waitForFrame (kFrameMs, "the foot switch's change to the " + edited.name, mark, isChange);
        const int end = fence (edited);
        const auto frames = framesBetween (edited, mark, end);
        std::vector<Frame> changes;
        for (const auto& f : frames)
            if (isChange (f))
                changes.push_back (f);
        // fence has closed the range, so a repeated or bounced change would be in the list. The
        // ASSERT also guards the reading of changes[0] below.
        ASSERT_EQ (changes.size(), 1u) << "not exactly one change for one press of the foot switch:\n    " << describeFrames (frames);
        int module = 0, param = 0, value = 0;
        const auto view = T913::SysExView::ofFrame (changes[0].bytes.data(), (int) changes[0].bytes.size());
        ASSERT_TRUE (T913::parseParamChange (view, module, param, value));
        EXPECT_TRUE (module == position && param == 0 && value == expected)
            << "the foot switch sent " << changes[0].describe() << ", not module " << position << "'s on/off cell set to " << expected;
        expectOtherPedalQuiet (mark, expected == 1 ? "switched on" : "switched off");
        followEdit (edited, frames);
        // The press is drawn before the next: the switch shows the state the pedal got.
        waitForMap (kScreenMs, "the foot switch drawn " + juce::String (expected == 1 ? "on" : "off"), [&] (const ScreenMap& map)
        {
            const auto* c = map.control (key->unit, key->index);
            return c != nullptr && c->value == expected;
        });
    }
}

void Scenario::dragKnob()          { dragKnobOf (edited, false); }

// Drags one knob and checks that the pedal got exactly one change, with the address and the value
// the screen shows. With expectUnplug the function returns straight after the drag, because the
// pedal goes away at that change and its knob can no longer be watched; the caller then checks the
// log itself.
void Scenario::dragKnobOf (PedalSide& pedal, bool expectUnplug)
{
    auto m = waitForFloorOf (pedal);
    // A knob that turns (a range of a few steps at least) and sends, in full view; the changed
    // unit's first.
    // One that stands at an end of its range first: after the type change, a value the pedal's
    // patch held beyond the new type's range stands there, and the drag still sends one change.
    const MapControl* knob = nullptr;
    // Four passes go from the most wanted knob to any usable one. Pass 0 takes a knob of the
    // changed unit that stands at an end of its range, pass 1 such a knob of any unit, pass 2 any
    // knob of the changed unit, and pass 3 any knob. In all passes it must be active, have a range
    // of at least 4, have an address and lie fully on the floor.
    for (int pass = 0; pass < 4 && knob == nullptr; ++pass)
        for (const auto& c : m.controls)
            if (c.kind == MapControl::knob && c.active && c.maximum >= 4 && c.module >= 0
                && m.floor->bounds.contains (c.bounds) && (pass % 2 == 1 || c.unit == family.typeUnit)
                && (pass >= 2 || c.value == 0 || c.value == c.maximum))
            {
                knob = &c;
                break;
            }
    ASSERT_NE (knob, nullptr) << "no knob to drag on the " << pedal.name << "'s chain: " << m.summary();
    // These values are copied out because m is assigned a new map further down, and knob points
    // into the old one.
    const int unitNumber = knob->unit, index = knob->index, before = knob->value;
    const int module = knob->module, param = knob->sentParam;
    // The screen's y grows downward, so a negative distance turns the knob up. At 0 of 100 the
    // drag goes up 20 pixels, at 100 of 100 it goes down 20. A knob at its top would not move when
    // dragged up, and the wait for a new value would run out.
    const int dy = before < knob->maximum ? -kKnobDragPixels : kKnobDragPixels;
    const auto at = centreOf (knob->bounds);
    std::cout << "  knob " << index << " of unit " << unitNumber << " (address " << module << ", " << param << ") at "
              << before << " of " << knob->maximum << std::endl;

    const int mark = log.mark();
    ASSERT_TRUE (dragHand (at, { at.translated (0, dy) }, "the knob"));

    if (expectUnplug)
        return;

    // Any value other than the old one is accepted, since how far 20 pixels turn a knob depends on
    // the knob. What was reached is then compared with what was sent.
    m = waitForMap (kScreenMs, "the knob to show its new value", [&] (const ScreenMap& map)
    {
        const auto* c = map.control (unitNumber, index);
        return c != nullptr && c->value != before;
    });
    const auto* after = m.control (unitNumber, index);
    ASSERT_NE (after, nullptr);
    const int value = after->value;
    const int end = fence (pedal);
    const auto frames = framesBetween (pedal, mark, end);

    std::vector<Frame> changes;
    for (const auto& f : frames)
        if (f.toPedal() && f.command() == T913::SysEx::kParamChange)
            changes.push_back (f);
    // One drag is one motion between press and release and has to give one change. More than one
    // would mean that the editor sent intermediate or repeated values.
    ASSERT_EQ (changes.size(), 1u) << "not exactly one parameter change to the " << pedal.name << " for one knob drag; its frames:\n    "
                                   << describeFrames (frames);
    int sentModule = 0, sentParam = 0, sentValue = 0;
    const auto view = T913::SysExView::ofFrame (changes[0].bytes.data(), (int) changes[0].bytes.size());
    ASSERT_TRUE (T913::parseParamChange (view, sentModule, sentParam, sentValue));
    EXPECT_EQ (sentModule, module) << "the change went to another module than the knob's";
    EXPECT_EQ (sentParam, param) << "the change went to another parameter than the knob's";
    EXPECT_EQ (sentValue, value) << "the pedal got another value than the knob shows";
    if (&pedal == &edited)
        expectOtherPedalQuiet (mark, "edited with a knob");
    followEdit (pedal, frames);
}

//==============================================================================
juce::Point<int> Scenario::bodyPointOf (const ScreenMap& map, const MapUnit& unit) const
{
    // A point of the unit's panel that no control and no type strip covers.
    const auto inner = unit.bounds.reduced (8).withTrimmedTop (unit.typeArea.isEmpty() ? 30 : unit.typeArea.getBottom() - unit.bounds.getY());
    // Scans rows from the top left in steps of 4 pixels and returns the first point that is at
    // least 4 pixels clear of the unit's controls. The scan starts 8 pixels below the type strip:
    // a unit at y 100 whose strip ends at 126 is shrunk to 108 and trimmed by 26, which gives 134.
    // If no point is free, the result is 0, 0, and moveUnit tests for that.
    for (int y = inner.getY(); y < inner.getBottom(); y += 4)
        for (int x = inner.getX(); x < inner.getRight(); x += 4)
        {
            bool free = true;
            for (const auto& c : map.controls)
                free = free && ! (c.unit == unit.number && c.bounds.expanded (4).contains (x, y));
            if (free)
                return { x, y };
        }
    return {};
}

void Scenario::moveUnit()
{
    // Needs the edit buffer an earlier step made known: the cells before the move are read from it
    // and compared with the buffer the editor sends.
    auto m = waitForFloorOf (edited);
    ASSERT_TRUE (m.unitDrag.has_value()) << "the " << edited.name << "'s editor offers no unit drag";
    const auto& counts = *m.unitDrag;

    // The draggable units in their order on the screen.
    std::vector<MapUnit> draggable;
    // The editor allows dragging for a run of modules. With firstModule 2 and count 3, positions
    // 2, 3 and 4 qualify, while 5 does not.
    for (const auto& u : m.units)
        if (u.position >= counts.firstModule && u.position < counts.firstModule + counts.count)
            draggable.push_back (u);
    // After sorting by x the element after the source is its neighbour on the right, whatever
    // order the map lists the units in.
    std::sort (draggable.begin(), draggable.end(), [] (const MapUnit& a, const MapUnit& b) { return a.bounds.getX() < b.bounds.getX(); });
    ASSERT_GE (draggable.size(), 2u) << "fewer than two units to move: " << m.summary();
    size_t source = 0;
    // The loop stops one short of the end, because the last unit has no neighbour to its right. If
    // the family's unit is last or cannot be dragged, source stays 0 and the leftmost unit is
    // moved.
    for (size_t i = 0; i + 1 < draggable.size(); ++i)
        if (draggable[i].number == family.typeUnit)
            source = i;
    // Copies, not references: the map they come from is replaced while their old places and types
    // are still needed for comparison.
    const auto moved = draggable[source], neighbour = draggable[source + 1];
    ASSERT_TRUE (m.floor->bounds.contains (neighbour.bounds.getCentre())) << "unit " << neighbour.number << " lies off the floor";
    const auto from = bodyPointOf (m, moved);
    ASSERT_FALSE (from.isOrigin()) << "no free place on unit " << moved.number << " to grab it by";
    std::cout << "  unit " << moved.number << " (" << moved.typeName << ") dragged over unit " << neighbour.number << " ("
              << neighbour.typeName << ")" << std::endl;

    // The drag in steps, as a hand moves; the drop once the marker stands past the neighbour.
    const int mark = log.mark();
    // Past the neighbour's left edge the marker stands behind it (far from the edges, where the
    // floor would scroll).
    const int toX = neighbour.bounds.getX() + 20;
    ASSERT_TRUE (moveHand (from, "the unit's body") && pressHand ("the unit's body"));
    // The hand goes on in moves of 24 pixels, and the move after the loop brings it to toX
    // exactly. From x 200 with toX 320 the stops are 208, 232, 256, 280 and 304, then 320.
    for (int xPos = from.x + 8; xPos < toX; xPos += 24)
        ASSERT_TRUE (moveHand ({ xPos, from.y }, "the unit drag"));
    ASSERT_TRUE (moveHand ({ toX, from.y }, "the unit drag"));
    // The button must not be let go before the marker is drawn. Without this wait the drop could
    // come before the program has worked out where the unit goes, and the unit would stay in
    // place.
    const auto during = waitForMap (kScreenMs, "the unit drag's drop marker", [] (const ScreenMap& map)
    {
        return map.unitDrag.has_value() && map.unitDrag->dragging && map.unitDrag->markerIndex >= 0;
    });
    ASSERT_TRUE (releaseHand ("the unit drag"));
    if (::testing::Test::HasFailure())
        return;

    // The two units change places on the screen: the moved type stands where the neighbour was.
    const int movedPosition = moved.position, neighbourPosition = neighbour.position;
    const auto movedType = moved.typeName, neighbourType = neighbour.typeName;
    m = waitForMap (kScreenMs, movedType + " and " + neighbourType + " to change places", [&] (const ScreenMap& map)
    {
        const MapUnit* a = nullptr;
        const MapUnit* b = nullptr;
        for (const auto& u : map.units)
        {
            // Units are matched by position, not by number: the check is about which type stands
            // in which place after the drop.
            if (u.position == movedPosition) a = &u;
            if (u.position == neighbourPosition) b = &u;
        }
        return a != nullptr && b != nullptr && a->typeName == neighbourType && b->typeName == movedType
            && map.unitDrag.has_value() && ! map.unitDrag->dragging && ! map.floor->busy;
    });
    waitForRequestedBuffer (edited, mark);
    const int end = fence (edited);
    const auto frames = framesBetween (edited, mark, end);
    // Copied before followEdit runs, since that replaces the followed buffer with the moved one
    // and the old cells would be lost.
    const T913::EditBuf beforeMove = edited.buffer->get();
    std::optional<T913::EditBuf> sent;
    // If several whole buffers went to the pedal, the last one counts, as it is the one the pedal
    // is left with.
    for (const auto& f : frames)
        if (f.toPedal())
            if (auto whole = edited.buffer->decode (f))
                sent = whole;
    ASSERT_TRUE (sent.has_value()) << "the " << edited.name << " got no edit buffer for the move; its frames:\n    " << describeFrames (frames);
    // The moved unit's effect and switch go with it.
    for (int p : { 0, 1 })
    {
        // The cells must have crossed over. If the moved unit held type 7 at position 2 and its
        // neighbour 9 at position 3, the buffer sent has to hold 9 at position 2 and 7 at position
        // 3.
        EXPECT_EQ (sent->getCell (neighbourPosition, p), beforeMove.getCell (movedPosition, p))
            << "cell [" << neighbourPosition << "][" << p << "] of the buffer sent does not hold the moved unit's";
        EXPECT_EQ (sent->getCell (movedPosition, p), beforeMove.getCell (neighbourPosition, p))
            << "cell [" << movedPosition << "][" << p << "] of the buffer sent does not hold the neighbour's";
    }
    expectOtherPedalQuiet (mark, "given a unit move");
    followEdit (edited, frames);
    juce::ignoreUnused (during);
}

//==============================================================================
void Scenario::undoAndRedo()
{
    // Undo must bring back the buffer from before the last edit and redo the one after it. Both
    // come from the latest followEdit, so this step has to follow an edit directly; pickPatch3
    // clears them because a pick is no such edit.
    ASSERT_TRUE (edited.beforeLastEdit.has_value() && edited.afterLastEdit.has_value())
        << "the walk knows the " << edited.name << "'s edit buffer neither before nor after its last edit";
    const auto expectedBefore = *edited.beforeLastEdit, expectedAfter = *edited.afterLastEdit;
    const auto typesBefore = waitForFloorOf (edited).unitTypes();
    // Keys go to the window with the focus, and nothing before this step is sure to have given it
    // to the main window.
    ASSERT_TRUE (x::activate (windowId));

    struct Stage { const char* keys; const char* what; const T913::EditBuf* expected; };
    for (const auto& stage : { Stage { "ctrl+z", "undo", &expectedBefore }, Stage { "ctrl+y", "redo", &expectedAfter } })
    {
        const int mark = log.mark();
        ASSERT_TRUE (x::key (stage.keys));
        const auto isBuffer = [this] (const Frame& f)
        {
            return f.pedal == edited.name && f.toPedal() && f.command() == T913::SysEx::kEditBufDump;
        };
        if (! waitForFrame (kFrameMs, juce::String ("the edit buffer the ") + stage.what + " sends the " + edited.name, mark, isBuffer))
            return;
        // Decoded with the pedal's model on its own, before it is applied to the follower, so the
        // comparison is with what the editor sent and not with a mixture of several frames.
        const auto frame = log.findSince (mark, isBuffer);
        const auto sent = edited.buffer->decode (*frame);
        ASSERT_TRUE (sent.has_value()) << "the " << stage.what << "'s edit buffer does not decode: " << frame->describe();
        const auto diff = EditBufFollower::differences (*stage.expected, *sent);
        EXPECT_TRUE (diff.isEmpty()) << "the " << stage.what << " did not bring the " << edited.name
                                     << "'s edit buffer back as it was: " << diff;
        waitForRequestedBuffer (edited, mark);
        const int end = fence (edited);
        // The frames are applied directly and not through followEdit. That would overwrite
        // beforeLastEdit and afterLastEdit, which are the states of the edit and not of the undo.
        edited.buffer->apply (framesBetween (edited, mark, end));
        expectOtherPedalQuiet (mark, juce::String (stage.what).toRawUTF8());
    }
    // The screen follows too: the chain shows the types it showed before the two keys.
    waitForMap (kScreenMs, "the chain to show the types it showed before the undo and the redo", [&] (const ScreenMap& m)
    {
        return m.unitTypes() == typesBefore && m.floor.has_value() && ! m.floor->busy;
    });
}

//==============================================================================
void Scenario::quitByKey()
{
    // The window by its title bar, as a hand moves it, to a place of the walk's own.
    auto m = waitForMap (kScreenMs, "the main window", [] (const ScreenMap& map) { return map.mainWindow() != nullptr; });
    const auto window = m.mainWindow()->bounds;
    // A third of the way along the title bar and 10 pixels down, which keeps clear of the corners
    // and of the border that would resize the window.
    const auto grip = window.getTopLeft().translated (window.getWidth() / 3, 10);
    // The window moves by the same distance as the hand. From 200, 100 the offset to 120, 70 is
    // -80, -30, and the eighth step applies it in full, so the top left corner ends exactly at the
    // wanted place.
    const auto offset = juce::Point<int> (kLeftX, kLeftY) - window.getTopLeft();
    juce::Array<juce::Point<int>> path;
    for (int i = 1; i <= 8; ++i)
        path.add (grip + offset * i / 8);
    ASSERT_TRUE (dragHand (grip, path, "the window's title bar"));
    waitForMap (kScreenMs, "the main window at " + juce::String (kLeftX) + ", " + juce::String (kLeftY), [] (const ScreenMap& map)
    {
        const auto* w = map.mainWindow();
        return w != nullptr && w->bounds.getTopLeft() == juce::Point<int> (kLeftX, kLeftY);
    });
    leftAt = { kLeftX, kLeftY };
    // The tree has to be recorded while the program still runs, for treeAsLeft and groupsAsLeft to
    // compare with later. Moving the window leaves the tree alone, so the map from before the drag
    // serves.
    rememberTree (m);

    const int mark = log.mark();
    ASSERT_TRUE (x::activate (windowId));
    ASSERT_TRUE (x::key ("ctrl+q"));
    if (! waitForExit ("Ctrl+Q"))
        return;
    // The farewell frames are written while the program ends. since reads only the list in memory,
    // so it has to be brought up to date after the exit.
    log.refresh();
    expectExitFramesOnce (mark);

    // Read after the exit, when the program can no longer be writing it. A file that is missing or
    // does not parse gives a null pointer, which the ASSERT catches before the two values are
    // read.
    const auto settings = juce::XmlDocument::parse (settingsFile());
    ASSERT_NE (settings, nullptr) << "no settings file at " << settingsFile().getFullPathName();
    EXPECT_EQ (settings->getChildElementAllSubText ("WindowX", {}).getIntValue(), kLeftX) << "the settings keep another window x";
    EXPECT_EQ (settings->getChildElementAllSubText ("WindowY", {}).getIntValue(), kLeftY) << "the settings keep another window y";
}

void Scenario::startAgain()
{
    // Relies on quitByKey having set leftAt. The same HOME is used again, so the window's place
    // can come from the settings alone.
    launch ("second start");
    if (::testing::Test::HasFailure())
        return;
    waitForMap (kStartMs, "the main window where it was left, at " + juce::String (leftAt.x) + ", " + juce::String (leftAt.y),
                [this] (const ScreenMap& m)
                {
                    const auto* w = m.mainWindow();
                    return w != nullptr && w->bounds.getTopLeft() == leftAt;
                });
    for (auto* pedal : { &edited, &other })
        if (pedal->name.isNotEmpty())
            waitForMap (kStartMs, "a tab for the " + pedal->name, [pedal] (const ScreenMap& m) { return m.tabOfModel (pedal->modelFlags) != nullptr; });
}

void Scenario::quitByCloseButton()
{
    // Here the mark has to come before the click, because the release of the button already starts
    // the program's end and its farewell frames.
    const int mark = log.mark();
    ASSERT_TRUE (clickButton ("WindowButton", "close", "the main window's close button", true));
    if (! waitForExit ("a click on the close button"))
        return;
    log.refresh();
    expectExitFramesOnce (mark);
}

//==============================================================================
// The steps through the library tree and the patch views.

std::vector<MapTreeItem> Scenario::nodeItemsOf (const ScreenMap& map, const PedalSide& pedal) const
{
    // Relies on the tree being listed in depth-first order. It takes the first device node of the
    // pedal's model and then the items that lie deeper, up to the first one at the node's own
    // level or above. For levels 1, 2, 3, 2, 1 with the node first, that is the first four. The
    // items are copies, so they outlive the map but cannot give pointers into it.
    std::vector<MapTreeItem> out;
    for (const auto& item : map.treeItems)
    {
        if (out.empty())
        {
            if (item.kind == kTreeDeviceNode && (item.modelFlags & pedal.modelFlags) != 0)
                out.push_back (item);
        }
        else if (item.level > out.front().level)
            out.push_back (item);
        else
            break;
    }
    return out;
}

// Selects a tree item. The caller passes a search and not an item, because each map is a new list
// and the item may have moved when nodes opened or closed. A hidden item, or one under another
// window, is waited for before the click.
bool Scenario::clickTreeItem (const std::function<const MapTreeItem* (const ScreenMap&)>& find, const juce::String& what)
{
    auto m = waitForMap (kScreenMs, what + " shown in the tree", [&] (const ScreenMap& map)
    {
        const auto* item = find (map);
        return item != nullptr && item->shown && map.mainWindowAlone();
    });
    const auto* item = find (m);
    if (item == nullptr)
        return false;
    // An item that is selected already is not clicked again, since a second click on a label could
    // do something other than select it.
    if (! item->selected)
    {
        // The label's middle, clear of the openness button and the icons left of it.
        const auto r = item->bounds;
        // Half the width, but at most 90 pixels in. An item 120 wide is clicked at 60, one 300
        // wide at 90, where there is still label text and not empty row. The drags in the tree use
        // the same rule.
        const juce::Point<int> p (r.getX() + juce::jmin (r.getWidth() / 2, 90), r.getCentreY());
        if (! clickAt (p, what))
            return false;
    }
    waitForMap (kScreenMs, what + " selected", [&] (const ScreenMap& map)
    {
        const auto* again = find (map);
        return again != nullptr && again->selected;
    });
    return ! ::testing::Test::HasFailure();
}

// Compares the visible cells with the names read from the pedal. One differing name, or a cell for
// a slot the read did not give, makes it false at once. It is also false when no cell holds a
// patch, because an empty list that is still being filled would otherwise count as a match.
bool Scenario::listShowsNamesOf (const ScreenMap& map, const PedalSide& pedal) const
{
    int matching = 0;
    for (const auto& cell : map.listCells)
    {
        if (! cell.holdsPatch)
            continue;
        if (! juce::isPositiveAndBelow (cell.index, (int) pedal.userArea.size()) || ! pedal.userArea[(size_t) cell.index].has_value())
            return false;
        if (cell.name.trim() != pedal.userArea[(size_t) cell.index]->name.trim())
            return false;
        ++matching;
    }
    return matching > 0;
}

// Waits until the pedal's node is open with its areas in it. The Preset Area is demanded just for
// models that have one; for the others withPreset is false and its absence is accepted. The last
// condition holds the step back while a progress window lies over the main window.
void Scenario::waitForAreaItems (const PedalSide& pedal)
{
    const bool withPreset = (pedal.modelFlags & kR4Family) != 0;
    // The node opens by itself at the start and reads the areas (the progress window over the
    // main window while it does).
    waitForMap (kStartMs, "the " + pedal.name + "'s node open in the tree with its User Area"
                                       + (withPreset ? " and Preset Area" : ""), [&] (const ScreenMap& map)
    {
        const auto items = nodeItemsOf (map, pedal);
        bool user = false, preset = false;
        for (const auto& item : items)
        {
            user = user || item.kind == kTreeUserArea;
            preset = preset || item.kind == kTreePresetArea;
        }
        return ! items.empty() && items.front().open && user && (preset || ! withPreset) && map.mainWindowAlone();
    });
}

// Rebuilds the pedal's areas from the traffic of the editor's own read and checks that the read
// was complete. It goes through the log from its first frame, pairs requests with answers, and
// fills userArea and presetArea, against which later steps compare lists, files and edit buffers.
// spoilt receives the number of answers with a bad checksum, so the caller can decide how many
// there should have been. It ends with the User Area shown in the list.
void Scenario::readAreasOf (PedalSide& pedal, int& spoilt)
{
    spoilt = 0;
    const bool withPreset = (pedal.modelFlags & kR4Family) != 0;
    waitForAreaItems (pedal);
    if (::testing::Test::HasFailure())
        return;

    // Every slot of each area asked for and answered whole; a spoilt answer asked for again.
    const int count = T913::patchCountOfModel (pedal.modelFlags);
    const int modelId = pedal.buffer->getModelId();
    // All slots start out empty, so a slot without a good answer can be told from one that holds a
    // patch with a blank name. presetArea gets no slots when the model has none.
    pedal.userArea.assign ((size_t) count, std::nullopt);
    pedal.presetArea.assign ((size_t) (withPreset ? count : 0), std::nullopt);
    std::vector<int> spoiltSlots;   // area * 1000 + slot, waiting for a good answer
    int area = 0, requested = -1;
    log.refresh();
    for (const auto& f : log.since (0, pedal.name))
    {
        const auto view = T913::SysExView::ofFrame (f.bytes.data(), (int) f.bytes.size());
        int slot = 0, areaByte = 0;
        // The area is taken from the request, since the code gets just a slot number from the
        // answer. The latest request before an answer therefore decides which list the patch goes
        // into, and the log has to be read in order.
        if (f.toPedal() && T913::parsePatchRequest (view, modelId, slot, areaByte))
        {
            area = areaByte != 0 ? 1 : 0;
            requested = slot;
        }
        if (! f.fromPedal() || f.command() != T913::SysEx::kPatchDump)
            continue;
        T913::EditBuf patch;
        const auto result = T913::parsePatchDumpFrame (view, modelId, patch, slot);
        auto& slots = area == 0 ? pedal.userArea : pedal.presetArea;
        // Area and slot are put into one number: slot 5 of the User Area is 5, of the Preset Area
        // 1005. This keeps them apart as long as an area has no more than 1000 slots.
        const int key = area * 1000 + slot;
        if (result == T913::PatchDumpResult::badChecksum)
        {
            // A spoilt answer's slot bytes may be what the fault spoilt: it answers the request.
            ++spoilt;
            spoiltSlots.push_back (area * 1000 + requested);
            std::cout << "  a bad checksum in the answer for patch " << requested + 1 << " of area " << area << std::endl;
        }
        else if (result == T913::PatchDumpResult::ok && juce::isPositiveAndBelow (slot, (int) slots.size()))
        {
            slots[(size_t) slot] = patch;
            // A good answer strikes the slot off the waiting list. As frames are read in order, it
            // clears a spoilt answer that came before it, not one that comes after. What is left
            // at the end was never read again successfully.
            spoiltSlots.erase (std::remove (spoiltSlots.begin(), spoiltSlots.end(), key), spoiltSlots.end());
        }
    }
    for (int a = 0; a < (withPreset ? 2 : 1); ++a)
    {
        const auto& slots = a == 0 ? pedal.userArea : pedal.presetArea;
        juce::StringArray missing;
        for (size_t i = 0; i < slots.size(); ++i)
            if (! slots[i].has_value())
                missing.add (juce::String ((int) i + 1));
        // Slots are printed from 1 as the user sees them, while the lists count from 0.
        EXPECT_TRUE (missing.isEmpty()) << "the " << pedal.name << "'s " << (a == 0 ? "User" : "Preset")
                                        << " Area read has no good answer for the slots " << missing.joinIntoString (", ");
    }
    EXPECT_TRUE (spoiltSlots.empty()) << "the read of the " << pedal.name << " did not ask again for "
                                      << (int) spoiltSlots.size() << " patches answered with a bad checksum";
    std::cout << "  the " << pedal.name << " sent " << count << " patches" << (withPreset ? " per area" : "")
              << "; slot 3 is \"" << (pedal.userArea.size() > 2 && pedal.userArea[2] ? pedal.userArea[2]->name : juce::String())
              << "\"" << std::endl;
    // Without a complete read the names to look for in the list are not known, so the click and
    // the wait below would only add misleading failures.
    if (::testing::Test::HasFailure())
        return;

    // The User Area in the list view, with the names the pedal sent.
    ASSERT_TRUE (clickUserAreaOf (pedal));
    waitForMap (kScreenMs, "the list view showing the " + pedal.name + "'s names", [&] (const ScreenMap& map)
    {
        return listShowsNamesOf (map, pedal);
    });
}

void Scenario::readUserArea()
{
    // Runs the read for the edited pedal and compares the number of spoilt answers with the
    // configured faults. It has to come before the steps that use patches of the User Area, such
    // as pickPatch3.
    int spoilt = 0;
    readAreasOf (edited, spoilt);
    // A bad-checksum fault spoils exactly one answer of the read; without it none is spoilt.
    const int expected = juce::String (family.faults).contains ("badChecksum") ? 1 : 0;
    EXPECT_EQ (spoilt, expected) << "answers with a bad checksum in the read (the faults: \"" << family.faults << "\")";
}

// Clicks a patch in the list and waits for everything that follows from it. The mark it returns
// was taken before the click, so a caller can cut out the pick's frames with framesBetween. The
// cell is a copy from an earlier map, so its bounds must still be right: the list must not have
// scrolled since.
int Scenario::pickInList (const MapListCell& cell)
{
    // The pick is over once the pedal has the program, the cell is the list's current one, the
    // edit buffer the editor asked for has come and the tab has drawn it: a click sent before
    // then (a slow program, a sanitized one) lands on a list that is still being rebuilt.
    const int mark = log.mark();
    const auto what = "patch " + juce::String (cell.index + 1);
    if (! clickAt (cell.bounds.getCentre(), what + "'s cell in the list view"))
    {
        ADD_FAILURE() << "the hand did not click " << what << "'s cell";
        return mark;
    }
    // A click on the patch that is current already picks nothing.
    if (! cell.current)
        waitForFrame (kFrameMs, "a program change to the " + edited.name, mark, [this] (const Frame& f)
        {
            return f.pedal == edited.name && f.toPedal() && f.channelStatus() == 0xC0;
        });
    waitForListCell (cell.index, what + " the list's current cell", [] (const MapListCell& c) { return c.current && c.selected; });
    waitForRequestedBuffer (edited, mark);
    waitForMap (kScreenMs, "the tab to draw " + what + "'s chain", [] (const ScreenMap& map) { return map.floor.has_value() && ! map.floor->busy; });
    return mark;
}

void Scenario::pickPatch3()
{
    constexpr int slot = 2;   // patch 3
    ASSERT_TRUE (edited.userArea.size() > (size_t) slot && edited.userArea[(size_t) slot].has_value())
        << "the walk knows no patch 3 of the " << edited.name << " (its User Area was not read)";
    // Copied now, as the patch that the pedal's edit buffer, the knobs on the screen and the slot
    // itself are all compared with.
    const auto expected = *edited.userArea[(size_t) slot];
    auto m = waitForMap (kScreenMs, "patch 3 in the list view", [] (const ScreenMap& map)
    {
        for (const auto& cell : map.listCells)
            if (cell.index == slot && cell.holdsPatch)
                return map.mainWindowAlone();
        return false;
    });
    const MapListCell* cell = nullptr;
    for (const auto& c : m.listCells)
        if (c.index == slot)
            cell = &c;
    ASSERT_NE (cell, nullptr);
    // Kept to recognise that the new chain has been drawn. The wait after the pick asks for a list
    // of types unlike this one, so patch 3 must have another chain than the patch shown before.
    const auto typesBefore = m.unitTypes();
    std::cout << "  patch 3 \"" << cell->name << "\" (" << cell->number << ") picked" << std::endl;

    const int mark = pickInList (*cell);
    auto shown = waitForMap (kScreenMs, "the tab to draw patch 3's chain", [&] (const ScreenMap& map)
    {
        return map.floor.has_value() && ! map.floor->busy && ! map.units.empty() && map.unitTypes() != typesBefore;
    });
    const int end = fence (edited);
    const auto frames = framesBetween (edited, mark, end);

    // Bank and program: the pedal's edit buffer is its slot 3 only when they name slot 3.
    int banks = 0, programs = 0;
    for (const auto& f : frames)
    {
        // Control changes 0 and 32 are the high and low part of the MIDI bank select. The size is
        // tested before the controller number is read, and other control changes do not count.
        banks += f.toPedal() && f.channelStatus() == 0xB0 && f.bytes.size() >= 2 && (f.bytes[1] == 0 || f.bytes[1] == 32) ? 1 : 0;
        programs += f.toPedal() && f.channelStatus() == 0xC0 ? 1 : 0;
    }
    EXPECT_EQ (programs, 1) << "not one program change for one pick:\n    " << describeFrames (frames);
    // A program change carries 0 to 127, so more than 128 patches cannot be reached without a
    // bank. The family with a Preset Area is included whatever its count, because the same program
    // number exists in both of its areas.
    const bool banksExpected = T913::patchCountOfModel (edited.modelFlags) > 128 || (edited.modelFlags & kR4Family) != 0;
    if (banksExpected)
    {
        EXPECT_GE (banks, 1) << "no bank select before the program change:\n    " << describeFrames (frames);
    }
    // Applied directly and not through followEdit, because a pick loads another patch and is no
    // edit to be undone.
    edited.buffer->apply (frames);
    ASSERT_TRUE (edited.buffer->hasBuffer()) << "no edit buffer passed between the editor and the " << edited.name
                                             << " for the pick:\n    " << describeFrames (frames);
    const auto diff = EditBufFollower::differences (expected, edited.buffer->get());
    EXPECT_TRUE (diff.isEmpty()) << "the " << edited.name << "'s edit buffer after the pick is not its patch 3: " << diff;

    // The tab shows patch 3: each turning knob stands at the value of its cell.
    int compared = 0;
    juce::StringArray wrong;
    for (const auto& c : shown.controls)
    {
        int cellModule = 0, cellParam = 0;
        // A control's address is what the editor sends, while the patch is stored by cells.
        // cellOfAddress turns one into the other, and controls without an address or without a
        // cell are left out of the comparison.
        if (c.kind != MapControl::knob || ! c.active || c.module < 0 || c.sentParam < 0
            || ! edited.buffer->cellOfAddress (c.module, c.sentParam, cellModule, cellParam))
            continue;
        ++compared;
        if (c.value != expected.getCell (cellModule, cellParam))
            wrong.add ("unit " + juce::String (c.unit) + " knob " + juce::String (c.index) + " shows " + juce::String (c.value)
                       + ", patch 3 holds " + juce::String (expected.getCell (cellModule, cellParam)));
    }
    // Without this check a chain with no comparable knob would pass, since the list of wrong
    // values would be empty too.
    EXPECT_GT (compared, 0) << "no knob of patch 3's chain to compare: " << shown.summary();
    EXPECT_TRUE (wrong.isEmpty()) << "the tab does not show patch 3's values:\n    " << wrong.joinIntoString ("\n    ");
    std::cout << "  the chain: " << shown.unitTypes().joinIntoString (", ") << "; " << compared << " knobs as patch 3 holds them" << std::endl;
    expectOtherPedalQuiet (mark, "given patch 3");
    // The recorded edit belonged to the patch that has just been left. Clearing both states makes
    // undoAndRedo fail with a clear message if it were run here without a new edit.
    edited.beforeLastEdit.reset();
    edited.afterLastEdit.reset();
}

namespace
{
/** The name the walk gives the patch it stores into slot 7: short enough for every family. */
constexpr const char* kStoredName = "Walk 07";

/** The differences of two patches, their names taken without the blanks that fill the field. */
juce::String patchDifferences (T913::EditBuf expected, T913::EditBuf actual)
{
    // Both patches are taken by value, so trimming the names changes the copies and not the
    // caller's. The pedal pads a name to its field, so \"Walk 07\" and the same text with blanks
    // behind it are to count as equal.
    expected.name = expected.name.trimEnd();
    actual.name = actual.name.trimEnd();
    return EditBufFollower::differences (expected, actual);
}

/** The patch converted from one model to another by the program's own converter, on the
    build's install folder (its catalogues and conversion tables), as the program converts a
    patch dropped onto a group of another model. */
void convertAsTheProgramDoes (T913::PatchData& patch, juce::uint32 from, juce::uint32 to)
{
    // The variable has to be set before the caches are emptied, as the folder is looked up anew
    // after that. The caches are emptied once more at the end, so that code running later in this
    // process does not go on using the folder chosen here.
    tptest::ScopedEnv install ("TWEAKPASS_INSTALL_DIR", TP_BUILD_INSTALL_DIR);
    T913::AppPaths::resetInstallFolderCache();
    T913::resetConversionTables();
    // Every family's catalogue, as the program loads them at its start (the R6v2's is its
    // family's, under the R6Q's flag).
    for (const auto flags : { T913::kModelR4Ko, T913::kModelR6, T913::kModelL6, T913::kModelR9, T913::kModelR6Q })
        if (auto* loader = T913::getModuleNameLoader (flags))
            loader->load (nullptr);
    // The patch is converted in place. A caller that still needs the original has to copy it
    // first, as dragOtherPatch7ToGroup does with its source.
    T913::dispatchGlobalObjCommand (to, &patch, T913::kConvertPatch, (int) from, (int) to, 0);
    T913::deleteAllModuleNameLoaders();
    T913::resetConversionTables();
    T913::AppPaths::resetInstallFolderCache();
}

/** The copy of a patch, the walk's way: under its lock. */
T913::EditBuf copyOf (const T913::PatchData& patch)
{
    T913::EditBuf copy;
    T913::copyEditBufLocked (patch.editBuf, copy);
    return copy;
}
} // namespace

// Waits for the list cell of a slot to meet a condition and returns it by value, so it can be kept
// after the map is gone. After a failed wait it returns the cell as it is, or a default one if the
// slot is not listed; callers test HasFailure before they use its bounds.
MapListCell Scenario::waitForListCell (int index, const juce::String& what, const std::function<bool (const MapListCell&)>& condition)
{
    const auto m = waitForMap (kScreenMs, what, [&] (const ScreenMap& map)
    {
        for (const auto& cell : map.listCells)
            if (cell.index == index)
                return condition (cell);
        return false;
    });
    for (const auto& cell : m.listCells)
        if (cell.index == index)
            return cell;
    return {};
}

// Collects what the pedal stored. A store command names a slot and not the contents: what goes
// into the slot is the edit buffer at that moment. Each frame is therefore applied first and the
// buffer copied when a store comes by. A later store into the same slot replaces the earlier one.
// The pedal's followed buffer moves along, so the same frames must not be applied a second time.
void Scenario::followStores (PedalSide& pedal, const std::vector<Frame>& frames, std::map<int, T913::EditBuf>& stored)
{
    for (const auto& f : frames)
    {
        pedal.buffer->apply (f);
        T913::StoreOrSwap store;
        const auto view = T913::SysExView::ofFrame (f.bytes.data(), (int) f.bytes.size());
        if (f.toPedal() && f.command() == T913::SysEx::kStoreOrSwap && pedal.buffer->hasBuffer()
            && T913::parseStoreOrSwap (view, pedal.buffer->getModelId(), store) && store.subCommand == T913::SysEx::kSubStore)
            stored[store.slot] = pedal.buffer->get();
    }
}

std::unique_ptr<T913::PatchSet> Scenario::readUserAreaFile (const PedalSide& pedal) const
{
    // The read keeps each pedal's User Area as "User Patch[ n].<the model's group extension>".
    const auto extension = T913::groupExtensionOfModel (pedal.modelFlags);
    // The file name does not tell the pedal, so the extension of the model's groups picks the
    // right one. The first file that loads is returned, and null if there is none.
    for (const auto& f : documentsFolder().getChildFile ("Temporary").findChildFiles (juce::File::findFiles, false, "User Patch*." + extension))
    {
        auto set = std::make_unique<T913::PatchSet> (pedal.modelFlags);
        if (set->loadFile (f.getFullPathName()))
            return set;
    }
    return {};
}

// Used as the test for waitForFrame. The slot is compared last, since it is filled in by the
// parser and means nothing when parsing fails. Slots count from 0, so slot 7 on the screen is 6
// here.
bool Scenario::isStoreInto (const Frame& f, int slot) const
{
    T913::StoreOrSwap store;
    const auto view = T913::SysExView::ofFrame (f.bytes.data(), (int) f.bytes.size());
    return f.pedal == edited.name && f.toPedal() && f.command() == T913::SysEx::kStoreOrSwap
        && T913::parseStoreOrSwap (view, edited.buffer->getModelId(), store) && store.slot == slot;
}

// Renames the list's current patch by hand and waits for the three results: the store sent to the
// pedal, the new name in the list, and the new name in the editor's title. The patch has to be the
// current one already, because the double-click is meant to open the name editor and not to pick.
void Scenario::renameCurrentPatch (int slot, const juce::String& newName)
{
    const auto cell = waitForListCell (slot, "patch " + juce::String (slot + 1) + " the list's current cell",
                                       [] (const MapListCell& c) { return c.current && c.holdsPatch; });
    if (::testing::Test::HasFailure())
        return;
    // A double-click on the current cell opens its name editor with the keyboard focus; the name
    // is typed, and Return pressed once the editor shows it. A hand that has just clicked the
    // cell pauses for the double-click time first, so that its two clicks are not taken with the
    // pick's for a triple click.
    const auto what = "patch " + juce::String (slot + 1);
    const auto editorIn = [&cell] (const ScreenMap& map) -> const MapComponent*
    {
        for (const auto& c : map.components)
            if (c.className.endsWith ("TextEditor") && c.bounds.intersects (cell.bounds))
                return &c;
        return nullptr;
    };
    // At most two attempts are made. The loop is left as soon as the editor is seen with the typed
    // name; if it has closed, the second round opens it again, and a further loss fails the step.
    for (int attempt = 1;; ++attempt)
    {
        ASSERT_TRUE (moveHand (cell.bounds.getCentre(), what + "'s cell"));
        const auto doubleClickMs = juce::MouseEvent::getDoubleClickTimeout() + 50;
        // With a double-click time of 400 ms the hand waits until 450 ms have passed since its
        // last release. If that was long ago, the wait is over at once. Its own limit lies 100 ms
        // higher, so it cannot run out first.
        waitUntil (doubleClickMs + 100, [this, doubleClickMs] { return juce::Time::getMillisecondCounterHiRes() - releasedAt >= doubleClickMs; });
        ASSERT_TRUE (x::doubleClick());
        waitForMap (kScreenMs, "the name editor in " + what + "'s cell, with the keyboard focus", [&] (const ScreenMap& map)
        {
            const auto* editor = editorIn (map);
            return editor != nullptr && editor->focused;
        });
        if (::testing::Test::HasFailure())
            return;
        ASSERT_TRUE (x::key ("ctrl+a") && x::typeText (newName));
        // Waits for either outcome, the name typed or the editor gone. Waiting for the name alone
        // would spend the whole time limit on an editor that has closed and would then fail the
        // step without a second try.
        const auto typed = waitForMap (kScreenMs, "the name editor showing \"" + newName + "\" with the keyboard focus, or gone",
                                       [&] (const ScreenMap& map)
                                       {
                                           const auto* editor = editorIn (map);
                                           return editor == nullptr || (editor->focused && editor->text == newName);
                                       });
        if (::testing::Test::HasFailure())
            return;
        if (editorIn (typed) != nullptr)
            break;
        // The list drops a rename when it is rebuilt or loses the focus, as a user sees their
        // editor close: the hand opens it again, once.
        ASSERT_LT (attempt, 2) << "the name editor of " << what << " closed twice before its name was typed";
        std::cout << "  the name editor of " << what << " closed before \"" << newName << "\" was typed; double-clicked again" << std::endl;
    }
    // Taken right before Return, so that a store from an earlier step into the same slot cannot be
    // mistaken for this one.
    const int mark = log.mark();
    ASSERT_TRUE (x::key ("Return"));
    waitForFrame (kFrameMs, "the store of the renamed patch into slot " + juce::String (slot + 1), mark, [this, slot] (const Frame& f) { return isStoreInto (f, slot); });
    waitForListCell (slot, "patch " + juce::String (slot + 1) + " named \"" + newName + "\" in the list",
                     [&] (const MapListCell& c) { return c.name.trim() == newName && c.current; });
    waitForEditorTitle (cell.number.trim() + ":" + newName);
}

void Scenario::waitForEditorTitle (const juce::String& start)
{
    waitForMap (kScreenMs, "the editor's title starting \"" + start + "\"", [&] (const ScreenMap& map)
    {
        return map.editorTitle().startsWith (start);
    });
}

// Brings the store dialog to a slot by clicking its steppers. The index is read before each click,
// so from slot 2 to slot 6 there are four clicks and the fifth round returns. With twelve rounds
// the target can be at most eleven steps away. The index is waited for after each click; two
// clicks on an old index would overshoot.
void Scenario::stepStoreDialogTo (int slot)
{
    // Each click is one quick step, seen before the next: a stepper held for most of a second
    // repeats, which a press that waits to be seen may come to.
    for (int clicks = 0; clicks < 12 && ! ::testing::Test::HasFailure(); ++clicks)
    {
        const auto m = waitForMap (kScreenMs, "the store dialog", [] (const ScreenMap& map) { return map.storeDialog.has_value(); });
        if (! m.storeDialog.has_value() || m.storeDialog->index == slot)
            return;
        const int before = m.storeDialog->index;
        const bool up = before < slot;
        ASSERT_TRUE (moveHand ((up ? m.storeDialog->up : m.storeDialog->down).getCentre(),
                               up ? "the store dialog's up stepper" : "the store dialog's down stepper", true));
        // A quick click is used here in place of pressHand and releaseHand, since waiting for the
        // press to be seen would hold the stepper down for too long.
        ASSERT_TRUE (x::click());
        waitForMap (kScreenMs, "the store dialog to step from slot " + juce::String (before + 1), [before] (const ScreenMap& map)
        {
            return map.storeDialog.has_value() && map.storeDialog->index != before;
        });
    }
    ADD_FAILURE() << "the store dialog's steppers did not reach slot " << slot + 1;
}

void Scenario::renameAndStore7()
{
    constexpr int current = 2, target = 6;   // patch 3, stored into slot 7
    ASSERT_TRUE (edited.buffer->hasBuffer()) << "the walk does not know the " << edited.name << "'s edit buffer";
    ASSERT_TRUE (edited.userArea.size() > (size_t) target && edited.userArea[(size_t) target].has_value());
    // The edited patch under its new name: what both slots must hold afterwards.
    auto expected = edited.buffer->get();
    // The pedal's present buffer with just the name replaced. Renaming stores the edited state and
    // not the slot's old contents, so edits made since the pick have to be in both slots.
    expected.name = kStoredName;
    const auto slot7Before = *edited.userArea[(size_t) target];

    // Taken before the rename, so that one range of frames covers both stores: the rename into
    // slot 3 and the dialog's into slot 7.
    int mark = log.mark();
    renameCurrentPatch (current, kStoredName);
    if (::testing::Test::HasFailure())
        return;

    // The Store button: the dialog offers the current slot; its steppers go to slot 7.
    ASSERT_TRUE (clickButton ("DrawableButton", "Store", "the editor's Store button"));
    auto m = waitForMap (kScreenMs, "the store dialog", [] (const ScreenMap& map) { return map.storeDialog.has_value(); });
    ASSERT_TRUE (m.storeDialog.has_value());
    EXPECT_EQ (m.storeDialog->index, current) << "the store dialog does not offer the current patch's slot first";
    EXPECT_EQ (m.storeDialog->source.trim(), juce::String (kStoredName)) << "the store dialog does not store the renamed patch";
    stepStoreDialogTo (target);
    m = waitForMap (kScreenMs, "the store dialog at slot 7", [] (const ScreenMap& map)
    {
        return map.storeDialog.has_value() && map.storeDialog->index == target;
    });
    ASSERT_TRUE (m.storeDialog.has_value());
    // The dialog shows the name of the patch that would be overwritten. It is compared with the
    // one read from the pedal, which shows that the dialog stands at the right slot and not just
    // at the right number.
    EXPECT_EQ (m.storeDialog->name.trim(), slot7Before.name.trim()) << "the store dialog names another patch in slot 7";
    std::cout << "  \"" << kStoredName << "\" stored over " << m.storeDialog->number << " \"" << m.storeDialog->name << "\"" << std::endl;
    const int storeMark = log.mark();
    ASSERT_TRUE (clickAt (m.storeDialog->ok.getCentre(), "the store dialog's OK", true));
    waitForFrame (kFrameMs, "the store into slot 7", storeMark, [this] (const Frame& f) { return isStoreInto (f, target); });
    waitForListCell (target, "patch 7 named \"" + juce::String (kStoredName) + "\" and current in the list",
                     [] (const MapListCell& c) { return c.name.trim() == kStoredName && c.current; });
    waitForMap (kScreenMs, "the main window alone (the store dialog gone)", [] (const ScreenMap& map) { return map.mainWindowAlone(); });
    if (::testing::Test::HasFailure())
        return;

    // The pedal stored the edited patch under its new name, into slot 3 (the rename) and slot 7.
    const int end = fence (edited);
    std::map<int, T913::EditBuf> stored;
    // This also brings the followed edit buffer up to date, so the frames are not applied again
    // afterwards.
    followStores (edited, framesBetween (edited, mark, end), stored);
    for (const int slot : { current, target })
    {
        ASSERT_EQ (stored.count (slot), 1u) << "the " << edited.name << " was not told to store into slot " << slot + 1;
        const auto diff = patchDifferences (expected, stored[slot]);
        EXPECT_TRUE (diff.isEmpty()) << "the " << edited.name << " stored into slot " << slot + 1 << " not the edited patch: " << diff;
        // changedSlots is the walk's record of what it did to the pedal. walkedPatch and
        // differencesFromWalked prefer it to the area read at the start, so a slot missing here
        // would show up as a difference in later steps.
        edited.changedSlots[slot] = stored[slot];
    }
    // The two slots are known to be present, so a size of 2 rules out any third one.
    EXPECT_EQ (stored.size(), 2u) << "the " << edited.name << " was told to store into other slots too";

    // The User Area file in the Temporary folder holds the same.
    const auto file = readUserAreaFile (edited);
    ASSERT_NE (file, nullptr) << "no User Area file of the " << edited.name << " in the Temporary folder";
    for (const int slot : { current, target })
    {
        const auto* patch = file->getPatch (slot);
        ASSERT_NE (patch, nullptr);
        const auto diff = patchDifferences (expected, copyOf (*patch));
        EXPECT_TRUE (diff.isEmpty()) << "the User Area file's slot " << slot + 1 << " does not hold the stored patch: " << diff;
    }
    expectOtherPedalQuiet (mark, "stored into");
}

// What a slot should hold now: the walk's own change if there was one, otherwise what the pedal
// sent in the area read. A slot outside the area, or one that had no good answer, gives nothing.
std::optional<T913::EditBuf> Scenario::walkedPatch (int slot) const
{
    const auto changed = edited.changedSlots.find (slot);
    if (changed != edited.changedSlots.end())
        return changed->second;
    if (juce::isPositiveAndBelow (slot, (int) edited.userArea.size()))
        return edited.userArea[(size_t) slot];
    return {};
}

// Compares a whole group with what the walk believes the pedal holds and returns one line for each
// slot that differs; an empty list means agreement. It covers the slots both sides have, so
// callers check the number of patches separately. Slots whose contents are unknown are skipped.
juce::StringArray Scenario::differencesFromWalked (const T913::PatchSet& group) const
{
    juce::StringArray wrong;
    for (int slot = 0; slot < group.getCount() && slot < (int) edited.userArea.size(); ++slot)
    {
        const auto changed = edited.changedSlots.find (slot);
        const bool byWalk = changed != edited.changedSlots.end();
        if (! byWalk && ! edited.userArea[(size_t) slot].has_value())
            continue;
        const auto diff = patchDifferences (byWalk ? changed->second : *edited.userArea[(size_t) slot], copyOf (*group.getPatch (slot)));
        if (diff.isNotEmpty())
            wrong.add ("slot " + juce::String (slot + 1) + (byWalk ? " (changed by the walk): " : ": ") + diff);
    }
    return wrong;
}

// Runs after the program has ended. It compares the emulated pedal's own record with changedSlots,
// so it proves that the stores took effect in the pedal and were not merely sent.
void Scenario::memoryAsWalked()
{
    // The emulated pedal wrote its memory at the program's end, as a group file of its model.
    const auto file = memoryFolder.getChildFile ("Emulated " + edited.name + "." + T913::groupExtensionOfModel (edited.modelFlags));
    ASSERT_TRUE (file.existsAsFile()) << "the " << edited.name << " wrote no memory file at its close: " << file.getFullPathName();
    T913::PatchSet memory (edited.modelFlags);
    ASSERT_TRUE (memory.loadFile (file.getFullPathName())) << "the " << edited.name << "'s memory file does not read: " << file.getFullPathName();
    // Checked first because the comparison goes up to the shorter of the two lists and would not
    // notice missing patches at the end.
    ASSERT_EQ (memory.getCount(), (int) edited.userArea.size()) << "the memory file holds another number of patches than the read";
    const auto wrong = differencesFromWalked (memory);
    EXPECT_TRUE (wrong.isEmpty()) << "the " << edited.name << "'s memory is not what the walk left:\n    " << wrong.joinIntoString ("\n    ");
    std::cout << "  the " << edited.name << "'s memory: " << memory.getCount() << " patches, " << (int) edited.changedSlots.size()
              << " changed by the walk, slot 7 \"" << memory.getPatch (6)->editBuf.name.trimEnd() << "\"" << std::endl;
}

void Scenario::clickUserAreaInTree()
{
    EXPECT_TRUE (clickUserAreaOf (edited));
}

void Scenario::arrowDownInList()
{
    // The key goes to whatever has the focus, so this step has to follow the pick directly, while
    // the list still has it.
    constexpr int picked = 2;   // patch 3, picked by pickPatch3
    const int mark = log.mark();
    ASSERT_TRUE (x::key ("Down"));
    waitForFrame (kFrameMs, "a program change to the " + edited.name + " for the Down key", mark, [this] (const Frame& f)
    {
        return f.pedal == edited.name && f.toPedal() && f.channelStatus() == 0xC0;
    });
    MapListCell walkedTo;
    waitForMap (kScreenMs, "another current cell in the list", [&] (const ScreenMap& map)
    {
        for (const auto& cell : map.listCells)
            if (cell.current && cell.index != picked)
            {
                // Copied inside the wait, since the map handed to the condition is gone once the
                // wait returns.
                walkedTo = cell;
                return true;
            }
        return false;
    });
    waitForRequestedBuffer (edited, mark);
    if (::testing::Test::HasFailure())
        return;
    // The editor's title, as drawn, names the patch the list walked to, and stays so once the
    // pedal's answers are all in.
    const auto title = walkedTo.number.trim() + ":" + walkedTo.name.trim();
    waitForEditorTitle (title);
    // Counts requests and answers from the mark on. While more requests than answers are in the
    // log, an answer is still on its way and could yet change the title. The refresh is done by
    // the wait below, because since looks at the list in memory.
    const auto answeredAll = [this, mark]
    {
        int asked = 0, answered = 0;
        for (const auto& f : log.since (mark, edited.name))
        {
            asked += f.toPedal() && f.command() == T913::SysEx::kRequestEditBuf ? 1 : 0;
            answered += f.fromPedal() && f.command() == T913::SysEx::kEditBufDump ? 1 : 0;
        }
        return answered >= asked;
    };
    EXPECT_TRUE (waitUntil (kFrameMs, [&] { log.refresh(); return answeredAll(); }))
        << "the " << edited.name << " did not answer every edit-buffer request after the Down key";
    // The same title is checked a second time on purpose. A late answer for the patch left behind
    // would put the old name back, and the first check, made before all answers were in, could not
    // see that.
    waitForEditorTitle (title);
}

// The returned pointer leads into the map passed in, so the map has to be kept in a variable for
// as long as the item is used.
const MapTreeItem* Scenario::pcRootOf (const ScreenMap& map)
{
    for (const auto& item : map.treeItems)
        if (item.kind == kTreePcRoot && item.shown)
            return &item;
    return nullptr;
}

bool Scenario::clickUserAreaOf (const PedalSide& pedal)
{
    return clickTreeItem ([this, &pedal] (const ScreenMap& map) -> const MapTreeItem*
    {
        // nodeItemsOf returns copies, and a pointer to one of them would be left dangling. The
        // item is therefore looked for in the map itself and matched by its bounds with the one
        // under the pedal's node. With two pedals connected the kind alone would not tell their
        // User Areas apart.
        for (const auto& item : map.treeItems)
            if (item.kind == kTreeUserArea)
                for (const auto& own : nodeItemsOf (map, pedal))
                    if (own.kind == kTreeUserArea && own.bounds == item.bounds)
                        return &item;
        return nullptr;
    }, "the " + pedal.name + "'s User Area");
}

// Makes an empty group through the library's context menu and returns its file. The name is chosen
// by the program, so the new file is found by comparing the library before and after. If something
// fails, the result may be an invalid file, and callers test existsAsFile before they use it.
juce::File Scenario::newGroupInLibrary()
{
    // The PC Library's item selected, then its context menu's second entry, "New Patch Group"
    // (the first is "New Folder"): with a pedal at hand the group is of the pedal's model.
    const auto before = libraryGroupsNow();
    if (! clickTreeItem ([] (const ScreenMap& map) { return pcRootOf (map); }, "the PC Library"))
        return {};
    auto m = waitForMap (kScreenMs, "the PC Library in the tree", [] (const ScreenMap& map) { return pcRootOf (map) != nullptr; });
    const auto r = pcRootOf (m)->bounds;
    // The menu opens at the right button's release, which the program need not see itself.
    if (! moveHand ({ r.getX() + juce::jmin (r.getWidth() / 2, 90), r.getCentreY() }, "the PC Library")
        || ! pressHand ("the PC Library", 3) || ! releaseHand ("the PC Library", false, 3))
        return {};
    m = waitForMap (kScreenMs, "the PC Library's context menu", [] (const ScreenMap& map) { return map.menuEntries().size() >= 2; });
    const auto entries = m.menuEntries();
    if (entries.size() < 2)
        return {};
    // The entry lights up under the hand; Return takes it, as a menu does (a click that the
    // menu's own polling of the button misses would leave it open).
    if (! moveHand (entries[1].bounds.getCentre(), "the menu's New Patch Group", true) || ! x::key ("Return"))
        return {};

    const auto made = waitForNewGroup (before);
    EXPECT_TRUE (made.existsAsFile()) << "no new group file of the " << edited.name << "'s model in the library after New Patch Group";
    // The file may be on disk before the tree shows it. Callers go on to click or drop on the
    // item, so both have to be there.
    waitForMap (kScreenMs, "the new group \"" + made.getFileNameWithoutExtension() + "\" in the tree", [&] (const ScreenMap& map)
    {
        for (const auto& item : map.treeItems)
            if (item.kind == kTreeGroupFile && item.shown && item.label.endsWith (made.getFileNameWithoutExtension()))
                return map.mainWindowAlone();
        return false;
    });
    return made;
}

void Scenario::renameGroupByTreeMenu()
{
    const juce::String newName ("Sunday Set");
    const auto group = newGroupInLibrary();
    ASSERT_TRUE (group.existsAsFile());
    const auto stem = group.getFileNameWithoutExtension();
    // Matches by the end of the label, since the tree may put something in front of the name. The
    // result points into the map given to it.
    const auto itemOf = [] (const ScreenMap& map, const juce::String& name) -> const MapTreeItem*
    {
        for (const auto& item : map.treeItems)
            if (item.kind == kTreeGroupFile && item.shown && item.label.endsWith (name))
                return &item;
        return nullptr;
    };
    const auto m = waitForMap (kScreenMs, "the group " + stem + " in the tree", [&] (const ScreenMap& map)
    {
        return itemOf (map, stem) != nullptr && map.mainWindowAlone();
    });
    const auto* found = itemOf (m, stem);
    ASSERT_NE (found, nullptr);
    // Copied because the editor is looked for in later maps by the place this item had.
    const auto itemBounds = found->bounds;
    std::cout << "  the group \"" << stem << "\" renamed by its item's context menu" << std::endl;

    // The menu opens at the right button's release, which the program need not see itself.
    const auto what = "the group " + stem;
    const juce::Point<int> at (itemBounds.getX() + juce::jmin (itemBounds.getWidth() / 2, 90), itemBounds.getCentreY());
    ASSERT_TRUE (moveHand (at, what) && pressHand (what, 3) && releaseHand (what, false, 3));
    // The entry's text is looked up in the program's own language table, so the step works with
    // the text shown in the family's locale.
    ASSERT_TRUE (chooseMenuEntry (localised ("AllMenu/Edit/m6")));

    const auto editorIn = [&itemBounds] (const ScreenMap& map) -> const MapComponent*
    {
        // The name editor is recognised by its place: its centre must lie within the height of the
        // item's row. Other text editors on the window, such as one in the list, are passed over.
        for (const auto& c : map.components)
            if (c.className.endsWith ("TextEditor") && c.bounds.getCentreY() >= itemBounds.getY()
                && c.bounds.getCentreY() <= itemBounds.getBottom())
                return &c;
        return nullptr;
    };
    waitForMap (kScreenMs, "the name editor over the group's item, with the keyboard focus", [&] (const ScreenMap& map)
    {
        const auto* editor = editorIn (map);
        return editor != nullptr && editor->focused;
    });
    ASSERT_FALSE (::testing::Test::HasFailure());
    ASSERT_TRUE (x::key ("ctrl+a") && x::typeText (newName));
    waitForMap (kScreenMs, "the name editor showing \"" + newName + "\"", [&] (const ScreenMap& map)
    {
        const auto* editor = editorIn (map);
        return editor != nullptr && editor->text == newName;
    });
    ASSERT_FALSE (::testing::Test::HasFailure());
    ASSERT_TRUE (x::key ("Return"));
    waitForMap (kScreenMs, "the group named \"" + newName + "\" in the tree", [&] (const ScreenMap& map)
    {
        return itemOf (map, newName) != nullptr;
    });
    // The rename changes the name held inside the group and not the file's own. Both are checked:
    // the old path must still exist, and the file read from it must give the new name.
    EXPECT_TRUE (group.existsAsFile()) << "the group's file lost its name on disk";
    T913::PatchSet after (edited.modelFlags);
    ASSERT_TRUE (after.loadFile (group.getFullPathName())) << "the renamed group does not read: " << group.getFullPathName();
    EXPECT_EQ (after.name, newName) << "the group's file does not hold its new name";
}

// Copies the patch stored by renameAndStore7 from the pedal into a new library group, then checks
// that the slot holds it and that the group's other slots are as before. It ends on the User Area,
// where the next steps expect the list to be.
void Scenario::dragPatch7ToGroup()
{
    constexpr int slot = 6;   // patch 7
    ASSERT_EQ (edited.changedSlots.count (slot), 1u) << "the walk stored nothing into slot 7";
    const auto group = newGroupInLibrary();
    ASSERT_TRUE (group.existsAsFile());
    // Read before the drop, as the state the untouched slots are compared with afterwards.
    T913::PatchSet before (edited.modelFlags);
    ASSERT_TRUE (before.loadFile (group.getFullPathName())) << "the new group does not read: " << group.getFullPathName();
    std::cout << "  a new group " << group.getRelativePathFrom (documentsFolder()) << " of " << before.getCount() << " patches" << std::endl;

    // Patch 7 from the pedal's User Area in the list, dragged onto the group's item.
    ASSERT_TRUE (clickUserAreaOf (edited));
    const auto cell = waitForListCell (slot, "patch 7 named \"" + juce::String (kStoredName) + "\" in the list",
                                       [] (const MapListCell& c) { return c.name.trim() == kStoredName; });
    const auto after = storeCellIntoGroup (cell, group, kStoredName);
    ASSERT_NE (after, nullptr);
    const auto diff = patchDifferences (edited.changedSlots[slot], copyOf (*after->getPatch (slot)));
    EXPECT_TRUE (diff.isEmpty()) << "the group's slot 7 is not the pedal's patch 7: " << diff;
    for (int i = 0; i < after->getCount(); ++i)
        if (i != slot)
        {
            EXPECT_TRUE (patchDifferences (copyOf (*before.getPatch (i)), copyOf (*after->getPatch (i))).isEmpty())
                << "the drop changed the group's slot " << i + 1 << " too";
        }
    // Remembered for dragOtherPatch7ToGroup, which drops the second pedal's patch into the same
    // slot of this group.
    libraryGroup = group;

    // Back to the pedal's User Area.
    ASSERT_TRUE (clickUserAreaOf (edited));
}

// Drags a list cell onto a group in the tree, confirms the store dialog and returns the group as
// it is on disk afterwards. A null result means the drop did not come through, with the failure
// recorded. The group is loaded with the edited pedal's model, so it has to be a group of that
// model even when the cell belongs to the other pedal.
std::unique_ptr<T913::PatchSet> Scenario::storeCellIntoGroup (const MapListCell& cell, const juce::File& group, const juce::String& name)
{
    const auto label = group.getFileNameWithoutExtension();
    const auto what = "patch " + juce::String (cell.index + 1);
    const auto m = waitForMap (kScreenMs, "the group " + label + " in the tree", [&] (const ScreenMap& map)
    {
        for (const auto& item : map.treeItems)
            if (item.kind == kTreeGroupFile && item.shown && item.label.endsWith (label))
                return map.mainWindowAlone();
        return false;
    });
    // Kept as a copy, so the target no longer depends on the map. An empty cell, as
    // waitForListCell returns for a slot it did not find, has empty bounds and is refused below.
    std::optional<MapTreeItem> target;
    for (const auto& item : m.treeItems)
        if (item.kind == kTreeGroupFile && item.label.endsWith (label))
            target = item;
    if (! target.has_value() || cell.bounds.isEmpty())
    {
        ADD_FAILURE() << "no " << what << " in the list or no group " << label << " in the tree to drag it onto";
        return {};
    }
    const auto from = cell.bounds.getCentre();
    const juce::Point<int> to (target->bounds.getX() + juce::jmin (target->bounds.getWidth() / 2, 90), target->bounds.getCentreY());
    juce::Array<juce::Point<int>> path;
    for (int i = 1; i <= 10; ++i)
        path.add (from + (to - from) * i / 10);
    path.add (to);
    if (! dragHand (from, path, what + " onto the group " + label, true))
        return {};

    // The store dialog offers the same slot of the group; OK stores it there.
    auto dialog = waitForMap (kScreenMs, "the store dialog into the group", [] (const ScreenMap& map) { return map.storeDialog.has_value(); });
    if (! dialog.storeDialog.has_value())
        return {};
    // The dialog has to offer the slot the patch came from: patch 7 goes to slot 7. The patch is
    // looked for at cell.index in the file below, so another slot would also end that wait without
    // success.
    EXPECT_EQ (dialog.storeDialog->index, cell.index) << "the store dialog offers another slot of the group than the patch's own";
    EXPECT_EQ (dialog.storeDialog->source.trim(), name.trim()) << "the store dialog stores another patch";
    std::cout << "  \"" << dialog.storeDialog->source.trim() << "\" into the group's " << dialog.storeDialog->number << std::endl;
    if (! clickAt (dialog.storeDialog->ok.getCentre(), "the store dialog's OK", true))
        return {};
    waitForMap (kScreenMs, "the main window alone (the store dialog gone)", [] (const ScreenMap& map) { return map.mainWindowAlone(); });

    // The group's file, once it holds the patch's name in the patch's slot.
    auto after = std::make_unique<T913::PatchSet> (edited.modelFlags);
    // The dialog can be gone before the file is written, so the file is loaded again on each poll
    // until the name stands in the slot. The set that passed the test is the one returned, and no
    // further read is needed.
    const bool stored = waitUntil (kScreenMs, [&]
    {
        return after->loadFile (group.getFullPathName()) && after->getPatch (cell.index) != nullptr
            && after->getPatch (cell.index)->editBuf.name.trimEnd() == name.trimEnd();
    });
    if (! stored)
    {
        ADD_FAILURE() << "the group's file does not hold \"" << name.trimEnd() << "\" in slot " << cell.index + 1 << ": " << group.getFullPathName();
        return {};
    }
    return after;
}

// Moves the patch being edited to another slot and then presses Store. This tests that the editor
// follows the patch to its new place: if it kept the old slot number, the store would overwrite
// the neighbour that moved up.
void Scenario::moveCurrentAndStore()
{
    constexpr int from = 6, onto = 8;   // patch 7, the one being edited, dropped onto patch 9
    for (const int slot : { from, 7, onto })
        ASSERT_TRUE (walkedPatch (slot).has_value()) << "the walk knows no patch " << slot + 1 << " of the " << edited.name;
    // Copied at the start, because changedSlots[6] gets another patch at the end of this step.
    const auto editedPatch = *walkedPatch (from);

    ASSERT_TRUE (clickUserAreaOf (edited));
    auto cell = waitForListCell (from, "patch 7 in the list", [] (const MapListCell& c) { return c.holdsPatch; });
    if (::testing::Test::HasFailure())
        return;
    if (! cell.current)
        pickInList (cell);
    cell = waitForListCell (from, "patch 7 the list's current cell", [] (const MapListCell& c) { return c.current && c.holdsPatch; });
    const auto target = waitForListCell (onto, "patch 9 in the list", [] (const MapListCell& c) { return c.holdsPatch; });
    if (::testing::Test::HasFailure())
        return;
    const auto name = cell.name.trim();
    std::cout << "  \"" << name << "\" dragged from " << cell.number << " onto " << target.number << std::endl;

    const int mark = log.mark();
    const auto start = cell.bounds.getCentre(), end = target.bounds.getCentre();
    juce::Array<juce::Point<int>> path;
    for (int i = 1; i <= 10; ++i)
        path.add (start + (end - start) * i / 10);
    ASSERT_TRUE (dragHand (start, path, "patch 7 onto patch 9", true));
    // The list, the progress of the writing and the editor's title are updated one after the
    // other. The Store button is pressed when all three are done, since the dialog takes its slot
    // from the editor's current patch.
    waitForListCell (onto, "patch 9 \"" + name + "\" the list's current cell",
                     [&] (const MapListCell& c) { return c.current && c.name.trim() == name; });
    waitForMap (kScreenMs, "the main window alone (the moved patches written)", [] (const ScreenMap& map) { return map.mainWindowAlone(); });
    waitForEditorTitle (target.number.trim() + ":" + name);
    if (::testing::Test::HasFailure())
        return;

    // Store offers the slot the edited patch moved to, not the one it left.
    ASSERT_TRUE (clickButton ("DrawableButton", "Store", "the editor's Store button"));
    const auto m = waitForMap (kScreenMs, "the store dialog", [] (const ScreenMap& map) { return map.storeDialog.has_value(); });
    ASSERT_TRUE (m.storeDialog.has_value());
    // An ASSERT and not an EXPECT: going on would press OK and write the patch into the wrong
    // slot, and all later comparisons would fail because of it.
    ASSERT_EQ (m.storeDialog->index, onto) << "after the move the store dialog offers " << m.storeDialog->number << " \""
                                           << m.storeDialog->name << "\", not the moved patch's new slot";
    EXPECT_EQ (m.storeDialog->name.trim(), name);
    EXPECT_EQ (m.storeDialog->source.trim(), name);
    const int storeMark = log.mark();
    ASSERT_TRUE (clickAt (m.storeDialog->ok.getCentre(), "the store dialog's OK", true));
    waitForFrame (kFrameMs, "the store into slot 9", storeMark, [this] (const Frame& f) { return isStoreInto (f, onto); });
    waitForMap (kScreenMs, "the main window alone (the store dialog gone)", [] (const ScreenMap& map) { return map.mainWindowAlone(); });
    if (::testing::Test::HasFailure())
        return;

    const int fenceIndex = fence (edited);
    std::map<int, T913::EditBuf> stored;
    followStores (edited, framesBetween (edited, mark, fenceIndex), stored);
    // Just the Store button's command counts here. The range begins before the drag, so the size
    // check below also shows that the move itself sent no store command to another slot.
    ASSERT_EQ (stored.count (onto), 1u);
    EXPECT_EQ (stored.size(), 1u) << "the " << edited.name << " was told to store into other slots too";
    const auto diff = patchDifferences (editedPatch, stored[onto]);
    EXPECT_TRUE (diff.isEmpty()) << "the " << edited.name << " stored into slot 9 not the edited patch: " << diff;

    // Patches 8 and 9 moved one up; the edited patch is patch 9 now.
    const auto eighth = *walkedPatch (7), ninth = *walkedPatch (8);
    // Both neighbours were copied before the first assignment, since walkedPatch reads the same
    // map that is written here. With A, B, C in slots 7, 8 and 9, the result is B, C, A.
    edited.changedSlots[6] = eighth;
    edited.changedSlots[7] = ninth;
    edited.changedSlots[onto] = stored[onto];
    expectOtherPedalQuiet (mark, "moved and stored");
}

// Drops a patch of another model into a group and checks that it arrives converted. It needs the
// group made by dragPatch7ToGroup and two models that differ but allow the placement, which the
// assertions test first.
void Scenario::dragOtherPatch7ToGroup()
{
    constexpr int slot = 6;   // patch 7
    ASSERT_TRUE (libraryGroup.existsAsFile()) << "the walk made no group of the " << edited.name << "'s model";
    ASSERT_TRUE (other.name.isNotEmpty() && (other.modelFlags & edited.modelFlags) == 0
                 && T913::canPlacePatchesInto (other.modelFlags, edited.modelFlags))
        << "the " << other.name << "'s patches do not go into a group of the " << edited.name << "'s model";
    // Holds the group's slot as it was, which is the starting point of the expected conversion and
    // the reference for the other slots.
    T913::PatchSet before (edited.modelFlags);
    ASSERT_TRUE (before.loadFile (libraryGroup.getFullPathName())) << "the group does not read: " << libraryGroup.getFullPathName();

    // The other pedal's User Area in the list (its node was read at the start like every node).
    int spoilt = 0;
    // Reads the areas from the log and leaves the other pedal's User Area in the list, where the
    // cell to drag is looked for next. The count of spoilt answers is not judged here.
    readAreasOf (other, spoilt);
    if (::testing::Test::HasFailure())
        return;
    ASSERT_TRUE (other.userArea.size() > (size_t) slot && other.userArea[(size_t) slot].has_value());
    const auto source = *other.userArea[(size_t) slot];
    const auto cell = waitForListCell (slot, "the " + other.name + "'s patch 7 \"" + source.name.trim() + "\" in the list",
                                       [&source] (const MapListCell& c) { return c.holdsPatch && c.name.trim() == source.name.trim(); });
    if (::testing::Test::HasFailure())
        return;
    const auto after = storeCellIntoGroup (cell, libraryGroup, source.name);
    ASSERT_NE (after, nullptr);

    // What the slot must hold: the other pedal's patch stored over the group's slot and
    // converted from its model to the group's by the program's own converter.
    T913::PatchData expected (*before.getPatch (slot));
    // The order follows the drop itself: the source goes over the contents of the group's slot
    // first and is converted afterwards. PatchData starts as a copy of the old slot, so what lies
    // outside the edit buffer is present for the converter too.
    T913::copyEditBufLocked (source, expected.editBuf);
    convertAsTheProgramDoes (expected, other.modelFlags, edited.modelFlags);
    const auto converted = copyOf (expected);
    const auto held = copyOf (*after->getPatch (slot));
    const auto diff = patchDifferences (converted, held);
    EXPECT_TRUE (diff.isEmpty()) << "the group's slot 7 is not the " << other.name << "'s patch 7 converted to the " << edited.name << ": " << diff;
    // The counterpart to the check above. If the converter had done nothing, the expected patch
    // and the stored one could agree and both be unconverted; this comparison with the source
    // would then fail.
    EXPECT_FALSE (patchDifferences (source, held).isEmpty()) << "the group's slot 7 holds the " << other.name << "'s patch 7 unconverted";
    for (int i = 0; i < after->getCount(); ++i)
        if (i != slot)
        {
            EXPECT_TRUE (patchDifferences (copyOf (*before.getPatch (i)), copyOf (*after->getPatch (i))).isEmpty())
                << "the drop changed the group's slot " << i + 1 << " too";
        }
    std::cout << "  the " << other.name << "'s \"" << source.name.trim() << "\" held in " << libraryGroup.getFileName()
              << "'s slot 7, converted to the " << edited.name << std::endl;
    // Back to the edited pedal's User Area.
    ASSERT_TRUE (clickUserAreaOf (edited));
}

void Scenario::keepUserArea()
{
    // The User Area's item dragged onto the PC library's root, as a hand drags it.
    const auto m = waitForMap (kScreenMs, "the " + edited.name + "'s User Area and the PC Library in the tree", [this] (const ScreenMap& map)
    {
        const auto* root = pcRootOf (map);
        for (const auto& item : nodeItemsOf (map, edited))
            if (item.kind == kTreeUserArea && item.selected && item.shown)
                return root != nullptr && map.mainWindowAlone();
        return false;
    });
    // A copy, since nodeItemsOf returns a temporary list. The root below is a pointer into m,
    // which lives to the end of the step.
    std::optional<MapTreeItem> area;
    for (const auto& item : nodeItemsOf (m, edited))
        if (item.kind == kTreeUserArea)
            area = item;
    const auto* root = pcRootOf (m);
    ASSERT_TRUE (area.has_value() && root != nullptr);
    // Files and labels are both recorded before the drop, because the new group is looked for
    // twice: on disk by its path, and in the tree by a label that was not there before.
    const auto groupsBefore = libraryGroupsNow();
    juce::StringArray labelsBefore;
    for (const auto& item : m.treeItems)
        if (item.kind == kTreeGroupFile)
            labelsBefore.add (item.label);
    const juce::Point<int> from (area->bounds.getX() + juce::jmin (area->bounds.getWidth() / 2, 90), area->bounds.getCentreY());
    const juce::Point<int> to (root->bounds.getX() + juce::jmin (root->bounds.getWidth() / 2, 90), root->bounds.getCentreY());
    juce::Array<juce::Point<int>> path;
    for (int i = 1; i <= 8; ++i)
        path.add (from + (to - from) * i / 8);
    path.add (to);
    ASSERT_TRUE (dragHand (from, path, "the User Area onto the PC Library", true));

    // A new group of all the area's patches in the library, shown and selected in the tree.
    const auto kept = waitForNewGroup (groupsBefore);
    ASSERT_TRUE (kept.existsAsFile()) << "no new group file in the library after the User Area was dropped onto the PC Library";
    // Its item is new in the tree and selected (its label need not be the file's name: see the
    // note on the copy beside a group).
    const auto shown = waitForMap (kScreenMs, "the kept group " + kept.getFileName() + " selected in the tree", [&] (const ScreenMap& map)
    {
        for (const auto& item : map.treeItems)
            if (item.kind == kTreeGroupFile && item.selected && ! labelsBefore.contains (item.label))
                return map.mainWindowAlone();
        return false;
    });
    for (const auto& item : shown.treeItems)
        if (item.kind == kTreeGroupFile && item.selected)
            keptLabel = item.label;
    // A label that differs from the file's name is printed and not treated as a failure.
    // restoreKeptGroup therefore finds the item by keptLabel and not by the name of the file.
    if (! keptLabel.endsWith (kept.getFileNameWithoutExtension()))
        std::cout << "[ found ] " << family.name << " keep: the kept group's item is labelled \"" << keptLabel << "\", its file is "
                  << kept.getFileName() << std::endl;
    T913::PatchSet group (edited.modelFlags);
    ASSERT_TRUE (group.loadFile (kept.getFullPathName())) << "the kept group does not read: " << kept.getFullPathName();
    // Has to hold before the slots are compared, since differencesFromWalked ends at the shorter
    // list.
    ASSERT_EQ (group.getCount(), (int) edited.userArea.size()) << "the kept group holds another number of patches than the User Area";
    const auto wrong = differencesFromWalked (group);
    EXPECT_TRUE (wrong.isEmpty()) << "the kept group is not the pedal's User Area:\n    " << wrong.joinIntoString ("\n    ");
    std::cout << "  the User Area kept as " << kept.getRelativePathFrom (documentsFolder()) << ", " << group.getCount() << " patches" << std::endl;
    // restoreKeptGroup writes this group back to the pedal later, so it has to stay unchanged in
    // between.
    keptGroup = kept;

    // Back to the pedal's User Area, where the walk goes on.
    ASSERT_TRUE (clickUserAreaOf (edited));
    // listShowsNamesOf would not do here, because it compares with the names of the first read.
    // walkedPatch takes the walk's own changes into account, such as the renamed slot 7. As there,
    // a list without any patch is not accepted.
    waitForMap (kScreenMs, "the list view showing the " + edited.name + "'s User Area as the walk left it", [this] (const ScreenMap& map)
    {
        int matching = 0;
        for (const auto& cell : map.listCells)
        {
            if (! cell.holdsPatch)
                continue;
            const auto walked = walkedPatch (cell.index);
            if (! walked.has_value() || cell.name.trim() != walked->name.trim())
                return false;
            ++matching;
        }
        return matching > 0;
    });
}

// Returns a file that was not in the earlier list, or an invalid one when the time runs out. It
// records no failure itself, so the caller has to test the result.
juce::File Scenario::waitForNewGroup (const juce::Array<juce::File>& before) const
{
    juce::File made;
    waitUntil (kScreenMs, [&]
    {
        for (const auto& f : libraryGroupsNow())
            if (! before.contains (f))
                made = f;
        return made != juce::File();
    });
    return made;
}

// Goes through the subfolders as well, and lists groups of the edited pedal's model alone, as that
// is the model of the groups the walk makes.
juce::Array<juce::File> Scenario::libraryGroupsNow() const
{
    // A file being written whole lies beside its target under a work name of no model's
    // extension, which this listing passes over as the library's scan does.
    return documentsFolder().getChildFile ("patchgroup").findChildFiles (juce::File::findFiles, true,
                                                                          "*." + T913::groupExtensionOfModel (edited.modelFlags));
}

const MapComponent* Scenario::buttonWithText (const ScreenMap& map, const juce::String& text)
{
    for (const auto& c : map.components)
        if (c.className.endsWith ("Button") && c.text == text)
            return &c;
    return nullptr;
}

// Changes two patches on the pedal, then writes the kept group over its User Area. The changes
// make the test mean something: without them the pedal would hold the group's patches already, and
// a transfer that did nothing would be hard to notice.
void Scenario::restoreKeptGroup()
{
    ASSERT_TRUE (keptGroup.existsAsFile()) << "the walk kept no group of the User Area";
    T913::PatchSet group (edited.modelFlags);
    // Loaded before the pedal is changed and used as the reference for all that is written
    // afterwards.
    ASSERT_TRUE (group.loadFile (keptGroup.getFullPathName()));

    // Two patches changed on the pedal: each picked in the list and renamed there.
    int mark = log.mark();
    for (const int slot : { 0, 1 })
    {
        const auto cell = waitForListCell (slot, "patch " + juce::String (slot + 1) + " in the list", [] (const MapListCell& c) { return c.holdsPatch; });
        if (::testing::Test::HasFailure())
            return;
        pickInList (cell);
        renameCurrentPatch (slot, "Change " + juce::String (slot + 1));
        if (::testing::Test::HasFailure())
            return;
    }
    std::map<int, T913::EditBuf> stored;
    // The frames of both picks and both renames are followed in one go from the first mark. Each
    // store then takes the edit buffer that was current at that moment, so the two slots get their
    // own patches.
    followStores (edited, framesBetween (edited, mark, fence (edited)), stored);
    for (const auto& [slot, patch] : stored)
        edited.changedSlots[slot] = patch;
    ASSERT_EQ (stored.count (0) + stored.count (1), 2u) << "the pedal was not told to store the two renamed patches";

    // The kept group, selected, dragged onto the User Area; the box asks before the pedal's
    // patches are overwritten.
    const auto findGroup = [this] (const ScreenMap& map) -> const MapTreeItem*
    {
        for (const auto& item : map.treeItems)
            if (item.kind == kTreeGroupFile && item.label == keptLabel)
                return &item;
        return nullptr;
    };
    ASSERT_TRUE (clickTreeItem (findGroup, "the kept group"));
    auto m = waitForMap (kScreenMs, "the kept group and the User Area in the tree", [&] (const ScreenMap& map)
    {
        for (const auto& item : nodeItemsOf (map, edited))
            if (item.kind == kTreeUserArea && item.shown)
                return findGroup (map) != nullptr && map.mainWindowAlone();
        return false;
    });
    std::optional<MapTreeItem> area;
    for (const auto& item : nodeItemsOf (m, edited))
        if (item.kind == kTreeUserArea)
            area = item;
    const auto* groupItem = findGroup (m);
    ASSERT_TRUE (area.has_value() && groupItem != nullptr);
    const juce::Point<int> from (groupItem->bounds.getX() + juce::jmin (groupItem->bounds.getWidth() / 2, 90), groupItem->bounds.getCentreY());
    const juce::Point<int> to (area->bounds.getX() + juce::jmin (area->bounds.getWidth() / 2, 90), area->bounds.getCentreY());
    juce::Array<juce::Point<int>> path;
    for (int i = 1; i <= 8; ++i)
        path.add (from + (to - from) * i / 8);
    path.add (to);
    // Set anew right before the drag, so that the end of the write and the patches counted below
    // belong to this transfer.
    mark = log.mark();
    ASSERT_TRUE (dragHand (from, path, "the kept group onto the User Area", true));

    // The program's own caption of the box's confirming button (the walk runs in English).
    const juce::String overwrite ("Overwrite");
    m = waitForMap (kScreenMs, "the box asking to overwrite the User Area", [&] (const ScreenMap& map) { return buttonWithText (map, overwrite) != nullptr; });
    const auto* confirm = buttonWithText (m, overwrite);
    ASSERT_NE (confirm, nullptr);
    ASSERT_TRUE (clickAt (confirm->bounds.getCentre(), "the box's " + overwrite + " button", true));

    // The transfer under its progress window, every slot written, the window gone at the end.
    bool progressShown = false;
    const auto endOfWrite = [this] (const Frame& f) { return f.pedal == edited.name && f.toPedal() && f.command() == T913::SysEx::kEndWrite; };
    // Two things are watched in one loop, since the progress window can be gone by the time the
    // last frame is in the log. The flag stays set once the window was seen. The result of the
    // wait is not used: the next wait looks for the same frame and reports a failure if it is
    // missing.
    waitUntil (kStartMs, [&]
    {
        if (auto now = ScreenMap::ask (listingFile))
            for (const auto& c : now->components)
                progressShown = progressShown || c.className.endsWith ("ProgressWindow");
        return log.indexSince (mark, endOfWrite) >= 0;
    });
    waitForFrame (kFrameMs, "the end of the write into the " + edited.name, mark, endOfWrite);
    waitForMap (kStartMs, "the main window alone (the transfer's window gone)", [] (const ScreenMap& map) { return map.mainWindowAlone(); });
    EXPECT_TRUE (progressShown) << "no progress window while the kept group went into the " << edited.name;
    if (::testing::Test::HasFailure())
        return;

    std::map<int, T913::EditBuf> written;
    // Patches with a parse error are left out of the map and so make the count too small. A slot
    // written twice counts once, with its last contents.
    for (const auto& f : log.since (mark, edited.name))
    {
        if (! f.toPedal() || f.command() != T913::SysEx::kPatchDump)
            continue;
        T913::EditBuf patch;
        int slot = -1;
        const auto view = T913::SysExView::ofFrame (f.bytes.data(), (int) f.bytes.size());
        if (T913::parsePatchDumpFrame (view, edited.buffer->getModelId(), patch, slot) == T913::PatchDumpResult::ok)
            written[slot] = patch;
    }
    EXPECT_EQ ((int) written.size(), group.getCount()) << "not every patch of the kept group was written into the " << edited.name;
    juce::StringArray wrong;
    for (int slot = 0; slot < group.getCount(); ++slot)
    {
        const auto kept = copyOf (*group.getPatch (slot));
        // The whole area now holds the kept group, so each slot is recorded as changed, the two
        // renamed ones included. memoryAsWalked compares the pedal's memory with this at the end.
        edited.changedSlots[slot] = kept;
        // A slot that was not written is already reported by the count above; comparing it would
        // create an empty patch in the map and report it a second time.
        if (written.count (slot) == 0)
            continue;
        const auto diff = patchDifferences (kept, written[slot]);
        if (diff.isNotEmpty())
            wrong.add ("slot " + juce::String (slot + 1) + ": " + diff);
    }
    EXPECT_TRUE (wrong.isEmpty()) << "the " << edited.name << " got other patches than the kept group's:\n    " << wrong.joinIntoString ("\n    ");
    std::cout << "  the kept group written back: " << (int) written.size() << " patches, the progress window " << (progressShown ? "shown" : "not seen")
              << "; patch 1 is \"" << group.getPatch (0)->editBuf.name.trimEnd() << "\" again" << std::endl;
}


namespace
{
/** The tree's PC-library part as lines "level label open" (the pedals' areas are read anew at
    each start and named after their Temporary files, so they are left out). */
juce::StringArray libraryPartOf (const ScreenMap& map)
{
    // Made of plain text lines so that two trees can be compared and printed with ease. The level
    // is part of each line, so an item that moved into another folder shows as a difference
    // although its label is the same.
    juce::StringArray lines;
    for (const auto& item : map.treeItems)
        if (item.kind == kTreePcRoot || item.kind == kTreeFolder)
            lines.add (juce::String (item.level) + " " + item.label + (item.open ? " open" : " closed"));
        else if (item.kind == kTreeGroupFile)   // a leaf: its openness shows nothing
            lines.add (juce::String (item.level) + " " + item.label);
    return lines;
}

juce::String selectedOf (const ScreenMap& map)
{
    // An area is described by its kind and the model flags in hex, for example \"110 of 40\" for a
    // User Area, and any other item by its kind and label. Area labels are left out because they
    // can change with a new start. selectionAsLeft takes this text apart again, so the two must
    // agree on its form.
    for (const auto& item : map.treeItems)
        if (item.selected)
            return juce::String (item.kind) + " " + (item.kind == kTreeUserArea || item.kind == kTreePresetArea
                                                         ? juce::String ("of ") + juce::String::toHexString ((int) item.modelFlags)
                                                         : item.label);
    return "nothing";
}
} // namespace

bool Scenario::selectionAsLeft (const ScreenMap& map) const
{
    // The start reads every pedal's areas anew and selects the User Area of the pedal it makes
    // current, the first in the device list's model order: a User Area left selected comes back
    // as that pedal's. Anything else must come back as it was.
    const auto now = selectedOf (map);
    if (! selectedAtQuit.startsWith (juce::String (kTreeUserArea) + " "))
        return now == selectedAtQuit;
    auto first = edited.modelFlags;
    // The first model in the list's order that belongs to either pedal decides. With an edited
    // pedal of 0x040 and another of 0x100, 0x100 stands earlier in the list and the other pedal's
    // User Area is expected. With a single pedal the edited one stays.
    if (other.name.isNotEmpty())
        for (const auto model : kDeviceListModelOrder)
            if ((model & (edited.modelFlags | other.modelFlags)) != 0)
            {
                first = (model & other.modelFlags) != 0 ? other.modelFlags : edited.modelFlags;
                break;
            }
    return now == juce::String (kTreeUserArea) + " of " + juce::String::toHexString ((int) first);
}
// Records the library's contents and the tree's state for the comparison after the second start.
// The tree comes from the map given, while the groups are read from disk at this moment, so it has
// to be called when no store is under way.
void Scenario::rememberTree (const ScreenMap& map)
{
    groupsAtQuit = libraryGroupContents();
    treeAtQuit = libraryPartOf (map);
    selectedAtQuit = selectedOf (map);
    const auto items = nodeItemsOf (map, edited);
    nodeOpenAtQuit = ! items.empty() && items.front().open;
}

// Checks after the second start that the tree came back. An empty selectedAtQuit means
// rememberTree did not run, since selectedOf returns \"nothing\" and not an empty text when no
// item is selected.
void Scenario::treeAsLeft()
{
    ASSERT_FALSE (selectedAtQuit.isEmpty()) << "the walk did not see the tree before it quit";
    waitForMap (kStartMs, "the tree as it was left: the " + edited.name + "'s node " + (nodeOpenAtQuit ? "open" : "closed")
                              + ", " + selectedAtQuit + " selected, the PC library as [" + treeAtQuit.joinIntoString ("; ") + "]",
                [this] (const ScreenMap& map)
                {
                    const auto items = nodeItemsOf (map, edited);
                    return ! items.empty() && items.front().open == nodeOpenAtQuit && selectionAsLeft (map)
                        && libraryPartOf (map) == treeAtQuit && map.mainWindowAlone();
                });
    expectGroupsAsAtQuit ("after the second start");
    // The condition accepts the first map that comes, since all that is wanted is a fresh look at
    // the selection for the printed line.
    const auto selected = selectedOf (waitForMap (kScreenMs, "the tree", [] (const ScreenMap&) { return true; }));
    std::cout << "  the " << edited.name << "'s node " << (nodeOpenAtQuit ? "open" : "closed") << ", selected at the quit: " << selectedAtQuit
              << ", after the start: " << selected << ", the PC library: " << treeAtQuit.joinIntoString ("; ") << std::endl;
}

// Run after the second quit, with the same comparison as treeAsLeft made while the program was
// running. It shows that ending the program did not change the groups either.
void Scenario::groupsAsLeft()
{
    expectGroupsAsAtQuit ("after the second start and its quit");
}

std::map<juce::String, std::vector<T913::EditBuf>> Scenario::libraryGroupContents() const
{
    std::map<juce::String, std::vector<T913::EditBuf>> groups;
    for (const auto& f : libraryGroupsNow())
    {
        T913::PatchSet set (edited.modelFlags);
        // The entry is made before the file is read. A group that does not load stays in the
        // result with no patches, so it is noticed as unreadable and not as missing. Paths are
        // relative to the Documents folder.
        auto& patches = groups[f.getRelativePathFrom (documentsFolder())];
        if (set.loadFile (f.getFullPathName()))
            for (int i = 0; i < set.getCount(); ++i)
                patches.push_back (copyOf (*set.getPatch (i)));
    }
    return groups;
}

void Scenario::expectGroupsAsAtQuit (const char* when)
{
    const auto now = libraryGroupContents();
    juce::StringArray atQuit, seen;
    for (const auto& [path, patches] : groupsAtQuit)
        atQuit.add (path + " (" + juce::String ((int) patches.size()) + " patches)");
    for (const auto& [path, patches] : now)
        seen.add (path + " (" + juce::String ((int) patches.size()) + " patches)");
    // Paths and patch counts are compared as one text, which works because a std::map lists its
    // keys in the same order each time. This has to be an ASSERT: the loop below takes
    // now.at(path) and later[i] without a test, and both are sure to exist only if the texts
    // agree.
    ASSERT_EQ (seen.joinIntoString ("; "), atQuit.joinIntoString ("; ")) << "the library's groups " << when << " are not those of the first quit";
    for (const auto& [path, patches] : groupsAtQuit)
    {
        const auto& later = now.at (path);
        ASSERT_FALSE (patches.empty()) << path << " did not read at the first quit";
        for (size_t i = 0; i < patches.size(); ++i)
        {
            const auto diff = patchDifferences (patches[i], later[i]);
            EXPECT_TRUE (diff.isEmpty()) << path << " slot " << i + 1 << " changed " << when << ": " << diff;
        }
    }
    std::cout << "  the library's groups " << when << " as at the first quit: " << atQuit.joinIntoString ("; ") << std::endl;
}

//==============================================================================
void Scenario::dragKnobWhileUnplugged()
{
    // The fault takes the pedal away at its first parameter change: the knob's must be that one.
    const int mark = log.mark();
    // Gathered from the start of the log and not from the mark: if any earlier step had sent a
    // parameter change, the fault would have struck there already, and the knob would not be the
    // cause of the unplugging.
    std::vector<Frame> earlier;
    for (const auto& f : log.since (0, edited.name))
        if (f.toPedal() && f.command() == T913::SysEx::kParamChange)
            earlier.push_back (f);
    ASSERT_TRUE (earlier.empty()) << "the " << edited.name << " got parameter changes before the knob's:\n    " << describeFrames (earlier);
    dragKnobOf (edited, true);
    if (::testing::Test::HasFailure())
        return;
    // An unplug event is neither to nor from the pedal, so it is recognised by the kind of the log
    // line.
    const auto unplugged = [this] (const Frame& f) { return f.pedal == edited.name && f.kind == "unplug"; };
    if (! waitForFrame (kFrameMs, "the " + edited.name + " pulled out by its knob change", mark, unplugged))
        return;
    // Divides the log into before and after for unpluggedPedalLeftAlone. It also tells
    // expectExitFramesOnce that this pedal can get no farewell.
    unplugIndex = log.indexSince (mark, unplugged);

    waitForMap (kStartMs, "the " + edited.name + "'s tab to go", [this] (const ScreenMap& m)
    {
        // The other pedal's tab must still be there. A program that dropped all its tabs would
        // otherwise pass, and the next step would find nothing to work with.
        return m.tabOfModel (edited.modelFlags) == nullptr && m.tabOfModel (other.modelFlags) != nullptr;
    });
    // Taken once the tab is gone, when the program has finished dealing with the loss. Whatever
    // changes from here on was changed without the pedal.
    filesAtUnplug = pedalFilesNow();
}

void Scenario::otherPedalKeepsWorking()
{
    // The type change has to come before the knob: it makes the pedal's edit buffer known, and the
    // knob drag then starts with the unit that was changed. Both use the same checks as for the
    // edited pedal.
    selectTab (other);
    changeTypeOf (other);
    dragKnobOf (other, false);
}

void Scenario::unpluggedPedalLeftAlone()
{
    log.refresh();
    std::vector<Frame> after;
    const auto& all = log.frames();
    // Begins right after the unplug event. The event line itself is neither to nor from the pedal,
    // so the kind has to be tested for any further events as well.
    for (size_t i = (size_t) unplugIndex + 1; i < all.size(); ++i)
        if (all[i].pedal == edited.name && (all[i].toPedal() || all[i].fromPedal()))
            after.push_back (all[i]);
    EXPECT_TRUE (after.empty()) << "frames to or from the " << edited.name << " after it was pulled out:\n    " << describeFrames (after);

    // The program's files that belong to the pedal (its areas) stayed as they were.
    const auto now = pedalFilesNow();
    // Two passes are needed. The first finds files that were changed or removed, the second files
    // that are new. A changed file shows up in both, because its line holds its size and time.
    for (const auto& line : filesAtUnplug)
        EXPECT_TRUE (now.contains (line)) << "the program changed or removed its file after the " << edited.name
                                          << " was pulled out: " << line << "; now:\n    " << now.joinIntoString ("\n    ");
    for (const auto& line : now)
        EXPECT_TRUE (filesAtUnplug.contains (line)) << "the program wrote a file of the " << edited.name
                                                    << " after it was pulled out: " << line;
}

juce::StringArray Scenario::pedalFilesNow() const
{
    // Below the Documents folder, the files whose path names the pedal (its areas): each with
    // its size and time.
    juce::StringArray files;
    const auto documents = documentsFolder();
    for (const auto& f : documents.findChildFiles (juce::File::findFiles, true))
    {
        const auto relative = f.getRelativePathFrom (documents);
        // The files are picked by the pedal's name in their relative path. The absolute path would
        // not do, since folders above the Documents folder may contain the same text.
        if (relative.contains (edited.name))
            files.add (relative + " " + juce::String (f.getSize()) + " bytes, "
                       + juce::String (f.getLastModificationTime().toMilliseconds()) + " ms");
    }
    // Sorted so that the printed lists are easy to compare by eye; the checks themselves do not
    // depend on the order.
    files.sort (false);
    return files;
}
} // namespace scenario
