#pragma once

#include "ControllerFixture.h"

#include "controller/ChangeRecord.h"
#include "base/ControllerCommands.h"
#include "base/ModelTables.h"
#include "core/FirmwareLimits.h"
#include "core/SysExMessages.h"

#include <initializer_list>

namespace tpcontroller
{
inline juce::String frameLine (const SysExFrame& f)      { return inLine (f.toMidiMessage()); }
inline juce::String commandLine (int id, juce::uint8 c)  { return frameLine (makeCommandFrame (id, c)); }

/** A controller on emulated pedals whose start-up traffic is over: frame logs, recorded calls and
    posted masks start empty. The install folder carries the R9's firmware limits
    (1.00: 40, 2.00: 60, 3.00: 80). */
class CommandsFixture : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        makeUserTree();
        ASSERT_TRUE (tptest::testDataFolder().getChildFile ("controller/resources")
                         .copyDirectoryTo (install.getChildFile ("resources")));
        resetFirmwareLimitLists();
    }

    void TearDown() override
    {
        ControllerFixture::TearDown();
        resetFirmwareLimitLists();
    }

    void startWith (std::initializer_list<const char*> models)
    {
        for (auto* m : models)
            addPedal (m);
        start();
        settle();
    }

    /** Waits for the pedals, delivers what was posted, then forgets all of it. */
    void settle()
    {
        for (int i = 0; i < pedals->size(); ++i)
            pedals->getPedal (i)->waitUntilIdle (2000);
        drain();
        for (int i = 0; i < pedals->size(); ++i)
            pedals->getPedal (i)->getFrameLog().clear();
        if (gui != nullptr)
            gui->clear();
        recorder.clear();
    }

    static void drain()   { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

    int cmd (int n, int a = 0, int b = 0, int c = 0, void* out = nullptr)
    {
        return controller->command (n, a, b, c, out);
    }

    EmulatedPedal& pedal (int index)   { return *pedals->getPedal (index); }

    juce::StringArray sentTo (EmulatedPedal& p)
    {
        p.waitUntilIdle (2000);
        return received (p);
    }

    /** The entry bound to the pedal's connection. */
    CurrentData* entryOf (EmulatedPedal& p)
    {
        for (int i = 0; i < manager().getNumEntries(); ++i)
        {
            auto* e = manager().getEntry (i);
            auto* c = manager().getConnection (e->getConnectionIndex());
            if (c != nullptr && c->getOutput()->getName() == p.getPortName())
                return e;
        }
        return nullptr;
    }

    /** The entry's edit buffer equals the pedal's own, read under the buffer's lock (the MIDI
        input thread writes it when a dump arrives). */
    bool entryHoldsPedalsBuffer (EmulatedPedal& p)
    {
        auto* entry = entryOf (p);
        if (entry == nullptr)
            return false;
        const auto theirs = p.getEditBuf();
        auto& mine = *entry->getEditBuf();
        const juce::ScopedLock hold (mine.lock);
        return mine == theirs;
    }

    MidiSourceHandle sourceOf (EmulatedPedal& p)
    {
        auto* e = entryOf (p);
        auto* c = e != nullptr ? manager().getConnection (e->getConnectionIndex()) : nullptr;
        return c != nullptr ? c->getSource() : MidiSourceHandle();
    }
};
} // namespace tpcontroller
