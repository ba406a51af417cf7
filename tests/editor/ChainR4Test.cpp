// The R4 family's effect chain against emulated R4Ko and R4.8Pa pedals: the drawing order of its
// units, the mode flag's cabinet list, received values on switched-on modules only, the delay
// times' two scales both ways, the pedal kind's cells and range, and the edit buffer the pedal
// holds after every edit.
#include "core_controller/CommandsFixture.h"
#include "editor/ChainTestSupport.h"

#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "core/ModuleNameLoader.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThreadRedrawListener.h"
#include "editor/FxChainR4.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>

namespace
{
using namespace T913;
using namespace tpcontroller;

struct R4Model { const char* name; juce::uint32 flags; };
void PrintTo (const R4Model& m, std::ostream* os) { *os << m.name; }

/** The R4 layouts flag no real-time parameter; this chain marks parameter 2 of every effect type
    as one, so that the pedal has a target parameter to follow. */
class MarkedChainR4 : public FxChainR4
{
public:
    using FxChainR4::FxChainR4;
    bool markRealTime = false;

    TypeLib* createTypeLib (const juce::String& typeName) override
    {
        auto* library = FxChainR4::createTypeLib (typeName);
        if (markRealTime && library != nullptr && library->isLoaded() && ! typeName.startsWith ("R4_Pedal"))
            if (auto* ctrls = library->getLayoutRoot()->getChildByName ("Ctrls"))
                for (auto* c : ctrls->getChildIterator())
                    if (c->getIntAttribute ("prm", -1) == 2)
                    {
                        c->createNewChildElement ("PrmRTM")->addTextElement ("1");
                        break;
                    }
        return library;
    }
};

struct RecordingListener : FloorThreadRedrawListener
{
    void requestFullRedraw() override               { ++full; }
    void requestUnitRedraw (TypeUI* unit) override  { units.add (unit); }
    int full = 0;
    juce::Array<TypeUI*> units;
};

/** Module types of a patch in which every unit has a catalogue name. */
struct Cell { int module, param, value; };
const Cell kPatch[] = {
    { 1, 1, 2 }, { 2, 1, 5 }, { 3, 1, 1 }, { 4, 1, 13 }, { 6, 1, 1 }, { 7, 1, 17 }, { 8, 1, 1 },
    { 9, 1, 3 }, { 10, 3, 1 }, { 10, 7, 2 }, { 10, 4, 10 }, { 10, 5, 90 },
    { 1, 0, 1 }, { 2, 0, 0 }, { 3, 0, 1 }, { 4, 0, 1 }, { 5, 0, 1 }, { 7, 0, 1 }, { 8, 0, 1 }, { 9, 0, 1 },
    { 1, 2, 7 }, { 2, 3, 4 }, { 5, 6, 20 }, { 7, 3, 109 }, { 8, 3, 100 },
};

class ChainR4 : public CommandsFixture, public ::testing::WithParamInterface<R4Model>
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        timeouts->chainReadyMs = 50;
        const auto from = juce::File (TP_BUILD_INSTALL_DIR).getChildFile ("resources").getChildFile ("R4Ko");
        ASSERT_TRUE (from.copyDirectoryTo (install.getChildFile ("resources").getChildFile ("R4Ko")));
        AppPaths::resetInstallFolderCache();

        startWith ({ GetParam().name });
        gui->setOnEvent ([this] (const MidiRecvEv& ev)   // MIDI input thread: what the tab does
        {
            if (ev.type != MidiRecvEv::kPrmChg)
                return;
            const auto& change = static_cast<const MidiRecvPrmChg&> (ev);
            if (auto* b = chain->currentEditBuf())
                b->setCellLocked (change.module, change.parameter, change.value);
            const juce::ScopedLock hold (receivedLock);
            received.push_back (change);
        });

        chain = std::make_unique<MarkedChainR4> (controller.get(), GetParam().flags);
        buffer = chain->currentEditBuf();
        ASSERT_NE (buffer, nullptr);
        EditBuf patch;
        for (auto& c : kPatch)
            patch.grid[c.module][c.param] = c.value;
        loadFromPedal (patch);
        chain->setRedrawListener (&listener);
        chain->rebuild();
        pedal (0).getFrameLog().clear();
    }

    void TearDown() override
    {
        if (gui != nullptr)
            gui->setOnEvent (nullptr);
        chain.reset();
        CommandsFixture::TearDown();
    }

    /** The pedal takes the patch as its edit buffer and sends it, as after a patch change. */
    void loadFromPedal (const EditBuf& patch)
    {
        pedal (0).setEditBuf (patch);
        pedal (0).sendEditBufDump();
        const auto expected = pedal (0).getEditBuf();
        for (int i = 0; i < 200 && ! sameCells (expected); ++i)
            drain();
        ASSERT_TRUE (sameCells (expected));
    }

    /** The cells the chain uses (modules 1 to 10, parameters 0 to 7) equal the pedal's buffer.
        Module 8's parameter 3 is left out: the pedal's dump keeps six bits of it, less than the
        reverse times need. */
    bool sameCells (const EditBuf& other) const
    {
        const juce::ScopedLock hold (buffer->lock);
        for (int m = 1; m <= 10; ++m)
            for (int p = 0; p < 8; ++p)
                if (buffer->grid[m][p] != other.grid[m][p] && ! (m == 8 && p == 3))
                    return false;
        return true;
    }

    bool pedalMatchesEditor()
    {
        pedal (0).waitUntilIdle (2000);
        return sameCells (pedal (0).getEditBuf());
    }

    /** The pedal's user turns a knob; the change reaches the chain as the tab hands it over. */
    void receiveFromPedal (int module, int param, int value)
    {
        {
            const juce::ScopedLock hold (receivedLock);
            received.clear();
        }
        pedal (0).sendValueChange (module, param, value);
        for (int i = 0; i < 200; ++i)
        {
            {
                const juce::ScopedLock hold (receivedLock);
                if (! received.empty())
                    break;
            }
            drain();
        }
        MidiRecvPrmChg event ({}, 0, 0, 0);
        {
            const juce::ScopedLock hold (receivedLock);
            ASSERT_EQ (received.size(), 1u);
            event = received.front();
        }
        chain->receiveParamChange (&event);
    }

    TypeUI* unitOf (int module)        { return chain->getItem (chain->entryOfPosition (module)); }
    int stepOf (int module, int param) { return unitOf (module)->getLibrary()->getParamStep (param, true); }

    /** A hit on the first control of the unit that edits the parameter, at that value. */
    HitRecord hitOn (int module, int param, int value)
    {
        HitRecord hit;
        hit.kind = HitRecord::control;
        hit.unitNumber = chain->entryOfPosition (module) + 1;
        hit.unitPanel = unitOf (module);
        for (int i = 0; hit.unitPanel != nullptr && i < hit.unitPanel->getNumControls(); ++i)
            if (auto* c = hit.unitPanel->getControl (i); c != nullptr && c->getParamIndex() == param)
            {
                hit.ctrl = c;
                break;
            }
        if (hit.ctrl != nullptr)
            hit.ctrl->setValue (value);
        return hit;
    }

    juce::StringArray paramFrames()
    {
        return tpeditor::paramChangeLines (sentTo (pedal (0)));
    }

    juce::String frameOf (int module, int param, int value)
    {
        return frameLine (makeParamChangeFrame (modelIdOfFlags (GetParam().flags), module, param, value));
    }

    std::unique_ptr<MarkedChainR4> chain;
    EditBuf* buffer = nullptr;
    RecordingListener listener;
    juce::CriticalSection receivedLock;
    std::deque<MidiRecvPrmChg> received;
};

TEST_P (ChainR4, RebuildsElevenUnitsInDrawingOrder)
{
    auto& loader = *ModuleNameLoaderR4::getInstance();
    const int expectedOrder[] = { 1, 2, 3, 4, 5, 7, 8, 9, 6, 10, 11 };
    // Thirteen entries (one per grid module); the last two hold no unit.
    ASSERT_EQ (chain->getCount(), 13);
    EXPECT_EQ (chain->getItem (11), nullptr);
    EXPECT_EQ (chain->getItem (12), nullptr);
    for (int entry = 0; entry < 11; ++entry)
    {
        const int m = expectedOrder[entry];
        SCOPED_TRACE ("entry " + juce::String (entry));
        EXPECT_EQ (chain->positionOfEntry (entry), m);
        EXPECT_EQ (chain->entryOfPosition (m), entry);
        const int type = m == 5 ? 0 : m == 10 ? buffer->grid[10][3] : m == 11 ? buffer->grid[10][7] : buffer->grid[m][1];
        ASSERT_NE (chain->getItem (entry), nullptr);
        EXPECT_EQ (chain->getItem (entry)->getTypeName(), loader.getUnit (m - 1)->typeNames[type]);
        EXPECT_EQ (chain->readModuleInfo (entry).module, m);
    }
    EXPECT_EQ (chain->getItem (8)->getTypeName(), "R4_CabStack");
    EXPECT_EQ (chain->getItem (8)->getRole(), 1);
    EXPECT_EQ (unitOf (10)->getRole(), 4);
    EXPECT_EQ (unitOf (11)->getRole(), 5);
    EXPECT_EQ (unitOf (7)->getTypeName(), "R4_Delay1");
    EXPECT_EQ (chain->positionOfEntry (11), 0);
    EXPECT_EQ (chain->entryOfPosition (12), 11);

    // Values come from the cells; the stored delay times are shown on the screen's scale.
    EXPECT_EQ (stepOf (1, 2), 7);
    EXPECT_EQ (stepOf (5, 6), 20);
    EXPECT_EQ (stepOf (7, 3), 100);
    EXPECT_EQ (stepOf (10, 4), 10);
    EXPECT_EQ (stepOf (10, 5), 90);

    buffer->setCellLocked (8, 3, 100);                // past the six bits the dump carries
    chain->rebuild();
    EXPECT_EQ (stepOf (8, 3), 91);

    // An effect number past the module's types falls back to its first type.
    buffer->setCellLocked (4, 1, 99);
    chain->rebuild();
    EXPECT_EQ (unitOf (4)->getTypeName(), loader.getUnit (3)->typeNames[0]);
}

TEST_P (ChainR4, ModeFlagPicksTheCabinetList)
{
    const int cabinet = chain->entryOfPosition (6);
    EXPECT_FALSE (chain->canChangeType (chain->entryOfPosition (5)));
    EXPECT_TRUE (chain->canChangeType (cabinet));

    chain->setModeFlag (0);
    chain->rebuild();
    ASSERT_NE (chain->getItem (cabinet), nullptr);
    EXPECT_EQ (chain->getItem (cabinet)->getTypeName(), "R4_CabStackT");
    EXPECT_EQ (chain->getItem (cabinet)->getRole(), 1);
    EXPECT_FALSE (chain->canChangeType (cabinet));
    EXPECT_FALSE (chain->canChangeType (chain->entryOfPosition (5)));
    EXPECT_TRUE (chain->canChangeType (chain->entryOfPosition (4)));

    chain->setModeFlag (1);
    chain->rebuild();
    EXPECT_EQ (chain->getItem (cabinet)->getTypeName(), "R4_CabStack");

    chain->setModeFlag (2);
    chain->rebuild();
    EXPECT_EQ (chain->getItem (cabinet), nullptr);
    EXPECT_EQ (chain->getItem (cabinet + 1)->getTypeName(), unitOf (10)->getTypeName());
}

struct ReceiveCase { const char* name; int module, param, value; bool on; int shownStep; };

const ReceiveCase kReceiveCases[] = {
    { "module2_off_keeps_value",  2, 3, 9, false, 4 },
    { "module2_on_moves_knob",    2, 3, 9, true,  9 },
    { "module2_onoff_always",     2, 0, 1, false, 1 },
    { "module3_on",               3, 2, 5, true,  5 },
    { "module5_off",              5, 6, 3, false, 20 },
    { "module5_on",               5, 6, 3, true,  3 },
    { "pedal_min_always",         10, 4, 30, false, 30 },
    { "delay1_109_is_100",        7, 3, 109, true, 100 },
    { "delay1_98_is_98",          7, 3, 98, true, 98 },
    { "reverse_100_is_91",        8, 3, 100, true, 91 },
    { "reverse_off",              8, 3, 120, false, 91 },
};

TEST_P (ChainR4, ReceivedValuesShowOnlyOnSwitchedOnModules)
{
    for (const auto& c : kReceiveCases)
    {
        SCOPED_TRACE (c.name);
        buffer->setCellLocked (c.module, 0, c.on ? 1 : 0);
        pedal (0).setEditBuf ([&] { auto e = pedal (0).getEditBuf(); e.grid[c.module][0] = c.on ? 1 : 0; return e; }());
        chain->rebuild();
        listener.units.clear();

        receiveFromPedal (c.module, c.param, c.value);
        EXPECT_EQ (buffer->getCell (c.module, c.param), c.value);   // the tab writes the cell either way
        EXPECT_EQ (stepOf (c.module, c.param), c.shownStep);
        ASSERT_EQ (listener.units.size(), 1);
        EXPECT_EQ (listener.units[0], unitOf (c.module));
        // Reset the cells this case changed.
        for (auto& cell : kPatch)
            if (cell.module == c.module)
                buffer->setCellLocked (cell.module, cell.param, cell.value);
    }
}

TEST_P (ChainR4, ReceivedCabinetTypeReloadsTheUnit)
{
    auto* before = unitOf (6);
    listener.units.clear();
    receiveFromPedal (6, 1, 3);
    auto* after = unitOf (6);
    ASSERT_NE (after, nullptr);
    EXPECT_NE (after, before);
    EXPECT_EQ (after->getTypeName(), "R4_CabBright");
    EXPECT_EQ (after->getRole(), 1);
    EXPECT_EQ (listener.full, 1);
    ASSERT_EQ (listener.units.size(), 1);
    EXPECT_EQ (listener.units[0], after);

    // Module 11 and the effect number of other modules change nothing on screen.
    receiveFromPedal (1, 1, 1);
    EXPECT_EQ (unitOf (1)->getTypeName(), "R4_SoftComp");
}

TEST (ChainR4Delay, DeviceToScreenTable)
{
    struct C { int module; const char* type; int device, screen; };
    const C cases[] = {
        { 7, "R4_Delay1", 98, 98 }, { 7, "R4_Delay1", 99, 99 }, { 7, "R4_Delay1", 109, 100 },
        { 7, "R4_Delay1", 119, 101 }, { 7, "R4_Delay1", 129, 102 }, { 7, "R4_Delay1", 209, 110 },
        { 7, "R4_TapeEcho", 109, 109 }, { 3, "R4_Delay1", 109, 109 },
        { 8, "R4_Reverse", 89, 89 }, { 8, "R4_Reverse", 99, 90 }, { 8, "R4_Reverse", 100, 91 },
        { 8, "R4_Reverse", 110, 92 }, { 8, "R4_Reverse", 120, 93 }, { 8, "R4_Reverse", 200, 101 },
        { 8, "Delay", 109, 100 },
    };
    for (auto& c : cases)
        EXPECT_EQ (FxChainR4::delayTimeToScreen (c.module, c.type, c.device), c.screen) << c.type << " " << c.device;
}

struct SendCase { const char* name; int module, param, controlValue, sent; };

TEST_P (ChainR4, EditsReachThePedalOnItsScale)
{
    // Module 8 as "R4_Reverse", module 7 as "R4_Delay1" (the fixture's patch).
    const SendCase cases[] = {
        { "delay1_1_00_sends_100", 7, 3, 100, 100 },
        { "delay1_99_as_it_is",    7, 3, 99, 99 },
        { "delay1_1_30_single",    7, 3, 103, 130 },
        { "delay1_2_00",           7, 3, 110, 200 },
        { "reverse_1_10_is_100",   8, 3, 91, 100 },
        { "reverse_1_00_is_90",    8, 3, 90, 90 },
        { "reverse_89_as_it_is",   8, 3, 89, 89 },
        { "comp_level",            1, 4, 3, 3 },
        { "eq_presence",           5, 7, 2, 2 },
        { "pedal_max",             10, 5, 70, 70 },
        { "onoff",                 9, 0, 0, 0 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pedal (0).getFrameLog().clear();
        auto hit = hitOn (c.module, c.param, c.controlValue);
        ASSERT_NE (hit.ctrl, nullptr);
        ChangeRecord change;
        ASSERT_EQ (chain->makeParamChange (&hit, &change), 0);
        EXPECT_EQ (change.module, c.module);
        EXPECT_EQ (change.parameter, c.param);
        EXPECT_EQ (change.value, c.sent);
        chain->sendHitParamChange (&hit);
        EXPECT_EQ (buffer->getCell (c.module, c.param), c.sent);
        EXPECT_EQ (paramFrames(), juce::StringArray (frameOf (c.module, c.param, c.sent)));
        EXPECT_TRUE (pedalMatchesEditor());
    }

    // The cabinet and the hidden unit send nothing; nor does a hit without a control.
    auto cabinet = hitOn (6, 2, 1);
    ChangeRecord change;
    EXPECT_NE (chain->makeParamChange (&cabinet, &change), 0);
    HitRecord empty;
    EXPECT_NE (chain->makeParamChange (&empty, &change), 0);
}

TEST_P (ChainR4, PedalKindMenuCellsAndRange)
{
    juce::PopupMenu menu;
    chain->buildMenu (menu, 10);
    juce::StringArray texts;
    int ticked = -1;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        texts.add (it.getItem().text);
        if (it.getItem().isTicked)
            ticked = it.getItem().itemID;
    }
    EXPECT_EQ (texts, juce::StringArray ({ "Off", "Volume", "EFX", "Drive", "ModDly", "Delay", "Reverb" }));
    EXPECT_EQ (ticked, 2);   // kind 1 in the cell, item ids are choice + 1
    buffer->setCellLocked (10, 7, 2);                 // not in the pedal's dump: set here
    EXPECT_EQ (chain->GetMenuTickItem (11), 2);
    EXPECT_EQ (chain->GetMenuTickItem (5), -1);

    struct KindCase { int kind; int min, max; const char* type; };
    for (auto& k : { KindCase { 0, 0, 0, "R4_PedalOff" }, KindCase { 1, 0, 100, "R4_PedalVolume" } })
    {
        SCOPED_TRACE (k.type);
        EXPECT_TRUE (chain->applyChoice (10, k.kind));
        EXPECT_EQ (buffer->getCell (10, 3), k.kind);
        EXPECT_EQ (buffer->getCell (10, 4), k.min);
        EXPECT_EQ (buffer->getCell (10, 5), k.max);
        EXPECT_EQ (unitOf (10)->getTypeName(), k.type);
        EXPECT_EQ (unitOf (10)->getLibrary()->getParamMax (5), k.max);
    }
    EXPECT_FALSE (chain->applyChoice (10, 1));   // already current: nothing changes

    // Kind 3 follows module 4's first real-time parameter, kind 2 module 2's.
    chain->markRealTime = true;
    chain->rebuild();
    ASSERT_TRUE (chain->applyChoice (10, 3));
    EXPECT_EQ (chain->pedalTargetModule(), 4);
    auto* drive = unitOf (4)->getLibrary();
    EXPECT_EQ (buffer->getCell (10, 4), 0);
    EXPECT_EQ (buffer->getCell (10, 5), drive->getParamMax (drive->getFirstRtmParam()));
    EXPECT_EQ (unitOf (10)->getLibrary()->getParamMax (4), drive->getParamMax (2));

    ASSERT_TRUE (chain->applyChoice (10, 2));
    EXPECT_EQ (chain->pedalTargetModule(), 2);
    EXPECT_EQ (unitOf (2)->getTypeName(), "R4_PhaseWah");
    EXPECT_EQ (buffer->getCell (10, 5), 19);
    EXPECT_EQ (unitOf (10)->getLibrary()->getParamMax (5), 19);

    // The target changes type: the pedal's range starts over at the new type's maximum.
    buffer->setCellLocked (10, 4, 5);
    buffer->setCellLocked (10, 5, 6);
    ASSERT_TRUE (chain->applyChoice (2, 2));          // Tremolo, Depth 0..10
    EXPECT_EQ (buffer->getCell (10, 4), 0);
    EXPECT_EQ (buffer->getCell (10, 5), 10);
    EXPECT_EQ (unitOf (10)->getLibrary()->getParamMax (5), 10);
    EXPECT_EQ (stepOf (10, 5), 10);
    EXPECT_EQ (stepOf (10, 4), 0);

    // With kind 3 (module 4) a change of module 2 leaves the pedal alone.
    ASSERT_TRUE (chain->applyChoice (10, 3));
    buffer->setCellLocked (10, 4, 1);
    buffer->setCellLocked (10, 5, 2);
    ASSERT_TRUE (chain->applyChoice (2, 4));          // Booster
    EXPECT_EQ (buffer->getCell (10, 4), 1);
    EXPECT_EQ (buffer->getCell (10, 5), 2);

    // A type change writes the new type's defaults into the module's cells.
    EXPECT_EQ (buffer->getCell (2, 1), 4);
    EXPECT_EQ (unitOf (2)->getTypeName(), "R4_Booster");
    EXPECT_EQ (buffer->getCell (2, 2), 5);
    EXPECT_EQ (stepOf (2, 2), 5);
}

TEST_P (ChainR4, WithoutAnEditBufferNothingHappens)
{
    FxChainR4 alone (nullptr, GetParam().flags);
    alone.rebuild();
    EXPECT_EQ (alone.getCount(), 0);
    EXPECT_EQ (alone.getModuleInfoCount(), 13);
    EXPECT_EQ (alone.GetMenuTickItem (1), -1);
    EXPECT_EQ (alone.pedalTargetModule(), 0);
    EXPECT_EQ (alone.getAssignTargetModule(), 0);
    MidiRecvPrmChg event ({}, 2, 3, 5);
    alone.receiveParamChange (&event);
    EXPECT_TRUE (alone.applyChoice (1, 1));
}

INSTANTIATE_TEST_SUITE_P (Models, ChainR4, ::testing::Values (R4Model { "R4Ko", kModelR4Ko }, R4Model { "R4.8Pa", kModelR48Pa }),
                          [] (const auto& info) { return juce::String (info.param.name).removeCharacters (".").toStdString(); });
} // namespace
