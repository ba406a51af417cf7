#pragma once

#include "library/SP_TreeItem.h"

#include <memory>

namespace T913
{
class CurrentData;
class SP_TreeItemPreset;
class SP_TreeItemUserpatch;
class SectionPatchTree_MachineManager;

/** A connected pedal in the tree (kind 100): label = the pedal's display name, key =
    "TREE_MACHINE_" + its CurrentData id. Its first opening reads the pedal's User Area (and, for
    the R4 family, its Preset Area) into the area items below it. The model decides the icons and
    whether there is a Preset Area (createDeviceNode). Offers nothing but eject, and that only
    while its model is connected. Message thread. */
class SectionPatchTree_Machine : public SP_TreeItem
{
public:
    SectionPatchTree_Machine (SectionPatchTree* panel, const juce::String& name, int deviceId, int modelFlags,
                              SP_TreeListener* listener, const TreeIcons& icons, int iconEntry, int secondIconEntry,
                              bool presetArea);

    static juce::String keyOf (int deviceId)           { return "TREE_MACHINE_" + juce::String (deviceId); }

    void paintIcon (juce::Graphics& g) override;
    /** The key stays that of the pedal. */
    void setPath (const juce::String&) override         {}
    void updateMenuEnables() override;
    virtual bool hasPresetArea() const                  { return presetArea; }

    int getDeviceId() const noexcept                    { return deviceId; }
    SP_TreeItemUserpatch* getUserAreaItem() const noexcept   { return userAreaItem; }
    SP_TreeItemPreset* getPresetAreaItem() const noexcept    { return presetAreaItem; }
    void setUserAreaItem (SP_TreeItemUserpatch* item) noexcept { userAreaItem = item; }
    void setPresetAreaItem (SP_TreeItemPreset* item) noexcept  { presetAreaItem = item; }

private:
    int deviceId = -1;
    bool presetArea = true;
    SP_TreeItemUserpatch* userAreaItem = nullptr;
    SP_TreeItemPreset* presetAreaItem = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionPatchTree_Machine)
};

/** What the two area items share: the node they hang under. */
class SP_TreeItem_PatchArea
{
public:
    virtual ~SP_TreeItem_PatchArea() = default;
    SectionPatchTree_Machine* owningNode = nullptr;
};

/** One of a pedal's areas: the group read from the pedal, owned by the item and deleted with it;
    key = the group's file in the Temporary folder. Selecting it tells the panel which area of
    which pedal it shows. */
class SP_TreeItemDeviceArea : public SP_TreeItem,
                              public SP_TreeItem_PatchArea
{
public:
    SP_TreeItemDeviceArea (SectionPatchTree* panel, const juce::String& name, const juce::String& key,
                           int area, SP_TreeListener* listener, const TreeIcons& icons);
    ~SP_TreeItemDeviceArea() override;

    void itemSelectionChanged (bool isNowSelected) override;
    juce::var getDragSourceDescription() override      { return key; }
    /** Takes the group read from the pedal: its model, its file path as the key. */
    void adoptSet (std::unique_ptr<PatchSet> set);
    int getArea() const noexcept                       { return area; }

private:
    const int area;
    std::unique_ptr<PatchSet> ownedSet;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_TreeItemDeviceArea)
};

/** The pedal's writable memory (kind 110): takes patches and groups, offers copy, paste (when the
    tree's clipboard may go there), import and export. */
class SP_TreeItemUserpatch : public SP_TreeItemDeviceArea
{
public:
    SP_TreeItemUserpatch (SectionPatchTree* panel, SP_TreeListener* listener, const TreeIcons& icons);

    bool acceptsPatches() const override               { return true; }
    bool acceptsPatchGroups() const override           { return true; }
    bool isWritable() const override                   { return true; }
    void updateMenuEnables() override;
};

/** The pedal's factory patches (kind 120): read-only, offers copy and export. */
class SP_TreeItemPreset : public SP_TreeItemDeviceArea
{
public:
    SP_TreeItemPreset (SectionPatchTree* panel, int modelFlags, SP_TreeListener* listener, const TreeIcons& icons);

    void updateMenuEnables() override;
};

/** The node of the pedal, of the class of its model (the first matching model bit); null for no
    CurrentData or a model the tree has no node for. Not yet in the tree. */
SectionPatchTree_Machine* createDeviceNode (CurrentData* current, SectionPatchTree* panel, SP_TreeListener* listener,
                                            const TreeIcons& icons, int modelFlags);

/** The area item of an item: the item itself when it is one, else null. */
SP_TreeItemDeviceArea* asDeviceArea (juce::TreeViewItem* item);
} // namespace T913
