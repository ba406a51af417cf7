// Feeds arbitrary bytes to the MIDI receive path: every frame parser for every model identifier
// (and one outside the protocol), then MidiMain's receive handler, both before any pedal has
// answered and after an identity reply has made a model current. The input is cut into messages
// at each status byte, as a port delivers them. Besides the sanitizers' checks it traps when an
// event leaves the grid, a slot lies outside the model's memory or a parser reports success on a
// frame shorter than its command needs.
#include "FuzzSupport.h"

#include "core/EditBuf.h"
#include "core/GlobalSetting.h"
#include "core/MidiMain.h"
#include "core/SysExMessages.h"
#include "base/ModelTables.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
using tpfuzz::check;

const int kModelIds[] = { 0x4C, 0x4D, 0x51, 0x7D, 0x53, 0x54, 0x4F, 0x55, 0x5B, 0x5A, 0x59, 0x00 };

/** Keeps nothing; checks what each event carries. Another connected pedal is pretended for
    frames whose identifier is odd, so that both decoding roads are taken. */
class CheckingListener : public T913::MidiMainListener
{
public:
    int currentModelId = 0;

    void handleMidiEvent (std::unique_ptr<T913::MidiRecvEv> event) override   { checkEvent (*event); }
    void handleStoreFromOtherDevice (std::unique_ptr<T913::MidiRecvEv> event) override { checkEvent (*event); }
    void handleParamFromOtherDevice (std::unique_ptr<T913::MidiRecvPrmChg> event) override { checkEvent (*event); }
    bool acceptFromOtherDevice (std::unique_ptr<T913::MidiRecvFromNotCurrent> event) override { return (event->command & 1) != 0 && otherPedal; }
    bool getSenderModelFlags (std::unique_ptr<T913::MidiRecvEv>, juce::uint32& flags) override { flags = senderFlags; return true; }
    void handleForeignPatchSize (juce::uint32, int sizeFlags) override         { check (sizeFlags == 4); }

    bool otherPedal = false;
    juce::uint32 senderFlags = 0;

private:
    void checkEvent (const T913::MidiRecvEv& event)
    {
        using T913::MidiRecvEv;
        const int slots = T913::patchCountOfModel (T913::modelFlagOfId (currentModelId));
        if (auto* p = dynamic_cast<const T913::MidiRecvPrmChg*> (&event))
            check (T913::EditBuf::isCellInGrid (p->module, p->parameter) && p->value < (1 << 14));
        if (auto* d = dynamic_cast<const T913::MidiRecvPatchDat*> (&event))
            check (d->patch.slot < slots);
        if (auto* s = dynamic_cast<const T913::MidiRechPatchStore*> (&event))
            check (s->slot >= 0 && s->slot < 297);
        if (auto* s = dynamic_cast<const T913::MidiRechPatchSwap*> (&event))
            check (s->slotA >= 0 && s->slotA < 297 && s->slotB >= 0 && s->slotB < 297);
    }
};

void parseWithEveryModel (T913::SysExView view)
{
    using namespace T913;
    for (int id : kModelIds)
    {
        int a = 0, b = 0, c = 0;
        juce::uint32 word = 0;
        juce::String text;
        if (parseIdentityReply (view, a, text))
            check (view.size >= 13 && isKnownModelId (a) && text.length() <= 4);
        isIdentityRequest (view);
        if (parseAck (view, a))             check (view.size >= 5);
        if (parsePatchCount (view, a))      check (view.size >= 6 && a >= 0 && a < (1 << 14));
        if (parseModeWord (view, word))     check (view.size >= 9);
        if (parseParamChange (view, a, b, c)) check (view.size >= 8 && a < 128 && b < 128);
        editBufPayloadLength (view);

        EditBuf buffer;
        if (parseEditBufFrame (view, id, buffer))
            check (view.size == 4 + patchPackedSize (modelFlagOfId (id)));
        if (parsePatchDumpFrame (view, id, buffer, a) == PatchDumpResult::ok)
            check (view.size >= 14 + patchPackedSize (modelFlagOfId (id)));

        GlobalSetting setting (modelFlagOfId (id));
        parseGlobalFrame (view, id, setting);

        StoreOrSwap s;
        if (parseStoreOrSwap (view, id, s))
            check (view.size >= (s.subCommand == SysEx::kSubSwap ? 11 : 8));
        parsePatchRequest (view, id, a, b);
        if (view.size > SysEx::kMaxDataBytes)
            check (! parseAck (view, a));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;

    const std::uint8_t setup = data[0];
    const auto messages = tpfuzz::messagesOf (data + 1, size - 1);

    for (auto& m : messages)
        parseWithEveryModel (T913::SysExView::of (m));

    CheckingListener listener;
    listener.otherPedal = (setup & 0x10) != 0;
    listener.senderFlags = (setup & 0x20) != 0 ? T913::kModelR9 : T913::kModelR48Ko;
    juce::WaitableEvent reply;
    T913::MidiMain link (&listener, &reply);
    const T913::MidiSourceHandle source (reinterpret_cast<const T913::MidiInputPort*> (&listener));

    // Without a current model (none has answered yet), then with the one the setup byte names.
    listener.currentModelId = link.getModelId();
    for (auto& m : messages)
        link.handleIncomingMidiMessage (source, m);

    const int id = kModelIds[(setup & 0x0F) % 11];
    link.handleIncomingMidiMessage (source, T913::makeIdentityReply (id, 0, "1.00").toMidiMessage());
    check (link.getModelId() == id);
    listener.currentModelId = id;
    for (auto& m : messages)
    {
        link.handleIncomingMidiMessage (source, m);
        listener.currentModelId = link.getModelId();
    }
    return 0;
}
