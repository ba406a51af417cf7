// Feeds arbitrary bytes as the chart table file ("RadarchartTable.xml") of every table-driven
// family of a scratch install, lets the families' shared tables read them, and computes the five
// chart values of a patch of each family, the R4 family's included (its catalogue comes from the
// scratch install). The patch's cells come from the bytes too, so effect numbers, on words and
// exclusion words take every kind of value. Besides the sanitizers' checks it traps when a value
// is a NaN, when a read coefficient is not finite, or when a clamped value leaves 0..1.
#include "FuzzSupport.h"

#include "core/CatalogueAccessors.h"
#include "core/ChartValues.h"
#include "core/EditBuf.h"
#include "core/ModuleNameLoader.h"
#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "base/YXMLDocument.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace
{
constexpr juce::uint32 kTableModels[] = { T913::kModelR6, T913::kModelL6, T913::kModelR9, T913::kModelR6Q };

/** A grid whose cells are drawn from the bytes: mostly small values as patches hold them, with
    now and then a negative number or one of the extremes. */
T913::EditBuf patchFrom (const std::uint8_t* data, std::size_t size)
{
    juce::Random random ((juce::int64) juce::DefaultHashFunctions::generateHash (tpfuzz::textOf (data, size), 1 << 30));
    T913::EditBuf patch;
    for (int module = 0; module < 12; ++module)
        for (int param = 0; param < 10; ++param)
        {
            int value = 0;
            switch (random.nextInt (8))
            {
                case 0:  value = 1; break;
                case 1:  value = -1 - random.nextInt (100); break;
                case 2:  value = std::numeric_limits<int>::max(); break;
                case 3:  value = std::numeric_limits<int>::min(); break;
                case 4:  value = random.nextInt(); break;
                default: value = random.nextInt (200); break;
            }
            patch.setCell (module, param, value);
        }
    return patch;
}

void checkValue (float value)
{
    tpfuzz::check (! std::isnan (value));
    const float clamped = T913::clampChartValue (value);
    tpfuzz::check (clamped >= 0.0f && clamped <= 1.0f);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tpfuzz::useScratchInstall ("catalogue");
    for (auto flags : { T913::kModelR4Ko, T913::kModelR6, T913::kModelL6, T913::kModelR9, T913::kModelR6Q })
        T913::getModuleNameLoader (flags)->load (nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The parsed table as the readers see it.
    {
        T913::YXMLDocument document (tpfuzz::textOf (data, size));
        juce::Array<juce::Array<int>> rows;
        juce::Array<float> coefficients;
        T913::readChartRows (document.getDocumentElement(), rows);
        T913::readChartCoefficients (document.getDocumentElement(), coefficients);
        for (auto c : coefficients)
            tpfuzz::check (std::isfinite (c));
    }

    // The same bytes as every family's installed file, read by the shared tables.
    for (auto flags : kTableModels)
        T913::AppPaths::getModelResourceFile (flags, "RadarchartTable.xml").replaceWithData (data, size);
    T913::ChartTables::reset();

    const auto patch = patchFrom (data, size);
    for (auto flags : { T913::kModelR6, T913::kModelL6, T913::kModelR9, T913::kModelR6Q, T913::kModelR6v2 })
    {
        auto* family = T913::chartTableFamilyOf (flags);
        tpfuzz::check (family != nullptr);
        const auto table = T913::ChartTables::ensure (*family);
        for (int axis = 0; axis < T913::kNumChartAxes; ++axis)
            checkValue (T913::tableChartValue (patch, *family, (T913::ChartAxis) axis, *table));
    }

    for (int axis = 0; axis < T913::kNumChartAxes; ++axis)
        checkValue (T913::r4ChartValue (patch, (T913::ChartAxis) axis, *T913::ModuleNameLoaderR4::getInstance()));
    return 0;
}
