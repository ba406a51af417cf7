#pragma once

#include "core/ModuleNameLoaderBase.h"

namespace T913
{
/** R4Ko, R4.8Ko and the artist editions. Types carry internal-value tables built from their
    layouts; unit 6 also names its translucent images. */
class ModuleNameLoaderR4 : public ModuleNameLoader
{
public:
    ~ModuleNameLoaderR4() override;
    int unitIndexOfModule (int module) const override  { return module - 1; }
    juce::uint32 getModelFlags() const override        { return kModelsR4Ko; }

    /** Per type of the unit with module number 6: "translucent", or the type name. */
    juce::StringArray translucentNames;

    JUCE_DECLARE_SINGLETON (ModuleNameLoaderR4, false)

protected:
    juce::uint32 getCatalogueFlags() const override    { return kModelR4Ko; }
    void clearUnits() override;
    void readTypeExtras (SE_ModuleInfosNode&, const juce::XmlElement&, InstController*) override;
    int unitIndexForTexts (int module) const override  { return unitIndexOfModule (module); }

private:
    ModuleNameLoaderR4();
    friend struct juce::SingletonHolder<ModuleNameLoaderR4, juce::CriticalSection, false>;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleNameLoaderR4)
};

/** The internal-value table of an R4 type in the unit with module number `unit`, built from the
    type's layout `lib` (null: every layout value takes its default). */
SE_ModulePrmsTable buildR4PrmTable (int unit, const juce::String& typeName, const TypeLib* lib);

/** The longest run of values an R4 list takes from a layout's "DspMax": a larger value from a
    file is capped here. */
inline constexpr int kMaxR4DspMax = 1023;
} // namespace T913
