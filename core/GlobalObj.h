#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

// The per-model policies of the families that have one: the answers to the controller's block
// of view commands (table columns and cells, view strategies, row
// sorting, conversion on paste, list cell sizes, the bank/program rule and the mode parameter).
// Models without a policy answer every command of the block with -1. Each family declares its
// policy in its own header (core/GlobalObj<Name>.h).
namespace T913
{
class PatchData;
class TableState;
class RadarchartState;
class RowDataSorter;

/** The row the sort view asks a policy to fill (`kFillListRow`). Made by the view on its stack for
    the duration of the command; nothing in it is owned. */
struct InstContDirectCall_SortCreateTableData
{
    virtual ~InstContDirectCall_SortCreateTableData() = default;

    const PatchData* patch = nullptr;     // the patch whose units are listed
    juce::XmlElement* row = nullptr;      // receives one attribute per effect column
    int firstColumnId = 0;                // attribute name of the first cell, as a decimal
    bool reversed = false;                // the chain is shown in reverse order
    juce::String filterName;              // an effect name the row must use; empty: no filter
};

/** A policy object: no data, only answers. The base answers as a model without a policy would
    for each operation; the two model policies override what differs.

    Threads: the policies are stateless after creation and may be asked from any thread. The
    catalogues they read are loaded at start-up and only read afterwards.
*/
class GlobalObj
{
public:
    GlobalObj() = default;
    virtual ~GlobalObj() = default;

    /** Appends one "COLUMN" element per effect unit to a header element ("Title", "ColumnId",
        "Width"); ids ascend from firstColumnId, titles descend when reversed. Base: nothing. */
    virtual void addEffectColumns (juce::XmlElement* header, int firstColumnId, int width, bool reversed);
    /** Writes a patch's effect names into a sort-table row; -1 when the filter rejects the row.
        Base: -1. */
    virtual int fillEffectNameCells (InstContDirectCall_SortCreateTableData* row);
    /** Converts a pasted or imported patch of the source model into this model, in place.
        Base: nothing. */
    virtual void convertPatch (PatchData* patch, juce::uint32 sourceFlags);
    /** out <- a new list-grid cell order owned by the caller. Base: null. */
    virtual void createTableState (TableState** out);
    /** List-view cell size. Base: 125 x 16. */
    virtual int getListCellWidth()                      { return 125; }
    virtual int getListCellHeight()                     { return 16; }
    virtual int getWriteBackPolicy()                    { return -1; }
    /** out <- a new row sorter owned by the caller, keyed by the column id. Base: null. */
    virtual void createRowDataSorter (int columnId, bool ascending, RowDataSorter** out);
    virtual int editedFlagAnswer (bool flag)            { juce::ignoreUnused (flag); return -1; }
    /** The slot index of a bank and program into out. Base: -1, out untouched. */
    virtual int patchIndexOf (int bank, int program, int* out);
    virtual int changedFlagAnswer (bool flag)           { juce::ignoreUnused (flag); return -1; }
    /** out <- a new ladder-chart layout owned by the caller. Base: null. */
    virtual void createRadarchartState (RadarchartState** out);
    virtual int isModeParam (int module, int param)     { juce::ignoreUnused (module, param); return 0; }
    virtual int modeFromValue (int value)               { juce::ignoreUnused (value); return 0; }
    virtual int hasModeParam()                          { return 0; }

private:
    // A policy may live until the process ends, so the base carries no leak detector.
    JUCE_DECLARE_NON_COPYABLE (GlobalObj)
};

/** What the policies that list effect units share: effect units listed from the model's
    catalogue, three programs a bank, the write-back and flag answers and a mode parameter. The
    rules are fixed at creation. */
class GlobalObjUnitPolicy : public GlobalObj
{
public:
    void addEffectColumns (juce::XmlElement* header, int firstColumnId, int width, bool reversed) override;
    int fillEffectNameCells (InstContDirectCall_SortCreateTableData* row) override;
    int getWriteBackPolicy() override                   { return 0; }
    int editedFlagAnswer (bool flag) override           { return flag ? 1 : 0; }
    /** bank * 3 + program into out when that names a slot of the model; -1 (out untouched)
        otherwise. */
    int patchIndexOf (int bank, int program, int* out) override;
    int changedFlagAnswer (bool flag) override          { return flag ? 1 : 0; }
    int hasModeParam() override                         { return 1; }

protected:
    struct UnitRules
    {
        int unitCount;
        juce::uint32 modelFlags;         // the catalogue, type-index rule and patch count used
        bool customCountsAsOn;           // a unit named "CUSTOM" counts as on with effect number 0
        bool yPedalNoneIsEmpty;          // "YP-None" is written as an empty cell, like "None"
    };

    explicit GlobalObjUnitPolicy (const UnitRules& unitRules) : rules (unitRules) {}

    const UnitRules rules;

    JUCE_DECLARE_NON_COPYABLE (GlobalObjUnitPolicy)
};

/** The policy of a model: that of the first family of the flags' models that reads one (its
    parts make it), else null. */
GlobalObj* getGlobalObj (juce::uint32 modelFlags);

/** Runs a policy command for a model; -1 for a model without a policy and for a command that is
    not one of the block. `object` is what the command passes:
      143 the header element (XmlElement*), 144 the row (InstContDirectCall_SortCreateTableData*),
      157 the patch (PatchData*, a = its source model flags), 158 a TableState**,
      164 a RowDataSorter** (a = column id, b != 0 ascending), 165 an int* (a = bank, b = program),
      169 a RadarchartState**, 161 and 166 the address of the current data's edited, respectively
      changed-by-device flag (a bool; null reads as not set), 89 (b = module, c = parameter),
      91 (b = value).
    A null object is never written through: 143, 158, 164 and 169 still answer 0, 144 answers -1
    (no row was filled) and 157 does nothing. */
int dispatchGlobalObjCommand (juce::uint32 modelFlags, void* object, int command, int a, int b, int c);
} // namespace T913
