#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

// Snapshot undo histories. The controller keeps one for the pedals' data and the patch-view area
// one for the shown patch group; each supplies its own snapshot type T and is the originator of
// its snapshots.
namespace T913
{
/** The object whose state a MementoCareTaker saves and restores.

    Contract with the history: createMemento and setMemento run inside the history's lock, on the
    thread that called the history. The history never copies or touches the state itself, so an
    originator whose state other threads change must take its own locks inside createMemento (for
    the pedals' data: each edit buffer's lock, then the data's lock) so that a snapshot is never a
    mix of two states. Lock order is therefore history lock, then the originator's locks: nobody
    may call into the history while holding one of the originator's locks.
*/
template <typename T>
class MementoOriginator
{
public:
    virtual ~MementoOriginator() = default;

    /** A new snapshot of the present state, or null when there is nothing to save. */
    virtual std::unique_ptr<T> createMemento() = 0;

    /** Makes the snapshot the present state; the originator takes it over. */
    virtual void setMemento (std::unique_ptr<T> snapshot) = 0;

    /** Whether a snapshot shows the present state. The history never asks. */
    virtual bool isSameState (const T& snapshot)   { juce::ignoreUnused (snapshot); return true; }
};

/** An undo list and a redo list of snapshots, newest first. The front of the undo list is the
    state at the last save point; undo saves the present state for redo, drops that front entry
    and restores the one before it.

    Any thread: every operation holds the history's re-entrant lock for its whole run, the
    originator's calls included (so a restore happens inside the lock). canUndo and canRedo take
    no lock, so that a menu can ask while a restore holds it; they read counts kept beside the
    lists.
*/
template <typename T>
class MementoCareTaker
{
public:
    /** limit: the most entries a list keeps (the oldest go first), or -1 for no limit. The
        history starts disabled: save points do nothing until the first reset or clear. */
    explicit MementoCareTaker (MementoOriginator<T>* originatorToUse, int maxEntries = -1)
        : originator (originatorToUse), limit (maxEntries)
    {
        jassert (originator != nullptr);
    }

    virtual ~MementoCareTaker()
    {
        const juce::ScopedLock sl (lock);
        emptyList (undoList);
        emptyList (redoList);
    }

    enum class List { undo, redo };

    /** Asks the originator for a snapshot and puts it at the front of a list; a null snapshot
        changes nothing. */
    void pushSnapshot (List list)
    {
        const juce::ScopedLock sl (lock);
        auto snapshot = originator->createMemento();

        if (snapshot == nullptr)
            return;

        auto& entries = listOf (list);
        entries.insert (0, snapshot.release());

        if (limit != -1)
            while (entries.size() > juce::jmax (0, limit))
                entries.removeLast();

        updateCounts();
    }

    /** Takes the front entry off a list: with restore it goes to the originator, otherwise it is
        deleted. Nothing for an empty list. */
    void popFront (List list, bool restore)
    {
        const juce::ScopedLock sl (lock);
        auto& entries = listOf (list);

        if (entries.isEmpty())
            return;

        std::unique_ptr<T> entry (entries.removeAndReturn (0));
        updateCounts();

        if (restore)
            originator->setMemento (std::move (entry));
    }

    /** While enabled: a snapshot of the present state goes to the front of the undo list and the
        redo list is emptied. */
    void savePoint()
    {
        const juce::ScopedLock sl (lock);

        if (! enabled)
            return;

        pushSnapshot (List::undo);
        emptyList (redoList);
    }

    /** Empties both lists, takes one snapshot (none when there is nothing to save) and enables
        the history. */
    void reset()
    {
        const juce::ScopedLock sl (lock);
        emptyList (undoList);
        emptyList (redoList);
        pushSnapshot (List::undo);
        enabled = true;
    }

    /** While enabled and with an undo entry: the front entry (the last save point) is replaced
        by a snapshot of the present state; the redo list stays. For a save point whose state was
        completed after it was taken (the pedal's answer to the edit it belongs to). */
    void refreshLastPoint()
    {
        const juce::ScopedLock sl (lock);

        if (! enabled || undoList.isEmpty())
            return;

        popFront (List::undo, false);
        pushSnapshot (List::undo);
    }

    /** Empties both lists and enables the history, without a snapshot. */
    void clear()
    {
        const juce::ScopedLock sl (lock);
        emptyList (undoList);
        emptyList (redoList);
        enabled = true;
    }

    /** While enabled and with 2 or more undo entries: the present state goes to the redo list,
        the front undo entry is dropped, the next one is restored and a snapshot of the restored
        state becomes the new front. */
    void undo()
    {
        const juce::ScopedLock sl (lock);

        if (! enabled || undoList.size() < 2)
            return;

        pushSnapshot (List::redo);
        popFront (List::undo, false);
        popFront (List::undo, true);
        pushSnapshot (List::undo);
    }

    /** While enabled and with a redo entry: that entry is restored and a snapshot of it goes to
        the front of the undo list. */
    void redo()
    {
        const juce::ScopedLock sl (lock);

        if (! enabled || redoList.isEmpty())
            return;

        popFront (List::redo, true);
        pushSnapshot (List::undo);
    }

    // The same operations under the names the patch views use for their work-area history.
    void saveUndoPoint()        { savePoint(); }
    void resetUndoHistory()     { reset(); }
    void clearUndoHistory()     { clear(); }

    /** 2 or more undo entries. No lock. */
    bool canUndo() const noexcept               { return undoCount.load() >= 2; }
    /** A redo entry. No lock. */
    bool canRedo() const noexcept               { return redoCount.load() > 0; }

    /** The undo list is not empty, read under the lock. */
    bool hasUndoHistory() const
    {
        const juce::ScopedLock sl (lock);
        return ! undoList.isEmpty();
    }

    int getUndoCount() const                    { const juce::ScopedLock sl (lock); return undoList.size(); }
    int getRedoCount() const                    { const juce::ScopedLock sl (lock); return redoList.size(); }
    bool isEnabled() const                      { const juce::ScopedLock sl (lock); return enabled; }
    int getLimit() const noexcept               { return limit; }

    /** The history's lock, for a caller that reads several answers as one. */
    juce::CriticalSection& getLock() const noexcept   { return lock; }

private:
    juce::OwnedArray<T>& listOf (List list) noexcept   { return list == List::undo ? undoList : redoList; }

    void emptyList (juce::OwnedArray<T>& entries)
    {
        entries.clear();
        updateCounts();
    }

    void updateCounts() noexcept
    {
        undoCount = undoList.size();
        redoCount = redoList.size();
    }

    MementoOriginator<T>* const originator;
    const int limit;
    juce::OwnedArray<T> undoList, redoList;
    bool enabled = false;
    std::atomic<int> undoCount { 0 }, redoCount { 0 };
    mutable juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MementoCareTaker)
};
} // namespace T913
