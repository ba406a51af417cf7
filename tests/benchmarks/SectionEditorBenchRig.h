#pragma once
// The section-editor benchmarks' rig: a headless controller on one emulated pedal, with the build
// tree's install folder (layouts and skins), a model's section editor 900 x 146 in a parent
// 1000 x 211, the floor tooltip kept off the desktop; and the two roads they time:
//   timeDragToPaint: SectionEditor::mouseDrag on a knob (its value sent to the pedal) until the
//     flipped front buffer, then the editor's paint into an image;
//   timeEditBufToFullFrame: a received edit buffer handed to the editor on another thread (as the
//     MIDI input thread does) until its first full frame is flipped and painted.
#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "base/AppPaths.h"
#include "base/ControllerCommands.h"
#include "controller/CurrentData.h"
#include "controller/CurrentDataManager.h"
#include "controller/InstController.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThread.h"
#include "editor/FxChainT913.h"
#include "editor/SectionEditor.h"
#include "editor/TypeUI.h"
#include "emulator/EmulatedPedals.h"
#include "platform/MidiEmulatedPorts.h"
#include "platform/PlatformEnv.h"

#include "BenchSnapshot.h"
#include "FloorBenchSteps.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tpbench
{
/** A model's section editor with a mark at every floor restart. */
template <class SectionEditorType>
class MarkedSectionEditor : public SectionEditorType
{
public:
    using SectionEditorType::SectionEditorType;
    // Marked before the restart: the restarted floor's first blit may come before the call returns.
    void restartFloorDrawing() override   { restarted = true; SectionEditorType::restartFloorDrawing(); }
    std::atomic<bool> restarted { false };
};

/** The pedal `model` with its edit buffer set by `preparePatch`, fetched by the controller, and
    the editor `makeEditor` builds on it drawing its first frame; `ready` false when no frame came. */
template <class SectionEditorType>
struct SectionEditorRig
{
    using Editor = MarkedSectionEditor<SectionEditorType>;

    SectionEditorRig (const char* model, const std::function<void (T913::EditBuf&)>& preparePatch,
                      const std::function<std::unique_ptr<Editor> (T913::InstController*)>& makeEditor)
    {
        using namespace T913;
        ::setenv (platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR, 1);
        AppPaths::resetInstallFolderCache();
        SectionEditor::setTooltipWindowAllowed (false);
        pedal = pedals.addPedal (model);
        auto buffer = pedal->getEditBuf();
        preparePatch (buffer);
        pedal->setEditBuf (buffer);

        services.ports = &ports;
        controller = std::make_unique<InstController> (juce::String(), services);
        controller->command (kRequestEditBuf, 0, 0, 0, nullptr);
        for (int i = 0; i < 300 && ! (*currentBuffer() == pedal->getEditBuf()); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        parent.setSize (1000, 211);
        editor = makeEditor (controller.get());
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

    ~SectionEditorRig()
    {
        editor.reset();
        controller.reset();
        T913::SectionEditor::setTooltipWindowAllowed (true);
    }

    T913::EditBuf* currentBuffer()
    {
        auto* current = controller->getCurrentDataManager()->getCurrent();
        static T913::EditBuf none;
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
        using namespace T913;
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

    /** Paints the editor into `shown`; the milliseconds since `start`. */
    double paintedSince (Clock::time_point start)
    {
        {
            juce::Graphics g (shown);
            editor->paintEntireComponent (g, false);
        }
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    T913::EmulatedMidiPorts ports;
    T913::EmulatedPedalSet pedals { ports };
    T913::EmulatedPedal* pedal = nullptr;
    T913::ControllerServices services;
    std::unique_ptr<T913::InstController> controller;
    juce::Component parent;
    std::unique_ptr<Editor> editor;
    juce::WaitableEvent blitted;
    std::atomic<bool> waitingForRestart { false };
    juce::Image shown { juce::Image::RGB, 900, 146, true, juce::SoftwareImageType() };
    bool ready = false;
};

/** Drags the rig's first whole knob up and down through its range, each drag until the blit and
    the editor's paint. Counters: median_ms, max_ms and frames_to_pedal. */
template <class Rig>
void timeDragToPaint (benchmark::State& state, Rig& rig, const char* noKnobError)
{
    juce::Point<int> knob;
    if (! rig.ready || ! rig.findKnob (knob))
    {
        state.SkipWithError (noKnobError);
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
        recordIteration (state, times, rig.paintedSince (start));
    }
    rig.editor->mouseUp (rig.eventAt (knob, knob));
    rig.pedal->waitUntilIdle (2000);
    int frames = 0;
    for (auto& line : rig.pedal->getFrameLog().getLines())
        frames += line.contains (" in F0 ") ? 1 : 0;
    state.counters["frames_to_pedal"] = frames;
    reportMedianMax (state, times);
}

/** Hands the fetched edit buffer to the editor on another thread, each time until the restarted
    floor's first blit and the editor's paint. Counters: median_ms and max_ms. */
template <class Rig>
void timeEditBufToFullFrame (benchmark::State& state, Rig& rig, const std::string& snapshotName = {})
{
    if (! rig.ready)
    {
        state.SkipWithError ("no first frame");
        return;
    }
    const T913::MidiRecvEditBuf received ({}, *rig.currentBuffer());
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
        recordIteration (state, times, rig.paintedSince (start));
    }
    if (! snapshotName.empty())
        saveSnapshot (snapshotName, rig.shown);
    reportMedianMax (state, times);
}

/** BM_<model>DragToPaint (200 iterations) and BM_<model>EditBufToFullFrame (30), on a fresh
    `Rig` each. */
template <class Rig>
bool registerSectionEditorBenchmarks (const std::string& model)
{
    const std::string noKnob = "no frame or no knob on the " + model + " floor";
    benchmark::RegisterBenchmark (("BM_" + model + "DragToPaint").c_str(), [noKnob] (benchmark::State& state)
    {
        Rig rig;
        timeDragToPaint (state, rig, noKnob.c_str());
    })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (200);
    benchmark::RegisterBenchmark (("BM_" + model + "EditBufToFullFrame").c_str(), [model] (benchmark::State& state)
    {
        Rig rig;
        timeEditBufToFullFrame (state, rig, model + "EditBufToFullFrame");
    })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (30);
    return true;
}
} // namespace tpbench
