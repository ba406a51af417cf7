#include "emulator/EmulatedPedals.h"

#include "emulator/EmulatedPedalR4.h"
#include "emulator/EmulatedPedalR6.h"
#include "emulator/EmulatedPedalR6v2.h"
#include "emulator/EmulatedPedalR9.h"
#include "core/base/ModelTables.h"
#include "platform/PlatformEnv.h"

#include <cstdlib>

namespace T913
{
namespace
{
// The one table of emulated models. The firmware texts are what the pedals report in their
// identity replies; the install folder's firmware-limit files must accept them.
constexpr EmulatedModelInfo emulatedModels[] = {
    { "R4Ko",   kModelR4Ko,  0x4C, "1.02" },
    { "R4.8Ko", kModelR48Ko, 0x4D, "1.10" },
    { "R6",     kModelR6,    0x51, "2.00" },
    { "R4.8Pa", kModelR48Pa, 0x7D, "1.00" },
    { "R4.8Te", kModelR48Te, 0x53, "1.00" },
    { "R4.8Wo", kModelR48Wo, 0x54, "1.00" },
    { "L6",     kModelL6,    0x4F, "1.10" },
    { "R9",     kModelR9,    0x55, "2.00" },
    { "R6Q",    kModelR6Q,   0x5A, "1.10" },
    { "R6v2",   kModelR6v2,  0x59, "1.10" },
};

// The R9 that answers with its second identifier.
constexpr EmulatedModelInfo emulatedR9Second { "R9", kModelR9, 0x5B, "2.00" };
} // namespace

const EmulatedModelInfo* findEmulatedModel (const juce::String& name) noexcept
{
    for (auto& m : emulatedModels)
        if (name.equalsIgnoreCase (m.name))
            return &m;
    return nullptr;
}

const EmulatedModelInfo* findEmulatedModelOfId (int modelId) noexcept
{
    if (modelId == emulatedR9Second.modelId)
        return &emulatedR9Second;
    for (auto& m : emulatedModels)
        if (m.modelId == modelId)
            return &m;
    return nullptr;
}

juce::Array<EmulatedModelInfo> getEmulatedModels()
{
    juce::Array<EmulatedModelInfo> all;
    for (auto& m : emulatedModels)
        all.add (m);
    return all;
}

std::unique_ptr<EmulatedPedal> createEmulatedPedal (const EmulatedModelInfo& model)
{
    auto flags = model.modelFlags;
    if ((flags & kModelsR4) != 0)
        return std::make_unique<EmulatedPedalR4> (model);
    if ((flags & kModelR6) != 0)
        return std::make_unique<EmulatedPedalR6> (model);
    if ((flags & kModelL6) != 0)
        return std::make_unique<EmulatedPedalL6> (model);
    if ((flags & kModelR9) != 0)
        return std::make_unique<EmulatedPedalR9> (model);
    if ((flags & kModelsR6v2) != 0)
        return std::make_unique<EmulatedPedalR6v2> (model);
    return {};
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
    pedals.clear();
}

EmulatedPedal* EmulatedPedalSet::addPedal (const juce::String& modelName)
{
    auto pedal = createEmulatedPedal (modelName.trim());
    if (pedal == nullptr)
        return nullptr;

    int sameModel = 0;
    for (auto* p : pedals)
        if (p->getModelId() == pedal->getModelId())
            ++sameModel;

    auto portName = "Emulated " + pedal->getModelName();
    if (sameModel > 0)
        portName << " " << (sameModel + 1);

    pedal->setLogFile (logFile);
    pedal->attach (ports, portName);
    return pedals.add (pedal.release());
}

void EmulatedPedalSet::setLogFile (const juce::File& file)
{
    logFile = std::make_shared<EmulatorLogFile> (file);
    if (! logFile->isOpen())
        juce::Logger::writeToLog ("Emulated pedals: cannot open the frame log " + file.getFullPathName());
    for (auto* p : pedals)
        p->setLogFile (logFile);
}

std::unique_ptr<EmulatedPedalSet> createEmulatedPedalsFromEnvironment (EmulatedMidiPorts& ports)
{
    auto* models = std::getenv (platform::kEmulatedPedalsVariable);
    if (models == nullptr)
        return {};

    auto set = std::make_unique<EmulatedPedalSet> (ports);
    if (auto* log = std::getenv (platform::kEmulatorLogVariable))
    {
        auto path = juce::String::fromUTF8 (log).trim();
        if (path.isNotEmpty())   // a relative name is taken from the working folder
            set->setLogFile (juce::File::getCurrentWorkingDirectory().getChildFile (path));
    }

    juce::StringArray names;
    names.addTokens (juce::String::fromUTF8 (models), ",", {});
    for (auto& name : names)
    {
        if (set->size() >= maxEnvironmentPedals)
            break;
        if (set->addPedal (name) == nullptr && name.trim().isNotEmpty())
            juce::Logger::writeToLog ("Emulated pedals: no model named \"" + name.trim() + "\"");
    }

    if (set->size() == 0)
        return {};
    return set;
}
} // namespace T913
