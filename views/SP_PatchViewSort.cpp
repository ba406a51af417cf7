/*
 * Shows the current group as a table with a row per patch: number, name and the names of its
 * effect types, sortable by column and narrowed by an effect filter. A rebuild copies the work
 * area's fields, turns the group into one XML tree for columns and one for rows, and hands both to
 * a new table, which calls back when a row is picked, renamed or sorted. Picks by the user go to
 * the pedal and the editor, while picks that come from the pedal or from a rebuild are mostly just
 * recorded, which is what the flags around a selection decide. A rebuild takes the selection lock,
 * then the view lock, and changes the editor's state after both are released.
 */
#include "views/SP_PatchViewSort.h"

#include "views/PatchViewFamilies.h"
#include "views/RenameStore.h"

#include "base/ControllerCommands.h"
#include "base/ModelFamily.h"
#include "core/CatalogueAccessors.h"
#include "controller/CurrentData.h"
#include "controller/InstContMessages.h"
#include "controller/InstController.h"
#include "core/GlobalObj.h"
#include "core/MidiRecvEv.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "guiservices/LocalizeManager.h"
#include "resources/BuiltinImages.h"
#include "views/RenameLabel.h"
#include "views/RowDataSorter.h"

#include <utility>

namespace T913
{
namespace
{
/** The R4 family's effect columns: the grid module each shows and its title. */
struct R4Column { int module; const char* title; };
// Module 5 has no column although the filter tests it, so a patch can pass the filter on a type
// that no cell shows. The columns get the ids 3 to 10 in this order.
constexpr R4Column kR4Columns[] = {
    { 1, "COMP" }, { 2, "WAH/EFX" }, { 3, "YNR" }, { 4, "DRIVE" },
    { 6, "CABINET" }, { 7, "MOD/DLY" }, { 8, "DELAY" }, { 9, "REVERB" },
};
/** The R4 cabinet is shown even when it is off. */
constexpr int kR4CabinetModule = 6;
/** The R4 filter looks at the modules 1 to 9, the catalogue's first nine units. */
constexpr int kR4FilterUnits = 9;
// The column count, the filter loop and the reversed order of the chain models all depend on this
// number.
constexpr int kR6Modules = 3;
constexpr int kColumnWidth = 95;
// The column ids 1 and 2 belong to the number and the name.
constexpr int kFirstModuleColumn = 3;
// Row attributes count from 0 and column ids from 1: column 3 pairs with attribute "2". The two
// constants must move together, or cells end up under the wrong titles.
constexpr int kFirstCellAttribute = 2;

const juce::Colour kViewColour (38, 38, 38);
const juce::Colour kFilterBackground (62, 62, 62);

/** The display name of a type index in a unit of a catalogue; empty for any index the catalogue
    does not hold (numbers come from pedals and files). */
juce::String typeNameOf (const ModuleNameLoader* loader, int unit, int typeIndex)
{
    // A missing loader, a missing unit and an index outside the list all end in the same empty
    // name, so callers pass unchecked values, the -1 of rawEffect included.
    const auto* node = loader != nullptr ? loader->getUnit (unit) : nullptr;
    if (node == nullptr || ! juce::isPositiveAndBelow (typeIndex, node->displayNames.size()))
        return {};
    return node->displayNames[typeIndex];
}

// The first value of a grid entry is the on switch. A module outside the grid counts as off.
bool isOn (const PatchData& patch, int module)
{
    return juce::isPositiveAndBelow (module, EditBuf::gridSize) && patch.editBuf.grid[module][0] != 0;
}

// The second value is taken as it stands, which is a type index for the R4 family only; the chain
// models go through typeIndexOfModule. Outside the grid the answer is -1, which typeNameOf turns
// into an empty name.
int rawEffect (const PatchData& patch, int module)
{
    return juce::isPositiveAndBelow (module, EditBuf::gridSize) ? patch.editBuf.grid[module][1] : -1;
}

/** A copy of a group's patch taken under its edit-buffer lock. */
PatchData lockedCopy (const PatchData& patch)
{
    // The returned copy is made before the lock is released, so the name and the grid come from
    // the same moment.
    const juce::ScopedLock hold (patch.editBuf.lock);
    return patch;
}

// The patch's own flags win over those of its group, so a group may hold patches of different
// models. Zero flags mean not set: the group's are used then, and 0 when there is no group.
juce::uint32 flagsOfPatch (const PatchData& patch, const PatchSet* set)
{
    return patch.modelFlags != 0 ? patch.modelFlags : (set != nullptr ? set->getModelFlags() : 0u);
}
} // namespace

/** The work area's fields, copied under its lock (which is a leaf: nothing else is taken inside). */
struct SP_PatchViewSort::Shown
{
    // The defaults describe a view without a work area: no group, nothing selected, no model.
    PatchSet* set = nullptr;
    int kind = PatchInfoFromTree::kNothingSelected;
    int area = 0;
    juce::uint32 modelFlags = 0;
    bool downloaded = false;
    bool presetLabels = false;
};

SP_PatchViewSort::SP_PatchViewSort (InstController* c) : SP_PatchViewBase (c)
{
    // paint fills the whole area, which an opaque component must do.
    setOpaque (true);
    setPatchChangeListener (this);
    auto* texts = LocalizeManager::getInstance();

    filterBox.setColour (juce::ComboBox::backgroundColourId, kFilterBackground);
    filterBox.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    filterBox.setColour (juce::ComboBox::buttonColourId, juce::Colours::black);
    filterBox.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
    filterBox.setWantsKeyboardFocus (false);
    filterBox.addListener (this);
    // The box and its caption join hidden; buildTable shows them once a group with patches is
    // there.
    addChildComponent (filterBox);

    filterCaption.setFont (texts->getFont ("Tree/Top/Library").boldened());
    filterCaption.setColour (juce::Label::textColourId, juce::Colours::white);
    filterCaption.setText (texts->getString ("View/Sort/EffectCombo"), juce::dontSendNotification);
    filterCaption.setJustificationType (juce::Justification::centredRight);
    filterCaption.setMinimumHorizontalScale (0.7f);
    addChildComponent (filterCaption);

    // This label is not added as a child here. buildTable adds it when a build ends without rows
    // and removes it again on the next one.
    noMatchLabel.setFont (texts->getFont ("View").withHeight (16.0f));
    noMatchLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    noMatchLabel.setJustificationType (juce::Justification::centred);
    noMatchLabel.setText (texts->getString ("View/Sort/NoMatched"), juce::dontSendNotification);

    clearIcon = BuiltinImages::get ("SortView_ClearIcon");
}

SP_PatchViewSort::~SP_PatchViewSort()
{
    // The table was given this view when it was made, so it is destroyed here, while the view's
    // other members still exist.
    filterBox.removeListener (this);
    removeChildComponent (&noMatchLabel);
    table.reset();
}

//==============================================================================
SP_PatchViewSort::Shown SP_PatchViewSort::readShown()
{
    // Without a work area the defaults go back, and callers must expect a null group.
    Shown s;
    auto* workArea = currentWorkArea();
    if (workArea == nullptr)
        return s;
    // One lock around all the reads keeps the group, kind, area and flags from belonging to two
    // different states.
    const juce::ScopedLock hold (workArea->getLock());
    s.set = workArea->getPatchSet();
    s.kind = workArea->getSourceKind();
    s.area = workArea->getArea();
    s.modelFlags = (juce::uint32) workArea->getModelFlags();
    s.downloaded = workArea->isDownloaded();
    // Area 1 counts as presets whatever its group says; elsewhere the group decides, and a null
    // group gives false.
    s.presetLabels = s.area == 1 || (s.set != nullptr && s.set->isPresetArea());
    return s;
}

PatchData* SP_PatchViewSort::patchAt (int patchIndex)
{
    // The index refers to the group the table was built from, which can differ from the work
    // area's group until the next rebuild. Indexes outside the group give null, so callers pass
    // row ids and program numbers without checking them first.
    auto* set = getShownSet();
    if (set == nullptr || ! juce::isPositiveAndBelow (patchIndex, set->getCount()))
        return nullptr;
    return set->getPatch (patchIndex);
}

juce::String SP_PatchViewSort::nameOfPatch (int patchIndex)
{
    if (const auto* patch = patchAt (patchIndex))
    {
        const juce::ScopedLock hold (patch->editBuf.lock);
        return patch->editBuf.name;
    }
    return {};
}

const PatchData* SP_PatchViewSort::currentPatchOfShownGroup()
{
    auto* set = getShownSet();
    if (set == nullptr || set->getCount() <= 0)
        return nullptr;
    // The current program belongs to the pedal and may lie outside this group.
    const int current = calls().getLastProgram();
    // With 50 patches and the current program 72, patch 0 stands in. fillEffectFilter needs just
    // some patch of the group to learn its model flags.
    return set->getPatch (juce::isPositiveAndBelow (current, set->getCount()) ? current : 0);
}

int SP_PatchViewSort::askShownModelsPolicy (juce::uint32 shownFlags, int command, int a, int b, int c, void* out)
{
    // The controller asks the current pedal's policy; a group of another model (or one shown
    // without a pedal) is answered by the policy of its own model.
    CurrentData* current = calls().getCurrentData();
    // The objects behind the flags are compared, not the flags, so two flag values served by the
    // same object count as one model and go through the controller.
    if (current != nullptr && getGlobalObj (current->getModelFlags()) == getGlobalObj (shownFlags))
        return controller->command (command, a, b, c, out);
    return dispatchGlobalObjCommand (shownFlags, out, command, a, b, c);
}

bool SP_PatchViewSort::isChainReversed()
{
    // Answers other than 1 count as the normal order.
    return calls().isChainOrderReversed() == 1;
}

//==============================================================================
// The table description.

void SP_PatchViewSort::addModuleColumns (const Shown& shown, juce::XmlElement& header)
{
    // The ids given here must follow the order in which fillModuleCellsFiltered writes its
    // attributes. A model whose kind is none gets no module columns and keeps just the number and
    // the name.
    const auto flags = shown.modelFlags;
    const auto columns = sortUnitColumnsOf (flags);
    if (columns == SortUnitColumns::fixedModules)
    {
        int id = kFirstModuleColumn;
        for (auto& column : kR4Columns)
        {
            auto* c = header.createNewChildElement ("COLUMN");
            c->setAttribute ("Title", column.title);
            c->setAttribute ("ColumnId", id++);
            c->setAttribute ("Width", kColumnWidth);
        }
    }
    else if (columns == SortUnitColumns::chainUnits)
    {
        for (int i = 0; i < kR6Modules; ++i)
        {
            auto* c = header.createNewChildElement ("COLUMN");
            // The titles stay EFFECT 1 to 3 in both chain orders; the cells are swapped instead.
            c->setAttribute ("Title", "EFFECT " + juce::String (i + 1));
            c->setAttribute ("ColumnId", kFirstModuleColumn + i);
            c->setAttribute ("Width", kColumnWidth);
        }
    }
    else if (columns == SortUnitColumns::modelPolicy)
        askShownModelsPolicy (flags, kAddListColumns, kFirstModuleColumn, kColumnWidth, isChainReversed() ? 1 : 0, &header);
}

bool SP_PatchViewSort::passesFilterR4 (juce::uint32 flags, const PatchData& patch, const juce::String& filter)
{
    // The caller has ruled out an empty filter. With one, an unknown type's empty name would match
    // and let the patch through. Grid module m is named by catalogue unit m - 1, and the cabinet
    // is tested even when it is off.
    const auto* loader = getModuleNameLoader (flags);
    for (int m = 1; m <= kR4FilterUnits; ++m)
        if ((isOn (patch, m) || m == kR4CabinetModule) && typeNameOf (loader, m - 1, rawEffect (patch, m)) == filter)
            return true;
    return false;
}

bool SP_PatchViewSort::passesFilterR6 (juce::uint32 flags, const PatchData& patch, const juce::String& filter)
{
    // Unlike the R4, module and catalogue unit have the same number here, and the type index is
    // derived from the grid and the model flags.
    const auto* loader = getModuleNameLoader (flags);
    for (int m = 0; m < kR6Modules; ++m)
        if (isOn (patch, m) && typeNameOf (loader, m, typeIndexOfModule (patch.editBuf.grid, m, flags)) == filter)
            return true;
    return false;
}

int SP_PatchViewSort::fillModuleCells (juce::uint32 flags, const PatchData& patch, juce::XmlElement& row)
{
    // Applies the filter in force. refreshCurrentPatch calls the other method directly with an
    // empty filter, so that an edit cannot drop the row.
    return fillModuleCellsFiltered (flags, patch, row, filterText);
}

int SP_PatchViewSort::fillModuleCellsFiltered (juce::uint32 flags, const PatchData& patch, juce::XmlElement& row,
                                               const juce::String& filter)
{
    // A negative answer tells createTableData to drop the row. In the two cases handled here the
    // filter is tested before the first attribute is written, so a rejected row gets no cells.
    const auto columns = sortUnitColumnsOf (flags);
    if (columns == SortUnitColumns::fixedModules)
    {
        if (filter.isNotEmpty() && ! passesFilterR4 (flags, patch, filter))
            return -1;
        const auto* loader = getModuleNameLoader (flags);
        int attribute = kFirstCellAttribute;
        for (auto& column : kR4Columns)
        {
            const int m = column.module;
            const bool shown = isOn (patch, m) || m == kR4CabinetModule;
            // The R4 grid holds the type index itself: an unknown one gives an empty cell.
            row.setAttribute (juce::String (attribute++), shown ? typeNameOf (loader, m - 1, rawEffect (patch, m)) : juce::String());
        }
        return 0;
    }
    if (columns == SortUnitColumns::chainUnits)
    {
        if (filter.isNotEmpty() && ! passesFilterR6 (flags, patch, filter))
            return -1;
        const auto* loader = getModuleNameLoader (flags);
        for (int i = 0; i < kR6Modules; ++i)
        {
            // Reversed, the cells 0, 1 and 2 show the modules 2, 1 and 0. The name is looked up
            // with m as well, so it comes from the module's own unit and not from the cell's
            // position.
            const int m = chainReversed ? kR6Modules - 1 - i : i;
            const auto name = isOn (patch, m) ? typeNameOf (loader, m, typeIndexOfModule (patch.editBuf.grid, m, flags))
                                              : juce::String();
            row.setAttribute (juce::String (kFirstCellAttribute + i), name);
        }
        return 0;
    }
    if (columns == SortUnitColumns::modelPolicy)
    {
        // The record points to the caller's patch and row, which are valid for the length of this
        // call. The policy writes the cells itself, and its answer decides whether the row stays.
        InstContDirectCall_SortCreateTableData record;
        record.patch = &patch;
        record.row = &row;
        record.firstColumnId = kFirstCellAttribute;
        record.reversed = chainReversed;
        record.filterName = filter;
        return askShownModelsPolicy (flags, kFillListRow, 0, 0, 0, &record);
    }
    return 0;
}

bool SP_PatchViewSort::createTableData (const Shown& shown, std::unique_ptr<juce::XmlElement>& header,
                                        std::unique_ptr<juce::XmlElement>& data)
{
    // Cleared first, so that a build without patches leaves no old group behind for patchAt to
    // read.
    setShownSet (nullptr);
    if (shown.set == nullptr || shown.set->getCount() <= 0)
        return false;

    setShownSet (shown.set);
    // Read once before the loop, so that the rows of one table share one order.
    chainReversed = isChainReversed();
    data = std::make_unique<juce::XmlElement> ("DATA");
    for (int i = 0; i < shown.set->getCount(); ++i)
    {
        const auto* slot = shown.set->getPatch (i);
        if (slot == nullptr)
            continue;
        // The cells are filled from a copy, so the patch's lock is not held while the model's
        // policy runs.
        const auto patch = lockedCopy (*slot);
        auto row = std::make_unique<juce::XmlElement> ("PATCH");
        // The id is the index in the group, not the row number. If the filter keeps the patches 4
        // and 9, the rows 0 and 1 carry the ids 4 and 9, and selection, renaming and copying
        // depend on that.
        row->setAttribute ("PatchId", i);
        row->setAttribute ("0", patchNumberLabel (shown.presetLabels, shown.set, i));
        row->setAttribute ("1", patch.editBuf.name);
        // The data tree takes ownership of a row that stays; a rejected one is deleted at the end
        // of the loop's pass.
        if (fillModuleCells (flagsOfPatch (patch, shown.set), patch, *row) >= 0)
            data->addChildElement (row.release());
    }

    header = std::make_unique<juce::XmlElement> ("COLHEADER");
    const struct { const char* title; int id; } fixed[] = { { "No.", 1 }, { "Name", 2 } };
    for (auto& f : fixed)
    {
        auto* c = header->createNewChildElement ("COLUMN");
        c->setAttribute ("Title", f.title);
        c->setAttribute ("ColumnId", f.id);
        c->setAttribute ("Width", kColumnWidth);
    }
    addModuleColumns (shown, *header);
    return true;
}

//==============================================================================
void SP_PatchViewSort::rebuildFromWorkArea()
{
    // A menu that is still open belongs to the table about to be replaced, so it is dismissed
    // before the build.
    JUCE_ASSERT_MESSAGE_THREAD
    if (menuShowing)
        juce::PopupMenu::dismissAllActiveMenus();

    // The editor is opened or folded after the locks are given back: it starts or stops its
    // drawing thread.
    const int editorExpanded = buildTable();
    // The answer -1 means there was no group to show and leaves the editor as it is.
    if (editorExpanded >= 0)
        calls().setEditorExpanded (editorExpanded, true);
}

int SP_PatchViewSort::buildTable()
{
    // The selection lock comes before the view lock, and other code that needs both must keep this
    // order or risk a deadlock. The local lock stands in when the controller has none, and it is
    // declared first so that it outlives the guard.
    juce::CriticalSection* selection = calls().getSecondLock();
    juce::CriticalSection fallback;
    const juce::ScopedLock holdSelection (selection != nullptr ? *selection : fallback);
    const juce::ScopedLock holdView (getViewLock());

    if (table != nullptr)
        removeChildComponent (table.get());
    table.reset();
    // The new table has marked nothing yet. With the old index kept, marking the same patch below
    // would be taken for a repeated pick and ignored.
    lastPatchIndex = kNoPatch;
    // comboBoxChanged sets this flag for the rebuild it starts; without it a rebuild begins with
    // the filter off.
    if (! keepFilter)
    {
        filterText = {};
        filterIndex = 0;
    }

    const auto shown = readShown();
    std::unique_ptr<juce::XmlElement> header, data;
    if (! createTableData (shown, header, data))
    {
        removeChildComponent (&noMatchLabel);
        filterBox.setVisible (false);
        filterCaption.setVisible (false);
        // With no group remembered, the next one counts as new and its patch is really picked.
        builtSet = nullptr;
        repaint();
        return -1;
    }

    filterBox.setVisible (true);
    filterCaption.setVisible (true);
    // The area places its view; a view that moved itself would shrink at every rebuild.
    if (auto* parent = getParentComponent())
        setBounds (0, kTopOffset, parent->getWidth(), juce::jmax (0, parent->getHeight() - kTopOffset));
    // The table takes over both trees. The filter list is filled afterwards, as it reads the group
    // that createTableData has set.
    table = std::make_unique<SortTable> (*this, *this, std::move (header), std::move (data));
    addAndMakeVisible (*table);
    fillEffectFilter();

    // A remembered program goes before the controller's last one.
    const int current = isProgramRemembered() ? getRememberedProgram() : calls().getLastProgram();
    bool marked = false;
    {
        // While the flag is set, onPatchRowSelected can tell this marking from a click, and
        // focusPatchViewUnlessQuiet leaves the keyboard focus alone.
        const juce::ScopedValueSetter<bool> quiet (inRebuild, true);
        marked = table->selectRowOfPatch (current);
    }
    // A pedal's change whose patch has no row here is over as well.
    if (! marked)
        selectionFromPedal = false;
    // Set after the marking on purpose: until here it names the group of the previous build, which
    // onPatchRowSelected compares with the new one to see whether the same group is shown again.
    builtSet = shown.set;

    loadClipboardFromController();

    removeChildComponent (&noMatchLabel);
    // The group has slots at this point, so an empty table usually means that no patch passed the
    // filter.
    const bool empty = table->getNumRows() == 0;
    if (empty)
        addAndMakeVisible (noMatchLabel);
    layOutChildren();
    repaint();
    // 0 folds the editor, for an empty table or a downloaded group, and 1 opens it.
    return empty || shown.downloaded ? 0 : 1;
}

void SP_PatchViewSort::fillEffectFilter()
{
    filterBox.clear (juce::dontSendNotification);
    filterNames.clearQuick();
    // Entry 0 is the empty name, which stands for no filter and keeps the list's indexes equal to
    // those of the box.
    filterNames.add ({});

    if (const auto* patch = currentPatchOfShownGroup())
    {
        const auto flags = flagsOfPatch (*patch, getShownSet());
        const auto* loader = getModuleNameLoader (flags);
        // The fixed-module models offer the names of nine units, the other models those of unit 0
        // alone. Placeholder names are left out.
        const auto addUnit = [&] (int unit)
        {
            const auto* node = loader != nullptr ? loader->getUnit (unit) : nullptr;
            if (node == nullptr)
                return;
            // Each item keeps the name it was filled from; a name two units share is listed once.
            for (auto& name : node->displayNames)
                if (name.isNotEmpty() && name != "Unknown" && name != "None" && name != "YP-None")
                    filterNames.addIfNotAlreadyThere (name);
        };
        const auto columns = sortUnitColumnsOf (flags);
        if (columns == SortUnitColumns::fixedModules)
            for (int unit = 0; unit < kR4FilterUnits; ++unit)
                addUnit (unit);
        else if (columns != SortUnitColumns::none)
            addUnit (0);
    }

    // Item ids start at 1 because the combo box keeps 0 for no selection: the names at 0, 1 and 2
    // get the ids 1, 2 and 3.
    for (int i = 0; i < filterNames.size(); ++i)
        filterBox.addItem (i == 0 ? juce::String (kFilterOff) : filterNames[i], i + 1);

    // A kept filter the new items do not hold any more is dropped.
    if (! juce::isPositiveAndBelow (filterIndex, filterNames.size()) || filterNames[filterIndex] != filterText)
    {
        // A filter that has moved gets its new index. One that is gone gives -1, which becomes 0,
        // and the text then turns empty, so index and text keep agreeing.
        filterIndex = juce::jmax (0, filterNames.indexOf (filterText));
        filterText = filterNames[filterIndex];
    }
    filterBox.setSelectedItemIndex (filterIndex, juce::dontSendNotification);
}

void SP_PatchViewSort::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &filterBox)
        return;
    // No selection gives -1 and is ignored, as is choosing the filter already in force, which
    // would rebuild for nothing.
    const int index = filterBox.getSelectedItemIndex();
    if (! juce::isPositiveAndBelow (index, filterNames.size()) || index == filterIndex)
        return;

    filterIndex = index;
    filterText = filterNames[index];
    // Both flags last until the method returns, so they also cover the selection of the first row.
    // If that row is the current patch it is just recorded; another patch is picked in full.
    const juce::ScopedValueSetter<bool> keep (keepFilter, true);
    const juce::ScopedValueSetter<bool> byFilter (rebuildByFilter, true);
    rebuildFromWorkArea();
    if (table != nullptr)
        table->selectFirstRow();
}

void SP_PatchViewSort::setFilterText (const juce::String& typeName)
{
    // indexOf finds the empty name at 0, so the next test refuses it: the filter is switched off
    // by the item's own text alone. Unknown names give -1 and change nothing.
    const int index = typeName == kFilterOff ? 0 : filterNames.indexOf (typeName);
    if (index < 0 || (index == 0 && typeName != kFilterOff))
        return;
    // The notification arrives later through comboBoxChanged, so the table is not replaced inside
    // the mouse click that led here.
    filterBox.setSelectedItemIndex (index, juce::sendNotificationAsync);
}

std::unique_ptr<RowDataSorter> SP_PatchViewSort::createSorter (int columnKey, bool ascending)
{
    RowDataSorter* made = nullptr;
    const auto shown = readShown();
    // A policy with a sorter of its own stores it in the pointer, and the caller then owns it. If
    // the pointer stays null, the general sorter is used with the column key as text.
    askShownModelsPolicy (shown.modelFlags, kCreateRowSorter, columnKey, ascending ? 1 : 0, 0, &made);
    if (made != nullptr)
        return std::unique_ptr<RowDataSorter> (made);
    return std::make_unique<RowDataSorter> (juce::String (columnKey), ascending);
}

//==============================================================================
// Picking, renaming and copying.

void SP_PatchViewSort::onPatchRowSelected (int patchIndex)
{
    // The pedal already has this patch, so the row is recorded and nothing is sent back. The flag
    // serves one selection; left set, it would swallow the user's next click.
    if (selectionFromPedal)
    {
        lastPatchIndex = patchIndex;
        shownPatch = patchIndex;
        selectionFromPedal = false;
        return;
    }
    // The filter's rebuild marks the current patch again; picking it would load it anew although
    // just the rows have changed.
    const int current = calls().getLastProgram();
    if (rebuildByFilter && patchIndex == current)
    {
        lastPatchIndex = patchIndex;
        return;
    }
    // A rebuild of the group already shown marks the current patch again without picking it
    // anew: picking it would load the group's copy over the editor's edits.
    if (inRebuild && getShownSet() != nullptr && getShownSet() == builtSet.get() && patchIndex == shownPatch
        && patchIndex == current)
    {
        lastPatchIndex = patchIndex;
        setSkipNextSelection (false);
        return;
    }
    // Stops a repeated report of the same row from running the selection sequence twice.
    if (patchIndex == lastPatchIndex)
    {
        DBG ("Same Patch No!");
        return;
    }
    lastPatchIndex = patchIndex;
    auto* patch = patchAt (patchIndex);
    if (patch == nullptr)
        return;
    // The order matters: the editor's state is written back before selectPatch loads the new
    // patch, and the controller's program changes last, so it still names the old patch during
    // both calls.
    writeBackBeforeLeaving();
    selectPatch (patch, patchIndex, false, false);
    // Unlike lastPatchIndex this survives a rebuild, which is how a repeated marking of the same
    // patch is recognised.
    shownPatch = patchIndex;
    calls().setLastProgram (patchIndex);
}

bool SP_PatchViewSort::isRenameAllowed (int patchIndex)
{
    const auto shown = readShown();
    // The group must still be the one the table was built from, and neither presets nor area 1 of
    // a pedal can be renamed. Of a writable group, only the current patch qualifies.
    const bool writable = shown.set != nullptr && shown.set == getShownSet() && ! shown.set->isPresetArea()
                          && ((shown.kind == PatchInfoFromTree::kPedalArea && shown.area != 1) || shown.kind == PatchInfoFromTree::kPcGroupFile);
    // The group is read after the writable test, which has shown that it is not null.
    return writable && juce::isPositiveAndBelow (patchIndex, shown.set->getCount())
           && calls().getLastProgram() == patchIndex;
}

void SP_PatchViewSort::renamePatch (const juce::String& name, int patchIndex)
{
    auto* patch = patchAt (patchIndex);
    if (patch == nullptr)
        return;
    // The state before the change is needed twice: by storeRename, and for the old name if storing
    // fails.
    EditBuf before;
    copyEditBufLocked (patch->editBuf, before);
    {
        const juce::ScopedLock hold (patch->editBuf.lock);
        patch->editBuf.name = name;
    }
    const int kind = currentKind();
    // Groups of other kinds skip the store and keep the name in memory.
    if ((kind == PatchInfoFromTree::kPedalArea || kind == PatchInfoFromTree::kPcGroupFile)
        && ! storeRename (*this, calls(), patchIndex, name, before))
    {
        // After a failed store the row shows the old name again, and the undo point and the
        // editor's modified mark stay as they were.
        if (table != nullptr)
            table->setRowName (patchIndex, before.name);
        return;
    }
    // Forgetting the index lets the next selection of this row count as a new pick.
    lastPatchIndex = kNoPatch;
    markUndoPoint();
    clearEditorModified();
}

int SP_PatchViewSort::getRenameLength()
{
    const auto flags = readShown().modelFlags;
    return patchNameLengthOfModel (flags);
}

void SP_PatchViewSort::onCellDoubleClicked (int columnId)
{
    const auto shown = readShown();
    // Column 2 is the name; a double click elsewhere does nothing.
    if (columnId != 2 || shown.kind == PatchInfoFromTree::kOnlineSet || (shown.kind == PatchInfoFromTree::kPedalArea && shown.area == 1))
        return;
    renameSelected();
}

void SP_PatchViewSort::renameSelected()
{
    if (table != nullptr)
        table->startRename();
}

void SP_PatchViewSort::copySelected()
{
    // Cleared before the table is checked, so a copy with nothing selected leaves the clipboards
    // empty.
    calls().clearClipboards();
    clearClipboard();
    auto* set = getShownSet();
    if (table == nullptr || set == nullptr)
        return;
    const bool preset = readShown().presetLabels;
    // The clipboard receives copies with their number labels, so later changes in the group do not
    // reach it.
    for (auto index : table->getSelectedPatchIds())
        if (const auto* patch = patchAt (index))
            addToClipboard (patchNumberLabel (preset, set, index), lockedCopy (*patch));
    copyClipboardToController();
}

void SP_PatchViewSort::exportPatchFile()
{
    if (table == nullptr || currentWorkArea() == nullptr)
        return;
    const int index = table->getSelectedPatchId();
    if (patchAt (index) == nullptr)
        return;
    table->setHoverIconEnabled (false);
    exportPatchToFile (nameOfPatch (index), index);
    // The table is tested again because a rebuild during the export may have replaced or dropped
    // it.
    if (table != nullptr)
        table->setHoverIconEnabled (true);
}

PatchData SP_PatchViewSort::getSelectedPatch()
{
    if (table != nullptr && currentWorkArea() != nullptr)
        if (const auto* patch = patchAt (table->getSelectedPatchId()))
            return lockedCopy (*patch);
    // Without exactly a valid selected patch to copy, the caller gets a default patch.
    return {};
}

void SP_PatchViewSort::updateMenuStates()
{
    const auto shown = readShown();
    const int selected = table != nullptr ? table->getNumSelectedRows() : 0;
    const bool renameable = (shown.kind == PatchInfoFromTree::kPedalArea && shown.area != 1) || shown.kind == PatchInfoFromTree::kPcGroupFile;
    // The items 0, 4 and 5 belong to the results 1, 5 and 6 in showPopupAt. The items 1 to 3 stay
    // disabled, as this view has no action for them.
    menuItems[0].setEnabled (selected > 0);
    for (int i = 1; i <= 3; ++i)
        menuItems[i].setEnabled (false);
    menuItems[4].setEnabled (selected == 1);
    menuItems[5].setEnabled (selected == 1 && renameable);
}

void SP_PatchViewSort::showContextMenu (juce::Component* anchor)
{
    showPopupAt (anchor, 0, 0);
}

void SP_PatchViewSort::showPopupAt (juce::Component* anchor, int screenX, int screenY)
{
    if (table == nullptr)
        return;
    // Stays set until the method returns, so a rebuild knows that a menu may be open.
    const juce::ScopedValueSetter<bool> open (menuShowing, true);
    setContextMenuOpen (true);
    // Declared before the menu and therefore destroyed after it, as the menu uses it while it is
    // shown.
    LocalizeLookAndFeel lookAndFeel;
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    buildContextMenu (menu);
    int result = 0;
   #if JUCE_MODAL_LOOPS_PERMITTED
    // Without an anchor a rectangle of one pixel at the given point serves as the target. Where
    // modal loops are not permitted the result stays 0 and no action runs.
    result = anchor != nullptr ? menu.showAt (anchor) : menu.showAt (juce::Rectangle<int> (screenX, screenY, 1, 1));
   #endif
    setContextMenuOpen (false);
    switch (result)
    {
        case 1: copySelected(); break;
        case 5: exportPatchFile(); break;
        case 6: renameSelected(); break;
        default: break;
    }
}

void SP_PatchViewSort::getDraggedPatchIndices (juce::Array<int>& out)
{
    // The indexes are appended; what the array already holds stays.
    if (table != nullptr)
        out.addArray (table->getSelectedPatchIds());
}

//==============================================================================
// The pedal and the controller.

void SP_PatchViewSort::handleMidiEvent (const MidiRecvEv& event)
{
    SP_PatchViewBase::handleMidiEvent (event);
    if (event.type != MidiRecvEv::kPrmChg || controller == nullptr)
        return;
    const auto& change = static_cast<const MidiRecvPrmChg&> (event);
    // The chain order changed: the columns follow it.
    if (change.module == kChainOrderModule && change.parameter == kChainOrderParam)
        controller->postUpdate (UiMask::kPatchView);
}

void SP_PatchViewSort::patchChangeReceived()
{
    // selectPatchByIndex sets this flag when the report matches the marked row. It is cleared as
    // it is read, so one echo is skipped and the next real change counts.
    if (std::exchange (pedalEchoedPick, false))
        return;
    // Set before the rebuild is posted: the row which that rebuild marks then takes the first
    // branch of onPatchRowSelected and is not sent to the pedal again.
    selectionFromPedal = true;
    if (controller != nullptr)
        controller->postUpdate (UiMask::kPatchView);
}

bool SP_PatchViewSort::selectPatchByIndex (int, int)
{
    // Both arguments are ignored, and the controller's last program says which patch is meant.
    if (table == nullptr)
        return false;
    if (table->getNumRows() == 0)
    {
        if (controller != nullptr)
            controller->postUpdate (UiMask::kPatchView);
        return false;
    }
    // The pedal answers every pick with a report of it: the patch already marked here stays as
    // it is, and so do the other rows picked with it.
    const int reported = calls().getLastProgram();
    if (reported == lastPatchIndex && table->isRowSelected (table->rowOfPatchId (reported)))
    {
        pedalEchoedPick = true;
        clearDevicePatchChanged();
        return true;
    }
    // The row is selected from a posted call: a selection runs the pedal's selection sequence,
    // which has no place inside a paint.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SP_PatchViewSort> (this)]
    {
        // The view may be gone by the time the message is handled, hence the safe pointer.
        if (safe != nullptr)
            safe->reselectCurrentRow();
    });
    return true;
}

void SP_PatchViewSort::reselectCurrentRow()
{
    // The pedal's change is shown: keys count again.
    clearDevicePatchChanged();
    // While the flag is set a rebuild is on its way and will mark the row itself.
    if (! selectionFromPedal && table != nullptr)
        table->selectRowOfPatch (calls().getLastProgram());
}

void SP_PatchViewSort::refreshCurrentName()
{
    if (table == nullptr || isDeviceAreaWithoutGlobalFlag())
        return;
    const int index = calls().getLastProgram();
    if (patchAt (index) != nullptr)
        table->setRowName (index, nameOfPatch (index));
}

void SP_PatchViewSort::refreshCurrentPatch()
{
    // Held while the table's own row element is changed, since a rebuild under the same lock would
    // delete it.
    const juce::ScopedLock holdView (getViewLock());
    if (table == nullptr || isDeviceAreaWithoutGlobalFlag())
        return;
    const int index = calls().getLastProgram();
    const auto* patch = patchAt (index);
    auto* row = table->rowElementOfPatch (index);
    if (patch == nullptr || row == nullptr)
        return;
    const auto copy = lockedCopy (*patch);
    // Read again, because the chain order may have changed since the table was built.
    chainReversed = isChainReversed();
    // The row stays even when the patch no longer passes the filter.
    fillModuleCellsFiltered (flagsOfPatch (copy, getShownSet()), copy, *row, {});
    table->refreshRows();
}

// The two calls must come in pairs on one thread. The lock is re-entrant, so the holder may still
// call methods here that take it.
void SP_PatchViewSort::lockView()     { getViewLock().enter(); }
void SP_PatchViewSort::unlockView()   { getViewLock().exit(); }

void SP_PatchViewSort::grabFocus()
{
    if (table != nullptr)
        table->getListBox().grabKeyboardFocus();
    else
        grabKeyboardFocus();
}

void SP_PatchViewSort::aboutToHide()
{
    calls().expandEditorForWorkArea();
}

void SP_PatchViewSort::scrollToCurrentPatch()
{
    if (table != nullptr)
        table->scrollToAnchorRow();
}

int SP_PatchViewSort::getFocusSection()
{
    return calls().getFocusSection();
}

void SP_PatchViewSort::focusPatchView()
{
    calls().setFocusSection (kPatchViewFocus);
}

void SP_PatchViewSort::focusPatchViewUnlessQuiet()
{
    // Rows marked for the pedal or by a rebuild must not pull the keyboard away from where the
    // user is working.
    if (! selectionFromPedal && ! inRebuild)
        focusPatchView();
}

//==============================================================================
// Layout, painting, mouse and keys.

juce::Rectangle<int> SP_PatchViewSort::getClearIconBounds() const
{
    const int w = table != nullptr ? table->getWidth() : getWidth();
    // The icon sits just right of the filter box: in a view 800 wide it covers x 774 to 792, the
    // box 594 to 774 and the caption 484 to 594.
    return { w - 26, 0, 18, 18 };
}

void SP_PatchViewSort::layOutChildren()
{
    const int w = getWidth(), h = getHeight();
    if (table != nullptr)
        table->setBounds (0, kTableTop, w, juce::jmax (0, h - kTableTop));
    filterBox.setBounds (w - 206, 0, 180, 18);
    filterCaption.setBounds (w - 316, 0, 110, 18);
    const int tableWidth = table != nullptr ? table->getWidth() : w;
    const int tableHeight = table != nullptr ? table->getHeight() : h;
    // For a table of 800 by 400 the label lands at x 250 and y 219, a little below the middle.
    noMatchLabel.setBounds ((tableWidth - 300) / 2, (tableHeight + 16) / 2 + 11, 300, 16);
}

void SP_PatchViewSort::resized()
{
    layOutChildren();
}

void SP_PatchViewSort::parentSizeChanged()
{
    layOutChildren();
    if (table != nullptr && getFocusSection() == kPatchViewFocus)
        table->getListBox().grabKeyboardFocus();
}

void SP_PatchViewSort::paint (juce::Graphics& g)
{
    g.fillAll (kViewColour);
    if (focusPending)
    {
        // Cleared before the call is posted, so further paints do not queue more grabs.
        focusPending = false;
        // A grab inside a paint would repaint at once: it is posted.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SP_PatchViewSort> (this)]
        {
            if (safe != nullptr)
                safe->grabFocus();
        });
    }
    if (table != nullptr && clearIcon.isValid())
        g.drawImageAt (clearIcon, getClearIconBounds().getX(), 0);
}

void SP_PatchViewSort::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent != this || table == nullptr)
        return;
    const auto icon = getClearIconBounds();
    // The edges do not count: for an icon at 774 the clicks from x 775 to 791 and y 1 to 17 switch
    // the filter off.
    if (e.x > icon.getX() && e.x < icon.getRight() && e.y >= 1 && e.y <= 17)
        setFilterText (kFilterOff);
}

bool SP_PatchViewSort::keyPressed (const juce::KeyPress& key)
{
    // The base sees each key first, and the copy runs only if it accepted the key. The letter is
    // tested as key code in both cases and as text, since platforms report it differently with the
    // command key held. The answer is false even after a copy, so the key travels on to the
    // parent.
    if (SP_PatchViewBase::keyPressed (key) && key.getModifiers().isCommandDown()
        && (key.getKeyCode() == 'c' || key.getKeyCode() == 'C' || key.getTextCharacter() == 'c'))
        copySelected();
    return false;
}
} // namespace T913
