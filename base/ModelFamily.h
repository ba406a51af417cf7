#pragma once

#include "base/ModelTables.h"

// The model families: the models that one patch format, one editor and one emulated pedal serve.
// Each family is one descriptor (base/ModelFamilyRow.h), in the family's own header; shared code
// asks these facts instead of testing model bits of its own. Pure data, safe on any thread.
namespace T913
{
/** One row per family, in the registry's order (that of their first members' bits). One object
    for the whole program (inline), so that a family's address and index agree in every file. */
inline constexpr ModelFamily kModelFamilies[] = {
   #define TP_MODEL_FAMILY(Name, key) kModelFamily##Name,
   #include "base/ModelFamilies.def"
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

/** The models that one entry of a list of models stands for (the Display menu's checks, the
    new patch group's models): the entry's file family, of the models that reach its family's
    catalogue. So both models of a pair that share a catalogue, a single model where the family is
    known by one. */
constexpr juce::uint32 listedModelsOf (const ModelRow& row) noexcept
{
    auto* family = modelFamilyOfLayout (row.layout);
    return row.family & (family != nullptr ? family->catalogueMembers : 0u);
}

/** A family's entry in a list of families: that of its first model. */
constexpr juce::uint32 listedModelsOf (const ModelFamily& family) noexcept
{
    auto* first = modelRowOf (family.members);
    return first != nullptr ? listedModelsOf (*first) : 0u;
}

/** The index of a family in kModelFamilies; -1 for null. */
constexpr int indexOfModelFamily (const ModelFamily* family) noexcept
{
    return family != nullptr ? (int) (family - kModelFamilies) : -1;
}

/** The first family, in table order, that holds a model of the flags and of which `wanted` is
    true; null for none. The per-family choices of the shared code go through this, so a word
    holding models of several families is answered by the first such family. */
template <typename Wanted>
constexpr const ModelFamily* firstFamilyWhere (juce::uint32 modelFlags, Wanted wanted) noexcept
{
    for (const auto& family : kModelFamilies)
        if ((modelFlags & family.members) != 0 && wanted (family))
            return &family;
    return nullptr;
}

/** The first family that holds a model of the flags; null for flags of no model. */
constexpr const ModelFamily* firstFamilyOf (juce::uint32 modelFlags) noexcept
{
    return firstFamilyWhere (modelFlags, [] (const ModelFamily&) { return true; });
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
constexpr bool cellsHoldTypeIndexes (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::cellsHoldTypeIndexes); }
constexpr bool hasThruEffect (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::hasThruEffect); }
constexpr bool firmwareLimitsTypes (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::firmwareLimitsTypes); }
constexpr bool reportsCurrentBank (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::reportsCurrentBank); }
constexpr bool storeS0NamesCurrentPatch (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::storeS0NamesCurrentPatch); }
constexpr bool addressesSlotsByBank (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::addressesSlotsByBank); }
constexpr bool modeReplyHasFlag (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::modeReplyHasFlag); }
constexpr bool hasPresetArea (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::hasPresetArea); }
constexpr bool globalModeKeepsAreas (juce::uint32 modelFlags) noexcept { return anyModelWhere (modelFlags, &ModelFamily::globalModeKeepsAreas); }

/** True when the flags hold a model that has no global settings. */
constexpr bool hasNoGlobalSettings (juce::uint32 modelFlags) noexcept
{
    return firstFamilyWhere (modelFlags, [] (const ModelFamily& f) { return f.globalValueCount == 0; }) != nullptr;
}

/** The highest bank a place in the memory of every model the flags hold carries (the lowest of
    theirs); 127 (the widest) for flags of no model. */
constexpr int highestPlaceBankOfModel (juce::uint32 modelFlags) noexcept
{
    int highest = 127;
    for (const auto& family : kModelFamilies)
        if ((modelFlags & family.members) != 0 && family.highestPlaceBank < highest)
            highest = family.highestPlaceBank;
    return highest;
}

/** The family whose pedal may reply with an edit buffer of the size of `bufferModel`'s; null
    for none. */
constexpr const ModelFamily* familyReceivingForeignBuffer (juce::uint32 modelFlags, juce::uint32 bufferModel) noexcept
{
    return firstFamilyWhere (modelFlags, [bufferModel] (const ModelFamily& f) { return shareModel (f.foreignBufferModel, bufferModel); });
}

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

// The named model sets keep the members they always had. The pins read only the models of the
// families they were written for, so that a family added later brings its own facts and leaves
// them as they are.
constexpr juce::uint32 kPinnedModels = 0x3FF;
constexpr juce::uint32 pinned (juce::uint32 models) noexcept { return models & kPinnedModels; }

static_assert (pinned (modelsWhere (&ModelFamily::refreshesViewsWithoutAsking)) == 0x3C4, "R6, L6, R9, R6v2 family");
static_assert (pinned (modelsWhere (&ModelFamily::writesBackOnPedal)) == 0x344, "R6, L6, R6v2 family");
static_assert (pinned (modelsWhere (&ModelFamily::leavesPatchOnPedal)) == 0x0C4, "R6, L6, R9");
static_assert (pinned (modelsWhere (&ModelFamily::readsGlobalPolicy)) == 0x380, "R9, R6v2 family");
static_assert (pinned (modelsWhere (&ModelFamily::storesChangedBuffer)) == 0x384, "R6, R9, R6v2 family");
/** The family whose effect catalogue the flags reach: that of the first model, in model-bit
    order, that the flags hold and that reaches a catalogue; null for none. */
constexpr const ModelFamily* catalogueFamilyOf (juce::uint32 modelFlags) noexcept
{
    for (const auto& row : kModelRows)
        if ((modelFlags & row.flag) != 0)
            if (auto* family = modelFamilyOf (row.flag); family != nullptr && (family->catalogueMembers & row.flag) != 0)
                return family;
    return nullptr;
}

constexpr bool catalogueMembersWithinFamilies() noexcept
{
    juce::uint32 reached = 0;
    for (const auto& family : kModelFamilies)
        if ((family.catalogueMembers & ~family.members) != 0 || (family.catalogueFlags & family.catalogueMembers) == 0)
            return false;
        else
            reached |= family.catalogueMembers;
    juce::uint32 all = 0;
    for (const auto& row : kModelRows)
        all |= row.flag;
    return reached == (all & ~kModelR6v2);
}

static_assert (catalogueMembersWithinFamilies(), "every model but the R6v2 bit reaches its own family's catalogue");

static_assert (pinned (modelsWhere (&ModelFamily::cellsHoldTypeIndexes)) == kModelsR4, "R4 family");
static_assert (pinned (modelsWhere (&ModelFamily::hasThruEffect)) == (kModelR9 | kModelsR6v2), "R9, R6v2 family");
static_assert (pinned (modelsWhere (&ModelFamily::firmwareLimitsTypes)) == 0x3C4, "R6, L6, R9, R6v2 family");
static_assert (pinned (modelsWhere (&ModelFamily::reportsCurrentBank)) == kModelsR4, "R4 family");
static_assert (pinned (modelsWhere (&ModelFamily::storeS0NamesCurrentPatch)) == kModelR6, "R6");

/** The bits of every model whose family's `column` is `value`. */
template <typename Value>
constexpr juce::uint32 modelsWith (Value ModelFamily::* column, Value value) noexcept
{
    juce::uint32 bits = 0;
    for (const auto& family : kModelFamilies)
        if (family.*column == value)
            bits |= family.members;
    return bits;
}

static_assert (pinned (modelsWith (&ModelFamily::bankSelectController, 0)) == kModelsR4, "R4 family: bank by controller 0");
static_assert (pinned (modelsWith (&ModelFamily::bankSelectController, 32)) == kModelR9, "R9: bank by controller 32");
static_assert (pinned (modelsWith (&ModelFamily::highestPlaceBank, 1)) == kModelsR4, "R4 family: banks 0 and 1");
static_assert (pinned (modelsWith (&ModelFamily::modeModule, 6)) == kModelsR4, "R4 family: mode in module 6");
static_assert (pinned (modelsWith (&ModelFamily::foreignBufferModel, kModelR6)) == kModelsR6v2, "R6v2 family: R6-sized buffers");
static_assert (pinned (modelsWith (&ModelFamily::globalValueCount, 0)) == kModelsR4, "R4 family: no global settings");
static_assert (pinned (modelsWith (&ModelFamily::globalValueCount, 17)) == kModelsR6L6, "R6, L6: 17 values");
static_assert (pinned (modelsWith (&ModelFamily::globalValueCount, 21)) == kModelR9, "R9: 21 values");
static_assert (pinned (modelsWith (&ModelFamily::globalValueCount, 18)) == kModelsR6v2, "R6v2 family: 18 values");
static_assert (pinned (modelsWith (&ModelFamily::signalPathValue, 3)) == (kModelsR6L6 | kModelsR6v2), "signal path: value 3");
static_assert (pinned (modelsWith (&ModelFamily::signalPathValue, 2)) == kModelR9, "R9 signal path: value 2");
static_assert (pinned (modelsWith (&ModelFamily::tempoValue, 2)) == (kModelsR6L6 | kModelsR6v2), "tempo: value 2");
static_assert (pinned (modelsWith (&ModelFamily::modeBitValue, 20)) == kModelR9, "R9 mode bit: value 20");
static_assert (pinned (modelsWith (&ModelFamily::modeBitValue, 9)) == kModelsR6v2, "R6v2 family mode bit: value 9");
} // namespace T913
