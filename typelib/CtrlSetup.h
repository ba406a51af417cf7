#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace T913
{
/** One hit area of a control, relative to the control rectangle. */
struct CtrlCollisionArea
{
    bool isCircle = false;        // shape "Circle"; anything else is a rectangle
    int radius = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

/** Everything a "Ctrl" element of a layout says about its drawn control, read and bounded, with
    the parameter values that setting the control up gave it. The drawn control is built from this
    record; building it is not this library's business.

    Values from the file are bounded here so that no control divides by zero, loops or indexes
    outside: sizes are never negative, "Max" below 1 keeps the control's own frame count,
    "DragRangeNormal" and "ShiftPixelStep" of 0 or less take their defaults (50 and 1). */
struct CtrlSetup
{
    int index = 0;                // "index": the control's number
    int prm = -1;                 // parameter 0..15, -1 for none
    int prm2 = -1;                // second parameter 0..15, -1 for none
    juce::String type;            // the control word; exact, case counts
    juce::String img;             // image name prefix: frame k is img + "%02d"
    int maxFrames = -1;           // "Max"; -1 keeps the control kind's own frame count
    int x = 0, y = 0, width = 0, height = 0;
    int centreX = 0, centreY = 0;
    bool subCtrl = false;
    bool tooltipDisabled = false;
    bool resetOnCtrlClick = false;
    int dragRangeNormal = 50;     // knob: pixels of vertical drag for the whole range
    int shiftPixelStep = 1;       // knob: pixels per step in fine mode
    bool onIfNotMin = false;      // LED
    bool notChangeImgByMouseDown = false;   // push key
    int sliderThumbWidth = 0, sliderThumbHeight = 0;
    int paramOfIndex = 0;         // toggle LED / toggle switch: value at which it is lit
    int delta = 0;                // increment key: amount per click
    std::vector<CtrlCollisionArea> collisionAreas;

    // Values from the type library after the set-up.
    int maximum = 0;              // max step of prm; 0 without properties
    int value = 0;                // current step of prm, within 0..maximum
    int defaultStep = 0;          // step of prm's default value
    int maximum2 = 0;             // the same for prm2
    int value2 = 0;
};
} // namespace T913
