// The core's own rows and classes of the R4 family (R4Ko, R4.8Ko and the artist editions): its
// catalogue, its wire layout and its row of the core's family parts.
#include "core/ModelFamilyParts.h"

#include "core/GlobalObj.h"
#include "core/InitialPatch.h"
#include "core/ModuleNameLoaderR4.h"
#include "core/PatchBitLayoutRow.h"
#include "core/PatchStateR4.h"
#include "base/TextHelpers.h"
#include "typelib/TypeLib.h"

namespace T913
{
// The internal values of the R4 family's types (the tables its catalogue builds from layouts).
namespace
{
using Values = juce::Array<float>;

/** The three layout values of control k that an R4 list is built from. "DspMax" comes from a file:
    it is bounded so that a list never grows past kMaxR4DspMax + 1 entries plus its fixed tail. */
struct LayoutValues
{
    int n, o, i;
};

LayoutValues layoutValues (const TypeLib* lib, int k, int defaultOffset, int defaultInit)
{
    const juce::XmlElement* ctrl = lib != nullptr ? lib->getCtrlElement (k) : nullptr;
    return { juce::jlimit (-1, kMaxR4DspMax, YXMLDocument::getIntByPath ("DspMax", ctrl, 1)),
             YXMLDocument::getIntByPath ("PrmOffset", ctrl, defaultOffset),
             YXMLDocument::getIntByPath ("InitDspVal", ctrl, defaultInit) };
}

// The R4 internal-value lists as a table. A row says, for a unit, a parameter (-1: any) and a
// set of type names (none: any type), how the list is built: up to two pieces, each a range
// [first + step * j, j = 0..last] or `count` copies of a value. The first row that matches
// decides. The values of a piece are constants or come from the control's layout: its DspMax
// (n), PrmOffset (o) and InitDspVal (i), with the row's defaults when the layout lacks them.

/** Where a number of a piece comes from, plus `add`. */
enum class From : unsigned char { constant, dspMax, offset, init, firstControlInit };
struct Amount { From from; double add; };

constexpr Amount num (double v)       { return { From::constant, v }; }
constexpr Amount dspMax (double d)    { return { From::dspMax, d }; }
constexpr Amount offset()             { return { From::offset, 0.0 }; }
constexpr Amount init()               { return { From::init, 0.0 }; }
/** Parameter 0's initial value, whatever the row's parameter. */
constexpr Amount firstControlInit()   { return { From::firstControlInit, 0.0 }; }

struct Piece
{
    enum Kind : unsigned char { none, range, copies } kind;
    Amount a;       // range: first; copies: count
    double step;    // range only
    Amount b;       // range: last j; copies: value
};

constexpr Piece range (Amount first, double step, Amount last)   { return { Piece::range, first, step, last }; }
constexpr Piece copies (Amount count, Amount value)              { return { Piece::copies, count, 0.0, value }; }
constexpr Piece nothing()                                        { return { Piece::none, num (0), 0.0, num (0) }; }

struct R4ListRow
{
    int unit, param;
    const char* types[7];
    int defaultOffset, defaultInit;
    Piece first, second;
};

/** -10 .. -1 then 1 .. 10. */
#define TP_SIGNED_TEN range (num (-10), 1.0, num (9)), range (num (1), 1.0, num (9))

constexpr R4ListRow r4ListRows[] = {
    { 1, 0, {},                                0, 0, range (offset(), 1.0, dspMax (0)), nothing() },
    { 1, 1, { "R4_Compressor" },               1, 0, copies (num (2), num (0)), nothing() },
    { 1, 1, {},                                1, 0, range (offset(), 1.0, dspMax (0)), nothing() },
    { 1, 2, {},                                2, 0, range (offset(), 2.0, dspMax (0)), nothing() },

    { 2, 0, { "R4_Autowah", "R4_Auto_Resonance_Filter" }, 0, 0, TP_SIGNED_TEN },
    { 2, 0, { "R4_Tremolo" },                  0, 0, range (offset(), 2.0, dspMax (0)), nothing() },
    { 2, 0, {},                                0, 0, range (offset(), 1.0, dspMax (0)), nothing() },
    { 2, 1, { "R4_Tremolo" },                  0, 0, range (num (0), 1.0, dspMax (0)), copies (num (28), init()) },
    { 2, 1, { "R4_Octave" },                   0, 0, range (offset(), 2.0, dspMax (0)), nothing() },
    { 2, 1, {},                                0, 0, range (offset(), 1.0, dspMax (0)), nothing() },
    { 2, -1, { "R4_Tremolo" },                 0, 0, copies (dspMax (1), num (0)), nothing() },
    { 2, -1, {},                               0, 0, range (offset(), 2.0, dspMax (0)), nothing() },

    { 4, 2, {},                                1, 0, range (offset(), 1.0, dspMax (0)), nothing() },
    { 4, -1, {},                               0, 0, range (offset(), 1.0, dspMax (0)), nothing() },

    { 5, -1, {},                               0, 0, range (num (-12), 1.0, num (25)), nothing() },

    { 7, 0, { "R4_Phaser" },                   0, 0, range (offset(), 1.0, dspMax (-28)), copies (num (28), init()) },
    { 7, 0, { "R4_Detune" },                   0, 0, range (num (-50), 2.0, num (50)), nothing() },
    { 7, 0, { "R4_HPS" },                      0, 0, copies (dspMax (1), num (0)), nothing() },
    { 7, 0, { "R4_Delay1", "R4_TapeEcho", "R4_ModDelay", "R4_DynamicDLY" },
                                               0, 0, range (offset(), 1.0, dspMax (-15)), copies (num (16), init()) },
    { 7, 0, { "R4_Chorus", "R4_StereoCho", "R4_Ensemble", "R4_Flanger", "R4_DynamicFLG", "R4_Vibrato", "R4_Step" },
                                               0, 0, range (num (0), 2.0, dspMax (0)), nothing() },
    { 7, 0, {},                                0, 0, range (offset(), 1.0, dspMax (0)), nothing() },
    { 7, 1, { "R4_Phaser", "R4_HPS" },         0, 0, copies (dspMax (1), num (0)), nothing() },
    { 7, 1, { "R4_Flanger", "R4_DynamicFLG", "R4_Vibrato", "R4_Step" },
                                               0, 0, range (offset(), 1.0, dspMax (-28)), copies (num (28), firstControlInit()) },
    { 7, 1, { "R4_Delay1", "R4_TapeEcho", "R4_ModDelay" }, 0, 0, range (num (0), 2.0, dspMax (0)), nothing() },
    { 7, 1, { "R4_DynamicDLY" },               0, 0, TP_SIGNED_TEN },
    { 7, 1, {},                                0, 0, range (offset(), 1.0, dspMax (0)), nothing() },
    { 7, -1, { "R4_Flanger" },                 0, 0, range (num (-10), 1.0, num (20)), nothing() },
    { 7, -1, { "R4_DynamicFLG", "R4_Cry" },    0, 0, TP_SIGNED_TEN },
    { 7, -1, { "R4_Step", "R4_PedalPitch" },   0, 0, range (offset(), 1.0, dspMax (0)), nothing() },
    { 7, -1, { "R4_Phaser" },                  0, 0, range (num (2), 2.0, dspMax (0)), nothing() },
    { 7, -1, {},                               0, 0, range (offset(), 2.0, dspMax (0)), nothing() },

    { 8, 0, { "R4_Reverse" },                  1, 1, range (offset(), 1.0, dspMax (-15)), copies (num (15), init()) },
    { 8, 0, {},                                1, 1, range (offset(), 1.0, dspMax (0)), copies (num (23), init()) },
    { 8, -1, {},                               0, 0, range (offset(), 2.0, dspMax (0)), nothing() },

    { 9, 0, { "R4_MultiTapDL" },               1, 0, range (offset(), 1.0, dspMax (0)), copies (num (19), num (356)) },
    { 9, 0, {},                                1, 0, range (offset(), 1.0, dspMax (0)), nothing() },
    { 9, 2, {},                                0, 0, range (offset(), 2.0, dspMax (0)), nothing() },
    { 9, -1, {},                               0, 0, range (offset(), 1.0, dspMax (0)), nothing() },
};

#undef TP_SIGNED_TEN

bool rowMatches (const R4ListRow& row, int unit, int k, const juce::String& type)
{
    if (row.unit != unit || (row.param != -1 && row.param != k))
        return false;
    if (row.types[0] == nullptr)
        return true;
    for (auto* name : row.types)
        if (name != nullptr && type == name)
            return true;
    return false;
}

/** The values of one list: the row's pieces, with the layout read only when a piece needs it. */
struct PieceValues
{
    const TypeLib* lib;
    int k;
    const R4ListRow& row;

    double operator() (Amount amount) const
    {
        switch (amount.from)
        {
            case From::constant:          return amount.add;
            case From::dspMax:            return layout().n + amount.add;
            case From::offset:            return layout().o + amount.add;
            case From::init:              return layout().i + amount.add;
            case From::firstControlInit:  return layoutValues (lib, 0, 0, 0).i + amount.add;
        }
        return 0.0;
    }

    LayoutValues layout() const   { return layoutValues (lib, k, row.defaultOffset, row.defaultInit); }
};

void addPiece (Values& list, const Piece& piece, const PieceValues& valueOf)
{
    if (piece.kind == Piece::range)
    {
        const double first = valueOf (piece.a);
        const int last = (int) valueOf (piece.b);
        for (int j = 0; j <= last; ++j)
            list.add ((float) (first + piece.step * j));
    }
    else if (piece.kind == Piece::copies)
    {
        const int count = (int) valueOf (piece.a);
        const double value = valueOf (piece.b);
        for (int j = 0; j < count; ++j)
            list.add ((float) value);
    }
}

Values r4List (int unit, int k, const juce::String& t, const TypeLib* lib)
{
    Values list;
    for (const auto& row : r4ListRows)
    {
        if (! rowMatches (row, unit, k, t))
            continue;
        const PieceValues valueOf { lib, k, row };
        addPiece (list, row.first, valueOf);
        addPiece (list, row.second, valueOf);
        break;
    }
    return list;
}

/** Units whose types have internal-value tables, and how many lists each table holds. */
int r4ListCount (int unit) noexcept
{
    switch (unit)
    {
        case 1: case 2: case 4: case 7: case 8: case 9:  return 3;
        case 5:                                          return 1;
        default:                                         return 0;
    }
}

bool r4UnitReadsLayout (int unit) noexcept
{
    return r4ListCount (unit) == 3;
}
} // namespace

SE_ModulePrmsTable buildR4PrmTable (int unit, const juce::String& typeName, const TypeLib* lib)
{
    SE_ModulePrmsTable table;
    for (int k = 0; k < r4ListCount (unit); ++k)
    {
        SE_ModulePrms prms;
        prms.values = r4List (unit, k, typeName, lib);
        table.prms.add (prms);
    }
    return table;
}

//==============================================================================
ModuleNameLoaderR4::ModuleNameLoaderR4()
    : ModuleNameLoader ({ "COMP", 1, 11, false, false, false, false, false })
{
}

ModuleNameLoaderR4::~ModuleNameLoaderR4()
{
    clearSingletonInstance();
}

void ModuleNameLoaderR4::clearUnits()
{
    ModuleNameLoader::clearUnits();
    translucentNames.clear();
}

void ModuleNameLoaderR4::readTypeExtras (SE_ModuleInfosNode& node, const juce::XmlElement& type, InstController* owner)
{
    const auto& typeName = node.typeNames[node.typeNames.size() - 1];
    node.modeling.add (intAttribute (type, "modeling") == 1 ? 1 : 0);

    if (node.moduleNumber == 6)
    {
        const auto translucent = type.getStringAttribute ("translucent");
        translucentNames.add (translucent.isNotEmpty() ? translucent : typeName);
    }

    std::unique_ptr<TypeLib> lib;
    if (r4UnitReadsLayout (node.moduleNumber))
        lib = std::make_unique<TypeLib> (typeName, owner, true, true, 0x001);
    node.prmTables.add (buildR4PrmTable (node.moduleNumber, typeName, lib.get()));
}

JUCE_IMPLEMENT_SINGLETON (ModuleNameLoaderR4)

//==============================================================================
namespace
{
constexpr juce::uint8 kPatchWidths[] = {
    0, 0, 0, 0, 0, 6, 0, 0,
    1, 2, 6, 4, 6, 0, 0, 0,
    1, 4, 7, 7, 6, 0, 0, 0,
    1, 2, 6, 0, 0, 0, 0, 0,
    1, 5, 7, 5, 7, 0, 0, 0,
    1, 0, 5, 5, 5, 5, 5, 5,
    0, 4, 0, 0, 0, 0, 0, 0,
    1, 5, 11, 11, 7, 0, 0, 0,
    1, 3, 13, 6, 6, 0, 0, 0,
    1, 3, 13, 7, 6, 0, 0, 0,
    0, 0, 0, 3, 13, 13, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0 };

constexpr PatchBitLayoutRow kBitLayout {
    41, 47, 32, 0, 0,
    kPatchWidths, fieldCountOf (kPatchWidths), nullptr, 0
};

static_assert (layoutFitsItsModels (kBitLayout, ModelLayout::r4), "the wire layout fits the family's models");

constexpr ModelFamilyParts kParts {
    ModelLayout::r4, catalogueOf<ModuleNameLoaderR4>, deleteCatalogueOf<ModuleNameLoaderR4>,
    makePatchStateR4, nullptr, addInitialCellsR4, nullptr
};

static_assert (partsAgreeWith (kParts, kModelFamilyR4), "the parts' row is the family's");
} // namespace

const PatchBitLayoutRow& patchBitLayoutR4() { return kBitLayout; }

const ModelFamilyParts& modelFamilyPartsR4() { return kParts; }
} // namespace T913
