#pragma once

#include "core/EditBuf.h"
#include "core/GlobalSetting.h"
#include "platform/MidiPorts.h"

#include <juce_core/juce_core.h>

namespace T913
{
/** One patch in device form: the slot it travels with and its grid. The payload of a stored-patch
    event and the argument of the patch-write sender; backup and restore keep one as their
    transfer buffer. */
class PatchDumpData
{
public:
    /** Clears the grid and gives it the model's module and parameter counts. */
    explicit PatchDumpData (juce::uint32 modelFlags = 0);
    virtual ~PatchDumpData() = default;

    PatchDumpData (const PatchDumpData&) = default;
    PatchDumpData& operator= (const PatchDumpData&) = default;

    juce::uint16 slot = 0;
    EditBuf editBuf;

    JUCE_LEAK_DETECTOR (PatchDumpData)
};

/** A received event: built on the MIDI input thread that delivered the message and handed to
    MidiMainListener, which owns it from then on. `source` names the input it came from. */
class MidiRecvEv
{
public:
    enum Type
    {
        kPrmChg = 0,
        kEditBuf = 1,
        kIDReply = 2,
        kPatchDat = 3,
        kRespondence = 4,
        kPatchDatInfo = 5,
        kCurrentModeReply = 6,
        kPatchChg = 7,
        kPatchStore = 8,
        kPatchSwap = 9,
        kGlobalSetting = 10,
        kFromNotCurrent = 11,
        kSenderQuery = 12
    };

    MidiRecvEv (MidiSourceHandle sourceToUse, int typeToUse) noexcept : source (sourceToUse), type (typeToUse) {}
    virtual ~MidiRecvEv() = default;

    MidiSourceHandle source;
    int type;

    JUCE_LEAK_DETECTOR (MidiRecvEv)
};

/** 0x31: one grid value changed on the pedal. Module and parameter lie within the grid (0..31). */
class MidiRecvPrmChg : public MidiRecvEv
{
public:
    MidiRecvPrmChg (MidiSourceHandle s, juce::uint8 m, juce::uint8 p, juce::uint16 v) noexcept
        : MidiRecvEv (s, kPrmChg), module (m), parameter (p), value (v) {}
    juce::uint8 module;
    juce::uint8 parameter;
    juce::uint16 value;
};

/** 0x28: the pedal's edit buffer. */
class MidiRecvEditBuf : public MidiRecvEv
{
public:
    MidiRecvEditBuf (MidiSourceHandle s, const EditBuf& e) : MidiRecvEv (s, kEditBuf), editBuf (e) {}
    EditBuf editBuf;
};

/** Identity reply with a known model identifier. */
class MidiRecvIDReply : public MidiRecvEv
{
public:
    MidiRecvIDReply (MidiSourceHandle s, int id) noexcept : MidiRecvEv (s, kIDReply), modelId (id) {}
    int modelId;
};

/** 0x08 with a good checksum. */
class MidiRecvPatchDat : public MidiRecvEv
{
public:
    MidiRecvPatchDat (MidiSourceHandle s, const PatchDumpData& d) : MidiRecvEv (s, kPatchDat), patch (d) {}
    PatchDumpData patch;
};

/** 0x00 acknowledge (0 = done, else the pedal's error number), or status 8 for a stored patch
    whose checksum failed here. The frame names no request: `answersStore` says whether it is
    the answer the pedal owed a store (see MidiMain::storePatch). */
class MidiRecvRespondence : public MidiRecvEv
{
public:
    MidiRecvRespondence (MidiSourceHandle s, int st, bool store = false) noexcept
        : MidiRecvEv (s, kRespondence), status (st), answersStore (store) {}
    int status;
    bool answersStore;
};

/** 0x06: the pedal's patch count. */
class MidiRecvPatchDatInfo : public MidiRecvEv
{
public:
    MidiRecvPatchDatInfo (MidiSourceHandle s, int c) noexcept : MidiRecvEv (s, kPatchDatInfo), count (c) {}
    int count;
};

/** 0x17: flag 1 when the mode word has bit 0x800 and the model is of the R4 family. */
class MidiRecvCurrentModeReply : public MidiRecvEv
{
public:
    MidiRecvCurrentModeReply (MidiSourceHandle s, int f) noexcept : MidiRecvEv (s, kCurrentModeReply), flag (f) {}
    int flag;
};

/** Program change, with the bank last selected on the same input. */
class MidiRechPatchChg : public MidiRecvEv
{
public:
    MidiRechPatchChg (MidiSourceHandle s, int b, int p) noexcept : MidiRecvEv (s, kPatchChg), bank (b), program (p) {}
    int bank;
    int program;
};

/** 0x32 0x01: the pedal stored its edit buffer into a slot. */
class MidiRechPatchStore : public MidiRecvEv
{
public:
    MidiRechPatchStore (MidiSourceHandle s, int sl, int s0, int s1) noexcept
        : MidiRecvEv (s, kPatchStore), slot (sl), rawS0 (s0), rawS1 (s1) {}
    int slot;
    int rawS0;
    int rawS1;
};

/** 0x32 0x02: the pedal swapped two slots. */
class MidiRechPatchSwap : public MidiRecvEv
{
public:
    MidiRechPatchSwap (MidiSourceHandle s, int b, int a) noexcept : MidiRecvEv (s, kPatchSwap), slotB (b), slotA (a) {}
    int slotB;
    int slotA;
};

/** 0x2A: the pedal's global values. */
class MidiRechGlobalSetting : public MidiRecvEv
{
public:
    MidiRechGlobalSetting (MidiSourceHandle s, const GlobalSetting& g) : MidiRecvEv (s, kGlobalSetting), setting (g) {}
    GlobalSetting setting;
};

/** A maker frame that is not handled as one of the above; carries its command byte. Also the
    question put to the listener whether a frame comes from another connected pedal. */
class MidiRecvFromNotCurrent : public MidiRecvEv
{
public:
    MidiRecvFromNotCurrent (MidiSourceHandle s, int c) noexcept : MidiRecvEv (s, kFromNotCurrent), command (c) {}
    int command;
};
} // namespace T913
