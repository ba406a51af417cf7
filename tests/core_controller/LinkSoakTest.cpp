// The pedal link under load: an emulated pedal floods the real controller with value changes,
// program changes, store reports and edit-buffer dumps as fast as the port layer takes them,
// while the controller sends parameter edits of its own. Every event must arrive, in the order
// the pedal sent it; faulty frames mid-flood must be dropped (and counted), never applied; the
// current data must end equal to the pedal's, and the process must not grow.
#include "CommandsFixture.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace tpcontroller;
using namespace T913;

// AddressSanitizer keeps freed blocks in quarantine (up to 256 MB), and ThreadSanitizer maps
// shadow memory for every new address the allocator hands out and keeps its history of
// accesses, so the resident size grows by design under both; their own reports stand in for
// the memory check.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define TP_MEMORY_GROWS_BY_DESIGN 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define TP_MEMORY_GROWS_BY_DESIGN 1
 #endif
#endif

namespace
{
/** Resident memory of the process in bytes (Linux). */
juce::int64 residentBytes()
{
    long pages = 0, resident = 0;
    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return (juce::int64) resident * 4096;
}

/** One event as the pedal sent it and as the controller forwarded it: kind and one number. */
struct Seen
{
    int type;
    int value;
    bool operator== (const Seen& o) const { return type == o.type && value == o.value; }
};

class LinkSoak : public CommandsFixture
{
protected:
    static constexpr int kFloodMs = 3000;
    static constexpr int kBatch = 40;         // events queued on the pedal before it must catch up
    static constexpr int kMarker = 0x3000;    // values of the frames a fault spoils

    void recordEvents()
    {
        gui->setOnEvent ([this] (const MidiRecvEv& ev)   // MIDI input thread
        {
            int value = -1;
            if (ev.type == MidiRecvEv::kPrmChg)
            {
                auto& p = static_cast<const MidiRecvPrmChg&> (ev);
                value = p.value;
                // As the editor does: the pedal's change goes into the current data.
                auto* buffer = manager().getCurrent()->getEditBuf();
                const juce::ScopedLock hold (buffer->lock);
                buffer->setCell (p.module, p.parameter, p.value);
            }
            else if (ev.type == MidiRecvEv::kPatchChg)
                value = static_cast<const MidiRechPatchChg&> (ev).program;
            else if (ev.type == MidiRecvEv::kPatchStore)
                value = static_cast<const MidiRechPatchStore&> (ev).slot;
            else if (ev.type == MidiRecvEv::kEditBuf)
                value = static_cast<const MidiRecvEditBuf&> (ev).editBuf.grid[1][2];
            else
                return;

            const juce::ScopedLock hold (seenLock);
            if (seen.size() < seen.capacity())
                seen.push_back ({ ev.type, value });
            else
                overflowed = true;
        });
    }

    std::vector<Seen> seen;
    juce::CriticalSection seenLock;
    bool overflowed = false;
};
} // namespace

TEST_F (LinkSoak, EveryEventArrivesInOrderAndFaultsAreDroppedNeverApplied)
{
    startWith ({ "R6" });
    auto& p = pedal (0);
    seen.reserve (400000);
    recordEvents();

    // Slots with a mark of their own in cell [1][2], so that each dump says which patch it is.
    for (int slot = 0; slot < 10; ++slot)
    {
        auto patch = p.getPatch (slot);
        patch.grid[1][2] = 100 + slot;
        p.setPatch (slot, patch);
    }

    std::vector<Seen> sent;
    sent.reserve (400000);
    std::atomic<bool> flooding { true };
    int spoiledByLength = 0, spoiledById = 0;

    // The pedal's side: its own thread sends what is queued here, in order.
    std::thread producer ([&]
    {
        int n = 0, slot = 0, lastSlot = 0;
        const auto start = std::chrono::steady_clock::now();
        const auto elapsedMs = [&] { return (int) std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start).count(); };
        bool faultsDone = false;

        while (elapsedMs() < kFloodMs)
        {
            for (int k = 0; k < kBatch; ++k, ++n)
            {
                switch (n % 8)
                {
                    case 3:
                        slot = (slot + 1) % 10;
                        p.sendProgramChange (slot);
                        lastSlot = slot;
                        sent.push_back ({ MidiRecvEv::kPatchChg, slot });
                        break;
                    case 5:
                        p.sendEditBufDump();
                        sent.push_back ({ MidiRecvEv::kEditBuf, 100 + lastSlot });
                        break;
                    case 7:
                        p.sendStoreReport (20 + n % 50);
                        sent.push_back ({ MidiRecvEv::kPatchStore, 20 + n % 50 });
                        break;
                    default:
                    {
                        const int value = n % 0x1000;
                        p.sendValueChange (n % 3, 3 + n % 2, value);   // never cell [1][2]
                        sent.push_back ({ MidiRecvEv::kPrmChg, value });
                        break;
                    }
                }
            }
            EXPECT_TRUE (p.waitUntilIdle (5000));

            // Half-way: faulty value changes, each with a marker value that must never arrive.
            if (! faultsDone && elapsedMs() > kFloodMs / 2)
            {
                faultsDone = true;
                p.addFault (EmulatorFault::wrongLength (SysEx::kParamChange, -1, 4));
                for (int k = 0; k < 4; ++k, ++spoiledByLength)
                    p.sendValueChange (0, 3, kMarker + k);
                EXPECT_TRUE (p.waitUntilIdle (5000));
                p.addFault (EmulatorFault::foreignId (SysEx::kParamChange, 0x4F, 4));
                for (int k = 0; k < 4; ++k, ++spoiledById)
                    p.sendValueChange (0, 4, kMarker + 8 + k);
                EXPECT_TRUE (p.waitUntilIdle (5000));
            }
        }
        flooding = false;
    });

    // The controller's side: parameter edits as the editor makes them (into the current data,
    // then to the pedal), and a few stored-patch requests whose answers fail their checksum.
    const auto memoryAtStart = residentBytes();
    juce::int64 memoryMidway = 0;
    p.addFault (EmulatorFault::badChecksum (3));
    for (int slot = 0; slot < 3; ++slot)
        cmd (kRequestPatch, 30 + slot, 0);

    int edits = 0;
    const auto floodStart = juce::Time::getMillisecondCounterHiRes();
    while (flooding.load())
    {
        ChangeRecord record;
        record.module = (juce::uint8) (edits % 3);
        record.parameter = 6;
        record.value = (juce::uint16) (edits % 200);
        {
            auto* buffer = manager().getCurrent()->getEditBuf();
            const juce::ScopedLock hold (buffer->lock);
            buffer->setCell (record.module, record.parameter, record.value);
        }
        cmd (kSendParam, 0, 0, 0, &record);
        ++edits;
        if (memoryMidway == 0 && juce::Time::getMillisecondCounterHiRes() - floodStart > kFloodMs / 3)
            memoryMidway = residentBytes();
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    producer.join();
    const double seconds = (juce::Time::getMillisecondCounterHiRes() - floodStart) / 1000.0;

    // The pedal's last word is a dump of its edit buffer: the current data ends equal to it.
    ASSERT_TRUE (p.waitUntilIdle (5000));
    p.sendEditBufDump();
    ASSERT_TRUE (p.waitUntilIdle (5000));
    sent.push_back ({ MidiRecvEv::kEditBuf, p.getEditBuf().grid[1][2] });
    drain();
    gui->setOnEvent (nullptr);      // before the record's lock: the handler takes it inside its own

    const juce::ScopedLock hold (seenLock);
    ASSERT_FALSE (overflowed);
    ASSERT_EQ (seen.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i)
        ASSERT_EQ (seen[i], sent[i]) << "event " << i << " of type " << sent[i].type;
    for (auto& s : seen)
        ASSERT_FALSE (s.type == MidiRecvEv::kPrmChg && s.value >= kMarker);

    // Spoiled frames: the short ones are not decoded, the foreign ones arrive as frames of
    // another model, the bad stored patches as status 8; none of them became a change or a patch.
    EXPECT_EQ (spoiledByLength, 4);
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kFromNotCurrent].load(), spoiledById);
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kRespondence].load(), 3);
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kPatchDat].load(), 0);

    auto current = manager().getCurrent()->copyEditBuf();
    const auto pedalBuffer = p.getEditBuf();
    for (int m = 0; m < 5; ++m)
        for (int q = 0; q < 11; ++q)
            EXPECT_EQ (current.grid[m][q], pedalBuffer.grid[m][q]) << m << " " << q;
    EXPECT_EQ (current.name, pedalBuffer.name);

    // Past the first third the process holds its size (a little room for the allocator).
    const auto memoryAtEnd = residentBytes();
   #if ! defined (TP_MEMORY_GROWS_BY_DESIGN)
    EXPECT_LT (memoryAtEnd - memoryMidway, 8 * 1024 * 1024) << memoryAtStart;
   #else
    juce::ignoreUnused (memoryAtStart, memoryAtEnd);
   #endif

    const double rate = (double) seen.size() / seconds;
    std::printf ("link soak: %d events from the pedal and %d edits to it in %.1f s: %.0f events/s\n",
                 (int) seen.size(), edits, seconds, rate);
    RecordProperty ("eventsPerSecond", (int) rate);
}
