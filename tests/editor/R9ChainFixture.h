#pragma once

// The R9 chain against an emulated R9: a patch of nine effects (one a pedal type) with the real
// layouts of the build's install folder, three of them replaced by test layouts with 2, 0 and 3
// real-time parameters and two foot-switch parameters. The assignment menu is never shown: the
// chain's modal show is replaced by a scripted answer, and the menu is read as it was built.
#include "core_controller/CommandsFixture.h"
#include "editor/ChainTestSupport.h"

#include "FloorFixture.h"

#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "core/PatchBitLayout.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThreadR9.h"
#include "editor/FloorThreadRedrawListener.h"
#include "editor/FxChainR9.h"
#include "editor/TypeUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace tpeditor
{
using namespace T913;
using namespace tpcontroller;

/** One item of a built menu as a user sees it. */
struct MenuLine
{
    int id;
    juce::String text;
    bool ticked;
    bool operator== (const MenuLine& o) const { return id == o.id && text == o.text && ticked == o.ticked; }
};

inline std::ostream& operator<< (std::ostream& os, const MenuLine& l)
{
    return os << l.id << " \"" << l.text << "\"" << (l.ticked ? " ticked" : "");
}

inline std::vector<MenuLine> linesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> out;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        out.push_back ({ item.itemID, item.text, item.isTicked });
    }
    return out;
}

/** A layout with knobs on the given parameters (prm, name, DspMax, real-time) and foot-switch
    parameters. */
struct TestParam { int prm; const char* name; int dspMax; bool rtm; };

inline juce::String testLayout (std::initializer_list<TestParam> params, juce::StringArray footSwitch)
{
    juce::String fs;
    for (auto& f : footSwitch)
        fs << "<Param>" << f << "</Param>";
    juce::String ctrls;
    int index = 0, x = 20;
    for (auto& p : params)
    {
        ctrls << "<Ctrl index=\"" << index++ << "\" prm=\"" << p.prm << "\"><Type>Knob</Type><PosX>" << x
              << "</PosX><PosY>60</PosY><Width>30</Width><Height>30</Height><DspMax>" << p.dspMax
              << "</DspMax><PrmName>" << p.name << "</PrmName>" << (p.rtm ? "<PrmRTM>1</PrmRTM>" : "")
              << "</Ctrl>";
        x += 34;
    }
    return "<EfxType><Total><Width>" + juce::String (x + 40) + "</Width><Height>140</Height>"
           "<Inputs><Jack><PosX>0</PosX><PosY>20</PosY></Jack></Inputs>"
           "<Outputs><Jack><PosX>" + juce::String (x + 6) + "</PosX><PosY>20</PosY></Jack></Outputs>"
           "<TypeChangeArea><X>6</X><Y>4</Y><Width>60</Width><Height>22</Height></TypeChangeArea>"
           "<CanAssignParamToFootSwitch>" + fs + "</CanAssignParamToFootSwitch></Total><Ctrls>" + ctrls
           + "</Ctrls></EfxType>";
}

/** The R9 chain with test layouts for some types and a scripted modal menu. */
class TestR9Chain : public FxChainR9
{
public:
    using FxChainR9::FxChainR9;

    TypeLib* createTypeLib (const juce::String& typeName) override
    {
        auto it = layouts.find (typeName);
        if (it == layouts.end())
            return FxChainR9::createTypeLib (typeName);
        auto* library = new TypeLib (typeName, controller, false, false, modelFlags);
        library->loadLayoutFromText (it->second);   // a broken text leaves it unloaded
        return library;
    }

    int showAssignMenu (juce::PopupMenu& menu) override
    {
        shown.push_back (linesOf (menu));
        if (insideMenu)
            insideMenu();
        return answer;
    }

    std::map<juce::String, juce::String> layouts;
    std::vector<std::vector<MenuLine>> shown;
    int answer = 0;
    std::function<void()> insideMenu;
};

struct R9RedrawLog : FloorThreadRedrawListener
{
    void requestFullRedraw() override               { ++full; }
    void requestUnitRedraw (TypeUI* unit) override  { units.add (unit); }
    int full = 0;
    juce::Array<TypeUI*> units;
};

/** The section editor as the chain sees it. */
struct FakeR9Editor : FxChainR9Editor
{
    bool isChainOrderReversed() override   { return reversed; }
    FloorThread* getFloorThread() override { return thread; }
    bool reversed = false;
    FloorThread* thread = nullptr;
};

class R9Chain : public CommandsFixture
{
protected:
    // Effect numbers of the patch: Comp (test layout, 2 real-time parameters), THRU (none),
    // Chorus (test layout, 3, two foot-switch parameters), PdlWah (pedal type), Delay, Hall,
    // Phaser, BritAmp, GraphicEQ.
    static constexpr int effects[9] = { 2, 1, 22, 161, 32, 37, 25, 18, 19 };
    static constexpr int pedalPosition = 3;

    void SetUp() override
    {
        CommandsFixture::SetUp();
        timeouts->chainReadyMs = 50;
        const auto from = juce::File (TP_BUILD_INSTALL_DIR).getChildFile ("resources").getChildFile ("R9");
        ASSERT_TRUE (from.copyDirectoryTo (install.getChildFile ("resources").getChildFile ("R9")));
        AppPaths::resetInstallFolderCache();

        startWith ({ "R9" });
        chain = std::make_unique<TestR9Chain> (controller.get(), &editor);
        chain->layouts["R9_Comp"] = testLayout ({ { 2, "Sense", 10, true }, { 3, "Attack", 1, false },
                                                 { 4, "Level", 100, true }, { 1, "Effect", 10, false } }, {});
        chain->layouts["R9_Chorus"] = testLayout ({ { 2, "Depth", 100, true }, { 3, "Rate", 49, true },
                                                   { 4, "Tone", 10, false }, { 5, "Mix", 100, true } },
                                                 { "CHORUS ON", "HOLD" });
        buffer = chain->currentEditBuf();
        ASSERT_NE (buffer, nullptr);
        chain->setRedrawListener (&redraws);
        usePatch (standardPatch());
    }

    void TearDown() override
    {
        chain.reset();
        CommandsFixture::TearDown();
    }

    /** The emulated pedal's initial patch with the effects above, the three assignments
        (1, 2) 3..8, (3, 5) 10..90, input volume 5..60, the foot switch on unit 3's second
        parameter and a highlight mask. */
    EditBuf standardPatch()
    {
        return r9PatchWith (pedal (0).getEditBuf(), effects, pedalPosition, 0b100001000);
    }

    /** The pedal and the editor start from the same patch; the chain is rebuilt and the logs
        cleared. */
    void usePatch (const EditBuf& patch)
    {
        pedal (0).setEditBuf (patch);
        const auto carried = pedal (0).getEditBuf();
        {
            const juce::ScopedLock hold (buffer->lock);
            buffer->grid.copyCellsFrom (carried.grid);
        }
        chain->rebuild();
        settle();
        redraws.units.clear();
    }

    /** What the pedal's memory would hold of the editor's buffer. */
    EditBuf carriedOfEditor()
    {
        RawPatchBlock raw {};
        EditBuf carried;
        {
            const juce::ScopedLock hold (buffer->lock);
            editBufToRaw (*buffer, pedal (0).getModelId(), raw);
        }
        rawToEditBuf (raw, carried, pedal (0).getModelId());
        return carried;
    }

    void expectPedalInStep()
    {
        pedal (0).waitUntilIdle (2000);
        const auto onPedal = pedal (0).getEditBuf();
        const auto onEditor = carriedOfEditor();
        for (int m = 0; m < EditBuf::gridSize; ++m)
            for (int p = 0; p < EditBuf::gridSize; ++p)
                EXPECT_EQ (onPedal.grid[m][p], onEditor.grid[m][p]) << "cell (" << m << ", " << p << ")";
    }

    /** The parameter-change frames the pedal received, in order. */
    juce::StringArray paramFrames()
    {
        return tpeditor::paramChangeLines (sentTo (pedal (0)));
    }

    juce::String frameOf (int module, int param, int value)
    {
        return frameLine (makeParamChangeFrame (pedal (0).getModelId(), module, param, value));
    }

    TypeLibYpedal* pedalLib()      { return chain->getPedalLibrary(); }
    TypeUI* pedalPanel()           { return chain->getItem (pedalPosition); }

    /** The pedal panel's control bound to a parameter. */
    CtrlBase* pedalControl (int param)
    {
        auto* panel = pedalPanel();
        for (int i = 0; panel != nullptr && i < panel->getNumControls(); ++i)
            if (panel->getControl (i)->getParamIndex() == param)
                return panel->getControl (i);
        return nullptr;
    }

    HitRecord hitOn (int entry, CtrlBase* control)
    {
        HitRecord hit;
        hit.kind = HitRecord::control;
        hit.unitPanel = chain->getItem (entry);
        hit.unitNumber = entry + 1;
        hit.ctrl = control;
        return hit;
    }

    int cell (int m, int p)
    {
        const juce::ScopedLock hold (buffer->lock);
        return buffer->getCell (m, p);
    }

    int pedalStep (int param)   { return pedalLib()->getParamStep (param, true); }

    juce::String paramName (int param)
    {
        juce::String s;
        pedalLib()->getParamName (param, s);
        return s;
    }

    FakeR9Editor editor;
    std::unique_ptr<TestR9Chain> chain;
    EditBuf* buffer = nullptr;
    R9RedrawLog redraws;
};
} // namespace tpeditor
