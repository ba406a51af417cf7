#include "CommandsFixture.h"

#include <future>

using namespace tpcontroller;
using namespace T913;

namespace
{
class DeviceHistory : public CommandsFixture
{
protected:
    MementoCareTaker<CurrentDataManager>& history()   { return controller->getDeviceHistory(); }

    /** One edit of the current pedal: its patch number and one cell. */
    void edit (int value)
    {
        auto* current = manager().getCurrent();
        current->setPatchNumber (value);
        current->getEditBuf()->setCellLocked (2, 3, value);
    }

    int patchNumber()   { return manager().getCurrent()->getPatchNumber(); }
    int cell()          { return manager().getCurrent()->copyEditBuf().grid[2][3]; }
};

TEST_F (DeviceHistory, EditUndoRedoRestoreTheDevicesData)
{
    startWith ({ "R9" });
    cmd (kResetHistory);
    EXPECT_EQ (history().getUndoCount(), 1);
    EXPECT_EQ (cmd (kCanUndoEditor), 0);
    controller->undoDeviceEdit();               // one entry: nothing happens
    EXPECT_EQ (history().getUndoCount(), 1);

    edit (5);
    cmd (kPatchEdited);
    EXPECT_TRUE (manager().getCurrent()->isEdited());
    EXPECT_EQ (history().getUndoCount(), 2);
    EXPECT_EQ (cmd (kCanUndoEditor), -1);
    EXPECT_EQ (cmd (kHasUndo), 1);

    controller->undoDeviceEdit();
    EXPECT_EQ (history().getUndoCount(), 1);
    EXPECT_EQ (history().getRedoCount(), 1);
    EXPECT_EQ (patchNumber(), 0);
    EXPECT_EQ (cell(), 0);
    EXPECT_FALSE (manager().getCurrent()->isEdited());

    controller->redoDeviceEdit();
    EXPECT_EQ (patchNumber(), 5);
    EXPECT_EQ (cell(), 5);
    EXPECT_EQ (history().getUndoCount(), 2);
    EXPECT_EQ (history().getRedoCount(), 0);

    // A save point after an undo empties the redo list.
    controller->undoDeviceEdit();
    edit (9);
    cmd (kSavePoint);
    EXPECT_EQ (history().getRedoCount(), 0);
    EXPECT_EQ (history().getUndoCount(), 2);
    drain();
    EXPECT_EQ (recorder.getValues (0), std::vector<int> ({ 0xFFFF }));
}

// A type change or a unit move of the R6 family and the R9 asks the pedal for its buffer after the
// edit's save point; the answer (with the values the pedal gave the new unit) belongs to that
// point: undoing the next edit brings it back, not the buffer from before the answer.
TEST_F (DeviceHistory, TheBufferAnEditAskedForBelongsToItsSavePoint)
{
    startWith ({ "R6" });
    cmd (kResetHistory);
    auto onPedal = pedal (0).getEditBuf();
    onPedal.setCell (0, 1, 1);
    onPedal.setCell (0, 4, 80);                  // a value the editor has not seen yet
    pedal (0).setEditBuf (onPedal);
    const auto answered = pedal (0).getEditBuf();
    pedal (0).addFault (EmulatorFault::late (SysEx::kRequestEditBuf, 100));   // after the save point

    manager().getCurrent()->getEditBuf()->setCellLocked (0, 1, 1);
    cmd (kRequestEditBuf);
    cmd (kPatchEdited);
    ASSERT_TRUE (pedal (0).waitUntilIdle (2000));
    drain();
    ASSERT_EQ (manager().getCurrent()->copyEditBuf().grid[0][4], 80) << "the answer did not arrive";

    manager().getCurrent()->getEditBuf()->setCellLocked (0, 2, 7);
    cmd (kPatchEdited);
    controller->undoDeviceEdit();
    const auto restored = manager().getCurrent()->copyEditBuf();
    for (int m = 0; m < restored.moduleCount; ++m)
        for (int p = 0; p < restored.paramCount; ++p)
            EXPECT_EQ (restored.grid[m][p], answered.grid[m][p]) << "cell [" << m << "][" << p << "]";

    // An answer that no edit asked for (nothing saved since the request, a plain reload) changes
    // no save point: the state undone to stays the one saved.
    auto changedOnPedal = pedal (0).getEditBuf();
    changedOnPedal.setCell (0, 5, 33);
    pedal (0).setEditBuf (changedOnPedal);
    cmd (kRequestEditBuf);
    ASSERT_TRUE (pedal (0).waitUntilIdle (2000));
    drain();
    ASSERT_EQ (manager().getCurrent()->copyEditBuf().grid[0][5], 33) << "the reload did not arrive";
    controller->redoDeviceEdit();
    controller->undoDeviceEdit();
    EXPECT_EQ (manager().getCurrent()->copyEditBuf().grid[0][5], answered.grid[0][5]);
}

TEST_F (DeviceHistory, RestoreKeepsTheLiveEntriesAndConnections)
{
    startWith ({ "R9", "R6" });
    cmd (kResetHistory);
    auto* r9 = manager().getEntry (0);
    const int c = r9->getConnectionIndex();
    edit (3);
    cmd (kPatchEdited);
    controller->undoDeviceEdit();

    EXPECT_EQ (manager().getEntry (0), r9);      // the same object, its fields restored
    EXPECT_EQ (r9->getConnectionIndex(), c);
    EXPECT_EQ (manager().getNumEntries(), 2);
    EXPECT_EQ (manager().getNumConnections(), 2);
    EXPECT_EQ (manager().getCurrent(), r9);
}

TEST_F (DeviceHistory, WithoutACurrentPedalResetKeepsNoEntry)
{
    start();
    cmd (kResetHistory);
    EXPECT_EQ (cmd (kHasUndo), 0);
    cmd (kPatchEdited);
    EXPECT_EQ (cmd (kHasUndo), 0);
    EXPECT_EQ (controller->createMemento(), nullptr);
}

TEST_F (DeviceHistory, ClearEmptiesBothListsUnderTheHistoryLock)
{
    startWith ({ "R9" });
    cmd (kResetHistory);
    edit (1);
    cmd (kPatchEdited);
    controller->undoDeviceEdit();
    ASSERT_EQ (history().getRedoCount(), 1);

    juce::WaitableEvent held, release;
    auto holder = std::async (std::launch::async, [&]
    {
        const juce::ScopedLock sl (history().getLock());
        held.signal();
        release.wait (2000);
    });
    ASSERT_TRUE (held.wait (2000));

    std::atomic<bool> finished { false };
    tptest::LockArrival clearing;
    auto clearer = std::async (std::launch::async, [&] { clearing.arrive(); cmd (kClearHistory); finished = true; });
    ASSERT_TRUE (clearing.waitUntilBlockedOn (history().getLock()));   // waits for the holder of the history
    EXPECT_FALSE (finished.load());
    release.signal();
    clearer.wait();
    holder.wait();

    EXPECT_EQ (history().getUndoCount(), 0);
    EXPECT_EQ (history().getRedoCount(), 0);
    EXPECT_TRUE (history().isEnabled());
    cmd (kPatchEdited);                  // enabled: a save point is taken
    EXPECT_EQ (history().getUndoCount(), 1);
}

TEST_F (DeviceHistory, SnapshotsAreNeverTornByAWriterOnAnotherThread)
{
    startWith ({ "R9" });
    auto* current = manager().getCurrent();
    std::atomic<bool> stop { false };

    // An editor on an input thread rewrites the whole buffer cell by cell, every cell the same
    // value, holding the buffer's lock for the whole write.
    auto writer = std::async (std::launch::async, [&]
    {
        for (int v = 1; ! stop.load(); ++v)
        {
            auto& target = *current->getEditBuf();
            const juce::ScopedLock hold (target.lock);
            for (int m = 0; m < target.moduleCount; ++m)
                for (int p = 0; p < target.paramCount; ++p)
                    target.grid[m][p] = v;
        }
    });

    int torn = 0;
    for (int i = 0; i < 10000; ++i)
    {
        auto snapshot = controller->createMemento();
        ASSERT_NE (snapshot, nullptr);
        const auto buffer = snapshot->getCurrent()->copyEditBuf();
        for (int m = 0; m < buffer.moduleCount; ++m)
            for (int p = 0; p < buffer.paramCount; ++p)
                if (buffer.grid[m][p] != buffer.grid[0][0])
                {
                    ++torn;
                    break;
                }
    }
    stop = true;
    writer.wait();
    EXPECT_EQ (torn, 0);
}

TEST_F (DeviceHistory, RemovingAPedalResetsTheHistory)
{
    startWith ({ "R9", "R6" });
    cmd (kResetHistory);
    edit (4);
    cmd (kPatchEdited);
    ASSERT_EQ (history().getUndoCount(), 2);

    cmd (kCloseDevice, entryOf (pedal (1))->getId());
    EXPECT_EQ (history().getUndoCount(), 1);
    EXPECT_EQ (history().getRedoCount(), 0);
}
} // namespace
