#pragma once

#include "emulator/EmulatedPedal.h"
#include "base/ModelTables.h"

#include <memory>
#include <vector>

namespace T913
{
/** A unit of a family's patches whose type varies from slot to slot: its grid module and the
    last effect parameter that its type's defaults are written to (1: the type alone, for a unit
    whose values only load). */
struct EmulatedUnitPlan
{
    int module;
    int lastParam;
};

/** What the emulator knows of one model family: the models it offers, how it makes the family's
    pedal and what varies in the patches its memory starts with. Each family defines its own in
    its pedal's file; EmulatedFamilies.cpp lists them. Read-only once made; any thread. */
struct EmulatedFamily
{
    ModelLayout layout;
    /** The family's models in model-bit order; the firmware texts are what the pedals report in
        their identity replies, and the install folder's firmware-limit files must accept them. */
    std::vector<EmulatedModelInfo> models;
    /** A model as it answers with its second identifier; found by that identifier alone. */
    std::vector<EmulatedModelInfo> otherIdentities;
    std::unique_ptr<EmulatedPedal> (*makePedal) (const EmulatedModelInfo& model);

    // The patches of a new memory. The catalogue's units stand in module order from
    // `firstCatalogueModule` on.
    int firstCatalogueModule;
    bool typesArePositions;         // a type is stored by its place in the unit
    bool ordinaryTypesOnly;         // expression-pedal types belong to the pedal unit alone
    std::vector<EmulatedUnitPlan> variedUnits;
};

/** A model of the family's table: its identifier is the model's own from the model table. */
EmulatedModelInfo emulatedModelOf (const char* name, juce::uint32 modelFlag, const char* firmware) noexcept;

/** Every emulated family, in the model-bit order of their first models. */
const std::vector<const EmulatedFamily*>& emulatedFamilies();

/** The family of the first model the flags hold; null for flags of no model. */
const EmulatedFamily* emulatedFamilyOf (juce::uint32 modelFlags) noexcept;
} // namespace T913
