#include "typelib/PrmPropLib.h"

#include <cmath>

namespace T913
{
PrmRange PrmRange::fromDspMax (int dspMax) noexcept
{
    PrmRange r;
    if (dspMax == 1)
    {
        r.flags = switchFlag;
        r.max = 1;
    }
    else
    {
        // A range of 0 or less steps means "not given": the broad default range.
        r.flags = rangeFlag;
        r.max = dspMax > 0 ? dspMax : PrmPropLib::defaultMaxStep;
    }
    return r;
}

PrmPropLib::PrmPropLib (const PrmRange& r)
    : range (r),
      maxStep (r.max > 0 ? r.max : defaultMaxStep)
{
}

int PrmPropLib::stepFromNormalised (float normalised) const noexcept
{
    if (isSwitch())
        return normalised >= 1.0f ? 1 : 0;

    // maxStep may have been overwritten with any value; below 0 it counts as 0, so nothing here
    // divides by zero or turns a non-finite value into an integer.
    const int n = juce::jmax (0, maxStep);
    const double scaled = ((double) n + 1.0) * (double) normalised + 0.1;
    if (std::isnan (scaled) || scaled <= 0.0)
        return 0;
    return scaled >= (double) n ? n : (int) scaled;   // truncation toward zero
}

float PrmPropLib::normalisedFromStep (int step) const noexcept
{
    if (isSwitch())
        return step >= 1 ? 1.0f : 0.0f;

    const int n = juce::jmax (0, maxStep);
    if (step == 0)
        return 0.0f;
    if (step >= n)
        return 1.0f;

    const float buckets = (float) n + 1.0f;
    const float v = (float) step;
    const float centre = ((v + 1.0f) / buckets + v / buckets) * 0.5f;
    return juce::jlimit (0.0f, 1.0f, centre);
}
} // namespace T913
