#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class InstController;
class PatchSet;
class SP_TreeItem;
class SectionPatchTree;

/** The tree's nodes of the connected pedals, each with its User Area (and, for the R4 family, its
    Preset Area) below it. The panel asks it everything about pedals that the tree shows.

    For now it holds no nodes: every query answers as a tree without pedals would, so that the
    PC library works alone; the nodes come with the pedals' part of the tree. Message thread. */
class SectionPatchTree_MachineManager
{
public:
    explicit SectionPatchTree_MachineManager (InstController& controller);
    ~SectionPatchTree_MachineManager();

    void setTree (SectionPatchTree* tree) noexcept              { owner = tree; }
    /** Adds one node per connection of a shown model under the parent, before the other roots. */
    void rebuild (juce::TreeViewItem* parent);

    bool hasNodes() const noexcept                               { return false; }
    /** True while the areas of a pedal are being read. */
    bool isReading() const noexcept                              { return false; }
    /** A node or one of its area items is selected. */
    bool isAnyDeviceItemSelected() const noexcept                { return false; }
    /** The current node's area items and their groups; null without a current node. */
    SP_TreeItem* getCurrentUserAreaItem() const noexcept         { return nullptr; }
    SP_TreeItem* getCurrentPresetAreaItem() const noexcept       { return nullptr; }
    PatchSet* getCurrentUserAreaSet() const noexcept             { return nullptr; }
    PatchSet* getCurrentPresetAreaSet() const noexcept           { return nullptr; }
    /** 0 User Area, 1 Preset Area, -1 neither (no current node). */
    int currentBankArea() const noexcept                         { return -1; }

private:
    InstController& controller;
    SectionPatchTree* owner = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionPatchTree_MachineManager)
};
} // namespace T913
