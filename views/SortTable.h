#pragma once

#include "views/CSelectionWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace T913
{
class PatchData;
class RenameLabel;
class RowDataSorter;
class SP_PatchViewSort;

/** Makes the sorter of a column for the sort table. Message thread. */
class SortTableListener
{
public:
    virtual ~SortTableListener() = default;
    /** A new sorter (the caller owns it) for the column key, ascending or descending. */
    virtual std::unique_ptr<RowDataSorter> createSorter (int columnKey, bool ascending) = 0;
};

/** The sort view's table: a list box "sort table" whose rows and columns come from the view's
    table description ("COLHEADER" and "DATA", which the table owns from its construction),
    sorted by a click on a header, turning row picks into patch picks, showing a hover text and a
    filter icon for the cell under the mouse, dragging the selected patches (inside the window and
    out of it as files) and keeping the order of Ctrl picks. Rows are found by their patch
    ("PatchId"), never by a row number kept from before a sort.

    Message thread only. */
class SortTable : public juce::Component,
                  public juce::TableListBoxModel,
                  public juce::DragAndDropTarget,
                  public juce::MultiTimer,
                  public SelectionRows
{
public:
    SortTable (SP_PatchViewSort& view, SortTableListener& sortListener,
               std::unique_ptr<juce::XmlElement> header, std::unique_ptr<juce::XmlElement> data);
    ~SortTable() override;

    /** The keys the selection rules look at while a selection changes. Tests put their own
        source in place; null gives the keyboard's real state again. */
    struct KeyState { bool up = false, down = false, ctrl = false, shift = false; };
    using KeyStateSource = std::function<KeyState()>;
    static void setKeyStateSource (KeyStateSource source);

    /** Timer ids: the cell under the mouse (50 ms) and the hover text (1000 ms). */
    enum { kCellTrackingTimer = 0, kHoverTextTimer = 1 };
    static constexpr int kCellTrackingMs = 50;
    static constexpr int kHoverTextMs = 1000;
    /** A click this close to an effect cell's right edge hits its filter icon. */
    static constexpr int kIconArea = 20;

    //==============================================================================
    // For the view.
    /** The patches of the selected rows: in Ctrl order when one is kept, else in row order. */
    juce::Array<int> getSelectedPatchIds() const;
    /** The patch of the last-selected row; -1 when none is selected. */
    int getSelectedPatchId() const;
    int getSelectedRow() const;
    int getNumSelectedRows() const;
    /** Selects the row of the patch alone and scrolls to it; false when no row shows it. */
    bool selectRowOfPatch (int patchIndex);
    void selectFirstRow();
    void scrollToAnchorRow();
    void setHoverIconEnabled (bool enabled) noexcept      { hoverIconEnabled = enabled; }
    bool isHoverIconEnabled() const noexcept              { return hoverIconEnabled; }
    /** Opens the name editor over the selected row's name. */
    void startRename();
    /** Writes a name into the row of a patch. */
    void setRowName (int patchIndex, const juce::String& name);
    /** The row element of a patch, for its cells to be written again; null when no row shows it. */
    juce::XmlElement* rowElementOfPatch (int patchIndex) const;
    /** Repaints the rows after their cells changed. */
    void refreshRows();
    int rowOfPatchId (int patchIndex) const;
    int getNumRows() override;

    /** The text a cell shows for its attribute: a "Common:" text of more than 8 characters is
        shown as "Sync". */
    static juce::String displayTextOf (const juce::String& cellText);

    /** The rename label's end, after its editor's callback has returned. */
    void commitRename (int patchIndex, const juce::String& newName);
    void renameLabelClosed();
    RenameLabel* getRenameLabel() const noexcept          { return renameLabel.get(); }

    juce::TableListBox& getListBox() noexcept             { return listBox; }
    const CSelectionWatcher& getWatcher() const noexcept  { return watcher; }
    int getAnchorRow() const noexcept                     { return anchorRow; }
    int getHoveredRow() const noexcept                    { return hoveredRow; }
    int getHoveredColumn() const noexcept                 { return hoveredColumn; }
    /** The right edge of a column in the header's coordinates; 0 for a column not shown. */
    int columnRightEdge (int columnId) const;

    // SelectionRows
    bool isRowSelected (int row) const override;
    juce::Array<int> getSelectedRowsInOrder() const override;
    int patchIdOfRow (int row) const override;

    // juce::TableListBoxModel
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int, int, bool, juce::Component*) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    void cellDoubleClicked (int row, int columnId, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override {}
    void sortOrderChanged (int columnId, bool forwards) override;
    int getColumnAutoSizeWidth (int columnId) override;
    void selectedRowsChanged (int lastRow) override;
    void deleteKeyPressed (int) override {}
    void returnKeyPressed (int) override {}
    void listWasScrolled() override {}
    juce::var getDragSourceDescription (const juce::SparseSet<int>&) override   { return {}; }

    // juce::DragAndDropTarget: the table takes no drops, it only shows that.
    bool isInterestedInDragSource (const SourceDetails&) override   { return true; }
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override {}
    bool shouldDrawDragImageWhenOver() override                      { return true; }

    // juce::Component
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // juce::MultiTimer
    void timerCallback (int timerId) override;

private:
    static KeyState currentKeys();
    void rebuildRowIndex();
    const juce::XmlElement* rowElement (int row) const;
    void trackCell();
    void handleHoverText (const juce::MouseEvent&);
    void hideHoverText();
    void startInternalDrag();
    void dragFeedback (const juce::MouseEvent&);
    juce::Image makeDragImage();
    void selectOnly (int row);

    juce::TableListBox listBox { "sort table", nullptr };
    juce::Font patchFont;
    SP_PatchViewSort& view;
    std::unique_ptr<juce::XmlElement> dataXml, headerXml;
    /** The rows' elements in row order (the "DATA" children), kept after each sort. */
    juce::Array<juce::XmlElement*> rows;
    /** The "PatchId" of each row, and the first row of each patch, with the rows. */
    std::vector<int> rowPatchIds;
    std::unordered_map<int, int> rowsOfPatches;
    int rowCount = 0;
    int anchorRow = 0;
    juce::Component::SafePointer<juce::Component> pressedRowComponent;
    bool quietSelection = false;
    /** The patch under the mouse for the hover text; -1 for none. */
    int hoveredPatchId = -1;
    bool hoverArmed = false;
    juce::Point<int> lastMoveScreenPosition;
    juce::Image iconNormal, iconSelected;
    int hoveredRow = 0, hoveredColumn = 0;
    bool hoverIconEnabled = true;
    CSelectionWatcher watcher { *this };
    bool dragAllowed = false;
    bool dragging = false;
    SortTableListener& sortListener;
    std::unique_ptr<RenameLabel> renameLabel;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SortTable)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SortTable)
};
} // namespace T913
