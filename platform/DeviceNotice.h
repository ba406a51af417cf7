#pragma once

#include "platform/MidiPorts.h"
#include "platform/UsbDevices.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <vector>

// The system's notices that devices came or went, and the watch that turns them into one call.
// The source is a message-thread poll of the MIDI port names and, for the launcher, of the USB
// device list (the system gives no push notice here); tests raise notices of their own through
// the same path.
namespace T913
{
/** One notice of a device arriving or going away, or of some other device event. */
struct DeviceNotice
{
    enum class Change { arrival, removal, other };

    /** What the notice is about. */
    static constexpr int kVolume = 2;
    static constexpr int kPort = 3;
    static constexpr int kDeviceInterface = 5;

    Change change = Change::other;
    int deviceType = kDeviceInterface;
};

/** Receives every notice of the source it is added to. Message thread. */
class DeviceNoticeListener
{
public:
    virtual ~DeviceNoticeListener() = default;
    virtual void handleDeviceNotice (const DeviceNotice& notice) = 0;
};

/** The process's one source of device notices, created on the first getInstance and deleted by
    deleteInstance (both on the message thread, no lock). While it watches a set of ports it polls
    their current names every pollPeriodMs and raises an arrival notice when names appeared and a
    removal notice when names went, for device interfaces. While it watches a USB device list it
    polls that at the same period and raises one notice per device that went (removal) and per
    device that came (arrival). The listener list is guarded by a lock: a listener may add or
    remove listeners (itself included) from inside its call. */
class DeviceNoticeSource : private juce::Timer
{
public:
    static constexpr int kDefaultPollPeriodMs = 1000;

    static DeviceNoticeSource* getInstance();
    static void deleteInstance();
    /** The instance, or null when none exists. */
    static DeviceNoticeSource* getInstanceWithoutCreating() noexcept;

    /** Appended unless already present. */
    void addListener (DeviceNoticeListener* listener);
    /** The first equal entry is removed. */
    void removeListener (DeviceNoticeListener* listener);
    int getNumListeners() const;

    /** The ports whose names are polled (not owned; they must outlive the watch or be replaced
        first); null stops the poll. The names as they are now are the starting point. */
    void watchPorts (MidiPortBackend* ports);
    MidiPortBackend* getWatchedPorts() const noexcept          { return watched; }
    void setPollPeriodMs (int periodMs);

    /** The USB device list that is polled (not owned; it must outlive the watch or be replaced
        first); null stops that poll. The devices present now are the starting point. */
    void watchUsbDevices (const platform::UsbDeviceScan* scan);
    const platform::UsbDeviceScan* getWatchedUsbDevices() const noexcept   { return watchedUsb; }

    /** Compares the watched names and USB devices with the last ones and raises what changed.
        The timer calls it; tests may too. */
    void pollNow();

    /** Delivers a notice to every listener, from the last to the first; after each call the
        position is clamped to the list as it is then. The poll's own path, and the test hook. */
    void raiseNotice (const DeviceNotice& notice);

private:
    DeviceNoticeSource() = default;
    ~DeviceNoticeSource() override;
    void timerCallback() override                               { pollNow(); }
    void pollPorts();
    void pollUsbDevices();
    void updateTimer();

    juce::CriticalSection lock;
    juce::Array<DeviceNoticeListener*> listeners;
    MidiPortBackend* watched = nullptr;
    juce::StringArray lastNames;
    const platform::UsbDeviceScan* watchedUsb = nullptr;
    std::vector<platform::UsbDevice> lastUsbDevices;
    int pollPeriodMs = kDefaultPollPeriodMs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceNoticeSource)
};

/** Told when a device arrives or goes away. The controller implements it (the notice only marks a
    rescan as pending, which its timer carries out later); the launcher counts pedals on it.
    Message thread. */
class DevConnectionListener
{
public:
    virtual ~DevConnectionListener() = default;
    virtual void deviceChanged() = 0;
};

/** The watch: listens to the notice source from construction to destruction and calls its
    listener for the notices that count. In the editor those are arrivals and removals of device
    interfaces; the launcher counts every notice. */
class DevConnection : public DeviceNoticeListener
{
public:
    enum class Counts { deviceInterfaceChanges, everyNotice };

    /** The listener is not owned. With ports, the source polls them (see watchPorts); with a
        USB device list (not owned, it must outlive the watch), the source polls that too (see
        watchUsbDevices). */
    explicit DevConnection (DevConnectionListener* listener, MidiPortBackend* ports = nullptr,
                            Counts counts = Counts::deviceInterfaceChanges,
                            const platform::UsbDeviceScan* usbDevices = nullptr);
    /** Removes itself; the source goes with its last listener. */
    ~DevConnection() override;

    void handleDeviceNotice (const DeviceNotice& notice) override;

private:
    DevConnectionListener* listener;
    MidiPortBackend* ports;
    Counts counts;
    const platform::UsbDeviceScan* usbDevices;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DevConnection)
};
} // namespace T913
