/*
 * Turns the emulator's text log into Frame entries and rebuilds from them the edit buffer a pedal
 * should hold. FrameLog rereads the whole file on each refresh and numbers frames by their place
 * in it, so a mark is an index that holds as long as the log is only appended to. EditBufFollower
 * takes frames in log order and needs one whole edit buffer before single parameter changes count.
 */
#include "FrameLog.h"

#include "core/PatchBitLayout.h"
#include "core/SysExMessages.h"
#include "emulator/EmulatedPedals.h"

namespace scenario
{
juce::String Frame::describe() const
{
    juce::String s;
    s << ms << " " << pedal << " " << kind;
    for (auto b : bytes)
        s << " " << juce::String::toHexString ((int) b).paddedLeft ('0', 2).toUpperCase();
    return s;
}

void FrameLog::refresh()
{
    auto text = file.loadFileAsString();
    // A line still being written has no line break yet.
    text = text.upToLastOccurrenceOf ("\n", false, false);
    juce::StringArray lines;
    lines.addLines (text);
    all.clear();
    all.reserve ((size_t) lines.size());
    for (const auto& line : lines)
    {
        juce::StringArray items;
        items.addTokens (line, " ", {});
        // A line needs a time, a pedal name and a kind; an event without data stops there and
        // leaves bytes empty. Shorter lines are dropped and take no index.
        if (items.size() < 3)
            continue;
        Frame f;
        f.ms = items[0].getIntValue();
        f.pedal = items[1];
        f.kind = items[2];
        for (int i = 3; i < items.size(); ++i)
            f.bytes.push_back ((juce::uint8) items[i].getHexValue32());
        all.push_back (std::move (f));
    }
}

std::vector<Frame> FrameLog::since (int mark, const juce::String& pedal) const
{
    std::vector<Frame> out;
    // Works on the frames already read, without a refresh; a negative mark counts as 0, and one
    // past the end gives an empty list.
    for (size_t i = (size_t) juce::jmax (0, mark); i < all.size(); ++i)
        if (pedal.isEmpty() || all[i].pedal == pedal)
            out.push_back (all[i]);
    return out;
}

int FrameLog::indexSince (int mark, const std::function<bool (const Frame&)>& accept)
{
    refresh();
    for (size_t i = (size_t) juce::jmax (0, mark); i < all.size(); ++i)
        if (accept (all[i]))
            return (int) i;
    return -1;
}

std::optional<Frame> FrameLog::findSince (int mark, const std::function<bool (const Frame&)>& accept)
{
    const int i = indexSince (mark, accept);
    if (i < 0)
        return std::nullopt;
    // indexSince has just refreshed the list, so the index belongs to the vector read here.
    return all[(size_t) i];
}

//==============================================================================
EditBufFollower::EditBufFollower (const juce::String& modelName)
    : pedal (T913::createEmulatedPedal (modelName))
{
    if (pedal != nullptr)
        modelId = pedal->getModelId();
}

EditBufFollower::~EditBufFollower() = default;

std::optional<T913::EditBuf> EditBufFollower::decode (const Frame& frame) const
{
    if (frame.command() != T913::SysEx::kEditBufDump || frame.bytes.size() < 2)
        return std::nullopt;
    T913::EditBuf decoded;
    const auto view = T913::SysExView::ofFrame (frame.bytes.data(), (int) frame.bytes.size());
    if (! T913::parseEditBufFrame (view, modelId, decoded))
        return std::nullopt;
    return decoded;
}

void EditBufFollower::apply (const Frame& frame)
{
    if (pedal == nullptr || ! frame.isMakerFrame())
        return;
    if (auto whole = decode (frame))
    {
        buffer = *whole;
        return;
    }
    int module = 0, param = 0, value = 0;
    const auto view = T913::SysExView::ofFrame (frame.bytes.data(), (int) frame.bytes.size());
    // A change before the first whole buffer has nothing to alter and is dropped, as is one the
    // pedal sent itself.
    if (! frame.toPedal() || ! buffer.has_value() || ! T913::parseParamChange (view, module, param, value))
        return;
    if (pedal->applyNameCharacter (*buffer, module, param, value))
        return;
    int cellModule = 0, cellParam = 0;
    if (! pedal->cellOfAddress (module, param, cellModule, cellParam))
        return;
    // The pedal keeps what its dump carries of the cell.
    buffer->setCell (cellModule, cellParam, value);
    // Without this round trip a value that the raw form cannot hold would stay in the buffer and
    // differ from the pedal's next dump.
    T913::RawPatchBlock raw {};
    T913::editBufToRaw (*buffer, modelId, raw);
    T913::rawToEditBuf (raw, *buffer, modelId);
}

bool EditBufFollower::cellOfAddress (int module, int param, int& cellModule, int& cellParam) const
{
    return pedal != nullptr && pedal->cellOfAddress (module, param, cellModule, cellParam);
}

juce::String EditBufFollower::differences (const T913::EditBuf& expected, const T913::EditBuf& actual)
{
    juce::StringArray out;
    if (expected.name != actual.name)
        out.add ("name \"" + expected.name + "\" expected, \"" + actual.name + "\" sent");
    // The larger counts are used so that a module or parameter present in one buffer alone is
    // compared too.
    for (int m = 0; m < juce::jmax (expected.moduleCount, actual.moduleCount); ++m)
        for (int p = 0; p < juce::jmax (expected.paramCount, actual.paramCount); ++p)
            if (expected.getCell (m, p) != actual.getCell (m, p))
                out.add ("[" + juce::String (m) + "][" + juce::String (p) + "] " + juce::String (expected.getCell (m, p))
                         + " expected, " + juce::String (actual.getCell (m, p)) + " sent");
    return out.joinIntoString ("; ");
}
} // namespace scenario
