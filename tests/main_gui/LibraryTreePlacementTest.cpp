// The three placement rules of the library tree (an item dropped, an item pasted, patches
// dropped) as one table over a small tree of every kind: two pedals with their areas, the PC root
// with folders and groups of two models, an online set.
#include "base/ModelTables.h"
#include "library/SP_TreeItemDirectory.h"
#include "library/SectionPatchTree.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace T913;

/** An item of a kind whose own class is not needed here: the answers its kind gives. */
struct KindItem : SP_TreeItem
{
    KindItem (int itemKind, juce::uint32 flags, const juce::String& path)
        : SP_TreeItem (nullptr, path, path, false, nullptr, {})
    {
        // Both fields belong to the base class, so they cannot stand in the initialiser list and
        // are set once the base is built.
        kind = itemKind;
        modelFlags = (int) flags;
    }
    // A device node, a preset area, an online set and the root answer no to all three questions.
    // The PC root takes whole groups but not loose patches; a user area takes both.
    bool isWritable() const override          { return kind == kUserArea || kind == kPcRoot; }
    bool acceptsPatchGroups() const override  { return kind == kUserArea || kind == kPcRoot; }
    bool acceptsPatches() const override      { return kind == kUserArea; }
};

/** root
     ├ nodeA (R9): uaA, paA          ├ nodeB (R6): uaB, paB
     ├ pc: F1 (Sub, f1g9.r9a), F2, g6.r6a, g9.r9a
     └ online (R6) */
class PlacementTree
{
public:
    // The items are built without a library, a controller or files. The paths are plain text, but
    // they nest as the items do, /lib/F1/Sub below /lib/F1, so a rule may go by the path or by the
    // parent.
    PlacementTree()
    {
        // The root has the kind -1 and is not entered in the map, so no case can name it.
        root = std::make_unique<KindItem> (-1, 0, "root");
        auto* nodeA = add (root.get(), "nodeA", new KindItem (SP_TreeItem::kDeviceNode, kModelR9, "nodeA"));
        add (nodeA, "uaA", new KindItem (SP_TreeItem::kUserArea, kModelR9, "uaA"));
        add (nodeA, "paA", new KindItem (SP_TreeItem::kPresetArea, kModelR9, "paA"));
        auto* nodeB = add (root.get(), "nodeB", new KindItem (SP_TreeItem::kDeviceNode, kModelR6, "nodeB"));
        add (nodeB, "uaB", new KindItem (SP_TreeItem::kUserArea, kModelR6, "uaB"));
        add (nodeB, "paB", new KindItem (SP_TreeItem::kPresetArea, kModelR6, "paB"));
        auto* pc = add (root.get(), "pc", new KindItem (SP_TreeItem::kPcRoot, 0, "pc"));
        // Folders and groups are of their real classes, so what they accept comes from the
        // program's code and not from the answers given by KindItem.
        auto* f1 = add (pc, "F1", new SP_TreeItemDirectory (nullptr, "F1", "/lib/F1", nullptr, {}));
        add (f1, "Sub", new SP_TreeItemDirectory (nullptr, "Sub", "/lib/F1/Sub", nullptr, {}));
        // The model is passed as a number of its own and agrees with the extension. This is the R9
        // group inside a folder; g9 is its counterpart directly below the PC root.
        add (f1, "f1g9", new SP_TreeItemFile (nullptr, "f1g9", "/lib/F1/f1g9.r9a", (int) kModelR9, nullptr, {}));
        add (pc, "F2", new SP_TreeItemDirectory (nullptr, "F2", "/lib/F2", nullptr, {}));
        add (pc, "g6", new SP_TreeItemFile (nullptr, "g6", "/lib/g6.r6a", (int) kModelR6, nullptr, {}));
        add (pc, "g9", new SP_TreeItemFile (nullptr, "g9", "/lib/g9.r9a", (int) kModelR9, nullptr, {}));
        add (root.get(), "online", new KindItem (SP_TreeItem::kOnlineSet, kModelR6, "online"));
    }

    // An empty name gives null, which is how a case says that nothing is dragged, copied or
    // pointed at.
    SP_TreeItem* operator[] (const std::string& name) const
    {
        if (name.empty())
            return nullptr;
        auto found = items.find (name);
        // An unknown name is a slip in the table. The expectation reports it but does not stop,
        // and an ASSERT cannot be used in a function that returns a value, so the end iterator is
        // checked again before it is read.
        EXPECT_NE (found, items.end()) << name;
        return found != items.end() ? found->second : nullptr;
    }

private:
    // The parent takes the item over, as JUCE's addSubItem does, and the map keeps a plain pointer
    // for the lookup. Names must be unique, since a second item of the same name would replace the
    // first in the map.
    SP_TreeItem* add (SP_TreeItem* parent, const std::string& name, SP_TreeItem* item)
    {
        parent->addSubItem (item);
        items[name] = item;
        return item;
    }

    // Deleting the root deletes the items below it, so the pointers in the map are good just as
    // long as this object.
    std::unique_ptr<SP_TreeItem> root;
    std::map<std::string, SP_TreeItem*> items;
};

// One value for each of the three questions that the tree is asked; the case's two names are
// passed to each in the same order, source first.
enum class Rule { drop, paste, patches };

struct PlacementCase
{
    const char* name;
    Rule rule;
    const char* from;   // dragged item, clipboard item or the group the patch view shows ("" none)
    // The target may be empty too, for a drop that hits no item.
    const char* onto;
    bool allowed;
};

void PrintTo (const PlacementCase& c, std::ostream* os)   { *os << c.name; }

// The questions are static functions of the tree class, so no window, tree component or fixture
// has to be set up.
class LibraryTreePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P (LibraryTreePlacement, FollowsTheTreesRules)
{
    const auto& c = GetParam();
    // Each case gets a new tree, so no case can depend on what an earlier one left behind.
    PlacementTree t;
    // The start value keeps the answer defined, as the switch has no default branch.
    bool answer = false;
    switch (c.rule)
    {
        // A drop onto the place where the item already is gets refused: f1g9 onto F1 and g6 onto
        // pc both give false. A folder is also refused on itself and on a folder below it, as F1
        // onto Sub.
        case Rule::drop:    answer = SectionPatchTree::canDropItemOn (t[c.from], t[c.onto]); break;
        // Paste differs from drop in the item's present place: f1g9 into F1 is refused as a drop
        // but allowed as a paste. A folder into itself stays refused.
        case Rule::paste:   answer = SectionPatchTree::canPasteItemInto (t[c.from], t[c.onto]); break;
        // Here a missing source is no obstacle: no item onto g6 is allowed, while a drop or a
        // paste of nothing is refused. The shown group is refused as its own target.
        case Rule::patches: answer = SectionPatchTree::canDropPatchesOn (t[c.from], t[c.onto]); break;
    }
    EXPECT_EQ (answer, c.allowed);
}

// Models count in one direction: the R6 group g6 may go to the R9 area uaA, but the R9 group g9
// may not go to the R6 area uaB, and the preset areas paB and paA follow the same rule. Folders
// and the PC root have no model to match, so the R6 area uaB may be dropped on F2. When a rule
// changes, look at the drop and the paste row for the same pair, since they are allowed to differ.
INSTANTIATE_TEST_SUITE_P (Cases, LibraryTreePlacement, ::testing::Values (
    // Items dropped: files and folders.
    PlacementCase { "drop_file_onto_its_own_folder",             Rule::drop, "f1g9", "F1", false },
    PlacementCase { "drop_file_onto_a_sibling_folder",           Rule::drop, "g6", "F1", true },
    PlacementCase { "drop_file_onto_a_folder_elsewhere",         Rule::drop, "f1g9", "F2", true },
    PlacementCase { "drop_file_onto_the_pc_root_it_is_in",       Rule::drop, "g6", "pc", false },
    PlacementCase { "drop_file_onto_the_pc_root_from_a_folder",  Rule::drop, "f1g9", "pc", true },
    PlacementCase { "drop_file_onto_a_file",                     Rule::drop, "g6", "g9", false },
    PlacementCase { "drop_folder_onto_its_own_subfolder",        Rule::drop, "F1", "Sub", false },
    PlacementCase { "drop_folder_onto_itself",                   Rule::drop, "F1", "F1", false },
    PlacementCase { "drop_folder_onto_a_sibling_folder",         Rule::drop, "F1", "F2", true },
    PlacementCase { "drop_subfolder_out_to_the_pc_root",         Rule::drop, "Sub", "pc", true },
    PlacementCase { "drop_folder_onto_a_file",                   Rule::drop, "F2", "g6", false },
    PlacementCase { "drop_folder_onto_a_user_area",              Rule::drop, "F1", "uaA", false },
    // Groups onto a pedal's User Area.
    PlacementCase { "drop_r6_group_onto_r9_user_area",           Rule::drop, "g6", "uaA", true },
    PlacementCase { "drop_r9_group_onto_r6_user_area",           Rule::drop, "g9", "uaB", false },
    PlacementCase { "drop_r9_group_onto_r9_user_area",           Rule::drop, "f1g9", "uaA", true },
    PlacementCase { "drop_preset_area_onto_its_user_area",       Rule::drop, "paA", "uaA", true },
    PlacementCase { "drop_r6_preset_area_onto_r9_user_area",     Rule::drop, "paB", "uaA", true },
    PlacementCase { "drop_r9_preset_area_onto_r6_user_area",     Rule::drop, "paA", "uaB", false },
    PlacementCase { "drop_user_area_onto_itself",                Rule::drop, "uaA", "uaA", false },
    PlacementCase { "drop_user_area_onto_the_pc_root",           Rule::drop, "uaA", "pc", true },
    PlacementCase { "drop_user_area_onto_a_folder",              Rule::drop, "uaB", "F2", true },
    PlacementCase { "drop_online_set_onto_a_folder",             Rule::drop, "online", "F1", true },
    PlacementCase { "drop_online_set_onto_r9_user_area",         Rule::drop, "online", "uaA", true },
    // Targets that take no item.
    PlacementCase { "drop_onto_a_device_node",                   Rule::drop, "g9", "nodeA", false },
    PlacementCase { "drop_onto_a_preset_area",                   Rule::drop, "g9", "paA", false },
    PlacementCase { "drop_onto_an_online_set",                   Rule::drop, "g6", "online", false },
    PlacementCase { "drop_onto_nothing",                         Rule::drop, "g6", "", false },
    PlacementCase { "drop_of_nothing",                           Rule::drop, "", "F1", false },
    // The tree's paste.
    PlacementCase { "paste_file_into_a_sibling_folder",          Rule::paste, "g6", "F1", true },
    PlacementCase { "paste_file_into_its_own_folder",            Rule::paste, "f1g9", "F1", true },
    PlacementCase { "paste_file_into_the_pc_root_it_is_in",      Rule::paste, "g6", "pc", true },
    PlacementCase { "paste_file_into_a_file",                    Rule::paste, "g6", "g9", false },
    PlacementCase { "paste_folder_into_a_sibling_folder",        Rule::paste, "F1", "F2", true },
    PlacementCase { "paste_folder_into_itself",                  Rule::paste, "F1", "F1", false },
    PlacementCase { "paste_folder_into_a_file",                  Rule::paste, "F2", "g6", false },
    PlacementCase { "paste_preset_area_into_its_user_area",      Rule::paste, "paA", "uaA", true },
    PlacementCase { "paste_r6_group_into_r9_user_area",          Rule::paste, "g6", "uaA", true },
    PlacementCase { "paste_r9_group_into_r6_user_area",          Rule::paste, "g9", "uaB", false },
    PlacementCase { "paste_r9_preset_area_into_r6_user_area",    Rule::paste, "paA", "uaB", false },
    PlacementCase { "paste_user_area_into_a_preset_area",        Rule::paste, "uaA", "paA", false },
    PlacementCase { "paste_from_an_empty_clipboard",             Rule::paste, "", "F1", false },
    // Patches dropped from the patch view.
    PlacementCase { "patches_r6_onto_r9_group",                  Rule::patches, "g6", "g9", true },
    PlacementCase { "patches_r9_onto_r6_group",                  Rule::patches, "g9", "g6", false },
    PlacementCase { "patches_onto_the_shown_group",              Rule::patches, "g9", "g9", false },
    PlacementCase { "patches_onto_a_folder",                     Rule::patches, "g9", "F1", false },
    PlacementCase { "patches_onto_a_preset_area",                Rule::patches, "g9", "paA", false },
    PlacementCase { "patches_r6_onto_r9_user_area",              Rule::patches, "g6", "uaA", true },
    PlacementCase { "patches_of_no_item_onto_a_group",           Rule::patches, "", "g6", true },
    PlacementCase { "patches_onto_nothing",                      Rule::patches, "g6", "", false }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
