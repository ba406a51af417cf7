/*
 * Turns patches, settings and commands into protocol frames and reads such frames back. Builders
 * write through a FrameWriter: header, 7-bit payload, end marker; a stored patch also carries slot
 * bytes and a CRC over its raw, unpacked block. In the other direction a SysExView leaves out F0
 * and F7, then size and command are checked before the payload is unpacked and decoded with the
 * model the caller names. The only shared data are two constant tables, for bank sizes and for the
 * CRC, so calls do not depend on one another.
 */
#include "core/SysExMessages.h"

#include "core/EditBuf.h"
#include "core/GlobalSetting.h"
#include "base/ModelFamily.h"

#include <juce_core/juce_core.h>

#include <cstring>

namespace T913
{
namespace
{
/** Writes one frame front to back; payload bytes are taken to 7 bits so that no caller's value
    can turn into a status byte on the wire. */
struct FrameWriter
{
    SysExFrame frame;

    void put (int byte) noexcept
    {
        // The assert works in debug builds only: a new builder must itself keep its total, F7
        // included, within kMaxFrameBytes.
        jassert (frame.size < SysEx::kMaxFrameBytes);
        frame.bytes[(size_t) frame.size++] = (juce::uint8) byte;
    }

    void payload (int byte) noexcept   { put (byte & 0x7F); }

    void makerHeader (int modelId, juce::uint8 command) noexcept
    {
        put (0xF0);
        put (SysEx::kManufacturerId);
        put (0x00);
        // The identifier goes out unmasked, so a builder has to check isKnownModelId before it
        // writes the header.
        put (modelId);
        put (command & 0x7F);
    }

    void packRaw (const juce::uint8* raw, int count) noexcept
    {
        // Strictly less, because finish still needs a byte for F7. In an R9 patch dump 10 bytes
        // come first and 158 packed bytes follow, which makes 168; five checksum groups and F7
        // bring it to 174.
        jassert (frame.size + packedLengthOf (count) < SysEx::kMaxFrameBytes);
        frame.size = pack8to7 (frame.bytes.data(), raw, count, frame.size);
    }

    SysExFrame finish() noexcept
    {
        put (0xF7);
        return frame;
    }
};

juce::uint32 flagsOfId (int modelId) noexcept    { return modelFlagOfId (modelId); }

/** Slots in one bank of each identifier byte whose model's slot bytes and patch select carry bank
    and program apart; 0 for a model that addresses a slot by its number alone, and for a byte of
    no model. Made from the model table when the program is compiled: a dump reads it twice. */
struct SlotsPerBankOfId
{
    juce::uint8 perBank[128];
};

constexpr SlotsPerBankOfId makeSlotsPerBankOfId() noexcept
{
    SlotsPerBankOfId table {};
    for (const auto& row : kModelRows)
    {
        auto* family = modelFamilyOfLayout (row.layout);
        // A layout without a family, or a family that does not address by bank, is stored as 0,
        // which the slot functions take as "number alone".
        const auto perBank = (juce::uint8) (family != nullptr && family->addressesSlotsByBank ? row.patchesPerBank : 0);
        // A row may have two identifiers. Those outside 1..127 are skipped, which keeps the index
        // inside the table, and an identifier is filled only by the row that modelRowOfId finds
        // for it, so the table agrees with that lookup.
        for (const int id : { (int) row.deviceId, (int) row.otherDeviceId })
            if (id > 0 && id < 128 && modelRowOfId (id) == &row)
                table.perBank[id] = perBank;
    }
    return table;
}

inline constexpr SlotsPerBankOfId kSlotsPerBankOfId = makeSlotsPerBankOfId();

int slotsPerAddressedBank (int modelId) noexcept
{
    // The bound matters for identifiers such as kNoModelId (0xFF), which lie beyond the table and
    // give 0.
    return juce::isPositiveAndBelow (modelId, 128) ? kSlotsPerBankOfId.perBank[modelId] : 0;
}

/** Header, a packed raw block, end marker (0x28 and 0x2A); empty when the model has no block. */
SysExFrame packedBlockFrame (int modelId, juce::uint8 command, const juce::uint8* raw, int rawSize) noexcept
{
    // Both tests come before the writer starts, so the result is either a complete frame or an
    // empty one.
    if (! isKnownModelId (modelId) || rawSize == 0)
        return {};

    FrameWriter w;
    w.makerHeader (modelId, command);
    w.packRaw (raw, rawSize);
    return w.finish();
}

/** Data-view size checks: at least `minSize` and at most `maxSize` data bytes of a maker frame
    with the command. */
bool isCommandFrame (SysExView v, juce::uint8 command, int minSize, int maxSize) noexcept
{
    // isMakerFrame comes first because it proves at least four data bytes, which makes reading
    // data[3] valid.
    return v.isMakerFrame() && v.data[3] == command && v.size >= minSize && v.size <= maxSize;
}

// A received command is read at fixed positions: a pedal may pad its answer, so a frame needs
// only as many data bytes as its last field, up to the protocol's longest frame.
bool isReceivedFrame (SysExView v, juce::uint8 command, int minSize) noexcept
{
    return isCommandFrame (v, command, minSize, SysEx::kMaxDataBytes);
}
} // namespace

//==============================================================================
juce::MidiMessage SysExFrame::toMidiMessage() const
{
    // An empty frame must be filtered out with isEmpty before this call.
    jassert (size > 0);
    return juce::MidiMessage (bytes.data(), size);
}

SysExView SysExView::ofFrame (const juce::uint8* frame, int frameSize) noexcept
{
    if (frame == nullptr || frameSize < 1 || frame[0] != 0xF0)
        return {};

    // Everything up to the first end marker (or the end of the bytes when there is none).
    const auto* endMarker = static_cast<const juce::uint8*> (std::memchr (frame + 1, 0xF7, (size_t) (frameSize - 1)));
    // For F0 7E 00 06 01 F7 the marker is at index 5, so the view starts at 7E and has size 4.
    // Bytes after the first F7 are left out.
    const int end = endMarker != nullptr ? (int) (endMarker - frame) : frameSize;

    // The view points into the caller's bytes and owns nothing: it must not outlive them.
    return { frame + 1, end - 1 };
}

SysExView SysExView::of (const juce::MidiMessage& message) noexcept
{
    if (! message.isSysEx())
        return {};

    return ofFrame (message.getRawData(), message.getRawDataSize());
}

//==============================================================================
int pack8to7 (juce::uint8* dest, const juce::uint8* raw, int count, int startIndex) noexcept
{
    int out = startIndex;

    for (int group = 0; group < count; group += 7)
    {
        const int n = juce::jmin (7, count - group);
        // The header's place is kept free now and filled after the loop, when the top bits of the
        // whole group are known.
        const int headerAt = out++;
        juce::uint8 header = 0;

        for (int k = 0; k < n; ++k)
        {
            const juce::uint8 b = raw[group + k];
            // The first byte's top bit lands in bit 6. Raw 80 01 gives header 40, then 00 and 01:
            // two raw bytes become three.
            header = (juce::uint8) (header | ((b >> 7) << (6 - k)));
            dest[out++] = (juce::uint8) (b & 0x7F);
        }

        dest[headerAt] = header;
    }

    return out;
}

void unpack7to8 (juce::uint8* dest, const juce::uint8* packed, int packedCount) noexcept
{
    int out = 0;

    for (int group = 0; group < packedCount; group += 8)
    {
        const juce::uint8 header = packed[group];
        // The last group may be short: with three packed bytes left, one is the header and two are
        // data. A header standing alone gives n = 0 and writes nothing.
        const int n = juce::jmin (7, packedCount - group - 1);

        // Undoes pack8to7: bit 6 - k of the header returns as the top bit of byte k. The caller's
        // dest must hold unpackedLengthOf (packedCount) bytes.
        for (int k = 0; k < n; ++k)
            dest[out++] = (juce::uint8) ((packed[group + 1 + k] & 0x7F) | (((header >> (6 - k)) & 1) << 7));
    }
}

namespace
{
/** Eight tables of the reflected polynomial 0xEDB88320: table k gives a byte's share of the
    remainder k bytes further on, so that eight bytes take one step. */
struct Crc32Tables
{
    juce::uint32 t[8][256] {};

    constexpr Crc32Tables()
    {
        for (juce::uint32 n = 0; n < 256; ++n)
        {
            // Table 0 is the usual one-byte table: the byte is shifted out bit by bit, and the
            // polynomial is applied whenever a 1 leaves.
            juce::uint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }

        // Each table moves the one before it on by a zero byte, so table 0 must be complete first
        // and k must rise.
        for (int k = 1; k < 8; ++k)
            for (juce::uint32 n = 0; n < 256; ++n)
                t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    }
};

constexpr Crc32Tables crcTables;
} // namespace

juce::uint32 midiCrc32 (const juce::uint8* bytes, int count) noexcept
{
    // Zero is also the CRC-32 of no bytes at all, so an empty input needs no special case at the
    // caller.
    if (bytes == nullptr || count <= 0)
        return 0;

    const auto& t = crcTables.t;
    juce::uint32 c = 0xFFFFFFFFu;
    int k = 0;

    for (; k + 8 <= count; k += 8)
    {
        // The word is put together byte by byte, lowest first, so the result does not depend on
        // the machine's byte order or on alignment.
        const juce::uint32 low = c ^ ((juce::uint32) bytes[k] | ((juce::uint32) bytes[k + 1] << 8)
                                      | ((juce::uint32) bytes[k + 2] << 16) | ((juce::uint32) bytes[k + 3] << 24));
        // The first of the eight bytes still has seven to pass through, hence table 7; the last
        // has none, hence table 0.
        c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24]
            ^ t[3][bytes[k + 4]] ^ t[2][bytes[k + 5]] ^ t[1][bytes[k + 6]] ^ t[0][bytes[k + 7]];
    }

    // Takes the zero to seven bytes left over. A block of 138 bytes runs 17 steps of eight above
    // and two steps here.
    for (; k < count; ++k)
        c = t[0][(c ^ bytes[k]) & 0xFF] ^ (c >> 8);

    return ~c;
}

void checksumToGroups (juce::uint32 crc, juce::uint8* groups5) noexcept
{
    // This takes back the final inversion of midiCrc32, so the wire carries the register as it
    // stood before it. The fifth group holds only bits 28 to 31.
    const juce::uint32 x = ~crc;

    for (int k = 0; k < 5; ++k)
        groups5[k] = (juce::uint8) ((x >> (7 * k)) & 0x7F);
}

juce::uint32 checksumFromGroups (const juce::uint8* groups5) noexcept
{
    // Five groups make 35 bits, so the sum needs 64-bit arithmetic; the cast below drops the three
    // bits above the 32nd.
    juce::uint64 x = 0;

    for (int k = 0; k < 5; ++k)
        x |= (juce::uint64) (groups5[k] & 0x7F) << (7 * k);

    return ~(juce::uint32) x;
}

void slotToBytes (int modelId, int slot, juce::uint8& s0, juce::uint8& s1, juce::uint8& s2) noexcept
{
    if (const int perBank = slotsPerAddressedBank (modelId); perBank > 0)
    {
        // With 3 slots a bank, slot 100 becomes bank 33, place 1. For other models nothing is
        // written, so callers must set the three bytes beforehand.
        s0 = 0;
        s1 = (juce::uint8) ((slot / perBank) & 0x7F);
        s2 = (juce::uint8) ((slot % perBank) & 0x7F);
    }
}

int slotFromBytes (int modelId, int s1, int s2) noexcept
{
    const int perBank = slotsPerAddressedBank (modelId);
    // The reverse of slotToBytes: bank 33, place 1 gives 33 * 3 + 1 = 100. Without banks s1 is
    // ignored and only slots 0..127 can be told apart.
    return perBank > 0 ? (s1 & 0x7F) * perBank + (s2 & 0x7F) : (s2 & 0x7F);
}

void slotBytesOf (int modelId, int slot, juce::uint8* s3) noexcept
{
    s3[0] = 0;
    s3[1] = 0;
    s3[2] = (juce::uint8) (slot & 0x7F);
    // Must come after the three defaults above, because it overwrites them only for a model that
    // addresses by bank.
    slotToBytes (modelId, slot, s3[0], s3[1], s3[2]);
}

juce::uint32 modeWordMask (int modelId, juce::uint32 bit) noexcept
{
    return isKnownModelId (modelId) ? bit : 0;
}

juce::uint32 modeReplyFlagMask (int modelId) noexcept
{
    return modeReplyHasFlag (flagsOfId (modelId)) ? SysEx::kModeBitR4Reply : 0;
}

bool isForeignEditBufSize (juce::uint32 currentModelFlags, int packedCount) noexcept
{
    auto* family = firstFamilyWhere (currentModelFlags, [] (const ModelFamily& f) { return f.foreignBufferModel != 0; });
    // The size compared is that of the family's foreign model, not of the current one; a family
    // without such a model never matches.
    return family != nullptr && packedCount == patchPackedSize (family->foreignBufferModel);
}

//==============================================================================
SysExFrame makeCommandFrame (int modelId, juce::uint8 command) noexcept
{
    if (! isKnownModelId (modelId))
        return {};

    FrameWriter w;
    w.makerHeader (modelId, command);
    return w.finish();
}

SysExFrame makeIdentityRequest() noexcept
{
    // No model identifier is involved, so unlike the other builders this one has no empty result.
    FrameWriter w;
    for (int b : { 0xF0, 0x7E, 0x00, 0x06, 0x01 })
        w.put (b);
    return w.finish();
}

SysExFrame makeParamChangeFrame (int modelId, int module, int param, int value) noexcept
{
    if (! isKnownModelId (modelId))
        return {};

    FrameWriter w;
    w.makerHeader (modelId, SysEx::kParamChange);
    w.payload (module);
    w.payload (param);
    // The value travels as 14 bits, low part first: 300 goes out as 44 and 2. Higher bits are lost
    // in the masking.
    w.payload (value);
    w.payload (value >> 7);
    return w.finish();
}

SysExFrame makeEditBufFrame (int modelId, const EditBuf& editBuf)
{
    RawPatchBlock raw;
    editBufToRaw (editBuf, modelId, raw);
    // An unknown identifier or a raw size of 0 gives an empty frame through packedBlockFrame.
    return packedBlockFrame (modelId, SysEx::kEditBufDump, raw.data(), patchRawSize (flagsOfId (modelId)));
}

SysExFrame makePatchRequestFrame (int modelId, int slot, int areaByte) noexcept
{
    if (! isKnownModelId (modelId))
        return {};

    juce::uint8 s[3] = { (juce::uint8) (areaByte & 0x7F), 0, (juce::uint8) (slot & 0x7F) };
    // For a model that addresses by bank this replaces all three bytes, so the area byte is then
    // sent as 0.
    slotToBytes (modelId, slot, s[0], s[1], s[2]);

    FrameWriter w;
    w.makerHeader (modelId, SysEx::kRequestPatch);
    for (auto b : s)
        w.payload (b);
    return w.finish();
}

SysExFrame makePatchDumpFrameFromRaw (int modelId, int slot, const RawPatchBlock& raw) noexcept
{
    const int rawSize = patchRawSize (flagsOfId (modelId));

    if (! isKnownModelId (modelId) || rawSize == 0)
        return {};

    juce::uint8 s[3];
    slotBytesOf (modelId, slot, s);
    juce::uint8 groups[5];
    // The checksum covers the raw bytes before packing; parsePatchDumpFrame accordingly compares
    // it after unpacking.
    checksumToGroups (midiCrc32 (raw.data(), rawSize), groups);

    FrameWriter w;
    w.makerHeader (modelId, SysEx::kPatchDump);
    for (auto b : s)
        w.payload (b);
    // The size sent is the raw one, not the packed one: 138 goes out as 10 and 1.
    w.payload (rawSize);
    w.payload (rawSize >> 7);
    w.packRaw (raw.data(), rawSize);
    for (auto b : groups)
        w.payload (b);
    return w.finish();
}

SysExFrame makePatchDumpFrame (int modelId, int slot, const EditBuf& editBuf)
{
    RawPatchBlock raw;
    editBufToRaw (editBuf, modelId, raw);
    return makePatchDumpFrameFromRaw (modelId, slot, raw);
}

SysExFrame makeStoreFrame (int modelId, int slot) noexcept
{
    if (! isKnownModelId (modelId))
        return {};

    juce::uint8 s[3];
    slotBytesOf (modelId, slot, s);

    FrameWriter w;
    w.makerHeader (modelId, SysEx::kStoreOrSwap);
    w.payload (SysEx::kSubStore);
    for (auto b : s)
        w.payload (b);
    // Five zeros fill the store frame up to the 15 bytes that a swap frame also has.
    for (int k = 0; k < 5; ++k)
        w.payload (0);
    return w.finish();
}

SysExFrame makeSwapFrame (int modelId, int slotA, int slotB) noexcept
{
    if (! isKnownModelId (modelId))
        return {};

    juce::uint8 a[3], b[3];
    // Each slot is encoded by itself, so the two may lie in different banks.
    slotBytesOf (modelId, slotA, a);
    slotBytesOf (modelId, slotB, b);

    FrameWriter w;
    w.makerHeader (modelId, SysEx::kStoreOrSwap);
    w.payload (SysEx::kSubSwap);
    for (auto x : a)
        w.payload (x);
    for (auto x : b)
        w.payload (x);
    w.payload (0);
    w.payload (0);
    return w.finish();
}

SysExFrame makeIdentityReply (int modelId, int deviceNumber, const juce::String& firmware) noexcept
{
    if (! isKnownModelId (modelId))
        return {};

    FrameWriter w;
    for (int b : { 0xF0, 0x7E })
        w.put (b);
    w.payload (deviceNumber);
    // The three zeros bring the firmware text to data byte 9, where parseIdentityReply looks for
    // it.
    for (int b : { 0x06, 0x02, (int) SysEx::kManufacturerId, modelId, 0, 0, 0 })
        w.put (b);

    auto p = firmware.getCharPointer();
    bool ended = false;

    for (int k = 0; k < 4; ++k)
    {
        // Once the terminator is read the pointer must not move again, as it would run past the
        // end of the string. A text of three characters therefore gets one zero after it.
        const auto c = ended ? 0 : p.getAndAdvance();
        ended = ended || c == 0;
        w.payload ((int) c);
    }

    return w.finish();
}

SysExFrame makeAckFrame (int modelId, int status) noexcept
{
    if (! isKnownModelId (modelId))
        return {};

    FrameWriter w;
    w.makerHeader (modelId, SysEx::kAck);
    w.payload (status);
    return w.finish();
}

SysExFrame makePatchCountFrame (int modelId, int count) noexcept
{
    if (! isKnownModelId (modelId))
        return {};

    FrameWriter w;
    w.makerHeader (modelId, SysEx::kPatchCount);
    // Low part first: 297 patches are sent as 41 and 2.
    w.payload (count);
    w.payload (count >> 7);
    return w.finish();
}

SysExFrame makeModeWordFrame (int modelId, juce::uint32 modeWord) noexcept
{
    if (! isKnownModelId (modelId))
        return {};

    FrameWriter w;
    w.makerHeader (modelId, SysEx::kModeWord);
    // Five groups are needed since four hold only 28 bits; the last one carries the top four bits
    // of the word.
    for (int k = 0; k < 5; ++k)
        w.payload ((int) ((modeWord >> (7 * k)) & 0x7F));
    return w.finish();
}

SysExFrame makeGlobalFrame (int modelId, const GlobalSetting& setting)
{
    RawGlobalBlock raw;
    globalSettingToRaw (setting, modelId, raw);
    return packedBlockFrame (modelId, SysEx::kGlobalDump, raw.data(), globalRawSize (flagsOfId (modelId)));
}

void makePatchSelectMessages (int modelId, int program, int bank, juce::MidiMessage* out3)
{
    if (const int perBank = slotsPerAddressedBank (modelId); perBank > 0)
    {
        // Here the bank argument is ignored and the bank comes from the program number: program
        // 100 with 3 slots a bank selects bank 33, program 1. The caller's array must have room
        // for three messages.
        out3[0] = juce::MidiMessage::controllerEvent (1, 0, 0);
        out3[1] = juce::MidiMessage::controllerEvent (1, 0x20, (program / perBank) & 0x7F);
        out3[2] = juce::MidiMessage::programChange (1, (program % perBank) & 0x7F);
    }
    else
    {
        // Without bank addressing the caller's bank goes into controller 0, and program numbers
        // above 127 wrap to 7 bits.
        out3[0] = juce::MidiMessage::controllerEvent (1, 0, bank & 0x7F);
        out3[1] = juce::MidiMessage::controllerEvent (1, 0x14, 0);
        out3[2] = juce::MidiMessage::programChange (1, program & 0x7F);
    }
}

//==============================================================================
bool parseIdentityReply (SysExView v, int& modelId, juce::String& firmware)
{
    // Nine bytes up to the firmware text and four for the text itself.
    constexpr int minSize = 13;

    // The size tests stand before the indexed reads in this condition, and their order must stay
    // so.
    if (! v.isUniversalFrame() || v.size < minSize || v.size > SysEx::kMaxDataBytes || v.data[2] != 0x06 || v.data[3] != 0x02
        || v.data[4] != SysEx::kManufacturerId || ! isKnownModelId (v.data[5]))
        return false;

    char text[5] {};

    // Stops at the first NUL or after four characters; text[4] is never written and ends the
    // string.
    for (int k = 0; k < 4 && v.data[9 + k] != 0; ++k)
        text[k] = (char) (v.data[9 + k] & 0x7F);

    modelId = v.data[5];
    firmware = juce::String (text);
    return true;
}

bool isIdentityRequest (SysExView v) noexcept
{
    // The device byte, data[1], may have any value. The exact size separates a request from the
    // longer reply.
    return v.size == 4 && v.data[0] == SysEx::kUniversalNonRealtime && v.data[2] == 0x06 && v.data[3] == 0x01;
}

bool parseAck (SysExView v, int& status) noexcept
{
    if (! isReceivedFrame (v, SysEx::kAck, 5))
        return false;

    status = v.data[4];
    return true;
}

bool parsePatchCount (SysExView v, int& count) noexcept
{
    if (! isReceivedFrame (v, SysEx::kPatchCount, 6))
        return false;

    // Reverses makePatchCountFrame: 41 and 2 give 2 * 128 + 41 = 297.
    count = ((v.data[5] & 0x7F) << 7) | (v.data[4] & 0x7F);
    return true;
}

bool parseModeWord (SysExView v, juce::uint32& modeWord) noexcept
{
    if (! isReceivedFrame (v, SysEx::kModeWord, 9))
        return false;

    // The fifth group reaches bit 34, so the bits are gathered in 64 and cut to 32 only at the
    // end.
    juce::uint64 x = 0;

    for (int k = 0; k < 5; ++k)
        x |= (juce::uint64) (v.data[4 + k] & 0x7F) << (7 * k);

    modeWord = (juce::uint32) x;
    return true;
}

bool parseParamChange (SysExView v, int& module, int& param, int& value) noexcept
{
    if (! isReceivedFrame (v, SysEx::kParamChange, 8))
        return false;

    module = v.data[4] & 0x7F;
    param = v.data[5] & 0x7F;
    // The high part comes second on the wire: 44 and 2 give 300 again. The result lies in
    // 0..16383.
    value = ((v.data[7] & 0x7F) << 7) | (v.data[6] & 0x7F);
    return true;
}

int editBufPayloadLength (SysExView v) noexcept
{
    // Header bytes are not counted, and a view too short to have a payload gives 0 rather than a
    // negative length.
    return v.size > 4 ? v.size - 4 : 0;
}

bool parseEditBufFrame (SysExView v, int modelId, EditBuf& editBuf)
{
    const int packed = patchPackedSize (flagsOfId (modelId));

    // Minimum and maximum are the same here, so a payload with the size of another layout is
    // refused instead of being decoded with the wrong one.
    if (packed == 0 || ! isCommandFrame (v, SysEx::kEditBufDump, 4 + packed, 4 + packed))
        return false;

    // Starting from zeros leaves defined values in any part of the block that the unpacking does
    // not reach.
    RawPatchBlock raw {};
    unpack7to8 (raw.data(), v.data + 4, packed);
    rawToEditBuf (raw, editBuf, modelId);
    return true;
}

PatchDumpResult parsePatchDumpFrame (SysExView v, int modelId, EditBuf& editBuf, int& slot)
{
    const auto flags = flagsOfId (modelId);
    const int packed = patchPackedSize (flags);
    const int rawSize = patchRawSize (flags);

    // The 14 bytes around the packed block are four of header, three of slot, two of size and five
    // of checksum. That also puts the block at data byte 9.
    if (packed == 0 || ! isReceivedFrame (v, SysEx::kPatchDump, 14 + packed))
        return PatchDumpResult::badLength;

    RawPatchBlock raw {};
    unpack7to8 (raw.data(), v.data + 9, packed);

    // Compared before anything is handed out, so a damaged patch changes neither the caller's
    // buffer nor the slot.
    if (checksumFromGroups (v.data + 9 + packed) != midiCrc32 (raw.data(), rawSize))
        return PatchDumpResult::badChecksum;

    rawToEditBuf (raw, editBuf, modelId);
    slot = slotFromBytes (modelId, v.data[5], v.data[6]);
    return PatchDumpResult::ok;
}

bool parseGlobalFrame (SysExView v, int modelId, GlobalSetting& setting)
{
    const int packed = globalPackedSize (flagsOfId (modelId));

    // A pedal without global settings answers with an empty dump.
    if (hasNoGlobalSettings (flagsOfId (modelId)))
        return isReceivedFrame (v, SysEx::kGlobalDump, 4);

    if (packed == 0 || ! isReceivedFrame (v, SysEx::kGlobalDump, 4 + packed))
        return false;

    RawGlobalBlock raw {};
    unpack7to8 (raw.data(), v.data + 4, packed);
    rawToGlobalSetting (raw, setting, modelId);
    return true;
}

bool parseStoreOrSwap (SysExView v, int modelId, StoreOrSwap& result) noexcept
{
    if (! isReceivedFrame (v, SysEx::kStoreOrSwap, 5))
        return false;

    if (v.data[4] == SysEx::kSubStore && v.size >= 8)
    {
        // Clearing the result first keeps values of an earlier swap, such as slotB, out of a
        // store.
        result = {};
        result.subCommand = SysEx::kSubStore;
        result.slot = slotFromBytes (modelId, v.data[6], v.data[7]);
        result.rawS0 = v.data[5] & 0x7F;
        result.rawS1 = v.data[6] & 0x7F;
        return true;
    }

    if (v.data[4] == SysEx::kSubSwap && v.size >= 11)
    {
        result = {};
        result.subCommand = SysEx::kSubSwap;
        result.slot = slotFromBytes (modelId, v.data[6], v.data[7]);
        // Slot B's three bytes begin at data byte 8; its first byte is not needed to work out the
        // slot, just as with slot A.
        result.slotB = slotFromBytes (modelId, v.data[9], v.data[10]);
        return true;
    }

    return false;
}

bool parsePatchRequest (SysExView v, int modelId, int& slot, int& areaByte) noexcept
{
    // Unlike the received commands above, a request must have exactly seven data bytes: four of
    // header and three of slot.
    if (! isCommandFrame (v, SysEx::kRequestPatch, 7, 7))
        return false;

    slot = slotFromBytes (modelId, v.data[5], v.data[6]);
    // Handed back apart from the slot, since slotFromBytes does not take it into account.
    areaByte = v.data[4] & 0x7F;
    return true;
}
} // namespace T913
