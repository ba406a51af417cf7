// The edited patch going back into the shown group before a selection leaves it: the one-shot
// flags, the models and sources that write back, on the real controller with an emulated R9.
#include "core_controller/CommandsFixture.h"

#include "core/PatchInfoFromTree.h"
#include "views/SP_PatchViewBase.h"

namespace
{
using namespace T913;

/** The smallest view: the base alone. */
class BareView : public SP_PatchViewBase
{
public:
    // The controller may be null: the last test builds a detached view that way and expects
    // defaults from it.
    explicit BareView (InstController* c) : SP_PatchViewBase (c) {}
    void rebuildFromWorkArea() override {}
    void showContextMenu (juce::Component*) override {}
    bool selectPatchByIndex (int, int) override { return false; }
    PatchData getSelectedPatch() override { return {}; }
    void updateMenuStates() override {}
};

struct WriteBackCase
{
    // Doubles as the test's name suffix through the lambda at the end of the case list, so it must
    // be unique there.
    const char* name;
    // Goes into both the shown set and the work area's model flags, so the two agree in each case.
    juce::uint32 groupModel;
    // The first argument of setSource. The case names pair 0 with the pedal's own area, 1 with a
    // PC group and 2 with an online group.
    int kind;
    // Either one alone makes the patch due for writing: r9_pc_group sets the first,
    // changed_by_the_pedal the second.
    bool edited, changedByDevice;
    enum Flag { none, skipCheckOnce, skipAfterMove, skip, restoring } flag;
    // What the first call is expected to do; the repeat call after a used-up flag has its own
    // expectation in the test body.
    bool writesBack;
};
// GoogleTest finds this by argument-dependent lookup and prints the case by name in a failure
// instead of dumping its bytes.
void PrintTo (const WriteBackCase& c, std::ostream* os) { *os << c.name; }

// The TEST_F tests below share this fixture but must not call GetParam(), which has a value in
// TEST_P tests alone.
class WriteBackBeforeLeaving : public tpcontroller::CommandsFixture,
                               public ::testing::WithParamInterface<WriteBackCase> {};

TEST_P (WriteBackBeforeLeaving, WritesBackOnlyWhereTheModelAndFlagsSaySo)
{
    const auto& c = GetParam();
    // The emulated pedal is an R9 in every case; what varies is the model of the group shown in
    // the work area.
    startWith ({ "R9" });
    auto* current = manager().getCurrent();
    ASSERT_NE (current, nullptr);
    PatchSet set (c.groupModel);
    {
        auto& w = controller->getWorkArea();
        // Source and model flags change together under the work area's lock, and the block
        // releases it before the view is built and called.
        const juce::ScopedLock hold (w.getLock());
        w.setSource (c.kind, &set);
        w.modelFlags = (int) c.groupModel;
    }
    // Both flags are set explicitly, false included, so the case does not depend on what startWith
    // left behind.
    current->setEdited (c.edited);
    current->setChangedByDevice (c.changedByDevice);

    BareView view (controller.get());
    switch (c.flag)
    {
        case WriteBackCase::skipCheckOnce: view.setSkipWriteBackCheckOnce (true); break;
        case WriteBackCase::skipAfterMove: view.setSkipWriteBackAfterMove (true); break;
        case WriteBackCase::skip:          view.setSkipWriteBack (true); break;
        case WriteBackCase::restoring:     view.setRestoringRebuild (true); break;
        case WriteBackCase::none:          break;
    }
    // Drops the calls recorded during the setup, so the comparison below covers the write-back
    // alone.
    gui->clear();

    view.writeBackBeforeLeaving();
    // The whole list is compared, in order: a missing, additional or swapped call fails the case,
    // and a suppressed write-back must leave no call at all.
    const std::vector<std::string> wrote { "writeBack:0", "handle:130:0" };
    EXPECT_EQ (gui->getCalls(), c.writesBack ? wrote : std::vector<std::string>());

    // Each one-shot flag is used up by one call: the next one writes back where the rest allows.
    if (c.flag == WriteBackCase::skipCheckOnce || c.flag == WriteBackCase::skipAfterMove
        || (c.flag == WriteBackCase::skip && (c.edited || c.changedByDevice)))
    {
        // In skip_check_once the first call records nothing and the second gives the full list, so
        // the suppressed call must leave the edited state in place. The restoring flag is not
        // repeated here.
        gui->clear();
        view.writeBackBeforeLeaving();
        EXPECT_EQ (gui->getCalls(), c.edited || c.changedByDevice ? wrote : std::vector<std::string>());
    }
}

// Neighbouring cases differ in as little as possible. The two R6 rows change just the kind: 0
// writes back, 1 does not. The R4 row has kind 0 like the first R6 row, yet expects no write, so
// there the model decides.
INSTANTIATE_TEST_SUITE_P (Cases, WriteBackBeforeLeaving, ::testing::Values (
    WriteBackCase { "unedited_stays", kModelR9, 1, false, false, WriteBackCase::none, false },
    WriteBackCase { "r9_pc_group", kModelR9, 1, true, false, WriteBackCase::none, true },
    WriteBackCase { "r9_online_group", kModelR9, 2, true, false, WriteBackCase::none, true },
    WriteBackCase { "changed_by_the_pedal", kModelR9, 0, false, true, WriteBackCase::none, true },
    WriteBackCase { "r6_pedal_area", kModelR6, 0, true, false, WriteBackCase::none, true },
    WriteBackCase { "r6_pc_group_does_not", kModelR6, 1, true, false, WriteBackCase::none, false },
    WriteBackCase { "r4_pedal_area_does_not", kModelR4Ko, 0, true, false, WriteBackCase::none, false },
    WriteBackCase { "skip_check_once", kModelR9, 1, true, false, WriteBackCase::skipCheckOnce, false },
    WriteBackCase { "skip_after_move", kModelR9, 1, true, false, WriteBackCase::skipAfterMove, false },
    WriteBackCase { "skip_write_back", kModelR9, 1, true, false, WriteBackCase::skip, false },
    WriteBackCase { "skip_kept_while_unedited", kModelR9, 1, false, false, WriteBackCase::skip, false },
    WriteBackCase { "restoring_rebuild", kModelR9, 1, true, false, WriteBackCase::restoring, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (WriteBackBeforeLeaving, TheSkipOfAnUneditedPatchWaitsForTheNextEdit)
{
    startWith ({ "R9" });
    PatchSet set (kModelR9);
    controller->getWorkArea().setSource (1, &set);
    controller->getWorkArea().modelFlags = (int) kModelR9;
    BareView view (controller.get());
    view.setSkipWriteBack (true);
    // With nothing edited there is nothing to suppress, so this call must not use up the flag.
    view.writeBackBeforeLeaving();
    EXPECT_TRUE (view.isSkipWriteBack());
    manager().getCurrent()->setEdited (true);
    gui->clear();
    // The patch is edited now, so this call would write without the flag. It is suppressed, and
    // that is what clears the flag.
    view.writeBackBeforeLeaving();
    EXPECT_TRUE (gui->getCalls().empty());
    EXPECT_FALSE (view.isSkipWriteBack());
}

TEST_F (WriteBackBeforeLeaving, RememberedProgramAndWorkAreaKind)
{
    startWith ({ "R9" });
    BareView view (controller.get());
    cmd (kSetLastProgram, 42);
    view.rememberProgram();
    EXPECT_TRUE (view.isProgramRemembered());
    EXPECT_EQ (view.getRememberedProgram(), 42);
    EXPECT_EQ (view.getCurrentPatchIndex(), 42);
    // A work area with no selection and a view with no controller must report the same kind, 4.
    controller->getWorkArea().setSource (PatchInfoFromTree::kNothingSelected, nullptr);
    EXPECT_EQ (view.currentKind(), 4);

    BareView detached (nullptr);
    EXPECT_EQ (detached.currentKind(), 4);
    EXPECT_EQ (detached.getCurrentPatchIndex(), 0);
    EXPECT_FALSE (detached.isEditedFlagSet());
    // Without a controller there is no program to read, so the call must leave the view with
    // nothing remembered.
    detached.rememberProgram();
    EXPECT_FALSE (detached.isProgramRemembered());

    // The shown set is held weakly: a deleted group is never touched.
    auto group = std::make_unique<PatchSet> (kModelR9);
    view.setShownSet (group.get());
    EXPECT_EQ (view.getShownSet(), group.get());
    // The view was given a raw pointer and is not told of the deletion; its getter must turn null
    // by itself.
    group.reset();
    EXPECT_EQ (view.getShownSet(), nullptr);
}
} // namespace
