/*
 * Turns a patch of one model into a patch of another. The target and source flags pick a
 * conversion record; the target grid is then reset to its model's defaults, the effect modules are
 * copied with their numbers mapped through the record's table, and the record's own functions
 * finish the cells that differ. Tables are read on first use and shared by the whole program, so
 * whatever reads them holds a ConversionTableScope, which keeps the lock and the note of failed
 * reads.
 */
#include "core/PatchConverter.h"

#include "core/CatalogueAccessors.h"
#include "core/FirmwareLimits.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchBitLayout.h"
#include "core/PatchConversionSteps.h"
#include "core/PatchState.h"
#include "base/AppPaths.h"
#include "base/ModelFamily.h"
#include "base/TextHelpers.h"
#include "base/YXMLDocument.h"
#include "typelib/TypeLib.h"
#include "core/InitialPatch.h"

#include <juce_core/juce_core.h>


namespace T913
{
namespace
{
/** The conversions, in the order they are tried: by the target family, then the source family. */
const PatchConversion& (*const kConversions[])() = {
#define TP_MODEL_CONVERSION(Target, Source) patchConversion##Source##To##Target,
#include "base/ModelFamilies.def"
};

/** Held for the life of every ConversionTableScope: the library's group readers convert
    older groups on their own threads, so scopes of several threads take turns (re-entrant, as
    scopes nest). Inside it only the leaves a table read takes (file reads, the log). */
juce::CriticalSection& conversionLock()
{
    // Built at the first call, so it exists whenever a conversion first needs it; C++ makes that
    // construction thread-safe.
    static juce::CriticalSection lock;
    return lock;
}

int conversionScopeDepth = 0;   // under conversionLock()

/** The first conversion whose target family the target flags hold and whose source family the
    source flags hold; null for none. */
const PatchConversion* conversionFor (juce::uint32 targetFlags, juce::uint32 sourceFlags) noexcept
{
    // The first match wins, so the order of the list decides when flags belong to more than one
    // family.
    for (auto* entry : kConversions)
    {
        const auto& c = entry();

        if (shareModel (targetFlags, modelFamilyOfLayout (c.target)->members)
            && shareModel (sourceFlags, modelFamilyOfLayout (c.source)->members))
            return &c;
    }
    return nullptr;
}

/** Highest device effect number of the first unit of a model's catalogue; -1 without one. */
int highestEffectNumberOf (juce::uint32 catalogueFlags)
{
    // Without a loader or a first unit the answer is -1, and convertEffectNumber then treats every
    // number from 0 up as too high.
    if (auto* loader = getModuleNameLoader (catalogueFlags))
        if (auto* unit = loader->getUnit (0))
            return unit->maxEffectNumber;

    return -1;
}
} // namespace

SourceGrid::SourceGrid (const PatchData& source)
{
    // Bounds each cell on both sides, so the conversion steps never work on wider values than
    // kWidestCellValue.
    for (int m = 0; m < EditBuf::gridSize; ++m)
        for (int p = 0; p < EditBuf::gridSize; ++p)
            g[m][p] = juce::jlimit (-kWidestCellValue, kWidestCellValue, source.editBuf.grid[m][p]);
}

bool runPatchConversion (const PatchConversion& c, PatchData& destination, const PatchData& source)
{
    // Held across all modules, so a table that fails for the first one is not read again for the
    // next.
    const ConversionTableScope scope;
    if (! shareModel (source.modelFlags, c.sourceModels))
        return false;

    // The grid is copied before the destination is cleared, and the source is not read afterwards;
    // source and destination may therefore be the same patch.
    const SourceGrid sg (source);
    const auto& s = sg.g;
    const auto sourceFlags = source.modelFlags;

    const auto name = destination.editBuf.name;
    destination.editBuf.clear();
    destination.editBuf.name = name;
    // The defaults must go in before the copying below: cells that no later step writes keep the
    // target model's initial values.
    initEditBufDefaults (c.targetFlags, destination.editBuf);

    auto& d = destination.editBuf.grid;

    const int sourceUnits = effectUnitsOfModel (c.sourceModels);

    for (int m = 0; m < sourceUnits; ++m)
    {
        d[m][0] = s[m][0];
        d[m][1] = convertEffectNumber (s[m][1], c.targetFlags, sourceFlags);

        for (int p = 2; p <= 10; ++p)
            d[m][p] = s[m][p];

        // Runs after the plain copy so that it can correct the copied cells; it is given the
        // source's effect number, not the converted one.
        if (c.adjustModule != nullptr)
            c.adjustModule (d[m], s[m][1], sourceFlags);
    }

    c.convertPatchCells (d, s);
    return true;
}

//==============================================================================
namespace
{
/** What a log line about a table that cannot be used adds: without it every effect converts to
    number 0. Logged once per load, as a ConversionTableScope tries each table once. */
constexpr const char* skipped = "; effects convert to number 0";
} // namespace

bool EfxTypeNumberConverer::loadTable (const juce::String& fileName, juce::uint32 targetFlags)
{
    // Emptied first, so each failure below leaves an empty table rather than old entries.
    table.clearQuick();
    const auto file = AppPaths::getModelResourceFile (targetFlags, fileName);

    if (! file.existsAsFile())
    {
        // An empty File has no path to show, so the log names the bare file instead.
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

    // Position is the source number: if the third element holds 12, source number 2 converts to
    // 12. Text nodes between elements are skipped because they would shift every later entry.
    for (auto* element = YXMLDocument::getChildByPath (root, "Element"); element != nullptr;
         element = element->getNextElement())
        if (! element->isTextElement())
            table.add (parseLeadingInt (element->getAllSubText()));

    return true;
}

bool EfxTypeNumberConverer::loadUnlessTried (const juce::String& fileName, juce::uint32 targetFlags)
{
    // A filled table is kept until it is cleared; only a failed attempt sets `tried`.
    if (table.isEmpty() && ! tried)
    {
        const bool read = loadTable (fileName, targetFlags);

        if (table.isEmpty())
        {
            tried = true;

            // A missing or unreadable file was already logged by loadTable; this covers one that
            // was read but gave no entries.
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
    // With two nested scopes the inner end takes the depth from 2 to 1 and keeps the marks; the
    // outer end reaches 0 and resets them, still under the lock.
    if (--conversionScopeDepth == 0)
        for (auto* entry : kConversions)
            entry().table.tried = false;

    conversionLock().exit();
}

int convertEffectNumber (int effectNumber, juce::uint32 targetFlags, juce::uint32 sourceFlags)
{
    auto* conversion = conversionFor (targetFlags, sourceFlags);

    if (conversion == nullptr)
        return effectNumber;

    auto& table = conversion->table;
    const ConversionTableScope scope;
    // The folder comes from the target family's own flags, so all models of a family share one
    // table whichever asks first.
    table.loadUnlessTried (conversion->tableFileName, modelFamilyOfLayout (conversion->target)->catalogueFlags);

    // Tested before the lookup, so it holds even with an empty table. If the highest number were
    // 100, 101 would give the THRU effect and -3 would go on to lookUp, which gives 0.
    if (effectNumber > highestEffectNumberOf (modelFamilyOfLayout (conversion->source)->catalogueFlags))
        return thruEffectNumberOfModel (targetFlags);

    return table.lookUp (effectNumber);
}

bool convertPatchForModel (PatchData& destination, juce::uint32 targetFlags, const PatchData& source)
{
    auto* conversion = conversionFor (targetFlags, source.modelFlags);
    return conversion != nullptr && runPatchConversion (*conversion, destination, source);
}

void unpackPedalTarget (int code, int& moduleCode, int& param) noexcept
{
    // Code 0x52 gives module code 5 and parameter 2; bits above the eighth are dropped.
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

    // The index is checked on both sides because the effect number may have no type in this unit.
    if (! juce::isPositiveAndBelow (typeIndex, unit->typeNames.size()))
        return {};

    auto lib = std::make_unique<TypeLib> (unit->typeNames[typeIndex], nullptr, false, true,
                                          loader->getModelFlags());
    // The parameters are set up before isLoaded is asked; a library that fails is destroyed on
    // return.
    lib->setUpParams();

    if (! lib->isLoaded())
        return {};

    return lib;
}

void resetConversionTables()
{
    // Only the entries go; a `tried` mark set in an open scope stays until the outermost scope
    // ends.
    for (auto* entry : kConversions)
        entry().table.clear();
    resetFirmwareLimitLists();
}
} // namespace T913
