// The R9's section editor on a real controller and an emulated R9 whose patch holds nine effects,
// one a pedal type (unit 3): presses on the pedal's assignment controls, THRU, type changes
// against the firmware's limit, unit drops, the chooser's ranges, blocked units, device events
// and the tab's write-back when the mouse leaves it. The pedal's assignment menu is scripted
// (its modal show replaced) except in the picture test, which opens the real one. After every
// edit and move the pedal's edit buffer equals the editor's. PNGs in build/screenshots/.
#include "editor/ChainTestSupport.h"
#include "editor_gui/SectionEditorOnDesk.h"
#include "support/Screenshots.h"

#include "core/CatalogueAccessors.h"
#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "controller/CurrentData.h"
#include "editor/ControlEvents.h"
#include "editor/CtrlBase.h"
#include "editor/EditorContainerFactory.h"
#include "editor/FloorThread.h"
#include "editor/FxChainR9.h"
#include "editor/SectionEditorAndTotal.h"
#include "editor/SectionEditorR9.h"
#include "editor/TypeChgComponent.h"
#include "editor/TypeUI.h"

#include <functional>
#include <optional>

namespace
{
using namespace T913;
using namespace tpcontroller;

/** The R9 chain with the assignment menu's modal show scripted. */
class ScriptedChain : public FxChainR9
{
public:
    using FxChainR9::FxChainR9;
    int showAssignMenu (juce::PopupMenu& menu) override
    {
        ++shown;
        juce::ignoreUnused (menu);
        return answer;
    }
    int shown = 0;
    int answer = 0;
};

/** The R9 editor on a scripted chain, with a scripted unit popup. */
class TestEditor : public SectionEditorR9
{
public:
    using SectionEditorR9::SectionEditorR9;
    ~TestEditor() override               { stopFloorDrawing(); }
    void createChain() override         { setChain (std::make_unique<ScriptedChain> (getController(), this)); }
    int showPopupMenu() override         { ++popups; return popupAnswer; }
    ScriptedChain& scripted()            { return *static_cast<ScriptedChain*> (getChain()); }
    using SectionEditorR9::openTypeChooserFor;
    int popups = 0, popupAnswer = 0;
};

constexpr int kEffects[9] = { 2, 1, 22, 161, 32, 37, 25, 18, 19 };   // unit 3: a pedal type
constexpr int kPedalPosition = 3;

class R9Editor : public tpeditorgui::SectionEditorOnDesk<TestEditor, tpeditorgui::DragTabStandIn>
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        putOnDesk ({ "R9" }, "R9",
                   [this] (EditBuf& buffer) { preparePatch (buffer); },
                   1700, [this]
                   {
                       auto made = std::make_unique<TestEditor> (controller.get());
                       made->createChain();
                       return made;
                   });
    }

    /** The pedal's patch before the editor shows it: nine effects, unit 3 a pedal type. */
    virtual void preparePatch (EditBuf& buffer)
    {
        buffer = tpeditor::r9PatchWith (buffer, kEffects, kPedalPosition, 0);
    }

    /** MIDI input thread: the R9 tab's cell write (of the patch modules only parameters 2 to 7
        are cells; a new foot-switch target clears its parameter). */
    void writeReceivedCell (EditBuf& buffer, const MidiRecvPrmChg& c) override
    {
        const bool patchModule = c.module == FxChainR9::kFootSwitchModule || c.module == 10;
        if (! patchModule || (c.parameter >= 2 && c.parameter <= 7))
            buffer.setCellLocked (c.module, c.parameter, c.value);
        if (c.module == FxChainR9::kFootSwitchModule && c.parameter == 3)
            buffer.setCellLocked (FxChainR9::kFootSwitchModule, 4, 0);
    }

    /** Where a control of a unit shows whole in the editor (scrolling there); nothing when it
        does not. */
    std::optional<juce::Point<int>> pointOf (CtrlBase* control)
    {
        auto* thread = editor->getFloorThread();
        editor->scrollBy (-100000);
        for (int scroll = 0; scroll < 40 && control != nullptr; ++scroll)
        {
            const auto p = thread->floorToEditor (control->getBounds().getCentre());
            if (p.x >= 60 && p.x <= editor->getWidth() - 60 && p.y >= 5 && p.y <= editor->getHeight() - 35)
            {
                HitRecord check;
                editor->hitTestFloor (eventAt (p, 0), check, false);
                if (check.ctrl == control)
                    return p;
            }
            if (thread->isAtRightEnd())
                break;
            editor->scrollBy (SectionEditor::kScrollStep);
        }
        return {};
    }

    /** A point of the unit at a position of the given hit kind (scrolling there). */
    std::optional<juce::Point<int>> pointOnUnit (int position, int kind)
    {
        editor->scrollBy (-100000);
        for (int scroll = 0; scroll < 40; ++scroll)
        {
            for (int y = 4; y < editor->getHeight() - 32; y += 3)
                for (int x = 40; x < editor->getWidth() - 40; x += 3)
                {
                    HitRecord r;
                    editor->hitTestFloor (eventAt ({ x, y }, 0), r, false);
                    if (r.kind == kind && r.unitNumber > 0 && editor->getChain()->positionOfEntry (r.unitNumber - 1) == position)
                        return juce::Point<int> { x, y };
                }
            if (editor->getFloorThread()->isAtRightEnd())
                break;
            editor->scrollBy (SectionEditor::kScrollStep);
        }
        return {};
    }

    CtrlBase* controlOf (int position, std::function<bool (CtrlBase&)> wanted)
    {
        auto* unit = editor->getChain()->getItem (position);
        for (int i = 0; unit != nullptr && i < unit->getNumControls(); ++i)
            if (auto* c = unit->getControl (i); c->isActive() && wanted (*c))
                return c;
        return nullptr;
    }

    CtrlBase* pedalControl (int param)
    {
        return controlOf (kPedalPosition, [param] (CtrlBase& c) { return c.getParamIndex() == param; });
    }

    CtrlBase* knobOf (int position)
    {
        return controlOf (position, [] (CtrlBase& c) { return c.getKind() == CtrlBase::knob && c.getMax() >= 8 && c.getValue() <= c.getMax() - 4; });
    }

    int cell (int m, int p) const
    {
        auto* b = editor->currentPatchData();
        if (b == nullptr)
            return 0;
        const juce::ScopedLock hold (b->lock);
        return b->getCell (m, p);
    }

    juce::StringArray paramFrames()
    {
        return tpeditor::paramChangeLines (sentTo (pedal (0)));
    }

    juce::String frameOf (int module, int param, int value)
    {
        return frameLine (makeParamChangeFrame (pedal (0).getModelId(), module, param, value));
    }

    /** The cells the R9's patch memory holds (modules 0 to 12, parameters 0 to 10). */
    void expectBuffersAgree (std::function<bool (int, int)> skip = {})
    {
        pedal (0).waitUntilIdle (2000);
        drain();
        const auto theirs = pedal (0).getEditBuf();
        for (int m = 0; m < 13; ++m)
            for (int p = 0; p < 11; ++p)
            {
                if (! (skip && skip (m, p)))
                {
                    EXPECT_EQ (cell (m, p), theirs.getCell (m, p)) << "cell " << m << "," << p;
                }
            }
    }

    //==============================================================================
    // The real mouse: the window's peer is fed, so JUCE's drag and drop runs as for a user.
    void mouse (juce::Point<int> editorPoint, bool down)
    {
        auto* peer = parent.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto p = parent.getLocalPoint (editor.get(), editorPoint).toFloat();
        const auto mods = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    /** Left edge (editor coordinates) of chain item i. */
    int itemLeft (int i)
    {
        auto* chain = editor->getChain();
        const juce::ScopedLock hold (chain->getUnitLock());
        return editor->getFloorThread()->floorToEditor (chain->getItem (i)->getBounds().getPosition()).x;
    }

    /** Presses on the body of the unit at a position and drags it to x; the mouse stays down. */
    void dragUnitTo (int position, int x)
    {
        const auto body = pointOnUnit (position, HitRecord::unit);
        ASSERT_TRUE (body.has_value()) << "unit " << position;
        mouse (*body, false);
        mouse (*body, true);
        const int step = x > body->x ? 12 : -12;
        for (int px = body->x + step; step > 0 ? px < x : px > x; px += step)
            mouse ({ px, body->y }, true);
        mouse ({ x, body->y }, true);
        drain();
    }

    void releaseAt (int x)
    {
        mouse ({ x, 60 }, false);
        drain();
        EXPECT_TRUE (waitFor ([this] { return ! parent.isDragAndDropActive(); }, 2000));
    }

    void saveShot (const juce::String& name)
    {
        waitForFrame();
        EXPECT_TRUE (tptest::saveScreenshot (parent.createComponentSnapshot (parent.getLocalBounds()), name));
    }

};

//==============================================================================
TEST_F (R9Editor, APressOnAnAssignmentControlOpensTheMenuAndNeverDrags)
{
    auto* control = pedalControl (9);
    ASSERT_NE (control, nullptr);
    ASSERT_TRUE (FxChainR9::isPedalAssignControl (editor->getChain()->getItem (kPedalPosition), control));
    const auto at = pointOf (control);
    ASSERT_TRUE (at.has_value());

    // Dismissed: the press opened the menu, the drag and the release do nothing.
    editor->scripted().answer = 0;
    press (*at);
    EXPECT_EQ (editor->scripted().shown, 1);
    EXPECT_FALSE (editor->isControlDragArmed());
    for (int dy = 4; dy <= 40; dy += 4)
        drag (*at, at->translated (0, -dy));
    release (at->translated (0, -40));
    EXPECT_TRUE (paramFrames().isEmpty());
    EXPECT_FALSE (editor->hasPendingWriteBack());
    EXPECT_FALSE (entryOf (pedal (0))->isEdited());
    EXPECT_EQ (editor->scripted().shown, 1) << "the release opens no second menu";

    // Chosen: the target goes to the pedal, the patch waits to be written back.
    editor->scripted().answer = 4;
    press (*at);
    EXPECT_EQ (editor->scripted().shown, 2);
    release (*at);
    const auto frames = paramFrames();
    EXPECT_FALSE (frames.isEmpty());
    EXPECT_TRUE (editor->hasPendingWriteBack());
    EXPECT_TRUE (entryOf (pedal (0))->isEdited());
    EXPECT_TRUE (gui->getCallsStartingWith ("writeBack").empty()) << "nothing written back before leaving";
    expectBuffersAgree();
}

/** The image keys of the R9's types that are no pedal assignment take the ordinary road: a press
    and a release step the key to its next value, which goes to the pedal; no menu opens. */
struct ImageKeyCase { const char* name; int effect; int param; bool pedalType; };
void PrintTo (const ImageKeyCase& c, std::ostream* os) { *os << c.name; }

class R9ImageKeys : public R9Editor, public ::testing::WithParamInterface<ImageKeyCase>
{
protected:
    int position() const   { return GetParam().pedalType ? kPedalPosition : 4; }

    void preparePatch (EditBuf& buffer) override
    {
        int effects[9];
        std::copy (std::begin (kEffects), std::end (kEffects), std::begin (effects));
        effects[position()] = GetParam().effect;
        buffer = tpeditor::r9PatchWith (buffer, effects, kPedalPosition, 0);
    }
};

TEST_P (R9ImageKeys, StepToTheNextValueAndGoToThePedal)
{
    const auto& c = GetParam();
    ASSERT_EQ (cell (position(), 1), c.effect);
    auto* key = controlOf (position(), [&] (CtrlBase& k) { return k.getParamIndex() == c.param; });
    ASSERT_NE (key, nullptr);
    ASSERT_EQ (key->getKind(), CtrlBase::imageParam);
    const auto at = pointOf (key);
    ASSERT_TRUE (at.has_value());
    const int expected = key->getValue() >= key->getMax() ? 0 : key->getValue() + 1;

    press (*at);
    release (*at);
    EXPECT_EQ (editor->scripted().shown, 0) << "no assignment menu";
    EXPECT_EQ (key->getValue(), expected);
    EXPECT_EQ (cell (position(), c.param), expected);
    const auto frames = paramFrames();
    EXPECT_TRUE (frames.contains (frameOf (position(), c.param, expected))) << frames.joinIntoString ("\n");
    EXPECT_TRUE (editor->hasPendingWriteBack());
    expectBuffersAgree();
    saveShot (juce::String ("section_editor_r9_image_key_") + c.name);
}

INSTANTIATE_TEST_SUITE_P (Types, R9ImageKeys, ::testing::Values (
    ImageKeyCase { "rackcomp_ratio", 3, 3, false },
    ImageKeyCase { "stepfilter_shape", 7, 4, false },
    ImageKeyCase { "paraeq_q", 20, 4, false },
    ImageKeyCase { "phaser_color", 25, 3, false },
    ImageKeyCase { "tremolo_wave", 26, 4, false },
    ImageKeyCase { "custom_pedal_curve", 0, 2, true },
    ImageKeyCase { "pdlpitch_mode", 162, 2, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (R9Editor, AKnobEditWaitsForTheWriteBackAndTheBuffersAgree)
{
    auto* knob = knobOf (4);
    ASSERT_NE (knob, nullptr);
    const auto at = pointOf (knob);
    ASSERT_TRUE (at.has_value());
    const int before = knob->getValue();
    press (*at);
    EXPECT_TRUE (editor->isControlDragArmed());
    for (int dy = 4; dy <= 40; dy += 4)
        drag (*at, at->translated (0, -dy));
    release (at->translated (0, -40));
    EXPECT_GT (knob->getValue(), before);
    EXPECT_GE (paramFrames().size(), 2);
    EXPECT_TRUE (editor->hasPendingWriteBack());
    EXPECT_TRUE (gui->getCallsStartingWith ("writeBack").empty());
    expectBuffersAgree();
}

TEST_F (R9Editor, ABlockedUnitTakesNoEdit)
{
    editor->setBlockedUnitsMask (1u << 4);
    auto* knob = knobOf (4);
    ASSERT_NE (knob, nullptr);
    const auto at = pointOf (knob);
    ASSERT_TRUE (at.has_value());
    const int before = knob->getValue();
    press (*at);
    EXPECT_FALSE (editor->isControlDragArmed());
    drag (*at, at->translated (0, -30));
    release (at->translated (0, -30));
    EXPECT_EQ (knob->getValue(), before);
    EXPECT_TRUE (paramFrames().isEmpty());
    EXPECT_FALSE (editor->hasPendingWriteBack());

    // The next press on an open unit edits again.
    editor->setBlockedUnitsMask (0);
    press (*at);
    drag (*at, at->translated (0, -30));
    release (at->translated (0, -30));
    EXPECT_NE (knob->getValue(), before);
    expectBuffersAgree();
}

//==============================================================================
struct ThruCase { const char* name; int position; bool pedalUnit; };
void PrintTo (const ThruCase& c, std::ostream* os) { *os << c.name; }

class R9Thru : public R9Editor, public ::testing::WithParamInterface<ThruCase> {};

TEST_P (R9Thru, GivesTheDefaultEffectOfItsKind)
{
    const auto& c = GetParam();
    const auto at = pointOnUnit (c.position, HitRecord::unit);
    ASSERT_TRUE (at.has_value());
    // After a type change the editor fetches the pedal's edit buffer (the pedal sets the new
    // type's own values, which the emulated pedal does not): that answer is held back here, so
    // the editor's own copy shows.
    EmulatorFault holdBack;
    holdBack.kind = EmulatorFault::Kind::silence;
    holdBack.request = 0x29;
    pedal (0).addFault (holdBack);
    editor->popupAnswer = 2;
    editor->mouseDown (eventAt (*at, juce::ModifierKeys::rightButtonModifier));
    editor->mouseUp (eventAt (*at, juce::ModifierKeys::rightButtonModifier));
    drain();
    EXPECT_EQ (editor->popups, 1);

    const int expected = c.pedalUnit ? defaultPedalEffectNumber() : defaultEffectNumberOfModel (128);
    ASSERT_GT (expected, 0);
    EXPECT_EQ (cell (c.position, 1), expected);
    const auto frames = paramFrames();
    EXPECT_TRUE (frames.contains (frameOf (c.position, 1, expected))) << frames.joinIntoString ("\n");
    EXPECT_TRUE (sentTo (pedal (0)).contains ("in F0 7D 00 55 29 F7")) << "the edit buffer asked for";
    // The pedal's assignments: cleared for the pedal unit, kept for the others.
    const int assigns[][2] = { { 9, 5 }, { 9, 6 }, { 9, 7 }, { 10, 2 }, { 10, 3 }, { 10, 4 }, { 10, 5 }, { 10, 6 }, { 10, 7 } };
    int nonZero = 0;
    for (auto& a : assigns)
        nonZero += cell (a[0], a[1]) != 0 ? 1 : 0;
    EXPECT_EQ (nonZero == 0, c.pedalUnit);
    EXPECT_TRUE (entryOf (pedal (0))->isEdited());
    // The rest of the patch agrees.
    expectBuffersAgree ([&] (int m, int p) { return (m == c.position && p >= 2) || (c.pedalUnit && (m == 9 || m == 10)); });
    saveShot (juce::String ("section_editor_r9_thru_") + c.name);
}

INSTANTIATE_TEST_SUITE_P (Units, R9Thru, ::testing::Values (
    ThruCase { "pedal_unit", kPedalPosition, true },
    ThruCase { "other_unit", 5, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (R9Editor, ATypeAboveTheFirmwareLimitIsSentAndLeftOff)
{
    // The test's firmware limits: the emulated pedal's 2.00 takes effects up to 60.
    ASSERT_TRUE (tptest::testDataFolder().getChildFile ("controller/resources/R9/MaxTypeNoPerVersion.xml")
                     .copyFileTo (install.getChildFile ("resources/R9/MaxTypeNoPerVersion.xml")));
    resetFirmwareLimitLists();
    // Ordinary types of the catalogue on both sides of that limit.
    auto* loader = getModuleNameLoader (128);
    ASSERT_NE (loader, nullptr);
    auto* unit = loader->getUnit (loader->unitIndexOfModule (5));
    ASSERT_NE (unit, nullptr);
    int above = -1, within = -1;
    for (int i = 0; i < unit->normalCount; ++i)
    {
        const int e = effectNumberOfTypeR9 (i);
        if (e <= 0 || e == unit->thruEffectNumber || e == kEffects[5])
            continue;
        if (cmd (kTypeAboveFirmwareLimit, 128, e) != 0)
            above = above < 0 ? e : above;
        else if (within < 0)
            within = e;
    }
    ASSERT_GT (above, 0) << "no type above the limit";
    ASSERT_GT (within, 0);

    editor->applyChosenType (5, within);
    EXPECT_EQ (cell (5, 1), within);
    EXPECT_EQ (cell (5, 0), 1);
    EXPECT_TRUE (paramFrames().contains (frameOf (5, 1, within)));
    settle();

    editor->applyChosenType (5, above);
    EXPECT_EQ (cell (5, 1), above);
    EXPECT_EQ (cell (5, 0), 0) << "off in the editor's copy";
    EXPECT_TRUE (paramFrames().contains (frameOf (5, 1, above)));
    EXPECT_EQ (cell (10, 8), 0);
}

//==============================================================================
TEST_F (R9Editor, DroppingUnitZeroAtTheEndMovesItToEight)
{
    EXPECT_EQ (SectionEditorR9::destinationOf (0, 9), 8);
    EXPECT_EQ (SectionEditorR9::destinationOf (5, 2), 2);
    EXPECT_EQ (SectionEditorR9::destinationOf (2, 5), 4);
    EXPECT_EQ (SectionEditorR9::destinationOf (4, -1), -1);

    EXPECT_EQ (editor->dropUnit (0, 9), 8);
    drain();
    EXPECT_EQ (cell (8, 1), kEffects[0]);
    for (int u = 0; u < 8; ++u)
        EXPECT_EQ (cell (u, 1), kEffects[u + 1]) << "unit " << u;
    EXPECT_EQ (cell (11, 2), kPedalPosition - 1) << "the pedal effect moved one place up";
    EXPECT_TRUE (entryOf (pedal (0))->isEdited());
    expectBuffersAgree();
    saveShot ("section_editor_r9_unit_moved");

    // Without a marker nothing moves and nothing is sent.
    settle();
    EXPECT_EQ (editor->dropUnit (3, -1), -1);
    EXPECT_EQ (editor->dropUnit (3, 4), -1) << "its own place";
    EXPECT_TRUE (paramFrames().isEmpty());
    EXPECT_TRUE (sentTo (pedal (0)).isEmpty());
    EXPECT_EQ (cell (8, 1), kEffects[0]);
}

TEST_F (R9Editor, ADraggedUnitMovesOnThePedalToo)
{
    // Unit 2 dragged before unit 1: the marker stands at 1, the rows of units 1 and 2 swap.
    editor->scrollBy (-100000);
    dragUnitTo (2, itemLeft (1) + 5);
    ASSERT_TRUE (editor->isDragging());
    EXPECT_EQ (editor->getUnitDrag().getMarker().index, 1);
    EXPECT_EQ (editor->getUnitDrag().getSource(), 2);
    parent.repaint();
    saveShot ("section_editor_r9_dragging");
    releaseAt (itemLeft (1) + 5);
    EXPECT_FALSE (editor->isDragging());
    EXPECT_EQ (cell (1, 1), kEffects[2]);
    EXPECT_EQ (cell (2, 1), kEffects[1]);
    EXPECT_EQ (cell (11, 2), kPedalPosition);
    EXPECT_TRUE (entryOf (pedal (0))->isEdited());
    expectBuffersAgree();
}

TEST_F (R9Editor, ADeviceEventCancelsTheDrag)
{
    editor->scrollBy (-100000);
    dragUnitTo (0, itemLeft (2) - 5);
    ASSERT_TRUE (editor->isDragging());
    const MidiRecvPrmChg change (sourceOf (pedal (0)), 4, 3, (juce::uint16) cell (4, 3));
    deliver (change);
    ASSERT_TRUE (waitFor ([&] { return ! editor->isDragging(); }, 1000));
    EXPECT_TRUE (editor->getUnitDrag().isCancelled());
    releaseAt (itemLeft (2) - 5);
    EXPECT_EQ (cell (0, 1), kEffects[0]);
    EXPECT_TRUE (paramFrames().isEmpty());
    expectBuffersAgree();
}

TEST_F (R9Editor, ThePedalModulesChooserOffersOnlyThePedalTypes)
{
    auto* loader = getModuleNameLoader (128);
    ASSERT_NE (loader, nullptr);
    auto* unit = loader->getUnit (loader->unitIndexOfModule (kPedalPosition));
    ASSERT_NE (unit, nullptr);
    const int normal = unit->normalCount - unit->hiddenCount;

    struct { int position; int first, size; } cases[] = {
        { kPedalPosition, normal, 4 },
        { 0, 0, normal },
    };
    for (auto& c : cases)
    {
        editor->openTypeChooserFor (c.position, c.position);
        ASSERT_TRUE (editor->isTypeChooserOpen());
        auto* chooser = editor->getTypeChooser();
        ASSERT_NE (chooser, nullptr);
        const auto range = chooser->getShownRange();
        EXPECT_EQ (range.getStart(), c.first) << c.position;
        EXPECT_EQ (range.getLength(), c.size) << c.position;
        for (int i = range.getStart(); i < range.getEnd(); ++i)
        {
            const bool pedalType = i >= normal;
            EXPECT_EQ (pedalType, c.position == kPedalPosition) << "type " << i;
        }
        editor->cancelTypeChooser();
        drain();
        EXPECT_FALSE (editor->isTypeChooserOpen());
    }
    EXPECT_FALSE (editor->isSelectableTypeName ("R9_Unknown"));
    EXPECT_TRUE (editor->isSelectableTypeName ("R9_Comp"));
}

TEST_F (R9Editor, AChosenPedalTypeIsAnEffectNumber)
{
    auto* loader = getModuleNameLoader (128);
    auto* unit = loader->getUnit (loader->unitIndexOfModule (kPedalPosition));
    ASSERT_NE (unit, nullptr);
    const int normal = unit->normalCount - unit->hiddenCount;
    editor->openTypeChooserFor (kPedalPosition, kPedalPosition);
    auto* chooser = editor->getTypeChooser();
    ASSERT_NE (chooser, nullptr);
    int pick = normal;
    if (effectNumberOfTypeR9 (pick) == kEffects[kPedalPosition])
        ++pick;
    const int effect = effectNumberOfTypeR9 (pick);
    chooser->choose (pick);
    drain();
    EXPECT_FALSE (editor->isTypeChooserOpen());
    EXPECT_EQ (cell (kPedalPosition, 1), effect);
    EXPECT_TRUE (paramFrames().contains (frameOf (kPedalPosition, 1, effect)));
    EXPECT_NE (editor->getChainR9()->getPedalLibrary(), nullptr) << "still a pedal unit";
}

//==============================================================================
TEST_F (R9Editor, DeviceEventsReachTheChainOnTheMessageThread)
{
    entryOf (pedal (0))->setChangedByDevice (false);

    // A received effect parameter reaches its unit; the entry is marked changed by the pedal.
    pedal (0).sendValueChange (4, 2, 7);
    ASSERT_TRUE (waitFor ([&] { return editor->getChain()->getItem (4)->getLibrary()->getParamStep (2, true) == 7; }));
    EXPECT_TRUE (waitFor ([&] { return entryOf (pedal (0))->isChangedByDevice(); }));

    // An edit buffer from the pedal brings its blocked-units mask.
    auto patch = pedal (0).getEditBuf();
    patch.grid[10][8] = 0b1000010;
    pedal (0).setEditBuf (patch);
    cmd (kRequestEditBuf);
    EXPECT_TRUE (waitFor ([&] { return editor->getBlockedUnitsMask() == 0b1000010u; }));
    waitForFrame();
    expectBuffersAgree();
}

//==============================================================================
/** The R9 tab as the program makes it: its editor, its chain and the write-back on leaving. */
class R9Tab : public R9Editor
{
protected:
    void SetUp() override
    {
        R9Editor::SetUp();
        feed.set (nullptr);
        auto* entry = entryOf (pedal (0));
        container = createEditorContainer (*controller, entry->getModelFlags());
        ASSERT_NE (container, nullptr);
        container->setCurrentDataId (entry->getId());
        r9 = dynamic_cast<SectionEditorR9*> (container->getSectionEditor());
        ASSERT_NE (r9, nullptr);
        ASSERT_NE (r9->getChainR9(), nullptr);
        settle();
    }

    void TearDown() override
    {
        container.reset();
        R9Editor::TearDown();
    }

    std::unique_ptr<SectionEditorAndTotal> container;
    SectionEditorR9* r9 = nullptr;
};

struct LeaveCase { const char* name; bool pending; bool pcGroup; std::vector<std::string> calls; };
void PrintTo (const LeaveCase& c, std::ostream* os) { *os << c.name; }

class R9Leave : public R9Tab, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P (R9Leave, WritesBackOnlyAPendingEdit)
{
    const auto& c = GetParam();
    PatchSet group (128);
    if (c.pcGroup)
        cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPcGroupFile, 0, 0, &group);
    settle();
    r9->setPendingWriteBack (c.pending);

    container->pointerLeft (50, 40);     // still inside: nothing
    drain();
    EXPECT_TRUE (gui->getCalls().empty());

    container->pointerLeft (-3, 40);     // out by the left edge
    drain();
    std::vector<std::string> calls;
    for (auto& call : gui->getCalls())
        if (call.rfind ("writeBack", 0) == 0 || call.rfind ("handle:111", 0) == 0 || call.rfind ("update:20", 0) == 0)
            calls.push_back (call);
    EXPECT_EQ (calls, c.calls);
    EXPECT_FALSE (r9->hasPendingWriteBack());
}

INSTANTIATE_TEST_SUITE_P (Flags, R9Leave, ::testing::Values (
    LeaveCase { "pending_pc_group", true, true, { "writeBack:0", "handle:111:0", "update:20" } },
    LeaveCase { "pending_device_area", true, false, { "writeBack:0" } },
    LeaveCase { "nothing_pending", false, true, {} }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (R9Tab, TheContainersEditorHasTheR9ChainAndClearsTheFootSwitchParameter)
{
    EXPECT_TRUE (container->acceptsWriteBack());
    container->handleDeviceEvent (MidiRecvPrmChg (sourceOf (pedal (0)), 9, 3, 2));
    auto* buffer = r9->currentPatchData();
    ASSERT_NE (buffer, nullptr);
    EXPECT_EQ (buffer->getCell (9, 3), 2);
    EXPECT_EQ (buffer->getCell (9, 4), 0);
}

/** The R9 tab in a window with its real assignment menu open over the pedal unit. */
TEST_F (R9Tab, PictureOfTheTabWithItsOpenAssignmentMenu)
{
    // The menu holds the pedal's own names, the same in both languages.
    {
        struct Tab : juce::Component
        {
            void paint (juce::Graphics& g) override   { g.fillAll (juce::Colour (30, 30, 30)); }
        } tab;
        tab.setSize (1500, 480);
        tab.addAndMakeVisible (*container);
        // A focused window: a menu closes when its program loses the foreground.
        tab.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        tab.setVisible (true);
        tab.toFront (true);
        waitFor ([&] { return tab.getPeer() != nullptr && tab.getPeer()->isFocused(); }, 1000);
        container->startFloorThread();
        container->setMaximised (true);
        auto* thread = r9->getFloorThread();
        ASSERT_NE (thread, nullptr);
        ASSERT_TRUE (waitFor ([&] { return r9->getFrontIndex() != -1 && thread->getQueueSize() == 0 && ! thread->isBusy(); }));

        CtrlBase* control = nullptr;
        auto* pedalUnit = r9->getChain()->getItem (kPedalPosition);
        for (int i = 0; pedalUnit != nullptr && i < pedalUnit->getNumControls(); ++i)
            if (pedalUnit->getControl (i)->getParamIndex() == 5)
                control = pedalUnit->getControl (i);
        ASSERT_NE (control, nullptr);
        // Scroll the pedal unit into view.
        for (int s = 0; s < 40; ++s)
        {
            const auto p = thread->floorToEditor (control->getBounds().getCentre());
            if (p.x > 200 && p.x < r9->getWidth() - 300)
                break;
            r9->scrollBy (SectionEditor::kScrollStep);
        }
        waitFor ([&] { return thread->getQueueSize() == 0 && ! thread->isBusy(); }, 500);
        const auto at = thread->floorToEditor (control->getBounds().getCentre());

        // Inside the menu's modal loop: the picture of the tab with the menu window over it,
        // then the menu dismissed.
        struct MenuCamera : juce::Timer
        {
            void timerCallback() override
            {
                auto& desktop = juce::Desktop::getInstance();

                for (int i = 0; i < desktop.getNumComponents(); ++i)
                    if (auto* w = desktop.getComponent (i); w != nullptr && w->getName() == "menu" && w->isShowing())
                    {
                        stopTimer();
                        shot = juce::Image (juce::Image::RGB, tab->getWidth(), tab->getHeight(), true);
                        juce::Graphics g (shot);
                        g.drawImageAt (tab->createComponentSnapshot (tab->getLocalBounds()), 0, 0);
                        // Drawn at the press point, where a real press opens it (the test's
                        // mouse is elsewhere).
                        g.drawImageAt (w->createComponentSnapshot (w->getLocalBounds()), where.x, where.y);
                        ++menuWindows;
                        juce::PopupMenu::dismissAllActiveMenus();
                        return;
                    }
            }
            juce::Component* tab = nullptr;
            juce::Point<int> where;
            juce::Image shot;
            int menuWindows = 0;
        } camera;
        camera.tab = &tab;
        camera.where = tab.getLocalPoint (r9, at);
        camera.startTimer (5);
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(),
                                  juce::ModifierKeys (tpeditor::kLeft), juce::MouseInputSource::defaultPressure,
                                  0.0f, 0.0f, 0.0f, 0.0f, r9, r9, now, at.toFloat(), now, 1, false);
        r9->mouseDown (e);
        r9->mouseUp (e);
        camera.stopTimer();
        drain();
        EXPECT_EQ (camera.menuWindows, 1) << "the press opened the assignment menu";
        ASSERT_TRUE (camera.shot.isValid());
        EXPECT_TRUE (tptest::saveScreenshot (camera.shot, "section_editor_r9_assignment_menu"));
        EXPECT_TRUE (paramFrames().isEmpty()) << "a dismissed menu sends nothing";
        tab.removeChildComponent (container.get());
        tab.removeFromDesktop();
    }
}
} // namespace
