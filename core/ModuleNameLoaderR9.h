#pragma once

#include "core/ModuleNameLoaderBase.h"

namespace T913
{
class ModuleNameLoaderR9 : public ModuleNameLoader
{
public:
    ~ModuleNameLoaderR9() override;
    juce::uint32 getModelFlags() const override        { return kModelR9; }

    JUCE_DECLARE_SINGLETON (ModuleNameLoaderR9, false)

private:
    ModuleNameLoaderR9();
    friend struct juce::SingletonHolder<ModuleNameLoaderR9, juce::CriticalSection, false>;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleNameLoaderR9)
};

/** The device effect number of a type index of the family's catalogue, and the type index of a
    device effect number (see effectNumberOfType and typeIndexOfEffect). */
int effectNumberOfTypeR9 (int typeIndex);
int typeIndexOfEffectR9 (int effectNumber);
} // namespace T913
