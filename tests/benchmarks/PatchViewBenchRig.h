#pragma once

// What the patch-view benchmarks share: an emulated R9 as the current pedal, an R9 group of 297
// named patches in the work area, and the patch-view area at a size, on the build tree's install
// folder (localisation and fonts). A view's benchmark gives the area its creators and a scroll
// step, and may give another group model, patch count and pedal (or none); the rig times a full
// paint with JUCE's software renderer into an image, a scroll step then that paint, and (with a
// display) a scroll step repainted through a window's peer.
#include "base/AppPaths.h"
#include "base/ControllerCommands.h"
#include "base/ModelTables.h"
#include "controller/InstController.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "emulator/EmulatedPedals.h"
#include "platform/MidiEmulatedPorts.h"
#include "platform/PlatformEnv.h"
#include "guiservices/LocalizeManager.h"
#include "views/PatchViewStrategies.h"
#include "views/SectionPatchView.h"

#include "BenchCounters.h"
#include "BenchSnapshot.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tpbench
{
/** The group the rig shows and the pedal it runs on. */
struct RigGroup
{
    juce::uint32 model = T913::kModelR9;
    /** -1: as many patches as the model holds. */
    int count = -1;
    /** The emulated current pedal; null: none. */
    const char* pedal = "R9";
};

class PatchViewRig
{
public:
    /** scrollStep: moves the shown view by one step (a view's own scroll); empty: the area's
        scroll to the next current patch. */
    PatchViewRig (int width, int height,
                  T913::SectionPatchView::ViewCreators creators = T913::SectionPatchView::defaultViewCreators(),
                  RigGroup shown = {})
    {
        ::setenv (T913::platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR, 1);
        T913::AppPaths::resetInstallFolderCache();
        T913::AppPaths::getPatchGroupFolder (true);
        if (shown.pedal != nullptr)
            pedals.addPedal (shown.pedal);

        T913::ControllerServices services;
        services.ports = &ports;
        controller = std::make_unique<T913::InstController> (juce::String(), services);
        // The views' strategies, as the program's composition root installs them.
        T913::setViewStrategyFactory (&strategies);

        group = std::make_unique<T913::PatchSet> (shown.model);
        group->name = "Bench Group";
        for (int i = 0; i < group->getNumSlots(); ++i)
            group->getPatch (i)->editBuf.name = "Patch " + juce::String (i + 1).paddedLeft ('0', 3) + " Clean Lead";
        group->setCount (shown.count >= 0 ? juce::jmin (shown.count, group->getNumSlots()) : group->getNumSlots());
        {
            auto& w = controller->getWorkArea();
            const juce::ScopedLock hold (w.getLock());
            w.setSource (shown.pedal != nullptr ? T913::PatchInfoFromTree::kPedalArea : T913::PatchInfoFromTree::kPcGroupFile,
                         group.get());
            w.area = 0;
            w.modelFlags = (int) shown.model;
        }

        area = std::make_unique<T913::SectionPatchView> (*controller, std::move (creators));
        area->setBounds (0, 0, width, height);
        area->refreshFromWorkArea();
        image = juce::Image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    }

    ~PatchViewRig()
    {
        if (window != nullptr)
            window->removeFromDesktop();
        area.reset();
        T913::setViewStrategyFactory (nullptr);
        controller.reset();
        T913::LocalizeManager::deleteInstance();
    }

    /** One full paint of the area into the image; milliseconds. */
    double paintOnce()
    {
        const auto start = Clock::now();
        {
            juce::Graphics g (image);
            area->paintEntireComponent (g, true);
        }
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    /** One scroll step: the view's own, or the area's scroll to the next patch. */
    void scrollStep()
    {
        if (onScrollStep)
        {
            onScrollStep (*area);
            return;
        }
        step = (step + 1) % juce::jmax (1, group->getCount());
        controller->command (T913::kSetLastProgram, step, 0, 0, nullptr);
        area->scrollToCurrentPatch();
    }

    /** True when a window can be shown (an X display). */
    static bool hasDisplay()
    {
        return std::getenv ("DISPLAY") != nullptr && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    /** A scroll step repainted through a window's peer, until the window has painted (this
        includes waiting for the X server to take the previous frame); milliseconds, or -1
        without a window. */
    double scrollThroughPeer()
    {
        if (window == nullptr)
        {
            window = std::make_unique<PaintedWindow>();
            window->setBounds (area->getLocalBounds().withPosition (20, 20));
            window->addAndMakeVisible (*area);
            window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
            window->setVisible (true);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        }
        auto* peer = window->getPeer();
        if (peer == nullptr)
            return -1.0;
        window->painted = false;
        const auto start = Clock::now();
        scrollStep();
        area->repaint();
        while (! window->painted)
        {
            peer->performAnyPendingRepaintsNow();
            if (window->painted)
                break;
            if (std::chrono::duration<double, std::milli> (Clock::now() - start).count() > 1000.0)
                return -1.0;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    const juce::Image& getImage() const  { return image; }
    T913::SectionPatchView& getArea()    { return *area; }
    T913::PatchSet& getGroup()           { return *group; }

    std::function<void (T913::SectionPatchView&)> onScrollStep;

private:
    T913::EmulatedMidiPorts ports;
    T913::EmulatedPedalSet pedals { ports };
    T913::PatchViewStrategies strategies;
    std::unique_ptr<T913::InstController> controller;
    std::unique_ptr<T913::PatchSet> group;
    std::unique_ptr<T913::SectionPatchView> area;
    /** Notes that it painted (after its children). */
    struct PaintedWindow : juce::Component
    {
        void paintOverChildren (juce::Graphics&) override   { painted = true; }
        bool painted = false;
    };
    std::unique_ptr<PaintedWindow> window;
    juce::Image image;
    int step = 0;
};

/** The three cases of a view at a size: full paint, scroll step then paint, scroll through the
    peer. */
inline void runPaintCase (benchmark::State& state, PatchViewRig& rig, int kind, const std::string& snapshotName = {})
{
    std::vector<double> samples;
    for (auto _ : state)
    {
        double ms = 0.0;
        if (kind == 0)
            ms = rig.paintOnce();
        else if (kind == 1)
        {
            const auto start = Clock::now();
            rig.scrollStep();
            rig.paintOnce();
            ms = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        }
        else
        {
            ms = rig.scrollThroughPeer();
            if (ms < 0.0)
            {
                state.SkipWithError ("no window peer");
                break;
            }
        }
        state.SetIterationTime (ms / 1000.0);
        samples.push_back (ms);
    }
    if (kind != 2 && ! snapshotName.empty())
        saveSnapshot (snapshotName, rig.getImage());
    reportPercentiles (state, std::move (samples));
}
} // namespace tpbench
