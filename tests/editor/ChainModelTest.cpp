// The effect chain model against an emulated R6: rebuilds from the edit buffer, the send road to
// the pedal (frame log), received changes, row moves, reloads, assignment targets, short names.
#include "core_controller/CommandsFixture.h"
#include "editor/ChainTestSupport.h"

#include "core/CatalogueAccessors.h"
#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "core/ModuleNameLoader.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThreadRedrawListener.h"
#include "editor/FxChainT913.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using namespace T913;
using namespace tpcontroller;

/** A small chain of three units over the R6's resources. Module m's effect cell grid[m][1]
    picks its type from a short list (3: none); parameter p of a unit lives in grid[m][p].
    The foot-switch assignment is stored in grid[3][0] (unit number or code) and grid[3][1]. */
class TestChain : public FxChainT913
{
public:
    // Rows 0 to 2 hold the units. The assignment takes the next row, 3, so a position alone tells
    // the two kinds of choice apart.
    static constexpr int units = 3;
    static constexpr int assignPosition = 3;

    explicit TestChain (InstController* c) : FxChainT913 (c)   { modelFlags = kModelR6; }

    // Turns a cell value into a type name: 1 gives "R6_Delay", while 3 and values outside the
    // table give an empty name, which means no unit.
    static juce::String typeOf (int choice)
    {
        static const char* const names[] = { "R6_Comp", "R6_Delay", "R6_Chorus", "" };
        return juce::isPositiveAndBelow (choice, 4) ? names[choice] : "";
    }

    int getModuleCount() override                          { return units; }
    int getEndPosition() override                          { return units; }
    // Entry and position are the same number in this chain, so a row of the edit buffer can be
    // read directly as a unit index in the tests.
    int entryOfPosition (int position) override            { return position; }
    int positionOfEntry (int entry) override               { return entry; }

    void fillModuleInfo (int position) override
    {
        auto* buffer = currentEditBuf();
        // Without a controller there is no buffer. The method then leaves the module info as it
        // is, and the chain ends up without units.
        if (buffer == nullptr || ! juce::isPositiveAndBelow (position, units))
            return;
        const auto type = typeOf (buffer->getCell (position, 1));
        setModuleInfo (SE_ModuleInfo (position, type, type), position);
    }

    void loadUnitValues (TypeLib* library, int entry) override
    {
        ++valueLoads;
        auto* buffer = currentEditBuf();
        // Copies the whole row of 16 cells into the library, including cell 1 with the type
        // choice, so a parameter index equals a column.
        for (int p = 0; p < 16; ++p)
            library->setParamValue (p, buffer->getCell (entry, p), true);
        if (auto* unit = getItem (entry))
            unit->refreshValues (true);
    }

    int makeParamChange (HitRecord* hit, ChangeRecord* change) override
    {
        // The -1 tells the caller that there is nothing to send. It covers an empty hit, a hit
        // without a control and a control that is not bound to a parameter.
        if (hit == nullptr || hit->unitPanel == nullptr || hit->ctrl == nullptr || hit->ctrl->getParamIndex() < 0)
            return -1;
        // Unit numbers in a hit count from 1, entries from 0. A hit on unit 1 whose control has
        // parameter 2 and value 9 becomes the change 0, 2, 9.
        change->module = (juce::uint8) positionOfEntry (hit->unitNumber - 1);
        change->parameter = (juce::uint8) hit->ctrl->getParamIndex();
        change->value = (juce::uint16) hit->ctrl->getValue();
        return 0;
    }

    void receiveParamChange (MidiRecvPrmChg* e) override
    {
        // Passes the address on as it came; the test with module 200 relies on applyReceivedChange
        // to sort out addresses beyond the chain.
        applyReceivedChange (entryOfPosition (e->module), e->parameter, e->value);
    }

    bool isCurrentChoice (int choice, int position, EditBuf* buffer) override
    {
        // The assignment keeps its choice in column 0 of row 3, a unit in column 1 of its own row.
        return position == assignPosition ? buffer->getCell (3, 0) == choice : buffer->getCell (position, 1) == choice;
    }
    void storeChoice (int choice, int position, EditBuf* buffer) override
    {
        // Recorded before the write, so a test can tell that nothing was stored from a store of
        // the value that was already there.
        stored.add (choice);
        if (position == assignPosition)
            buffer->setCellLocked (3, 0, choice);
        else
            buffer->setCellLocked (position, 1, choice);
    }

    int getFirstUnitPosition() override                    { return 0; }
    int getLastUnitPosition() override                     { return units - 1; }
    void initPositionTable() override                      {}
    int getAssignPosition() override                       { return assignPosition; }
    int getAssignTargetModule() override                   { return currentEditBuf()->getCell (3, 0); }
    int getAssignTargetParam() override                    { return currentEditBuf()->getCell (3, 1); }

    juce::Array<int> stored;
    int valueLoads = 0;
};

struct RecordingListener : FloorThreadRedrawListener
{
    void requestFullRedraw() override                       { ++full; }
    // Keeps the pointer even when it is null, which is how a change without a unit shows up in the
    // list.
    void requestUnitRedraw (TypeUI* unit) override          { units.add (unit); }
    int full = 0;
    juce::Array<TypeUI*> units;
};

class ChainModel : public CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        // Shortens the wait before the controller is started, so the tests do not sit through the
        // normal time.
        timeouts->chainReadyMs = 50;
        const auto from = juce::File (TP_BUILD_INSTALL_DIR).getChildFile ("resources").getChildFile ("R6");
        const auto to = install.getChildFile ("resources").getChildFile ("R6");
        ASSERT_TRUE (to.createDirectory().wasOk());
        // R6_Common is copied as well although no cell can choose it; it belongs to the resources
        // and not to the list of types.
        for (auto name : { "R6_Comp", "R6_Delay", "R6_Chorus", "R6_Common" })
            ASSERT_TRUE (from.getChildFile (juce::String (name) + ".yrc").copyFileTo (to.getChildFile (juce::String (name) + ".yrc")));
        // The install folder may have been looked up before the files were in place, so the
        // remembered answer is dropped before the controller starts.
        AppPaths::resetInstallFolderCache();

        startWith ({ "R6" });
        chain = std::make_unique<TestChain> (controller.get());
        buffer = chain->currentEditBuf();
        ASSERT_NE (buffer, nullptr);
        // The types must be in the cells before rebuild() runs, because it reads them to decide
        // which units to make.
        for (int m = 0; m < TestChain::units; ++m)
            buffer->setCellLocked (m, 1, m);               // Comp, Delay, Chorus
        buffer->setCellLocked (0, 2, 7);                   // Comp's parameter 2
        chain->setRedrawListener (&listener);
        chain->rebuild();
        // Drops the frames exchanged during the start, so that the tests count just what they
        // cause themselves.
        pedal (0).getFrameLog().clear();
    }

    void TearDown() override
    {
        // The chain was built on a plain pointer to the controller, so it goes before the base
        // class takes the fixture down.
        chain.reset();
        CommandsFixture::TearDown();
    }

    /** The parameter-change frames the pedal received. */
    juce::StringArray paramFrames()
    {
        return tpeditor::paramChangeLines (sentTo (pedal (0)));
    }

    juce::String frameOf (int module, int param, int value)
    {
        return frameLine (makeParamChangeFrame (modelIdOfFlags (kModelR6), module, param, value));
    }

    // Builds the record a click on a control would give. controlIndex counts the controls of the
    // panel and is not a parameter number: control 0 of the Comp unit belongs to parameter 2. If
    // the entry has no unit, the control stays null.
    HitRecord hitOn (int entry, int controlIndex)
    {
        HitRecord hit;
        hit.kind = HitRecord::control;
        hit.unitPanel = chain->getItem (entry);
        hit.unitNumber = entry + 1;
        hit.ctrl = hit.unitPanel != nullptr ? hit.unitPanel->getControl (controlIndex) : nullptr;
        return hit;
    }

    std::unique_ptr<TestChain> chain;
    EditBuf* buffer = nullptr;
    RecordingListener listener;
};

TEST_F (ChainModel, RebuildsOneUnitPerEntryWithItsValues)
{
    ASSERT_EQ (chain->getCount(), 3);
    EXPECT_EQ (chain->getItem (0)->getTypeName(), "R6_Comp");
    EXPECT_EQ (chain->getItem (1)->getTypeName(), "R6_Delay");
    EXPECT_EQ (chain->getItem (2)->getTypeName(), "R6_Chorus");
    EXPECT_EQ (chain->getItem (0)->getLibrary()->getParamStep (2, true), 7);
    // One reference: the unit is the sole holder of its library, so the library goes when the unit
    // is replaced.
    EXPECT_EQ (chain->getItem (0)->getLibrary()->getReferenceCount(), 1);
    EXPECT_EQ (chain->getItem (3), nullptr);

    // An entry without a type keeps no unit, and the next unit stays at its own entry.
    buffer->setCellLocked (1, 1, 3);
    chain->rebuild();
    // The count is the number of entries, not of units. It stays 3 with a gap in the middle, so
    // callers must expect null from getItem().
    ASSERT_EQ (chain->getCount(), 3);
    EXPECT_EQ (chain->getItem (1), nullptr);
    EXPECT_EQ (chain->getItem (2)->getTypeName(), "R6_Chorus");
}

// A null controller means no edit buffer. The module info still has its three slots, and
// applyChoice() reports true although there is no cell to write.
TEST_F (ChainModel, WithoutADeviceTheChainStaysEmpty)
{
    TestChain alone (nullptr);
    alone.rebuild();
    EXPECT_EQ (alone.getCount(), 0);
    EXPECT_EQ (alone.getModuleInfoCount(), 3);
    EXPECT_TRUE (alone.applyChoice (0, 1));
    EXPECT_EQ (alone.currentAssignIndex (false), 0);
}

TEST_F (ChainModel, AnUnchangedValueSendsNothingAndAChangedOneWritesAndSendsOneFrame)
{
    auto hit = hitOn (0, 0);
    ASSERT_NE (hit.ctrl, nullptr);
    ASSERT_EQ (hit.ctrl->getParamIndex(), 2);

    chain->sendHitParamChange (&hit);                 // still 7, as the cell holds
    EXPECT_TRUE (paramFrames().isEmpty());

    // The control changes first and the cell still holds 7, so the difference between the two is
    // what makes the call write and send.
    hit.ctrl->setValue (9);
    chain->sendHitParamChange (&hit);
    EXPECT_EQ (buffer->getCell (0, 2), 9);
    EXPECT_EQ (paramFrames(), juce::StringArray (frameOf (0, 2, 9)));
    pedal (0).getFrameLog().clear();

    HitRecord none;
    chain->sendHitParamChange (&none);                // no unit, no control: nothing
    EXPECT_TRUE (paramFrames().isEmpty());
}

// One row for a combination of the two flags. The cell starts at 20, so value 20 stands for an
// unchanged parameter.
struct SendCase
{
    const char* name;
    bool writeCell, skipIfUnchanged;
    int value;
    int expectedCell;
    bool sent;
};

void PrintTo (const SendCase& c, std::ostream* os) { *os << c.name; }

class SendFlags : public ChainModel, public ::testing::WithParamInterface<SendCase> {};

TEST_P (SendFlags, DecideCellWriteAndSend)
{
    const auto& c = GetParam();
    ChangeRecord change { 1, 4, (juce::uint16) c.value };
    buffer->setCellLocked (1, 4, 20);
    chain->sendParamChange (&change, c.writeCell, c.skipIfUnchanged);
    EXPECT_EQ (buffer->getCell (1, 4), c.expectedCell);
    EXPECT_EQ (paramFrames().size(), c.sent ? 1 : 0);
}

// The skip compares the value with the cell before it is written: 20 is dropped, 21 goes out.
// Without the skip, 20 is sent again. Without the write flag the cell keeps 20 while the frame is
// still sent, so cell and pedal can differ afterwards.
INSTANTIATE_TEST_SUITE_P (Flags, SendFlags, ::testing::Values (
    SendCase { "skip_unchanged", true, true, 20, 20, false },
    SendCase { "skip_changed_writes_and_sends", true, true, 21, 21, true },
    SendCase { "no_skip_unchanged_still_sends", true, false, 20, 20, true },
    SendCase { "no_skip_changed_writes", true, false, 25, 25, true },
    SendCase { "no_write_sends_only", false, false, 25, 20, true },
    SendCase { "no_write_skip_changed_sends_only", false, true, 25, 20, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ChainModel, AReceivedChangeReachesItsUnitAndOutOfRangeAddressesChangeNothing)
{
    MidiRecvPrmChg change (sourceOf (pedal (0)), 1, 2, 5);
    chain->receiveParamChange (&change);
    auto* delay = chain->getItem (1);
    // The library limits a step to the parameter's maximum, so the expected value is 5 or that
    // maximum if it is smaller.
    EXPECT_EQ (delay->getLibrary()->getParamStep (2, true), juce::jmin (5, delay->getLibrary()->getParamMax (2)));
    ASSERT_EQ (listener.units.size(), 1);
    EXPECT_EQ (listener.units[0], delay);

    // Module 200 lies beyond the three units; parameters 250 and 16 lie beyond the columns 0 to 15
    // of a row.
    for (auto [module, param] : { std::pair<int, int> { 200, 2 }, { 1, 250 }, { 1, 16 } })
    {
        MidiRecvPrmChg bad (sourceOf (pedal (0)), (juce::uint8) module, (juce::uint8) param, 3);
        chain->receiveParamChange (&bad);
    }
    EXPECT_EQ (delay->getLibrary()->getParamStep (2, true), juce::jmin (5, delay->getLibrary()->getParamMax (2)));
    // The rejected changes still ask for a redraw: one from the good change and three from these
    // make four. The one for module 200 carries a null unit, so a listener must accept null.
    EXPECT_EQ (listener.units.size(), 4);
    EXPECT_EQ (listener.units[1], nullptr);
}

struct MoveCase
{
    const char* name;
    int from, to, limit;
    std::vector<int> rowMarks;    // grid[r][0] of rows 0..3 afterwards (rows start as 10 + r)
};

void PrintTo (const MoveCase& c, std::ostream* os) { *os << c.name; }

class RowMoves : public ChainModel, public ::testing::WithParamInterface<MoveCase> {};

TEST_P (RowMoves, ShiftTheRowsBetweenAndKeepTheWordsPastTheCount)
{
    const auto& c = GetParam();
    for (int r = 0; r < 4; ++r)
    {
        buffer->setCellLocked (r, 0, 10 + r);
        // Marks column 11, the first one past the count handed to moveRecord().
        buffer->setCellLocked (r, 11, 50 + r);
    }
    // The last argument is the number of words that move with a row: words 0 to 10 travel, word 11
    // stays in its place.
    chain->moveRecord (c.from, c.to, c.limit, 11);
    for (int r = 0; r < 4; ++r)
    {
        EXPECT_EQ (buffer->getCell (r, 0), c.rowMarks[(size_t) r]) << "row " << r;
        EXPECT_EQ (buffer->getCell (r, 11), 50 + r) << "word 11 of row " << r;
    }
}

// In the first case row 2 with mark 12 goes to the front, 10 and 11 move down by one and row 3 is
// untouched. The limit is exclusive, so a move to 6 with limit 6 changes nothing.
INSTANTIATE_TEST_SUITE_P (Moves, RowMoves, ::testing::Values (
    MoveCase { "two_to_front", 2, 0, 6, { 12, 10, 11, 13 } },
    MoveCase { "front_to_three", 0, 3, 6, { 11, 12, 13, 10 } },
    MoveCase { "same_place", 2, 2, 6, { 10, 11, 12, 13 } },
    MoveCase { "to_the_limit_is_ignored", 0, 6, 6, { 10, 11, 12, 13 } },
    MoveCase { "negative_is_ignored", -1, 2, 6, { 10, 11, 12, 13 } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ChainModel, AReloadKeepsAUnitOfTheSameTypeAndReplacesAChangedOne)
{
    auto* before = chain->getItem (1);
    // Null means that the unit was kept. Its address must be the same too, so pointers held
    // elsewhere stay valid.
    EXPECT_EQ (chain->reloadSlot (1), nullptr);
    EXPECT_EQ (chain->getItem (1), before);
    EXPECT_EQ (chain->readModuleInfo (1).typeName, "R6_Delay");

    buffer->setCellLocked (1, 1, 2);
    auto* library = chain->reloadSlot (1);
    // A replaced unit gives back its new library. The pointer is borrowed: the count of one below
    // belongs to the unit, so the caller must not release it.
    ASSERT_NE (library, nullptr);
    EXPECT_EQ (chain->readModuleInfo (1).typeName, "R6_Chorus");   // the info is refreshed too
    EXPECT_EQ (chain->getItem (1)->getTypeName(), "R6_Chorus");
    EXPECT_EQ (chain->getItem (1)->getLibrary(), library);
    EXPECT_EQ (library->getReferenceCount(), 1);
}

TEST_F (ChainModel, ChoosingTheCurrentEntryChangesNothing)
{
    // applyChoice() takes the position first and the choice second, the reverse of
    // isCurrentChoice(). Entry 1 already holds choice 1, so the call returns false and must not
    // reach storeChoice().
    EXPECT_FALSE (chain->applyChoice (1, 1));
    EXPECT_TRUE (chain->stored.isEmpty());
    EXPECT_TRUE (chain->applyChoice (1, 0));
    EXPECT_EQ (chain->getItem (1)->getTypeName(), "R6_Comp");
}

TEST_F (ChainModel, CurrentAssignmentFallsBackToTheLastTargetOfItsModule)
{
    // The targets get the indexes 0 to 4 in this order, and these are the numbers expected below.
    // The pair of module and parameter identifies a target.
    chain->addAssignTarget ("NO ASSIGN", 0, 0);
    chain->addAssignTarget ("A", 1, 0);
    chain->addAssignTarget ("B", 1, 1);
    chain->addAssignTarget ("C", 2, 0);
    chain->addAssignTarget ("D", 2, 1);
    buffer->setCellLocked (3, 0, 1);
    buffer->setCellLocked (3, 1, 1);
    EXPECT_EQ (chain->currentAssignIndex (false), 2);
    buffer->setCellLocked (3, 1, 7);       // module 1 occurs, never with parameter 7
    EXPECT_EQ (chain->currentAssignIndex (false), 2);
    buffer->setCellLocked (3, 0, 2);
    // The parameter cell still holds 7, so module 2 also has no exact match and falls back to D,
    // its last target, at index 4. An unknown module such as 9 gives index 0.
    EXPECT_EQ (chain->currentAssignIndex (false), 4);
    buffer->setCellLocked (3, 0, 9);
    EXPECT_EQ (chain->currentAssignIndex (false), 0);
}

TEST_F (ChainModel, AReorderRetargetsAUnitAssignmentAndKeepsTapTempo)
{
    auto fill = [this]
    {
        // Emptied first, because the list is filled twice in this test and targets would otherwise
        // pile up.
        chain->clearAssignTargets();
        chain->addAssignTarget ("NO ASSIGN", 0, 0);
        for (int j = 0; j < 3; ++j)
            chain->addAssignTarget ("NONE", j + 1, 0);
        chain->addAssignTarget ("TAP TEMPO", 4, 0);
        chain->addAssignTarget ("BYP-MUTE", 5, 0);
    };
    // The place in the list is the new entry, the value the old one. Old entry 0 stands at place
    // 1, so a foot switch on unit 1 must follow it to unit 2.
    juce::Array<int> order { 2, 0, 1 };     // the old unit 1 (entry 0) is now unit 2

    fill();
    buffer->setCellLocked (3, 0, 4);        // TAP TEMPO
    // Code 4 lies above the unit numbers 1 to 3, so the assignment does not move with a unit: the
    // six targets stay and nothing is stored.
    chain->retargetAssignAfterReorder (order, 0, 2, 3);
    EXPECT_EQ (chain->getAssignTexts().size(), 6);
    EXPECT_TRUE (chain->stored.isEmpty());
    EXPECT_EQ (buffer->getCell (3, 0), 4);

    fill();
    buffer->setCellLocked (3, 0, 1);
    buffer->setCellLocked (3, 1, 0);
    chain->retargetAssignAfterReorder (order, 0, 2, 3);
    EXPECT_EQ (chain->getAssignTexts()[0], "NO ASSIGN");
    EXPECT_TRUE (chain->getAssignTexts().contains ("TAP TEMPO"));
    ASSERT_EQ (chain->stored.size(), 1);
    // The stored choice is one higher than the index into the module list, so one is taken off
    // before looking up the module.
    const int target = chain->stored[0] - 1;
    EXPECT_EQ (chain->getAssignModules()[target], 2);
}

TEST_F (ChainModel, ShortNameNoneBecomesThruAndCapitalNoneStays)
{
    // The R4 family stores catalogue indexes in the effect cell: a small catalogue of its own.
    auto* loader = getModuleNameLoader (kModelR4Ko);
    ASSERT_NE (loader, nullptr);
    // The loader is obtained by model and not owned by this test, so its units are saved here and
    // put back at the end; other tests would otherwise see this small catalogue.
    const auto saved = loader->units;
    SE_ModuleInfosNode node;
    // The first two names differ in case alone, which shows that the comparison with "None" is
    // case-sensitive.
    node.displayNames = { "None", "NONE", "Delay" };
    loader->units = { node };

    juce::String out;
    // The cell holds an index into displayNames. Row 5 lies outside this chain's three units, so
    // the name is read from the buffer and not from a unit.
    buffer->setCellLocked (5, 1, 0);
    chain->getEffectShortName (out, 5, (int) kModelR4Ko);
    EXPECT_EQ (out, "THRU");
    buffer->setCellLocked (5, 1, 1);
    chain->getEffectShortName (out, 5, (int) kModelR4Ko);
    EXPECT_EQ (out, "NONE");
    buffer->setCellLocked (5, 1, 2);
    chain->getEffectShortName (out, 5, (int) kModelR4Ko);
    EXPECT_EQ (out, "Delay");
    loader->units = saved;
}
} // namespace
