#include "core/GlobalSetting.h"

#include "base/ModelFamily.h"

#include <juce_core/juce_core.h>

namespace T913
{
namespace
{
int valueCountOfModel (juce::uint32 flags) noexcept
{
    auto* family = firstFamilyWhere (flags, [] (const ModelFamily& f) { return f.globalValueCount > 0; });
    return family != nullptr ? family->globalValueCount : 0;
}

/** The value at the position a family's column gives, for the first family of the flags that
    has one; 0 for none and for values the pedal did not send. */
int valueAt (const juce::Array<int>& values, juce::uint32 flags, int ModelFamily::* position) noexcept
{
    auto* family = firstFamilyWhere (flags, [position] (const ModelFamily& f) { return f.*position >= 0; });
    if (family == nullptr)
        return 0;
    const int index = family->*position;
    return index < values.size() ? values[index] : 0;
}
} // namespace

GlobalSetting::GlobalSetting (juce::uint32 flags)
    : modelFlags (flags)
{
    values.insertMultiple (0, 0, valueCountOfModel (flags));
}

void GlobalSetting::setValue (int index, int value)
{
    if (index < 0)
        return;

    if (index < values.size())
        values.set (index, value);
    else
        values.add (value);
}

int GlobalSetting::getSignalPath() const noexcept
{
    return valueAt (values, modelFlags, &ModelFamily::signalPathValue);
}

int GlobalSetting::getModeBit() const noexcept
{
    return valueAt (values, modelFlags, &ModelFamily::modeBitValue);
}

int GlobalSetting::getTempo() const noexcept
{
    return valueAt (values, modelFlags, &ModelFamily::tempoValue);
}
} // namespace T913
