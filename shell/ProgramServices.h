#pragma once

#include "shell/MainWindowServices.h"
#include "controller/ControllerServices.h"

#include <memory>

namespace T913
{
class ViewStrategyFactory;

/** The program's composition root: every service the editor runs with is built here, one function
    per family, and handed down to the main window and through it to the controller. Nothing else
    in the program fills in services.

    The application object makes one at start, before the main window, and deletes it after the
    window (and with it the controller) is gone: the ports and the view strategies it owns outlive
    everything that uses them. Message thread.
*/
class ProgramServices
{
public:
    /** Sets the program's waits and builds the long-lived pieces: the ports, the view strategies
        and the settings' window-position source. */
    ProgramServices();
    /** Removes what it installed. */
    ~ProgramServices();

    /** What the main window is built with; its controller gets makeControllerServices(). */
    MainWindowServices makeMainWindowServices();

    /** What the controller is built with. */
    ControllerServices makeControllerServices();

    MidiPortBackend& getPorts() noexcept                     { return *ports; }

private:
    /** The program's waits: the defaults of Timeouts. */
    static void setProgramTimeouts();
    /** The system's MIDI devices, followed by the emulated pedals that TWEAKPASS_EMULATED_PEDALS
        names. */
    static std::unique_ptr<MidiPortBackend> makePorts();
    /** The patch views' per-model strategies, installed for the core's model policies while the
        services live. */
    static std::unique_ptr<ViewStrategyFactory> makeViewStrategies();
    /** The settings keep the main window's last position when they are saved at exit. */
    static void installWindowPositionSource();

    std::unique_ptr<MidiPortBackend> ports;
    std::unique_ptr<ViewStrategyFactory> viewStrategies;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramServices)
};
} // namespace T913
