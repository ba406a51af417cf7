// Feeds arbitrary bytes to the effect-type library as an "EfxType.xml", sets every control's
// parameter up and runs every parameter operation over a spread of values, times and indexes;
// then builds the R4 internal-value tables from the same layout. Besides the sanitizers' checks it
// traps when a step leaves its range, when a control set-up hands on a value that would divide by
// zero or index outside, or when an R4 list outgrows its cap.
#include "core/ModuleNameLoader.h"
#include "typelib/TypeLib.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace
{
void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    T913::TypeLib lib ("FuzzType", nullptr, true, false, 0x004);
    // The bytes become text as the library turns an archive member into text.
    if (! lib.loadLayoutFromText (juce::String::createStringFromData (data, (int) size)))
        return 0;

    lib.setUpParams();
    for (int n = -1; n < juce::jmin (lib.getControlCount() + 1, 40); ++n)
    {
        T913::CtrlSetup setup;
        if (! lib.setUpControl (n, setup))
            continue;
        check (setup.shiftPixelStep >= 1 && setup.dragRangeNormal >= 1);
        check (setup.maxFrames == -1 || setup.maxFrames >= 1);
        check (setup.width >= 0 && setup.height >= 0 && setup.sliderThumbWidth >= 0 && setup.sliderThumbHeight >= 0);
        check (setup.value >= 0 && setup.value <= setup.maximum);
        check (setup.value2 >= 0 && setup.value2 <= setup.maximum2);
        check (setup.prm >= -1 && setup.prm < T913::TypeLib::maxParams);
        for (auto& area : setup.collisionAreas)
            check (area.radius >= 0 && area.width >= 0 && area.height >= 0);
    }

    const double times[] = { 0.0, -1.0, 0.001, 0.375, 1.0, 80.0, 1.0e12,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity() };
    juce::String text;
    for (int p = -1; p <= lib.getParamCount(); ++p)
    {
        const int max = lib.getParamMax (p);
        // the file may give any maximum: the values around it are taken without overflowing
        const int below = max > std::numeric_limits<int>::min() ? max - 1 : max;
        const int above = max < std::numeric_limits<int>::max() ? max + 1 : max;
        for (int v : { -2, -1, 0, 1, 2, 9, 10, 11, 99, 100, 300, below, max, above,
                       std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
        {
            lib.getParamValueText (p, v, text, true);
            lib.setParamValue (p, v, true);
            const int step = lib.getParamStep (p, true);
            check (step >= 0 && step <= juce::jmax (0, max));
            lib.getParamDisplayText (p, text);
        }
        for (auto s : times)
        {
            lib.setParamTime (p, s);
            const int step = lib.getParamStep (p, true);
            check (step >= 0 && step <= juce::jmax (0, max));
            lib.normalisedFromTableValue (p, (float) s);
        }
        lib.setTapFlag (p, true);
        lib.getParamDisplayText (p, text);
        // A max step overwritten below 0 leaves a range of one value (a switch keeps its two).
        lib.setParamMax (p, -5);
        lib.setParamValue (p, 3, true);
        check (lib.getParamStep (p, true) >= 0 && lib.getParamStep (p, true) <= 1);
    }
    lib.restoreDefaults();

    for (int unit = 0; unit <= 12; ++unit)
        for (auto* type : { "R4_Tremolo", "R4_Phaser", "R4_Flanger", "R4_Reverse", "R4_Other" })
            for (auto& prms : T913::buildR4PrmTable (unit, type, &lib).prms)
                check (prms.values.size() <= T913::kMaxR4DspMax + 1 + 28);
    return 0;
}
