#pragma once

#include "emulator/EmulatedPedal.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace T913
{
/** The emulated models, one row each, with their default firmware texts. Null for a name (case
    ignored) or an identifier that is not in the table; 0x5B gives the R9 row with that
    identifier. */
const EmulatedModelInfo* findEmulatedModel (const juce::String& name) noexcept;
const EmulatedModelInfo* findEmulatedModelOfId (int modelId) noexcept;

/** Every row of the model table, in model-flag order. */
juce::Array<EmulatedModelInfo> getEmulatedModels();

/** A new, unattached pedal of the model's family; null for a model outside the table. */
std::unique_ptr<EmulatedPedal> createEmulatedPedal (const EmulatedModelInfo& model);
std::unique_ptr<EmulatedPedal> createEmulatedPedal (const juce::String& modelName);

/** Emulated pedals attached to a set of emulated ports, owned together. Deleting the set
    detaches and deletes the pedals. */
class EmulatedPedalSet
{
public:
    explicit EmulatedPedalSet (EmulatedMidiPorts& ports);
    ~EmulatedPedalSet();

    /** Creates a pedal of the named model, attaches it as port "Emulated <model>" (a second
        pedal of the model gets " 2" appended, and so on) and shares the log file with it.
        Null for an unknown model. */
    EmulatedPedal* addPedal (const juce::String& modelName);

    /** The frame log lines of every pedal also go to this file (appended). */
    void setLogFile (const juce::File& file);

    int size() const noexcept                     { return pedals.size(); }
    EmulatedPedal* getPedal (int index) const noexcept { return pedals[index]; }

private:
    EmulatedMidiPorts& ports;
    juce::OwnedArray<EmulatedPedal> pedals;
    std::shared_ptr<EmulatorLogFile> logFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatedPedalSet)
};

/** The editor's start-up hook: the models that TWEAKPASS_EMULATED_PEDALS names (comma-separated,
    for example "R9,R6v2"; names that are no model are skipped, at most maxEnvironmentPedals)
    become emulated pedals registered in `ports`, with their frame log in the file that
    TWEAKPASS_EMULATOR_LOG names. Null when the first variable is unset or names no model. */
std::unique_ptr<EmulatedPedalSet> createEmulatedPedalsFromEnvironment (EmulatedMidiPorts& ports);

constexpr int maxEnvironmentPedals = 16;
} // namespace T913
