#pragma once

namespace T913
{
/** Told when a device arrives or goes away. The controller implements it; the notice only marks
    a rescan as pending, which the controller's timer carries out later. Message thread. */
class DevConnectionListener
{
public:
    virtual ~DevConnectionListener() = default;
    virtual void deviceChanged() = 0;
};
} // namespace T913
