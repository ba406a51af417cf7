#pragma once

#include "editor_gui/SectionEditorOnDesk.h"
#include "support/Screenshots.h"

#include "core/MidiRecvEv.h"
#include "controller/CurrentData.h"
#include "editor/CtrlBase.h"
#include "editor/EditorContainerFactory.h"
#include "editor/FloorThread.h"
#include "editor/FloorToolTip.h"
#include "editor/FxChainR4.h"
#include "editor/SectionEditorR4.h"
#include "editor/TypeUI.h"
#include "editor/ControlEvents.h"

#include <functional>
#include <optional>

namespace tpr4
{
using namespace T913;

/** The R4 editor with a count of its arrow repeats and of its floor rebuilds. */
class CountingEditor : public SectionEditorR4
{
public:
    using SectionEditorR4::SectionEditorR4;
    ~CountingEditor() override                         { stopFloorDrawing(); }
    void repeatPress (juce::Button* b) override        { ++repeats; SectionEditorR4::repeatPress (b); }
    void restartFloorDrawing() override                { ++restarts; SectionEditorR4::restartFloorDrawing(); }
    using SectionEditor::timerCallback;
    void openTypeChooserAt (int position, int entry, int current)
    {
        openTypeChooser (position, entry, (int) getModelFlags(), current, false, 0, 0);
    }
    int repeats = 0;
    std::atomic<int> restarts { 0 };
};

/** A control of the chain and where it shows in the editor. */
struct Target
{
    TypeUI* unit = nullptr;
    CtrlBase* control = nullptr;
    int unitNumber = 0, module = -1, valueAtStart = 0;
    juce::Point<int> point;
    bool found() const noexcept   { return control != nullptr; }
};

/** A controller on one emulated pedal of the R4 family and the R4 editor on the desktop in its
    tab's place. */
class EditorFixture : public tpeditorgui::SectionEditorOnDesk<CountingEditor>,
                      public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        // Every unit switched on, then the editor shows the pedal's edit buffer, as the tab has it
        // after connecting.
        putOnDesk ({ "R4Ko" }, GetParam(), [] (EditBuf& onBuffer)
                   {
                       for (int m = 1; m <= 9; ++m)
                           onBuffer.setCellLocked (m, 0, 1);
                   },
                   1000, [this]
                   {
                       return std::make_unique<CountingEditor> (controller.get(), (juce::uint32) r4ContainerModelOf (entryOf (pedal (0))->getModelFlags()));
                   });
    }

    /** The pedal's tab container as the program makes it; the editor on the desk is fed no more. */
    std::unique_ptr<SectionEditorAndTotal> makeTabContainer()
    {
        feed.set (nullptr);
        auto* entry = entryOf (pedal (0));
        auto container = createEditorContainer (*controller, entry->getModelFlags());
        if (container != nullptr)
            container->setCurrentDataId (entry->getId());
        return container;
    }

    int viewX() const            { return editor->getFloorThread()->getVisibleArea().getX(); }
    int rebuilds() const         { return editor->restarts.load(); }

    void move (juce::Point<int> p)                                 { editor->mouseMove (eventAt (p, 0)); }

    /** The first control the predicate takes that shows whole in the editor where it is now
        scrolled (and that the mouse finds there). */
    Target shownControl (const std::function<bool (int unitNumber, CtrlBase&)>& wanted)
    {
        auto* chain = editor->getChain();
        auto* thread = editor->getFloorThread();
        for (int i = 0; i < chain->getCount(); ++i)
        {
            auto* u = chain->getItem (i);
            if (u == nullptr)
                continue;
            for (int c = 0; c < u->getNumControls(); ++c)
            {
                auto* control = u->getControl (c);
                if (! control->isActive() || ! wanted (i + 1, *control))
                    continue;
                const auto centre = control->getBounds().getCentre();
                const auto p = thread->floorToEditor (centre);
                if (p.x < 60 || p.x > editor->getWidth() - 60 || p.y < 5 || p.y > editor->getHeight() - 35)
                    continue;
                HitRecord check;
                editor->hitTestFloor (eventAt (p, 0), check, false);
                if (check.ctrl != control)
                    continue;
                return { u, control, i + 1, chain->positionOfEntry (i), control->getValue(), p };
            }
        }
        return {};
    }

    /** The first control the predicate takes that shows whole in the editor (scrolling there). */
    Target findControl (const std::function<bool (int unitNumber, CtrlBase&)>& wanted)
    {
        auto* thread = editor->getFloorThread();
        for (int scroll = 0; scroll < 30; ++scroll)
        {
            if (auto shown = shownControl (wanted); shown.found())
                return shown;
            if (thread->isAtRightEnd())
                break;
            editor->scrollBy (SectionEditor::kScrollStep);
        }
        return {};
    }

    /** A knob with room to turn, on a switched-on unit (or any unit) other than the pedal. */
    Target findKnob (bool onUnit)
    {
        return findControl ([this, onUnit] (int unitNumber, CtrlBase& c)
        {
            const int m = editor->getChain()->positionOfEntry (unitNumber - 1);
            return c.getKind() == CtrlBase::knob && c.getMax() >= 8 && c.getValue() <= c.getMax() - 4
                   && m != SectionEditorR4::kPedalModule && (! onUnit || cell (m, 0) != 0);
        });
    }

    std::optional<juce::Point<int>> findPointOfKind (int kind)
    {
        for (int y = 4; y < editor->getHeight() - 32; y += 3)
            for (int x = 40; x < editor->getWidth() - 40; x += 3)
            {
                HitRecord r;
                editor->hitTestFloor (eventAt ({ x, y }, 0), r, false);
                if (r.kind == kind)
                    return juce::Point<int> { x, y };
            }
        return {};
    }

    juce::Point<int> findEmptyFloor()                       { return findPointOfKind (HitRecord::nothing).value_or (juce::Point<int> { 300, 2 }); }
    std::optional<juce::Point<int>> findTypeArea()          { return findPointOfKind (HitRecord::typeChange); }
    std::optional<juce::Point<int>> findUnitBody()          { return findPointOfKind (HitRecord::unit); }

    int cell (int m, int p) const
    {
        auto* b = editor->currentPatchData();
        if (b == nullptr)
            return 0;
        const juce::ScopedLock hold (b->lock);
        return b->getCell (m, p);
    }

    /** In the editor's buffer and in the pedal's, as if the pedal had it so. */
    void setCellEverywhere (int m, int p, int v)
    {
        editor->currentPatchData()->setCellLocked (m, p, v);
        auto pedalBuffer = pedal (0).getEditBuf();
        pedalBuffer.setCellLocked (m, p, v);
        pedal (0).setEditBuf (pedalBuffer);
        pedal (0).getFrameLog().clear();
    }

    /** The parameter-change frames (0x31) the pedal received since the set-up. */
    juce::StringArray sentParamFrames()
    {
        juce::StringArray out;
        for (auto& line : sentTo (pedal (0)))
            if (line.containsIgnoreCase (" 31 "))
                out.add (line);
        return out;
    }

    void expectBuffersAgree()
    {
        pedal (0).waitUntilIdle (2000);
        const auto mine = editor->currentPatchData();
        ASSERT_NE (mine, nullptr);
        const auto theirs = pedal (0).getEditBuf();
        const juce::ScopedLock hold (mine->lock);
        for (int m = 0; m < 13; ++m)
            for (int p = 0; p < 8; ++p)
                EXPECT_EQ (mine->getCell (m, p), theirs.getCell (m, p)) << "cell " << m << "," << p;
    }

    void saveShot (const juce::String& name, bool withTooltip = false)
    {
        waitForFrame();
        auto shot = parent.createComponentSnapshot (parent.getLocalBounds());
        if (withTooltip)
            if (auto* tip = FloorToolTip::getInstance(); tip != nullptr && tip->isVisible())
            {
                juce::Graphics g (shot);
                const auto at = parent.getLocalPoint (nullptr, tip->getScreenPosition());
                g.drawImageAt (tip->createComponentSnapshot (tip->getLocalBounds()), at.x, at.y);
            }
        EXPECT_TRUE (tptest::saveScreenshot (shot, name + "_" + juce::String (GetParam()).removeCharacters (".")));
    }
};
} // namespace tpr4
