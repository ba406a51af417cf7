#pragma once

// One emulated pedal on its own ports with the editor's side of them, for the emulator's tests.
#include "emulator/EmulatedPedals.h"
#include "emulator/EmulatorProbe.h"
#include "core/SysExMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace T913
{
inline void PrintTo (const EmulatedModelInfo& m, std::ostream* os) { *os << m.name << " " << m.modelId; }
}

namespace tptest
{
using namespace T913;

inline std::string hexOf (const juce::MidiMessage& m)
{
    return EmulatorFrameLog::toHex (m.getRawData(), m.getRawDataSize()).toStdString();
}

inline std::string hexOf (const std::vector<juce::MidiMessage>& messages)
{
    std::string all;
    for (auto& m : messages)
        all += (all.empty() ? "" : " | ") + hexOf (m);
    return all;
}

inline juce::MidiMessage msg (const SysExFrame& frame)
{
    return frame.toMidiMessage();
}

/** One pedal attached to its own port set, and the editor's side of its ports. */
struct PedalRig
{
    explicit PedalRig (const juce::String& model)
        : PedalRig (*findEmulatedModel (model)) {}

    explicit PedalRig (const EmulatedModelInfo& model)
        : pedal (createEmulatedPedal (model))
    {
        pedal->attach (ports, "Pedal");
        probe = std::make_unique<EmulatorProbe> (ports, "Pedal");
    }

    ~PedalRig()
    {
        probe.reset();
        pedal.reset();
    }

    int id() const { return pedal->getModelId(); }

    std::vector<juce::MidiMessage> ask (const SysExFrame& frame, int count = 1)
    {
        return probe->exchange (msg (frame), count);
    }

    std::string askHex (const SysExFrame& frame, int count = 1) { return hexOf (ask (frame, count)); }

    /** The pedal's edit buffer as its own dump carries it. */
    EditBuf dumpedEditBuf()
    {
        auto answer = ask (makeCommandFrame (id(), SysEx::kRequestEditBuf));
        EditBuf buffer;
        EXPECT_EQ (answer.size(), 1u);
        if (! answer.empty())
        {
            EXPECT_TRUE (parseEditBufFrame (SysExView::of (answer[0]), id(), buffer));
        }
        return buffer;
    }

    EmulatedMidiPorts ports;
    std::unique_ptr<EmulatedPedal> pedal;
    std::unique_ptr<EmulatorProbe> probe;
};
} // namespace tptest
