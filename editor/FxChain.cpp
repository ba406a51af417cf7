/*
 * Keeps two parallel lists, units and their state records, at the same length under one lock, so
 * an index means the same entry in both. Units are retained on the way in and released on the way
 * out. A unit that leaves bumps a counter, so code holding a pointer can tell that the list has
 * changed underneath it.
 */
#include "editor/FxChain.h"

#include "editor/TypeUI.h"
#include "typelib/NetListItem.h"

namespace T913
{
FxState::FxState (const NetListItem& library)
{
    // The lists are flattened row by row: list 1, item 0 lands in values[2].
    for (int list = 0; list < 3; ++list)
        for (int i = 0; i < 2; ++i)
            values[list * 2 + i] = library.stateLists[list][i];   // juce::Array gives 0 past its end
}

FxChain::FxChain() = default;

FxChain::~FxChain()
{
    clear();
}

void FxChain::clear()
{
    const juce::ScopedLock hold (unitLock);
    for (int i = units.size(); --i >= 0;)
    {
        if (auto* u = units.getUnchecked (i))
        {
            u->release();
            ++departures;
        }
        units.remove (i);
        states.remove (i);
    }
}

int FxChain::getCount() const
{
    const juce::ScopedLock hold (unitLock);
    return units.size();
}

juce::uint32 FxChain::getDepartures() const
{
    const juce::ScopedLock hold (unitLock);
    return departures;
}

TypeUI* FxChain::getItem (int entry) const
{
    const juce::ScopedLock hold (unitLock);
    return units[entry];
}

void FxChain::setItem (int entry, TypeUI* unit, std::unique_ptr<FxState> state)
{
    const juce::ScopedLock hold (unitLock);
    if (unit == nullptr || ! juce::isPositiveAndBelow (entry, units.size()))
        return;
    // Retaining first matters when a unit replaces itself: the release below could otherwise drop
    // its last reference.
    unit->addRef();
    if (auto* old = units.getUnchecked (entry))
    {
        if (old != unit)
            ++departures;
        old->release();
    }
    units.set (entry, unit);
    states.set (entry, state.release(), true);
}

void FxChain::append (TypeUI* unit, std::unique_ptr<FxState> state)
{
    const juce::ScopedLock hold (unitLock);
    if (unit != nullptr)
        unit->addRef();
    units.add (unit);
    states.add (state.release());
}

void FxChain::padTo (int count)
{
    const juce::ScopedLock hold (unitLock);
    while (units.size() < count)
    {
        units.add (nullptr);
        states.add (nullptr);
    }
}
} // namespace T913
