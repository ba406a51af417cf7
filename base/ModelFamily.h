#pragma once

#include "base/ModelTables.h"

// The model families: the models that one patch format, one editor and one emulated pedal serve.
// Each family is one descriptor, whose behaviour facts are named for what they mean; shared code
// asks these facts instead of testing model bits of its own. Pure data, safe on any thread.
namespace T913
{
struct ModelFamily
{
    ModelLayout layout;                 // the family's patch format; also its key
    const char* code;                   // the suffix of its classes: "R4", "R6", "L6", "R9", "R6v2"
    juce::uint32 members;               // the bits of its models
    juce::uint32 catalogueFlags;        // the flags its effect catalogue is reached by

    // Behaviour that is a fact about the model.
    bool refreshesViewsWithoutAsking;   // the views follow the pedal's memory without a question:
                                        // after an undo, on a load in the pedal's mode 1, on a move
    bool writesBackOnPedal;             // the views write an edited patch back into the pedal's area
    bool leavesPatchOnPedal;            // a drag out of the pedal's area leaves its patch there
    bool readsGlobalPolicy;             // its per-model policy object decides the rows and charts
    bool storesChangedBuffer;           // the tree stores an edit buffer the pedal reports changed
    const char* copyErrorKey;           // the text a refused patch copy adds about the family's
                                        // fixed unit; null for none
};

/** One row per family, in model-bit order of their first members. */
constexpr ModelFamily kModelFamilies[] = {
    // layout            code    members     catalogue  views  writeBk leaves policy stores copy error
    { ModelLayout::r4,   "R4",   kModelsR4,  kModelR4Ko, false, false, false, false, false, nullptr },
    { ModelLayout::r6,   "R6",   kModelR6,   kModelR6,   true,  true,  true,  false, true,  "Error/CopyErrorPatchData2_GEQ" },
    { ModelLayout::l6,   "L6",   kModelL6,   kModelL6,   true,  true,  true,  false, false, "Error/CopyErrorPatchData2_GEQ" },
    { ModelLayout::r9,   "R9",   kModelR9,   kModelR9,   true,  false, true,  true,  true,  "Error/CopyErrorPatchData2_THRU" },
    { ModelLayout::r6v2, "R6v2", kModelsR6v2, kModelR6Q, true,  true,  false, true,  true,  "Error/CopyErrorPatchData2_THRU" },
};

constexpr int kNumModelFamilies = (int) (sizeof (kModelFamilies) / sizeof (kModelFamilies[0]));

/** The family of the first model the flags hold (in model-bit order); null for flags of no model. */
constexpr const ModelFamily* modelFamilyOf (juce::uint32 modelFlags) noexcept
{
    auto* row = modelRowOf (modelFlags);
    if (row == nullptr)
        return nullptr;
    for (const auto& family : kModelFamilies)
        if (family.layout == row->layout)
            return &family;
    return nullptr;
}

/** The family of a wire layout; null for none. */
constexpr const ModelFamily* modelFamilyOfLayout (ModelLayout layout) noexcept
{
    for (const auto& family : kModelFamilies)
        if (family.layout == layout)
            return &family;
    return nullptr;
}

/** The bits of every model whose family has the fact. */
constexpr juce::uint32 modelsWhere (bool ModelFamily::* fact) noexcept
{
    juce::uint32 bits = 0;
    for (const auto& family : kModelFamilies)
        if (family.*fact)
            bits |= family.members;
    return bits;
}

/** True when any model the flags hold has the fact. */
constexpr bool anyModelWhere (juce::uint32 modelFlags, bool ModelFamily::* fact) noexcept
{
    return (modelFlags & modelsWhere (fact)) != 0;
}

constexpr bool refreshesViewsWithoutAsking (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::refreshesViewsWithoutAsking); }
constexpr bool writesBackOnPedal (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::writesBackOnPedal); }
constexpr bool leavesPatchOnPedal (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::leavesPatchOnPedal); }
constexpr bool readsGlobalPolicy (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::readsGlobalPolicy); }
constexpr bool storesChangedBuffer (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::storesChangedBuffer); }

/** The copy-error text of the first family the flags hold that has one; null for none. */
constexpr const char* copyErrorKeyOf (juce::uint32 modelFlags) noexcept
{
    for (const auto& family : kModelFamilies)
        if ((modelFlags & family.members) != 0 && family.copyErrorKey != nullptr)
            return family.copyErrorKey;
    return nullptr;
}

/** True when every model row belongs to exactly the family of its layout. */
constexpr bool familiesPartitionTheModels() noexcept
{
    for (const auto& row : kModelRows)
    {
        int owners = 0;
        for (const auto& family : kModelFamilies)
            if ((family.members & row.flag) != 0)
                owners += family.layout == row.layout ? 1 : 2;
        if (owners != 1)
            return false;
    }
    return true;
}

static_assert (familiesPartitionTheModels(), "each model belongs to the one family of its layout");

// The named model sets keep the members they always had.
static_assert (modelsWhere (&ModelFamily::refreshesViewsWithoutAsking) == kModelsWithViewsRefresh, "R6, L6, R9, R6v2 family");
static_assert (modelsWhere (&ModelFamily::writesBackOnPedal) == 0x344, "R6, L6, R6v2 family");
static_assert (modelsWhere (&ModelFamily::leavesPatchOnPedal) == 0x0C4, "R6, L6, R9");
static_assert (modelsWhere (&ModelFamily::readsGlobalPolicy) == 0x380, "R9, R6v2 family");
static_assert (modelsWhere (&ModelFamily::storesChangedBuffer) == 0x384, "R6, R9, R6v2 family");

/** True when the flags hold a model of the R4 family. */
constexpr bool isR4Family (juce::uint32 modelFlags) noexcept { return (modelFlags & kModelsR4) != 0; }
} // namespace T913
