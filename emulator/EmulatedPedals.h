#pragma once

#include "emulator/EmulatedPedal.h"
#include "emulator/EmulatorFaultText.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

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
    detaches the pedals, has each write its memory when a memory folder is set, and deletes them. */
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

    /** When the set is deleted, each pedal writes its memory into this folder (made when
        missing) as the model's patch-group files: "<port name>.<group extension>" for the user
        area and, for the R4 family, "<port name> Preset.<group extension>" for the preset area. */
    void setMemoryFolder (const juce::File& folder);
    /** Writes every pedal's memory files now; false when one could not be written (logged). */
    bool writeMemoryFiles() const;

    /** Adds each fault to the pedal it names (the nth pedal of the model); nothing at all, and a
        failed result naming the entry, when one names no pedal of the set. */
    juce::Result addFaults (const std::vector<NamedEmulatorFault>& faults);

    int size() const noexcept                     { return pedals.size(); }
    EmulatedPedal* getPedal (int index) const noexcept { return pedals[index]; }

private:
    EmulatedMidiPorts& ports;
    juce::OwnedArray<EmulatedPedal> pedals;
    juce::StringArray portNames;          // per pedal, the name it was attached under
    std::shared_ptr<EmulatorLogFile> logFile;
    juce::File memoryFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatedPedalSet)
};

/** The editor's start-up hook: the models that TWEAKPASS_EMULATED_PEDALS names (comma-separated,
    for example "R9,R6v2"; names that are no model are skipped, at most maxEnvironmentPedals)
    become emulated pedals registered in `ports`, with their frame log in the file that
    TWEAKPASS_EMULATOR_LOG names, the faults that TWEAKPASS_EMULATOR_FAULTS lists
    (parseEmulatorFaults; a list with a fault in it sets none and logs why) and their memory
    written at the end into the folder that TWEAKPASS_EMULATOR_MEMORY names. Relative paths are
    taken from the working folder. Null when the first variable is unset or names no model. */
std::unique_ptr<EmulatedPedalSet> createEmulatedPedalsFromEnvironment (EmulatedMidiPorts& ports);

constexpr int maxEnvironmentPedals = 16;
} // namespace T913
