#include "controller/MidiConnectManager.h"

#include "controller/CurrentDataManager.h"
#include "controller/InstController.h"
#include "base/ControllerCommands.h"
#include "base/ModelTables.h"
#include "base/Timeouts.h"


namespace T913
{
MidiConnectManager::MidiConnectManager (InstController& c, MidiPortBackend& p) : controller (c), ports (p) {}

MidiConnectManager::~MidiConnectManager()
{
    stopAllInputs();
    connections.clear();
}

void MidiConnectManager::stopAllInputs()
{
    for (auto* c : connections)
        if (c->getInput() != nullptr)
            c->getInput()->stop();
}

void MidiConnectManager::deleteConnections()
{
    stopAllInputs();

    // The manager's list goes first, under its lock, so that no input thread finds a connection
    // that is being deleted.
    if (auto* manager = controller.getCurrentDataManager())
        manager->clearConnections();

    connections.clear();
}

void MidiConnectManager::onProbeReply (const MidiRecvEv& event)
{
    if (event.type != MidiRecvEv::kIDReply)
        return;

    const juce::SpinLock::ScopedLockType hold (answerLock);
    if (! waiting)
        return;     // no probe waits, or this probe has its answer already

    answerModelId = static_cast<const MidiRecvIDReply&> (event).modelId;
    answerInput = event.source;
    waiting = false;
    answered.signal();
}

bool MidiConnectManager::scan()
{
    ++scanCount;
    deleteConnections();

    auto* manager = controller.getCurrentDataManager();
    if (manager == nullptr)
        return false;
    manager->clearConnections();

    auto* midiMain = controller.getMidiMain();
    if (midiMain == nullptr)
        return false;

    OpenPorts open;
    if (! openAllPorts (*midiMain, open))
        return false;

    for (auto& output : open.outputs)
    {
        midiMain->setOutput (output.get());
        pair (probe(), output, open);
    }

    midiMain->setOutput (nullptr);

    for (auto* c : connections)
        manager->addConnection (c);

    // The ports no connection took close; the inputs stop before they go.
    open.outputs.clear();
    for (auto& input : open.inputs)
        if (input != nullptr)
            input->stop();
    open.inputs.clear();
    return true;
}

bool MidiConnectManager::openAllPorts (MidiMain& midiMain, OpenPorts& open)
{
    const auto inputNames = ports.getInputNames();
    const auto outputNames = ports.getOutputNames();

    for (int i = 0; i < inputNames.size(); ++i)
    {
        auto input = ports.openInput (i, midiMain);
        if (input == nullptr)
            return false;
        input->start();
        open.inputs.push_back (std::move (input));
    }

    for (int j = 0; j < outputNames.size(); ++j)
    {
        auto output = ports.openOutput (j);
        if (output == nullptr)
            return false;
        open.outputs.push_back (std::move (output));
    }
    return true;
}

MidiConnectManager::ProbeAnswer MidiConnectManager::probe()
{
    auto& timeouts = Timeouts::get();
    const auto t0 = juce::Time::getMillisecondCounter();
    {
        const juce::SpinLock::ScopedLockType hold (answerLock);
        waiting = true;
        answerModelId = -1;
        answerInput = {};
    }
    answered.reset();

    controller.command (kRequestIdentity, 0, 0, 0, nullptr);

    for (;;)
    {
        {
            const juce::SpinLock::ScopedLockType hold (answerLock);
            if (! waiting)
                return { answerInput, answerModelId };

            if ((int) (juce::Time::getMillisecondCounter() - t0) > timeouts.probeMs.load())
            {
                waiting = false;   // silent; a reply that comes later is ignored
                return {};
            }
        }
        // A poll that wakes as soon as the answer is in.
        answered.wait (timeouts.probePollMs.load());
    }
}

void MidiConnectManager::pair (const ProbeAnswer& answer, std::unique_ptr<MidiOutputPort>& output, OpenPorts& open)
{
    const auto flag = modelFlagOfId (answer.modelId);
    if (answer.source.isNull() || flag == 0)
        return;

    // The input becomes the connection's; an input that already belongs to an earlier
    // connection cannot be owned twice, so that output counts as silent.
    for (auto& input : open.inputs)
    {
        if (input != nullptr && input->getSourceHandle() == answer.source)
        {
            connections.add (new MidiDeviceData (std::move (input), std::move (output), flag));
            return;
        }
    }
}
} // namespace T913
