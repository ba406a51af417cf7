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
    juce::uint32 catalogueMembers;      // the models whose flags reach that catalogue: the R6v2
                                        // bit alone reaches none (the controller names that
                                        // family by the R6Q bit)

    // Behaviour that is a fact about the model.
    bool refreshesViewsWithoutAsking;   // the views follow the pedal's memory without a question:
                                        // after an undo, on a load in the pedal's mode 1, on a move
    bool writesBackOnPedal;             // the views write an edited patch back into the pedal's area
    bool leavesPatchOnPedal;            // a drag out of the pedal's area leaves its patch there
    bool readsGlobalPolicy;             // its per-model policy object decides the rows and charts
    bool storesChangedBuffer;           // the tree stores an edit buffer the pedal reports changed
    const char* copyErrorKey;           // the text a refused patch copy adds about the family's
                                        // fixed unit; null for none

    // The patch grid, the memory and the MIDI link.
    bool cellsHoldTypeIndexes;          // a module's effect cell holds its catalogue type index,
                                        // not a device effect number
    bool hasThruEffect;                 // the catalogue names an effect that passes the signal through
    bool firmwareLimitsTypes;           // the pedal's firmware version bounds the effect numbers
                                        // a patch may use
    int bankSelectController;           // the control change that selects a bank; -1: one bank,
                                        // and either bank select goes back to bank 0
    int highestPlaceBank;               // the highest bank a place in the pedal's memory carries
    bool reportsCurrentBank;            // the current device's bank is asked for by the views
    int modeModule;                     // the grid module whose parameter 0 holds the pedal's
                                        // mode; -1 for none
    juce::uint32 foreignBufferModel;    // a model whose edit buffer size the pedal's reply may
                                        // have (its dump of that model's patch); 0 for none
    bool storeS0NamesCurrentPatch;      // a store report whose s0 byte is not 0 stores the
                                        // current patch, whatever slot its bytes give

    // The pedal's global settings: their number and where the values the program reads stand.
    int globalValueCount;               // 0: the pedal has no global settings
    int signalPathValue;                // -1 for none
    int tempoValue;                     // -1 for none
    int modeBitValue;                   // -1 for none
};

/** One row per family, in model-bit order of their first members. One object for the whole
    program (inline), so that a family's address and index agree in every file. */
inline constexpr ModelFamily kModelFamilies[] = {
    // layout            code    members     catalogue  reached by  views  writeBk leaves policy stores copy error
    //                   types  thru   limits bankCC place reports mode foreign    s0cur  global path tempo modeBit
    { ModelLayout::r4,   "R4",   kModelsR4,  kModelR4Ko, kModelsR4, false, false, false, false, false, nullptr,
                         true,  false, false, 0,     1,   true,   6,   0,         false, 0,     -1,  -1,   -1 },
    { ModelLayout::r6,   "R6",   kModelR6,   kModelR6,   kModelR6,  true,  true,  true,  false, true,  "Error/CopyErrorPatchData2_GEQ",
                         false, false, true,  -1,    127, false,  -1,  0,         true,  17,    3,   2,    -1 },
    { ModelLayout::l6,   "L6",   kModelL6,   kModelL6,   kModelL6,  true,  true,  true,  false, false, "Error/CopyErrorPatchData2_GEQ",
                         false, false, true,  -1,    127, false,  -1,  0,         false, 17,    3,   2,    -1 },
    { ModelLayout::r9,   "R9",   kModelR9,   kModelR9,   kModelR9,  true,  false, true,  true,  true,  "Error/CopyErrorPatchData2_THRU",
                         false, true,  true,  32,    127, false,  -1,  0,         false, 21,    2,   -1,   20 },
    { ModelLayout::r6v2, "R6v2", kModelsR6v2, kModelR6Q, kModelR6Q, true,  true,  false, true,  true,  "Error/CopyErrorPatchData2_THRU",
                         false, true,  true,  -1,    127, false,  -1,  kModelR6,  false, 18,    3,   2,    9 },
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

// The named model sets keep the members they always had.
static_assert (modelsWhere (&ModelFamily::refreshesViewsWithoutAsking) == kModelsWithViewsRefresh, "R6, L6, R9, R6v2 family");
static_assert (modelsWhere (&ModelFamily::writesBackOnPedal) == 0x344, "R6, L6, R6v2 family");
static_assert (modelsWhere (&ModelFamily::leavesPatchOnPedal) == 0x0C4, "R6, L6, R9");
static_assert (modelsWhere (&ModelFamily::readsGlobalPolicy) == 0x380, "R9, R6v2 family");
static_assert (modelsWhere (&ModelFamily::storesChangedBuffer) == 0x384, "R6, R9, R6v2 family");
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
    return reached == (0x3FF & ~kModelR6v2);
}

static_assert (catalogueMembersWithinFamilies(), "every model but the R6v2 bit reaches its own family's catalogue");

static_assert (modelsWhere (&ModelFamily::cellsHoldTypeIndexes) == kModelsR4, "R4 family");
static_assert (modelsWhere (&ModelFamily::hasThruEffect) == (kModelR9 | kModelsR6v2), "R9, R6v2 family");
static_assert (modelsWhere (&ModelFamily::firmwareLimitsTypes) == 0x3C4, "R6, L6, R9, R6v2 family");
static_assert (modelsWhere (&ModelFamily::reportsCurrentBank) == kModelsR4, "R4 family");
static_assert (modelsWhere (&ModelFamily::storeS0NamesCurrentPatch) == kModelR6, "R6");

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

static_assert (modelsWith (&ModelFamily::bankSelectController, 0) == kModelsR4, "R4 family: bank by controller 0");
static_assert (modelsWith (&ModelFamily::bankSelectController, 32) == kModelR9, "R9: bank by controller 32");
static_assert (modelsWith (&ModelFamily::highestPlaceBank, 1) == kModelsR4, "R4 family: banks 0 and 1");
static_assert (modelsWith (&ModelFamily::modeModule, 6) == kModelsR4, "R4 family: mode in module 6");
static_assert (modelsWith (&ModelFamily::foreignBufferModel, kModelR6) == kModelsR6v2, "R6v2 family: R6-sized buffers");
static_assert (modelsWith (&ModelFamily::globalValueCount, 0) == kModelsR4, "R4 family: no global settings");
static_assert (modelsWith (&ModelFamily::globalValueCount, 17) == kModelsR6L6, "R6, L6: 17 values");
static_assert (modelsWith (&ModelFamily::globalValueCount, 21) == kModelR9, "R9: 21 values");
static_assert (modelsWith (&ModelFamily::globalValueCount, 18) == kModelsR6v2, "R6v2 family: 18 values");
static_assert (modelsWith (&ModelFamily::signalPathValue, 3) == (kModelsR6L6 | kModelsR6v2), "signal path: value 3");
static_assert (modelsWith (&ModelFamily::signalPathValue, 2) == kModelR9, "R9 signal path: value 2");
static_assert (modelsWith (&ModelFamily::tempoValue, 2) == (kModelsR6L6 | kModelsR6v2), "tempo: value 2");
static_assert (modelsWith (&ModelFamily::modeBitValue, 20) == kModelR9, "R9 mode bit: value 20");
static_assert (modelsWith (&ModelFamily::modeBitValue, 9) == kModelsR6v2, "R6v2 family mode bit: value 9");

/** True when the flags hold a model of the R4 family. */
constexpr bool isR4Family (juce::uint32 modelFlags) noexcept { return (modelFlags & kModelsR4) != 0; }
} // namespace T913
