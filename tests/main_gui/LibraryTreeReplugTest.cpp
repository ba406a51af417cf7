// A pedal that is not the current one pulled out and plugged in again, over and over, while the
// program follows the ports through its own device notices: the current pedal changes only when
// the program took the returning pedal for a new one (its entry went and came back, and an added
// pedal becomes the current one), and the tab in front and the tree's current node always name
// the current pedal.
#include "LibraryTreeFixture.h"

#include "editor_gui/EditorGuiFixture.h"

#include "base/ControllerCommands.h"
#include "library/SP_TreeItemMachine.h"
#include "platform/DeviceNotice.h"

#include <random>

namespace tptree
{
namespace
{
class LibraryTreeReplug : public LibraryTreeFixture
{
protected:
    void TearDown() override
    {
        LibraryTreeFixture::TearDown();
        DeviceNoticeSource::deleteInstance();
    }

    SectionPatchTree_MachineManager& nodes()     { return tree().getMachineManager(); }

    /** The emulated pedal the entry stands for; null when none. */
    EmulatedPedal* pedalOf (CurrentData* entry)
    {
        for (int i = 0; i < pedals->size(); ++i)
            if (entry != nullptr && entryOf (pedal (i)) == entry)
                return &pedal (i);
        return nullptr;
    }

    /** Every pedal plugged in has its entry, its node with its User Area read, and nothing is
        left for the program to do about the ports: no notice waiting, no rescan, no window. */
    bool settledOnAllPedals()
    {
        if (controller->isRescanRunning() || controller->isDeviceChangePending()
            || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0
            || manager().getNumEntries() != pedals->size())
            return false;
        for (int i = 0; i < pedals->size(); ++i)
        {
            auto* p = pedals->getPedal (i);
            if (p == nullptr || ! p->isPluggedIn())
                return false;
            auto* entry = entryOf (*p);
            auto* node = entry != nullptr ? nodes().findNodeOfDevice (entry->getId()) : nullptr;
            if (node == nullptr || node->getUserAreaItem() == nullptr)
                return false;
        }
        return true;
    }

    /** The id of the pedal whose tab is in front; -1 without one. */
    int frontTabId()
    {
        auto* editor = main->getEditorsTab().getCurrentEditor();
        return editor != nullptr ? editor->getCurrentDataId() : -1;
    }
};
} // namespace

struct ReplugCase
{
    const char* name;
    std::vector<const char*> models;
    bool pcRootSelected;   ///< the PC library root is selected in the tree when the pedal goes
};
void PrintTo (const ReplugCase& c, std::ostream* os)   { *os << c.name; }

class ReplugLoop : public LibraryTreeReplug, public ::testing::WithParamInterface<ReplugCase> {};

TEST_P (ReplugLoop, TheCurrentPedalChangesOnlyWhenTheReturningPedalCameBackAsANewOne)
{
    const auto& c = GetParam();
    timeouts->timerPeriodMs = 20;
    timeouts->deviceChangeSettleMs = 40;
    timeouts->rescanRetryMs = 20;
    if (c.models.size() == 2)
        startTree ({ c.models[0], c.models[1] });
    else
        startTree ({ c.models[0], c.models[1], c.models[2] });
    DeviceNoticeSource::getInstance()->setPollPeriodMs (15);
    cmd (kStartTimer);
    ASSERT_TRUE (tpeditorgui::waitUntil ([this] { return settledOnAllPedals(); }, 10000));

    // Pulled out for no time at all, for less than the program's quiet time, and for long enough
    // for it to see the pedal go.
    std::mt19937 random (52);
    std::uniform_int_distribution<int> outForMs (0, 250);
    int cameBackAsNew = 0, cameBackAsItself = 0;

    for (int round = 0; round < 24; ++round)
    {
        auto* current = manager().getCurrent();
        ASSERT_NE (current, nullptr) << "round " << round;
        const int currentId = current->getId();
        const int nodeBefore = nodes().getCurrentDeviceId();
        // Each pedal but the current one in turn.
        const int pick = 1 + round % (manager().getNumEntries() - 1);
        auto* other = pedalOf (manager().getEntry ((manager().indexOfCurrent() + pick) % manager().getNumEntries()));
        ASSERT_NE (other, nullptr) << "round " << round;
        ASSERT_NE (entryOf (*other), current);
        const int otherId = entryOf (*other)->getId();
        if (c.pcRootSelected)
        {
            tree().selectAndShowItem (tree().getPCRoot());
            drain();
        }

        other->addFault (EmulatorFault::unplug());
        ASSERT_TRUE (tpeditorgui::waitUntil ([other] { return ! other->isPluggedIn(); }));
        const int outMs = outForMs (random);
        tpeditorgui::waitUntil ([] { return false; }, outMs);
        other->clearFaults();
        ASSERT_TRUE (tpeditorgui::waitUntil ([this] { return settledOnAllPedals(); }, 15000)) << "round " << round;

        auto* back = entryOf (*other);
        ASSERT_NE (back, nullptr) << "round " << round;
        const bool asNew = back->getId() != otherId;
        (asNew ? cameBackAsNew : cameBackAsItself)++;
        const int expected = asNew ? back->getId() : currentId;
        const auto where = "round " + std::to_string (round) + ", out for " + std::to_string (outMs) + " ms, "
                           + (asNew ? "came back as a new pedal" : "came back as itself");

        ASSERT_NE (manager().getCurrent(), nullptr) << where;
        EXPECT_EQ (manager().getCurrent()->getId(), expected) << where;
        EXPECT_EQ (frontTabId(), expected) << where;
        // A pedal that came back as itself changed nothing in the tree either.
        EXPECT_EQ (nodes().getCurrentDeviceId(), asNew ? expected : nodeBefore) << where;
        if (::testing::Test::HasFailure())
            break;
    }
    main->setSize (1000, 700);
    drain();
    writeShot (*main, juce::String ("replug_loop_") + c.name);
    RecordProperty ("cameBackAsNew", cameBackAsNew);
    RecordProperty ("cameBackAsItself", cameBackAsItself);
}

INSTANTIATE_TEST_SUITE_P (Pedals, ReplugLoop, ::testing::Values (
    ReplugCase { "two_pedals_area_shown", { "R6", "L6" }, false },
    ReplugCase { "two_pedals_library_root_selected", { "L6", "R6" }, true },
    ReplugCase { "three_pedals_area_shown", { "R6", "L6", "R6v2" }, false }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace tptree
