#pragma once

#include "PatchViewAreaFixture.h"

#include "base/ModelTables.h"
#include "views/SP_PatchViewList.h"

#include <memory>

namespace tpviews
{
/** The real list view inside the real main component, on emulated pedals. Cells are addressed
    by their index in the shown group; mouse events are made for the grid. */
class ListViewFixture : public PatchViewAreaFixture
{
protected:
    void startList (std::initializer_list<const char*> models)
    {
        realViews.list = SectionPatchView::defaultViewCreators().list;
        startArea (models);
    }

    SP_PatchViewList& list()              { return *dynamic_cast<SP_PatchViewList*> (area().getCurrentView()); }
    PatchViewListEditableTable& grid()    { return list().getGrid(); }

    /** A group of a model whose patches are named "P0", "P1", ...; count -1 keeps the model's. */
    static std::unique_ptr<PatchSet> namedGroup (juce::uint32 flags, int count = -1)
    {
        auto set = std::make_unique<PatchSet> (flags);
        if (count >= 0)
            set->setCount (count);
        for (int i = 0; i < set->getNumSlots(); ++i)
            set->getPatch (i)->editBuf.setNameLocked ("P" + juce::String (i));
        return set;
    }

    /** Shows the group and gives the view the size of the Part's examples. */
    void showSized (int kind, PatchSet* set, int areaWord = 0, int width = 800, int height = 400)
    {
        showGroup (kind, set, areaWord);
        list().setBounds (0, SP_PatchViewBase::kTopOffset, width, height);
        drain();
    }

    juce::String nameAt (int index)
    {
        int row = 0, column = 0;
        if (! grid().getCellOrder().cellOfIndex (grid(), index, row, column))
            return "<none>";
        return grid().getListCell (row, column)->getText();
    }

    juce::Point<int> centreOf (int index)
    {
        int row = 0, column = 0;
        EXPECT_TRUE (grid().getCellOrder().cellOfIndex (grid(), index, row, column)) << index;
        return grid().getCellBounds (column, row).getCentre();
    }

    /** An event at the cell point, made now unless `when` says otherwise. */
    juce::MouseEvent gridEvent (juce::Point<int> p, juce::ModifierKeys mods = {}, int clicks = 1, bool dragged = false,
                                juce::Time when = {})
    {
        const auto now = when == juce::Time() ? juce::Time::getCurrentTime() : when;
        const auto fp = p.toFloat();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), fp, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &grid(), &grid(), now, fp, now, clicks, dragged);
    }

    static juce::ModifierKeys left (int extra = 0)
    {
        return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra);
    }

    /** A press and release on the cell (Shift, Ctrl as given). */
    void click (int index, int modifiers = 0)
    {
        const auto p = centreOf (index);
        grid().mouseDown (gridEvent (p, left (modifiers)));
        grid().mouseUp (gridEvent (p, left (modifiers)));
        drain();
    }

    /** Picks the cell, then a double click on it in one go (the double-click time is not spent
        in between, however slow the pick was). */
    void doubleClick (int index)
    {
        click (index);
        const auto p = centreOf (index);
        grid().mouseDown (gridEvent (p, left()));
        grid().mouseUp (gridEvent (p, left()));
        grid().mouseDown (gridEvent (p, left(), 2));
        grid().mouseUp (gridEvent (p, left(), 2));
        grid().mouseDoubleClick (gridEvent (p, left(), 2));
        drain();
    }

    juce::Array<int> selected()           { return grid().selectedIndices(); }
    int current()                         { return grid().currentIndex(); }

    bool key (int code, int modifiers = 0, juce::juce_wchar character = 0)
    {
        const bool used = list().keyPressed (juce::KeyPress (code, juce::ModifierKeys (modifiers), character));
        drain();
        return used;
    }
};
} // namespace tpviews
