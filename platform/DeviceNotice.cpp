/*
 * Notices devices coming and going by polling, and passes this on to listeners. One shared
 * DeviceNoticeSource compares the current MIDI port names and USB devices with those of the last
 * poll and raises removal and arrival notices for the differences. A DevConnection registers with
 * that source, sets what it watches, filters the notices and calls its own listener. The source is
 * created by the first connection and deleted when the last listener leaves.
 */
#include "platform/DeviceNotice.h"

#include <algorithm>

namespace T913
{
namespace
{
// Null until first asked for and again after deletion, so a later connection starts with a fresh
// source that has no listeners or watches.
DeviceNoticeSource* instance = nullptr;   // message thread only
} // namespace

DeviceNoticeSource* DeviceNoticeSource::getInstance()
{
    if (instance == nullptr)
        instance = new DeviceNoticeSource();
    return instance;
}

DeviceNoticeSource* DeviceNoticeSource::getInstanceWithoutCreating() noexcept
{
    return instance;
}

void DeviceNoticeSource::deleteInstance()
{
    delete instance;
    instance = nullptr;
}

DeviceNoticeSource::~DeviceNoticeSource()
{
    stopTimer();
}

//==============================================================================
void DeviceNoticeSource::addListener (DeviceNoticeListener* listener)
{
    const juce::ScopedLock hold (lock);
    listeners.addIfNotAlreadyThere (listener);
}

void DeviceNoticeSource::removeListener (DeviceNoticeListener* listener)
{
    const juce::ScopedLock hold (lock);
    listeners.removeFirstMatchingValue (listener);
}

int DeviceNoticeSource::getNumListeners() const
{
    const juce::ScopedLock hold (lock);
    return listeners.size();
}

void DeviceNoticeSource::raiseNotice (const DeviceNotice& notice)
{
    // Held while listeners run. The lock is re-entrant, so a listener may add or remove listeners
    // from inside its call, while other threads wait until the round is over.
    const juce::ScopedLock hold (lock);

    // Running backwards means that a listener removing itself does not make the loop skip another
    // one.
    for (int i = listeners.size(); --i >= 0;)
    {
        listeners.getUnchecked (i)->handleDeviceNotice (notice);
        // With five listeners, if the call at index 4 removes three, the size is 2, i becomes 2
        // and the next call goes to index 1.
        i = juce::jmin (i, listeners.size());   // the call may have removed listeners
    }
}

//==============================================================================
void DeviceNoticeSource::watchPorts (MidiPortBackend* ports)
{
    watched = ports;
    // The current names become the baseline, so ports already present raise no arrival. A new
    // watch replaces the one before it, and the pointer is not owned: it must stay valid until the
    // watch is changed or stopped.
    lastNames = ports != nullptr ? ports->getCurrentPortNames() : juce::StringArray();
    updateTimer();
}

void DeviceNoticeSource::watchUsbDevices (const platform::UsbDeviceScan* scan)
{
    watchedUsb = scan;
    // As with the ports, devices present now are the baseline and raise no notice.
    lastUsbDevices = scan != nullptr ? scan->getPresentDevices() : std::vector<platform::UsbDevice>();
    updateTimer();
}

void DeviceNoticeSource::updateTimer()
{
    // Both watches share one timer, which stops when neither is left. Starting it while it runs
    // begins the period anew.
    if (watched == nullptr && watchedUsb == nullptr)
        stopTimer();
    else
        startTimer (pollPeriodMs);
}

void DeviceNoticeSource::setPollPeriodMs (int periodMs)
{
    // A period of zero or less becomes 1 ms. A running timer is restarted to take the new period;
    // a stopped one uses it when the next watch begins.
    pollPeriodMs = juce::jmax (1, periodMs);
    if (isTimerRunning())
        startTimer (pollPeriodMs);
}

void DeviceNoticeSource::pollNow()
{
    pollPorts();
    pollUsbDevices();
}

void DeviceNoticeSource::pollPorts()
{
    if (watched == nullptr)
        return;

    auto names = watched->getCurrentPortNames();
    // The comparison depends on order. Names that were merely reordered get past it, but the
    // counting below then finds no difference and raises nothing.
    if (names == lastNames)
        return;

    // One name may stand for several ports (two pedals of one model): counted, not just looked up.
    auto remaining = lastNames;
    // Each current name strikes one equal name off the old list. From A A B to A C, one A is
    // struck off, C counts as arrived, and A B remain as removed. That gives one removal and one
    // arrival notice, however many ports changed.
    bool arrived = false;
    for (auto& name : names)
    {
        const int at = remaining.indexOf (name);
        if (at >= 0)
            remaining.remove (at);
        else
            arrived = true;
    }
    const bool removed = ! remaining.isEmpty();
    // Stored before the notices go out, so a listener that polls again from inside its call does
    // not get the same change twice.
    lastNames = std::move (names);

    if (removed)
        raiseNotice ({ DeviceNotice::Change::removal, DeviceNotice::kDeviceInterface });
    if (arrived)
        raiseNotice ({ DeviceNotice::Change::arrival, DeviceNotice::kDeviceInterface });
}

void DeviceNoticeSource::pollUsbDevices()
{
    if (watchedUsb == nullptr)
        return;

    auto devices = watchedUsb->getPresentDevices();
    if (devices == lastUsbDevices)
        return;

    const auto contains = [] (const std::vector<platform::UsbDevice>& list, const platform::UsbDevice& device)
    {
        return std::find (list.begin(), list.end(), device) != list.end();
    };
    // Unlike the ports, this counts devices and raises one notice for each: from X Y to Y Z W
    // there is one removal and then two arrivals. A mere change of order counts as zero for both.
    int removed = 0, arrived = 0;
    for (const auto& device : lastUsbDevices)
        removed += contains (devices, device) ? 0 : 1;
    for (const auto& device : devices)
        arrived += contains (lastUsbDevices, device) ? 0 : 1;
    lastUsbDevices = std::move (devices);

    // A listener may stop the watch from inside its call: the counts were taken before.
    for (int i = 0; i < removed; ++i)
        raiseNotice ({ DeviceNotice::Change::removal, DeviceNotice::kDeviceInterface });
    for (int i = 0; i < arrived; ++i)
        raiseNotice ({ DeviceNotice::Change::arrival, DeviceNotice::kDeviceInterface });
}

//==============================================================================
DevConnection::DevConnection (DevConnectionListener* listenerToUse, MidiPortBackend* portsToWatch, Counts countsToUse,
                              const platform::UsbDeviceScan* usbDevicesToWatch)
    : listener (listenerToUse), ports (portsToWatch), counts (countsToUse), usbDevices (usbDevicesToWatch)
{
    // Creates the source if this is the first connection. Passing null for ports or USB devices
    // leaves whatever is being watched there as it is.
    auto* source = DeviceNoticeSource::getInstance();
    source->addListener (this);
    if (ports != nullptr)
        source->watchPorts (ports);
    if (usbDevices != nullptr)
        source->watchUsbDevices (usbDevices);
}

DevConnection::~DevConnection()
{
    // Asked for without creating, so that destroying a connection after the source has gone does
    // not bring a new one to life.
    auto* source = DeviceNoticeSource::getInstanceWithoutCreating();
    if (source == nullptr)
        return;

    source->removeListener (this);
    // The watch is ended if it is still on this connection's ports; one that a later connection
    // has put in its place is left running.
    if (ports != nullptr && source->getWatchedPorts() == ports)
        source->watchPorts (nullptr);
    if (usbDevices != nullptr && source->getWatchedUsbDevices() == usbDevices)
        source->watchUsbDevices (nullptr);

    // Another watch may still listen: the source stays for it.
    if (source->getNumListeners() == 0)
        DeviceNoticeSource::deleteInstance();
}

void DevConnection::handleDeviceNotice (const DeviceNotice& notice)
{
    if (listener == nullptr)
        return;

    // Unless every notice is wanted, a notice counts when it is an arrival or removal of the
    // device interface type. The listener learns just that something changed, not what.
    const bool counted = counts == Counts::everyNotice
                      || (notice.change != DeviceNotice::Change::other && notice.deviceType == DeviceNotice::kDeviceInterface);
    if (counted)
        listener->deviceChanged();
}
} // namespace T913
