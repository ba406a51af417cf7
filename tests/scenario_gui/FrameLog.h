#pragma once

#include "core/EditBuf.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <vector>

namespace T913
{
class EmulatedPedal;
}

// The emulated pedals' frame log as the runner reads it back: one entry per message a pedal
// received ("in", from the editor) or sent ("out"), and the pedal's own events (unplug, plug).
namespace scenario
{
struct Frame
{
    int ms = 0;
    juce::String pedal;
    /** "in", "out", or the name of a pedal event such as "unplug". */
    juce::String kind;
    std::vector<juce::uint8> bytes;

    bool toPedal() const noexcept                  { return kind == "in"; }
    bool fromPedal() const noexcept                { return kind == "out"; }
    /** A maker frame F0 7D dev id cmd ... F7. */
    bool isMakerFrame() const noexcept             { return bytes.size() >= 6 && bytes[0] == 0xF0 && bytes[1] == 0x7D; }
    /** The maker frame's command byte, -1 for anything else. */
    int command() const noexcept                   { return isMakerFrame() ? bytes[4] : -1; }
    int modelId() const noexcept                   { return isMakerFrame() ? bytes[3] : -1; }
    /** The status byte of a channel message (0xC0 program change ...), -1 for system messages. */
    int channelStatus() const noexcept             { return ! bytes.empty() && bytes[0] < 0xF0 ? (bytes[0] & 0xF0) : -1; }
    juce::String describe() const;
};

class FrameLog
{
public:
    explicit FrameLog (juce::File file) : file (std::move (file)) {}

    /** Reads what the file holds now (complete lines only). */
    void refresh();
    const std::vector<Frame>& frames() const noexcept    { return all; }
    /** The number of frames read: a mark for `since`. */
    int mark()                                           { refresh(); return (int) all.size(); }
    /** The frames from a mark on, of one pedal (every pedal for an empty name). */
    std::vector<Frame> since (int mark, const juce::String& pedal = {}) const;
    /** The first frame from a mark on that the predicate accepts; refreshed on each call. */
    std::optional<Frame> findSince (int mark, const std::function<bool (const Frame&)>& accept);
    /** The index of the first such frame, -1 for none. */
    int indexSince (int mark, const std::function<bool (const Frame&)>& accept);

private:
    juce::File file;
    std::vector<Frame> all;
};

/** Follows one pedal's edit buffer through the frames it exchanged: a whole edit buffer in
    either direction replaces it, a parameter change the pedal received changes the cell the pedal
    keeps it in (the emulator's own address rule), as the pedal itself does. */
class EditBufFollower
{
public:
    explicit EditBufFollower (const juce::String& modelName);
    ~EditBufFollower();

    void apply (const Frame& frame);
    void apply (const std::vector<Frame>& frames)        { for (const auto& f : frames) apply (f); }
    bool hasBuffer() const noexcept                      { return buffer.has_value(); }
    const T913::EditBuf& get() const                     { return *buffer; }
    int getModelId() const noexcept                      { return modelId; }

    /** A whole edit buffer of a 0x28 frame, decoded with the pedal's model. */
    std::optional<T913::EditBuf> decode (const Frame& frame) const;
    /** "" when the two buffers hold the same name and cells, else the differences. */
    static juce::String differences (const T913::EditBuf& expected, const T913::EditBuf& actual);

private:
    std::unique_ptr<T913::EmulatedPedal> pedal;
    int modelId = -1;
    std::optional<T913::EditBuf> buffer;
};
} // namespace scenario
