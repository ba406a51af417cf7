// The R6, L6, R6v2 and R6Q chains against emulated pedals: rebuilds with the two assignment
// units, the foot-switch and pedal menus and what their choices write (and send), the pedal range
// following its target, received changes, the firmware rule, type changes, reorders and codes
// from outside the tables.
#include "core_controller/CommandsFixture.h"
#include "editor/ChainTestSupport.h"

#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "base/ArchiveReader.h"
#include "editor/FloorThreadR6.h"
#include "editor/FloorThreadR6v2.h"
#include "editor/FloorThreadRedrawListener.h"
#include "editor/FxChainL6.h"
#include "editor/FxChainR6.h"
#include "editor/FxChainR6v2.h"
#include "editor/MenuItemList.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"
#include "FloorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace
{
using namespace T913;
using namespace tpcontroller;

// Stands in for the window side of a chain: it answers the order question from a plain flag and
// keeps each mask it is handed, so a test can check both the value and the number of calls.
struct Host : FxChainR6Host
{
    bool isChainOrderReversed() override                    { return reversed; }
    void setBlockedUnitsMask (int mask) override
    {
        masks.add (mask);
        // Most tests run without a drawing thread, so the mask is passed on only when one has been
        // set; the recorded copy is kept either way.
        if (thread != nullptr)
            thread->setHighlightMask ((juce::uint32) mask);
    }
    bool reversed = false;
    juce::Array<int> masks;
    // Not owned. The rebuild test points it at a thread that lives in its own body, so it must be
    // set before the rebuild whose mask should arrive there.
    FloorThread* thread = nullptr;
};

struct RecordingListener : FloorThreadRedrawListener
{
    void requestFullRedraw() override                       { ++full; }
    // Requests are kept in order, with repeats and null units included, so a test can tell "asked
    // for a unit that does not exist" from "asked for nothing".
    void requestUnitRedraw (TypeUI* unit) override          { units.add (unit); }
    int full = 0;
    juce::Array<TypeUI*> units;
};

// Device effect numbers of the emulated patches' units.
constexpr int r6StepFilter = 34, r6Chorus = 18, r6Delay = 26, r6RackComp = 2, r6BritAmp = 40;
// Effect numbers belong to one model family and cannot be exchanged: the delay is 26 on the R6, 16
// on the L6 and 31 on the R6v2 and R6Q.
constexpr int l6Comp = 1, l6Chorus = 12, l6Delay = 16;
constexpr int v2Comp = 1, v2Chorus = 21, v2Delay = 31;

// Common ground for the tests below. The usual order is startModel(), setUnits(), extra assignment
// cells through setCellLocked(), then rebuild(). The chain reads the cells while it rebuilds, so a
// cell written later is not yet reflected in its units.
class R6Family : public CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        timeouts->chainReadyMs = 50;
        const auto from = juce::File (TP_BUILD_INSTALL_DIR).getChildFile ("resources");
        for (auto folder : { "R6", "L6", "R6Q" })
            ASSERT_TRUE (from.getChildFile (folder).copyDirectoryTo (install.getChildFile ("resources").getChildFile (folder)));
        // Must follow the copy loop, because it rewrites the R6Q delay inside the test's own
        // install folder and leaves the built resources as they were.
        giveR6qDelayTwoRealTimeParams();
        AppPaths::resetInstallFolderCache();
    }

    void TearDown() override
    {
        // The chain holds plain pointers to the controller and the host, so it goes before the
        // base class takes its own objects down.
        chain.reset();
        CommandsFixture::TearDown();
    }

    /** The R6Q delay's layout, unpacked beside the archives, with its time (parameter 2) also a
        real-time parameter: the delay then offers parameters 2 and 5 to the pedal. */
    void giveR6qDelayTwoRealTimeParams()
    {
        const auto archive = install.getChildFile ("resources/R6Q/R6Q_Delay.yrc");
        juce::MemoryBlock block;
        // The member is read into memory first, since the archive is deleted further down and its
        // path is then used for a folder.
        ASSERT_TRUE (ArchiveReader::readMember (archive, { "EfxType.xml" }, block).wasOk());
        auto root = juce::parseXML (block.toString());
        ASSERT_NE (root, nullptr);
        bool found = false;
        // A std::function rather than a plain lambda, because the walk calls itself for each child
        // element.
        std::function<void (juce::XmlElement&)> walk = [&] (juce::XmlElement& e)
        {
            // Only the first matching control in document order is marked; once found is set, the
            // rest of the walk changes nothing. The element added here has another tag, so
            // visiting it afterwards has no effect.
            if (! found && e.hasTagName ("Ctrl") && e.getIntAttribute ("prm", -1) == 2)
            {
                e.createNewChildElement ("PrmRTM")->addTextElement ("1");
                found = true;
            }
            for (auto* c : e.getChildIterator())
                walk (*c);
        };
        walk (*root);
        ASSERT_TRUE (found);
        // A file and a folder cannot share one path, so the archive has to be gone before a folder
        // named R6Q_Delay.yrc can be created in its place.
        ASSERT_TRUE (archive.deleteFile());
        ASSERT_TRUE (archive.createDirectory().wasOk());
        ASSERT_TRUE (archive.getChildFile ("EfxType.xml").replaceWithText (root->toString()));
    }

    // Brings up one emulated pedal and the chain class that fits it. An empty firmware text keeps
    // the emulated pedal's own version. Call it before any helper that uses buffer or chain, as
    // both are null until then.
    void startModel (const juce::String& model, const juce::String& firmware = {})
    {
        auto* p = addPedal (model);
        ASSERT_NE (p, nullptr);
        // Set before start(), so that the pedal already carries this version when the controller
        // first meets it.
        if (firmware.isNotEmpty())
            p->setFirmwareVersion (firmware);
        start();
        settle();
        modelName = model;
        // R6v2 and R6Q both end in the last branch, as they share one chain class. That class
        // takes the host first and the controller second, the reverse of the other two.
        if (model == "R6")        chain = std::make_unique<FxChainR6> (controller.get(), &host);
        else if (model == "L6")   chain = std::make_unique<FxChainL6> (controller.get(), &host);
        else                      chain = std::make_unique<FxChainR6v2> (&host, controller.get());
        buffer = chain->currentEditBuf();
        ASSERT_NE (buffer, nullptr);
        pm = chain->getPatchModule();
        chain->setRedrawListener (&listener);
    }

    /** The model's three (R6v2: six) units; the R6 and L6 with a step filter (or comp), a
        chorus and a delay; the R6v2 comp, chorus, delay, then three more comps. */
    void setUnits()
    {
        const bool v2 = chain->getUnitCount() == 6;
        const bool l6 = modelName == "L6";
        // One row per model, picked by condition. Six units give 31, 21, 1, 1, 1, 1 (delay,
        // chorus, four comps), the L6 gives 1, 12, 16 and the R6 gives 34, 18, 26. Chains with
        // three units never read the last three values.
        const int effects[] = { l6 ? l6Comp : v2 ? v2Delay : r6StepFilter, l6 ? l6Chorus : v2 ? v2Chorus : r6Chorus,
                                l6 ? l6Delay : v2 ? v2Comp : r6Delay, v2Comp, v2Comp, v2Comp };
        for (int u = 0; u < chain->getUnitCount(); ++u)
        {
            buffer->setCellLocked (u, 0, 1);
            buffer->setCellLocked (u, 1, effects[u]);
        }
    }

    // A rebuild itself sends frames to the pedal. Clearing the log afterwards means that
    // paramFrames() and sentEditBufRequest() report only what the test does next. A test that
    // wants the rebuild's own frames calls chain->rebuild() directly.
    void rebuild()
    {
        chain->rebuild();
        pedal (0).getFrameLog().clear();
    }

    // Menus and choices work with positions while getItem() takes an entry index, so the position
    // is translated first.
    TypeUI* unitAt (int position)       { return chain->getItem (chain->entryOfPosition (position)); }
    TypeUI* pedalUnit()                 { return unitAt (chain->getPedalUnitPosition()); }
    TypeUI* footSwitchUnit()            { return unitAt (chain->getFootSwitchPosition()); }

    juce::Array<MenuItemEntry> menuOf (int position)
    {
        juce::PopupMenu menu;
        chain->buildMenu (menu, position);
        return listMenuItems (menu);
    }

    /** As the unit's menu does when item `id` is chosen. */
    bool choose (int position, int id)  { return chain->applyChoice (position, id - 1); }

    // Keeps just the parameter changes from the log, so tests can compare the whole list and
    // notice an extra or a missing frame even when other commands were sent in between.
    juce::StringArray paramFrames()
    {
        return tpeditor::paramChangeLines (sentTo (pedal (0)));
    }

    // Looks for the request anywhere in the log, because other frames may stand before or after
    // it.
    bool sentEditBufRequest()
    {
        return sentTo (pedal (0)).contains (frameLine (makeCommandFrame (pedal (0).getModelId(), SysEx::kRequestEditBuf)));
    }

    // Builds the expected frame with the connected pedal's own model id, so the same expectation
    // works for each model.
    juce::String frameOf (int module, int param, int value)
    {
        return frameLine (makeParamChangeFrame (pedal (0).getModelId(), module, param, value));
    }

    /** A cell of the current buffer, read under its lock: a dump the pedal sent may be arriving. */
    int cellOf (int module, int param)
    {
        const juce::ScopedLock hold (buffer->lock);
        return buffer->getCell (module, param);
    }

    void expectPedalCell (int module, int param)
    {
        // The pedal handles frames on its own time. Without this wait, of at most two seconds, the
        // comparison could read its buffer before the last edit has arrived.
        pedal (0).waitUntilIdle (2000);
        EXPECT_EQ (pedal (0).getEditBuf().getCell (module, param), cellOf (module, param))
            << "cell (" << module << ", " << param << ")";
    }

    Host host;
    RecordingListener listener;
    std::unique_ptr<FxChainR6> chain;
    EditBuf* buffer = nullptr;
    juce::String modelName;
    // Module that holds both assignments: 3 with three units, 6 with six, which is the first
    // module after the units.
    int pm = 3;
};

//==============================================================================
struct ModelCase
{
    const char* model;
    // All five follow from the unit count n: the foot switch sits at position n, the pedal at n +
    // 1, there are n + 2 modules and the end position is n + 4. For n = 6 that gives 6, 7, 8 and
    // 10.
    int units, footSwitch, pedal, modules, end;
    const char* fsType;     // with the foot switch on the last unit
    const char* pedalType;  // with the pedal on output volume
};

// GoogleTest calls this when it prints the parameter of a case; without it the struct would appear
// as raw bytes.
void PrintTo (const ModelCase& c, std::ostream* os) { *os << c.model; }

class Rebuilds : public R6Family, public ::testing::WithParamInterface<ModelCase> {};

TEST_P (Rebuilds, GiveEffectAndAssignmentUnitsTheirRolesAndTheMaskToTheDrawingThread)
{
    const auto& c = GetParam();
    startModel (c.model);
    tpeditor::FakeFloorEditor floorEditor (800, 143);
    std::unique_ptr<FloorThread> thread;
    if (c.units == 6)
        thread = std::make_unique<FloorThreadR6v2> (&floorEditor, chain.get());
    else
        thread = std::make_unique<FloorThreadR6> (&floorEditor, chain.get());
    // Has to come before the rebuild, since the host hands the mask on at the moment the chain
    // reports it.
    host.thread = thread.get();

    setUnits();
    // Target modules are counted from 1, so the unit count itself names the last unit, and 0 is
    // left for no assignment.
    buffer->setCellLocked (pm, 1, c.units);                // the last unit's first parameter
    buffer->setCellLocked (pm, 2, 0);
    buffer->setCellLocked (pm, 3, c.units == 6 ? 0x90 : 5); // output volume
    // One bit per unit, lowest bit first: 0b101 blocks the first and the third.
    buffer->setCellLocked (pm, 6, 0b101);
    // The log is cleared before the rebuild, and the chain is called directly, because the
    // fixture's rebuild() would wipe the very frame that is looked for next.
    pedal (0).getFrameLog().clear();
    chain->rebuild();
    EXPECT_TRUE (sentTo (pedal (0)).contains (frameLine (makeCommandFrame (pedal (0).getModelId(), SysEx::kChainRebuild))));

    EXPECT_EQ (chain->getModuleInfoCount(), c.modules);
    EXPECT_EQ (chain->getEndPosition(), c.end);
    ASSERT_EQ (chain->getCount(), c.modules);
    for (int u = 0; u < c.units; ++u)
    {
        ASSERT_NE (chain->getItem (u), nullptr) << u;
        EXPECT_EQ (chain->getItem (u)->getRole(), 0);
    }
    ASSERT_NE (footSwitchUnit(), nullptr);
    ASSERT_NE (pedalUnit(), nullptr);
    EXPECT_EQ (chain->entryOfPosition (c.footSwitch), c.footSwitch);
    // An entry past the last module has no position and yields 0, so 0 alone does not prove that
    // an entry is the first one.
    EXPECT_EQ (chain->positionOfEntry (c.pedal + 1), 0);
    EXPECT_EQ (footSwitchUnit()->getRole(), 5);
    EXPECT_EQ (pedalUnit()->getRole(), 4);
    // Even on the first rebuild the foot-switch unit shows the patch's target.
    EXPECT_EQ (footSwitchUnit()->getTypeName(), c.fsType);
    EXPECT_EQ (pedalUnit()->getTypeName(), c.pedalType);
    EXPECT_EQ (pedalUnit()->getLibrary()->getParamMax (5), 100);

    // Exactly one report per rebuild, not one per unit.
    ASSERT_EQ (host.masks.size(), 1);
    EXPECT_EQ (host.masks[0], 0b101);
    EXPECT_EQ (thread->getHighlightMask(), 0b101u);

    // The target list was built from these units and ends with the two closing targets.
    EXPECT_EQ (chain->getAssignTexts()[0], "NO ASSIGN");
    EXPECT_EQ (chain->getAssignTexts()[chain->getAssignTexts().size() - 1], "BYP-MUTE");
    // The closing targets take the two module numbers after the units: 4 and 5 with three units, 7
    // and 8 with six.
    EXPECT_EQ (chain->getAssignModules().getLast(), c.units + 2);
}

// R6v2 expects R6Q type names because both models take their layouts from the R6Q folder.
INSTANTIATE_TEST_SUITE_P (Models, Rebuilds, ::testing::Values (
    ModelCase { "R6", 3, 3, 4, 5, 7, "R6_FsEffect3", "R6_PdlOutputVol" },
    ModelCase { "L6", 3, 3, 4, 5, 7, "L6_FsEffect3", "L6_PdlOutputVol" },
    ModelCase { "R6v2", 6, 6, 7, 8, 10, "R6Q_FsEffect6", "R6Q_PdlOutputVol" },
    ModelCase { "R6Q", 6, 6, 7, 8, 10, "R6Q_FsEffect6", "R6Q_PdlOutputVol" }),
    [] (const auto& info) { return std::string (info.param.model); });

TEST_F (R6Family, TheR6v2PositionTableIsTheIdentityAndRebuildsWithoutADeviceStayEmpty)
{
    // Without a controller there is no edit buffer, so the position table has to be set up by hand
    // here before it can be queried.
    FxChainR6v2 alone (&host, nullptr);
    alone.initPositionTable();
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ (alone.entryOfPosition (p), p);
    // A position outside the table gives -1, unlike an entry outside the chain, which gives
    // position 0.
    EXPECT_EQ (alone.entryOfPosition (8), -1);
    alone.rebuild();
    EXPECT_EQ (alone.getCount(), 0);
    EXPECT_TRUE (host.masks.isEmpty());
    EXPECT_FALSE (alone.checkFirmwareAssign() == false);
    FxChainR6 r6 (nullptr, nullptr);
    EXPECT_EQ (r6.pedalTargetUnit(), 0);
    EXPECT_TRUE (r6.checkFirmwareAssign());   // no firmware text: not "1.00"
}

//==============================================================================
/** The R6v2 and the R6Q share one chain. */
class R6v2Family : public R6Family, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P (Models, R6v2Family, ::testing::Values ("R6v2", "R6Q"),
                          [] (const auto& info) { return std::string (info.param); });

TEST_F (R6Family, R6FootSwitchMenuListsTheUnitsAsShownAndTicksTheAssignment)
{
    startModel ("R6");
    setUnits();
    buffer->setCellLocked (3, 1, 3);     // the delay's Hold
    buffer->setCellLocked (3, 2, 0);
    rebuild();

    auto items = menuOf (3);
    const juce::StringArray texts { "NO ASSIGN", "EFFECT1:Rate", "EFFECT2:NONE", "EFFECT3:Hold", "TAP TEMPO", "BYPASS/MUTE" };
    ASSERT_EQ (items.size(), texts.size());
    for (int i = 0; i < items.size(); ++i)
    {
        // NO ASSIGN is choice 1 and a menu id is the choice plus 1, so ids start at 2. The third
        // effect, at index 3, therefore has choice 4 and id 5.
        EXPECT_EQ (items[i].id, i + 2);
        EXPECT_EQ (items[i].text, texts[i]);
        EXPECT_TRUE (items[i].enabled);
        EXPECT_EQ (items[i].ticked, i == 3) << texts[i];
    }
    // Module number and list index agree here only because each unit contributes exactly one
    // entry; a unit with two assignable parameters would shift the later ones.
    EXPECT_EQ (chain->getAssignModules(), juce::Array<int> ({ 0, 1, 2, 3, 4, 5 }));

    // TAP TEMPO: module 4 and parameter 0, sent to the pedal as (3, 6) and (3, 7).
    int a = -1, b = -1;
    // The first argument counts units from 1, so 4 means the foot-switch unit at position 3. The
    // values are taken before the choice, while the old assignment is still in the cells, and are
    // handed to sendAssignValues() afterwards.
    chain->getAssignValues (4, a, b);
    EXPECT_EQ (a, 3);
    EXPECT_FALSE (chain->isCurrentChoice (5, 3, buffer));
    EXPECT_TRUE (chain->isCurrentChoice (4, 3, buffer));
    // Id 6 becomes choice 5, which is list index 4, TAP TEMPO. applyChoice() changes only the
    // local buffer and units; the pedal hears of it through sendAssignValues().
    ASSERT_TRUE (choose (3, 6));
    EXPECT_EQ (buffer->getCell (3, 1), 4);
    EXPECT_EQ (buffer->getCell (3, 2), 0);
    EXPECT_EQ (footSwitchUnit()->getTypeName(), "R6_FsTapTempo");
    chain->sendAssignValues (4, a, b);
    EXPECT_EQ (paramFrames(), juce::StringArray (frameOf (3, 6, 4), frameOf (3, 7, 0)));
    expectPedalCell (3, 1);
    expectPedalCell (3, 2);
    EXPECT_FALSE (choose (3, 6));        // already the assignment
}

TEST_F (R6Family, R6ReversedMenuNamesTheLastUnitFirstAndStoresItsDeviceNumber)
{
    startModel ("R6");
    // Set before the rebuild, so that units, target list and menus are all built for the same
    // direction.
    host.reversed = true;
    setUnits();
    rebuild();

    auto items = menuOf (3);
    ASSERT_GE (items.size(), 4);
    EXPECT_EQ (items[1].text, "EFFECT1:Hold");      // entry 2, shown first
    EXPECT_EQ (items[3].text, "EFFECT3:Rate");
    // Shown number and stored number mirror each other: with three units, EFFECT1 on screen is
    // stored as 4 - 1 = 3. The tick must map back the other way, from stored 3 to item 1.
    ASSERT_TRUE (choose (3, items[1].id));
    EXPECT_EQ (buffer->getCell (3, 1), 3);
    EXPECT_EQ (chain->GetMenuTickItem (3), 1);
    EXPECT_TRUE (menuOf (3)[1].ticked);

    chain->sendAssignValues (4, 0, 0);
    EXPECT_EQ (paramFrames(), juce::StringArray (frameOf (3, 6, 3), frameOf (3, 7, 0)));
    expectPedalCell (3, 1);

    // The pedal menu counts as shown too: EFFECT1 is the delay's Mix, stored as code 3.
    auto pedalItems = menuOf (4);
    EXPECT_EQ (pedalItems[1].text, "EFFECT1:Mix");
    ASSERT_TRUE (choose (4, pedalItems[1].id));
    EXPECT_EQ (buffer->getCell (3, 3), 3);
    // The stored code 3 is device unit index 2, and mirrored over three units that is 2 - 2 = 0,
    // the index as shown.
    EXPECT_EQ (chain->pedalTargetUnit(), 0);
    EXPECT_EQ (chain->mirrorIfReversed (0), 2);
}

TEST_F (R6Family, AMissingUnitEndsTheFootSwitchMenuWithoutTheClosingItems)
{
    startModel ("R6");
    setUnits();
    rebuild();
    // Entries without units, as layouts that did not load leave them.
    FxChainR6 empty (controller.get(), &host);
    // Fills the chain with three empty entries, which gives it the length of a loaded chain
    // without any unit in it.
    empty.padTo (3);
    juce::PopupMenu menu;
    empty.buildMenu (menu, 3);
    auto items = listMenuItems (menu);
    // The foot-switch list stops at the first missing unit, so the two closing items are not
    // reached either. The pedal menu below behaves differently and goes on.
    ASSERT_EQ (items.size(), 1);
    EXPECT_EQ (items[0].text, "NO ASSIGN");
    empty.rebuildAssignTargets();
    EXPECT_EQ (empty.getAssignTexts(), juce::StringArray ("NO ASSIGN"));

    // The pedal menu names a missing unit's parameter NONE and keeps its closing items.
    juce::PopupMenu pedalMenu;
    empty.buildMenu (pedalMenu, 4);
    auto pedalItems = listMenuItems (pedalMenu);
    ASSERT_EQ (pedalItems.size(), 6);
    EXPECT_EQ (pedalItems[1].text, "EFFECT1:NONE");
}

TEST_P (R6v2Family, R6v2FootSwitchMenuNamesUnitsWithShortNamesAndClosesWithCodes7And8)
{
    startModel (GetParam());
    setUnits();
    buffer->setCellLocked (6, 1, 1);     // the delay's Hold
    buffer->setCellLocked (6, 2, 0);
    rebuild();

    auto items = menuOf (6);
    // NO ASSIGN, one entry for each of the six units, then the two closing items. A unit without
    // an assignable parameter still takes a line, named NONE.
    ASSERT_EQ (items.size(), 1 + 6 + 2);
    EXPECT_EQ (items[0].text, "NO ASSIGN");
    EXPECT_EQ (items[1].text, "EFFECT1(Delay):Hold");
    EXPECT_EQ (items[2].text, "EFFECT2(Chorus):NONE");
    EXPECT_EQ (items[3].text, "EFFECT3(Comp):NONE");
    EXPECT_TRUE (items[1].ticked);
    EXPECT_EQ (items[7].text, "TAP TEMPO");
    EXPECT_EQ (items[8].text, "BYPASS/MUTE");
    EXPECT_EQ (chain->getAssignModules()[7], 7);
    EXPECT_EQ (chain->getAssignModules()[8], 8);

    ASSERT_TRUE (choose (6, items[8].id));
    EXPECT_EQ (buffer->getCell (6, 1), 8);
    EXPECT_EQ (chain->GetMenuTickItem (6), 8);
    chain->sendAssignValues (7, 1, 0);
    // The assignment lives in cells (6, 1) and (6, 2) but travels as parameters 6 and 7, so both
    // the frames and the pedal's resulting cells are checked.
    EXPECT_EQ (paramFrames(), juce::StringArray (frameOf (6, 6, 8), frameOf (6, 7, 0)));
    expectPedalCell (6, 1);
    expectPedalCell (6, 2);

    ASSERT_TRUE (choose (6, items[7].id));
    EXPECT_EQ (buffer->getCell (6, 1), 7);
    EXPECT_EQ (footSwitchUnit()->getTypeName(), "R6Q_FsTapTempo");
}

//==============================================================================
struct PedalMenuCase
{
    const char* model;
    juce::StringArray texts;
};

void PrintTo (const PedalMenuCase& c, std::ostream* os) { *os << c.model; }

class PedalMenus : public R6Family, public ::testing::WithParamInterface<PedalMenuCase> {};

TEST_P (PedalMenus, ListTheFirstRealTimeParameterOfEachUnitAndStoreTheCode)
{
    const auto& c = GetParam();
    startModel (c.model);
    setUnits();
    // Code 1 is the first effect. It differs from 0, the first code stored by the loop below, so
    // each pass of the loop is a real change.
    buffer->setCellLocked (3, 3, 1);
    rebuild();

    auto items = menuOf (4);
    ASSERT_EQ (items.size(), c.texts.size());
    for (int i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].id, i + 2);
        EXPECT_EQ (items[i].text, c.texts[i]);
        EXPECT_EQ (items[i].ticked, i == 1);
    }
    EXPECT_TRUE (chain->isCurrentChoice (2, 4, buffer));

    // Every code lands in grid[3][3]; the unit codes take their unit's range.
    for (int i = 0; i < items.size(); ++i)
    {
        chain->applyChoice (4, items[i].id - 1);
        // On these two models the stored code equals the list index, so id 2 gives code 0 and id 7
        // gives code 5.
        EXPECT_EQ (buffer->getCell (3, 3), i);
        EXPECT_TRUE (chain->isCurrentChoice (items[i].id - 1, 4, buffer));
        EXPECT_EQ (chain->GetMenuTickItem (4), i);
    }
    // Choice 3 is list index 2. The loop ended on the last item of the menu, so this is a change,
    // and the range has to be taken from the chorus anew.
    chain->applyChoice (4, 3);            // EFFECT2: the chorus's depth
    EXPECT_EQ (buffer->getCell (3, 4), 0);
    EXPECT_EQ (buffer->getCell (3, 5), 100);
    EXPECT_EQ (pedalUnit()->getLibrary()->getParamMax (4), chain->getItem (1)->getLibrary()->getParamMax (2));
    EXPECT_EQ (chain->pedalTargetUnit(), 1);
}

INSTANTIATE_TEST_SUITE_P (Models, PedalMenus, ::testing::Values (
    PedalMenuCase { "R6", { "NO ASSIGN", "EFFECT1:Rate", "EFFECT2:Depth", "EFFECT3:Mix", "INPUT VOLUME", "OUTPUT VOLUME" } },
    PedalMenuCase { "L6", { "NO ASSIGN", "EFFECT1:Sense", "EFFECT2:Depth", "EFFECT3:Mix", "INPUT VOLUME", "OUTPUT VOLUME",
                            "BALANCE" } }),
    [] (const auto& info) { return std::string (info.param.model); });

TEST_F (R6Family, L6BalanceWrites6And0And100AndGivesThePedalThatRange)
{
    startModel ("L6");
    setUnits();
    buffer->setCellLocked (3, 3, 2);
    // A value that is neither end of the new range, so the 100 expected later must have been
    // written by the choice.
    buffer->setCellLocked (3, 5, 37);
    rebuild();
    auto items = menuOf (4);
    ASSERT_EQ (items.getLast().text, "BALANCE");
    ASSERT_EQ (items.getLast().id, 8);
    int a = 0, b = 0;
    chain->getAssignValues (5, a, b);
    ASSERT_TRUE (choose (4, 8));
    EXPECT_EQ (buffer->getCell (3, 3), 6);
    EXPECT_EQ (buffer->getCell (3, 4), 0);
    EXPECT_EQ (buffer->getCell (3, 5), 100);
    EXPECT_EQ (pedalUnit()->getTypeName(), "L6_PdlBalance");
    EXPECT_EQ (pedalUnit()->getLibrary()->getParamMax (4), 100);
    EXPECT_EQ (pedalUnit()->getLibrary()->getParamMax (5), 100);
    EXPECT_EQ (pedalUnit()->getLibrary()->getParamStep (5, true), 100);
    chain->sendAssignValues (5, a, b);
    // Only the code is sent. The minimum and maximum are written locally and produce no frames of
    // their own here.
    EXPECT_EQ (paramFrames(), juce::StringArray (frameOf (3, 3, 6)));
    expectPedalCell (3, 3);
}

TEST_P (R6v2Family, R6v2PedalMenuListsEveryRealTimeParameterWithItsCode)
{
    startModel (GetParam());
    setUnits();
    // The code packs unit and parameter into one byte: the upper four bits are the unit counted
    // from 1, the lower four the parameter. 0x15 is unit 1, parameter 5.
    buffer->setCellLocked (6, 3, 0x15);
    rebuild();

    auto items = menuOf (7);
    // Guards the fixed indexes up to 5 used below. The total stays open because the number of
    // entries depends on how many real-time parameters the other layouts declare.
    ASSERT_GE (items.size(), 6);
    EXPECT_EQ (items[0].text, "NO ASSIGN");
    EXPECT_EQ (items[1].text, "AUTO ASSIGN");
    EXPECT_EQ (items[2].text, "INPUT VOLUME");
    EXPECT_EQ (items[3].text, "EFFECT1(Delay):Time");
    EXPECT_EQ (items[4].text, "EFFECT1(Delay):Mix");
    EXPECT_TRUE (items[5].text.startsWith ("EFFECT2(Chorus):")) << items[5].text;
    EXPECT_EQ (items.getLast().text, "OUTPUT VOLUME");
    EXPECT_TRUE (items[4].ticked);
    EXPECT_FALSE (items[3].ticked);
    // Codes are not consecutive on this model, so the chain keeps them in a list parallel to the
    // menu, and both must have the same length. The cast is needed because the fixture holds the
    // chain as its base class.
    const auto& codes = static_cast<FxChainR6v2&> (*chain).getMenuCodes();
    ASSERT_EQ (codes.size(), items.size());
    EXPECT_EQ (codes[0], 0);
    EXPECT_EQ (codes[1], 0x70);
    EXPECT_EQ (codes[2], 0x80);
    EXPECT_EQ (codes[3], 0x12);
    EXPECT_EQ (codes[4], 0x15);
    EXPECT_EQ (codes.getLast(), 0x90);
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ (items[i].id, i + 2);

    // The delay's time: its range reaches the pedal's minimum and maximum.
    EXPECT_TRUE (chain->isCurrentChoice (items[4].id - 1, 7, buffer));
    ASSERT_TRUE (choose (7, items[3].id));
    EXPECT_EQ (buffer->getCell (6, 3), 0x12);
    // Counted from 1, as in the upper half of the code: 0x12 splits into module 1 and parameter 2.
    EXPECT_EQ (chain->getPedalTargetModule(), 1);
    EXPECT_EQ (chain->getPedalTargetParam(), 2);
    EXPECT_EQ (buffer->getCell (6, 5), chain->getItem (0)->getLibrary()->getParamMax (2));
    EXPECT_EQ (pedalUnit()->getLibrary()->getParamMax (4), chain->getItem (0)->getLibrary()->getParamMax (2));

    // AUTO ASSIGN: 0x70 and empty ranges.
    int a = 0, b = 0;
    // 8 is the pedal unit at position 7, counted from 1. As with the foot switch, the old values
    // are read before the choice replaces them.
    chain->getAssignValues (8, a, b);
    ASSERT_TRUE (choose (7, items[1].id));
    EXPECT_EQ (buffer->getCell (6, 3), 0x70);
    EXPECT_EQ (buffer->getCell (6, 4), 0);
    EXPECT_EQ (buffer->getCell (6, 5), 0);
    EXPECT_EQ (pedalUnit()->getTypeName(), "R6Q_PdlAutoAssign");
    EXPECT_EQ (pedalUnit()->getLibrary()->getParamMax (4), 0);
    EXPECT_EQ (pedalUnit()->getLibrary()->getParamMax (5), 0);
    chain->sendAssignValues (8, a, b);
    EXPECT_EQ (paramFrames(), juce::StringArray (frameOf (6, 3, 0x70)));
    expectPedalCell (6, 3);

    // A choice past the codes changes nothing but the one just past them, which clears.
    static_cast<FxChainR6v2&> (*chain).storePedalChoice (codes.size() + 1);
    EXPECT_EQ (buffer->getCell (6, 3), 0x70);
    // The argument is an index from 0, so the code count itself is one past the end and stores 0,
    // while the call before it went one further and left 0x70 in place.
    static_cast<FxChainR6v2&> (*chain).storePedalChoice (codes.size());
    EXPECT_EQ (buffer->getCell (6, 3), 0);
}

//==============================================================================
struct RangeCase
{
    const char* name;
    // Counted from 1, with 0 for no assignment, while changedUnit below counts from 0. In
    // "last_unit" code 3 and unit 2 are thus the same unit.
    int pedalCode;       // R6 device code
    int changedUnit;     // the unit whose type changes
    bool follows;        // the pedal's range follows
};

void PrintTo (const RangeCase& c, std::ostream* os) { *os << c.name; }

class PedalRanges : public R6Family, public ::testing::WithParamInterface<RangeCase> {};

TEST_P (PedalRanges, FollowATypeChangeOfTheUnitThePedalDrives)
{
    const auto& c = GetParam();
    startModel ("R6");
    setUnits();
    buffer->setCellLocked (3, 3, c.pedalCode);
    // A marker value: it survives when the pedal drives something else and is overwritten when the
    // range follows.
    buffer->setCellLocked (3, 5, 77);
    rebuild();

    // A rack compressor's threshold (0 to 50) is the new unit's first real-time parameter.
    ASSERT_TRUE (chain->applyChoice (c.changedUnit, r6RackComp));
    EXPECT_EQ (chain->getItem (c.changedUnit)->getTypeName(), "R6_RackComp");
    if (c.follows)
    {
        EXPECT_EQ (buffer->getCell (3, 4), 0);
        EXPECT_EQ (buffer->getCell (3, 5), 50);
        EXPECT_EQ (pedalUnit()->getLibrary()->getParamMax (5), 50);
        EXPECT_EQ (pedalUnit()->getLibrary()->getParamStep (5, true), 50);
    }
    else
    {
        EXPECT_EQ (buffer->getCell (3, 5), 77);
        // Even if the cell were left alone, the pedal unit could have taken on the new range; this
        // rules that out as well.
        EXPECT_NE (pedalUnit()->getLibrary()->getParamMax (5), 50);
    }
}

INSTANTIATE_TEST_SUITE_P (Targets, PedalRanges, ::testing::Values (
    RangeCase { "first_unit", 1, 0, true },
    RangeCase { "last_unit", 3, 2, true },
    RangeCase { "other_unit", 3, 1, false },
    RangeCase { "output_volume", 5, 0, false },
    RangeCase { "none", 0, 0, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (R6Family, ReversedPedalRangeFollowsTheDeviceUnit)
{
    startModel ("R6");
    host.reversed = true;
    setUnits();
    buffer->setCellLocked (3, 3, 3);      // device unit 3, shown first
    rebuild();
    // The stored code counts device units, so 3 leads to entry 2 even though that unit is shown
    // first. Mirroring it here would take the range from the wrong effect.
    EXPECT_EQ (pedalUnit()->getLibrary()->getParamMax (4), chain->getItem (2)->getLibrary()->getParamMax (5));
    ASSERT_TRUE (chain->applyChoice (2, r6RackComp));
    EXPECT_EQ (buffer->getCell (3, 5), 50);
}

//==============================================================================
TEST_F (R6Family, R6v2ReceivedChangesReachThePedalUnitOrOnlyRedraw)
{
    startModel ("R6v2");
    setUnits();
    buffer->setCellLocked (6, 3, 0x80);   // input volume: 0 to 100
    rebuild();
    // The local name hides the fixture's pedal() function, which is why the calls below go through
    // this->. Both pointers stay usable because nothing in this test rebuilds the chain.
    auto* pedal = pedalUnit();
    auto* footSwitch = footSwitchUnit();
    ASSERT_NE (pedal, nullptr);

    // The change arrives under module 6, which both assignment units share, so the parameter
    // number decides which unit it belongs to. Parameter 4 goes to the pedal unit and moves its
    // control.
    MidiRecvPrmChg four (sourceOf (this->pedal (0)), 6, 4, 33);
    chain->receiveParamChange (&four);
    EXPECT_EQ (pedal->getLibrary()->getParamStep (4, true), 33);
    ASSERT_EQ (listener.units.size(), 1);
    EXPECT_EQ (listener.units[0], pedal);

    // Kept to show that parameter 2 asks for a redraw of the foot-switch unit without moving any
    // value in it.
    const int stepBefore = footSwitch->getLibrary()->getParamStep (2, true);
    MidiRecvPrmChg two (sourceOf (this->pedal (0)), 6, 2, 1);
    chain->receiveParamChange (&two);
    ASSERT_EQ (listener.units.size(), 2);
    EXPECT_EQ (listener.units[1], footSwitch);
    EXPECT_EQ (footSwitch->getLibrary()->getParamStep (2, true), stepBefore);

    MidiRecvPrmChg effect (sourceOf (this->pedal (0)), 1, 2, 7);
    chain->receiveParamChange (&effect);
    EXPECT_EQ (chain->getItem (1)->getLibrary()->getParamStep (2, true), 7);
    MidiRecvPrmChg type (sourceOf (this->pedal (0)), 1, 1, 7);   // the effect number only redraws
    chain->receiveParamChange (&type);
    EXPECT_EQ (listener.units.size(), 4);
    // Module 40 matches no unit. The redraw is still requested, with a null unit, so a listener
    // has to cope with null.
    MidiRecvPrmChg far (sourceOf (this->pedal (0)), 40, 2, 7);
    chain->receiveParamChange (&far);
    EXPECT_EQ (listener.units.getLast(), nullptr);

    // A send of (6, 2) writes the cell (6, 0); the pedal keeps the same cell.
    ChangeRecord send { 6, 2, 1 };
    chain->sendParamChange (&send, true, true);
    EXPECT_EQ (buffer->getCell (6, 0), 1);
    EXPECT_EQ (paramFrames(), juce::StringArray (frameOf (6, 2, 1)));
    expectPedalCell (6, 0);

    // The parameter comes first and the module second. In module 6, parameters 3 and 5 lead to
    // entry 7, the pedal, and 1 leads to entry 6, the foot switch; in another module the entry is
    // the module number.
    EXPECT_EQ (chain->receiveEntryOf (3, 6), 7);
    EXPECT_EQ (chain->receiveEntryOf (5, 6), 7);
    EXPECT_EQ (chain->receiveEntryOf (1, 6), 6);
    EXPECT_EQ (chain->receiveEntryOf (2, 4), 4);
}

TEST_F (R6Family, ControlEditsBecomeRecordsOnlyForEffectAndPedalParameters)
{
    startModel ("R6v2");
    setUnits();
    buffer->setCellLocked (6, 3, 0x15);
    rebuild();
    // Builds the hit that a click on a control would give. unitNumber counts from 1, and ctrl
    // stays null when the unit has no control for the parameter, so callers check it first.
    auto hitOn = [this] (int entry, int param)
    {
        HitRecord hit;
        hit.kind = HitRecord::control;
        hit.unitPanel = chain->getItem (entry);
        hit.unitNumber = entry + 1;
        for (int i = 0; hit.unitPanel != nullptr && i < hit.unitPanel->getNumControls(); ++i)
            if (hit.unitPanel->getControl (i)->getParamIndex() == param)
                hit.ctrl = hit.unitPanel->getControl (i);
        return hit;
    };

    ChangeRecord change;
    auto pedalMax = hitOn (7, 5);
    ASSERT_NE (pedalMax.ctrl, nullptr);
    pedalMax.ctrl->setValue (20);
    ASSERT_EQ (chain->makeParamChange (&pedalMax, &change), 0);
    // Entry 7 reports module 6, because the pedal unit has no module of its own in the edit
    // buffer.
    EXPECT_EQ (change.module, 6);
    EXPECT_EQ (change.parameter, 5);
    EXPECT_EQ (change.value, 20);

    auto target = hitOn (7, 3);
    ASSERT_NE (target.ctrl, nullptr);
    target.ctrl->setValue (8);
    ASSERT_EQ (chain->makeParamChange (&target, &change), 0);
    EXPECT_EQ (change.parameter, 3);
    // The control supplies only the upper four bits. With 8 selected and 0x15 in the cell, the
    // result is 128 + 5 = 133, so parameter 5 is carried over.
    EXPECT_EQ (change.value, 8 * 16 + 5);

    auto effect = hitOn (0, 2);
    ASSERT_NE (effect.ctrl, nullptr);
    // The control still has its loaded value, so this send must produce no frame; the list below
    // holds just the one from the second send.
    chain->sendHitParamChange (&effect);
    // Picks 3, or 4 if the control is already at 3, so the value is sure to differ whatever the
    // layout's default is.
    effect.ctrl->setValue (effect.ctrl->getValue() == 3 ? 4 : 3);
    chain->sendHitParamChange (&effect);
    EXPECT_EQ (paramFrames(), juce::StringArray (frameOf (0, 2, effect.ctrl->getValue())));
    expectPedalCell (0, 2);

    HitRecord none;
    EXPECT_NE (chain->makeParamChange (&none, &change), 0);
}

//==============================================================================
TEST_F (R6Family, LayoutParametersAskAFloorRestart)
{
    for (auto* model : { "R6", "R6v2" })
    {
        SCOPED_TRACE (model);
        const int p = juce::String (model) == "R6" ? 3 : 6;
        std::unique_ptr<FxChainR6> c;
        if (p == 3) c = std::make_unique<FxChainR6> (nullptr, nullptr);
        else        c = std::make_unique<FxChainR6v2> (nullptr, nullptr);
        // Parameters 6 and 7 of the assignment module ask for a restart; the same number in an
        // effect module, checked last, does not. No pedal is needed, as the answer depends on the
        // two numbers alone.
        EXPECT_TRUE (c->asksFloorRestart (p, 6));
        EXPECT_TRUE (c->asksFloorRestart (p, 7));
        EXPECT_FALSE (c->asksFloorRestart (p, 2));
        EXPECT_FALSE (c->asksFloorRestart (p, 4));
        EXPECT_FALSE (c->asksFloorRestart (0, 6));
    }
}

struct FirmwareCase
{
    const char* name;
    const char* model;
    const char* firmware;
    // Goes into the second assignment cell, while the target module stays 1 in each case.
    int targetParam;
    bool expected;
};

void PrintTo (const FirmwareCase& c, std::ostream* os) { *os << c.name; }

class FirmwareRule : public R6Family, public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P (FirmwareRule, OnlyTheFirstFirmwareLimitsTheAssignment)
{
    const auto& c = GetParam();
    startModel (c.model, c.firmware);
    setUnits();
    buffer->setCellLocked (pm, 1, 1);
    buffer->setCellLocked (pm, 2, c.targetParam);
    rebuild();
    EXPECT_EQ (chain->checkFirmwareAssign(), c.expected);
}

// Only the R6 on version 1.00 is limited: parameter 0 is refused there, while later R6 versions
// and the other models on 1.00 accept it.
INSTANTIATE_TEST_SUITE_P (Texts, FirmwareRule, ::testing::Values (
    FirmwareCase { "r6_100_param0", "R6", "1.00", 0, false },
    FirmwareCase { "r6_100_param1_listed_once", "R6", "1.00", 1, true },
    FirmwareCase { "r6_110", "R6", "1.10", 0, true },
    FirmwareCase { "r6_200", "R6", "2.00", 0, true },
    FirmwareCase { "l6_100", "L6", "1.00", 0, true },
    FirmwareCase { "r6v2_100", "R6v2", "1.00", 0, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (R6Family, R6OnFirstFirmwareRefusesATargetListedTwice)
{
    startModel ("R6", "1.00");
    setUnits();
    buffer->setCellLocked (3, 1, 1);
    buffer->setCellLocked (3, 2, 1);
    rebuild();
    // Module 1, parameter 1 passes on this firmware while the module is listed once, as the table
    // above shows. The second entry for the same module is what turns the answer to false.
    chain->addAssignTarget ("again", 1, 1);    // the step filter's module twice in the list
    EXPECT_FALSE (chain->checkFirmwareAssign());
}

//==============================================================================
TEST_F (R6Family, ATypeChangeIsSentClearsTheBlockedWordAndAsksForTheEditBuffer)
{
    startModel ("R6");
    setUnits();
    // Blocks the second unit, the one whose type changes below, so that the cleared word can be
    // noticed.
    buffer->setCellLocked (3, 6, 0b010);
    rebuild();
    EXPECT_EQ (chain->blockedUnitsOf (*buffer), 0b010);
    // applyChoice() stores the new type locally and reloads the unit; sendTypeChange() then tells
    // the pedal, clears the blocked word and asks for the edit buffer.
    ASSERT_TRUE (chain->applyChoice (1, r6Delay));
    chain->sendTypeChange (1, r6Delay);
    // Read under the lock, because the pedal's answer to the request may be writing to the buffer
    // at this moment.
    EXPECT_EQ (cellOf (3, 6), 0);
    const auto sent = sentTo (pedal (0));
    EXPECT_TRUE (sent.contains (frameOf (1, 1, r6Delay)));
    EXPECT_TRUE (sentEditBufRequest());
    expectPedalCell (1, 1);
}

TEST_F (R6Family, ATypeThePedalsFirmwareCannotPlayIsNotFollowedByARequest)
{
    startModel ("R6", "1.00");
    setUnits();
    rebuild();
    ASSERT_TRUE (chain->applyChoice (0, r6BritAmp));
    chain->sendTypeChange (0, r6BritAmp);
    // The type itself is still sent. Only the request for the edit buffer that normally follows is
    // left out.
    EXPECT_TRUE (sentTo (pedal (0)).contains (frameOf (0, 1, r6BritAmp)));
    EXPECT_FALSE (sentEditBufRequest());
}

TEST_F (R6Family, R6v2AfterEditOfThePedalUnitAsksForTheEditBuffer)
{
    startModel ("R6v2");
    setUnits();
    rebuild();
    chain->afterEdit (7);
    // The argument counts units from 1: 7 is the foot switch at position 6 and asks for nothing, 8
    // is the pedal at position 7.
    EXPECT_FALSE (sentEditBufRequest());
    chain->afterEdit (8);
    EXPECT_TRUE (sentEditBufRequest());
}

//==============================================================================
struct CodeCase
{
    const char* name;
    const char* model;
    int code;
};

void PrintTo (const CodeCase& c, std::ostream* os) { *os << c.name; }

class OutOfTableCodes : public R6Family, public ::testing::WithParamInterface<CodeCase> {};

TEST_P (OutOfTableCodes, ReadAsNoAssignment)
{
    const auto& c = GetParam();
    startModel (c.model);
    setUnits();
    const int cell = chain->getUnitCount() == 6 ? 6 : 3;
    buffer->setCellLocked (cell, 3, c.code);
    // A marker that must outlive both the rebuild with an unknown code and the later type change.
    buffer->setCellLocked (cell, 5, 60);
    rebuild();

    // 0 is also the index of the first unit, so this alone does not show that nothing is assigned;
    // the ticks, the type name and the empty range below settle it.
    EXPECT_EQ (chain->pedalTargetUnit(), 0);
    auto items = menuOf (chain->getPedalUnitPosition());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ (items[i].ticked, i == 0) << items[i].text;
    if (cell == 3)
    {
        EXPECT_EQ (chain->mapPedalCode (c.code), 0);
        EXPECT_EQ (chain->GetMenuTickItem (4), 0);
    }
    // The pedal unit shows no assignment, with empty ranges; a type change elsewhere leaves
    // the pedal's cells alone.
    ASSERT_NE (pedalUnit(), nullptr);
    EXPECT_TRUE (pedalUnit()->getTypeName().endsWith ("PdlNoAssign"));
    EXPECT_EQ (pedalUnit()->getLibrary()->getParamMax (5), 0);
    // Changes the first unit on purpose: code that took the 0 above for a real target would now
    // reset the pedal's range and lose the 60.
    ASSERT_TRUE (chain->applyChoice (0, chain->getUnitCount() == 6 ? v2Chorus : r6Chorus));
    EXPECT_EQ (buffer->getCell (cell, 5), 60);
}

// Each code lies just or far outside its model's list. Code 6 is BALANCE on the L6 but unknown on
// the R6, and 0xC3 and 0xF1 name units 12 and 15 where the chain has six.
INSTANTIATE_TEST_SUITE_P (Codes, OutOfTableCodes, ::testing::Values (
    CodeCase { "r6_balance_code", "R6", 6 },
    CodeCase { "r6_large", "R6", 200 },
    CodeCase { "r6_negative", "R6", -3 },
    CodeCase { "l6_past_balance", "L6", 7 },
    CodeCase { "r6v2_target_12", "R6v2", 0xC3 },
    CodeCase { "r6v2_target_15", "R6v2", 0xF1 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (R6Family, AThreeUnitReorderCarriesBothAssignmentsWithTheirUnits)
{
    startModel ("R6");
    setUnits();
    buffer->setCellLocked (3, 1, 1);      // the step filter's Rate
    buffer->setCellLocked (3, 2, 0);
    buffer->setCellLocked (3, 3, 3);      // the delay's Mix
    rebuild();

    // The delay to the front: new order 2, 0, 1.
    chain->swapUnitRows (1, 2);
    // The first swap gives filter, delay, chorus and the second gives delay, filter, chorus. Only
    // the units' rows move; the assignments still hold the old numbers until they are retargeted.
    chain->swapUnitRows (0, 1);
    EXPECT_EQ (buffer->getCell (0, 1), r6Delay);
    // The arguments list, for each new place, the old index now standing there. Old unit 0 is
    // found at place 1, so the foot switch goes from 1 to 2; old unit 2 is at place 0, so the
    // pedal goes from 3 to 1.
    chain->retargetAssignAfterMove (2, 0, 1);
    chain->retargetPedalAfterMove (2, 0, 1);
    EXPECT_EQ (buffer->getCell (3, 1), 2);
    EXPECT_EQ (buffer->getCell (3, 2), 0);
    EXPECT_EQ (buffer->getCell (3, 3), 1);
    chain->rebuild();
    EXPECT_EQ (chain->getItem (0)->getTypeName(), "R6_Delay");
    EXPECT_EQ (footSwitchUnit()->getTypeName(), "R6_FsEffect2");
    EXPECT_EQ (pedalUnit()->getTypeName(), "R6_PdlEffect1");
}

TEST_F (R6Family, MovingUnitTwoToTheFrontReappliesItsAssignmentWithModule1)
{
    startModel ("R6");
    setUnits();
    // The delay and the chorus trade places against setUnits(), since the assigned Hold belongs to
    // the delay and the unit being moved must own it.
    buffer->setCellLocked (1, 1, r6Delay);   // unit 2 has the Hold
    buffer->setCellLocked (2, 1, r6Chorus);
    buffer->setCellLocked (3, 1, 2);
    buffer->setCellLocked (3, 2, 0);
    rebuild();
    EXPECT_TRUE (menuOf (3)[2].ticked);      // after unit 1's single entry
    chain->swapUnitRows (0, 1);
    // Old index 1 now stands first, so the stored module drops from 2 to 1 while the parameter
    // stays 0.
    chain->retargetAssignAfterMove (1, 0, 2);
    EXPECT_EQ (buffer->getCell (3, 1), 1);
    EXPECT_EQ (buffer->getCell (3, 2), 0);
}

TEST_F (R6Family, R6v2SixUnitMoveRetargetsFootSwitchAndPedal)
{
    startModel ("R6v2");
    setUnits();
    buffer->setCellLocked (6, 1, 1);      // the delay's Hold
    buffer->setCellLocked (6, 2, 0);
    buffer->setCellLocked (6, 3, 0x15);   // the delay's Mix
    rebuild();

    // The delay from the front to the fourth place.
    juce::Array<int> order { 0, 1, 2, 3, 4, 5 };
    // Turns the list into 1, 2, 3, 0, 4, 5. It has to describe the same move as the record move
    // below, or the assignments would follow a different unit from the one that moved.
    order.move (0, 3);
    chain->moveRecord (0, 3, 6, 11);
    auto& v2 = static_cast<FxChainR6v2&> (*chain);
    v2.retargetAssignForOrder (order);
    // Old unit 0 is found at index 3, module 4 counted from 1. Only the upper four bits of the
    // pedal code change, so 0x15 becomes 0x45 and still names parameter 5.
    v2.retargetPedalForOrder (order);
    EXPECT_EQ (buffer->getCell (3, 1), v2Delay);
    EXPECT_EQ (buffer->getCell (6, 1), 4);
    EXPECT_EQ (buffer->getCell (6, 2), 0);
    EXPECT_EQ (buffer->getCell (6, 3), 0x45);
}
} // namespace
