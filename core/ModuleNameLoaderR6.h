#pragma once

#include "core/ModuleNameLoaderBase.h"

namespace T913
{
class ModuleNameLoaderR6 : public ModuleNameLoader
{
public:
    ~ModuleNameLoaderR6() override;
    juce::uint32 getModelFlags() const override        { return kModelR6; }

    JUCE_DECLARE_SINGLETON (ModuleNameLoaderR6, false)

protected:
    ModuleNameLoaderR6();

private:
    friend struct juce::SingletonHolder<ModuleNameLoaderR6, juce::CriticalSection, false>;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleNameLoaderR6)
};

/** The device effect number of a type index of the family's catalogue, and the type index of a
    device effect number (see effectNumberOfType and typeIndexOfEffect). */
int effectNumberOfTypeR6 (int typeIndex);
int typeIndexOfEffectR6 (int effectNumber);
} // namespace T913
