#include "controller/InstController.h"

#include "base/ModelTables.h"
#include "base/ControllerCommands.h"
#include "base/Timeouts.h"

#include <algorithm>
#include <tuple>

// Pedals plugged in and out while the editor runs: the timer that waits for the notices to
// settle, the rescan until the list of pedals is stable, the rebuild of the device list and the
// Device menu's disconnect. Everything here runs on the message thread.
namespace T913
{
namespace
{
std::vector<juce::uint32> sortedFlags (std::vector<juce::uint32> flags)
{
    std::sort (flags.begin(), flags.end());
    return flags;
}

bool twoShareAModel (const std::vector<juce::uint32>& flags)
{
    for (size_t i = 0; i < flags.size(); ++i)
        for (size_t j = i + 1; j < flags.size(); ++j)
            if (shareModel (flags[i], flags[j]))
                return true;
    return false;
}

/** The first position at which the two sorted lists hold values of no common model; the last
    position of `longer` when every shared position matches. */
size_t firstDifference (const std::vector<juce::uint32>& longer, const std::vector<juce::uint32>& shorter)
{
    for (size_t k = 0; k < std::min (longer.size(), shorter.size()); ++k)
        if ((longer[k] & shorter[k]) == 0)
            return k;
    return longer.size() - 1;
}

int firstOfModel (const std::vector<juce::uint32>& flags, juce::uint32 model)
{
    for (size_t c = 0; c < flags.size(); ++c)
        if ((flags[c] & model) != 0)
            return (int) c;
    return -1;
}

/** The connections of `old` whose pedal `now` no longer holds, when every pedal of `now` was in
    `old` and no two pedals of `old` share a model (so each one is told apart by its model);
    empty otherwise. */
std::vector<int> connectionsGone (const std::vector<juce::uint32>& old, const std::vector<juce::uint32>& now)
{
    if (twoShareAModel (old))
        return {};
    for (auto flags : now)
        if (firstOfModel (old, flags) == -1)
            return {};

    std::vector<int> gone;
    for (size_t c = 0; c < old.size(); ++c)
        if (firstOfModel (now, old[c]) == -1)
            gone.push_back ((int) c);
    return gone;
}
} // namespace

//==============================================================================
void InstController::timerCallback()
{
    // A rescan in progress has its own timer; a restart of this one meanwhile waits for its end.
    if (rescan != nullptr)
        return;

    if (currentDataManager != nullptr && currentDataManager->getNumConnections() > 0)
        command (kRequestModeWord, 0, 0, 0, nullptr);

    if (! deviceChangePending.load() || suppressDeviceChange.load())
        return;

    const auto elapsed = (juce::Time::getCurrentTime() - deviceChangeTime).inMilliseconds();
    const bool boxOpen = dialogs != nullptr && dialogs->isBoxOrChooserOpen();

    // Otherwise the notice stays pending for a later tick.
    if (elapsed > Timeouts::get().deviceChangeSettleMs.load() && ! boxOpen && ! isSelfUpdateBusy())
    {
        deviceChangePending = false;
        rescanDevicesUntilStable();
    }
}

bool InstController::isSelfUpdateBusy() const
{
    auto* updater = selfUpdateView.load();
    return updater != nullptr && updater->isBusy();
}

std::vector<juce::uint32> InstController::connectionModelFlags() const
{
    std::vector<juce::uint32> flags;
    if (currentDataManager != nullptr)
        for (int c = 0; c < currentDataManager->getNumConnections(); ++c)
            flags.push_back (currentDataManager->getConnectionModelFlags (c));
    return flags;
}

//==============================================================================
std::vector<InstController::PedalEnabledFlag> InstController::captureEnabledFlags() const
{
    std::vector<PedalEnabledFlag> flags;
    if (currentDataManager == nullptr)
        return flags;

    for (int c = 0; c < currentDataManager->getNumConnections(); ++c)
        if (auto* connection = currentDataManager->getConnection (c))
            flags.push_back ({ connection->getModelFlags(),
                               connection->getOutput() != nullptr ? connection->getOutput()->getName() : juce::String(),
                               connection->getInput() != nullptr ? connection->getInput()->getName() : juce::String(),
                               currentDataManager->isConnectionEnabled (c) });
    return flags;
}

void InstController::restoreEnabledFlags (const std::vector<PedalEnabledFlag>& before)
{
    if (currentDataManager == nullptr)
        return;

    // The scan lists pedals in the system's order, which moves when one is plugged in ahead of
    // others: each flag follows its pedal, and a pedal not seen before is switched on.
    std::vector<bool> used (before.size(), false);
    currentDataManager->clearEnabled();

    for (int c = 0; c < currentDataManager->getNumConnections(); ++c)
    {
        auto* connection = currentDataManager->getConnection (c);
        bool enabled = true;

        for (size_t k = 0; k < before.size() && connection != nullptr; ++k)
        {
            auto& old = before[k];
            if (! used[k] && old.modelFlags == connection->getModelFlags()
                && old.output == (connection->getOutput() != nullptr ? connection->getOutput()->getName() : juce::String())
                && old.input == (connection->getInput() != nullptr ? connection->getInput()->getName() : juce::String()))
            {
                used[k] = true;
                enabled = old.enabled;
                break;
            }
        }
        currentDataManager->appendEnabled (enabled);
    }
}

//==============================================================================
void InstController::rescanDevicesUntilStable()
{
    if (currentDataManager == nullptr || rescan != nullptr)
        return;

    stopTimer();
    rescan = std::make_unique<Rescan>();
    rescan->old = connectionModelFlags();
    rescan->oldSorted = sortedFlags (rescan->old);
    rescan->startMs = juce::Time::getMillisecondCounter();
    rescanRunning = true;
    continueRescan();
}

void InstController::continueRescan()
{
    if (rescan == nullptr || currentDataManager == nullptr)
        return;

    auto& timeouts = Timeouts::get();

    // A box opened between two scans is left alone: the next scan waits until it has closed.
    if (dialogs != nullptr && dialogs->isBoxOrChooserOpen())
    {
        rescanTimer.startTimer (timeouts.rescanRetryMs.load());
        return;
    }

    rescanPorts();
    const auto now = connectionModelFlags();
    const int d = (int) now.size() - (int) rescan->old.size();

    if (d >= -1 && d <= 1)
    {
        finishRescan (*rescan, now, false);
        return;
    }

    // More than one pedal came or went (a hub): once two scans in a row agree, the list is
    // what the ports hold and is rebuilt from it, with no box.
    const auto nowSorted = sortedFlags (now);
    if (rescan->hasLastUnsettled && rescan->lastUnsettled == nowSorted)
    {
        finishRescan (*rescan, now, false);
        return;
    }

    // The pause before the next scan; the list that never agrees gives up at the limit.
    const auto elapsed = (int) (juce::Time::getMillisecondCounter() - rescan->startMs);
    if (elapsed + timeouts.rescanRetryMs.load() >= timeouts.rescanLimitMs.load())
    {
        finishRescan (*rescan, now, true);
        return;
    }

    rescan->lastUnsettled = nowSorted;
    rescan->hasLastUnsettled = true;
    rescanTimer.startTimer (timeouts.rescanRetryMs.load());
}

void InstController::finishRescan (const Rescan& state, const std::vector<juce::uint32>& now, bool timedOut)
{
    auto& manager = *currentDataManager;
    const auto& old = state.old;
    const auto& oldSorted = state.oldSorted;
    const auto nowSorted = sortedFlags (now);
    const int d = (int) now.size() - (int) old.size();

    if (timedOut)
    {
        if (! isSelfUpdateBusy())
        {
            releaseMidiOutput();
            if (dialogs != nullptr)
                dialogs->showMidiCommunicationError();
        }
        if (d < -1 || d > 1)
            rebuildDeviceList();
    }
    else if (d < -1)
    {
        // A hub pulled out: the pedals still there keep their entries, tabs and areas read, as
        // when one pedal goes. The list is rebuilt only when the ones that went cannot be told
        // apart from those that stayed.
        const auto gone = connectionsGone (old, now);
        if (gone.size() == old.size() - now.size() && ! isSelfUpdateBusy())
            removeEntriesOfConnections (gone);
        else
            rebuildDeviceList();
    }
    else if (d > 1)
    {
        rebuildDeviceList();
    }
    else if (d == 1)
    {
        const int c = firstOfModel (now, nowSorted[firstDifference (nowSorted, oldSorted)]);

        if (twoShareAModel (now))
            rebuildDeviceList();
        else if (c >= 0)
        {
            // The new pedal's flag is on already (restoreEnabledFlags).
            manager.assignConnections();
            manager.reconnectCurrent();
            applyDeviceEnable (c, 1, true);
            manager.addDevice (3, now[(size_t) c], c);
        }
    }
    else if (d == 0)
    {
        if (twoShareAModel (now))
            rebuildDeviceList();
        else
        {
            manager.assignConnections();
            manager.reconnectCurrent();
        }
    }
    else if (! isSelfUpdateBusy())
    {
        if (twoShareAModel (now))
            rebuildDeviceList();
        else
        {
            // The entries still name the connections of the list before the scan.
            const int c = firstOfModel (old, oldSorted[firstDifference (oldSorted, nowSorted)]);

            removeEntriesOfConnections (c != -1 ? std::vector<int> { c } : std::vector<int>());
        }
    }

    rescan.reset();
    rescanRunning = false;
    startTimer (Timeouts::get().timerPeriodMs.load());
}

void InstController::removeEntriesOfConnections (const std::vector<int>& gone)
{
    auto& manager = *currentDataManager;

    // The entries still name the connections of the list before the scan; each removal assigns
    // the others to the new list, so they are found by id.
    std::vector<std::pair<int, int>> entries;   // id, old connection
    for (int c : gone)
        if (auto* entry = manager.getEntry (manager.indexOfConnection (c)))
            entries.emplace_back (entry->getId(), c);

    releaseMidiOutput();
    for (auto [id, c] : entries)
    {
        const int index = manager.indexOfId (id);
        if (index < 0)
            continue;
        if (manager.getEntry (index) == manager.getCurrent())
            manager.removeCurrentDevice (3, c, false);
        else
            manager.removeAt (index, 3, c, false);
    }

    manager.assignConnections();
    manager.reconnectCurrent();
    postUpdate (UiMask::kTree);
}

//==============================================================================
void InstController::rebuildDeviceList()
{
    if (currentDataManager == nullptr)
        return;

    auto& manager = *currentDataManager;
    manager.removeAll();
    manager.clearEnabled();

    if (manager.getNumConnections() == 0)
        return;

    manager.appendEnabledForEveryConnection();
    for (int c = 0; c < manager.getNumConnections(); ++c)
    {
        manager.addDevice (3, manager.getConnectionModelFlags (c), c);
        applyDeviceEnable (c, 1, true);
    }
}

void InstController::showDeviceListUpdateErrorAndRebuild()
{
    if (dialogs != nullptr)
        dialogs->showDeviceListUpdateError();
    rebuildDeviceList();
}

bool InstController::disconnectDevices()
{
    if (currentDataManager == nullptr || command (kShowDialog, 4, 0, 0, nullptr) != 1)
        return true;

    // The start-up list is sorted by model, the scan keeps the system's order: the list is the
    // same when it holds the same pedals on the same ports, in any order.
    const auto pedalsOf = [] (const std::vector<PedalEnabledFlag>& connections)
    {
        std::vector<std::tuple<juce::uint32, juce::String, juce::String>> pedals;
        for (auto& c : connections)
            pedals.emplace_back (c.modelFlags, c.output, c.input);
        std::sort (pedals.begin(), pedals.end());
        return pedals;
    };

    auto& manager = *currentDataManager;
    const auto old = pedalsOf (captureEnabledFlags());
    rescanPorts();
    if (pedalsOf (captureEnabledFlags()) != old)
    {
        showDeviceListUpdateErrorAndRebuild();
        return false;
    }
    // The entries follow their pedals into the scan's order.
    manager.assignConnections();

    for (int c = 0; c < manager.getNumEnabledFlags(); ++c)
    {
        manager.setConnectionEnabled (c, false);
        applyDeviceEnable (c, 1, false);
        releaseDevice (c);

        if (manager.isCurrentConnection (c))
            manager.removeCurrentDevice (0, -1, true);
        else
            manager.removeDeviceOfConnection (c, 0, -1, true);
    }
    return true;
}
} // namespace T913
