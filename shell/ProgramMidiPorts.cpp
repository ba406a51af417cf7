/*
 * Fills the emulated ports from the environment, then joins them behind the system's.
 */
#include "shell/ProgramMidiPorts.h"

namespace T913
{
ProgramMidiPorts::ProgramMidiPorts()
    : pedals (createEmulatedPedalsFromEnvironment (emulatedPorts)),
      combined (systemPorts, emulatedPorts)
{
}

ProgramMidiPorts::~ProgramMidiPorts() = default;
} // namespace T913
