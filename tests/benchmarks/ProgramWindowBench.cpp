// The whole program's window in this process, as the program builds it (its services, main window,
// controller and the emulated pedal that TWEAKPASS_EMULATED_PEDALS names), on the build tree's
// install folder; needs an X server (xvfb-run with a window manager). Per family:
//   KnobDragToPedal: one drag step of a knob fed to the window's peer as the X server's motion
//     would be, until the parameter change's bytes are at the emulated pedal's input (its line in
//     the pedal's frame log). Goal: median under 2 ms.
//   PatchPickToFullFrame: patch 3 (and 4, in turn) clicked in the list view, which shows the
//     pedal's User Area from the start (a press and release fed to the window's peer), until the
//     tab's floor has drawn its first full frame of the new chain. Goal: median under 50 ms.
#include "shell/HelloWorldWindow.h"
#include "shell/ProgramMidiPorts.h"
#include "shell/ProgramServices.h"
#include "base/AppPaths.h"
#include "base/ControllerCommands.h"
#include "controller/CurrentData.h"
#include "controller/CurrentDataManager.h"
#include "controller/MainWindowController.h"
#include "core/SysExMessages.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThread.h"
#include "editor/FxChainT913.h"
#include "editor/SectionEditor.h"
#include "editor/TypeUI.h"
#include "views/PatchViewListEditLabel.h"
#include "views/PatchViewListEditableTable.h"
#include "emulator/EmulatedPedals.h"
#include "platform/PlatformEnv.h"

#include "BenchCounters.h"
#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace tpbench;

void pump (int ms)   { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

/** Waits, pumping the message loop, until the condition holds; false after timeoutMs. */
template <typename Condition>
bool pumpUntil (int timeoutMs, Condition condition, int sliceMs = 1)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pump (sliceMs);
    }
    return true;
}

/** The first showing component of the type below c (c included), depth first. */
template <typename Wanted>
Wanted* findShown (juce::Component& c)
{
    if (auto* wanted = dynamic_cast<Wanted*> (&c); wanted != nullptr && wanted->isShowing())
        return wanted;
    for (auto* child : c.getChildren())
        if (auto* found = findShown<Wanted> (*child))
            return found;
    return nullptr;
}

/** The program's window on one emulated pedal whose first unit is switched on and, for the
    families whose empty chain has no knob, of the type with effect number 1. */
struct ProgramWindowRig
{
    explicit ProgramWindowRig (const char* model)
    {
        using namespace T913;
        ::setenv (platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR, 1);
        ::setenv (platform::kEmulatedPedalsVariable, model, 1);
        ::unsetenv (platform::kEmulatorLogVariable);
        AppPaths::resetInstallFolderCache();
        SectionEditor::setTooltipWindowAllowed (false);
        // The X pointer stays off the window: its real motion would reach the fed drag.
        juce::Desktop::setMousePosition ({ 5000, 5000 });

        services = std::make_unique<ProgramServices>();
        auto* emulated = dynamic_cast<ProgramMidiPorts&> (services->getPorts()).getEmulatedPedals();
        pedal = emulated != nullptr ? emulated->getPedal (0) : nullptr;
        if (pedal == nullptr)
            return;
        auto buffer = pedal->getEditBuf();
        if ((pedal->getModelFlags() & 0x03B) != 0)
            for (int m = 0; m < buffer.moduleCount; ++m)   // the R4 family turns no knob of a unit off
                buffer.setCell (m, 0, 1);
        else
            buffer.setCell (0, 1, 1);                      // the others: a type with knobs first
        pedal->setEditBuf (buffer);

        window = std::make_unique<HelloWorldWindow> (juce::String(), services->makeMainWindowServices());
        window->setBounds (0, 0, 1400, 860);
        controller = window->getController();
        if (controller == nullptr)
            return;
        controller->command (kRequestEditBuf, 0, 0, 0, nullptr);
        ready = pumpUntil (10000, [this]
        {
            auto* current = currentBuffer();
            editor = findShown<T913::SectionEditor> (*window);
            return current != nullptr && *current == pedal->getEditBuf() && editor != nullptr
                && editor->getFloorThread() != nullptr && ! editor->getFloorThread()->isBusy();
        });
        pump (200);
        if (ready)
        {
            // The hook goes in while the thread is stopped.
            editor->setFloorThreadRunning (false);
            editor->getFloorThread()->onBlitted = [this] { blitted.signal(); };
            editor->setFloorThreadRunning (true);
            ready = pumpUntil (5000, [this] { return ! editor->getFloorThread()->isBusy(); });
        }
        if (ready)
        {
            // The tab settles its mode on the pedal's answer to the first mode-word poll (the R4
            // family rebuilds its chain then, which ends a drag): the measures start after it.
            const int polls = framesFromPedal (T913::SysEx::kModeWord);
            ready = pumpUntil (5000, [&] { return framesFromPedal (T913::SysEx::kModeWord) > polls; })
                 && pumpUntil (5000, [this] { return ! editor->getFloorThread()->isBusy(); });
            pump (50);
        }
    }

    ~ProgramWindowRig()
    {
        if (editor != nullptr && editor->getFloorThread() != nullptr)
        {
            editor->setFloorThreadRunning (false);
            editor->getFloorThread()->onBlitted = nullptr;
        }
        window.reset();
        services.reset();
        T913::SectionEditor::setTooltipWindowAllowed (true);
        ::unsetenv (T913::platform::kEmulatedPedalsVariable);
    }

    T913::EditBuf* currentBuffer() const
    {
        T913::CurrentDataManager* manager = nullptr;
        controller->command (T913::kGetCurrentDataManager, 0, 0, 0, &manager);
        auto* current = manager != nullptr ? manager->getCurrent() : nullptr;
        return current != nullptr ? current->getEditBuf() : nullptr;
    }

    /** The centre of the whole knob in view with the widest range (at least 20 steps, so that
        a few pixels change its value), in peer coordinates. */
    bool findKnob (juce::Point<int>& out, int& direction) const
    {
        using namespace T913;
        auto* chain = editor->getChain();
        const juce::ScopedLock hold (chain->getUnitLock());
        int widest = 19;
        for (int i = 0; i < chain->getCount(); ++i)
            if (auto* u = chain->getItem (i))
                for (int c = 0; c < u->getNumControls(); ++c)
                {
                    auto* k = u->getControl (c);
                    if (k->getKind() != CtrlBase::knob || k->getMax() <= widest || ! k->isActive())
                        continue;
                    const auto p = editor->getFloorThread()->floorToEditor (k->getBounds().getCentre());
                    if (p.x > 60 && p.x < editor->getWidth() - 60 && p.y > 5 && p.y < editor->getHeight() - 40)
                    {
                        out = window->getPeer()->globalToLocal (editor->localPointToGlobal (p));
                        widest = k->getMax();
                        direction = k->getValue() > widest / 2 ? 1 : -1;   // pixels down: the value falls
                    }
                }
        return widest > 19;
    }

    void feed (juce::Point<int> p, bool down)
    {
        const auto mods = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        juce::ModifierKeys::currentModifiers = mods;
        window->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), mods,
                                             juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    /** The centre of the list view's cell of the slot, in peer coordinates, once the list shows
        the pedal's patch there. */
    bool findListCell (int slot, juce::Point<int>& out) const
    {
        auto* grid = findShown<T913::PatchViewListEditableTable> (*window);
        if (grid == nullptr)
            return false;
        for (int row = 0; row < grid->getRowCount(); ++row)
            for (int column = 0; column < grid->getColumnCount(); ++column)
                if (auto* cell = grid->getListCell (row, column); cell != nullptr && cell->patchIndex == slot && cell->holdsPatch)
                {
                    const auto bounds = grid->getCellBounds (column, row);
                    if (! grid->getLocalBounds().contains (bounds.getCentre()))
                        return false;
                    out = window->getPeer()->globalToLocal (grid->localPointToGlobal (bounds.getCentre()));
                    return true;
                }
        return false;
    }

    int framesToPedal (juce::uint8 command) const     { return framesOf (" in ", command); }
    int framesFromPedal (juce::uint8 command) const   { return framesOf (" out ", command); }

    int framesOf (const char* direction, juce::uint8 command) const
    {
        const auto needle = direction + juce::String ("F0 7D 00 ") + juce::String::toHexString (pedal->getModelId()).paddedLeft ('0', 2).toUpperCase()
                          + " " + juce::String::toHexString ((int) command).paddedLeft ('0', 2).toUpperCase() + " ";
        int n = 0;
        for (const auto& line : pedal->getFrameLog().getLines())
            n += line.contains (needle) ? 1 : 0;
        return n;
    }

    std::unique_ptr<T913::ProgramServices> services;
    std::unique_ptr<T913::HelloWorldWindow> window;
    T913::MainWindowController* controller = nullptr;
    T913::EmulatedPedal* pedal = nullptr;
    T913::SectionEditor* editor = nullptr;
    juce::WaitableEvent blitted;
    bool ready = false;
};

void BM_KnobDragToPedal (benchmark::State& state, const char* model)
{
    ProgramWindowRig rig (model);
    juce::Point<int> knob;
    int direction = -1;
    if (! rig.ready || ! rig.findKnob (knob, direction))
    {
        state.SkipWithError ("no drawn chain with a knob to turn");
        return;
    }
    rig.feed (knob, false);
    rig.feed (knob, true);
    pump (20);
    rig.pedal->getFrameLog().clear();

    std::vector<double> times;
    int step = 0, changed = 0;
    for (auto _ : state)
    {
        // Six pixels into the knob's range and back, in turn: every step changes the value (a
        // longer sweep could reach the end of the range, where a step changes nothing).
        const int dy = step++ % 2 == 0 ? 6 : 0;
        const auto start = Clock::now();
        rig.feed (knob.translated (0, direction * dy), true);
        // Checked when the event returns; a change that goes out later, from the message loop,
        // is timed until it is there.
        const bool sent = (changed = rig.framesToPedal (T913::SysEx::kParamChange)) >= step
                       || pumpUntil (1000, [&] { return (changed = rig.framesToPedal (T913::SysEx::kParamChange)) >= step; }, 0);
        const double ms = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        if (! sent)
        {
            state.SkipWithError ("a drag step sent the pedal no parameter change within a second");
            break;
        }
        recordIteration (state, times, ms);
        pump (1);
    }
    rig.feed (knob, false);
    pump (20);
    state.counters["changes_to_pedal"] = changed;
    reportMedianMax (state, times);
}

void BM_PatchPickToFullFrame (benchmark::State& state, const char* model)
{
    ProgramWindowRig rig (model);
    if (! rig.ready)
    {
        state.SkipWithError ("no drawn chain");
        return;
    }
    // The list's cells of patches 3 and 4 (slots 2 and 3), once the start has put the pedal's
    // User Area into the list.
    juce::Point<int> cells[2];
    if (! pumpUntil (10000, [&] { return rig.findListCell (2, cells[0]) && rig.findListCell (3, cells[1]); }))
    {
        state.SkipWithError ("the list view does not show patches 3 and 4");
        return;
    }
    std::vector<double> times;
    int pick = 0;
    for (auto _ : state)
    {
        const int slot = 2 + (pick++ & 1);
        const auto expected = rig.pedal->getPatch (slot);
        const auto cell = cells[slot - 2];
        rig.blitted.reset();
        const auto start = Clock::now();
        rig.feed (cell, false);
        rig.feed (cell, true);
        rig.feed (cell, false);
        // The first blit after the pedal's buffer has arrived is the new chain's full frame.
        bool arrived = false;
        const bool drawn = pumpUntil (5000, [&]
        {
            if (! arrived)
            {
                auto* current = rig.currentBuffer();
                arrived = current != nullptr && current->grid[0][1] == expected.grid[0][1] && current->name == expected.name
                       && *current == rig.pedal->getEditBuf();
                if (arrived)
                    rig.blitted.reset();
                return false;
            }
            return rig.blitted.wait (0) && ! rig.editor->getFloorThread()->isBusy();
        });
        const double ms = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        if (! drawn)
        {
            state.SkipWithError ("the picked patch's chain was not drawn");
            break;
        }
        recordIteration (state, times, ms);
    }
    reportMedianMax (state, times);
}

#define TP_WINDOW_BENCH(model, name) \
    BENCHMARK_CAPTURE (BM_KnobDragToPedal, name, model)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (200); \
    BENCHMARK_CAPTURE (BM_PatchPickToFullFrame, name, model)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (30)

TP_WINDOW_BENCH ("R4Ko", R4Ko);
TP_WINDOW_BENCH ("R6", R6);
TP_WINDOW_BENCH ("L6", L6);
TP_WINDOW_BENCH ("R6v2", R6v2);
TP_WINDOW_BENCH ("R9", R9);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
