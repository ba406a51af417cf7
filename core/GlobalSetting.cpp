#include "core/GlobalSetting.h"

#include "base/ModelTables.h"

#include <juce_core/juce_core.h>

namespace T913
{
namespace
{
int valueCountOfModel (juce::uint32 flags) noexcept
{
    if ((flags & kModelsR6L6) != 0)  return 17;
    if ((flags & kModelR9) != 0)     return 21;
    if ((flags & kModelsR6v2) != 0)  return 18;
    return 0;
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
    if ((modelFlags & (kModelsR6L6 | kModelsR6v2)) != 0)
        return values.size() >= 4 ? values[3] : 0;

    if ((modelFlags & kModelR9) != 0)
        return values.size() >= 3 ? values[2] : 0;

    return 0;
}

int GlobalSetting::getModeBit() const noexcept
{
    if ((modelFlags & kModelR9) != 0)
        return values.size() > 20 ? values[20] : 0;

    if ((modelFlags & kModelsR6v2) != 0)
        return values.size() >= 10 ? values[9] : 0;

    return 0;
}

int GlobalSetting::getTempo() const noexcept
{
    if ((modelFlags & (kModelsR6L6 | kModelsR6v2)) != 0)
        return values.size() > 2 ? values[2] : 0;

    return 0;
}
} // namespace T913
