/*
 * Checks the state held by a PatchInfoFromTree: its values when freshly made, the fields its
 * accessors read, which source kinds open the editor or count as off the pedal, and how setSource
 * replaces the source under the object's lock. The two parameterised suites take their rows from
 * the tables that follow them. Rows that need a patch set share the one from someSet(), whose
 * address is compared and whose contents play no part.
 */
#include "core/PatchInfoFromTree.h"

#include "core/PatchSet.h"
#include "base/ModelTables.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
using namespace T913;

TEST (WorkArea, StartsAsAnEmptyPedalArea)
{
    const PatchInfoFromTree area;

    EXPECT_EQ (area.getPatchSet(), nullptr);
    EXPECT_EQ (area.getPatchList(), 0);
    EXPECT_EQ (area.getSourceKind(), PatchInfoFromTree::kPedalArea);
    EXPECT_EQ (area.getListKind(), 0);

    // Unset position words read -1, which differs from the 0 that an index outside 0 to 2 gives,
    // as the positionOutside row below shows.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (area.getPositionWord (i), -1) << i;

    EXPECT_EQ (area.getArea(), 0);
    EXPECT_FALSE (area.getSelectDevicePatch());
    EXPECT_EQ (area.getModelFlags(), 0);
    EXPECT_EQ (area.getDeviceId(), -1);
    EXPECT_FALSE (area.getEditorFollows());
    EXPECT_FALSE (area.getHideTitle());
    EXPECT_TRUE (area.getOnlineName().isEmpty());
    EXPECT_FALSE (area.isDownloaded());

    // A pedal area without a group: the editor is folded and the pedal is not parked.
    EXPECT_FALSE (area.showsEditor());
    EXPECT_FALSE (area.isOffPedalSource());
}

// The views read the tree's fields under their own names: each accessor must show its field.
struct AccessorCase
{
    // It becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within the table.
    const char* name;
    // Sets the raw field and leaves the reading to the accessor in readsBack, so an accessor wired
    // to another field fails its row.
    std::function<void (PatchInfoFromTree&)> write;
    std::function<bool (const PatchInfoFromTree&)> readsBack;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of its type;
// without it a failing row would be printed as raw bytes.
void PrintTo (const AccessorCase& c, std::ostream* os)   { *os << c.name; }

class WorkAreaAccessor : public ::testing::TestWithParam<AccessorCase> {};

TEST_P (WorkAreaAccessor, ShowsItsField)
{
    PatchInfoFromTree area;
    GetParam().write (area);
    EXPECT_TRUE (GetParam().readsBack (area));
}

PatchSet& someSet()
{
    // Built on the first call and kept for the rest of the run, so the address one lambda stores
    // is the address the other compares.
    static PatchSet set (kModelR9);
    return set;
}

// Neighbouring fields are told apart by their values: the position words get 1, 2 and 3, and the
// rows for the two state bytes also check that the other byte still reads false. Rows with an
// empty write test what needs no setup, such as the address of the lock.
INSTANTIATE_TEST_SUITE_P (Fields, WorkAreaAccessor, ::testing::Values (
    AccessorCase { "patchSet",          [] (auto& w) { w.sourceSet = &someSet(); },  [] (auto& w) { return w.getPatchSet() == &someSet(); } },
    AccessorCase { "patchList",         [] (auto& w) { w.fallbackKey = 77; },        [] (auto& w) { return w.getPatchList() == 77; } },
    AccessorCase { "sourceKind",        [] (auto& w) { w.sourceKind = 2; },          [] (auto& w) { return w.getSourceKind() == 2; } },
    AccessorCase { "listKind",          [] (auto& w) { w.fourthWord = 5; },          [] (auto& w) { return w.getListKind() == 5; } },
    AccessorCase { "positionWords",     [] (auto& w) { w.positionWords[0] = 1; w.positionWords[1] = 2; w.positionWords[2] = 3; },
                                        [] (auto& w) { return w.getPositionWord (0) == 1 && w.getPositionWord (1) == 2 && w.getPositionWord (2) == 3; } },
    AccessorCase { "positionOutside",   [] (auto&) {},                               [] (auto& w) { return w.getPositionWord (3) == 0 && w.getPositionWord (-1) == 0; } },
    AccessorCase { "area",              [] (auto& w) { w.area = 1; },                [] (auto& w) { return w.getArea() == 1; } },
    AccessorCase { "selectDevicePatch", [] (auto& w) { w.pedalAreaFlag = true; },    [] (auto& w) { return w.getSelectDevicePatch(); } },
    AccessorCase { "modelFlags",        [] (auto& w) { w.modelFlags = 0x300; },      [] (auto& w) { return w.getModelFlags() == 0x300; } },
    AccessorCase { "deviceId",          [] (auto& w) { w.indexWord = 4; },           [] (auto& w) { return w.getDeviceId() == 4; } },
    AccessorCase { "editorFollows",     [] (auto& w) { w.stateBytes[0] = true; },    [] (auto& w) { return w.getEditorFollows() && ! w.getHideTitle(); } },
    AccessorCase { "hideTitle",         [] (auto& w) { w.stateBytes[1] = true; },    [] (auto& w) { return w.getHideTitle() && ! w.getEditorFollows(); } },
    AccessorCase { "onlineName",        [] (auto& w) { w.onlineName = "Set A"; },    [] (auto& w) { return w.getOnlineName() == "Set A"; } },
    AccessorCase { "downloaded",        [] (auto& w) { w.lastByte = true; },         [] (auto& w) { return w.isDownloaded(); } },
    AccessorCase { "lock",              [] (auto&) {},                               [] (auto& w) { return &w.getLock() == &w.lock; } }),
    [] (const auto& info) { return std::string (info.param.name); });

// Whether the editor opens for a work area, and whether the pedal is parked on program 127.
struct KindCase
{
    const char* name;
    int kind;
    bool withSet;
    bool showsEditor;
    bool offPedal;
};

void PrintTo (const KindCase& c, std::ostream* os)   { *os << c.name; }

class WorkAreaKind : public ::testing::TestWithParam<KindCase> {};

TEST_P (WorkAreaKind, DecidesEditorAndParking)
{
    const auto& c = GetParam();
    PatchInfoFromTree area;
    // The set matters here just by being null or not.
    area.setSource (c.kind, c.withSet ? &someSet() : nullptr);

    EXPECT_EQ (area.showsEditor(), c.showsEditor);
    EXPECT_EQ (area.isOffPedalSource(), c.offPedal);
}

// The editor needs both a set and kind 0 or 1, so kinds 2 and 3 keep it closed although they have
// a set. Parking ignores the set: it is false for kind 0 and true for kinds 1 to 4.
INSTANTIATE_TEST_SUITE_P (Kinds, WorkAreaKind, ::testing::Values (
    KindCase { "pedalArea_group",     0, true,  true,  false },
    KindCase { "pedalArea_none",      0, false, false, false },
    KindCase { "pcGroup_group",       1, true,  true,  true },
    KindCase { "pcGroup_none",        1, false, false, true },
    KindCase { "online_group",        2, true,  false, true },
    KindCase { "search_group",        3, true,  false, true },
    KindCase { "nothing_none",        4, false, false, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (WorkArea, SetSourceWritesTheFirstThreeWordsOnly)
{
    PatchInfoFromTree area;
    // The fields start away from their defaults, so a reset can be told from a field left alone: 9
    // has to become 0, while the area, the flags and the name have to survive.
    area.fallbackKey = 9;
    area.area = 1;
    area.modelFlags = (int) kModelR9;
    area.onlineName = "kept";

    area.setSource (PatchInfoFromTree::kSearchResult, &someSet());

    EXPECT_EQ (area.getSourceKind(), 3);
    EXPECT_EQ (area.getPatchSet(), &someSet());
    EXPECT_EQ (area.getPatchList(), 0);
    EXPECT_EQ (area.getArea(), 1);
    EXPECT_EQ (area.getModelFlags(), (int) kModelR9);
    EXPECT_EQ (area.getOnlineName(), "kept");
}

TEST (WorkArea, SetSourceWaitsForAWriterHoldingTheLock)
{
    PatchInfoFromTree area;
    std::atomic<bool> done { false };
    std::thread writer;

    {
        // The inner block frees the lock before the join below. Joining while still holding it
        // would deadlock, since the writer needs the lock to finish.
        const juce::ScopedLock sl (area.getLock());
        tptest::LockArrival setting;
        writer = std::thread ([&] { setting.arrive(); area.setSource (PatchInfoFromTree::kNothingSelected, nullptr); done = true; });
        // Waiting until the writer is really blocked gives the next check its meaning; otherwise
        // done could be false merely because the thread had not started yet.
        EXPECT_TRUE (setting.waitUntilBlockedOn (area.getLock()));
        EXPECT_FALSE (done.load());
        // Read straight from the field while this thread holds the lock, so the writer cannot be
        // changing it at the same moment.
        EXPECT_EQ (area.sourceKind, PatchInfoFromTree::kPedalArea);
    }

    writer.join();
    EXPECT_EQ (area.getSourceKind(), PatchInfoFromTree::kNothingSelected);
}
} // namespace
