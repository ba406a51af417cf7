#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** Tap-tempo averaging of one effect type: the interval of each tap is averaged with the two
    before it; a pause longer than the restart gap starts a new series. Used on the message
    thread only. */
class TapState
{
public:
    TapState() = default;
    virtual ~TapState() = default;

    /** One tap now (high-resolution millisecond counter). Returns the average interval in ms, or
        0.0 when this tap starts a new series. */
    double tap();

    /** One tap at the given time in ms (the clock of tap()). */
    double tap (double nowMs);

    double restartGap = 15000.0;
    double lastAverage = 0.0;
    double lastTapTime = 0.0;
    double previousInterval1 = 0.0;
    double previousInterval2 = 0.0;
    bool started = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapState)
};
} // namespace T913
