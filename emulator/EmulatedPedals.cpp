/*
 * Looks up emulated models, creates pedals from them and keeps a set of attached pedals with a
 * shared frame log, a memory folder and scripted faults. Lookups and creation go through the
 * family descriptors, so no model is named here. The set can be filled by hand or from environment
 * variables, where the log comes first, then the pedals, then the faults that refer to them. When
 * the set is destroyed, the pedals are detached, written to the folder if one is set, and then
 * deleted.
 */
#include "emulator/EmulatedPedals.h"

#include "emulator/EmulatedFamilies.h"
#include "platform/PlatformEnv.h"

#include <algorithm>
#include <cstdlib>

namespace T913
{
// Searches the listed models, not the other identities, and ignores case but not surrounding
// blanks, which addPedal trims beforehand. The result points into the family's descriptor and is
// not the caller's to delete.
const EmulatedModelInfo* findEmulatedModel (const juce::String& name) noexcept
{
    for (auto* family : emulatedFamilies())
        for (auto& m : family->models)
            if (name.equalsIgnoreCase (m.name))
                return &m;
    return nullptr;
}

const EmulatedModelInfo* findEmulatedModelOfId (int modelId) noexcept
{
    for (auto* family : emulatedFamilies())
    {
        // Another identity shares its name and flags with a listed model, so its identifier is
        // what tells it apart; a search by name finds the listed one.
        for (auto& m : family->otherIdentities)
            if (m.modelId == modelId)
                return &m;
        for (auto& m : family->models)
            if (m.modelId == modelId)
                return &m;
    }
    return nullptr;
}

juce::Array<EmulatedModelInfo> getEmulatedModels()
{
    juce::Array<EmulatedModelInfo> all;
    for (auto* family : emulatedFamilies())
        for (auto& m : family->models)
            all.add (m);
    // Sorts copies, so the descriptors keep their own order; models with equal flags stay in
    // family order.
    std::stable_sort (all.begin(), all.end(),
                      [] (const EmulatedModelInfo& a, const EmulatedModelInfo& b) { return a.modelFlags < b.modelFlags; });
    return all;
}

std::unique_ptr<EmulatedPedal> createEmulatedPedal (const EmulatedModelInfo& model)
{
    // The family is chosen by flags, while the pedal is built from the whole model passed in, so
    // another identity keeps its own identifier.
    auto* family = emulatedFamilyOf (model.modelFlags);
    return family != nullptr ? family->makePedal (model) : nullptr;
}

std::unique_ptr<EmulatedPedal> createEmulatedPedal (const juce::String& modelName)
{
    if (auto* model = findEmulatedModel (modelName))
        return createEmulatedPedal (*model);
    return {};
}

//==============================================================================
EmulatedPedalSet::EmulatedPedalSet (EmulatedMidiPorts& p) : ports (p) {}

EmulatedPedalSet::~EmulatedPedalSet()
{
    // Closed first, so that the files hold the memory as the last message left it.
    for (auto* p : pedals)
        p->detach();
    if (memoryFolder != juce::File())
        writeMemoryFiles();
    // Deleted last, because writing the files still reads each pedal's memory.
    pedals.clear();
}

void EmulatedPedalSet::setMemoryFolder (const juce::File& folder)
{
    memoryFolder = folder;
}

// Tries every area of every pedal even after a failure, and returns true only if all were written.
// Without a folder it writes nothing and returns false.
bool EmulatedPedalSet::writeMemoryFiles() const
{
    if (memoryFolder == juce::File())
        return false;
    if (! memoryFolder.isDirectory() && ! memoryFolder.createDirectory().wasOk())
    {
        juce::Logger::writeToLog ("Emulated pedals: cannot make the memory folder " + memoryFolder.getFullPathName());
        return false;
    }

    bool allWritten = true;
    for (int i = 0; i < pedals.size(); ++i)
    {
        auto* p = pedals.getUnchecked (i);
        // The name kept from addPedal is used because a detached pedal reports an empty port name,
        // and the destructor detaches before writing. Both lists must therefore stay in the same
        // order.
        const auto& name = portNames[i];
        const auto extension = "." + groupExtensionOfModel (p->getModelFlags());
        for (int area = 0; area < p->getAreaCount(); ++area)
        {
            // An R4Ko gives two files, "Emulated R4Ko" and "Emulated R4Ko Preset", each also
            // naming its group.
            const auto fileName = area == EmulatedPedal::userArea ? name : name + " Preset";
            const auto file = memoryFolder.getChildFile (fileName + extension);
            const auto written = p->writeMemoryFile (file, area, fileName);
            if (written.failed())
            {
                juce::Logger::writeToLog ("Emulated pedals: cannot write " + file.getFullPathName() + ": "
                                          + written.getErrorMessage());
                allWritten = false;
            }
        }
    }
    return allWritten;
}

// Works in two passes so that a fault without a pedal leaves the whole set unchanged: targets are
// found first, and faults are added once all have one.
juce::Result EmulatedPedalSet::addFaults (const std::vector<NamedEmulatorFault>& faults)
{
    std::vector<std::pair<EmulatedPedal*, EmulatorFault>> placed;
    for (auto& named : faults)
    {
        auto* model = findEmulatedModel (named.model);
        EmulatedPedal* target = nullptr;
        int seen = 0;
        // Counts just the pedals of the named model, in the order they were added: with R9, R6, R9
        // in the set, ordinal 2 of R9 is the third pedal.
        for (auto* p : pedals)
            if (model != nullptr && p->getModelId() == model->modelId && ++seen == named.ordinal)
                target = p;
        if (target == nullptr)
            return juce::Result::fail ("no " + named.model + (named.ordinal > 1 ? "#" + juce::String (named.ordinal) : juce::String())
                                       + " among the emulated pedals");
        placed.emplace_back (target, named.fault);
    }
    for (auto& [pedal, fault] : placed)
        pedal->addFault (fault);
    return juce::Result::ok();
}

EmulatedPedal* EmulatedPedalSet::addPedal (const juce::String& modelName)
{
    auto pedal = createEmulatedPedal (modelName.trim());
    if (pedal == nullptr)
        return nullptr;

    // Counted before the new pedal joins, so the first R9 is "Emulated R9" and the next "Emulated
    // R9 2".
    int sameModel = 0;
    for (auto* p : pedals)
        if (p->getModelId() == pedal->getModelId())
            ++sameModel;

    auto portName = "Emulated " + pedal->getModelName();
    if (sameModel > 0)
        portName << " " << (sameModel + 1);

    // The log is set before attaching starts the pedal's thread, so that early frames are logged
    // too.
    pedal->setLogFile (logFile);
    pedal->attach (ports, portName);
    portNames.add (portName);
    // The set takes ownership; the returned pointer is valid while the set lives.
    return pedals.add (pedal.release());
}

void EmulatedPedalSet::setLogFile (const juce::File& file)
{
    logFile = std::make_shared<EmulatorLogFile> (file);
    if (! logFile->isOpen())
        juce::Logger::writeToLog ("Emulated pedals: cannot open the frame log " + file.getFullPathName());
    // Pedals already present switch to the new file here; later ones get it in addPedal.
    for (auto* p : pedals)
        p->setLogFile (logFile);
}

namespace
{
/** The text of a variable: false when it is unset, and when it is not UTF-8 text (said in the
    log; such a value is left unused, as if unset). */
bool textOfVariable (const char* variable, juce::String& text)
{
    const auto read = platform::readEnvironmentText (variable, text);
    if (read == platform::EnvironmentText::notText)
        juce::Logger::writeToLog (juce::String (variable) + ": the value is not UTF-8 text; it is left unused");
    return read == platform::EnvironmentText::text;
}

/** The file or folder a variable names, from the working folder when relative; none when the
    variable is unset, blank or unusable. */
juce::File pathOfVariable (const char* variable)
{
    juce::String path;
    if (! textOfVariable (variable, path) || path.trim().isEmpty())
        return {};
    return juce::File::getCurrentWorkingDirectory().getChildFile (path.trim());
}
} // namespace

// Returns null when the pedal variable gives no text or when none of its names yields a pedal.
// Problems with the log, folder or faults are written to the application log and do not stop the
// pedals from being created.
std::unique_ptr<EmulatedPedalSet> createEmulatedPedalsFromEnvironment (EmulatedMidiPorts& ports)
{
    juce::String models;
    if (! textOfVariable (platform::kEmulatedPedalsVariable, models))
        return {};

    auto set = std::make_unique<EmulatedPedalSet> (ports);
    const auto logPath = pathOfVariable (platform::kEmulatorLogVariable);
    if (logPath != juce::File())
        set->setLogFile (logPath);

    const auto memoryPath = pathOfVariable (platform::kEmulatorMemoryVariable);
    if (memoryPath.existsAsFile())
        juce::Logger::writeToLog (juce::String (platform::kEmulatorMemoryVariable) + ": " + memoryPath.getFullPathName()
                                  + " is a file, not a folder; the emulated pedals' memory is not written");
    else if (memoryPath != juce::File())
        set->setMemoryFolder (memoryPath);

    juce::StringArray names;
    names.addTokens (models, ",", {});
    for (auto& name : names)
    {
        // Names beyond the limit are dropped without a message.
        if (set->size() >= maxEnvironmentPedals)
            break;
        // A blank entry, as in "R9,,R6", is skipped silently; an unknown name is logged and the
        // rest still count.
        if (set->addPedal (name) == nullptr && name.trim().isNotEmpty())
            juce::Logger::writeToLog ("Emulated pedals: no model named \"" + name.trim() + "\"");
    }

    if (set->size() == 0)
        return {};

    juce::String faultText;
    if (textOfVariable (platform::kEmulatorFaultsVariable, faultText))
    {
        std::vector<NamedEmulatorFault> faults;
        auto result = parseEmulatorFaults (faultText, faults);
        // Faults reach the pedals only when the whole text has been parsed, so an error in either
        // step leaves none set.
        if (result.wasOk())
            result = set->addFaults (faults);
        if (result.failed())
            juce::Logger::writeToLog (juce::String (platform::kEmulatorFaultsVariable) + ": " + result.getErrorMessage()
                                      + "; no emulated faults are set");
    }
    return set;
}
} // namespace T913
