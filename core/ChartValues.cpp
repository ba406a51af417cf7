#include "core/ChartValues.h"

#include "core/CatalogueAccessors.h"
#include "core/EditBuf.h"
#include "core/ModelFamilyParts.h"
#include "core/ModuleNameLoader.h"
#include "base/ModelFamily.h"

#include <cmath>
#include <map>

namespace T913
{
float clampChartValue (float value) noexcept
{
    if (! (value > 0.0f))       // also a NaN
        return 0.0f;
    return value < 1.0f ? value : 1.0f;
}

//==============================================================================
const ChartTableFamily* chartTableFamilyOf (juce::uint32 modelFlags) noexcept
{
    auto* parts = partsOfModel (modelFlags);
    return parts != nullptr ? parts->chart : nullptr;
}

float tableChartValue (const EditBuf& patch, const ChartTableFamily& family, ChartAxis axis,
                       const RadarchartTable& table)
{
    const int column = (int) axis;
    const auto exclusion = (juce::uint32) patch.getCell (family.exclusionModule, family.exclusionParam);

    // At most nine saturated ints: a 64-bit sum never overflows.
    juce::int64 sum = 0;
    for (int unit = 0; unit < family.units; ++unit)
    {
        if (patch.getCell (unit, 0) == 0 || (exclusion & (1u << unit)) != 0)
            continue;
        const int type = family.typeIndexOfEffect (patch.getCell (unit, 1));
        if (! juce::isPositiveAndBelow (type, table.rows.size()))
            continue;
        const auto& row = table.rows.getReference (type);
        if (column < row.size())
            sum += row.getUnchecked (column);
    }

    auto value = (float) ((double) sum / 10.0);   // the table holds tenths
    if (family.scaled)
    {
        const float coefficient = column < table.coefficients.size() ? table.coefficients.getUnchecked (column) : 0.0f;
        value *= std::isfinite (coefficient) ? coefficient : 0.0f;
    }
    return value;
}

//==============================================================================
namespace
{
// The R4 family's fixed tables, indexed by the module's type index.

// DRIVE (module 4, 30 types): base of the drive axis and of the scoop axis.
constexpr float kDriveBase[30] = { 0, 0, 0.3f, 0.3f, 0, 0.3f, 0.6f, 0.6f, 0.6f, 0.6f, 0.3f, 0.3f, 0.3f, 0.3f, 0.6f,
                                   0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0, 0.3f, 0.3f, 0.6f, 0.6f, 0.6f, 0.3f, 0.6f, 0.6f, 0 };
constexpr float kScoopBase[30] = { 0, 0, 0, 0, 0, 0.2f, 0.2f, 0.4f, 0.4f, 0.2f, 0, 0, 0, 0.2f, 0.2f,
                                   0.2f, 0, 0, 0.4f, 0, 0, 0.2f, 0.2f, 0.4f, 0.2f, 0.2f, 0, 0.2f, 0.4f, 0 };

/** A base and one factor per value v_0 .. v_2. */
struct Linear { float base, k0, k1, k2; };

// COMP (module 1, 3 types).
constexpr Linear kComp[3] = { { 0.2f, 0.08f, 0, 0 }, { 0.2f, 0.008f, 0.04f, 0 }, { 0.2f, 0.008f, 0.04f, 0 } };

// WAH/EFX (module 2, 9 types).
constexpr Linear kEfx2[9] = {
    { 0.25f, 0.0125f, 0.0125f, 0 }, { 0.25f, 0.005f, 0.02f, 0 }, { 0, 0, 0, 0 }, { 0.25f, 0.00125f, 0.0025f, 0 },
    { 0.25f, 0.001f, 0, 0.002f }, { 0.25f, 0.004f, 0.005f, 0 }, { 0.25f, 0, 0.0025f, 0 }, { 0.25f, 0.005f, 0, 0 },
    { 0.25f, 0.005f, 0, 0 },
};

// MOD/DLY (module 7, 21 types): its part of the efx axis.
constexpr Linear kEfx7[21] = {
    { 0.1f, 0.001f, 0.002f, 0.002f }, { 0.1f, 0, 0.003f, 0.0025f }, { 0.1f, 0.001f, 0.002f, 0.002f },
    { 0.1f, 0.001f, 0.002f, 0.002f }, { 0.3f, 0.004f, 0, 0 }, { 0.1f, 0.0005f, 0.002f, 0.025f },
    { 0.1f, 0.001f, 0.002f, 0.02f }, { 0.1f, 0.001f, 0.002f, 0.002f }, { 0.1f, 0.001f, 0.002f, 0.02f },
    { 0.1f, 0.005f, 0.025f, 0.01f }, { 0.1f, 0.002f, 0.002f, 0.002f }, { 0.1f, 0.00625f, 0, 0.0025f },
    { 0.1f, 0.00625f, 0, 0.0025f }, { 0.1f, 0, 0, 0.004f }, { 0.1f, 0, 0, 0.004f },
    {}, {}, {}, {}, {}, {},
};

/** An air term: two constants, a factor of v+_0, a factor of sqrt (v+_0) / sqrt (scale), and two
    factors each of v_1 and v_2. */
struct Air { float c1, c2, k0, kRoot, k1a, k1b, k2a, k2b; };

// MOD/DLY (module 7): its part of the air axis; sqrt scale 2000.
constexpr Air kAir7[21] = {
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    { 0.15f, 0, 0, 0, 0.005f, 0, 0.001f, 0 },
    { 0.15f, 0, 0.00075f, 0, 0, 0, 0.00075f, 0 },
    { 0, 0.1f, 0, 0.000005f, 0, 0.0009f, 0, 0.001f },
    { 0, 0.1f, 0, 0.000008333f, 0, 0.0009f, 0, 0.001f },
    { 0, 0.1f, 0, 0.000005f, 0, 0.0009f, 0, 0.001f },
    { 0, 0.1f, 0, 0.000005f, 0, 0.0009f, 0, 0.001f },
};

// REVERB (module 9, 7 types); sqrt scale 3000.
constexpr Air kReverb { 0.1f, 0, 0.003333333f, 0, 0, 0, 0.002f, 0 };
constexpr Air kMultiTap { 0, 0.1f, 0, 0.000003333f, 0, 0, 0, 0.0029f };
constexpr Air kAir9[7] = { kReverb, kReverb, kReverb, kReverb, kReverb, kReverb, kMultiTap };

// DELAY (module 8): the same for all five types; sqrt scale 5000.
constexpr Air kAir8 { 0.1f, 0, 0, 0.000002f, 0.0009f, 0, 0.001f, 0 };

constexpr float kMissingValue = 0.01f;   // a value no list holds
constexpr float kEqFactor = 0.002777778f;   // 1/360

template <typename T, size_t n>
const T& rowOf (const T (&table)[n], int type)
{
    return table[juce::isPositiveAndBelow (type, (int) n) ? type : 0];
}

/** The R4 patch as the formulas read it. */
struct R4Patch
{
    const EditBuf& patch;
    const ModuleNameLoader& catalogue;

    bool isOn (int module) const      { return patch.getCell (module, 0) == 1; }

    /** The module's type index; a negative one counts as type 0, as one past the count does. */
    int typeOf (int module) const     { return juce::jmax (0, (int) clampTypeOfModuleR4 (module, patch.getCell (module, 1))); }

    /** The float at `entry` of value list `list` of a type of the module's unit. */
    float listValue (int module, int type, int list, int entry) const
    {
        auto* unit = catalogue.getUnit (catalogue.unitIndexOfModule (module));
        if (unit == nullptr || ! juce::isPositiveAndBelow (type, unit->prmTables.size()))
            return kMissingValue;
        const auto& lists = unit->prmTables.getReference (type).prms;
        if (! juce::isPositiveAndBelow (list, lists.size()))
            return kMissingValue;
        const auto& values = lists.getReference (list).values;
        return juce::isPositiveAndBelow (entry, values.size()) ? values.getUnchecked (entry) : kMissingValue;
    }

    /** v_i (module): list i of the module's type at the module's parameter i. */
    float v (int module, int i) const  { return listValue (module, typeOf (module), i, patch.getCell (module, 2 + i)); }

    /** v+_0 (module): v_0, with a found value of 0 or below also counting 0.01. */
    float vPlus (int module) const
    {
        const float value = v (module, 0);
        return value > 0.0f ? value : kMissingValue;
    }

    float linear (int module, const Linear& k) const
    {
        return k.base + k.k0 * v (module, 0) + k.k1 * v (module, 1) + k.k2 * v (module, 2);
    }

    float air (int module, const Air& k, float rootScale) const
    {
        const float plus = vPlus (module);
        return k.c1 + k.c2 + k.k0 * plus + k.kRoot * std::sqrt (plus) / std::sqrt (rootScale)
               + (k.k1a + k.k1b) * v (module, 1) + (k.k2a + k.k2b) * v (module, 2);
    }

    float drive() const
    {
        return isOn (4) ? rowOf (kDriveBase, typeOf (4)) + 0.004f * v (4, 0) : 0.0f;
    }

    float comp() const
    {
        return isOn (1) ? linear (1, rowOf (kComp, typeOf (1))) : 0.0f;
    }

    float efx() const
    {
        float value = 0.0f;
        if (isOn (2))
            value += linear (2, rowOf (kEfx2, typeOf (2)));
        if (isOn (7))
            value += linear (7, rowOf (kEfx7, typeOf (7)));
        return value;
    }

    float airTotal() const
    {
        float value = 0.0f;
        if (isOn (9))
            value += air (9, rowOf (kAir9, typeOf (9)), 3000.0f);
        if (isOn (8))
            value += air (8, kAir8, 5000.0f);
        if (isOn (7))
            value += air (7, rowOf (kAir7, typeOf (7)), 2000.0f);
        return juce::jmax (0.0f, value);
    }

    float scoop() const
    {
        float value = 0.0f;
        if (isOn (4))
            value += rowOf (kScoopBase, typeOf (4)) + 0.00666667f * v (4, 1);
        if (isOn (5))
        {
            // The equaliser's six bands share value list 0 of its one type.
            float w[6];
            for (int i = 0; i < 6; ++i)
                w[i] = listValue (5, 0, 0, patch.getCell (5, 2 + i));
            value += kEqFactor * ((w[0] + 12) + (12 - w[1]) + (12 - w[2]) + (w[3] + 12) + (w[4] + 12) + (w[5] + 12));
        }
        return value;
    }
};
} // namespace

float r4ChartValue (const EditBuf& patch, ChartAxis axis, const ModuleNameLoader& r4Catalogue)
{
    const R4Patch p { patch, r4Catalogue };
    switch (axis)
    {
        case ChartAxis::drive: return p.drive();
        case ChartAxis::comp:  return p.comp();
        case ChartAxis::efx:   return p.efx();
        case ChartAxis::air:   return p.airTotal();
        case ChartAxis::scoop: return p.scoop();
    }
    return 0.0f;
}

//==============================================================================
namespace
{
juce::CriticalSection& tablesLock()
{
    static juce::CriticalSection lock;
    return lock;
}

/** By the folder a family's table is read from. */
std::map<juce::uint32, std::shared_ptr<const RadarchartTable>>& tableSlots()
{
    static std::map<juce::uint32, std::shared_ptr<const RadarchartTable>> slots;
    return slots;
}

std::shared_ptr<const RadarchartTable>& slotOf (const ChartTableFamily& family)
{
    auto& slot = tableSlots()[family.tableFlags];
    if (slot == nullptr)
        slot = std::make_shared<const RadarchartTable>();
    return slot;
}
} // namespace

std::shared_ptr<const RadarchartTable> ChartTables::ensure (const ChartTableFamily& family)
{
    const juce::ScopedLock hold (tablesLock());
    auto& slot = slotOf (family);
    const bool readRows = slot->rows.isEmpty();
    const bool readCoefficients = family.scaled && slot->coefficients.isEmpty();
    if (readRows || readCoefficients)
    {
        auto fresh = std::make_shared<RadarchartTable> (*slot);
        loadChartTable (family.tableFlags, readRows ? &fresh->rows : nullptr,
                        readCoefficients ? &fresh->coefficients : nullptr);
        slot = std::move (fresh);
    }
    return slot;
}

std::shared_ptr<const RadarchartTable> ChartTables::current (const ChartTableFamily& family)
{
    const juce::ScopedLock hold (tablesLock());
    return slotOf (family);
}

void ChartTables::reset()
{
    const juce::ScopedLock hold (tablesLock());
    tableSlots().clear();
}
} // namespace T913
