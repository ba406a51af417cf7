#pragma once

// The listener of the device-arrival watch lives with the watch, which the launcher shares.
#include "platform/DeviceNotice.h"
