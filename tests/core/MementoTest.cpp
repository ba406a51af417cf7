/*
 * Checks undo and redo bookkeeping against a small originator whose two ints are written as a
 * pair, so a snapshot taken in mid-edit shows up as unequal halves. The originator counts its
 * snapshots and notes those asked for by a second thread during a restore; the tests read these
 * counters back. Short step strings from a table are played one character at a time, then the
 * final value and both list sizes are compared. Later tests cover the entry limit and the locking,
 * with edits and undo on separate threads. Save points count only after a reset or clear.
 */
#include "core/Memento.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using namespace T913;

/** Two words that are always written together: a snapshot that shows them different is torn. */
struct Pair
{
    int first = 0, second = 0;
};

/** An originator whose state other threads edit under its own lock, as the pedals' data is. */
class PairOriginator : public MementoOriginator<Pair>
{
public:
    std::unique_ptr<Pair> createMemento() override
    {
        if (! hasState)
            return nullptr;

        // Tested before the lock is taken, because a restore spends its sleep outside that lock. A
        // snapshot on the restoring thread itself is not counted.
        if (restoring.load() && std::this_thread::get_id() != restoringThread)
            ++interleaved;

        const juce::ScopedLock sl (lock);
        ++snapshots;
        return std::make_unique<Pair> (state);
    }

    void setMemento (std::unique_ptr<Pair> snapshot) override
    {
        // Written before the flag, so a thread that sees the flag set by this restore also sees
        // its id.
        restoringThread = std::this_thread::get_id();
        restoring = true;

        // Widens the window in which a snapshot from another thread could overlap. The state lock
        // is not held here, so only the caretaker's own locking can keep such a snapshot out.
        if (slowRestore)
            juce::Thread::sleep (2);

        {
            const juce::ScopedLock sl (lock);
            state = *snapshot;
        }

        restoring = false;
    }

    void edit (int value)
    {
        const juce::ScopedLock sl (lock);
        state.first = value;
        // Invites a thread switch while the halves differ; a reader that skipped the lock could
        // then see, say, 4 and 3.
        std::this_thread::yield();
        state.second = value;
    }

    int value() const
    {
        const juce::ScopedLock sl (lock);
        return state.first;
    }

    juce::CriticalSection lock;
    Pair state;
    bool hasState = true;
    bool slowRestore = false;
    std::atomic<bool> restoring { false };
    std::thread::id restoringThread;
    std::atomic<int> interleaved { 0 }, snapshots { 0 };
};

class History : public ::testing::Test
{
protected:
    PairOriginator state;
    // Holds the address of `state`, which is therefore declared first and destroyed last.
    MementoCareTaker<Pair> history { &state };
};

//==============================================================================
// Sequences of operations: R reset, C clear, S save point, U undo, D redo, a digit an edit to
// that value (without a save point).
struct SequenceCase
{
    const char* name;
    const char* steps;
    int value;
    // The undo count includes the entry for the current state. In "R1SU" the reset stores 0 and
    // the save point stores 1, giving two entries; the undo goes back to 0 and leaves one entry on
    // each list.
    int undoCount, redoCount;
};

void PrintTo (const SequenceCase& c, std::ostream* os)   { *os << c.name << " " << c.steps; }

class HistorySequence : public History, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P (HistorySequence, EndsInTableState)
{
    const auto& c = GetParam();

    for (const char* s = c.steps; *s != 0; ++s)
    {
        switch (*s)
        {
            case 'R': history.reset(); break;
            case 'C': history.clear(); break;
            case 'S': history.savePoint(); break;
            case 'U': history.undo(); break;
            case 'D': history.redo(); break;
            default:  state.edit (*s - '0'); break;
        }
    }

    EXPECT_EQ (state.value(), c.value);
    EXPECT_EQ (history.getUndoCount(), c.undoCount);
    EXPECT_EQ (history.getRedoCount(), c.redoCount);
    // The oldest entry is the state to return to, so one entry alone cannot be undone.
    EXPECT_EQ (history.canUndo(), c.undoCount >= 2);
    EXPECT_EQ (history.canRedo(), c.redoCount > 0);
    EXPECT_EQ (history.hasUndoHistory(), c.undoCount > 0);
    EXPECT_EQ (state.state.first, state.state.second);
}

// In "R1S5UD" the unsaved 5 takes the place of the saved 1: redo brings back 5 and the undo count
// is 2, not 3. In "1SC2S" the first save point comes before anything is enabled and is ignored,
// clear enables without storing, and only the 2 is kept.
INSTANTIATE_TEST_SUITE_P (Sequences, HistorySequence, ::testing::Values (
    SequenceCase { "oneEditUndone",            "R1SU",      0, 1, 1 },
    SequenceCase { "undoRightAfterReset",      "RU",        0, 1, 0 },
    SequenceCase { "redoRestoresTheEdit",      "R1SUD",     1, 2, 0 },
    SequenceCase { "savePointEmptiesRedo",     "R1SU2S",    2, 2, 0 },
    SequenceCase { "redoWithEmptyList",        "R1SD",      1, 2, 0 },
    SequenceCase { "twoUndosThenTwoRedos",     "R1S2SUUDD", 2, 3, 0 },
    SequenceCase { "undoKeepsUnsavedEdit",     "R1S5UD",    5, 2, 0 },
    SequenceCase { "undoStopsAtFirstEntry",    "R1S2SUUU",  0, 1, 2 },
    SequenceCase { "savePointsBeforeReset",    "1S2S",      2, 0, 0 },
    SequenceCase { "resetDropsBothLists",      "R1S2SUR",   1, 1, 0 },
    SequenceCase { "clearEnablesWithoutEntry", "1SC2S",     2, 1, 0 },
    SequenceCase { "clearDropsBothLists",      "R1S2SUC",   1, 0, 0 },
    SequenceCase { "undoAfterClearAndOnePoint","C1SU",      1, 1, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (History, OneEditUndoneRestoresTheStateBeforeIt)
{
    state.edit (3);
    history.reset();
    state.edit (4);
    history.savePoint();
    ASSERT_EQ (history.getUndoCount(), 2);

    history.undo();

    EXPECT_EQ (history.getUndoCount(), 1);
    EXPECT_EQ (history.getRedoCount(), 1);
    EXPECT_EQ (state.value(), 3);
    EXPECT_FALSE (history.canUndo());
}

TEST_F (History, WithNothingToSaveResetLeavesTheUndoListEmpty)
{
    state.hasState = false;
    history.reset();

    EXPECT_TRUE (history.isEnabled());
    EXPECT_EQ (history.getUndoCount(), 0);
    EXPECT_FALSE (history.hasUndoHistory());

    history.savePoint();   // still nothing to save
    history.undo();
    EXPECT_EQ (history.getUndoCount(), 0);
    EXPECT_EQ (history.getRedoCount(), 0);
}

TEST_F (History, DisabledUntilTheFirstResetOrClear)
{
    EXPECT_FALSE (history.isEnabled());
    history.savePoint();
    // Zero snapshots shows that a disabled save point returns before it even asks the originator.
    EXPECT_EQ (state.snapshots.load(), 0);

    // The list operations themselves work while disabled; undo and redo do not.
    history.pushSnapshot (MementoCareTaker<Pair>::List::undo);
    history.pushSnapshot (MementoCareTaker<Pair>::List::undo);
    state.edit (6);
    history.undo();
    EXPECT_EQ (state.value(), 6);
    EXPECT_EQ (history.getUndoCount(), 2);

    // Both entries were pushed before the edit and hold 0, so popping one with `true` turns the 6
    // back into 0 and leaves one entry.
    history.popFront (MementoCareTaker<Pair>::List::undo, true);
    EXPECT_EQ (state.value(), 0);
    EXPECT_EQ (history.getUndoCount(), 1);
    history.popFront (MementoCareTaker<Pair>::List::redo, true);   // empty: nothing
    EXPECT_EQ (state.value(), 0);
}

TEST (HistoryLimit, KeepsTheNewestEntries)
{
    PairOriginator state;
    MementoCareTaker<Pair> history (&state, 3);
    history.reset();

    // Reset stores 0 and the loop adds 1 to 5; with a limit of 3 only 3, 4 and 5 remain, which
    // allows two undos.
    for (int v = 1; v <= 5; ++v)
    {
        state.edit (v);
        history.savePoint();
    }

    EXPECT_EQ (history.getUndoCount(), 3);

    history.undo();
    EXPECT_EQ (state.value(), 4);
    history.undo();
    EXPECT_EQ (state.value(), 3);
    history.undo();                  // the entries before 3 were dropped
    EXPECT_EQ (state.value(), 3);
    EXPECT_EQ (history.getRedoCount(), 2);
}

TEST (HistoryLimit, ZeroKeepsNothing)
{
    PairOriginator state;
    MementoCareTaker<Pair> history (&state, 0);
    history.reset();
    history.savePoint();
    EXPECT_EQ (history.getUndoCount(), 0);
}

//==============================================================================
// Threads: edits arrive on another thread while save points, undo and redo run; a restore is
// never overlapped by a snapshot taken on another thread, and no snapshot is torn.
TEST_F (History, SnapshotsAndRestoresDoNotInterleaveAcrossThreads)
{
    state.slowRestore = true;
    history.reset();
    std::atomic<bool> stop { false };

    std::thread editor ([&]
    {
        // The first save points are made even when the undoer is already done, so there is
        // always a history to walk back through below.
        for (int n = 0, v = 1; n < 2000 && (n < 20 || ! stop.load()); ++n, v = v % 9 + 1)
        {
            // `v` runs from 1 to 9 and wraps (9 % 9 + 1 = 1), so consecutive edits always differ.
            state.edit (v);
            history.savePoint();
        }
    });

    std::thread undoer ([&]
    {
        for (int n = 0; n < 200; ++n)
        {
            history.undo();
            history.redo();
            (void) history.canUndo();
        }
    });

    undoer.join();
    // Set only once the undoer has finished, so the editor may keep up to 2000 edits coming
    // against the undos and redos.
    stop = true;
    editor.join();

    EXPECT_EQ (state.interleaved.load(), 0);
    state.slowRestore = false;

    // Walk back through every entry: each restored state is whole.
    std::vector<Pair> seen;

    while (history.canUndo())
    {
        history.undo();
        const juce::ScopedLock sl (state.lock);
        seen.push_back (state.state);
    }

    EXPECT_FALSE (seen.empty());

    for (const auto& p : seen)
        EXPECT_EQ (p.first, p.second);
}

TEST_F (History, QueriesDoNotWaitForARunningRestore)
{
    state.edit (1);
    history.reset();
    state.edit (2);
    history.savePoint();

    std::atomic<bool> answered { false };
    std::thread asker;

    {
        const juce::ScopedLock sl (history.getLock());   // as a restore would hold it
        // The queries need a thread of their own: the lock is re-entrant, so on this thread they
        // would pass even if they took it.
        asker = std::thread ([&] { (void) history.canUndo(); (void) history.canRedo(); answered = true; });

        // Waits about one second at most (200 times 5 ms), so a blocked query fails the check
        // instead of hanging the test.
        for (int i = 0; i < 200 && ! answered.load(); ++i)
            juce::Thread::sleep (5);

        EXPECT_TRUE (answered.load());
    }

    // Joined after the lock is released; inside the block a query waiting for the lock would never
    // finish.
    asker.join();
}
} // namespace
