// Feeds arbitrary bytes as the R9's firmware-limit list ("MaxTypeNoPerVersion.xml" of a scratch
// install), then looks firmware versions up in what was read. Besides the sanitizers' checks
// (a version number that overflows among them) it traps when a look-up answers a value that is
// in no entry of the list.
#include "FuzzSupport.h"

#include "core/FirmwareLimits.h"
#include "base/AppPaths.h"
#include "base/ModelTables.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tpfuzz::useScratchInstall ("globalobj/install");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = T913::AppPaths::getModelResourceFile (T913::kModelR9, "MaxTypeNoPerVersion.xml");
    file.replaceWithData (data, size);

    T913::MaxTypeNoPerVersionList list;
    T913::loadMaxTypeList (T913::kModelR9, list);

    const auto isInList = [&list] (int value)
    {
        if (list.isEmpty())
            return value == -1;
        for (auto& e : list)
            if (e.maxEffectNumber == value)
                return true;
        return false;
    };

    juce::StringArray versions { "", "1.10", "0.9", "99999999999.0", "21474836.47", "-5.-5", "x" };
    for (auto& e : list)
        versions.add (juce::String (e.version / 100) + "." + juce::String (e.version % 100));
    for (auto& v : versions)
    {
        tpfuzz::check (isInList (T913::maxEffectNumberForVersion (v, list)));
        T913::versionNumberOf (v);
    }

    T913::resetFirmwareLimitLists();
    T913::EditBuf patch;
    T913::patchFitsFirmware (&patch, T913::kModelR9, "1.0");
    return 0;
}
