#include "core/PatchConverter.h"

#include "core/CatalogueAccessors.h"
#include "core/FirmwareLimits.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchBitLayout.h"
#include "core/PatchState.h"
#include "base/AppPaths.h"
#include "base/ModelFamily.h"
#include "base/TextHelpers.h"
#include "base/YXMLDocument.h"
#include "typelib/TypeLib.h"
#include "core/InitialPatch.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <iterator>
#include <map>
#include <utility>

namespace T913
{
namespace
{
using Grid = int[EditBuf::gridSize][EditBuf::gridSize];

/** The three program-wide tables; read and filled inside a ConversionTableScope only. */
EfxTypeNumberConverer& tableR6ToR9()     { static EfxTypeNumberConverer t; return t; }
EfxTypeNumberConverer& tableR6QToR9()    { static EfxTypeNumberConverer t; return t; }
EfxTypeNumberConverer& tableR6ToR6v2()   { static EfxTypeNumberConverer t; return t; }

/** Held for the life of every ConversionTableScope: the library's group readers convert
    older groups on their own threads, so scopes of several threads take turns (re-entrant, as
    scopes nest). Inside it only the leaves a table read takes (file reads, the log). */
juce::CriticalSection& conversionLock()
{
    static juce::CriticalSection lock;
    return lock;
}

int conversionScopeDepth = 0;   // under conversionLock()

/** The conversions a family makes of another family's patches: by the target family, then
    the source family, in the order they are tried. */
struct Conversion
{
    ModelLayout target, source;
    EfxTypeNumberConverer& (*table)();
    const char* fileName;                          // in the target model's resource folder
    bool (*convert) (PatchData& destination, const PatchData& source);
};

constexpr Conversion kConversions[] = {
    { ModelLayout::r9,   ModelLayout::r6,   tableR6ToR9,   "R6ToR9ConvertTable.xml",   convertPatchR6ToR9 },
    { ModelLayout::r9,   ModelLayout::r6v2, tableR6QToR9,  "R6v2ToR9ConvertTable.xml", convertPatchR6QToR9 },
    { ModelLayout::r6v2, ModelLayout::r6,   tableR6ToR6v2, "R6ToR6v2ConvertTable.xml", convertPatchR6ToR6Q },
};

/** The first conversion whose target family the target flags hold and whose source family the
    source flags hold; null for none. */
const Conversion* conversionFor (juce::uint32 targetFlags, juce::uint32 sourceFlags) noexcept
{
    for (const auto& c : kConversions)
        if (shareModel (targetFlags, modelFamilyOfLayout (c.target)->members)
            && shareModel (sourceFlags, modelFamilyOfLayout (c.source)->members))
            return &c;
    return nullptr;
}

/** Highest device effect number of the first unit of a model's catalogue; -1 without one. */
int highestEffectNumberOf (juce::uint32 catalogueFlags)
{
    if (auto* loader = getModuleNameLoader (catalogueFlags))
        if (auto* unit = loader->getUnit (0))
            return unit->maxEffectNumber;

    return -1;
}

/** The R6 dynamics types' ratio steps, re-ordered for the newer models. */
int remapRatioStep (int step) noexcept
{
    static constexpr int map[] = { 0, 4, 3, 6, 11, 12, 14, 16, 18, 19, 9, 7, 2, 22 };
    return juce::isPositiveAndBelow (step, (int) std::size (map)) ? map[step] : step;
}

/** A time value of an R6 type in the R6v2 family's range: kept below `keep`, `gapValue` up to
    `gapEnd`, then moved down by `shift` and capped at `cap`. */
int clampTime (int value, int keep, int gapEnd, int gapValue, int shift, int cap) noexcept
{
    if (value < keep)
        return value;

    if (value < gapEnd)
        return gapValue;

    return juce::jmin (cap, value - shift);
}

void clampTimesR6ToR6v2 (EditGrid::Row row)
{
    int& p2 = row[2];
    int& p3 = row[3];

    switch (row[1])
    {
        case 4: case 5: case 16: case 54: case 55: case 59:
            p3 = juce::jmin (p3, 2014);
            break;
        case 7:
            p2 = clampTime (p2, 1000, 2000, 999, 1000, 1010);
            p3 = clampTime (p3, 1000, 2000, 999, 1000, 1010);
            break;
        case 18:
            p2 = clampTime (p2, 1500, 2000, 1499, 500, 1512);
            break;
        case 53: case 56:
            p2 = clampTime (p2, 2500, 5000, 2499, 2500, 2516);
            break;
        case 57:
            p2 = clampTime (p2, 1240, 2490, 1240, 1250, 1251);
            break;
        case 58:
            p2 = clampTime (p2, 2500, 3000, 2499, 500, 2516);
            break;
        default:
            break;
    }
}

/** The R6's pedal target (a module code only) for the newer models. For an effect module the
    parameter is matched by the name of the R6 type's first pedal-assignable parameter; `pedalMin`
    and `pedalMax` change when the R6 type has none. */
int mapPedalTargetR6 (int code, juce::uint32 targetFlags, const Grid& source, const EditGrid& destination,
                      int& pedalMin, int& pedalMax)
{
    const bool toR9 = (targetFlags & kModelR9) != 0;

    if (code > 3)
        return ((code + (toR9 ? 6 : 4)) * 16) & 0xF0;

    if (code <= 0)
        return code;

    const int module = code - 1;
    auto targetLib = createTypeLibOfEffect (toR9 ? kModelR9 : kModelR6Q, module, destination[module][1]);
    auto sourceLib = createTypeLibOfEffect (kModelR6, module, source[module][1]);

    if (targetLib == nullptr || sourceLib == nullptr)
        return 0;

    juce::Array<int> sourceRtm, targetRtm;
    const int sourceRtmCount = sourceLib->getRtmParams (sourceRtm);
    targetLib->getRtmParams (targetRtm);

    juce::String sourceName;

    if (! sourceRtm.isEmpty())
        sourceLib->getParamName (sourceRtm.getFirst(), sourceName);

    int param = 0;

    if (sourceName.isNotEmpty())
    {
        for (auto candidate : targetRtm)
        {
            juce::String name;

            if (targetLib->getParamName (candidate, name) && name == sourceName)
            {
                param = candidate;
                break;
            }
        }
    }
    else
    {
        param = targetRtm.isEmpty() ? 0 : targetRtm.getFirst();

        if (sourceRtmCount <= 0)
        {
            pedalMin = 0;
            pedalMax = targetLib->getParamMax (param);
        }
    }

    return ((code * 16) & 0xFF) | (param & 0x0F);
}

void setFurtherR9Cells (EditGrid& d)
{
    for (int p = 2; p <= 7; ++p)
        d[10][p] = 0;

    d[10][9] = 0;
    d[10][10] = 1;
    d[11][0] = 2;
    d[11][1] = 3;
    d[11][2] = 8;
}

/** The common frame: a cleared grid with the target's initial cells (the name kept), then the
    effect modules copied with converted numbers. */
void convertEffectModules (PatchData& destination, const Grid& s, juce::uint32 targetFlags,
                           juce::uint32 sourceFlags, int sourceModules)
{
    const auto name = destination.editBuf.name;
    destination.editBuf.clear();
    destination.editBuf.name = name;
    initEditBufDefaults (targetFlags, destination.editBuf);

    auto& d = destination.editBuf.grid;
    const bool fromR6 = (sourceFlags & kModelR6) != 0;

    for (int m = 0; m < sourceModules; ++m)
    {
        d[m][0] = s[m][0];
        d[m][1] = convertEffectNumber (s[m][1], targetFlags, sourceFlags);

        for (int p = 2; p <= 10; ++p)
            d[m][p] = s[m][p];

        if (fromR6 && s[m][1] >= 96 && s[m][1] <= 108 && d[m][9] >= 0 && d[m][9] <= 13)
            d[m][9] = remapRatioStep (d[m][9]);

        if (fromR6 && (targetFlags & kModelsR6v2) != 0)
            clampTimesR6ToR6v2 (d[m]);
    }
}

/** The source's grid, copied first: destination and source may be the same record. Cells read
    from files are bounded to their fields already; a grid made some other way is held within
    the widest field, so that no offset the conversion adds can overflow. */
struct SourceGrid
{
    explicit SourceGrid (const PatchData& source)
    {
        for (int m = 0; m < EditBuf::gridSize; ++m)
            for (int p = 0; p < EditBuf::gridSize; ++p)
                g[m][p] = juce::jlimit (-kWidestCellValue, kWidestCellValue, source.editBuf.grid[m][p]);
    }
    Grid g;
};
} // namespace

//==============================================================================
namespace
{
/** What a log line about a table that cannot be used adds: without it every effect converts to
    number 0. Logged once per load, as a ConversionTableScope tries each table once. */
constexpr const char* skipped = "; effects convert to number 0";
} // namespace

bool EfxTypeNumberConverer::loadTable (const juce::String& fileName, juce::uint32 targetFlags)
{
    table.clearQuick();
    const auto file = AppPaths::getModelResourceFile (targetFlags, fileName);

    if (! file.existsAsFile())
    {
        const auto path = file == juce::File() ? fileName : file.getFullPathName();
        juce::Logger::writeToLog ("Conversion table missing: " + path + skipped);
        return false;
    }

    YXMLDocument document (file);
    auto* root = document.getDocumentElement();

    if (root == nullptr)
    {
        juce::Logger::writeToLog ("Conversion table unreadable (" + document.getProblem() + "): "
                                  + file.getFullPathName() + skipped);
        return false;
    }

    for (auto* element = YXMLDocument::getChildByPath (root, "Element"); element != nullptr;
         element = element->getNextElement())
        if (! element->isTextElement())
            table.add (parseLeadingInt (element->getAllSubText()));

    return true;
}

bool EfxTypeNumberConverer::loadUnlessTried (const juce::String& fileName, juce::uint32 targetFlags)
{
    if (table.isEmpty() && ! tried)
    {
        const bool read = loadTable (fileName, targetFlags);

        if (table.isEmpty())
        {
            tried = true;

            if (read)
                juce::Logger::writeToLog ("Conversion table holds no entries: "
                                          + AppPaths::getModelResourceFile (targetFlags, fileName).getFullPathName() + skipped);
        }
    }

    return ! table.isEmpty();
}

ConversionTableScope::ConversionTableScope() noexcept
{
    conversionLock().enter();
    ++conversionScopeDepth;
}

ConversionTableScope::~ConversionTableScope()
{
    if (--conversionScopeDepth == 0)
        for (auto* t : { &tableR6ToR9(), &tableR6QToR9(), &tableR6ToR6v2() })
            t->tried = false;

    conversionLock().exit();
}

int convertEffectNumber (int effectNumber, juce::uint32 targetFlags, juce::uint32 sourceFlags)
{
    auto* conversion = conversionFor (targetFlags, sourceFlags);

    if (conversion == nullptr)
        return effectNumber;

    auto& table = conversion->table();
    const ConversionTableScope scope;
    table.loadUnlessTried (conversion->fileName, modelFamilyOfLayout (conversion->target)->catalogueFlags);

    if (effectNumber > highestEffectNumberOf (modelFamilyOfLayout (conversion->source)->catalogueFlags))
        return thruEffectNumberOfModel (targetFlags);

    return table.lookUp (effectNumber);
}

bool convertPatchR6ToR9 (PatchData& destination, const PatchData& source)
{
    const ConversionTableScope scope;
    if ((source.modelFlags & kModelR6) == 0)
        return false;

    const SourceGrid sg (source);
    const auto& s = sg.g;
    convertEffectModules (destination, s, kModelR9, source.modelFlags, effectUnitsOfModel (kModelR6));

    auto& d = destination.editBuf.grid;
    int pedalMin = s[3][4], pedalMax = s[3][5];
    d[9][2] = s[3][0];
    d[9][3] = s[3][1] > 3 ? s[3][1] + 6 : s[3][1];
    d[9][4] = s[3][2];
    d[9][5] = mapPedalTargetR6 (s[3][3], kModelR9, s, d, pedalMin, pedalMax);
    d[9][6] = pedalMin;
    d[9][7] = pedalMax;
    setFurtherR9Cells (d);
    return true;
}

bool convertPatchR6QToR9 (PatchData& destination, const PatchData& source)
{
    const ConversionTableScope scope;
    if ((source.modelFlags & kModelsR6v2) == 0)
        return false;

    const SourceGrid sg (source);
    const auto& s = sg.g;
    convertEffectModules (destination, s, kModelR9, source.modelFlags, effectUnitsOfModel (kModelsR6v2));

    auto& d = destination.editBuf.grid;
    d[9][2] = s[6][0];
    d[9][3] = s[6][1] > 6 ? s[6][1] + 3 : s[6][1];
    d[9][4] = s[6][2];

    int moduleCode = 0, param = 0;
    unpackPedalTarget (s[6][3], moduleCode, param);

    if (moduleCode <= 6)
    {
        d[9][5] = s[6][3];
    }
    else if (moduleCode == 7)
    {
        // The R6Q's own pedal target has no R9 counterpart: the R9 pedal module goes off.
        d[9][5] = 0;
        d[8][0] = 0;
        d[8][1] = 165;
    }
    else
    {
        d[9][5] = (((moduleCode + 2) * 16) & 0xFF) | (param & 0x0F);
    }

    d[9][6] = s[6][4];
    d[9][7] = s[6][5];
    setFurtherR9Cells (d);
    return true;
}

bool convertPatchR6ToR6Q (PatchData& destination, const PatchData& source)
{
    const ConversionTableScope scope;
    if ((source.modelFlags & kModelR6) == 0)
        return false;

    const SourceGrid sg (source);
    const auto& s = sg.g;
    convertEffectModules (destination, s, kModelsR6v2, source.modelFlags, effectUnitsOfModel (kModelR6));

    auto& d = destination.editBuf.grid;
    int pedalMin = s[3][4], pedalMax = s[3][5];
    d[6][0] = s[3][0];
    d[6][1] = s[3][1] > 3 ? s[3][1] + 3 : s[3][1];
    d[6][2] = s[3][2];
    d[6][3] = mapPedalTargetR6 (s[3][3], kModelsR6v2, s, d, pedalMin, pedalMax);
    d[6][4] = pedalMin;
    d[6][5] = pedalMax;
    return true;
}

bool convertPatchForModel (PatchData& destination, juce::uint32 targetFlags, const PatchData& source)
{
    auto* conversion = conversionFor (targetFlags, source.modelFlags);
    return conversion != nullptr && conversion->convert (destination, source);
}

bool mapTotalParamR6v2 (int module, int param, int& mappedModule, int& mappedParam)
{
    static juce::CriticalSection mapLock;
    static std::map<std::pair<int, int>, std::pair<int, int>> map;

    const juce::ScopedLock sl (mapLock);

    if (map.empty())
    {
        map[{ 6, 2 }] = { 6, 0 };
        map[{ 6, 7 }] = { 6, 2 };
        map[{ 6, 4 }] = { 6, 4 };
        map[{ 6, 5 }] = { 6, 5 };
    }

    auto found = map.find ({ module, param });

    if (found == map.end())
        return false;

    mappedModule = found->second.first;
    mappedParam = found->second.second;
    return true;
}

void unpackPedalTarget (int code, int& moduleCode, int& param) noexcept
{
    moduleCode = (code >> 4) & 0x0F;
    param = code & 0x0F;
}

std::unique_ptr<TypeLib> createTypeLibOfEffect (juce::uint32 modelFlags, int module, int effectNumber)
{
    auto* loader = getModuleNameLoader (modelFlags);

    if (loader == nullptr)
        return {};

    auto* unit = loader->getUnit (loader->unitIndexOfModule (module));

    if (unit == nullptr)
        return {};

    const int typeIndex = typeIndexOfEffect (modelFlags, effectNumber);

    if (! juce::isPositiveAndBelow (typeIndex, unit->typeNames.size()))
        return {};

    auto lib = std::make_unique<TypeLib> (unit->typeNames[typeIndex], nullptr, false, true,
                                          loader->getModelFlags());
    lib->setUpParams();

    if (! lib->isLoaded())
        return {};

    return lib;
}

void resetConversionTables()
{
    for (const auto& c : kConversions)
        c.table().clear();
    resetFirmwareLimitLists();
}
} // namespace T913
