#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace T913
{
class NetListItem;
class TypeUI;

/** Six numbers taken from a unit's type library when the unit is stored (the first two entries
    of each of its three integer lists, 0 where a list is shorter); kept beside the unit. */
class FxState
{
public:
    explicit FxState (const NetListItem& library);
    virtual ~FxState() = default;

    int values[6] {};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxState)
};

/** The list of unit panels of a chain, one per entry, with their state records. An entry may be
    empty (null): units stay at the index of their entry.

    The chain does not own the panels: it holds one reference on each panel's type library
    (which deletes itself, and its panel, at its last release). Every change of the list is made
    under the unit lock; the drawing thread holds it while it draws or hit-tests, the message
    thread while it handles the mouse over units, reloads and applies received changes. Lock
    order: the drawing thread's blit lock, then its drawing lock, then this unit lock; a chain's
    own chain lock comes before this one. */
class FxChain
{
public:
    FxChain();
    virtual ~FxChain();

    /** Releases every unit and deletes every state, from the last entry to the first. */
    void clear();
    int getCount() const;
    /** The unit of an entry; null for an empty entry or one outside the list. */
    TypeUI* getItem (int entry) const;
    /** Replaces the unit and state of an existing entry (0 <= entry < count, unit not null). */
    void setItem (int entry, TypeUI* unit, std::unique_ptr<FxState> state);
    /** Retains the unit and appends it with its state. */
    void append (TypeUI* unit, std::unique_ptr<FxState> state);
    /** Appends empty entries until the list holds `count`. */
    void padTo (int count);

    juce::CriticalSection& getUnitLock() const noexcept   { return unitLock; }

    /** Counts every unit that left the list (replaced by setItem or dropped by clear): a holder
        of a unit pointer that sees the count move may hold a freed panel. */
    juce::uint32 getDepartures() const;

private:
    mutable juce::CriticalSection unitLock;
    juce::uint32 departures = 0;   // unit lock
    juce::Array<TypeUI*> units;
    juce::OwnedArray<FxState> states;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxChain)
};
} // namespace T913
