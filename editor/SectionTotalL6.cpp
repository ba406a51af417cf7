/*
 * Adds a second knob, the balance, to the patch level panel it inherits. Nearly every override
 * does the balance knob's share and passes the same call to SectionTotalR6, so both knobs are
 * drawn, refreshed and fed from one chain of calls. Move, press, drag and release are dropped
 * while isUiBusy() holds, and a press goes to just one of the two knobs.
 */
#include "editor/SectionTotalL6.h"

#include "base/ControllerCommands.h"

namespace T913
{
SectionTotalL6::SectionTotalL6 (InstController* c) : SectionTotalR6 (c)
{
    // The base constructor has already called configure with the R6 values; this later call gives
    // the L6 ones.
    configure ({ 0x040, "L6_PatchLv", 3, 0, 3, 2, 120, "TotalPanel_L6" });
    level.bounds = { 34, 19, 36, 36 };
    storePosition = { 35, 117 };
    balance.bounds = { 34, 68, 36, 36 };
    balance.gridModule = 3;
    balance.gridParam = 7;
    balance.pedalModule = 3;
    balance.pedalParam = 10;
    balance.maximum = 100;
}

SectionTotalL6::~SectionTotalL6()
{
    hideTooltip (balance);
}

void SectionTotalL6::createControls()
{
    SectionTotalR6::createControls();
    createKnob (balance);
}

void SectionTotalL6::layoutPanel()
{
    SectionTotalR6::layoutPanel();
    // Without a control the rectangle still counts, because the mouse handlers test against
    // balance.bounds.
    if (balance.control != nullptr)
        balance.control->setBounds (balance.bounds);
}

void SectionTotalL6::refreshFromPatch()
{
    refreshKnob (balance);
    SectionTotalR6::refreshFromPatch();
}

void SectionTotalL6::handleDeviceEvent (const MidiRecvEv& event)
{
    knobDeviceEvent (balance, event);
    SectionTotalR6::handleDeviceEvent (event);
}

juce::String SectionTotalL6::tooltipTextOf (const PanelKnob& k) const
{
    // Knobs are told apart by address, so k must be the member itself and not a copy.
    if (&k != &balance)
        return SectionTotalR6::tooltipTextOf (k);
    return valueTooltipText ("Editor/Total/Balance", k.value.load());
}

void SectionTotalL6::paint (juce::Graphics& g)
{
    SectionTotalR6::paint (g);
    paintKnob (balance, g);
}

//==============================================================================
// Each handler gives the balance knob its share first, then the patch level its own.
void SectionTotalL6::mouseMove (const juce::MouseEvent& e)
{
    if (isUiBusy())
        return;
    lastMouse = e.getPosition();
    knobMouseMove (balance, lastMouse);
    SectionTotalR6::mouseMove (e);
}

void SectionTotalL6::mouseExit (const juce::MouseEvent& e)
{
    SectionTotalR6::mouseExit (e);
    hideTooltip (balance);
}

void SectionTotalL6::mouseDown (const juce::MouseEvent& e)
{
    if (isUiBusy())
        return;
    if (isInKnobArea (balance.bounds, e.getPosition()))
    {
        // Drags are offered to both knobs, so a press on one clears the other's pressed flag.
        level.pressed = false;
        knobMouseDown (balance, e);
    }
    else
    {
        balance.pressed = false;
        SectionTotalR6::mouseDown (e);
    }
}

void SectionTotalL6::mouseDrag (const juce::MouseEvent& e)
{
    if (isUiBusy())
        return;
    knobMouseDrag (balance, e);
    SectionTotalR6::mouseDrag (e);
}

void SectionTotalL6::mouseUp (const juce::MouseEvent& e)
{
    if (isUiBusy())
        return;
    // The balance knob hears of every release that gets this far, inside or not; the base class
    // gets those outside the balance area.
    const bool inBalance = isInKnobArea (balance.bounds, e.getPosition());
    if (! inBalance)
        SectionTotalR6::mouseUp (e);
    knobMouseUp (balance, e, inBalance);
}
} // namespace T913
