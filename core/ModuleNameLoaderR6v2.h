#pragma once

#include "core/ModuleNameLoaderBase.h"

namespace T913
{
/** The R6v2 family: R6v2 and R6Q share this catalogue. */
class ModuleNameLoaderR6v2 : public ModuleNameLoader
{
public:
    ~ModuleNameLoaderR6v2() override;
    juce::uint32 getModelFlags() const override        { return kModelR6Q; }

    JUCE_DECLARE_SINGLETON (ModuleNameLoaderR6v2, false)

private:
    ModuleNameLoaderR6v2();
    friend struct juce::SingletonHolder<ModuleNameLoaderR6v2, juce::CriticalSection, false>;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleNameLoaderR6v2)
};

/** The device effect number of a type index of the family's catalogue, and the type index of a
    device effect number (see effectNumberOfType and typeIndexOfEffect). */
int effectNumberOfTypeR6v2 (int typeIndex);
int typeIndexOfEffectR6v2 (int effectNumber);
} // namespace T913
