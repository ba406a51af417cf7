#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class CurrentData;
class InstController;
class MidiDeviceData;
class PatchSet;
class SP_TreeItem;
class SP_TreeItemPreset;
class SP_TreeItemUserpatch;
class SectionPatchTree;
class SectionPatchTree_Machine;

/** The tree's nodes of the connected pedals, each with its User Area (and, for the R4 family, its
    Preset Area) below it, in connection order before the other roots. The panel asks it
    everything about pedals that the tree shows.

    The nodes are the tree view's items (not owned here); the list only keeps their order and the
    current one. Message thread. */
class SectionPatchTree_MachineManager
{
public:
    explicit SectionPatchTree_MachineManager (InstController& controller);
    ~SectionPatchTree_MachineManager();

    void setTree (SectionPatchTree* tree) noexcept              { owner = tree; }
    /** One node per connection of a shown model under the parent; the current index follows the
        current connection. The previous nodes went with the previous root. */
    void rebuild (juce::TreeViewItem* parent);
    SectionPatchTree_Machine* addNodeForConnection (MidiDeviceData* connection, int modelFlags, juce::TreeViewItem* parent);
    SectionPatchTree_Machine* createNodeForConnection (MidiDeviceData* connection, int modelFlags);
    /** A pedal was added: its node (when its model is shown), opened. */
    void addNodeForAddedDevice (CurrentData* added, juce::TreeViewItem* parent);
    /** A pedal was removed: its node goes; the current pedal's node becomes current when a
        device item was selected. */
    void onDeviceRemoved (CurrentData* current, juce::TreeViewItem* parent, int removedId);
    void removeNodeOfDevice (juce::TreeViewItem* parent, int deviceId);
    void removeCurrentNode (juce::TreeViewItem* parent);

    /** Reads the node's areas from its pedal (the current one) into new area items; false when a
        read failed (the areas read before it stay). */
    bool loadAreas (SP_TreeItem* item);
    /** Reads the current User Area again into the group it holds (views stay attached); false
        when the read failed (the group is left as it was). */
    bool reloadCurrentUserArea (const juce::String& progressTitle, bool showError = true);
    /** Stamps the pedal's firmware on every patch and writes the group to its file. */
    void finishAreaRead (int deviceId, PatchSet* set);

    void openCurrentNode();
    /** The node's position, or the list's length (current index unchanged) when it is not listed. */
    int setCurrentNode (SectionPatchTree_Machine* node);
    SectionPatchTree_Machine* getCurrentNode() const;
    /** A node or an area item: its pedal becomes current (command 19 when select) and its node
        the current node. */
    void selectDeviceOfItem (juce::TreeViewItem* item, bool select);
    SectionPatchTree_Machine* findNodeOfDevice (int deviceId) const;
    static SectionPatchTree_Machine* getOwningNode (juce::TreeViewItem* item);

    bool hasNodes() const noexcept                               { return ! nodes.isEmpty(); }
    int getNumNodes() const noexcept                             { return nodes.size(); }
    SectionPatchTree_Machine* getNode (int index) const          { return nodes[index]; }
    /** True while the areas of a pedal are being read. */
    bool isReading() const noexcept                              { return reading; }
    /** A node or one of its area items is selected. */
    bool isAnyDeviceItemSelected() const;
    /** The current node's area items and their groups; null without a current node. */
    SP_TreeItem* getCurrentUserAreaItem() const;
    SP_TreeItem* getCurrentPresetAreaItem() const;
    PatchSet* getCurrentUserAreaSet() const;
    PatchSet* getCurrentPresetAreaSet() const;
    /** 0 User Area, 1 Preset Area (command 70's bank), -1 neither. */
    int currentBankArea() const;
    PatchSet* getPatchSetOfCurrentBank() const;
    int getCurrentModelFlags() const;
    int getCurrentDeviceId() const;
    /** The User and Preset Area groups of the nodes of the models in the mask, in node order. */
    void collectAreaPatchSets (int modelMask, juce::Array<PatchSet*>& out) const;

private:
    MidiDeviceData* getCurrentConnection() const;

    InstController& controller;
    SectionPatchTree* owner = nullptr;
    juce::Array<SectionPatchTree_Machine*> nodes;
    int currentIndex = -1;
    bool reading = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionPatchTree_MachineManager)
};
} // namespace T913
