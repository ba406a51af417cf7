#include "Scenario.h"

#include "XInput.h"
#include "support/Screenshots.h"
#include "support/TestHelpers.h"

#include "core/SysExMessages.h"

#include <gtest/gtest.h>

#include <iostream>

namespace scenario
{
namespace
{
constexpr const char* kProgramTitle = "YOKA Tweak&Pass";
/** The window's size for the walk: wide enough for two units of every family side by side. */
constexpr int kWindowWidth = 1400, kWindowHeight = 860;
/** Where the walk leaves the window before it quits. */
constexpr int kLeftX = 120, kLeftY = 70;
/** A knob drag: this far up (or down from the top of its range), one motion. */
constexpr int kKnobDragPixels = 20;

// Waits, in milliseconds: each generous for a loaded machine, none a fixed pause.
constexpr int kStartMs = 30000, kExitMs = 30000, kChooserMs = 30000, kScreenMs = 10000, kFrameMs = 10000;

juce::Point<int> centreOf (juce::Rectangle<int> r)  { return r.getCentre(); }

bool isIdentityRequest (const Frame& f)
{
    return f.bytes.size() == 6 && f.bytes[0] == 0xF0 && f.bytes[1] == 0x7E && f.bytes[3] == 0x06 && f.bytes[4] == 0x01;
}

/** What the editor sends every pedal it looks for or polls, edited or not. */
bool isPolling (const Frame& f)
{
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
    home.createDirectory();
    edited.name = f.pedal;
    edited.modelFlags = f.modelFlags;
    edited.buffer = std::make_unique<EditBufFollower> (edited.name);
    other.name = f.other;
    other.modelFlags = f.otherFlags;
    if (other.name.isNotEmpty())
        other.buffer = std::make_unique<EditBufFollower> (other.name);
}

Scenario::~Scenario()
{
    if (program != nullptr && program->isRunning())
        program->kill();
    if (! failed)
        work.deleteRecursively();
    else
        std::cout << "[ kept  ] the walk's files: " << work.getFullPathName() << std::endl;
}

void Scenario::step (const char* name, const std::function<void()>& body)
{
    if (failed)
        return;
    std::cout << "[ step  ] " << family.name << " " << name << std::endl;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    body();
    failed = ::testing::Test::HasFailure();
    const auto shot = tptest::screenshotFolder().getChildFile (juce::String ("scenario_") + family.name + "_" + name + ".png");
    x::screenshot (shot);
    std::cout << "[ " << (failed ? "failed" : "done  ") << "] " << family.name << " " << name << " in "
              << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started) << " ms, picture "
              << shot.getFileName() << std::endl;
    if (failed)
        reportFailure();
}

void Scenario::pending (const char* name, const char* waitsFor)
{
    if (! failed)
        std::cout << "[ waits ] " << family.name << " " << name << ": " << waitsFor << std::endl;
}

void Scenario::reportFailure()
{
    if (auto map = ScreenMap::ask (listingFile))
        std::cout << "  the screen map said: " << map->summary() << std::endl;
    std::cout << "  the last frames:\n    " << lastLinesOf (logFile, 20) << std::endl;
    for (int run = 1; run <= runCount; ++run)
        std::cout << "  the program's output (run " << run << "):\n    "
                  << lastLinesOf (work.getChildFile ("editor-" + juce::String (run) + ".out"), 15) << std::endl;
    if (program != nullptr)
        program->kill();
}

//==============================================================================
void Scenario::launch (const juce::String& runName)
{
    ++runCount;
    tptest::ScopedEnv homeVar ("HOME", home.getFullPathName());
    tptest::ScopedEnv install ("TWEAKPASS_INSTALL_DIR", TP_BUILD_INSTALL_DIR);
    tptest::ScopedEnv pedals ("TWEAKPASS_EMULATED_PEDALS", family.pedals);
    tptest::ScopedEnv frames ("TWEAKPASS_EMULATOR_LOG", logFile.getFullPathName());
    tptest::ScopedEnv map ("TWEAKPASS_UI_DUMP", listingFile.getFullPathName());
    tptest::ScopedEnv memory ("TWEAKPASS_EMULATOR_MEMORY", memoryFolder.getFullPathName());
    tptest::ScopedEnv faults ("TWEAKPASS_EMULATOR_FAULTS", family.faults);
    tptest::ScopedEnv language ("LC_ALL", "C");
    std::cout << "[ run   ] " << runName << ": " << TP_EDITOR_PROGRAM << std::endl;
    program = std::make_unique<ProgramRun> (juce::StringArray { TP_EDITOR_PROGRAM },
                                            work.getChildFile ("editor-" + juce::String (runCount) + ".out"));
    ASSERT_TRUE (program->hasStarted()) << "the editor program did not start: " << TP_EDITOR_PROGRAM;

    // The X window of the program's main window: keys go to it once it has the focus.
    windowId = {};
    const bool found = waitUntil (kStartMs, [this]
    {
        for (const auto& id : x::findWindows (juce::String ("^") + kProgramTitle + "$"))
        {
            const auto g = x::windowGeometry (id);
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
    frameId = x::frameOf (windowId);
    // The start is over once the splash has gone: until then the splash takes the input.
    waitForMap (kStartMs, "the main window alone on the screen (the splash gone)", [] (const ScreenMap& m)
    {
        return m.mainWindowAlone();
    });
}

bool Scenario::waitForExit (const char* how)
{
    const auto code = program->waitForExit (kExitMs);
    EXPECT_TRUE (code.has_value()) << "waited " << kExitMs / 1000 << " s for the editor to end after " << how;
    if (! code.has_value())
        return false;
    EXPECT_EQ (*code, 0) << "the editor ended with " << *code << " after " << how;
    return *code == 0;
}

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

bool Scenario::waitForFrame (int timeoutMs, const juce::String& what, int mark, const std::function<bool (const Frame&)>& accept)
{
    if (::testing::Test::HasFailure())
        return false;
    const bool ok = waitUntil (timeoutMs, [&] { return log.indexSince (mark, accept) >= 0; });
    if (! ok)
        ADD_FAILURE() << "waited " << timeoutMs / 1000.0 << " s for " << what << " in the frame log; since then:\n    "
                      << describeFrames (log.since (mark));
    return ok;
}

int Scenario::fence (PedalSide& pedal)
{
    const int mark = log.mark();
    const auto request = [&pedal] (const Frame& f) { return f.pedal == pedal.name && f.toPedal() && f.command() == T913::SysEx::kRequestModeWord; };
    if (! waitForFrame (kFrameMs, "the editor's next mode-word request to the " + pedal.name, mark, request))
        return (int) log.frames().size();
    return log.indexSince (mark, request);
}

void Scenario::waitForRequestedBuffer (PedalSide& pedal, int mark)
{
    const int asked = log.indexSince (mark, [&pedal] (const Frame& f)
    {
        return f.pedal == pedal.name && f.toPedal() && f.command() == T913::SysEx::kRequestEditBuf;
    });
    if (asked >= 0)
        waitForFrame (kFrameMs, "the " + pedal.name + "'s edit buffer the editor asked for", asked, [&pedal] (const Frame& f)
        {
            return f.pedal == pedal.name && f.fromPedal() && f.command() == T913::SysEx::kEditBufDump;
        });
}

std::vector<Frame> Scenario::framesBetween (const PedalSide& pedal, int mark, int fenceIndex) const
{
    std::vector<Frame> out;
    const auto& all = log.frames();
    for (int i = juce::jmax (0, mark); i < juce::jmin (fenceIndex, (int) all.size()); ++i)
        if (all[(size_t) i].pedal == pedal.name)
            out.push_back (all[(size_t) i]);
    return out;
}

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

void Scenario::followEdit (PedalSide& pedal, const std::vector<Frame>& frames)
{
    if (pedal.buffer->hasBuffer())
        pedal.beforeLastEdit = pedal.buffer->get();
    pedal.buffer->apply (frames);
    if (pedal.buffer->hasBuffer())
        pedal.afterLastEdit = pedal.buffer->get();
}

void Scenario::expectExitFramesOnce (int mark)
{
    for (auto* pedal : { &edited, &other })
    {
        if (pedal->name.isEmpty() || (pedal == &edited && unplugIndex >= 0))
            continue;
        int modeOff = 0, programs = 0;
        for (const auto& f : log.since (mark, pedal->name))
        {
            modeOff += f.toPedal() && f.command() == T913::SysEx::kEditorModeOff ? 1 : 0;
            programs += f.toPedal() && f.channelStatus() == 0xC0 ? 1 : 0;
        }
        EXPECT_EQ (modeOff, 1) << "the " << pedal->name << " was taken out of editor mode " << modeOff
                               << " times at the end, not once; its frames:\n    " << describeFrames (log.since (mark, pedal->name));
        EXPECT_EQ (programs, 1) << "the " << pedal->name << " was sent back to its patch " << programs << " times at the end, not once";
    }
}

juce::File Scenario::documentsFolder() const     { return home.getChildFile ("Documents/YOKA/Tweak&Pass"); }
juce::File Scenario::settingsFile() const        { return documentsFolder().getChildFile ("setting/Tweak&Pass.xml"); }

//==============================================================================
void Scenario::selectTab (PedalSide& pedal)
{
    auto m = waitForMap (kStartMs, "a tab for the " + pedal.name, [&pedal] (const ScreenMap& map)
    {
        return map.tabOfModel (pedal.modelFlags) != nullptr;
    });
    const auto* tab = m.tabOfModel (pedal.modelFlags);
    ASSERT_NE (tab, nullptr);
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
            return f.pedal == pedal->name && f.fromPedal() && f.bytes.size() > 6 && f.bytes[1] == 0x7E && f.bytes[6] == id;
        });
        waitForFrame (kStartMs, "the " + pedal->name + " put into editor mode", mark, [pedal, id] (const Frame& f)
        {
            return f.pedal == pedal->name && f.toPedal() && f.command() == T913::SysEx::kEditorModeOn && f.modelId() == id;
        });
        waitForMap (kStartMs, "a tab for the " + pedal->name, [pedal] (const ScreenMap& m) { return m.tabOfModel (pedal->modelFlags) != nullptr; });
    }

    resizeWindowTo (kWindowWidth, kWindowHeight);
    selectTab (edited);
    waitForFloorOf (edited);
    // The library beside the editor: the tree with the PC library's root.
    waitForMap (kScreenMs, "the library tree with its PC Library item", [] (const ScreenMap& m)
    {
        return m.treeItem ("PC Library") != nullptr;
    });
}

bool Scenario::moveHand (juce::Point<int> p, const juce::String& what)
{
    if (::testing::Test::HasFailure() || ! x::moveTo (p))
        return false;
    const bool over = waitUntil (kScreenMs, [this]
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

bool Scenario::pressHand (const juce::String& what)
{
    if (::testing::Test::HasFailure() || ! x::press())
        return false;
    waitForMap (kScreenMs, "the program to see the press (" + what + ")", [] (const ScreenMap& m) { return m.pointer.down; });
    return ! ::testing::Test::HasFailure();
}

bool Scenario::releaseHand (const juce::String& what, bool seen)
{
    if (::testing::Test::HasFailure() || ! x::release())
        return false;
    if (seen)
        waitForMap (kScreenMs, "the program to see the release (" + what + ")", [] (const ScreenMap& m) { return ! m.pointer.down; });
    return ! ::testing::Test::HasFailure();
}

bool Scenario::clickAt (juce::Point<int> p, const juce::String& what)
{
    return moveHand (p, what) && pressHand (what) && releaseHand (what);
}

bool Scenario::dragHand (juce::Point<int> from, const juce::Array<juce::Point<int>>& through, const juce::String& what)
{
    if (! moveHand (from, what) || ! pressHand (what))
        return false;
    for (auto p : through)
        if (! moveHand (p, what))
            return false;
    return releaseHand (what);
}

bool Scenario::clickButton (const juce::String& classSuffix, const juce::String& name, const juce::String& what, bool quits)
{
    const auto m = waitForMap (kScreenMs, what, [&] (const ScreenMap& map) { return map.findComponent (classSuffix, name) != nullptr; });
    const auto* button = m.findComponent (classSuffix, name);
    if (button == nullptr || ! moveHand (centreOf (button->bounds), what))
        return false;
    waitForMap (kScreenMs, "the pointer over " + what, [&] (const ScreenMap& map)
    {
        const auto* b = map.findComponent (classSuffix, name);
        return b != nullptr && b->over;
    });
    return pressHand (what) && releaseHand (what, ! quits);
}

void Scenario::resizeWindowTo (int width, int height)
{
    // The window draws its own frame: its border takes the drag, as under a hand.
    const auto m = waitForMap (kScreenMs, "the main window", [] (const ScreenMap& map) { return map.mainWindow() != nullptr; });
    if (m.mainWindow() == nullptr)
        return;
    const auto window = m.mainWindow()->bounds;
    const auto corner = window.getBottomRight() - juce::Point<int> (2, 2);
    const auto target = window.getTopLeft() + juce::Point<int> (width, height) - juce::Point<int> (2, 2);
    juce::Array<juce::Point<int>> path;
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
    waitForMap (kScreenMs, "the tile of " + newType + " lit under the pointer", [tileIndex] (const ScreenMap& map)
    {
        return map.chooser.has_value() && map.chooser->hovered == tileIndex;
    });
    ASSERT_TRUE (pressHand ("the tile") && releaseHand ("the tile"));

    waitForMap (kScreenMs, "unit " + juce::String (family.typeUnit) + " to show " + newType, [&] (const ScreenMap& map)
    {
        const auto* u = map.unit (family.typeUnit);
        return ! map.chooser.has_value() && u != nullptr && u->typeName == newType && map.floor.has_value() && ! map.floor->busy;
    });
    waitForRequestedBuffer (pedal, mark);
    const int end = fence (pedal);
    const auto frames = framesBetween (pedal, mark, end);
    bool told = false;
    for (const auto& f : frames)
    {
        int module = 0, param = 0, value = 0;
        const auto view = T913::SysExView::ofFrame (f.bytes.data(), (int) f.bytes.size());
        told = told || (f.toPedal() && (f.command() == T913::SysEx::kEditBufDump
                                         || (T913::parseParamChange (view, module, param, value) && param == 1)));
    }
    EXPECT_TRUE (told) << "the " << pedal.name << " heard nothing of the new type; its frames:\n    " << describeFrames (frames);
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
    const MapControl* key = nullptr;
    for (const auto& c : m.controls)
        if (c.unit == family.typeUnit && c.kind == MapControl::pushKey && c.param == 0 && c.active)
            key = &c;
    ASSERT_NE (key, nullptr) << "unit " << family.typeUnit << " has no foot switch: " << m.summary();
    const auto* unit = m.unit (family.typeUnit);
    ASSERT_NE (unit, nullptr);
    const int position = unit->position;
    ASSERT_TRUE (edited.buffer->hasBuffer());
    ASSERT_EQ (edited.buffer->get().getCell (position, 0), 0) << "unit " << family.typeUnit << " is on already";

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
    ASSERT_EQ (changes.size(), 1u) << "not exactly one change for one press of the foot switch:\n    " << describeFrames (frames);
    int module = 0, param = 0, value = 0;
    const auto view = T913::SysExView::ofFrame (changes[0].bytes.data(), (int) changes[0].bytes.size());
    ASSERT_TRUE (T913::parseParamChange (view, module, param, value));
    EXPECT_TRUE (module == position && param == 0 && value == 1) << "the foot switch sent " << changes[0].describe()
                                                                 << ", not module " << position << "'s on/off cell set to 1";
    expectOtherPedalQuiet (mark, "switched on");
    followEdit (edited, frames);
}

void Scenario::dragKnob()          { dragKnobOf (edited, false); }

void Scenario::dragKnobOf (PedalSide& pedal, bool expectUnplug)
{
    auto m = waitForFloorOf (pedal);
    // A knob that turns (a range of a few steps at least) and sends, in full view; the changed
    // unit's first.
    const MapControl* knob = nullptr;
    for (int pass = 0; pass < 2 && knob == nullptr; ++pass)
        for (const auto& c : m.controls)
            if (c.kind == MapControl::knob && c.active && c.maximum >= 4 && c.module >= 0
                && m.floor->bounds.contains (c.bounds) && (pass == 1 || c.unit == family.typeUnit))
            {
                knob = &c;
                break;
            }
    ASSERT_NE (knob, nullptr) << "no knob to drag on the " << pedal.name << "'s chain: " << m.summary();
    const int unitNumber = knob->unit, index = knob->index, before = knob->value;
    const int module = knob->module, param = knob->sentParam;
    const int dy = before < knob->maximum ? -kKnobDragPixels : kKnobDragPixels;
    const auto at = centreOf (knob->bounds);
    std::cout << "  knob " << index << " of unit " << unitNumber << " (address " << module << ", " << param << ") at "
              << before << " of " << knob->maximum << std::endl;

    const int mark = log.mark();
    ASSERT_TRUE (dragHand (at, { at.translated (0, dy) }, "the knob"));

    if (expectUnplug)
        return;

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
    auto m = waitForFloorOf (edited);
    ASSERT_TRUE (m.unitDrag.has_value()) << "the " << edited.name << "'s editor offers no unit drag";
    const auto& counts = *m.unitDrag;

    // The draggable units in their order on the screen.
    std::vector<MapUnit> draggable;
    for (const auto& u : m.units)
        if (u.position >= counts.firstModule && u.position < counts.firstModule + counts.count)
            draggable.push_back (u);
    std::sort (draggable.begin(), draggable.end(), [] (const MapUnit& a, const MapUnit& b) { return a.bounds.getX() < b.bounds.getX(); });
    ASSERT_GE (draggable.size(), 2u) << "fewer than two units to move: " << m.summary();
    size_t source = 0;
    for (size_t i = 0; i + 1 < draggable.size(); ++i)
        if (draggable[i].number == family.typeUnit)
            source = i;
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
    for (int xPos = from.x + 8; xPos < toX; xPos += 24)
        ASSERT_TRUE (moveHand ({ xPos, from.y }, "the unit drag"));
    ASSERT_TRUE (moveHand ({ toX, from.y }, "the unit drag"));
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
            if (u.position == movedPosition) a = &u;
            if (u.position == neighbourPosition) b = &u;
        }
        return a != nullptr && b != nullptr && a->typeName == neighbourType && b->typeName == movedType
            && map.unitDrag.has_value() && ! map.unitDrag->dragging && ! map.floor->busy;
    });
    waitForRequestedBuffer (edited, mark);
    const int end = fence (edited);
    const auto frames = framesBetween (edited, mark, end);
    const T913::EditBuf beforeMove = edited.buffer->get();
    std::optional<T913::EditBuf> sent;
    for (const auto& f : frames)
        if (f.toPedal())
            if (auto whole = edited.buffer->decode (f))
                sent = whole;
    ASSERT_TRUE (sent.has_value()) << "the " << edited.name << " got no edit buffer for the move; its frames:\n    " << describeFrames (frames);
    // The moved unit's effect and switch go with it.
    for (int p : { 0, 1 })
    {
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
    ASSERT_TRUE (edited.beforeLastEdit.has_value() && edited.afterLastEdit.has_value())
        << "the walk knows the " << edited.name << "'s edit buffer neither before nor after its last edit";
    const auto expectedBefore = *edited.beforeLastEdit, expectedAfter = *edited.afterLastEdit;
    const auto typesBefore = waitForFloorOf (edited).unitTypes();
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
        const auto frame = log.findSince (mark, isBuffer);
        const auto sent = edited.buffer->decode (*frame);
        ASSERT_TRUE (sent.has_value()) << "the " << stage.what << "'s edit buffer does not decode: " << frame->describe();
        const auto diff = EditBufFollower::differences (*stage.expected, *sent);
        EXPECT_TRUE (diff.isEmpty()) << "the " << stage.what << " did not bring the " << edited.name
                                     << "'s edit buffer back as it was: " << diff;
        waitForRequestedBuffer (edited, mark);
        const int end = fence (edited);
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
    const auto grip = window.getTopLeft().translated (window.getWidth() / 3, 10);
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

    const int mark = log.mark();
    ASSERT_TRUE (x::activate (windowId));
    ASSERT_TRUE (x::key ("ctrl+q"));
    if (! waitForExit ("Ctrl+Q"))
        return;
    log.refresh();
    expectExitFramesOnce (mark);

    const auto settings = juce::XmlDocument::parse (settingsFile());
    ASSERT_NE (settings, nullptr) << "no settings file at " << settingsFile().getFullPathName();
    EXPECT_EQ (settings->getChildElementAllSubText ("WindowX", {}).getIntValue(), kLeftX) << "the settings keep another window x";
    EXPECT_EQ (settings->getChildElementAllSubText ("WindowY", {}).getIntValue(), kLeftY) << "the settings keep another window y";
}

void Scenario::startAgain()
{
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
    const int mark = log.mark();
    ASSERT_TRUE (clickButton ("WindowButton", "close", "the main window's close button", true));
    if (! waitForExit ("a click on the close button"))
        return;
    log.refresh();
    expectExitFramesOnce (mark);
}

//==============================================================================
// The steps through the library tree and the patch views.
void Scenario::waitingStep (const char* what)
{
    ADD_FAILURE() << "this step waits for " << what << "; it is not written yet";
}

void Scenario::readUserArea()
{
    waitingStep ("the tree's pedal node and its User Area read (and the tree's items in the screen map)");
}

void Scenario::pickPatch3()
{
    // The list view and its pick are there; the list shows a pedal's patches only once the
    // tree has the pedal's areas, and the screen map has no rows of the list yet.
    waitingStep ("the pedal's User Area in the tree (and the list view's rows in the screen map)");
}

void Scenario::renameAndStore7()
{
    waitingStep ("the pedal's User Area in the list view, and the emulated pedal's memory file");
}

void Scenario::dragPatch7ToGroup()
{
    waitingStep ("the pedal's area in the tree as a drag source");
}

void Scenario::keepAndRestore()
{
    waitingStep ("the tree's copies between the pedal's User Area and the PC library");
}

void Scenario::treeAsLeft()
{
    waitingStep ("the tree's pedal nodes (the openness and the group to keep)");
}

//==============================================================================
void Scenario::dragKnobWhileUnplugged()
{
    // The fault takes the pedal away at its first parameter change: the knob's must be that one.
    const int mark = log.mark();
    std::vector<Frame> earlier;
    for (const auto& f : log.since (0, edited.name))
        if (f.toPedal() && f.command() == T913::SysEx::kParamChange)
            earlier.push_back (f);
    ASSERT_TRUE (earlier.empty()) << "the " << edited.name << " got parameter changes before the knob's:\n    " << describeFrames (earlier);
    dragKnobOf (edited, true);
    if (::testing::Test::HasFailure())
        return;
    const auto unplugged = [this] (const Frame& f) { return f.pedal == edited.name && f.kind == "unplug"; };
    if (! waitForFrame (kFrameMs, "the " + edited.name + " pulled out by its knob change", mark, unplugged))
        return;
    unplugIndex = log.indexSince (mark, unplugged);

    waitForMap (kStartMs, "the " + edited.name + "'s tab to go", [this] (const ScreenMap& m)
    {
        return m.tabOfModel (edited.modelFlags) == nullptr && m.tabOfModel (other.modelFlags) != nullptr;
    });
    filesAtUnplug = pedalFilesNow();
}

void Scenario::otherPedalKeepsWorking()
{
    selectTab (other);
    changeTypeOf (other);
    dragKnobOf (other, false);
}

void Scenario::unpluggedPedalLeftAlone()
{
    log.refresh();
    std::vector<Frame> after;
    const auto& all = log.frames();
    for (size_t i = (size_t) unplugIndex + 1; i < all.size(); ++i)
        if (all[i].pedal == edited.name && (all[i].toPedal() || all[i].fromPedal()))
            after.push_back (all[i]);
    EXPECT_TRUE (after.empty()) << "frames to or from the " << edited.name << " after it was pulled out:\n    " << describeFrames (after);

    // The program's files that belong to the pedal (its areas) stayed as they were.
    const auto now = pedalFilesNow();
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
        if (relative.contains (edited.name))
            files.add (relative + " " + juce::String (f.getSize()) + " bytes, "
                       + juce::String (f.getLastModificationTime().toMilliseconds()) + " ms");
    }
    files.sort (false);
    return files;
}
} // namespace scenario
