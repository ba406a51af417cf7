#pragma once

#include "controller/ControllerServices.h"
#include "platform/DeviceNotice.h"

namespace T913
{
/** The controller's device watch when the services bring none: the arrival watch on the
    controller's own MIDI ports. Message thread. */
class PortDeviceWatch : public DeviceChangeWatch
{
public:
    PortDeviceWatch (DevConnectionListener& listener, MidiPortBackend& ports) : connection (&listener, &ports) {}

private:
    DevConnection connection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PortDeviceWatch)
};
} // namespace T913
