// The emulated pedals at the port level: what they answer, byte for byte, to the frames the
// editor sends, built and read with the protocol's own builders and parsers.
#include "emulator/EmulatedPedals.h"
#include "emulator/EmulatorProbe.h"
#include "core/GlobalSetting.h"
#include "core/PatchBitLayout.h"
#include "core/SysExMessages.h"
#include "base/ModelTables.h"
#include "platform/PlatformEnv.h"
#include "support/TestHelpers.h"
#include "PedalRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace T913;
using tptest::hexOf;
using tptest::msg;
using tptest::PedalRig;

namespace
{
/** A cell that every model's dump carries in six bits or more: the R4 patch level, else the
    first module's effect number. */
int& markedCell (EditBuf& buffer, int modelId)
{
    // The returned reference lets callers both write and read the cell. Six bits hold 0 to 63, so
    // the marks the tests use, 1 to 9, come back from a dump unchanged on each model.
    return isR4FamilyId (modelId) ? buffer.grid[0][5] : buffer.grid[0][1];
}

// Works on a copy because markedCell takes a non-const reference, so a const buffer can be read
// without being touched.
int markOf (const EditBuf& buffer, int modelId)
{
    auto copy = buffer;
    return markedCell (copy, modelId);
}

// Starts from what slot 0 holds, so that apart from the name and the mark the cells are values the
// pedal already has. The patch is returned by value. Nothing is stored until the test passes it to
// setPatch, setEditBuf or a frame.
EditBuf namedPatch (const PedalRig& rig, const juce::String& name, int mark)
{
    auto buffer = rig.pedal->getPatch (0);
    buffer.name = name;
    markedCell (buffer, rig.id()) = mark;
    return buffer;
}

std::vector<EmulatedModelInfo> everyModel()
{
    std::vector<EmulatedModelInfo> all;
    for (auto& m : getEmulatedModels())
        all.push_back (m);
    // 0x5B is the second identifier that an R9 takes frames with, so the whole suite is run for
    // that id too. The lookup result is dereferenced directly, so the id must be one the lookup
    // knows.
    all.push_back (*findEmulatedModelOfId (0x5B));
    return all;
}

// GoogleTest accepts letters, digits and underscores in a parameter name, so the dot of a name
// such as R4.8Ko has to go. The hexadecimal id behind it keeps names unique even where two entries
// share a model name, as duplicates would stop the suite from registering.
std::string testNameOf (const ::testing::TestParamInfo<EmulatedModelInfo>& info)
{
    return juce::String (info.param.name).replace (".", "_").toStdString() + "_"
         + juce::String::toHexString (info.param.modelId).toStdString();
}
} // namespace

//==============================================================================
// What every model does alike.
class EveryEmulatedModel : public ::testing::TestWithParam<EmulatedModelInfo> {};

TEST_P (EveryEmulatedModel, AnswersIdentityWithItsIdAndFirmware)
{
    PedalRig rig (GetParam());
    auto id = juce::String::toHexString (GetParam().modelId).toUpperCase();
    // The firmware travels as its four characters, not as a number: a character '1' appears in the
    // reply as the byte 31.
    auto fw = EmulatorFrameLog::toHex ((const juce::uint8*) GetParam().firmware, 4);

    EXPECT_EQ (rig.askHex (makeIdentityRequest()),
               ("F0 7E 00 06 02 7D " + id + " 00 00 00 " + fw + " F7").toStdString());

    int modelId = 0;
    juce::String firmware;
    // The request goes out a second time because askHex has already consumed the first reply. The
    // bytes are checked above, and here the editor's own parser has to find the same id and
    // firmware in them.
    rig.probe->send (msg (makeIdentityRequest()));
    auto reply = rig.probe->take (1);
    ASSERT_EQ (reply.size(), 1u);
    ASSERT_TRUE (parseIdentityReply (SysExView::of (reply[0]), modelId, firmware));
    EXPECT_EQ (modelId, GetParam().modelId);
    EXPECT_EQ (firmware, GetParam().firmware);
}

TEST_P (EveryEmulatedModel, CountsItsPatchesAndReportsItsModeWord)
{
    PedalRig rig (GetParam());
    auto id = juce::String::toHexString (GetParam().modelId).toUpperCase().toStdString();
    // The count is sent as two 7-bit bytes, low one first. R9 has 297 patches: 297 = 2 * 128 + 41,
    // hence 29 02. The others have 100, which fits the low byte: 64 00.
    auto count = (GetParam().modelFlags & kModelR9) != 0 ? "29 02" : "64 00";

    EXPECT_EQ (rig.askHex (makeCommandFrame (rig.id(), SysEx::kRequestPatchCount)),
               "F0 7D 00 " + id + " 06 " + count + " F7");

    // 0x80 is the smallest value that no longer fits the first 7-bit byte, so it shows the split:
    // the low seven bits give 00 and bit 7 moves to the next byte as 01.
    rig.pedal->setModeWord (0x80);
    EXPECT_EQ (rig.askHex (makeCommandFrame (rig.id(), SysEx::kRequestModeWord)),
               "F0 7D 00 " + id + " 17 00 01 00 00 00 F7");
}

TEST_P (EveryEmulatedModel, IgnoresFramesOfAnotherModel)
{
    PedalRig rig (GetParam());
    // The foreign id must differ from the pedal's own, so the model that is itself 0x51 gets 0x4F
    // instead.
    auto other = GetParam().modelId == 0x51 ? 0x4F : 0x51;

    rig.probe->send (msg (makeCommandFrame (other, SysEx::kRequestEditBuf)));
    rig.probe->send (msg (makeCommandFrame (other, SysEx::kRequestPatchCount)));
    rig.probe->send (msg (makeStoreFrame (other, 3)));
    // One wait covers all three frames. The store is among them because a pedal that took it would
    // answer with an acknowledge or an error status.
    EXPECT_TRUE (rig.probe->staysSilent());
}

TEST_P (EveryEmulatedModel, SendsAndReplacesItsEditBuffer)
{
    PedalRig rig (GetParam());

    auto patch = namedPatch (rig, "Lead", 5);
    // Compared before anything is sent, so this checks the dump of the pedal's initial edit buffer
    // on its own.
    EXPECT_EQ (rig.dumpedEditBuf(), rig.pedal->getEditBuf());

    rig.probe->send (msg (makeEditBufFrame (rig.id(), patch)));
    // The test takes no answer to an edit buffer frame. Waiting until the pedal is idle is what
    // ensures the frame has been handled before its state is read directly.
    ASSERT_TRUE (rig.pedal->waitUntilIdle (2000));
    EXPECT_EQ (rig.pedal->getEditBuf().name, "Lead");
    EXPECT_EQ (markOf (rig.pedal->getEditBuf(), rig.id()), 5);
    EXPECT_EQ (rig.dumpedEditBuf().name, "Lead");

    // A dump of the wrong length changes nothing.
    auto shorter = makeEditBufFrame (rig.id(), namedPatch (rig, "Other", 1));
    // Overwrites the last byte before the end mark with F7 and drops the old end mark. For a frame
    // of 70 bytes, index 68 becomes F7 and the size 69. The frame is thus still complete SysEx and
    // differs from a good one in its length, not in its framing.
    shorter.bytes[(size_t) shorter.size - 2] = 0xF7;
    shorter.size -= 1;
    rig.probe->send (msg (shorter));
    ASSERT_TRUE (rig.pedal->waitUntilIdle (2000));
    EXPECT_EQ (rig.pedal->getEditBuf().name, "Lead");
}

TEST_P (EveryEmulatedModel, DumpsStoredPatchesWithTheirSlotAndChecksum)
{
    PedalRig rig (GetParam());
    // The highest slot is 296 on R9 and 99 elsewhere, so on R9 the slot number needs more than one
    // 7-bit byte.
    auto last = rig.pedal->getPatchCount() - 1;
    ASSERT_TRUE (rig.pedal->setPatch (last, namedPatch (rig, "Last", 9)));

    auto answer = rig.ask (makePatchRequestFrame (rig.id(), last, 0));
    ASSERT_EQ (answer.size(), 1u);
    EditBuf buffer;
    // Starts at a value that is no slot, so a parser that left it unset could not pass the check
    // below.
    int slot = -1;
    ASSERT_EQ (parsePatchDumpFrame (SysExView::of (answer[0]), rig.id(), buffer, slot), PatchDumpResult::ok);
    EXPECT_EQ (slot, last);
    EXPECT_EQ (buffer.name, "Last");
    EXPECT_EQ (markOf (buffer, rig.id()), 9);

    // slot bytes at frame offsets 5..7: R9 slot 296 as 00 62 02, the others' slot 99 as 00 00 63
    auto* raw = answer[0].getRawData();
    // R9 numbers its slots as bank * 3 + patch, and the two parts travel in separate bytes: 98 * 3
    // + 2 = 296 gives 62 and 02. The other models send the slot number itself, 99 = 0x63.
    const bool r9 = isR9Id (rig.id());
    EXPECT_EQ (raw[5], 0x00);
    EXPECT_EQ (raw[6], r9 ? 0x62 : 0x00);
    EXPECT_EQ (raw[7], r9 ? 0x02 : 0x63);
}

TEST_P (EveryEmulatedModel, RefusesASlotOutsideItsMemory)
{
    PedalRig rig (GetParam());
    auto id = juce::String::toHexString (GetParam().modelId).toUpperCase().toStdString();
    const bool r9 = isR9Id (rig.id());

    // R9 bank 99 is past the last bank; the others have no slot 100 and up
    auto request = makePatchRequestFrame (rig.id(), r9 ? 297 : 100, 0);
    // Status 03 is the answer to a slot that does not exist. R9's 297 is 99 * 3 + 0, exactly one
    // past its last slot 296, and 100 is one past the others' 99.
    EXPECT_EQ (rig.askHex (request), "F0 7D 00 " + id + " 00 03 F7");
    // A store is refused with the same status. 120 still fits one 7-bit byte, so it is the slot
    // that is refused, not a malformed frame.
    EXPECT_EQ (rig.askHex (makeStoreFrame (rig.id(), r9 ? 297 : 120)), "F0 7D 00 " + id + " 00 03 F7");
}

TEST_P (EveryEmulatedModel, WritesPatchesBetweenBeginAndEnd)
{
    PedalRig rig (GetParam());
    auto id = juce::String::toHexString (GetParam().modelId).toUpperCase().toStdString();
    // Command 00 carries the status of the last request, and status 00 means it was done. The
    // refusals in these tests have the same form with another last byte.
    auto ack = "F0 7D 00 " + id + " 00 00 F7";

    EXPECT_EQ (rig.askHex (makeCommandFrame (rig.id(), SysEx::kBeginWrite)), ack);
    EXPECT_TRUE (rig.pedal->isWriting());

    // Each written patch is acknowledged on its own, so the slot can be read as soon as askHex
    // returns.
    EXPECT_EQ (rig.askHex (makePatchDumpFrame (rig.id(), 7, namedPatch (rig, "Seven", 3))), ack);
    EXPECT_EQ (rig.pedal->getPatch (7).name, "Seven");
    EXPECT_EQ (markOf (rig.pedal->getPatch (7), rig.id()), 3);

    // One flipped checksum bit: refused with the pedal's checksum error, the slot unchanged.
    const auto eight = rig.pedal->getPatch (8);
    auto spoilt = makePatchDumpFrame (rig.id(), 8, namedPatch (rig, "Eight", 3));
    // The byte at size - 1 is the closing F7, so size - 6 is the fifth byte before it. Flipping
    // bit 0 leaves the byte below 0x80, so the frame remains valid MIDI and fails on its checksum
    // alone.
    spoilt.bytes[(size_t) spoilt.size - 6] ^= 0x01;
    EXPECT_EQ (rig.askHex (spoilt), "F0 7D 00 " + id + " 00 02 F7");
    EXPECT_EQ (rig.pedal->getPatch (8), eight);

    // A refused dump does not end the write session: the end command is still acknowledged, and it
    // is what clears the writing state.
    EXPECT_EQ (rig.askHex (makeCommandFrame (rig.id(), SysEx::kEndWrite)), ack);
    EXPECT_FALSE (rig.pedal->isWriting());
}

TEST_P (EveryEmulatedModel, StoresAndSwapsWithAnAcknowledge)
{
    PedalRig rig (GetParam());
    auto id = juce::String::toHexString (GetParam().modelId).toUpperCase().toStdString();
    auto ack = "F0 7D 00 " + id + " 00 00 F7";

    rig.pedal->setEditBuf (namedPatch (rig, "Edited", 4));
    ASSERT_TRUE (rig.pedal->setPatch (2, namedPatch (rig, "Two", 2)));

    // The frame names just the target slot, and the content comes from the edit buffer. Storing
    // also makes the target the current slot.
    EXPECT_EQ (rig.askHex (makeStoreFrame (rig.id(), 5)), ack);
    EXPECT_EQ (rig.pedal->getPatch (5).name, "Edited");
    EXPECT_EQ (rig.pedal->getCurrentSlot(), 5);

    // This builds on the store above: slot 5 holds "Edited" by now and slot 2 still holds "Two",
    // so both directions of the exchange can be seen.
    EXPECT_EQ (rig.askHex (makeSwapFrame (rig.id(), 2, 5)), ack);
    EXPECT_EQ (rig.pedal->getPatch (2).name, "Edited");
    EXPECT_EQ (rig.pedal->getPatch (5).name, "Two");
}

TEST_P (EveryEmulatedModel, TakesTheNameCharacterByCharacterAndStoresIt)
{
    // The editor renames the edit buffer through value changes at the model's name module, the
    // field filled with blanks, then stores it.
    PedalRig rig (GetParam());
    const int module = patchNameModuleOfModel (GetParam().modelFlags);
    // A negative module would mean that the model has no module for its name, and the changes sent
    // below would have no address.
    ASSERT_GE (module, 0);
    // The mark 4 is there for the check after the store: a character written into a grid cell as
    // well as into the name would overwrite it.
    rig.pedal->setEditBuf (namedPatch (rig, "Edited", 4));
    const juce::String name ("Walk 7");
    // The loop runs over the whole field, not over the text: "Walk 7" fills indexes 0 to 5 and
    // each later index gets a blank. Characters of a longer old name would otherwise stay behind.
    // The blanks are also why the comparisons below trim the end.
    for (int i = 0; i < patchNameLength (rig.id()); ++i)
        rig.probe->send (msg (makeParamChangeFrame (rig.id(), module, i, i < name.length() ? (int) name[i] : ' ')));
    // The store is sent after the characters and its answer is awaited, so the name changes have
    // been handled by the time slot 5 is read.
    rig.askHex (makeStoreFrame (rig.id(), 5));

    const auto stored = rig.pedal->getPatch (5);
    EXPECT_EQ (stored.name.trimEnd(), name);
    EXPECT_EQ (markOf (stored, rig.id()), 4) << "a name character changed a cell";
    EXPECT_EQ (rig.dumpedEditBuf().name.trimEnd(), name);

    // Past the field's end a character changes nothing.
    rig.probe->send (msg (makeParamChangeFrame (rig.id(), module, patchNameLength (rig.id()), 'X')));
    // The dump request follows the extra character through the same port, so its answer shows the
    // buffer after that character was handled.
    EXPECT_EQ (rig.dumpedEditBuf().name.trimEnd(), name);
}

TEST_P (EveryEmulatedModel, StartsFromTheModelsInitialPatchesWhenAskedTo)
{
    PedalRig rig (GetParam());
    rig.pedal->fillWithInitialPatches();
    auto patch = rig.pedal->getPatch (0);
    const auto flags = GetParam().modelFlags;

    // The families keep their level in different cells, so each branch looks at another row and
    // column. The R4 test comes first and R6 and L6 fall through to the last branch.
    if ((flags & kModelsR4) != 0)
        EXPECT_EQ (patch.grid[0][5], 39);   // the R4 patch level
    else if ((flags & kModelR9) != 0)
        EXPECT_EQ (patch.grid[9][2], 100);
    else if ((flags & kModelsR6v2) != 0)
        EXPECT_EQ (patch.grid[6][3], 112);
    else
        EXPECT_EQ (patch.grid[3][0], 100);

    // without a loaded catalogue the initial effect is unknown: 0, not the 8-bit field's 255
    if ((flags & kModelsR4) == 0)
    {
        // Passes for 0 to 254, so the check also holds when a catalogue is loaded and the initial
        // effect has a real number.
        EXPECT_TRUE (juce::isPositiveAndBelow (patch.grid[0][1], 255)) << patch.grid[0][1];
    }

    // The last slot equals slot 0, so the filling reaches the end of the memory, and the edit
    // buffer is replaced along with the slots.
    EXPECT_EQ (rig.pedal->getPatch (rig.pedal->getPatchCount() - 1), patch);
    EXPECT_EQ (rig.pedal->getEditBuf(), patch);
}

INSTANTIATE_TEST_SUITE_P (Models, EveryEmulatedModel, ::testing::ValuesIn (everyModel()), testNameOf);

//==============================================================================
TEST (EmulatedPedal, AnswersIdentityOnlyForItsDeviceNumberOrAll)
{
    PedalRig rig ("R6");
    rig.pedal->setDeviceNumber (5);

    // The builder's request is addressed to one device number, which is no longer this pedal's
    // once it is set to 5. The 150 ms limit is how long the silence is observed.
    EXPECT_TRUE (rig.probe->exchange (msg (makeIdentityRequest()), 1, 150).empty());

    // Built by hand because the third byte has to be 7F, the device number that addresses all
    // devices in the MIDI standard.
    const juce::uint8 allCall[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    auto reply = rig.probe->exchange (juce::MidiMessage (allCall, (int) sizeof (allCall)), 1);
    ASSERT_EQ (reply.size(), 1u);
    // The reply carries the pedal's own number, not the 7F it was asked with.
    EXPECT_EQ (reply[0].getRawData()[2], 5);
}

TEST (EmulatedPedal, R9TakesFramesWithEitherOfItsIdentifiers)
{
    PedalRig rig ("R9");
    // The question uses 5B but the answer carries 55: the second identifier is accepted on input,
    // and replies keep the pedal's own id.
    EXPECT_EQ (rig.askHex (makeCommandFrame (0x5B, SysEx::kRequestPatchCount)), "F0 7D 00 55 06 29 02 F7");

    // Switching on with one identifier and off with the other shows that both act on the same
    // state. Neither command has an answer the test waits for, hence the waits for idle.
    rig.probe->send (msg (makeCommandFrame (0x55, SysEx::kEditorModeOn)));
    ASSERT_TRUE (rig.pedal->waitUntilIdle (2000));
    EXPECT_TRUE (rig.pedal->isEditorModeOn());
    rig.probe->send (msg (makeCommandFrame (0x5B, SysEx::kEditorModeOff)));
    ASSERT_TRUE (rig.pedal->waitUntilIdle (2000));
    EXPECT_FALSE (rig.pedal->isEditorModeOn());
}

TEST (EmulatedPedal, R4ReadsItsPresetAreaByTheAreaByte)
{
    PedalRig rig ("R4.8Ko");
    ASSERT_EQ (rig.pedal->getAreaCount(), 2);
    // Both areas get a patch in the same slot 4 under different names, so an answer from the wrong
    // area is noticed. Without the area argument setPatch writes the user area, which the loop
    // reads as area 0.
    ASSERT_TRUE (rig.pedal->setPatch (4, namedPatch (rig, "Preset4", 1), EmulatedPedal::presetArea));
    ASSERT_TRUE (rig.pedal->setPatch (4, namedPatch (rig, "User4", 1)));

    for (int area : { 0, 1 })
    {
        auto answer = rig.ask (makePatchRequestFrame (rig.id(), 4, area));
        ASSERT_EQ (answer.size(), 1u);
        EditBuf buffer;
        int slot = -1;
        ASSERT_EQ (parsePatchDumpFrame (SysExView::of (answer[0]), rig.id(), buffer, slot), PatchDumpResult::ok);
        EXPECT_EQ (buffer.name, area == 0 ? "User4" : "Preset4");
    }

    // a pedal without a preset area refuses the area byte 1
    PedalRig r6 ("R6");
    // The refusal is status 03, the same as for a slot outside the memory.
    EXPECT_EQ (r6.askHex (makePatchRequestFrame (r6.id(), 4, 1)), "F0 7D 00 51 00 03 F7");
}

//==============================================================================
// Parameter changes land in the cell the pedal's own dump carries.
struct AddressCase
{
    // Serves twice, as the suffix of the test name and as the text PrintTo gives, so it must be
    // unique in the table and contain no dots or spaces.
    const char* name;
    const char* model;
    // The address as the editor sends it. It can differ from the position in the dump, which the
    // next two fields give.
    int module, param;
    int cellModule, cellParam;   // -1: the pedal does not take the address
};

// GoogleTest finds this overload by argument lookup. Without it a failure message would show the
// struct as raw bytes.
void PrintTo (const AddressCase& c, std::ostream* os) { *os << c.name; }

class EmulatedPedalAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P (EmulatedPedalAddress, WritesTheDumpedCell)
{
    auto& c = GetParam();
    PedalRig rig (c.model);
    auto before = rig.dumpedEditBuf();
    const int value = 5;

    rig.probe->send (msg (makeParamChangeFrame (rig.id(), c.module, c.param, value)));
    auto after = rig.dumpedEditBuf();

    // The expectation is the dump from before the change with a single cell replaced. Comparing
    // whole buffers then catches a write to a neighbouring cell, and for an address that is not
    // taken it demands that nothing changed.
    auto expected = before;
    if (c.cellModule >= 0)
        expected.grid[c.cellModule][c.cellParam] = value;
    // At the name module the change is a character of the name too (the names' own test).
    if (c.module == patchNameModuleOfModel (rig.pedal->getModelFlags()) && c.param < patchNameLength (rig.id()))
    {
        EXPECT_NE (after.name, before.name) << "the name module's change left the name";
        // The new name is taken over as it came, so that the comparison below still covers
        // everything else in the buffer.
        expected.name = after.name;
    }
    EXPECT_EQ (after, expected);
    if (c.cellModule >= 0)
    {
        EXPECT_EQ (after.grid[c.cellModule][c.cellParam], value);
    }
}

// Rows where address and cell differ are the ones to watch. R6 packs parameters 2, 6 and 7 of
// module 3 into cells 0, 1 and 2, and R4 keeps parameter 2 of module 10 in row 0, cell 5. R9 uses
// the parameter number unchanged, but takes neither 0 nor 8 in module 9. The -1 rows mark such
// gaps and edges.
INSTANTIATE_TEST_SUITE_P (Models, EmulatedPedalAddress, ::testing::Values (
    AddressCase { "r4_level",          "R4Ko",   10, 2, 0, 5 },
    AddressCase { "r4_effect_param",   "R4Ko",   2, 3, 2, 3 },
    AddressCase { "r4_uncarried",      "R4Ko",   11, 0, -1, -1 },
    AddressCase { "r6_level",          "R6",     3, 2, 3, 0 },
    AddressCase { "r6_total_6",        "R6",     3, 6, 3, 1 },
    AddressCase { "r6_total_7",        "R6",     3, 7, 3, 2 },
    AddressCase { "r6_effect",         "R6",     1, 4, 1, 4 },
    AddressCase { "r6_row_4",          "R6",     4, 0, -1, -1 },
    AddressCase { "l6_balance",        "L6",     3, 10, 3, 7 },
    AddressCase { "l6_level",          "L6",     3, 2, 3, 0 },
    AddressCase { "r9_level",          "R9",     9, 2, 9, 2 },
    AddressCase { "r9_total_3",        "R9",     9, 3, 9, 3 },
    AddressCase { "r9_module9_p0",     "R9",     9, 0, -1, -1 },
    AddressCase { "r9_module9_p8",     "R9",     9, 8, -1, -1 },
    AddressCase { "r9_module10_p7",    "R9",     10, 7, 10, 7 },
    AddressCase { "r9_module10_p8",    "R9",     10, 8, -1, -1 },
    AddressCase { "r9_module11_p2",    "R9",     11, 2, -1, -1 },   // the name's third character
    AddressCase { "r9_module11_p7",    "R9",     11, 7, -1, -1 },   // the name's eighth character
    AddressCase { "r9_module_40",      "R9",     40, 2, -1, -1 },
    AddressCase { "r6v2_level",        "R6v2",   6, 2, 6, 0 },
    AddressCase { "r6v2_total_6",      "R6v2",   6, 6, 6, 1 },
    AddressCase { "r6v2_total_7",      "R6v2",   6, 7, 6, 2 },
    AddressCase { "r6v2_pedal_min",    "R6Q",    6, 4, 6, 4 },
    AddressCase { "r6v2_pedal_max",    "R6Q",    6, 5, 6, 5 },
    AddressCase { "r6v2_target",       "R6v2",   6, 3, 6, 3 },
    AddressCase { "r6v2_uncarried",    "R6v2",   6, 10, -1, -1 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Patch select by bank select and program change, and the pedal's report of it.
struct SelectCase
{
    const char* name;
    const char* model;
    // The program is the editor's slot number and may exceed 127, as 296 does for R9.
    // makePatchSelectMessages turns it into values that fit MIDI messages.
    int program, bank;          // what the editor's patch select carries
    int area, slot;             // where the pedal should land; slot -1: nothing happens
    // The messages in hexadecimal, in the order sent, separated by " | " as hexOf joins them.
    const char* report;
};

void PrintTo (const SelectCase& c, std::ostream* os) { *os << c.name; }

class EmulatedPedalSelect : public ::testing::TestWithParam<SelectCase> {};

TEST_P (EmulatedPedalSelect, LoadsThePatchAndReportsIt)
{
    auto& c = GetParam();
    PedalRig rig (c.model);
    if (c.slot >= 0)
    {
        // The patch must be in its slot before the select arrives, since its name in the edit
        // buffer is what proves that it was loaded.
        ASSERT_TRUE (rig.pedal->setPatch (c.slot, namedPatch (rig, "Picked", 2), c.area));
    }

    // The builder fills three messages for each model, and all of them are sent. The pedal's own
    // report is shorter on models other than R9.
    juce::MidiMessage select[3];
    makePatchSelectMessages (rig.id(), c.program, c.bank, select);
    for (auto& m : select)
        rig.probe->send (m);

    if (c.slot < 0)
    {
        EXPECT_TRUE (rig.probe->staysSilent());
        // A refused select leaves the pedal on slot 0, where it started.
        EXPECT_EQ (rig.pedal->getCurrentSlot(), 0);
        return;
    }

    // R9 reports both bank select messages and the program change, the others one bank select and
    // the program change.
    auto report = rig.probe->take (isR9Id (rig.id()) ? 3 : 2);
    EXPECT_EQ (hexOf (report), c.report);
    EXPECT_EQ (rig.pedal->getEditBuf().name, "Picked");
    EXPECT_EQ (rig.pedal->getCurrentSlot(), c.slot);
    EXPECT_EQ (rig.pedal->getCurrentArea(), c.area);
}

// R9 puts the bank in the second bank select and the patch within it in the program change: 296 =
// 98 * 3 + 2 gives 62 and 02. On R4 the bank select carries the area. The refused rows ask for
// something the model does not have: area 2 on an R4Ko, and program 127 on an R6 with 100 patches.
INSTANTIATE_TEST_SUITE_P (Models, EmulatedPedalSelect, ::testing::Values (
    SelectCase { "r9_last",       "R9",     296, 0, 0, 296, "B0 00 00 | B0 20 62 | C0 02" },
    SelectCase { "r9_first",      "R9",     0,   0, 0, 0,   "B0 00 00 | B0 20 00 | C0 00" },
    SelectCase { "r4_user",       "R4Ko",   5,   0, 0, 5,   "B0 00 00 | C0 05" },
    SelectCase { "r4_preset",     "R4.8Pa", 5,   1, 1, 5,   "B0 00 01 | C0 05" },
    SelectCase { "r4_no_area_2",  "R4Ko",   5,   2, 0, -1,  "" },
    SelectCase { "r6",            "R6",     42,  0, 0, 42,  "B0 00 00 | C0 2A" },
    SelectCase { "r6_program127", "R6",     127, 0, 0, -1,  "" },
    SelectCase { "r6v2",          "R6v2",   99,  0, 0, 99,  "B0 00 00 | C0 63" }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Scripted faults.
struct FaultCase
{
    const char* name;
    EmulatorFault fault;
    int request;            // the command the test sends
    const char* expected;   // "silent", "late", or a check named below
};

void PrintTo (const FaultCase& c, std::ostream* os) { *os << c.name; }

class EmulatedPedalFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P (EmulatedPedalFault, SpoilsOneAnswerThenBehaves)
{
    auto& c = GetParam();
    // All fault cases run on an R9, id 0x55, which makes the 0x51 used by the foreign id case an
    // id of another model.
    PedalRig rig ("R9");
    rig.pedal->addFault (c.fault);

    // A patch request needs a slot and an area, while the other requests are bare commands. Slot 4
    // is well inside the memory, so a refusal can come from the fault alone.
    auto request = c.request == SysEx::kRequestPatch ? makePatchRequestFrame (rig.id(), 4, 0)
                                                     : makeCommandFrame (rig.id(), (juce::uint8) c.request);
    const std::string expected (c.expected);
    // Read before the request is sent, so that the measured time includes the whole delay.
    auto start = juce::Time::getMillisecondCounterHiRes();
    // Silence has to be waited out in full, so its limit is short. The other cases return as soon
    // as one message arrives, and 1500 ms leaves ample room for the answer that is held back for
    // 300 ms.
    auto spoilt = rig.probe->exchange (msg (request), 1, expected == "silent" ? 200 : 1500);
    auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    if (expected == "silent")
    {
        EXPECT_TRUE (spoilt.empty());
    }
    else
    {
        ASSERT_EQ (spoilt.size(), 1u);
        auto view = SysExView::of (spoilt[0]);
        EditBuf buffer;
        int slot = 0, status = -1;

        if (expected == "late")
        {
            // The fault delays the answer by 300 ms, and the bound of 250 allows for timer
            // inaccuracy while still being far above a prompt reply.
            EXPECT_GE (elapsed, 250.0);
        }
        else if (expected == "short")
        {
            // The fault was set up with a length change of -1, so the payload is one byte below
            // R9's packed patch size.
            EXPECT_EQ (editBufPayloadLength (view), patchPackedSize (kModelR9) - 1);
        }
        else if (expected == "checksum")
        {
            EXPECT_EQ (parsePatchDumpFrame (view, rig.id(), buffer, slot), PatchDumpResult::badChecksum);
        }
        else if (expected == "status5")
        {
            EXPECT_TRUE (parseAck (view, status) && status == 5);
        }
        else if (expected == "foreign")
        {
            EXPECT_EQ (view.modelId(), 0x51);
        }
        else
        {
            // A misspelt keyword in the table fails here instead of passing without a check.
            ADD_FAILURE() << "unknown check " << expected;
        }
    }

    // the fault is used up: the same request is answered as usual
    auto normal = rig.probe->exchange (msg (request), 1);
    ASSERT_EQ (normal.size(), 1u);
    auto view = SysExView::of (normal[0]);
    EXPECT_EQ (view.modelId(), rig.id());
    // The answer's command follows from the request. The patch count is the fallback, so a case
    // with a further kind of request needs its own branch here.
    EXPECT_EQ (view.command(), c.request == SysEx::kRequestPatch ? SysEx::kPatchDump
                             : c.request == SysEx::kRequestEditBuf ? SysEx::kEditBufDump
                                                                  : SysEx::kPatchCount);
}

INSTANTIATE_TEST_SUITE_P (Kinds, EmulatedPedalFault, ::testing::Values (
    FaultCase { "silence",        EmulatorFault::silence (SysEx::kRequestEditBuf),              SysEx::kRequestEditBuf,    "silent" },
    FaultCase { "silence_any",    EmulatorFault::silence (EmulatorFault::anyRequest),           SysEx::kRequestPatchCount, "silent" },
    FaultCase { "late",           EmulatorFault::late (SysEx::kRequestPatchCount, 300),         SysEx::kRequestPatchCount, "late" },
    FaultCase { "wrong_length",   EmulatorFault::wrongLength (SysEx::kRequestEditBuf, -1),      SysEx::kRequestEditBuf,    "short" },
    FaultCase { "bad_checksum",   EmulatorFault::badChecksum(),                                 SysEx::kRequestPatch,      "checksum" },
    FaultCase { "error_status",   EmulatorFault::errorStatus (SysEx::kRequestPatch, 5),         SysEx::kRequestPatch,      "status5" },
    FaultCase { "foreign_id",     EmulatorFault::foreignId (SysEx::kRequestPatchCount, 0x51),   SysEx::kRequestPatchCount, "foreign" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (EmulatedPedal, FaultsForOtherRequestsOrForeverStayInPlace)
{
    PedalRig rig ("R6");
    // The count "always" means that answering does not use this fault up, so each of the three
    // requests below stays unanswered.
    rig.pedal->addFault (EmulatorFault::silence (SysEx::kRequestEditBuf, EmulatorFault::always));
    rig.pedal->addFault (EmulatorFault::badChecksum());   // no dump asked: never used up

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (rig.probe->exchange (msg (makeCommandFrame (rig.id(), SysEx::kRequestEditBuf)), 1, 100).empty());
    // The silence applies to edit buffer requests, so another command gets its normal answer while
    // both faults are in place.
    EXPECT_EQ (rig.askHex (makeCommandFrame (rig.id(), SysEx::kRequestPatchCount)), "F0 7D 00 51 06 64 00 F7");

    // This is the first patch dump asked for, so the checksum fault strikes here, having waited
    // through the earlier requests.
    auto dump = rig.ask (makePatchRequestFrame (rig.id(), 1, 0));
    ASSERT_EQ (dump.size(), 1u);
    EditBuf buffer;
    int slot = 0;
    EXPECT_EQ (parsePatchDumpFrame (SysExView::of (dump[0]), rig.id(), buffer, slot), PatchDumpResult::badChecksum);

    // Clearing is what ends a fault with no limit: the edit buffer request that stayed silent
    // above is now answered.
    rig.pedal->clearFaults();
    EXPECT_EQ (rig.ask (makeCommandFrame (rig.id(), SysEx::kRequestEditBuf)).size(), 1u);
}

TEST (EmulatedPedal, AnUnansweredStoreIsNeitherDoneNorAcknowledgedAndASwapStillIs)
{
    PedalRig rig ("R6");
    rig.pedal->setEditBuf (namedPatch (rig, "Edited", 4));
    ASSERT_TRUE (rig.pedal->setPatch (2, namedPatch (rig, "Two", 2)));
    const auto kept = rig.pedal->getPatch (5);
    rig.pedal->addFault (EmulatorFault::storeUnanswered());

    // The swap comes first on purpose of order: if it used up the fault, the store below would be
    // acknowledged and the test would fail.
    EXPECT_EQ (rig.askHex (makeSwapFrame (rig.id(), 2, 3)), "F0 7D 00 51 00 00 F7") << "a swap is not a store";
    EXPECT_TRUE (rig.probe->exchange (msg (makeStoreFrame (rig.id(), 5)), 1, 200).empty());
    EXPECT_EQ (rig.pedal->getPatch (5), kept);

    // Used up: the next store is done and acknowledged.
    EXPECT_EQ (rig.askHex (makeStoreFrame (rig.id(), 5)), "F0 7D 00 51 00 00 F7");
    EXPECT_EQ (rig.pedal->getPatch (5).name, "Edited");
}

TEST (EmulatedPedal, AStoreOrSwapAnsweredWithAnErrorNumberIsNotCarriedOut)
{
    PedalRig rig ("R6");
    rig.pedal->setEditBuf (namedPatch (rig, "Edited", 4));
    ASSERT_TRUE (rig.pedal->setPatch (2, namedPatch (rig, "Two", 2)));
    ASSERT_TRUE (rig.pedal->setPatch (3, namedPatch (rig, "Three", 3)));
    const auto kept = rig.pedal->getPatch (5);
    // The arguments after the command are the status to answer and the number of answers to spoil.
    // Store and swap share one command, so a count of 2 covers the store and the swap that follow.
    rig.pedal->addFault (EmulatorFault::errorStatus (SysEx::kStoreOrSwap, 3, 2));

    EXPECT_EQ (rig.askHex (makeStoreFrame (rig.id(), 5)), "F0 7D 00 51 00 03 F7");
    EXPECT_EQ (rig.pedal->getPatch (5), kept) << "the refused store was carried out";
    EXPECT_EQ (rig.askHex (makeSwapFrame (rig.id(), 2, 3)), "F0 7D 00 51 00 03 F7");
    EXPECT_EQ (rig.pedal->getPatch (2).name, "Two") << "the refused swap was carried out";
    EXPECT_EQ (rig.pedal->getPatch (3).name, "Three") << "the refused swap was carried out";

    // Used up, one per answer: the next store is done and acknowledged.
    EXPECT_EQ (rig.askHex (makeStoreFrame (rig.id(), 5)), "F0 7D 00 51 00 00 F7");
    EXPECT_EQ (rig.pedal->getPatch (5).name, "Edited");
}

TEST (EmulatedPedal, ForeignSizeEditBufferFromAnR6v2)
{
    // an R6-size edit buffer (61 packed bytes) from an R6v2, as the foreign-size case needs
    PedalRig rig ("R6v2");
    // The fault takes a difference, not a length. Adding R6's packed size minus R6v2's to an R6v2
    // dump gives exactly R6's size, 61.
    rig.pedal->addFault (EmulatorFault::wrongLength (SysEx::kRequestEditBuf,
                                                     patchPackedSize (kModelR6) - patchPackedSize (kModelR6v2)));
    auto answer = rig.ask (makeCommandFrame (rig.id(), SysEx::kRequestEditBuf));
    ASSERT_EQ (answer.size(), 1u);
    EXPECT_EQ (editBufPayloadLength (SysExView::of (answer[0])), 61);
    // The editor's side must recognise that length as another model's edit buffer when it expects
    // one from an R6v2.
    EXPECT_TRUE (isForeignEditBufSize (kModelR6v2, 61));
}

TEST (EmulatedPedal, GoesAwayPromptlyWhileBusy)
{
    PedalRig rig ("R9");
    // The delay of five seconds is far longer than the one second allowed below, so a detach that
    // waited for the answer would fail the test.
    rig.pedal->addFault (EmulatorFault::late (SysEx::kRequestEditBuf, 5000));
    for (int i = 0; i < 50; ++i)
        rig.probe->send (msg (makeCommandFrame (rig.id(), SysEx::kRequestEditBuf)));

    // the pedal sits in its late answer with 49 requests queued behind it
    ASSERT_TRUE (tptest::dispatchUntil ([&] { return rig.pedal->isHoldingALateAnswer(); }));
    auto start = juce::Time::getMillisecondCounter();
    rig.pedal->detach();
    // The counter is unsigned, so the difference is right even if it wraps around between the two
    // readings.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 1000u);
    // A limit of 0 allows no waiting: the pedal must already be idle when detach returns, with the
    // queued requests dropped.
    EXPECT_TRUE (rig.pedal->waitUntilIdle (0));
    // Neither the held answer nor one for a queued request may arrive after the detach.
    EXPECT_TRUE (rig.probe->staysSilent (50));

    // what is sent to the ports of a detached pedal goes nowhere
    rig.probe->send (msg (makeCommandFrame (rig.id(), SysEx::kRequestEditBuf)));
    EXPECT_TRUE (rig.probe->staysSilent (50));
}

//==============================================================================
// Messages of its own.
TEST (EmulatedPedal, ReportsItsOwnProgramChangeValueChangeAndStore)
{
    PedalRig rig ("R9");
    ASSERT_TRUE (rig.pedal->setPatch (7, namedPatch (rig, "Seven", 1)));

    // Slot 7 is bank 2, patch 1, as 2 * 3 + 1 = 7, which gives 02 in the second bank select and 01
    // in the program change.
    rig.pedal->sendProgramChange (7);
    EXPECT_EQ (hexOf (rig.probe->take (3)), "B0 00 00 | B0 20 02 | C0 01");
    EXPECT_EQ (rig.pedal->getEditBuf().name, "Seven");

    // the frame carries the whole value, the pedal keeps what its 7-bit level field holds
    rig.pedal->sendValueChange (9, 2, 300);
    // 300 = 2 * 128 + 44, so the value travels as 2C 02. The 7-bit field keeps the low part, 300 &
    // 0x7F = 44.
    EXPECT_EQ (hexOf (rig.probe->take (1)), "F0 7D 00 55 31 09 02 2C 02 F7");
    EXPECT_EQ (rig.pedal->getEditBuf().grid[9][2], 300 & 0x7F);

    rig.pedal->sendStoreReport (296);
    EXPECT_EQ (hexOf (rig.probe->take (1)), "F0 7D 00 55 32 01 00 62 02 00 00 00 00 00 F7");
    // The report comes with a real store: slot 296 now holds the edit buffer, including the level
    // 44 set just before. The check therefore depends on the value change having come first.
    EXPECT_EQ (rig.pedal->getPatch (296).grid[9][2], 300 & 0x7F);
}

TEST (EmulatedPedal, SendsItsGlobalBlock)
{
    for (auto* model : { "R6", "L6", "R9", "R6v2" })
    {
        SCOPED_TRACE (model);
        PedalRig rig (model);
        GlobalSetting setting (rig.pedal->getModelFlags());
        // The values alternate 1, 0, 1, 0, so a field read one place off shows up. A field of
        // width 0 is set to 0 because a 1 there could not return from the frame.
        for (int i = 0; i < setting.getNumValues(); ++i)   // fields of width 0 are not carried
            setting.setValue (i, globalFieldWidth (rig.id(), i) > 0 ? 1 - i % 2 : 0);
        rig.pedal->setGlobalSetting (setting);

        rig.pedal->sendGlobalBlock();
        auto frame = rig.probe->take (1);
        ASSERT_EQ (frame.size(), 1u);
        // A fresh object receives the values, so what is compared below has come through the
        // frame.
        GlobalSetting received (rig.pedal->getModelFlags());
        ASSERT_TRUE (parseGlobalFrame (SysExView::of (frame[0]), rig.id(), received));
        for (int i = 0; i < setting.getNumValues(); ++i)
            EXPECT_EQ (received.getValue (i), setting.getValue (i)) << "value " << i;
    }

    PedalRig r4 ("R4Ko");
    r4.pedal->sendGlobalBlock();
    // An R4 sends the global command with no data at all: the end mark follows directly on 2A.
    EXPECT_EQ (hexOf (r4.probe->take (1)), "F0 7D 00 4C 2A F7");
}

//==============================================================================
// Frame log and the environment's pedals.
TEST (EmulatedPedal, LogsEveryFrameInBothDirections)
{
    PedalRig rig ("R6v2");
    rig.ask (makeCommandFrame (rig.id(), SysEx::kRequestPatchCount));
    // The answer may reach the test before the pedal has finished with it, so the log is read once
    // the pedal is idle.
    ASSERT_TRUE (rig.pedal->waitUntilIdle (2000));

    auto lines = rig.pedal->getFrameLog().getLines();
    ASSERT_EQ (lines.size(), 2);
    juce::StringArray in, out;
    in.addTokens (lines[0], " ", {});
    out.addTokens (lines[1], " ", {});
    // Each line starts with a number that varies from run to run. It is checked for being digits
    // and for not decreasing, and the rest of the line is compared exactly.
    EXPECT_TRUE (in[0].containsOnly ("0123456789"));
    EXPECT_EQ (lines[0].fromFirstOccurrenceOf (" ", false, false), "R6v2 in F0 7D 00 59 07 F7");
    EXPECT_EQ (lines[1].fromFirstOccurrenceOf (" ", false, false), "R6v2 out F0 7D 00 59 06 64 00 F7");
    EXPECT_LE (in[0].getLargeIntValue(), out[0].getLargeIntValue());
}

TEST (EmulatedPedals, FromTheEnvironmentBecomePortsWithASharedLog)
{
    auto folder = tptest::makeScratchFolder ("emulator-env");
    auto logFile = folder.getChildFile ("frames.log");
    // The list covers the reading rules: blanks around a name are dropped, case does not matter,
    // an unknown name is skipped, and a repeated model gives a second pedal whose port name ends
    // in 2.
    tptest::ScopedEnv models (platform::kEmulatedPedalsVariable, "R9, r6v2,NoSuchPedal,R9");
    tptest::ScopedEnv log (platform::kEmulatorLogVariable, logFile.getFullPathName());

    // Declared before the set, so it is destroyed after it and the pedals' ports still have their
    // owner while they are being removed.
    EmulatedMidiPorts ports;
    auto set = createEmulatedPedalsFromEnvironment (ports);
    ASSERT_NE (set, nullptr);
    ASSERT_EQ (set->size(), 3);
    EXPECT_EQ (ports.getInputNames(), juce::StringArray ({ "Emulated R9", "Emulated R6v2", "Emulated R9 2" }));
    EXPECT_EQ (ports.getOutputNames(), ports.getInputNames());

    {
        // The block closes this probe before the set is reset below, so no connection is open when
        // the ports disappear.
        EmulatorProbe second (ports, "Emulated R6v2");
        ASSERT_TRUE (second.isOpen());
        EXPECT_EQ (hexOf (second.exchange (msg (makeCommandFrame (0x59, SysEx::kRequestPatchCount)), 1)),
                   "F0 7D 00 59 06 64 00 F7");
    }
    ASSERT_TRUE (set->getPedal (1)->waitUntilIdle (2000));

    auto lines = juce::StringArray::fromLines (logFile.loadFileAsString().trim());
    // The three pedals write to one file, but just the R6v2 was asked anything, so there is one
    // line in and one line out.
    ASSERT_EQ (lines.size(), 2);
    EXPECT_TRUE (lines[0].endsWith (" R6v2 in F0 7D 00 59 07 F7"));
    EXPECT_TRUE (lines[1].endsWith (" R6v2 out F0 7D 00 59 06 64 00 F7"));

    // Destroying the set also takes its ports away, which leaves the list of names empty.
    set.reset();
    EXPECT_TRUE (ports.getInputNames().isEmpty());
}

TEST (EmulatedPedals, NoneWithoutTheVariableOrWithoutAKnownModel)
{
    EmulatedMidiPorts ports;
    // This call comes before the variable is set below, and it relies on the variable not being
    // set where the tests run.
    EXPECT_EQ (createEmulatedPedalsFromEnvironment (ports), nullptr);

    // One unknown name and two blank entries leave no pedal. The result is then null, just as
    // without the variable, and not an empty set.
    tptest::ScopedEnv models (platform::kEmulatedPedalsVariable, "R7, ,");
    EXPECT_EQ (createEmulatedPedalsFromEnvironment (ports), nullptr);
    EXPECT_TRUE (ports.getInputNames().isEmpty());
}
