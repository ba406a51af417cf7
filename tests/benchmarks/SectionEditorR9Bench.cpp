// The R9 section editor on a headless controller and an emulated R9 whose patch holds nine
// effects (unit 3 a pedal type), its chain built from the edit buffer the controller fetched,
// with the build tree's install folder (layouts and skins), editor 900 x 146, the floor tooltip
// kept off the desktop:
//   R9DragToPaint: SectionEditor::mouseDrag on a knob (its value sent to the pedal) until the
//     flipped front buffer, then the editor's paint into an image (goal: median < 8 ms);
//   R9EditBufToFullFrame: a received edit buffer handed to the editor on another thread (as the
//     MIDI input thread does) until its first full frame is flipped and painted.
// Counters: median_ms and max_ms.
#include "core/MidiRecvEv.h"
#include "core/base/AppPaths.h"
#include "core/base/ControllerCommands.h"
#include "core/base/ModelTables.h"
#include "core/controller/CurrentData.h"
#include "core/controller/CurrentDataManager.h"
#include "core/controller/InstController.h"
#include "editor/CtrlBase.h"
#include "editor/FxChainT913.h"
#include "editor/FloorThread.h"
#include "editor/SectionEditorR9.h"
#include "editor/TypeUI.h"
#include "emulator/EmulatedPedals.h"
#include "platform/MidiEmulatedPorts.h"
#include "platform/PlatformEnv.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
using namespace T913;
using Clock = std::chrono::steady_clock;

/** The editor with a mark at every floor restart. */
class BenchEditor : public SectionEditorR9
{
public:
    using SectionEditorR9::SectionEditorR9;
    void restartFloorDrawing() override   { SectionEditorR9::restartFloorDrawing(); restarted = true; }
    std::atomic<bool> restarted { false };
};

struct EditorRig
{
    EditorRig()
    {
        ::setenv (platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR, 1);
        AppPaths::resetInstallFolderCache();
        SectionEditor::setTooltipWindowAllowed (false);
        pedal = pedals.addPedal ("R9");
        auto buffer = pedal->getEditBuf();
        const int effects[9] = { 2, 1, 22, 161, 32, 37, 25, 18, 19 };
        for (int u = 0; u < 9; ++u)
        {
            buffer.setCellLocked (u, 0, 1);
            buffer.setCellLocked (u, 1, effects[u]);
        }
        buffer.setCellLocked (9, 3, 3);
        buffer.setCellLocked (9, 4, 1);
        buffer.setCellLocked (10, 8, 0);
        buffer.setCellLocked (11, 2, 3);
        pedal->setEditBuf (buffer);

        services.ports = &ports;
        controller = std::make_unique<InstController> (juce::String(), services);
        controller->command (kRequestEditBuf, 0, 0, 0, nullptr);
        for (int i = 0; i < 300 && ! (*currentBuffer() == pedal->getEditBuf()); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        parent.setSize (1000, 211);
        editor = std::make_unique<BenchEditor> (controller.get());
        editor->createChain();
        parent.addAndMakeVisible (*editor);
        editor->createFloorThread();
        // The hook is set while the thread is stopped; the restart draws the first frame.
        editor->setFloorThreadRunning (false);
        editor->getFloorThread()->onBlitted = [this]
        {
            if (! waitingForRestart || editor->restarted.load())
                blitted.signal();
        };
        blitted.reset();
        editor->setFloorThreadRunning (true);
        ready = blitted.wait (5000);
    }

    ~EditorRig()
    {
        editor.reset();
        controller.reset();
        SectionEditor::setTooltipWindowAllowed (true);
    }

    EditBuf* currentBuffer()
    {
        auto* current = controller->getCurrentDataManager()->getCurrent();
        static EditBuf none;
        return current != nullptr ? current->getEditBuf() : &none;
    }

    juce::MouseEvent eventAt (juce::Point<int> p, juce::Point<int> down)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(),
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 editor.get(), editor.get(), now, down.toFloat(), now, 1, p != down);
    }

    /** The centre of the first whole knob of a switched-on unit, in editor coordinates. */
    bool findKnob (juce::Point<int>& out)
    {
        auto* chain = editor->getChain();
        for (int i = 0; i < chain->getCount(); ++i)
            if (auto* u = chain->getItem (i))
                for (int c = 0; c < u->getNumControls(); ++c)
                {
                    auto* k = u->getControl (c);
                    if (k->getKind() != CtrlBase::knob || k->getMax() < 8)
                        continue;
                    const auto p = editor->getFloorThread()->floorToEditor (k->getBounds().getCentre());
                    if (p.x > 60 && p.x < editor->getWidth() - 60 && p.y > 5 && p.y < editor->getHeight() - 40)
                    {
                        out = p;
                        return true;
                    }
                }
        return false;
    }

    void paintEditor()
    {
        juce::Graphics g (shown);
        editor->paintEntireComponent (g, false);
    }

    EmulatedMidiPorts ports;
    EmulatedPedalSet pedals { ports };
    EmulatedPedal* pedal = nullptr;
    ControllerServices services;
    std::unique_ptr<InstController> controller;
    juce::Component parent;
    std::unique_ptr<BenchEditor> editor;
    juce::WaitableEvent blitted;
    std::atomic<bool> waitingForRestart { false };
    juce::Image shown { juce::Image::RGB, 900, 146, true, juce::SoftwareImageType() };
    bool ready = false;
};

void report (benchmark::State& state, std::vector<double> times)
{
    if (times.empty())
        return;
    std::sort (times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
}

void BM_R9DragToPaint (benchmark::State& state)
{
    EditorRig rig;
    juce::Point<int> knob;
    if (! rig.ready || ! rig.findKnob (knob))
    {
        state.SkipWithError ("no frame or no knob on the R9 floor");
        return;
    }
    rig.editor->mouseDown (rig.eventAt (knob, knob));
    rig.pedal->waitUntilIdle (2000);
    rig.pedal->getFrameLog().clear();

    std::vector<double> times;
    int step = 0;
    for (auto _ : state)
    {
        // Up and down through the knob's range; a frame goes to the pedal when the value changed.
        const int phase = step++ % 40;
        const int dy = phase < 20 ? phase + 1 : 40 - phase;
        rig.blitted.reset();
        const auto start = Clock::now();
        rig.editor->mouseDrag (rig.eventAt (knob.translated (0, -dy * 3), knob));
        if (! rig.blitted.wait (2000))
        {
            state.SkipWithError ("no blit came");
            return;
        }
        rig.paintEditor();
        const double ms = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        times.push_back (ms);
        state.SetIterationTime (ms / 1000.0);
    }
    rig.editor->mouseUp (rig.eventAt (knob, knob));
    rig.pedal->waitUntilIdle (2000);
    int frames = 0;
    for (auto& line : rig.pedal->getFrameLog().getLines())
        frames += line.contains (" in F0 ") ? 1 : 0;
    state.counters["frames_to_pedal"] = frames;
    report (state, times);
}

void BM_R9EditBufToFullFrame (benchmark::State& state)
{
    EditorRig rig;
    if (! rig.ready)
    {
        state.SkipWithError ("no first frame");
        return;
    }
    const MidiRecvEditBuf received ({}, *rig.currentBuffer());
    std::vector<double> times;
    for (auto _ : state)
    {
        rig.editor->restarted = false;
        rig.waitingForRestart = true;
        rig.blitted.reset();
        const auto start = Clock::now();
        std::thread midiThread ([&] { rig.editor->handleDeviceEvent (received); });
        midiThread.join();
        bool drawn = false;
        for (int i = 0; i < 2000 && ! drawn; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            drawn = rig.blitted.wait (0);
        }
        rig.waitingForRestart = false;
        if (! drawn)
        {
            state.SkipWithError ("no full frame came");
            return;
        }
        rig.paintEditor();
        const double ms = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        times.push_back (ms);
        state.SetIterationTime (ms / 1000.0);
    }
    report (state, times);
}

BENCHMARK (BM_R9DragToPaint)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (200);
BENCHMARK (BM_R9EditBufToFullFrame)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (30);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
