// The generated install folder (build tree's install/resources) read through the program's own
// readers: catalogues, layouts in their archives, firmware limits, conversion and chart tables.

#include "core/CatalogueAccessors.h"
#include "core/EditBuf.h"
#include "core/FirmwareLimits.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchConverter.h"
#include "core/RadarchartTable.h"
#include "base/AppPaths.h"
#include "base/ArchiveReader.h"
#include "base/ModelTables.h"
#include "base/YXMLDocument.h"
#include "typelib/TypeLib.h"
#include "emulator/EmulatedPedal.h"
#include "emulator/EmulatedPedals.h"
#include "platform/PlatformEnv.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <set>

namespace
{
using namespace T913;

/** Points the program at the build tree's install folder and loads the five catalogues once. */
class InstallData : public ::testing::Test
{
protected:
    // The variable must be set before the caches are dropped, so that whatever is resolved
    // afterwards comes from the build tree and not from a folder, loader or limit list kept by an
    // earlier suite. The five flags stand for one catalogue each, loaded here once for the tests
    // that follow.
    static void SetUpTestSuite()
    {
        env = std::make_unique<tptest::ScopedEnv> (platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR);
        AppPaths::resetInstallFolderCache();
        deleteAllModuleNameLoaders();
        resetFirmwareLimitLists();
        for (auto flags : { 0x001u, 0x004u, 0x040u, 0x080u, 0x100u })
            getModuleNameLoader (flags)->load (nullptr);
    }

    // Drops the data read from the build tree first, then the variable, and clears the folder
    // cache last, so that a later suite resolves the install folder without this setting.
    static void TearDownTestSuite()
    {
        deleteAllModuleNameLoaders();
        resetFirmwareLimitLists();
        env.reset();
        AppPaths::resetInstallFolderCache();
    }

    // A missing unit comes back as one shared empty node, so a test fails on a size or a name
    // instead of following a null pointer. Otherwise the reference points into the loader and is
    // valid until the loaders are deleted at teardown.
    static const SE_ModuleInfosNode& unit (juce::uint32 flags, int index)
    {
        static const SE_ModuleInfosNode none;
        auto* u = getModuleNameLoader (flags)->getUnit (index);
        return u != nullptr ? *u : none;
    }

    // Hidden types stand at the end of a unit's list, so this count is also the index of the first
    // hidden type. Several tests use it that way.
    static int visibleCount (const SE_ModuleInfosNode& u) { return u.typeNames.size() - u.hiddenCount; }

    // The derived fixtures share this one static. That works because gtest runs suites one after
    // another, and each sets it up and tears it down for itself.
    static inline std::unique_ptr<tptest::ScopedEnv> env;
};

/** Catalogue shape of one family: units, the units sharing the effect list, pseudo-unit sizes. */
struct FamilyCase
{
    const char* name;
    juce::uint32 flags;
    // Module number of unit 0. R4 counts its modules from 1 and the other families from 0.
    int firstModule;
    int unitCount;
    int effectUnits;               // units 0..n-1 offer one type list (R4: none share)
    std::vector<int> pseudoSizes;  // type counts of the units after the effect units
};
void PrintTo (const FamilyCase& c, std::ostream* os) { *os << c.name; }

// Outside R4, unitCount equals effectUnits plus the number of pseudo-units, for example 6 + 2 = 8
// for R6v2. R4 must stay the first row, because the type-list suite starts at the second to leave
// it out.
const FamilyCase familyCases[] = {
    { "R4", 0x001, 1, 10 + 1, 0, {} },
    { "R6", 0x004, 0, 5, 3, { 6, 6 } },      // foot-switch codes 0..5, pedal codes 0..5
    { "L6", 0x040, 0, 5, 3, { 6, 7 } },      // the L6 pedal adds BALANCE (code 6)
    { "R9", 0x080, 0, 10, 9, { 12 } },       // foot-switch codes 0..11
    { "R6v2", 0x100, 0, 8, 6, { 9, 10 } },   // foot-switch codes 0..8, pedal targets 0..9
};

// Two fixtures over the same parameter type let the suites run over different ranges of the table.
class InstallCatalogue : public InstallData, public ::testing::WithParamInterface<FamilyCase> {};
class InstallTypeList : public InstallData, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P (InstallCatalogue, UnitsModulesAndSharedTypeLists)
{
    const auto& c = GetParam();
    auto* loader = getModuleNameLoader (c.flags);
    ASSERT_EQ (loader->getNumUnits(), c.unitCount);
    for (int i = 0; i < c.unitCount; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (unit (c.flags, i).moduleNumber, c.firstModule + i);
        EXPECT_GT (unit (c.flags, i).typeNames.size(), 0);
    }
    // Units are compared with unit 0, so the loop starts at 1; for R4, with no effect units, it
    // does not run at all.
    for (int i = 1; i < c.effectUnits; ++i)
    {
        EXPECT_EQ (unit (c.flags, i).typeNames, unit (c.flags, 0).typeNames) << "unit " << i;
        EXPECT_EQ (unit (c.flags, i).effectNumbers, unit (c.flags, 0).effectNumbers) << "unit " << i;
    }
    // Pseudo-unit k sits directly behind the effect units: R9 has nine of those, so its single
    // pseudo-unit is unit 9.
    for (size_t k = 0; k < c.pseudoSizes.size(); ++k)
        EXPECT_EQ (unit (c.flags, c.effectUnits + (int) k).typeNames.size(), c.pseudoSizes[k]) << "pseudo-unit " << k;
}

// The R4 family numbers its types by position and has no hidden types.
TEST_P (InstallTypeList, VisibleTypesFirstAndEveryEffectNumberFindsItsType)
{
    const auto& c = GetParam();
    const auto& u = unit (c.flags, 0);
    const int visible = visibleCount (u);
    // The index `visible` is read as a type further down, which needs at least one hidden type to
    // exist.
    ASSERT_GT (u.hiddenCount, 0);
    for (int i = 0; i < u.typeNames.size(); ++i)
        EXPECT_EQ (u.hidden[i] != 0, i >= visible) << u.typeNames[i];

    // An unknown effect number shows the first hidden type, which is the model's "Unknown" type.
    EXPECT_TRUE (u.typeNames[visible].endsWith ("_Unknown")) << u.typeNames[visible];
    EXPECT_EQ (typeIndexOfEffect (c.flags, 9999), visible);

    // Index to number and back must give the same index. Two visible types with one number would
    // break that, since a number can lead back to one index only.
    std::set<int> seen;
    for (int i = 0; i < visible; ++i)
    {
        SCOPED_TRACE (u.typeNames[i]);
        EXPECT_TRUE (seen.insert (u.effectNumbers[i]).second) << "effect number given twice";
        EXPECT_EQ (typeIndexOfEffect (c.flags, effectNumberOfType (c.flags, i)), i);
    }
    // The maximum is taken over hidden types as well. The conversion and firmware tests rely on it
    // as the upper end of the effect numbers.
    EXPECT_EQ (u.maxEffectNumber, *std::max_element (u.effectNumbers.begin(), u.effectNumbers.end()));

    const int def = defaultEffectNumberOfModel (c.flags);
    EXPECT_LT (typeIndexOfEffect (c.flags, def), visible) << "default effect " << def << " is not a visible type";
}

auto caseName = [] (const auto& info) { return std::string (info.param.name); };
INSTANTIATE_TEST_SUITE_P (Families, InstallCatalogue, ::testing::ValuesIn (familyCases), caseName);
INSTANTIATE_TEST_SUITE_P (Families, InstallTypeList, ::testing::ValuesIn (familyCases + 1, std::end (familyCases)), caseName);

TEST_F (InstallData, R4UnitsHoldTheTypeCountsTheModulesCanSelect)
{
    for (int module = 1; module <= 10; ++module)
    {
        SCOPED_TRACE (module);
        const int count = unit (0x001, module - 1).typeNames.size();
        // The clamp keeps a selectable type and turns one past the end into 0. With a count of 8,
        // type 7 stays 7 and type 8 becomes 0, so the pair of checks catches a catalogue that is
        // too short as well as one that is too long.
        EXPECT_EQ (clampTypeOfModuleR4 (module, count - 1), count - 1);
        EXPECT_EQ (clampTypeOfModuleR4 (module, count), 0) << "a module must offer every type it can select";
    }
    EXPECT_EQ (getModuleNameLoader (0x003), getModuleNameLoader (0x020));   // one catalogue for the family
}

TEST_F (InstallData, R4TypeNamesThatTheChainAndChartTestAreInTheirUnits)
{
    struct Named { int module; const char* name; };
    // Module numbers here start at 1, so module 7 is looked up as unit 6.
    const Named names[] = {
        { 1, "R4_Compressor" }, { 2, "R4_Autowah" }, { 2, "R4_Auto_Resonance_Filter" }, { 2, "R4_Tremolo" },
        { 2, "R4_Octave" }, { 7, "R4_Phaser" }, { 7, "R4_Detune" }, { 7, "R4_HPS" }, { 7, "R4_Delay1" },
        { 7, "R4_TapeEcho" }, { 7, "R4_ModDelay" }, { 7, "R4_DynamicDLY" }, { 7, "R4_Chorus" },
        { 7, "R4_StereoCho" }, { 7, "R4_Ensemble" }, { 7, "R4_Flanger" }, { 7, "R4_DynamicFLG" },
        { 7, "R4_Vibrato" }, { 7, "R4_Step" }, { 7, "R4_Cry" }, { 7, "R4_PedalPitch" }, { 8, "R4_Reverse" },
        { 9, "R4_MultiTapDL" }, { 7, "Delay" }, { 8, "Delay" },
    };
    for (auto& n : names)
        EXPECT_TRUE (unit (0x001, n.module - 1).typeNames.contains (n.name)) << n.name << " in module " << n.module;

    // The sort view's R4 filter lists "Delay" once: the second one is the 72nd name of units 1 to 9.
    juce::StringArray all;
    // Names are joined in unit order with duplicates kept, which makes an index into the joined
    // list count across units. Index 71 is therefore the 72nd name.
    for (int u = 0; u < 9; ++u)
        all.addArray (unit (0x001, u).typeNames);
    EXPECT_EQ (all[71], "Delay");
    EXPECT_LT (all.indexOf ("Delay"), 71);
    all.removeString ("Delay");
    // removeString takes out each match, so a size of 81 proves that there were exactly two.
    EXPECT_EQ (all.size(), 83 - 2);   // 83 names in units 1 to 9, both "Delay" removed

    auto* r4 = dynamic_cast<ModuleNameLoaderR4*> (getModuleNameLoader (0x001));
    ASSERT_NE (r4, nullptr);
    // The translucent names run parallel to the types of module 6, so both lists need the same
    // length.
    EXPECT_EQ (r4->translucentNames.size(), unit (0x001, 5).typeNames.size());
}

TEST_F (InstallData, R4ChartValueListsComeFromControlsZeroToTwo)
{
    for (int module : { 1, 2, 4, 7, 8, 9 })
    {
        const auto& u = unit (0x001, module - 1);
        for (int t = 0; t < u.typeNames.size(); ++t)
        {
            SCOPED_TRACE (u.typeNames[t]);
            // Asserted before the loop, because the three lists are then read by position. More
            // than one value per list means the control offers a real choice.
            ASSERT_EQ (u.prmTables[t].prms.size(), 3);
            for (int k = 0; k < 3; ++k)
                EXPECT_GT (u.prmTables[t].prms[k].values.size(), 1) << "list " << k;
        }
    }
    // Module 5 differs from the modules above: its first type has a single list, with 26 values.
    const auto& eq = unit (0x001, 4).prmTables[0].prms;
    ASSERT_EQ (eq.size(), 1);
    EXPECT_EQ (eq[0].values.size(), 26);
}

TEST_F (InstallData, R9TypeOrderFlagsAndLiteralNames)
{
    const auto& u = unit (0x080, 0);
    const int visible = visibleCount (u);
    // normalCount includes the hidden types, so they are taken off. With a normalCount of 12 and a
    // hiddenCount of 2, d would be 10: types 0 to 9 are ordinary and the pedal types start at 10.
    const int d = u.normalCount - u.hiddenCount;   // visible ordinary types

    // Ordinary types, ending with THRU "None"; then the pedal types; then the hidden types.
    for (int i = 0; i < u.typeNames.size(); ++i)
        EXPECT_EQ (u.isPedal[i] != 0, i >= d && i < visible) << u.typeNames[i];
    EXPECT_EQ (u.typeNames[d - 1], "None");
    EXPECT_EQ (u.effectNumbers[d - 1], thruEffectNumberOfModel (0x080));
    EXPECT_TRUE (u.typeNames.contains ("YP-None"));
    EXPECT_EQ (defaultEffectNumberOfModel (0x080), thruEffectNumberOfModel (0x080));

    for (int i = d; i < visible; ++i)
        EXPECT_TRUE (u.typeNames[i].contains ("R9_CUSTOM")) << u.typeNames[i] << " must get the pedal's library";
    // Display names and type names share their indexes, so a position found in one is used in the
    // other. Finding CUSTOM at d or later places it among the pedal types, and its effect number
    // is 0.
    const int custom = u.displayNames.indexOf ("CUSTOM");
    ASSERT_GE (custom, d);
    EXPECT_EQ (u.effectNumbers[custom], 0);
    EXPECT_EQ (u.typeNames[custom], "R9_CUSTOM");

    // Being below `visible` rules out the fallback for unknown numbers, which would land on the
    // first hidden type.
    const int pedalDefault = typeIndexOfEffectR9 (defaultPedalEffectNumber());
    ASSERT_LT (pedalDefault, visible);
    EXPECT_EQ (u.isPedal[pedalDefault], 1);
    EXPECT_EQ (typeIndexOfEffectR9 (165), pedalDefault);   // the effect a converted pedal module gets
}

TEST_F (InstallData, R6v2FamilyThruIsTheLastVisibleType)
{
    const auto& u = unit (0x100, 0);
    EXPECT_EQ (u.typeNames[visibleCount (u) - 1], "None");
    // 0x300 includes the 0x100 bit and is served by the same loader, so its THRU number must come
    // from the same list.
    EXPECT_EQ (thruEffectNumberOfModel (0x300), u.effectNumbers[visibleCount (u) - 1]);
    EXPECT_EQ (getModuleNameLoader (0x300), getModuleNameLoader (0x100));
}

/** Everything a layout must hold, checked for one type of one unit. */
void checkLayout (juce::uint32 flags, const juce::String& typeName, int module)
{
    SCOPED_TRACE (typeName.toStdString());
    const auto archive = AppPaths::getModelArchivePath (flags, typeName);
    ASSERT_TRUE (archive.existsAsFile()) << archive.getFullPathName();
    // getChildFile merely builds a path below the archive, as if it were a folder; readArchiveText
    // is what looks inside.
    ASSERT_TRUE (AppPaths::readArchiveText (archive.getChildFile ("EfxType.xml")).startsWith ("<?xml"));

    TypeLib lib (typeName, nullptr, true, true, flags);
    ASSERT_TRUE (lib.isLoaded());
    const int controls = lib.getControlCount();
    ASSERT_GT (controls, 0);
    EXPECT_EQ (lib.setUpParams(), controls);

    auto* root = lib.getLayoutRoot();
    EXPECT_NE (YXMLDocument::getChildByPath (root, "Total/Inputs/Jack"), nullptr);
    EXPECT_NE (YXMLDocument::getChildByPath (root, "Total/Outputs/Jack"), nullptr);
    EXPECT_NE (YXMLDocument::getChildByPath (root, "Total/TypeChangeArea"), nullptr);
    juce::String background;
    YXMLDocument::getTextByPath (background, root, "Total/BkgdImg/Img");
    EXPECT_TRUE (background.isNotEmpty());

    std::set<int> indexes, params;
    for (auto* ctrl : YXMLDocument::getChildByPath (root, "Ctrls")->getChildIterator())
    {
        EXPECT_TRUE (indexes.insert (ctrl->getIntAttribute ("index", -1)).second) << "control index given twice";
        // A control without a parameter reads as -1 and is left out of the parameter checks,
        // though its index still counts.
        const int prm = ctrl->getIntAttribute ("prm", -1);
        if (prm >= 0)
        {
            params.insert (prm);
            EXPECT_NE (lib.getParamProps (prm), nullptr) << "parameter " << prm;
        }
    }
    EXPECT_EQ ((int) indexes.size(), controls);
    // Together with the size check this finds gaps: three controls numbered 0, 1, 2 end at 2,
    // while 0, 1, 3 also has three indexes but ends at 3.
    EXPECT_EQ (*indexes.rbegin(), controls - 1);

    // The parameters each chain reads and sends.
    if ((flags & kModelsR4) != 0)
    {
        // These are minimum sets, so further parameters in a layout pass. A module missing from
        // the map, such as 11, is not checked here.
        const std::map<int, std::set<int>> expected = {
            { 1, { 0, 2, 3, 4 } }, { 2, { 0, 2, 3, 4 } }, { 3, { 0, 2 } }, { 4, { 0, 2, 3, 4 } },
            { 5, { 0, 2, 3, 4, 5, 6, 7 } }, { 6, { 0, 2 } }, { 7, { 0, 2, 3, 4 } }, { 8, { 0, 2, 3, 4 } },
            { 9, { 0, 2, 3, 4 } }, { 10, { 4, 5 } },
        };
        if (auto it = expected.find (module); it != expected.end())
        {
            for (int p : it->second)
                EXPECT_EQ (params.count (p), 1u) << "parameter " << p;
        }
        // The modules whose chart value lists are tested above. List k belongs to control k, so
        // controls 0, 1 and 2 have to edit parameters 2, 3 and 4 for the chart to show the right
        // values.
        if (juce::Array<int> { 1, 2, 4, 7, 8, 9 }.contains (module))
        {
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ (lib.getCtrlElement (k)->getIntAttribute ("prm"), 2 + k) << "control " << k;
        }
        return;
    }
    // Reached by the other families only, since R4 has returned. Parameter 1 and anything above 15
    // are rejected.
    for (int p : params)
        EXPECT_TRUE (p == 0 || (p >= 2 && p <= 15)) << "parameter " << p;
}

TEST_F (InstallData, EveryTypeOfEveryCatalogueHasALayoutWhoseParametersLoad)
{
    int checked = 0;
    for (auto flags : { 0x001u, 0x004u, 0x040u, 0x080u, 0x100u })
    {
        auto* loader = getModuleNameLoader (flags);
        // The R4 loader also answers for 0x003 and 0x020, so its layouts are looked up under the
        // single flag 0x001; the other families use the flags their loader reports.
        const auto fileFlags = flags == 0x001u ? 0x001u : loader->getModelFlags();
        for (int u = 0; u < loader->getNumUnits(); ++u)
            for (auto& name : loader->units[u].typeNames)
            {
                checkLayout (fileFlags, name, loader->units[u].moduleNumber);
                ++checked;
            }
    }
    auto* r4 = dynamic_cast<ModuleNameLoaderR4*> (getModuleNameLoader (0x001));
    // These names come from a list of their own beside the units, so the loop above does not cover
    // them. They are checked as module 6, which needs parameters 0 and 2.
    for (auto& name : r4->translucentNames)
        checkLayout (0x001, name, 6);
    // Guards against a pass with nothing tested: empty catalogues would skip the loops without a
    // failure.
    EXPECT_GT (checked, 300);
}

TEST_F (InstallData, PedalLayoutsCarryTheParametersTheirChainsUse)
{
    // R9 pedal types: three assignments with image keys on the target parameters.
    const auto& r9 = unit (0x080, 0);
    for (int i = 0; i < r9.typeNames.size(); ++i)
    {
        if (r9.isPedal[i] == 0)
            continue;
        SCOPED_TRACE (r9.typeNames[i]);
        TypeLib lib (r9.typeNames[i], nullptr, true, true, 0x080);
        lib.setUpParams();
        // Keeps the type of the first control found for each parameter; later controls on the same
        // parameter do not replace it.
        std::map<int, juce::String> kinds;
        for (auto* ctrl : lib.getLayoutRoot()->getChildByName ("Ctrls")->getChildIterator())
            if (! kinds.count (ctrl->getIntAttribute ("prm")))
                kinds[ctrl->getIntAttribute ("prm")] = ctrl->getChildElementAllSubText ("Type", {});
        // An assignment is a target followed by two more parameters: 5 with 6 and 7, 9 with 10 and
        // 11, 13 with 14 and 15. A target without a control yields an empty string here and fails
        // the comparison.
        for (int p : { 5, 9, 13 })
            EXPECT_EQ (kinds[p], "ImgKey") << "parameter " << p;
        for (int p : { 6, 7, 10, 11, 14, 15 })
            EXPECT_NE (lib.getParamProps (p), nullptr) << "parameter " << p;
    }

    // The R6v2 pedal unit also carries its target on parameter 3.
    for (auto& name : unit (0x100, 7).typeNames)
    {
        TypeLib lib (name, nullptr, true, true, 0x100);
        lib.setUpParams();
        for (int p : { 3, 4, 5 })
            EXPECT_NE (lib.getParamProps (p), nullptr) << name << " parameter " << p;
    }
}

TEST_F (InstallData, R4DelayTimesReadAsSecondsFromTheirTables)
{
    TypeLib delay ("R4_Delay1", nullptr, true, true, 0x001);
    delay.setUpParams();
    juce::String text;
    // The table changes its step at this point: value 100 reads 1.00 and 101 reads 1.10, so the
    // next step is a tenth of a second.
    EXPECT_TRUE (delay.getParamValueText (3, 100, text, false));
    EXPECT_EQ (text, "1.00");
    delay.getParamValueText (3, 101, text, false);
    EXPECT_EQ (text, "1.10");

    TypeLib reverse ("R4_Reverse", nullptr, true, true, 0x001);
    reverse.setUpParams();
    // The reverse delay reaches 1.10 ten values earlier than Delay1, at 91 instead of 101, so the
    // two types cannot share one table.
    reverse.getParamValueText (3, 91, text, false);
    EXPECT_EQ (text, "1.10");   // the chain sends 110 - 10 = 100, which reads back as 91
}

TEST_F (InstallData, ChartTablesHaveOneRowPerTypeInCatalogueOrder)
{
    struct ChartCase { juce::uint32 flags; int coefficients; };
    for (auto c : { ChartCase { 0x004, 0 }, ChartCase { 0x040, 0 }, ChartCase { 0x080, 5 }, ChartCase { 0x100, 5 } })
    {
        SCOPED_TRACE (c.flags);
        juce::Array<juce::Array<int>> rows;
        juce::Array<float> coefficients;
        const auto file = radarTablePath (c.flags);   // read as the chart tiles read it
        ASSERT_TRUE (file.existsAsFile());
        loadChartTable (c.flags, &rows, &coefficients);
        const auto& types = unit (c.flags, 0).typeNames;
        // The rows are matched to types by position, so a missing row would shift the chart values
        // of the types behind it. The equal sizes are also what makes types[i] valid in the
        // messages below.
        ASSERT_EQ (rows.size(), types.size());
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ (rows[i].size(), 5) << types[i];
        // The R6 and L6 tables carry no coefficients, so the loop after this has nothing to test
        // for them.
        EXPECT_EQ (coefficients.size(), c.coefficients);
        for (auto v : coefficients)
            EXPECT_GT (v, 0.0f);

        // The loaded rows are bare numbers without names, so the file is parsed a second time to
        // compare the order. Equal row counts alone would not notice two swapped rows.
        YXMLDocument doc (file);   // rows name their types, in catalogue order
        int i = 0;
        for (auto* module : doc.getDocumentElement()->getChildWithTagNameIterator ("Module"))
            EXPECT_EQ (module->getStringAttribute ("type"), types[i++]);
    }
}

TEST_F (InstallData, ConversionTablesCoverTheSourceAndLandOnTargetTypes)
{
    struct ConversionCase { const char* file; juce::uint32 source, target; };
    for (auto c : { ConversionCase { "R6ToR9ConvertTable.xml", 0x004, 0x080 },
                    ConversionCase { "R6v2ToR9ConvertTable.xml", 0x100, 0x080 },
                    ConversionCase { "R6ToR6v2ConvertTable.xml", 0x004, 0x100 } })
    {
        SCOPED_TRACE (c.file);
        EfxTypeNumberConverer table;
        ASSERT_TRUE (table.loadTable (c.file, c.target));
        const auto& source = unit (c.source, 0);
        const auto& target = unit (c.target, 0);
        // The table is indexed by source effect number from 0 to the maximum, unused numbers
        // included. A maximum of 40 would need 41 entries.
        EXPECT_EQ (table.table.size(), source.maxEffectNumber + 1);
        for (int n = 0; n < table.table.size(); ++n)
            EXPECT_LT (typeIndexOfEffect (c.target, table.lookUp (n)), visibleCount (target))
                << "source " << n << " converts to " << table.lookUp (n) << ", no visible type";

        // Same-named types convert to each other; a number past the source goes to THRU.
        const auto sourcePrefix = c.source == 0x004 ? "R6_" : "R6Q_";
        const auto targetPrefix = c.target == 0x080 ? "R9_" : "R6Q_";
        // Chorus is the sample because both catalogues have it under their own prefix. Its
        // position is looked up by name and then turned into the effect number the table works
        // with.
        const int chorus = effectNumberOfType (c.source, source.typeNames.indexOf (juce::String (sourcePrefix) + "Chorus"));
        const int targetChorus = effectNumberOfType (c.target, target.typeNames.indexOf (juce::String (targetPrefix) + "Chorus"));
        EXPECT_EQ (table.lookUp (chorus), targetChorus);
        EXPECT_EQ (convertEffectNumber (source.maxEffectNumber + 1, c.target, c.source), thruEffectNumberOfModel (c.target));
    }
}

TEST_F (InstallData, FirmwareLimitsAscendAndTheEmulatedPedalsPlayEveryEffect)
{
    for (auto flags : { 0x004u, 0x040u, 0x080u, 0x100u })
    {
        SCOPED_TRACE (flags);
        MaxTypeNoPerVersionList list;
        ASSERT_TRUE (loadMaxTypeList (flags, list));
        ASSERT_GT (list.size(), 1);
        for (int i = 1; i < list.size(); ++i)
        {
            // Versions must rise strictly, while the highest effect number may repeat, so an entry
            // that adds no effects is allowed.
            EXPECT_GT (list[i].version, list[i - 1].version);
            EXPECT_GE (list[i].maxEffectNumber, list[i - 1].maxEffectNumber);
        }
        // The last entry has to reach the end of the catalogue, and even the first has to include
        // the default effect, or a default patch would not fit the oldest firmware listed.
        EXPECT_EQ (list.getLast().maxEffectNumber, unit (flags, 0).maxEffectNumber);
        EXPECT_GE (list.getFirst().maxEffectNumber, defaultEffectNumberOfModel (flags));
    }

    for (auto& model : getEmulatedModels())
    {
        // Variants of the R6v2 family are reduced to 0x100, the flag its catalogue is loaded
        // under. The original model flags are still used for the patch check below.
        const auto family = (model.modelFlags & kModelsR6v2) != 0 ? 0x100u : model.modelFlags;
        if ((family & kModelsR4) != 0)
            continue;   // the R4 family has no limits
        SCOPED_TRACE (model.name);
        const int limit = maxEffectNumberForVersion (model.firmware, maxTypeListOfModel (family));
        EXPECT_GE (limit, unit (family, 0).maxEffectNumber) << "firmware " << model.firmware;

        EditBuf patch;
        // Puts the highest effect number into nine modules as the hardest case. If this patch fits
        // the emulated firmware, smaller effect numbers are within the limit too.
        for (int m = 0; m < 9; ++m)
            patch.grid[m][1] = unit (family, 0).maxEffectNumber;
        EXPECT_TRUE (patchFitsFirmware (&patch, model.modelFlags, model.firmware));
    }
}
} // namespace
