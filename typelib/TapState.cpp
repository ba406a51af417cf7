#include "typelib/TapState.h"

namespace T913
{
double TapState::tap()
{
    return tap (juce::Time::getMillisecondCounterHiRes());
}

double TapState::tap (double nowMs)
{
    const double interval = nowMs - lastTapTime;
    if (interval > restartGap || ! started)
    {
        started = true;
        previousInterval1 = 0.0;
        previousInterval2 = 0.0;
        lastTapTime = nowMs;
        return 0.0;
    }

    // The second and third taps of a series are averaged with the zeros of the fresh series.
    lastAverage = (previousInterval1 + previousInterval2 + interval) / 3.0;
    previousInterval2 = previousInterval1;
    previousInterval1 = interval;
    lastTapTime = nowMs;
    return lastAverage;
}
} // namespace T913
