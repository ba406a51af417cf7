#pragma once

#include "core/ModuleNameLoaderR6.h"

namespace T913
{
/** The L6 shares the R6 catalogue layout; only its flags (and so its files) differ. */
class ModuleNameLoaderL6 : public ModuleNameLoaderR6
{
public:
    ~ModuleNameLoaderL6() override;
    juce::uint32 getModelFlags() const override        { return kModelL6; }

    JUCE_DECLARE_SINGLETON (ModuleNameLoaderL6, false)

private:
    ModuleNameLoaderL6() = default;
    friend struct juce::SingletonHolder<ModuleNameLoaderL6, juce::CriticalSection, false>;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleNameLoaderL6)
};

/** The device effect number of a type index of the family's catalogue, and the type index of a
    device effect number (see effectNumberOfType and typeIndexOfEffect). */
int effectNumberOfTypeL6 (int typeIndex);
int typeIndexOfEffectL6 (int effectNumber);
} // namespace T913
