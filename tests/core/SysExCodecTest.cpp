/*
 * Checks the SysEx codec from the bit level up: 8-to-7 packing and checksums first, then slot
 * bytes, sizes and field layouts, and last whole frames built and parsed. Expected values are
 * written out as hex text or width lists, so encoder and decoder are measured against something
 * outside themselves as well as against each other. Text goes through hex() into Bytes and through
 * Frame into a SysExView for the parsers, while built frames come back through bytesOf() and
 * hexOf() for comparison. Two parameterised suites run one body over a table, one entry per model
 * layout and one per received command. The tests share no changing state and can run in any order.
 */
#include "core/SysExMessages.h"

#include "core/EditBuf.h"
#include "core/GlobalSetting.h"
#include "core/PatchBitLayout.h"
#include "base/ModelTables.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace T913;

namespace
{
using Bytes = std::vector<int>;

// Copies only the first f.size bytes, because the array behind a SysExFrame can be longer than the
// frame it holds.
Bytes bytesOf (const SysExFrame& f)           { return Bytes (f.bytes.begin(), f.bytes.begin() + f.size); }
Bytes bytesOf (const juce::MidiMessage& m)    { return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize()); }

// Two upper-case digits per byte with single spaces between and none at the end, so the result
// compares directly with the literals in the tests: { 5, 0x7F } gives "05 7F".
std::string hexOf (const Bytes& b)
{
    juce::String s;
    for (auto x : b)
        s << juce::String::toHexString (x).paddedLeft ('0', 2).toUpperCase() << " ";
    return s.trimEnd().toStdString();
}

/** A frame from hex text, "F0 7D 00 ...". */
Bytes hex (const char* text)
{
    Bytes b;
    for (auto& t : juce::StringArray::fromTokens (text, " ", ""))
        if (t.isNotEmpty())
            b.push_back (t.getHexValue32());
    return b;
}

// Owns the bytes whose pointer is handed to the view. A temporary Frame lasts until the end of the
// full expression, which is long enough when view() is an argument of the parser call itself; to
// keep a view for a later statement, keep a named Frame too.
struct Frame
{
    explicit Frame (const Bytes& b) : bytes (b.begin(), b.end()) {}
    SysExView view() const { return SysExView::ofFrame (bytes.data(), (int) bytes.size()); }
    std::vector<juce::uint8> bytes;
};

/** The field widths of each family's patch layout, written out here by hand, one text per family. */
struct LayoutText { const char* name; int modelId; int fieldsPerRow; const char* rows; int totalBits; int fields; };

// Eleven widths adding up to 1 + 8 + 3 * 13 + 6 * 8 = 96 bits, so one effect row fills exactly 12
// bytes and the next row starts on a byte boundary.
const char* const effectRow = "1 8 13 13 13 8 8 8 8 8 8";

// Turns a row text into one width per field, in field order. Each E expands to the eleven effect
// widths, and commas become spaces, so row breaks serve the reader only. The resulting double
// spaces produce empty tokens, which must be skipped or getIntValue() would turn them into extra
// zero-width fields.
Bytes widthsOf (const LayoutText& l)
{
    const auto text = juce::String (l.rows).replace ("E", effectRow).replace (",", " ");
    Bytes w;
    for (auto& t : juce::StringArray::fromTokens (text, " ", ""))
        if (t.isNotEmpty())
            w.push_back (t.getIntValue());
    return w;
}

// A width of 0 marks a cell that has an index but takes no bits, so the zeros must stay in the
// text for later fields to keep their row and column. For R6, three effect rows give 288 bits and
// 33 fields, and the seven widths after them add 45 bits: 333 bits and 40 fields, as in the last
// two columns.
const LayoutText layouts[] = {
    { "R6", 0x51, 11, "E E E 7 3 3 3 13 13 3", 333, 40 },
    { "L6", 0x4F, 11, "E E E 7 3 3 3 13 13 3 7", 340, 41 },
    { "R6v2", 0x59, 11, "E E E E E E 7 4 3 8 13 13 6 3 3 3 0", 639, 77 },
    { "R6Q", 0x5A, 11, "E E E E E E 7 4 3 8 13 13 6 3 3 3 0", 639, 77 },
    { "R9", 0x55, 11, "E E E E E E E E E 0 0 7 4 3 8 13 13 0 0 0 0 0 8 13 13 8 13 13 9 4 4 4 4 4", 1009, 124 },
    { "R9b", 0x5B, 11, "E E E E E E E E E 0 0 7 4 3 8 13 13 0 0 0 0 0 8 13 13 8 13 13 9 4 4 4 4 4", 1009, 124 },
    { "R4Ko", 0x4C, 8, "0 0 0 0 0 6 0 0, 1 2 6 4 6 0 0 0, 1 4 7 7 6 0 0 0, 1 2 6 0 0 0 0 0, 1 5 7 5 7 0 0 0,"
                       "1 0 5 5 5 5 5 5, 0 4 0 0 0 0 0 0, 1 5 11 11 7 0 0 0, 1 3 13 6 6 0 0 0,"
                       "1 3 13 7 6 0 0 0, 0 0 0 3 13 13 0 0, 0 0 0 0 0 0 0 0", 242, 96 },
    { "R4.8Te", 0x53, 8, "0 0 0 0 0 6 0 0, 1 2 6 4 6 0 0 0, 1 4 7 7 6 0 0 0, 1 2 6 0 0 0 0 0, 1 5 7 5 7 0 0 0,"
                         "1 0 5 5 5 5 5 5, 0 4 0 0 0 0 0 0, 1 5 11 11 7 0 0 0, 1 3 13 6 6 0 0 0,"
                         "1 3 13 7 6 0 0 0, 0 0 0 3 13 13 0 0, 0 0 0 0 0 0 0 0", 242, 96 },
};

// GoogleTest finds this by argument-dependent lookup and prints the model name for a failing
// parameter instead of a dump of the struct's bytes.
void PrintTo (const LayoutText& l, std::ostream* os) { *os << l.name; }

// Bits are numbered from the lowest bit of byte 0 upwards, so bit 9 is the second lowest bit of
// byte 1. The layout tests count positions the same way.
bool bitAt (const RawPatchBlock& raw, int bit) { return ((raw[(size_t) (bit / 8)] >> (bit % 8)) & 1) != 0; }
} // namespace

//==============================================================================
TEST (SysExPacking, PacksTheDocumentedExample)
{
    // Each group of up to seven bytes is preceded by a header holding their top bits, the first
    // byte's in bit 6. Here 0x90 sets bit 6 and 0x86, the seventh byte, sets bit 0, giving 0x41.
    // The eighth byte opens a second group with header 0x40 and data 0x7F, so 8 bytes become 8 + 2
    // = 10.
    const juce::uint8 raw[] = { 0x90, 0x01, 0x02, 0x03, 0x04, 0x05, 0x86, 0xFF };
    juce::uint8 packed[16] {};
    EXPECT_EQ (pack8to7 (packed, raw, 8, 0), 10);
    EXPECT_EQ (hexOf (Bytes (packed, packed + 10)), "41 10 01 02 03 04 05 06 40 7F");

    juce::uint8 back[8] {};
    unpack7to8 (back, packed, 10);
    EXPECT_EQ (hexOf (Bytes (back, back + 8)), "90 01 02 03 04 05 86 FF");
}

TEST (SysExPacking, LengthsOfTheModelBlocksAndTheirLastGroups)
{
    // The packed length is the raw length plus one header per started group of seven. For 41 bytes
    // that is 41 + 6 = 47 with 6 bytes in the last group, and 14 divides evenly, giving 14 + 2 =
    // 16 and a full last group of 7.
    struct Case { int raw; int packed; int lastGroupData; };
    for (auto c : { Case { 41, 47, 6 }, Case { 138, 158, 5 }, Case { 13, 15, 6 }, Case { 14, 16, 7 }, Case { 91, 104, 7 } })
    {
        SCOPED_TRACE (c.raw);
        // The packed buffer has four spare bytes, two before the start index and two behind the
        // data, all preset to 0xEE so that a write outside the intended range shows.
        std::vector<juce::uint8> raw ((size_t) c.raw), packed ((size_t) c.packed + 4, 0xEE), back ((size_t) c.raw);
        // The step of 37 makes top bits both set and clear within the block (0x81, 0xA6, 0xCB,
        // 0xF0, 0x15, ...), so a header bit put in the wrong place changes the result.
        for (int i = 0; i < c.raw; ++i)
            raw[(size_t) i] = (juce::uint8) (i * 37 + 0x81);

        EXPECT_EQ (packedLengthOf (c.raw), c.packed);
        EXPECT_EQ (unpackedLengthOf (c.packed), c.raw);
        // The return value is the index just past the last byte written, not the number of bytes,
        // so it includes the start index of 2.
        EXPECT_EQ (pack8to7 (packed.data(), raw.data(), c.raw, 2), c.packed + 2);
        EXPECT_EQ (packed[0], 0xEE);                            // nothing before the start index
        EXPECT_EQ (packed[(size_t) c.packed + 2], 0xEE);        // nothing past the end

        // The last group's header sits lastGroupData + 1 bytes from the end.
        const int lastHeader = c.packed + 2 - c.lastGroupData - 1;
        // A short last group still fills its header from bit 6 downwards and leaves the low bits
        // clear. With the 5 leftover bytes of a 138-byte block, bits 6 to 2 are used and bits 1
        // and 0 stay 0.
        juce::uint8 expectHeader = 0;
        for (int k = 0; k < c.lastGroupData; ++k)
            expectHeader = (juce::uint8) (expectHeader | ((raw[(size_t) (c.raw - c.lastGroupData + k)] >> 7) << (6 - k)));
        EXPECT_EQ (packed[(size_t) lastHeader], expectHeader);

        // Bytes between F0 and F7 must stay below 0x80, since a set top bit marks a status byte in
        // MIDI.
        for (int i = 2; i < c.packed + 2; ++i)
            EXPECT_LT (packed[(size_t) i], 0x80);

        // unpack7to8 takes no start index, so the source pointer itself is moved past the two
        // guard bytes.
        unpack7to8 (back.data(), packed.data() + 2, c.packed);
        EXPECT_EQ (back, raw);
    }
}

TEST (SysExChecksum, MatchesTheDocumentedExample)
{
    const juce::uint8 abc[] = { 0x61, 0x62, 0x63 };
    EXPECT_EQ (midiCrc32 (abc, 3), 0x352441C2u);

    // The five groups carry the complement of the checksum, seven bits at a time from the low end.
    // ~0x352441C2 is 0xCADBBE3D, whose lowest seven bits are 0x3D and whose top four bits end up
    // alone in the last group as 0x0C. checksumFromGroups undoes both steps.
    juce::uint8 groups[5];
    checksumToGroups (0x352441C2u, groups);
    EXPECT_EQ (hexOf (Bytes (groups, groups + 5)), "3D 7C 6E 56 0C");
    EXPECT_EQ (checksumFromGroups (groups), 0x352441C2u);

    groups[0] = 0x3C;
    EXPECT_NE (checksumFromGroups (groups), 0x352441C2u);
}

//==============================================================================
// The checksum of every length a frame can carry, from every alignment, against the CRC-32
// worked one bit at a time.
TEST (SysExChecksum, EveryLengthAndAlignmentMatchesTheBitwiseCrc)
{
    // Reference version without a table: the register starts at all ones, each byte enters at the
    // low end, and the final value is complemented. It is slow but short enough to check by eye.
    const auto bitwise = [] (const juce::uint8* bytes, int count)
    {
        juce::uint32 c = 0xFFFFFFFFu;
        for (int k = 0; k < count; ++k)
        {
            c ^= bytes[k];
            for (int b = 0; b < 8; ++b)
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return ~c;
    };

    // The array also holds the terminating zero, so the length is given as 9 to leave it out.
    // 0xCBF43926 is the usual check value of CRC-32 for these nine digits.
    const char check[] = "123456789";
    EXPECT_EQ (midiCrc32 (reinterpret_cast<const juce::uint8*> (check), 9), 0xCBF43926u);

    // The eight extra bytes let the longest count start at offset 7 and still end inside the
    // vector.
    std::vector<juce::uint8> bytes (SysEx::kMaxFrameBytes + 8);
    // A fixed seed gives the same bytes on each run, so a reported offset and length can be
    // reproduced.
    juce::Random random (54);
    for (auto& b : bytes)
        b = (juce::uint8) random.nextInt (256);
    // ASSERT stops at the first mismatch, which keeps one fault from printing a message for
    // thousands of combinations. The count of 0 is spelled out as 0, the value the reference also
    // reaches, because its all-ones start is complemented unchanged.
    for (int offset = 0; offset < 8; ++offset)
        for (int count = 0; count <= SysEx::kMaxFrameBytes; ++count)
            ASSERT_EQ (midiCrc32 (bytes.data() + offset, count), count == 0 ? 0u : bitwise (bytes.data() + offset, count))
                << "offset " << offset << ", " << count << " bytes";
}

TEST (SysExSlots, SlotBytesBothWays)
{
    // For 0x55 and 0x5B a slot is split by three: 296 = 98 * 3 + 2 gives 0x62 and 0x02, and slot 4
    // gives 1 and 1. For the other identifiers here the slot sits whole in the third byte, so 99
    // is 00 00 63.
    struct Case { int modelId; int slot; const char* bytes; };
    for (auto c : { Case { 0x55, 296, "00 62 02" }, Case { 0x55, 0, "00 00 00" }, Case { 0x5B, 4, "00 01 01" },
                    Case { 0x51, 99, "00 00 63" }, Case { 0x4D, 0, "00 00 00" }, Case { 0x59, 57, "00 00 39" } })
    {
        SCOPED_TRACE (c.slot);
        juce::uint8 s[3];
        slotBytesOf (c.modelId, c.slot, s);
        EXPECT_EQ (hexOf (Bytes (s, s + 3)), c.bytes);
        EXPECT_EQ (slotFromBytes (c.modelId, s[1], s[2]), c.slot);
    }

    // The same two bytes mean different things per model: 0x55 combines both, while 0x51 ignores
    // the middle byte, so 06 07 is slot 7.
    EXPECT_EQ (slotFromBytes (0x55, 0x62, 0x02), 296);
    EXPECT_EQ (slotFromBytes (0x51, 0x06, 0x07), 7);

    // Other models leave the caller's pre-set bytes alone.
    juce::uint8 s0 = 5, s1 = 6, s2 = 7;
    // Here slotToBytes writes none of the three bytes, so even the last keeps 7 and slot 99 is not
    // stored. Callers that need complete slot bytes for such a model use slotBytesOf, which gives
    // 00 00 63 above.
    slotToBytes (0x51, 99, s0, s1, s2);
    EXPECT_EQ (hexOf ({ s0, s1, s2 }), "05 06 07");
}

//==============================================================================
TEST (SysExSizes, SizeTableByFlagsAndLayoutByIdentifier)
{
    struct Case { juce::uint32 flags; int id; int raw, packed, graw, gpacked, fields, perModule, nameAt, nameLen, gfields; };
    // Sizes are looked up by model flag and layouts by identifier, so both keys stand in each row
    // and must be kept in step. The last two rows are a missing flag and an unlisted flag with
    // identifier 0x52; both must give zeros throughout rather than fall back to some model.
    const Case cases[] = {
        { 0x001, 0x4C, 41, 47, 0, 0, 96, 8, 32, 8, 0 },
        { 0x002, 0x4D, 41, 47, 0, 0, 96, 8, 32, 8, 0 },
        { 0x008, 0x7D, 41, 47, 0, 0, 96, 8, 32, 8, 0 },
        { 0x020, 0x54, 41, 47, 0, 0, 96, 8, 32, 8, 0 },
        { 0x004, 0x51, 53, 61, 13, 15, 40, 11, 42, 10, 17 },
        { 0x040, 0x4F, 54, 62, 13, 15, 41, 11, 43, 10, 17 },
        { 0x080, 0x5B, 138, 158, 15, 18, 124, 11, 127, 10, 25 },
        { 0x100, 0x5A, 91, 104, 10, 12, 77, 11, 80, 10, 18 },
        { 0x200, 0x59, 91, 104, 10, 12, 77, 11, 80, 10, 18 },
        { 0x000, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
        { 0x400, 0x52, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (patchRawSize (c.flags), c.raw);
        EXPECT_EQ (patchPackedSize (c.flags), c.packed);
        EXPECT_EQ (globalRawSize (c.flags), c.graw);
        EXPECT_EQ (globalPackedSize (c.flags), c.gpacked);
        EXPECT_EQ (patchFieldCount (c.id), c.fields);
        EXPECT_EQ (paramsPerModule (c.id), c.perModule);
        EXPECT_EQ (patchNameOffset (c.id), c.nameAt);
        EXPECT_EQ (patchNameLength (c.id), c.nameLen);
        EXPECT_EQ (globalFieldCount (c.id), c.gfields);
        EXPECT_EQ (isKnownModelId (c.id), c.raw != 0);
        if (c.raw != 0)
        {
            // The name is followed by one terminator byte that ends the block, which ties the size
            // table to the layout table: for R6, 42 + 10 + 1 = 53.
            EXPECT_EQ (c.raw, c.nameAt + c.nameLen + 1);
        }
    }

    // Mixed flags: the first group in the order 0x003, 0x004, 0x038, 0x040, 0x080, 0x300 wins.
    EXPECT_EQ (patchRawSize (0x084), 53);
    // 0x0C0 holds both 0x040 and 0x080. The 0x040 group is tested first, so the size is 54 and not
    // 138.
    EXPECT_EQ (patchRawSize (0x0C0), 54);
    EXPECT_EQ (patchRawSize (0x201), 41);

    EXPECT_EQ (globalFieldWidth (0x4D, 0), 0);      // no global layout
    EXPECT_EQ (globalFieldWidth (0x51, 17), -1);    // past the table
    // The two width lookups answer a bad index differently: the global one gives -1 past its
    // table, the patch one gives 0 on either side, the same as for a cell that takes no bits.
    EXPECT_EQ (patchFieldWidth (0x51, 40), 0);
    EXPECT_EQ (patchFieldWidth (0x51, -1), 0);
}

//==============================================================================
class PatchLayout : public ::testing::TestWithParam<LayoutText> {};

// Every field, set to all ones alone, occupies exactly its own bits of the raw block, at the
// position the widths above give; the decoder reads it back into its own cell only.
TEST_P (PatchLayout, EachFieldOccupiesItsOwnBits)
{
    const auto& l = GetParam();
    const auto widths = widthsOf (l);
    // ASSERT rather than EXPECT, because the loops below index widths by field number and would
    // run past its end if the list were short.
    ASSERT_EQ ((int) widths.size(), l.fields);
    ASSERT_EQ (patchFieldCount (l.modelId), l.fields);

    int total = 0;
    for (auto w : widths)
        total += w;
    EXPECT_EQ (total, l.totalBits);

    const int rawSize = patchRawSize (modelFlagOfId (l.modelId));

    // pos is the sum of the widths before field i. In the loop's last part pos must grow before i
    // does, since it needs the width of the field just finished.
    for (int i = 0, pos = 0; i < l.fields; pos += widths[(size_t) i], ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (patchFieldWidth (l.modelId, i), widths[(size_t) i]);

        EditBuf e;
        // All other cells stay at their defaults, so any set bit outside the expected range comes
        // from this field spilling over. For R9, field 101 lands in row 101 / 11 = 9, column 2,
        // and starts at bit 864.
        e.grid[i / l.fieldsPerRow][i % l.fieldsPerRow] = 0xFFFF;    // wider than any field
        RawPatchBlock raw;
        editBufToRaw (e, l.modelId, raw);

        // The scan covers the whole block, name bytes included, so a default EditBuf's name must
        // encode as zeros. For a zero-width field the range is empty and no bit at all may be set.
        for (int bit = 0; bit < rawSize * 8; ++bit)
            if (bitAt (raw, bit) != (bit >= pos && bit < pos + widths[(size_t) i]))
                FAIL() << "bit " << bit;

        EditBuf back;
        rawToEditBuf (raw, back, l.modelId);
        // A width of 0 gives (1 << 0) - 1 = 0, so a cell without bits is expected to read back as
        // 0 although 0xFFFF was put in.
        const int expected = (1 << widths[(size_t) i]) - 1;
        // The whole grid is visited, not just the cells of the layout, so stray writes show. The
        // test on p is needed because column numbers past a row's end would otherwise alias the
        // next row: with 8 fields per row, row 0 column 8 also computes to field 8, which is
        // really row 1 column 0.
        for (int m = 0; m < EditBuf::gridSize; ++m)
            for (int p = 0; p < EditBuf::gridSize; ++p)
                EXPECT_EQ (back.grid[m][p], m * l.fieldsPerRow + p == i && p < l.fieldsPerRow ? expected : 0);
    }
}

// GoogleTest allows only letters, digits and underscores in a parameter name, so the dot is
// removed and "R4.8Te" runs as "R48Te".
INSTANTIATE_TEST_SUITE_P (Models, PatchLayout, ::testing::ValuesIn (layouts),
                          [] (const auto& info) { juce::String n (info.param.name); return n.replace (".", "").toStdString(); });

TEST (PatchLayoutBytes, HandWorkedExamples)
{
    // R6: on/off at bit 0, effect number in bits 1..8, first 13-bit parameter from bit 9.
    EditBuf r6;
    // The three values combine as 1 + (0xA5 << 1) + (0x1234 << 9) = 0x24694B, stored low byte
    // first as 4B 69 24.
    r6.grid[0][0] = 1;
    r6.grid[0][1] = 0xA5;
    r6.grid[0][2] = 0x1234;
    RawPatchBlock raw;
    editBufToRaw (r6, 0x51, raw);
    EXPECT_EQ (hexOf (Bytes (raw.begin(), raw.begin() + 4)), "4B 69 24 00");

    // R4: the only field of row 0 is cell [0][5] at bit 0; row 1 starts at bit 6.
    EditBuf r4;
    r4.grid[0][5] = 0x3F;
    r4.grid[1][0] = 1;
    r4.grid[1][1] = 2;
    // raw still holds the R6 block from above. The third byte was 0x24 and must now be 00, so
    // encoding has to clear old bits and not merely add new ones. The value is 0x3F + (1 << 6) +
    // (2 << 7) = 0x17F.
    editBufToRaw (r4, 0x4D, raw);
    EXPECT_EQ (hexOf (Bytes (raw.begin(), raw.begin() + 3)), "7F 01 00");

    // R9: row 9 carries cells 2..7 only; cell [9][2] starts right after the nine effect rows.
    EditBuf r9;
    r9.grid[9][0] = 0x7F;        // not carried
    r9.grid[9][2] = 0x7F;
    editBufToRaw (r9, 0x55, raw);
    EXPECT_EQ (raw[108], 0x7F);  // 9 * 96 bits = byte 108
    EXPECT_EQ (raw[107], 0x00);
    EditBuf back;
    rawToEditBuf (raw, back, 0x55);
    EXPECT_EQ (back.grid[9][0], 0);
    EXPECT_EQ (back.grid[9][2], 0x7F);
    // Decoding also sets the grid dimensions from the model. The 124 fields in rows of 11 need 12
    // rows, the last one only partly filled.
    EXPECT_EQ (back.moduleCount, 12);
    EXPECT_EQ (back.paramCount, 11);
}

TEST (PatchLayoutBytes, ValueWiderThanItsFieldKeepsNeighbours)
{
    EditBuf e;
    e.grid[0][5] = 7;
    // An oversized value is cut to its low bits, not clamped to the maximum: 300 is 0x12C, so 0x2C
    // = 44 is stored. The fields on both sides hold small values that a carry into them would
    // change.
    e.grid[0][6] = 300;          // 8-bit field
    e.grid[0][7] = 9;
    RawPatchBlock raw;
    editBufToRaw (e, 0x51, raw);
    EditBuf back;
    rawToEditBuf (raw, back, 0x51);
    EXPECT_EQ (back.grid[0][5], 7);
    EXPECT_EQ (back.grid[0][6], 300 & 0xFF);
    EXPECT_EQ (back.grid[0][7], 9);
}

//==============================================================================
TEST (PatchNameField, R4NameBytesAndTerminator)
{
    EditBuf e;
    e.name = "ABC";
    RawPatchBlock raw;
    // The block starts dirty, so the zeros after "ABC" prove that encoding writes the unused name
    // bytes and the terminator, not just the characters present.
    raw.fill (0xAA);
    editBufToRaw (e, 0x4C, raw);
    EXPECT_EQ (hexOf (Bytes (raw.begin() + 32, raw.begin() + 41)), "41 42 43 00 00 00 00 00 00");

    EditBuf back;
    rawToEditBuf (raw, back, 0x4C);
    EXPECT_EQ (back.name, "ABC");
    // The count reported for the R4 family is 13 although its layout has 96 / 8 = 12 rows, so it
    // cannot be worked out from the field count.
    EXPECT_EQ (back.moduleCount, 13);
    EXPECT_EQ (back.paramCount, 8);
}

TEST (PatchNameField, NonAsciiCharactersTravelAsTheirCode)
{
    struct Case { const char* name; juce::String text; const char* bytes; juce::String readBack; };
    // One character becomes one byte, whatever its length in UTF-8: U+00E9 is stored as E9, and a
    // code above FF, such as U+20AC, becomes 3F, a question mark, so that text does not survive
    // the round trip. Names longer than ten characters are cut, and the eleventh byte stays 00.
    // The "B" is a separate literal because the hex escape before it would otherwise take it in as
    // a further digit.
    const Case cases[] = {
        { "ascii", "Lead 1", "4C 65 61 64 20 31 00 00 00 00 00", "Lead 1" },
        { "latin1", juce::String::fromUTF8 ("Caf\xc3\xa9"), "43 61 66 E9 00 00 00 00 00 00 00", juce::String::fromUTF8 ("Caf\xc3\xa9") },
        { "beyondFF", juce::String::fromUTF8 ("A\xe2\x82\xac" "B"), "41 3F 42 00 00 00 00 00 00 00 00", "A?B" },
        { "tooLong", "ABCDEFGHIJKL", "41 42 43 44 45 46 47 48 49 4A 00", "ABCDEFGHIJ" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditBuf e;
        e.name = c.text;
        RawPatchBlock raw;
        editBufToRaw (e, 0x59, raw);
        EXPECT_EQ (hexOf (Bytes (raw.begin() + 80, raw.begin() + 91)), c.bytes);
        EditBuf back;
        rawToEditBuf (raw, back, 0x59);
        EXPECT_EQ (back.name, c.readBack);
    }
}

//==============================================================================
TEST (GlobalLayout, WidthsAndDecodedValues)
{
    // total counts the bits in use, which is not the same as the block size: 120 bits fill the 15
    // bytes of 0x55 exactly, while the 78 bits of 0x51 sit in a block of 13 bytes.
    struct Case { int id; const char* widths; int total; };
    for (auto c : { Case { 0x51, "8 6 8 1 1 0 4 4 4 4 4 6 8 8 1 3 8", 78 },
                    Case { 0x4F, "8 6 8 1 1 0 4 4 4 4 4 6 8 8 1 3 8", 78 },
                    Case { 0x5A, "8 6 8 1 1 0 4 4 4 1 4 4 6 8 8 1 3 8", 79 },
                    Case { 0x55, "8 8 1 4 4 4 4 4 0 4 1 4 4 4 6 8 8 8 1 3 1 7 8 8 8", 120 } })
    {
        SCOPED_TRACE (c.id);
        Bytes widths;
        for (auto& t : juce::StringArray::fromTokens (c.widths, " ", ""))
            widths.push_back (t.getIntValue());
        ASSERT_EQ (globalFieldCount (c.id), (int) widths.size());

        int total = 0;
        for (size_t i = 0; i < widths.size(); ++i)
        {
            EXPECT_EQ (globalFieldWidth (c.id, (int) i), widths[i]);
            total += widths[i];
        }
        EXPECT_EQ (total, c.total);

        // Value i = i + 1 (masked to its width) comes back as value i, through the setter.
        GlobalSetting g (modelFlagOfId (c.id));
        // Distinct values reveal swapped fields, and those too wide for their field test the
        // masking. In the 0x51 layout field 3 is one bit wide, so its 4 returns as 0, and field 5
        // has no bits, so its 6 returns as 0 as well.
        for (size_t i = 0; i < widths.size(); ++i)
            g.setValue ((int) i, (int) i + 1);
        RawGlobalBlock raw;
        globalSettingToRaw (g, c.id, raw);
        GlobalSetting back (modelFlagOfId (c.id));
        rawToGlobalSetting (raw, back, c.id);
        ASSERT_EQ (back.getNumValues(), (int) widths.size());
        for (size_t i = 0; i < widths.size(); ++i)
            EXPECT_EQ (back.getValue ((int) i), ((int) i + 1) & ((1 << widths[i]) - 1));
    }

    // R6: field 0 is byte 0, field 1 the low six bits of byte 1.
    RawGlobalBlock raw {};
    raw[0] = 0x78;
    // 0xC5 is 11000101 in binary: the low six bits give 5 for field 1, and the top two give 3 for
    // field 2. The rest of field 2 comes from byte 2, so the block has to start zeroed for the 3
    // to come out.
    raw[1] = 0xC5;
    GlobalSetting r6 (kModelR6);
    rawToGlobalSetting (raw, r6, 0x51);
    EXPECT_EQ (r6.getValue (0), 0x78);
    EXPECT_EQ (r6.getValue (1), 0x05);
    EXPECT_EQ (r6.getValue (2), 0x03);   // bits 6, 7 of byte 1 begin field 2
}

//==============================================================================
TEST (SysExFrames, EditorFramesByteForByte)
{
    struct Case { const char* name; SysExFrame frame; const char* bytes; };
    // Numbers above 7 bits travel low group first: 0x1FFF becomes 7F 3F, the count 297 = 2 * 128 +
    // 41 becomes 29 02, and mode word 0x80 becomes 00 01 and three zero groups. Unlike the
    // checksum, the mode word is not complemented. A firmware text shorter than four characters is
    // filled up with zeros, as "V1" shows.
    const Case cases[] = {
        { "modeOn", makeCommandFrame (0x51, SysEx::kEditorModeOn), "F0 7D 00 51 50 F7" },
        { "modeOffR9b", makeCommandFrame (0x5B, SysEx::kEditorModeOff), "F0 7D 00 5B 51 F7" },
        { "requestEditBuf", makeCommandFrame (0x59, SysEx::kRequestEditBuf), "F0 7D 00 59 29 F7" },
        { "identity", makeIdentityRequest(), "F0 7E 00 06 01 F7" },
        { "param", makeParamChangeFrame (0x4F, 3, 4, 0x1FFF), "F0 7D 00 4F 31 03 04 7F 3F F7" },
        { "requestPatchR6", makePatchRequestFrame (0x51, 99, 1), "F0 7D 00 51 09 01 00 63 F7" },
        { "requestPatchR9", makePatchRequestFrame (0x55, 296, 1), "F0 7D 00 55 09 00 62 02 F7" },
        { "store", makeStoreFrame (0x55, 296), "F0 7D 00 55 32 01 00 62 02 00 00 00 00 00 F7" },
        { "swap", makeSwapFrame (0x51, 3, 99), "F0 7D 00 51 32 02 00 00 03 00 00 63 00 00 F7" },
        { "ack", makeAckFrame (0x4D, 0), "F0 7D 00 4D 00 00 F7" },
        { "count", makePatchCountFrame (0x55, 297), "F0 7D 00 55 06 29 02 F7" },
        { "mode", makeModeWordFrame (0x51, 0x80), "F0 7D 00 51 17 00 01 00 00 00 F7" },
        { "identityReply", makeIdentityReply (0x5B, 0x10, "1.20"), "F0 7E 10 06 02 7D 5B 00 00 00 31 2E 32 30 F7" },
        { "identityShort", makeIdentityReply (0x51, 0, "V1"), "F0 7E 00 06 02 7D 51 00 00 00 56 31 00 00 F7" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (hexOf (bytesOf (c.frame)), c.bytes);
    }
}

TEST (SysExFrames, NoModelIdentifierNeverReachesAFrame)
{
    EditBuf e;
    GlobalSetting g (kModelR6);
    // An identifier without a known model must give an empty frame, which callers can test with
    // isEmpty(), instead of a frame carrying a meaningless model byte. The edit buffer and the R6
    // setting are valid, so the identifier alone is the cause.
    for (int id : { (int) kNoModelId, 0x00, 0x52, -1 })
    {
        SCOPED_TRACE (id);
        EXPECT_TRUE (makeCommandFrame (id, SysEx::kEditorModeOn).isEmpty());
        EXPECT_TRUE (makeParamChangeFrame (id, 0, 0, 0).isEmpty());
        EXPECT_TRUE (makeEditBufFrame (id, e).isEmpty());
        EXPECT_TRUE (makePatchDumpFrame (id, 0, e).isEmpty());
        EXPECT_TRUE (makePatchRequestFrame (id, 0, 0).isEmpty());
        EXPECT_TRUE (makeStoreFrame (id, 0).isEmpty());
        EXPECT_TRUE (makeSwapFrame (id, 0, 1).isEmpty());
        EXPECT_TRUE (makeGlobalFrame (id, g).isEmpty());
        EXPECT_TRUE (makeIdentityReply (id, 0, "1.00").isEmpty());
    }
    EXPECT_TRUE (makeGlobalFrame (0x4D, g).isEmpty());     // the R4 family has no global block
}

TEST (SysExFrames, PatchDumpFrameLayout)
{
    EditBuf e;
    e.name = "abc";
    const auto f = makePatchDumpFrame (0x55, 296, e);
    // The 16 bytes around the packed block are ten in front, five checksum groups and the closing
    // F7.
    ASSERT_EQ (f.size, 158 + 16);
    // The slot bytes 00 62 02 are followed by the raw block size in two 7-bit groups: 138 = 1 *
    // 128 + 10 gives 0A 01. The R4 block of 41 bytes below gives 29 00.
    EXPECT_EQ (hexOf (Bytes (f.bytes.begin(), f.bytes.begin() + 10)), "F0 7D 00 55 08 00 62 02 0A 01");
    EXPECT_EQ (f.bytes[(size_t) f.size - 1], 0xF7);
    for (int i = 1; i < f.size - 1; ++i)
        EXPECT_LT (f.bytes[(size_t) i], 0x80);

    RawPatchBlock raw;
    editBufToRaw (e, 0x55, raw);
    juce::uint8 groups[5];
    // The checksum is taken over the 138 raw bytes before packing, so a receiver has to unpack
    // first and check afterwards. Its groups start at 10 + 158 = 168.
    checksumToGroups (midiCrc32 (raw.data(), 138), groups);
    EXPECT_EQ (Bytes (f.bytes.begin() + 168, f.bytes.begin() + 173), Bytes (groups, groups + 5));

    // The packed block is exactly the raw block packed.
    juce::uint8 packed[158];
    pack8to7 (packed, raw.data(), 138, 0);
    EXPECT_EQ (Bytes (f.bytes.begin() + 10, f.bytes.begin() + 168), Bytes (packed, packed + 158));

    const auto r4 = makePatchDumpFrame (0x4D, 7, e);
    EXPECT_EQ (r4.size, 47 + 16);
    EXPECT_EQ (hexOf (Bytes (r4.bytes.begin(), r4.bytes.begin() + 10)), "F0 7D 00 4D 08 00 00 07 29 00");

    const auto eb = makeEditBufFrame (0x51, e);
    // An edit buffer frame carries neither slot, size nor checksum: five bytes in front, the
    // packed block and F7. With no size field, the frame length is all a parser has to go by.
    EXPECT_EQ (eb.size, 61 + 6);
    EXPECT_EQ (hexOf (Bytes (eb.bytes.begin(), eb.bytes.begin() + 5)), "F0 7D 00 51 28");
}

TEST (SysExFrames, PatchSelectMessages)
{
    juce::MidiMessage m[3];
    // For 0x55 the slot is spread over two messages, 0x62 in the second and 0x02 as the program,
    // and the argument 9 appears nowhere. For 0x51 the corresponding argument, 3, is sent as the
    // value of the first message and slot 42 is the program, 2A.
    makePatchSelectMessages (0x55, 296, 9, m);
    EXPECT_EQ (hexOf (bytesOf (m[0])) + " " + hexOf (bytesOf (m[1])) + " " + hexOf (bytesOf (m[2])), "B0 00 00 B0 20 62 C0 02");
    makePatchSelectMessages (0x51, 42, 3, m);
    EXPECT_EQ (hexOf (bytesOf (m[0])) + " " + hexOf (bytesOf (m[1])) + " " + hexOf (bytesOf (m[2])), "B0 00 03 B0 14 00 C0 2A");
}

//==============================================================================
TEST (SysExParse, ShortReplies)
{
    juce::uint32 word = 1;
    // Five full groups hold 35 bits, three more than the word can take. The excess is dropped and
    // the result is 0xFFFFFFFF.
    EXPECT_TRUE (parseModeWord (Frame (hex ("F0 7D 00 51 17 7F 7F 7F 7F 7F F7")).view(), word));
    EXPECT_EQ (word, 0xFFFFFFFFu);
    EXPECT_TRUE (parseModeWord (Frame (hex ("F0 7D 00 51 17 00 01 00 00 00 F7")).view(), word));
    EXPECT_EQ (word, 0x80u);

    int count = 0;
    EXPECT_TRUE (parsePatchCount (Frame (hex ("F0 7D 00 51 06 64 00 F7")).view(), count));
    EXPECT_EQ (count, 100);
    EXPECT_TRUE (parsePatchCount (Frame (hex ("F0 7D 00 55 06 29 02 F7")).view(), count));
    EXPECT_EQ (count, 297);

    int status = -1;
    EXPECT_TRUE (parseAck (Frame (hex ("F0 7D 00 55 00 03 F7")).view(), status));
    EXPECT_EQ (status, 3);

    int module = 0, param = 0, value = 0;
    // The value is rebuilt low group first: 0x7F + (1 << 7) = 0xFF.
    EXPECT_TRUE (parseParamChange (Frame (hex ("F0 7D 00 51 31 02 05 7F 01 F7")).view(), module, param, value));
    EXPECT_EQ (module, 2);
    EXPECT_EQ (param, 5);
    EXPECT_EQ (value, 0xFF);

    int id = 0;
    juce::String fw;
    // The zero that pads the firmware text ends the string, so "2.0" has three characters. The
    // device byte is 01 here, and the reply is accepted all the same.
    EXPECT_TRUE (parseIdentityReply (Frame (hex ("F0 7E 01 06 02 7D 59 00 00 00 32 2E 30 00 F7")).view(), id, fw));
    EXPECT_EQ (id, 0x59);
    EXPECT_EQ (fw, "2.0");
    // Two separate grounds for refusal: first an identifier that no model uses, then a known
    // identifier behind 7E where 7D is required.
    EXPECT_FALSE (parseIdentityReply (Frame (hex ("F0 7E 01 06 02 7D 52 00 00 00 32 2E 30 00 F7")).view(), id, fw));
    EXPECT_FALSE (parseIdentityReply (Frame (hex ("F0 7E 01 06 02 7E 59 00 00 00 32 2E 30 00 F7")).view(), id, fw));
    EXPECT_TRUE (isIdentityRequest (Frame (hex ("F0 7E 00 06 01 F7")).view()));

    StoreOrSwap s;
    // Two slots follow the sub-command, three bytes each: 01 02 is 1 * 3 + 2 = 5 and 62 02 is 296.
    EXPECT_TRUE (parseStoreOrSwap (Frame (hex ("F0 7D 00 55 32 02 00 01 02 00 62 02 00 00 F7")).view(), 0x55, s));
    EXPECT_EQ (s.slot, 5);
    EXPECT_EQ (s.slotB, 296);
    EXPECT_TRUE (parseStoreOrSwap (Frame (hex ("F0 7D 00 51 32 01 05 06 07 F7")).view(), 0x51, s));
    EXPECT_EQ (s.slot, 7);
    // The slot of a 0x51 store comes from the last byte alone, but the two bytes before it are
    // kept as received, so a caller can still see them.
    EXPECT_EQ (s.rawS0, 5);
    EXPECT_EQ (s.rawS1, 6);
    EXPECT_FALSE (parseStoreOrSwap (Frame (hex ("F0 7D 00 51 32 03 05 06 07 F7")).view(), 0x51, s));
}

namespace
{
// Received commands are read at fixed positions: a frame at its command's minimum length, or
// padded past it, is decoded; one byte short of it is not. Only the edit buffer must be exact.
struct LengthCase
{
    const char* name;
    Bytes minimal;                                    // a whole frame at its minimum, F0..F7
    // Returns true only if the frame parses and, where a case compares values, these are right
    // too. Padding that shifted a field would therefore fail as well.
    std::function<bool (SysExView)> decodes;
    bool paddable = true;                             // false: the minimum is the longest frame there is
};
void PrintTo (const LengthCase& c, std::ostream* os) { *os << c.name; }

// Adds or removes bytes directly in front of the closing F7, so the frame stays properly
// terminated and only its length is wrong. A delta of -1 drops the last data byte, +1 inserts one
// zero, and 0 leaves the frame as it was.
Bytes withLength (Bytes frame, int delta)
{
    if (delta < 0)
        frame.erase (frame.end() - 1 + delta, frame.end() - 1);
    for (int k = 0; k < delta; ++k)
        frame.insert (frame.end() - 1, 0x00);
    return frame;
}

std::vector<LengthCase> lengthCases()
{
    static EditBuf e;
    static GlobalSetting g (kModelR9);
    // Builds a check bound to one model identifier. It looks only at the result code, which
    // already covers length and checksum.
    const auto dumpOk = [] (int id) { return [id] (SysExView v) { EditBuf b; int slot = 0; return parsePatchDumpFrame (v, id, b, slot) == PatchDumpResult::ok; }; };
    // The store case ends after a single slot, shorter than what makeStoreFrame sends with its
    // zeroed second slot, whereas swap needs both. The R9 dump is already 158 + 16 = 174 bytes
    // long, so it alone is marked as not paddable.
    return {
        { "identityReply", hex ("F0 7E 01 06 02 7D 59 00 00 00 32 2E 30 00 F7"),
          [] (SysExView v) { int id = 0; juce::String fw; return parseIdentityReply (v, id, fw) && id == 0x59 && fw == "2.0"; } },
        { "ack", hex ("F0 7D 00 55 00 05 F7"), [] (SysExView v) { int st = 0; return parseAck (v, st) && st == 5; } },
        { "patchCount", hex ("F0 7D 00 55 06 29 02 F7"), [] (SysExView v) { int n = 0; return parsePatchCount (v, n) && n == 297; } },
        { "modeWord", hex ("F0 7D 00 51 17 00 01 00 00 00 F7"), [] (SysExView v) { juce::uint32 w = 0; return parseModeWord (v, w) && w == 0x80; } },
        { "paramChange", hex ("F0 7D 00 51 31 02 05 7F 01 F7"),
          [] (SysExView v) { int m = 0, p = 0, x = 0; return parseParamChange (v, m, p, x) && m == 2 && p == 5 && x == 0xFF; } },
        { "store", hex ("F0 7D 00 51 32 01 05 06 07 F7"),
          [] (SysExView v) { StoreOrSwap s; return parseStoreOrSwap (v, 0x51, s) && s.subCommand == SysEx::kSubStore && s.slot == 7; } },
        { "swap", hex ("F0 7D 00 55 32 02 00 01 02 00 62 02 F7"),
          [] (SysExView v) { StoreOrSwap s; return parseStoreOrSwap (v, 0x55, s) && s.slot == 5 && s.slotB == 296; } },
        { "storedPatchR9", bytesOf (makePatchDumpFrame (0x55, 1, e)), dumpOk (0x55), false },
        { "storedPatchR6", bytesOf (makePatchDumpFrame (0x51, 1, e)), dumpOk (0x51) },
        { "storedPatchR4", bytesOf (makePatchDumpFrame (0x4D, 1, e)), dumpOk (0x4D) },
        { "globalR9", bytesOf (makeGlobalFrame (0x55, g)), [] (SysExView v) { GlobalSetting s (kModelR9); return parseGlobalFrame (v, 0x55, s); } },
    };
}
} // namespace

class ReceivedFrameLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P (ReceivedFrameLength, MinimumAndPaddedAreDecodedShortIsNot)
{
    const auto& c = GetParam();
    EXPECT_TRUE (c.decodes (Frame (c.minimal).view())) << "at the minimum";
    // Padding must be tolerated wherever there is room for it. For the case marked not paddable
    // the same extra byte must make parsing fail, hence the comparison with the flag.
    EXPECT_EQ (c.decodes (Frame (withLength (c.minimal, 1)).view()), c.paddable) << "one byte longer";
    EXPECT_FALSE (c.decodes (Frame (withLength (c.minimal, -1)).view())) << "one byte shorter";
}

INSTANTIATE_TEST_SUITE_P (Commands, ReceivedFrameLength, ::testing::ValuesIn (lengthCases()),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (SysExParse, LengthBoundsThatStay)
{
    int i1 = 0, i2 = 0;
    EditBuf e;
    GlobalSetting g (kModelR9);

    // Nothing past the protocol's longest frame is read, however it starts.
    auto ack = hex ("F0 7D 00 55 00 05 F7");
    // The acknowledgement has five bytes between F0 and F7, so adding kMaxDataBytes - 5 brings it
    // exactly to the limit, and one more byte crosses it.
    EXPECT_TRUE (parseAck (Frame (withLength (ack, SysEx::kMaxDataBytes - 5)).view(), i1));
    EXPECT_FALSE (parseAck (Frame (withLength (ack, SysEx::kMaxDataBytes - 4)).view(), i1));

    // A stored patch is sized by the current model, not by what the frame holds.
    EXPECT_NE (parsePatchDumpFrame (Frame (bytesOf (makePatchDumpFrame (0x55, 1, e))).view(), 0x51, e, i1),
               PatchDumpResult::ok);
    // An R6 dump has 61 + 16 = 77 bytes, far below the 174 that 0x55 needs, so the length is what
    // fails. In the opposite direction the frame is long enough, which is why the check above asks
    // only for a result other than ok.
    EXPECT_EQ (parsePatchDumpFrame (Frame (bytesOf (makePatchDumpFrame (0x51, 1, e))).view(), 0x55, e, i1),
               PatchDumpResult::badLength);
    // Only two bytes follow command 09, where makePatchRequestFrame writes three.
    EXPECT_FALSE (parsePatchRequest (Frame (hex ("F0 7D 00 51 09 00 00 F7")).view(), 0x51, i1, i2));
    EXPECT_FALSE (parseGlobalFrame (Frame (withLength (bytesOf (makeGlobalFrame (0x55, g)), -1)).view(), 0x55, g));

    // The edit buffer alone must hold exactly the model's packed size.
    auto eb = bytesOf (makeEditBufFrame (0x51, e));
    EXPECT_TRUE (parseEditBufFrame (Frame (eb).view(), 0x51, e));
    EXPECT_EQ (editBufPayloadLength (Frame (eb).view()), 61);
    EXPECT_FALSE (parseEditBufFrame (Frame (withLength (eb, 1)).view(), 0x51, e));
    EXPECT_FALSE (parseEditBufFrame (Frame (withLength (eb, -1)).view(), 0x51, e));
    // A correct R6 frame is refused for 0x4F, whose packed block is one byte longer, 62 instead of
    // 61.
    EXPECT_FALSE (parseEditBufFrame (Frame (eb).view(), 0x4F, e));
}

TEST (SysExParse, PatchDumpChecksumAndSlot)
{
    EditBuf e;
    e.grid[3][1] = 77;
    // This cell is nine bits wide in the R9 layout. 0x1AB = 427 needs the ninth bit, so a field
    // cut to a byte would be noticed.
    e.grid[10][8] = 0x1AB;
    e.name = "Dump";
    auto bytes = bytesOf (makePatchDumpFrame (0x5B, 200, e));

    EditBuf back;
    int slot = -1;
    ASSERT_EQ (parsePatchDumpFrame (Frame (bytes).view(), 0x5B, back, slot), PatchDumpResult::ok);
    EXPECT_EQ (slot, 200);
    EXPECT_EQ (back.grid[3][1], 77);
    EXPECT_EQ (back.grid[10][8], 0x1AB);
    EXPECT_EQ (back.name, "Dump");

    // Changing c0 by one, or flipping one bit of the block, fails the check.
    auto badGroup = bytes;
    // The mask keeps the altered group a legal data byte, so the frame fails on its checksum and
    // not on its form.
    badGroup[168] = (badGroup[168] + 1) & 0x7F;
    EXPECT_EQ (parsePatchDumpFrame (Frame (badGroup).view(), 0x5B, back, slot), PatchDumpResult::badChecksum);
    auto badBlock = bytes;
    // The packed block starts at index 10 and its second group at 18, so index 20 is a data byte
    // of that group and the flip changes raw byte 8. Flipping bit 0 also keeps the byte below
    // 0x80.
    badBlock[20] ^= 0x01;
    EXPECT_EQ (parsePatchDumpFrame (Frame (badBlock).view(), 0x5B, back, slot), PatchDumpResult::badChecksum);
}

TEST (SysExParse, R4GlobalFrameGivesAnEmptySetting)
{
    GlobalSetting g (kModelR48Ko);
    // Parsing succeeds for a model without a global block, and the three payload bytes are
    // ignored. Success therefore does not promise values: callers have to look at getNumValues().
    EXPECT_TRUE (parseGlobalFrame (Frame (hex ("F0 7D 00 4D 2A 01 02 03 F7")).view(), 0x4D, g));
    EXPECT_EQ (g.getNumValues(), 0);
}

TEST (SysExParse, ViewOfAMessageStopsAtTheEndMarker)
{
    const Frame frame (hex ("F0 7D 00 51 00 05 F7"));
    const juce::MidiMessage m (frame.bytes.data(), (int) frame.bytes.size());
    auto v = SysExView::of (m);
    // The view covers only what lies between F0 and F7, so index 0 is 7D and the status 05 is at
    // index 4. Reading past the end gives -1, which no data byte can equal, and a message that is
    // not SysEx gives an empty view.
    EXPECT_EQ (v.size, 5);
    EXPECT_EQ (v.at (4), 0x05);
    EXPECT_EQ (v.at (5), -1);
    EXPECT_EQ (SysExView::of (juce::MidiMessage::programChange (1, 3)).size, 0);
}
