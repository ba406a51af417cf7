/*
 * Builds the tree nodes of a connected pedal and of its memory areas. createDeviceNode picks the
 * icons and the preset flag from the model table. The area items start with a temporary file's
 * path as key; adoptSet then hands them a group, which they own and whose path and model they take
 * over. Selecting an area reports it, with the id of its owning node, to the listener.
 */
#include "library/SP_TreeItemMachine.h"

#include "base/AppPaths.h"
#include "base/ModelFamily.h"
#include "base/ModelTables.h"
#include "controller/CurrentData.h"
#include "core/PatchSet.h"
#include "guiservices/LocalizeManager.h"

namespace T913
{
namespace
{
constexpr int kAreaIcon = 13;

juce::String areaLabel (int area)
{
    // Area 1 is the Preset Area; any other number gets the User Area's text.
    return LocalizeManager::getInstance()->getString (area == 1 ? "Dialog/StoreAs/PresetArea" : "Dialog/StoreAs/UserArea");
}
} // namespace

//==============================================================================
SectionPatchTree_Machine::SectionPatchTree_Machine (SectionPatchTree* panel, const juce::String& label, int id, int flags,
                                                    SP_TreeListener* l, const TreeIcons& icons, int iconEntry,
                                                    int secondIconEntry, bool preset)
    : SP_TreeItem (panel, label, keyOf (id), false, l, icons), deviceId (id), presetArea (preset)
{
    kind = kDeviceNode;
    modelFlags = flags;
    hasOpenCloseButton = true;
    icon = iconAt (icons, iconEntry);
    secondIcon = iconAt (icons, secondIconEntry);
}

void SectionPatchTree_Machine::paintIcon (juce::Graphics& g)
{
    if (icon.isValid())
        g.drawImageAt (icon, 3, 3);
}

void SectionPatchTree_Machine::updateMenuEnables()
{
    SP_TreeItem::updateMenuEnables();
    // Entry 1001 depends on the model being connected at the moment the menu is updated.
    if (listener != nullptr && listener->isModelConnected (modelFlags))
        enableEntries ({ 1001 });
}

SectionPatchTree_Machine* createDeviceNode (CurrentData* current, SectionPatchTree* panel, SP_TreeListener* listener,
                                            const TreeIcons& icons, int modelFlags)
{
    if (current == nullptr)
        return nullptr;
    // A model without a row in the table gets no node, and the caller must handle the null.
    auto* row = modelRowOf ((juce::uint32) modelFlags);
    if (row == nullptr)
        return nullptr;
    // The node is handed over as a raw pointer, so the caller owns it until it is put into a tree.
    return new SectionPatchTree_Machine (panel, current->getName(), current->getId(), modelFlags, listener, icons,
                                         row->treeIcon, row->treeSecondIcon, hasPresetArea (row->flag));
}

//==============================================================================
SP_TreeItemDeviceArea::SP_TreeItemDeviceArea (SectionPatchTree* panel, const juce::String& label, const juce::String& k,
                                              int a, SP_TreeListener* l, const TreeIcons& icons)
    : SP_TreeItem (panel, label, k, true, l, icons), area (a)
{
    kind = area == 1 ? kPresetArea : kUserArea;
    icon = iconAt (icons, kAreaIcon);
}

SP_TreeItemDeviceArea::~SP_TreeItemDeviceArea()
{
    // The base's weak pointer reads null once the group goes.
    setPatchSet (nullptr);
}

void SP_TreeItemDeviceArea::itemSelectionChanged (bool isNowSelected)
{
    if (listener == nullptr)
        return;
    // Deselecting reports -1 for the area and, below, -1 for the pedal. An area item whose
    // owningNode is not set yet reports its area but also -1 as pedal.
    listener->setSelectedArea (isNowSelected ? area : -1);
    listener->setSelectedAreaDevice (isNowSelected && owningNode != nullptr ? owningNode->getDeviceId() : -1);
}

void SP_TreeItemDeviceArea::adoptSet (std::unique_ptr<PatchSet> set)
{
    // Any earlier group is deleted by this assignment, so the base must be pointed at the new one
    // right after.
    ownedSet = std::move (set);
    setPatchSet (ownedSet.get());
    // With a null set the item ends up without a group but keeps its former key and model, so it
    // can still be found by path.
    if (ownedSet != nullptr)
    {
        modelFlags = (int) ownedSet->getModelFlags();
        key = ownedSet->filePath;
    }
}

SP_TreeItemUserpatch::SP_TreeItemUserpatch (SectionPatchTree* panel, SP_TreeListener* l, const TreeIcons& icons)
    : SP_TreeItemDeviceArea (panel, areaLabel (0), AppPaths::getUserPatchTempFile().getFullPathName(), 0, l, icons)
{
}

void SP_TreeItemUserpatch::updateMenuEnables()
{
    SP_TreeItem::updateMenuEnables();
    enableEntries ({ 2002, 2007, 2006 });
    if (listener != nullptr && listener->canPasteInto (this))
        enableEntries ({ 2003 });
}

SP_TreeItemPreset::SP_TreeItemPreset (SectionPatchTree* panel, int flags, SP_TreeListener* l, const TreeIcons& icons)
    : SP_TreeItemDeviceArea (panel, areaLabel (1), AppPaths::getPresetPatchTempFile ((juce::uint32) flags).getFullPathName(),
                             1, l, icons)
{
    // The area constructor takes no model, so it is set here; adoptSet replaces it with the model
    // of the group itself.
    modelFlags = flags;
}

void SP_TreeItemPreset::updateMenuEnables()
{
    SP_TreeItem::updateMenuEnables();
    enableEntries ({ 2002, 2006 });
}

SP_TreeItemDeviceArea* asDeviceArea (juce::TreeViewItem* item)
{
    // A null item gives null as well, so callers need no check of their own.
    return dynamic_cast<SP_TreeItemDeviceArea*> (item);
}
} // namespace T913
