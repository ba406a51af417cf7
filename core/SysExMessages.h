#pragma once

#include "core/PatchBitLayout.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>

// The pedal protocol byte by byte: the maker's system-exclusive frames in both directions, the
// identity exchange, the channel messages, 7-bit packing, the stored-patch checksum and the slot
// bytes. Builders and parsers are pure, allocate nothing per byte and run on any thread.
//
// Builders never put an unknown model identifier (such as kNoModelId, 0xFF) into a frame: for
// an identifier outside the protocol they give an empty frame, which senders skip.
//
// Parsers work on the system-exclusive data view: the bytes after F0 and before the final F7,
// so data byte 0 is the manufacturer, 2 the model identifier, 3 the command, 4 the payload.
// Every offset is checked against the view's size: a frame shorter than its command needs is
// rejected. A pedal may pad an answer, so received commands take any length from their minimum up
// to kMaxDataBytes; only the edit buffer (0x28) must be exactly the model's packed size.
namespace T913
{
class EditBuf;
class GlobalSetting;

namespace SysEx
{
constexpr juce::uint8 kManufacturerId = 0x7D;
constexpr juce::uint8 kUniversalNonRealtime = 0x7E;

/** The longest frame of the protocol, F0..F7: the R9 stored patch (158 + 16). */
constexpr int kMaxFrameBytes = 174;
/** The most data bytes (without F0 and F7) a received frame may hold. */
constexpr int kMaxDataBytes = kMaxFrameBytes - 2;

// Command bytes (data byte 3 of a maker frame).
constexpr juce::uint8 kAck = 0x00;
constexpr juce::uint8 kEndWrite = 0x04;
constexpr juce::uint8 kBeginWrite = 0x05;
constexpr juce::uint8 kPatchCount = 0x06;
constexpr juce::uint8 kRequestPatchCount = 0x07;
constexpr juce::uint8 kPatchDump = 0x08;
constexpr juce::uint8 kRequestPatch = 0x09;
constexpr juce::uint8 kRequestModeWord = 0x16;
constexpr juce::uint8 kModeWord = 0x17;
constexpr juce::uint8 kEditBufDump = 0x28;
constexpr juce::uint8 kRequestEditBuf = 0x29;
constexpr juce::uint8 kGlobalDump = 0x2A;
constexpr juce::uint8 kChainRebuild = 0x2B;
constexpr juce::uint8 kParamChange = 0x31;
constexpr juce::uint8 kStoreOrSwap = 0x32;
constexpr juce::uint8 kTreeOpened = 0x33;
constexpr juce::uint8 kEditorModeOn = 0x50;
constexpr juce::uint8 kEditorModeOff = 0x51;

constexpr juce::uint8 kSubStore = 0x01;
constexpr juce::uint8 kSubSwap = 0x02;

/** Status of an acknowledge that this side reports when a stored patch fails its checksum. */
constexpr int kChecksumFailureStatus = 8;

/** Mode-word bits the editor tests. */
constexpr juce::uint32 kModeBitResendBeforeStore = 0x80;
constexpr juce::uint32 kModeBit100 = 0x100;
constexpr juce::uint32 kModeBit200 = 0x200;
constexpr juce::uint32 kModeBitR4Reply = 0x800;
constexpr juce::uint32 kModeBit1000 = 0x1000;
} // namespace SysEx

/** One complete system-exclusive frame, F0..F7, built in place. A value type; size 0 means no
    frame (nothing to send). */
struct SysExFrame
{
    std::array<juce::uint8, SysEx::kMaxFrameBytes> bytes {};
    int size = 0;

    bool isEmpty() const noexcept { return size == 0; }
    const juce::uint8* data() const noexcept { return bytes.data(); }
    juce::MidiMessage toMidiMessage() const;
};

/** The data view of a received system-exclusive message (without F0 and the final F7). */
struct SysExView
{
    const juce::uint8* data = nullptr;
    int size = 0;

    /** Empty view for anything but a system-exclusive message. Bounded by the message's size. */
    static SysExView of (const juce::MidiMessage& message) noexcept;
    /** A view of a whole frame F0..F7 held elsewhere. */
    static SysExView ofFrame (const juce::uint8* frame, int frameSize) noexcept;
    static SysExView ofFrame (const SysExFrame& frame) noexcept { return ofFrame (frame.data(), frame.size); }

    /** Data byte k, or -1 past the end. */
    int at (int k) const noexcept { return juce::isPositiveAndBelow (k, size) ? data[k] : -1; }

    bool isMakerFrame() const noexcept     { return size >= 4 && data[0] == SysEx::kManufacturerId; }
    bool isUniversalFrame() const noexcept { return size >= 4 && data[0] == SysEx::kUniversalNonRealtime; }
    int modelId() const noexcept           { return at (2); }
    int command() const noexcept           { return at (3); }
};

//==============================================================================
// Packing, checksum, slot bytes

/** Packs `count` raw bytes into dest from dest[startIndex] on, seven bytes behind one header byte
    that carries their top bits (bit 6 - k for byte k). Returns the index after the last byte
    written; count + ceil(count / 7) bytes are written. */
int pack8to7 (juce::uint8* dest, const juce::uint8* raw, int count, int startIndex) noexcept;

/** Unpacks `packedCount` bytes into dest: packedCount - ceil(packedCount / 8) raw bytes. */
void unpack7to8 (juce::uint8* dest, const juce::uint8* packed, int packedCount) noexcept;

/** Packed length of n raw bytes, and raw length of n packed bytes. */
constexpr int packedLengthOf (int rawCount) noexcept   { return rawCount + (rawCount + 6) / 7; }
constexpr int unpackedLengthOf (int packedCount) noexcept { return packedCount - (packedCount + 7) / 8; }

/** Standard CRC-32 (IEEE 802.3, as zlib computes it). */
juce::uint32 midiCrc32 (const juce::uint8* bytes, int count) noexcept;

/** The frame's five checksum groups: X = NOT(crc), seven bits each, least significant first. */
void checksumToGroups (juce::uint32 crc, juce::uint8* groups5) noexcept;
/** The CRC that five received groups stand for (NOT of the 32-bit value they carry). */
juce::uint32 checksumFromGroups (const juce::uint8* groups5) noexcept;

/** A model that addresses slots by bank (the R9, 3 slots a bank): s0 = 0, s1 = slot / 3,
    s2 = slot % 3. Other models: the three bytes are left as the caller pre-set them (0, 0,
    slot & 0x7F; or the area byte in s0 for a patch request). */
void slotToBytes (int modelId, int slot, juce::uint8& s0, juce::uint8& s1, juce::uint8& s2) noexcept;
/** A model that addresses slots by bank (the R9): s1 * 3 + s2; other models: s2 (both bytes
    taken to 7 bits). */
int slotFromBytes (int modelId, int s1, int s2) noexcept;

/** The slot bytes of a frame the editor sends: slotToBytes over the pre-set 0, 0, slot & 0x7F. */
void slotBytesOf (int modelId, int slot, juce::uint8* s3) noexcept;

/** Mode-word masks: the same for every known model, 0 for an unknown identifier. */
juce::uint32 modeWordMask (int modelId, juce::uint32 bit) noexcept;
/** The mask of the mode reply's event flag: 0x800 for a model whose mode reply has the flag
    (the R4 family), else 0. */
juce::uint32 modeReplyFlagMask (int modelId) noexcept;

/** An R6-size edit buffer (61 packed bytes) from a pedal of the R6v2 family. */
bool isForeignEditBufSize (juce::uint32 currentModelFlags, int packedCount) noexcept;

//==============================================================================
// Frames the editor sends (the pedal-side parsers below read them back)

/** F0 7D 00 id cmd F7: 0x50, 0x51, 0x29, 0x05, 0x04, 0x07, 0x16, 0x33, 0x2B. */
SysExFrame makeCommandFrame (int modelId, juce::uint8 command) noexcept;
/** F0 7E 00 06 01 F7. */
SysExFrame makeIdentityRequest() noexcept;
/** 0x31 module, parameter, value & 0x7F, (value >> 7) & 0x7F (module and parameter to 7 bits).
    The pedal reports its own changes in the same frame. */
SysExFrame makeParamChangeFrame (int modelId, int module, int param, int value) noexcept;
/** 0x28 with the packed raw patch of the buffer; both directions. */
SysExFrame makeEditBufFrame (int modelId, const EditBuf& editBuf);
/** 0x09 with the slot bytes; for models other than R9 the area byte (7 bits) goes into s0. */
SysExFrame makePatchRequestFrame (int modelId, int slot, int areaByte) noexcept;
/** 0x08: slot bytes, raw size in two 7-bit bytes, packed raw patch, five checksum groups. The
    editor's patch write and the pedal's answer to 0x09 have this one shape. */
SysExFrame makePatchDumpFrame (int modelId, int slot, const EditBuf& editBuf);
/** The same frame from a raw block that is already built (raw size bytes of it are used). */
SysExFrame makePatchDumpFrameFromRaw (int modelId, int slot, const RawPatchBlock& raw) noexcept;
/** 0x32 0x01 s0 s1 s2 00 00 00 00 00. */
SysExFrame makeStoreFrame (int modelId, int slot) noexcept;
/** 0x32 0x02 slot A bytes, slot B bytes, 00 00. */
SysExFrame makeSwapFrame (int modelId, int slotA, int slotB) noexcept;

// Frames a pedal sends

/** F0 7E dev 06 02 7D id 00 00 00 f0 f1 f2 f3 F7: the firmware text's first four characters
    (each to 7 bits), NUL-padded. Empty for an unknown identifier. */
SysExFrame makeIdentityReply (int modelId, int deviceNumber, const juce::String& firmware) noexcept;
/** 0x00 status. */
SysExFrame makeAckFrame (int modelId, int status) noexcept;
/** 0x06 count low 7 bits, high 7 bits. */
SysExFrame makePatchCountFrame (int modelId, int count) noexcept;
/** 0x17 with the mode word in five 7-bit groups, least significant first. */
SysExFrame makeModeWordFrame (int modelId, juce::uint32 modeWord) noexcept;
/** 0x2A with the packed raw global block; empty for a model without one. */
SysExFrame makeGlobalFrame (int modelId, const GlobalSetting& setting);

/** Bank select and program change that select a patch, on channel 1. A model that addresses
    slots by bank (the R9): B0 00 00, B0 20 program / 3, C0 program % 3; every other model: B0 00
    bank, B0 14 00, C0 program (values to 7 bits). Writes three messages. */
void makePatchSelectMessages (int modelId, int program, int bank, juce::MidiMessage* out3);

//==============================================================================
// Parsers. Each answers false (and leaves its outputs alone) for a frame that is not what it
// reads, is too short, or is longer than kMaxDataBytes.

/** A universal identity reply (at least 13 data bytes) with the maker's byte and a known model
    identifier. */
bool parseIdentityReply (SysExView view, int& modelId, juce::String& firmware);
/** F0 7E xx 06 01 F7. */
bool isIdentityRequest (SysExView view) noexcept;

bool parseAck (SysExView view, int& status) noexcept;
bool parsePatchCount (SysExView view, int& count) noexcept;
/** Low 32 bits of the 35-bit value. */
bool parseModeWord (SysExView view, juce::uint32& modeWord) noexcept;
/** Module and parameter as sent (0..127): callers bound them to the grid. */
bool parseParamChange (SysExView view, int& module, int& param, int& value) noexcept;

/** Number of payload bytes of a 0x28 frame (from data byte 4 up to the end of the view). */
int editBufPayloadLength (SysExView view) noexcept;
/** A 0x28 frame whose payload is exactly the model's packed patch size, decoded into the buffer
    (rawToEditBuf with the given model). */
bool parseEditBufFrame (SysExView view, int modelId, EditBuf& editBuf);

enum class PatchDumpResult { ok, badLength, badChecksum };
/** A 0x08 frame of at least 14 + P data bytes (P from the given model), checksum compared; on ok
    the buffer holds the decoded patch and slot the decoded slot. */
PatchDumpResult parsePatchDumpFrame (SysExView view, int modelId, EditBuf& editBuf, int& slot);

/** A 0x2A frame of at least 4 + G data bytes decoded into the setting (rawToGlobalSetting). The
    identifier of a model without global settings (the R4 family: no global block) accepts any
    length and leaves the setting as it is. */
bool parseGlobalFrame (SysExView view, int modelId, GlobalSetting& setting);

struct StoreOrSwap
{
    int subCommand = 0;   // SysEx::kSubStore or SysEx::kSubSwap
    int slot = 0;         // store: the slot; swap: slot A
    int slotB = 0;        // swap only
    int rawS0 = 0;        // store: the frame's s0 and s1 bytes, 7 bits each
    int rawS1 = 0;
};
/** A 0x32 store (sub-command 1, at least 8 data bytes) or swap (2, at least 11), slots decoded
    with the rule of `modelId`. Other sub-commands answer false. */
bool parseStoreOrSwap (SysExView view, int modelId, StoreOrSwap& result) noexcept;

/** A 0x09 patch request: the slot decoded with the model's rule, and the s0 (area) byte. */
bool parsePatchRequest (SysExView view, int modelId, int& slot, int& areaByte) noexcept;
} // namespace T913
