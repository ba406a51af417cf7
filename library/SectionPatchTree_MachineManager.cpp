/*
 * Keeps the tree's pedal nodes in step with the connections the controller reports and answers
 * which node, area and group are current. The list holds plain pointers in tree order, while the
 * tree owns the items, so a node must leave the list before the tree deletes it. The current node
 * is stored as a position in that list, which has to be set again after a removal. Nodes start
 * without areas; loading reads each area from the pedal, stamps and saves its group, then hangs it
 * under its node. Reads and pedal selection can run other code that removes nodes, so items are
 * found again afterwards by path or id.
 */
#include "library/SectionPatchTree_MachineManager.h"

#include "base/ModelTables.h"
#include "controller/ControllerCalls.h"
#include "controller/CurrentDataManager.h"
#include "controller/InstController.h"
#include "core/MidiMain.h"
#include "core/PatchSet.h"
#include "library/PatchCopy.h"
#include "library/SP_TreeItemMachine.h"
#include "library/SectionPatchTree.h"

namespace T913
{
SectionPatchTree_MachineManager::SectionPatchTree_MachineManager (InstController& c) : controller (c) {}

SectionPatchTree_MachineManager::~SectionPatchTree_MachineManager() = default;

//==============================================================================
MidiDeviceData* SectionPatchTree_MachineManager::getCurrentConnection() const
{
    auto* manager = controller.getCurrentDataManager();
    if (manager == nullptr)
        return nullptr;
    // The lock covers the lookup alone; the caller receives a bare pointer and no longer holds the
    // lock.
    const juce::ScopedLock hold (manager->getListLock());
    return manager->getCurrentConnection();
}

void SectionPatchTree_MachineManager::rebuild (juce::TreeViewItem* parent)
{
    // This empties the list without deleting the items. Pedal nodes still under the parent would
    // stay there unlisted, beside the new ones.
    nodes.clearQuick();
    auto* manager = controller.getCurrentDataManager();
    if (owner == nullptr || parent == nullptr || manager == nullptr)
        return;

    juce::Array<MidiDeviceData*> connections;
    MidiDeviceData* current = nullptr;
    {
        // The connections are copied under the lock and the nodes are built after its release, so
        // it is not held across the whole run of tree changes.
        const juce::ScopedLock hold (manager->getListLock());
        current = manager->getCurrentConnection();
        for (int c = 0; c < manager->getNumConnections(); ++c)
            connections.add (manager->getConnection (c));
    }
    if (current == nullptr)
        return;

    for (auto* connection : connections)
    {
        const int model = connection != nullptr ? (int) connection->getModelFlags() : 0;
        if (connection == nullptr || ! owner->isModelEnabled (model))
            continue;
        auto* node = addNodeForConnection (connection, model, parent);
        // The index counts nodes, not connections. With three connections of which the second is
        // filtered out, a current third one gets index 1, not 2.
        if (connection == current && node != nullptr)
            currentIndex = nodes.indexOf (node);
    }
}

// Looks up the connection's data entry and builds a node from it, without placing it in the tree
// or the list; addNodeForConnection does both. Null comes back without an owner or a manager, and
// callers must also expect it from createDeviceNode.
SectionPatchTree_Machine* SectionPatchTree_MachineManager::createNodeForConnection (MidiDeviceData* connection, int model)
{
    auto* manager = controller.getCurrentDataManager();
    if (owner == nullptr || manager == nullptr)
        return nullptr;
    CurrentData* entry = nullptr;
    {
        const juce::ScopedLock hold (manager->getListLock());
        entry = manager->findByConnection (connection);
    }
    return createDeviceNode (entry, owner, owner, owner->getItemIcons(), model);
}

// Inserts directly after the last listed node: with pedal nodes at rows 0 and 1 the new one goes
// to row 2 and the other roots move down. From then on the parent owns the node.
SectionPatchTree_Machine* SectionPatchTree_MachineManager::addNodeForConnection (MidiDeviceData* connection, int model,
                                                                                 juce::TreeViewItem* parent)
{
    if (parent == nullptr)
        return nullptr;
    auto* node = createNodeForConnection (connection, model);
    if (node == nullptr)
        return nullptr;

    // The nodes stay together at the top, in connection order, before the other roots.
    const int at = nodes.isEmpty() ? 0 : SectionPatchTree::indexOfSubItem (parent, nodes.getLast()) + 1;
    parent->addSubItem (node, at);
    // Appending keeps the list in tree order, which the next insertion relies on when it takes the
    // last entry as its anchor. Earlier positions do not shift, so the current index still points
    // at the same node.
    nodes.add (node);
    return node;
}

// Adds a node for a pedal that has just come, provided its model is enabled, its connection is
// found and no node carries its id yet. The new node is opened but does not become the current one
// here.
void SectionPatchTree_MachineManager::addNodeForAddedDevice (CurrentData* added, juce::TreeViewItem* parent)
{
    if (owner == nullptr || added == nullptr || parent == nullptr)
        return;
    const int model = (int) added->getModelFlags();
    if (! owner->isModelEnabled (model))
        return;

    auto* manager = controller.getCurrentDataManager();
    MidiDeviceData* connection = nullptr;
    if (manager != nullptr)
    {
        const juce::ScopedLock hold (manager->getListLock());
        connection = manager->getConnection (added->getConnectionIndex());
    }
    // A node of the pedal is there already when the roots were built after it came.
    if (findNodeOfDevice (added->getId()) != nullptr)
        return;

    SectionPatchTree_Machine* node = nullptr;
    if (connection != nullptr)
        node = addNodeForConnection (connection, model, parent);
    if (node == nullptr)
        return;
    // The opening reads the pedal's areas, through the panel's itemOpened.
    node->setOpen (true);
}

void SectionPatchTree_MachineManager::removeNodeOfDevice (juce::TreeViewItem* parent, int deviceId)
{
    auto* node = findNodeOfDevice (deviceId);
    if (node == nullptr)
        return;
    // Leaving the list comes before the deletion, so that searches through the nodes cannot meet a
    // dead pointer.
    nodes.removeFirstMatchingValue (node);
    // The index is dropped whichever node goes, because later positions shift. If node 0 of three
    // is removed while index 2 is current, that pedal now sits at 1.
    currentIndex = -1;
    const int index = SectionPatchTree::indexOfSubItem (parent, node);
    if (index >= 0)
    {
        // The work area and the panel's keys let go of the node and its areas first.
        if (owner != nullptr)
            owner->aboutToRemoveNode (node);
        // Passing true makes the tree delete the node together with its area items.
        parent->removeSubItem (index, true);
    }
}

void SectionPatchTree_MachineManager::onDeviceRemoved (CurrentData* current, juce::TreeViewItem* parent, int removedId)
{
    // Asked before the removal, since the selected item may belong to the very node that goes.
    const bool deviceItemSelected = isAnyDeviceItemSelected();
    removeNodeOfDevice (parent, removedId);
    // A current pedal without a node gives null here, which setCurrentNode ignores.
    if (deviceItemSelected && current != nullptr)
        setCurrentNode (findNodeOfDevice (current->getId()));
}

void SectionPatchTree_MachineManager::removeCurrentNode (juce::TreeViewItem* parent)
{
    // The id is taken from the node as the argument, before the call deletes it.
    if (auto* node = getCurrentNode(); node != nullptr && parent != nullptr)
        removeNodeOfDevice (parent, node->getDeviceId());

    auto* manager = controller.getCurrentDataManager();
    auto* connection = getCurrentConnection();
    if (manager == nullptr || connection == nullptr)
        return;
    CurrentData* entry = nullptr;
    {
        const juce::ScopedLock hold (manager->getListLock());
        entry = manager->findByConnection (connection);
    }
    // The current node moves to the pedal the manager now reports as current. If that is still the
    // removed one, no node is found and the index stays at -1.
    if (entry != nullptr)
        if (auto* node = findNodeOfDevice (entry->getId()))
            setCurrentNode (node);
}

//==============================================================================
bool SectionPatchTree_MachineManager::loadAreas (SP_TreeItem* item)
{
    // An item that is not a pedal node has nothing to read and counts as success; false means that
    // an area could not be read or its node went away meanwhile.
    auto* node = dynamic_cast<SectionPatchTree_Machine*> (item);
    if (owner == nullptr || node == nullptr)
        return true;

    // The flag is raised for the whole load and gets its former value back on every return path.
    const juce::ScopedValueSetter<bool> busy (reading, true);
    // Everything needed later is copied out now, because the node pointer may be dead once a read
    // has run.
    const auto nodeKey = node->getPath();
    const int deviceId = node->getDeviceId();
    const int nodeFlags = node->getModelFlags();
    const bool withPreset = node->hasPresetArea();

    // Each read runs the progress window's modal loop, where the node may go: it is looked up
    // again after each.
    auto readArea = [&] (int area) -> bool
    {
        // The area item stays owned here until the tree takes it, so a failed read frees it.
        std::unique_ptr<SP_TreeItemDeviceArea> areaItem;
        if (area == 0)
            areaItem = std::make_unique<SP_TreeItemUserpatch> (owner, owner, owner->getItemIcons());
        else
            areaItem = std::make_unique<SP_TreeItemPreset> (owner, nodeFlags, owner, owner->getItemIcons());

        PatchSet* read = nullptr;
        const bool ok = owner->readDeviceArea (read, {}, area, true);
        // The group is taken into ownership before any test, so it is freed on the early return
        // too.
        std::unique_ptr<PatchSet> set (read);
        auto* liveNode = dynamic_cast<SectionPatchTree_Machine*> (SectionPatchTree::findItemByPath (owner->getRootItem(), nodeKey));
        if (! ok || set == nullptr || liveNode == nullptr)
            return false;

        finishAreaRead (deviceId, set.get());
        areaItem->adoptSet (std::move (set));
        // getOwningNode depends on this link to get from an area item back to its pedal.
        areaItem->owningNode = liveNode;
        // Ownership passes to the tree with addSubItem; the node's own area pointer, set below, is
        // a second reference to the same item.
        auto* added = areaItem.release();
        liveNode->addSubItem (added);
        if (area == 0)
            liveNode->setUserAreaItem (static_cast<SP_TreeItemUserpatch*> (added));
        else
            liveNode->setPresetAreaItem (static_cast<SP_TreeItemPreset*> (added));
        return true;
    };

    // A failed user area ends the load before the preset area is tried. When only the preset area
    // fails, the user area already added stays in the tree.
    if (! readArea (0))
        return false;
    return ! withPreset || readArea (1);
}

void SectionPatchTree_MachineManager::finishAreaRead (int deviceId, PatchSet* set)
{
    if (set == nullptr)
        return;
    juce::String firmware;
    firmware = ControllerCalls (controller).getDeviceFirmwareById (deviceId);
    // The firmware version is stamped on the patches before the group is saved, so the saved group
    // carries it.
    set->setVersionOfAllPatches (firmware);
    if (owner != nullptr)
        owner->saveSet (set, false);
}

bool SectionPatchTree_MachineManager::reloadCurrentUserArea (const juce::String& progressTitle, bool showError)
{
    auto* node = getCurrentNode();
    if (owner == nullptr || node == nullptr || node->getUserAreaItem() == nullptr)
        return false;

    // The path is kept instead of the item, which may be gone after the read.
    const auto itemKey = node->getUserAreaItem()->getPath();
    PatchSet* read = nullptr;
    if (! owner->readDeviceArea (read, progressTitle, 0, showError))
        return false;
    std::unique_ptr<PatchSet> fresh (read);

    // The item keeps its group, so that the views that show it stay attached.
    auto* item = SectionPatchTree::findItemByPath (owner->getRootItem(), itemKey);
    auto* target = item != nullptr ? item->getPatchSet() : nullptr;
    if (target == nullptr || fresh == nullptr)
        return false;
    // Only slots present in both groups are copied. With 50 patches read into a group of 60, slots
    // 0 to 49 are replaced and 50 to 59 keep their contents.
    const int count = juce::jmin (fresh->getCount(), target->getCount());
    for (int i = 0; i < count; ++i)
        if (auto* to = target->getPatch (i))
            if (auto* from = fresh->getPatch (i))
                copyPatchInto (controller, *to, *from);
    owner->saveSet (target, false);
    return true;
}

//==============================================================================
void SectionPatchTree_MachineManager::openCurrentNode()
{
    if (auto* node = getCurrentNode())
        node->setOpen (true);
}

// Makes a listed node current and returns its position. For null or an unlisted node the current
// one is left alone and the list size is returned, so with three nodes a result of 3 means not
// found.
int SectionPatchTree_MachineManager::setCurrentNode (SectionPatchTree_Machine* node)
{
    const int index = nodes.indexOf (node);
    if (index < 0)
        return nodes.size();
    currentIndex = index;
    return index;
}

SectionPatchTree_Machine* SectionPatchTree_MachineManager::getCurrentNode() const
{
    // The range test covers both the -1 left by a removal and an index beyond a list that has
    // become shorter.
    return juce::isPositiveAndBelow (currentIndex, nodes.size()) ? nodes.getUnchecked (currentIndex) : nullptr;
}

// Works for area items only; a pedal node itself gives null, so callers that accept both try the
// cast to a node first.
SectionPatchTree_Machine* SectionPatchTree_MachineManager::getOwningNode (juce::TreeViewItem* item)
{
    auto* area = asDeviceArea (item);
    return area != nullptr ? area->owningNode : nullptr;
}

void SectionPatchTree_MachineManager::selectDeviceOfItem (juce::TreeViewItem* item, bool select)
{
    auto* node = dynamic_cast<SectionPatchTree_Machine*> (item);
    if (node == nullptr)
        node = getOwningNode (item);
    if (node == nullptr)
        return;
    // Id and flags are copied because the selection below may delete the node.
    const int id = node->getDeviceId();
    const int flags = node->getModelFlags();
    if (select)
    {
        // The pedal's notifications run inside: the node is found again afterwards.
        ControllerCalls (controller).selectDevice (1, flags, id);
        node = findNodeOfDevice (id);
    }
    // With select false, only the manager's index moves and the controller is not told. If the
    // node vanished during the selection, null arrives here and changes nothing.
    setCurrentNode (node);
}

SectionPatchTree_Machine* SectionPatchTree_MachineManager::findNodeOfDevice (int deviceId) const
{
    for (auto* node : nodes)
        if (node->getDeviceId() == deviceId)
            return node;
    return nullptr;
}

// A pedal counts as selected when its node or either of its areas is.
bool SectionPatchTree_MachineManager::isAnyDeviceItemSelected() const
{
    for (auto* node : nodes)
    {
        if (node->isSelected())
            return true;
        // The casts give both pointers one common type, which the braced list needs; an area not
        // loaded yet is null and is skipped.
        for (auto* area : { (SP_TreeItem*) node->getUserAreaItem(), (SP_TreeItem*) node->getPresetAreaItem() })
            if (area != nullptr && area->isSelected())
                return true;
    }
    return false;
}

SP_TreeItem* SectionPatchTree_MachineManager::getCurrentUserAreaItem() const
{
    auto* node = getCurrentNode();
    return node != nullptr ? node->getUserAreaItem() : nullptr;
}

SP_TreeItem* SectionPatchTree_MachineManager::getCurrentPresetAreaItem() const
{
    auto* node = getCurrentNode();
    return node != nullptr ? node->getPresetAreaItem() : nullptr;
}

PatchSet* SectionPatchTree_MachineManager::getCurrentUserAreaSet() const
{
    auto* item = getCurrentUserAreaItem();
    return item != nullptr ? item->getPatchSet() : nullptr;
}

PatchSet* SectionPatchTree_MachineManager::getCurrentPresetAreaSet() const
{
    auto* item = getCurrentPresetAreaItem();
    return item != nullptr ? item->getPatchSet() : nullptr;
}

int SectionPatchTree_MachineManager::currentBankArea() const
{
    const int bank = ControllerCalls (controller).getCurrentBankR4();
    // Banks other than 0 and 1 become -1, so a bank of 2 makes getPatchSetOfCurrentBank return
    // null.
    return bank == 0 || bank == 1 ? bank : -1;
}

// Bank 0 maps to the user area and bank 1 to the preset area of the current node. Null can also
// mean that there is no current node or that its area is not loaded.
PatchSet* SectionPatchTree_MachineManager::getPatchSetOfCurrentBank() const
{
    switch (currentBankArea())
    {
        case 0:  return getCurrentUserAreaSet();
        case 1:  return getCurrentPresetAreaSet();
        default: return nullptr;
    }
}

int SectionPatchTree_MachineManager::getCurrentModelFlags() const
{
    auto* node = getCurrentNode();
    return node != nullptr ? node->getModelFlags() : 0;
}

int SectionPatchTree_MachineManager::getCurrentDeviceId() const
{
    auto* node = getCurrentNode();
    return node != nullptr ? node->getDeviceId() : -1;
}

// Appends to the caller's array without clearing it, user area before preset area for each node
// whose model shares a flag with the mask. The groups remain the property of their items, so the
// pointers must not outlive the nodes.
void SectionPatchTree_MachineManager::collectAreaPatchSets (int modelMask, juce::Array<PatchSet*>& out) const
{
    for (auto* node : nodes)
    {
        if (! shareModel ((juce::uint32) node->getModelFlags(), (juce::uint32) modelMask))
            continue;
        for (auto* area : { (SP_TreeItem*) node->getUserAreaItem(), (SP_TreeItem*) node->getPresetAreaItem() })
            if (area != nullptr)
                out.add (area->getPatchSet());
    }
}
} // namespace T913
