// The ladder chart view's patch commands: copy, paste, initialise, import, export and rename,
// the commit of the tiles into the shown group, the selected-patch queries and the context
// menu's states. Every command that changes the group checks here that the group may be
// written, whoever calls it (the view's menu and keys, or the main menu).

#include "views/SP_PatchViewLaderchart.h"

#include "views/RenameStore.h"

#include "base/ControllerCommands.h"
#include "base/ModelTables.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"

namespace T913
{
namespace
{
/** The confirmation of an initialise (`kShowDialog`). */
constexpr int kInitialiseDialog = 1;

PatchData lockedCopyOf (const PatchData& patch)
{
    const juce::ScopedLock hold (patch.editBuf.lock);
    return patch;
}

/** The lowest and highest slot a command changed. */
struct ChangedRange
{
    void add (int index)
    {
        lowest = lowest < 0 ? index : juce::jmin (lowest, index);
        highest = juce::jmax (highest, index);
    }
    bool isEmpty() const noexcept   { return lowest < 0; }
    int lowest = -1, highest = -1;
};
} // namespace

//==============================================================================
void SP_PatchViewLaderchart::takeGroupIntoTiles()
{
    // The group is the truth: the editor's edits may have gone back into it (a write-back
    // before a move or a selection) since the tiles were made. A commit writes every tile, so
    // a stale tile would put the old patch back.
    auto* set = getShownSet();
    if (set == nullptr)
        return;
    for (int i = 0; i < tiles.size() && i < set->getCount(); ++i)
    {
        const auto slot = lockedCopyOf (*set->getPatch (i));
        auto* tile = tiles.getUnchecked (i);
        const auto shown = tile->getPatchData();
        if (shown.editBuf != slot.editBuf || shown.tooltip != slot.tooltip || shown.modelFlags != slot.modelFlags)
        {
            tile->setPatchData (slot, true);
            tile->setIndex (i);
        }
    }
}

void SP_PatchViewLaderchart::commitTilesToSet()
{
    dragIndices.clearQuick();
    auto* set = getShownSet();
    if (! checkWritable() || set == nullptr)
        return;
    for (int i = 0; i < tiles.size() && i < set->getCount(); ++i)
    {
        auto* tile = tiles.getUnchecked (i);
        tile->setIndex (i);
        auto patch = tile->getPatchData();
        patch.editBuf.name = tile->getPatchName();
        auto* slot = set->getPatch (i);
        const juce::ScopedLock hold (slot->editBuf.lock);
        *slot = patch;
        slot->setOwner (set, i);
    }
    saveSetToFile (set);
}

//==============================================================================
void SP_PatchViewLaderchart::copySelected()
{
    calls().clearClipboards();
    clearClipboard();
    takeGroupIntoTiles();
    const int selected = countSelected();
    juce::Array<int> order;
    if (ctrlOrder.size() >= 2 && ctrlOrder.size() == selected)
        order = ctrlOrder;
    else
        order = selectedIndices();
    for (auto index : order)
        if (auto* tile = tiles[index])
            addToClipboard (numberLabels[index], tile->getPatchData());
    copyClipboardToController();
}

bool SP_PatchViewLaderchart::isClipboardPlaceable()
{
    const auto& clip = getClipboard();
    auto* workArea = currentWorkArea();
    return ! clip.isEmpty() && workArea != nullptr
           && canPlacePatchesInto (clip.getFirst()->modelFlags, (juce::uint32) workArea->getModelFlags());
}

void SP_PatchViewLaderchart::paste()
{
    auto* current = currentTile();
    auto* set = getShownSet();
    if (current == nullptr || set == nullptr || ! isClipboardPlaceable() || ! checkWritable())
        return;

    resendEditBufferAndCC75();
    takeGroupIntoTiles();
    const auto& clip = getClipboard();
    int target = indexOfTile (current);
    ChangedRange placed;
    // A patch the pedal refuses is left out; the next one takes its slot.
    for (int k = 0; k < clip.size() && target < tiles.size(); ++k)
    {
        PatchData copy (*clip.getUnchecked (k));
        if (! convertForShownGroup (copy, *set))
            continue;
        copy.setOwner (set, target);
        copy.modelFlags = set->getModelFlags();
        tiles.getUnchecked (target)->setPatchData (copy, true);
        placed.add (target);
        ++target;
    }

    const auto before = keepAreaBeforeChange();
    commitTilesToSet();
    if (sourceKind == PatchInfoFromTree::kPedalArea && ! placed.isEmpty())
        writeRangeToDevice (placed.lowest, placed.highest, before.get());
    selectTile (indexOfTile (current));
    markUndoPoint();
    repaint();
}

void SP_PatchViewLaderchart::initialiseSelected()
{
    auto* current = currentTile();
    auto* set = getShownSet();
    if (current == nullptr || set == nullptr || ! checkWritable())
        return;
    if (calls().showDialog (kInitialiseDialog) == 0)
        return;
    // The box ran a modal loop: the group may have gone meanwhile.
    current = currentTile();
    if (current == nullptr || set != getShownSet() || ! checkWritable())
        return;

    resendEditBufferAndCC75();
    takeGroupIntoTiles();
    ChangedRange range;
    bool changed = false;
    for (auto index : selectedIndices())
    {
        auto* tile = tiles.getUnchecked (index);
        range.add (index);
        // A group read from a pedal's Preset Area is never initialised.
        if (set->isPresetArea())
            continue;
        auto patch = tile->getPatchData();
        initialisePatch (&patch);
        tile->setPatchData (patch, true);
        changed = true;
    }

    const auto before = keepAreaBeforeChange();
    commitTilesToSet();
    if (sourceKind == PatchInfoFromTree::kPedalArea && changed)
        writeRangeToDevice (range.lowest, range.highest, before.get());
    const int currentIndex = indexOfTile (current);
    selectTile (currentIndex);
    reselectAfterInitialise (currentIndex);
    markUndoPoint();
    repaint();
}

void SP_PatchViewLaderchart::importPatchFile()
{
    auto* current = currentTile();
    auto* set = getShownSet();
    if (current == nullptr || set == nullptr || ! checkWritable())
        return;
    const int slot = indexOfTile (current);
    takeGroupIntoTiles();
    if (importPatchFileInto (slot) != 0)
        return;
    // The file chooser ran a modal loop: only the same group on the same tiles goes on.
    auto* tile = tiles[slot];
    if (tile == nullptr || set != getShownSet() || slot >= set->getCount())
        return;
    tile->setPatchData (lockedCopyOf (*set->getPatch (slot)), true);
    tile->setIndex (slot);
    commitTilesToSet();
    storeToSlot (slot, tile->getPatchName(), true, false);
    selectTile (slot);
    markUndoPoint();
    repaint();
}

void SP_PatchViewLaderchart::exportPatchFile()
{
    if (auto* current = currentTile())
        exportPatchToFile (current->getPatchName(), indexOfTile (current));
}

void SP_PatchViewLaderchart::renameSelected()
{
    if (auto* current = currentTile(); current != nullptr && checkWritable())
        current->startRename();
}

void SP_PatchViewLaderchart::labelNameEdited (LaderchartLabel* label)
{
    auto* tile = tileOfLabel (label);
    const int index = indexOfTile (tile);
    auto* set = getShownSet();
    if (index < 0 || set == nullptr || index >= set->getCount())
        return;
    stopHover();

    const auto name = tile->getPatchName();
    // The store puts the current edit buffer into the slot: a name typed for a tile whose
    // patch is not the current one (the pedal moved on meanwhile), or into a group that may not
    // be written, would land on another patch. The old name comes back.
    if (! checkWritable() || calls().getLastProgram() != index)
    {
        tile->setPatchData (lockedCopyOf (*set->getPatch (index)), true);
        tile->setIndex (index);
        return;
    }

    const auto before = lockedCopyOf (*set->getPatch (index));
    takeGroupIntoTiles();
    auto patch = tile->getPatchData();
    patch.editBuf.name = name;
    tile->setPatchData (patch, false);
    tile->setPatchName (name);
    commitTilesToSet();
    if (! storeRename (*this, calls(), index, name, before.editBuf))
    {
        tile->setPatchData (lockedCopyOf (*set->getPatch (index)), true);
        tile->setIndex (index);
        return;
    }
    markUndoPoint();
    clearEditorModified();
}

//==============================================================================
PatchData SP_PatchViewLaderchart::getSelectedPatch()
{
    if (auto* current = currentTile())
        return current->getPatchData();
    return {};
}

void SP_PatchViewLaderchart::updateMenuStates()
{
    if (tiles.isEmpty())
    {
        for (auto& item : menuItems)
            item.setEnabled (false);
        return;
    }
    const bool one = countSelected() <= 1;
    const bool canWrite = checkWritable();
    const bool placeable = isClipboardPlaceable();
    menuItems[0].setEnabled (true);
    menuItems[1].setEnabled (canWrite && one && placeable);
    menuItems[2].setEnabled (canWrite);
    menuItems[3].setEnabled (canWrite && one);
    menuItems[4].setEnabled (one);
    menuItems[5].setEnabled (canWrite && one);
}
} // namespace T913
