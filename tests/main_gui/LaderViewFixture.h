#pragma once

#include "PatchViewAreaFixture.h"

#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "core/ChartValues.h"
#include "core/SysExMessages.h"
#include "views/SP_PatchViewLaderchart.h"

#include <functional>
#include <memory>

namespace tpviews
{
using tpcontroller::frameLine;

/** The real ladder chart view inside the real main component, on emulated pedals, with the
    built install's catalogues and chart tables. Tiles are addressed by their index in the shown
    group; mouse events are made for the view at a tile's middle. */
class LaderViewFixture : public PatchViewAreaFixture
{
protected:
    void SetUp() override
    {
        PatchViewAreaFixture::SetUp();
        copyBuiltModelFiles ({ "Module.xml", "RadarchartTable.xml" });
        ChartTables::reset();
        realViews.lader = SectionPatchView::defaultViewCreators().lader;
    }

    void TearDown() override
    {
        ChartTables::reset();
        PatchViewAreaFixture::TearDown();
    }

    /** The area on the pedals (none: no current pedal) in the ladder view. */
    void startLader (std::initializer_list<const char*> pedalModels)
    {
        startArea (pedalModels);
        area().showLaderView();
        drain();
    }

    SP_PatchViewLaderchart& view()   { return *dynamic_cast<SP_PatchViewLaderchart*> (area().getView (SectionPatchView::kLaderMode)); }

    /** A group of a model whose patches are named "P0", "P1", ...; count -1 keeps the model's. */
    static std::unique_ptr<PatchSet> namedGroup (juce::uint32 flags, int count = -1)
    {
        auto set = std::make_unique<PatchSet> (flags);
        set->setCount (count >= 0 ? count : set->getNumSlots());
        for (int i = 0; i < set->getNumSlots(); ++i)
            set->getPatch (i)->editBuf.setNameLocked ("P" + juce::String (i));
        return set;
    }

    /** Shows the group as the tree does and gives the view a size. */
    void showSized (int kind, PatchSet* set, int areaWord = 0, int width = 600, int height = 400)
    {
        showGroup (kind, set, areaWord);
        view().setBounds (0, SP_PatchViewBase::kTopOffset, width, height);
        settle();
    }

    juce::Point<int> centreOf (int index)
    {
        const auto bounds = view().tileBounds (index);
        EXPECT_FALSE (bounds.isEmpty()) << "no tile " << index;
        return bounds.getCentre();
    }

    /** Scrolls the tile into view first. */
    juce::Point<int> shownCentreOf (int index)
    {
        view().getScrollBar().setCurrentRangeStart (view().getScrollPositionForIndex (index), juce::sendNotificationSync);
        return centreOf (index);
    }

    juce::MouseEvent viewEvent (juce::Point<int> p, juce::ModifierKeys mods = {}, int clicks = 1, juce::Point<int> down = { -1, -1 })
    {
        const auto now = juce::Time::getCurrentTime();
        const auto from = down.x < 0 ? p : down;
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &view(), &view(), now, from.toFloat(), now, clicks, p != from);
    }

    static juce::ModifierKeys button (int extra = 0, int which = juce::ModifierKeys::leftButtonModifier)
    {
        return juce::ModifierKeys (which | extra);
    }

    /** A press and release on the tile with the keys and the button given. */
    void click (int index, int keys = 0, int which = juce::ModifierKeys::leftButtonModifier)
    {
        const auto p = shownCentreOf (index);
        view().mouseDown (viewEvent (p, button (keys, which)));
        view().mouseUp (viewEvent (p, button (keys, which)));
        drain();
    }

    bool key (int code, int modifiers = 0)
    {
        const bool used = view().keyPressed (juce::KeyPress (code, juce::ModifierKeys (modifiers), 0));
        drain();
        return used;
    }

    juce::Array<int> selected()      { return view().selectedIndices(); }
    int current()
    {
        for (int i = 0; i < view().getNumTiles(); ++i)
            if (view().getTile (i)->isCurrent())
                return i;
        return -1;
    }
    juce::String tileName (int index) { return view().getTile (index) != nullptr ? view().getTile (index)->getPatchName() : "<none>"; }

    /** The patches of the group's first slots by name. */
    juce::StringArray namesOf (const PatchSet& set, int count)
    {
        juce::StringArray out;
        for (int i = 0; i < count; ++i)
            out.add (set.getPatch (i)->editBuf.name);
        return out;
    }

    /** The slots of the group that the pedal was sent as patch dumps (with the group's patch of
        that slot), once the pedal is idle. */
    juce::Array<int> slotsWrittenTo (EmulatedPedal& p, const PatchSet& set)
    {
        const auto lines = sentTo (p);
        juce::Array<int> slots;
        for (int s = 0; s < set.getCount(); ++s)
            if (lines.contains (frameLine (makePatchDumpFrame (p.getModelId(), s, set.getPatch (s)->editBuf))))
                slots.add (s);
        return slots;
    }

    /** Runs the call while a poll closes every menu that opens; the number of menus. */
    int countingMenus (const std::function<void()>& call, int pollsBeforeGivingUp = 200)
    {
        struct Seen { int menus = 0; int polls = 0; } seen;
        auto alive = std::make_shared<bool> (true);
        std::function<void()> poll;
        poll = [&seen, &poll, alive, pollsBeforeGivingUp]
        {
            if (! *alive)
                return;
            if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
            {
                ++seen.menus;
                juce::PopupMenu::dismissAllActiveMenus();
            }
            if (++seen.polls < pollsBeforeGivingUp)
                juce::Timer::callAfterDelay (5, poll);
        };
        juce::Timer::callAfterDelay (5, poll);
        call();
        waitFor ([&] { return seen.polls >= pollsBeforeGivingUp || seen.menus > 0; }, 3000);
        *alive = false;
        drain();
        return seen.menus;
    }
};
} // namespace tpviews
