#pragma once

#include "views/PatchViewListEditableTable.h"
#include "views/SP_PatchViewBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace T913
{
/** The list view: the shown group as a grid of patch names in the cell order of the current
    pedal's model (column-major, or the R9's bank blocks under a bank header). A click on a cell
    runs the selection sequence (the pedal selects the patch, the editor loads it). The user
    renames in place, moves patches by dragging them inside the grid, copies, pastes,
    initialises, imports and exports single-patch files, drops desktop files on cells and drags
    patches out of the window; a library group shows a patch's tooltip when the pointer rests.

    Message thread, except what the base calls on a device's behalf (startRedrawTimer,
    patchStoredOnDevice, markParameterChanged): these only set the grid's pending flags or start
    a timer. The base posts selectPatchByIndex to the message thread, as it reads the current cell. */
class SP_PatchViewList : public SP_PatchViewBase,
                         public EditableTableListener,
                         public PatchViewListEditableTableListener,
                         public juce::MultiTimer,
                         public ViewDragAndDropListener,
                         public PatchChangeReceivedListener
{
public:
    static constexpr int horizontalMargin = 14;
    static constexpr int verticalMargin = 8;
    static constexpr int gridLeft = 16;
    static constexpr int headerLeft = 16;
    static constexpr int hoverDelayMs = 1000;
    static constexpr int redrawDelayMs = 3000;
    /** The characters a name typed in a cell may hold, the blank included. */
    static const char* const nameCharacters;

    explicit SP_PatchViewList (InstController* controller);
    ~SP_PatchViewList() override;

    PatchViewListEditableTable& getGrid() noexcept      { return grid; }

    //==============================================================================
    // SP_PatchViewBase
    void rebuildFromWorkArea() override;
    void showContextMenu (juce::Component* anchor) override;
    bool selectPatchByIndex (int program, int bank) override;
    PatchData getSelectedPatch() override;
    void updateMenuStates() override;
    void copySelected() override;
    void paste() override;
    void initialiseSelected() override;
    void importPatchFile() override;
    void exportPatchFile() override;
    void renameSelected() override;
    void patchStoredOnDevice (const MidiRecvEv& storeReport) override;
    int filesDropped (const juce::StringArray& files, int x, int y, bool onEditor) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void scrollToCurrentPatch() override;
    void refreshCurrentName() override;
    void markParameterChanged() override;
    void startRedrawTimer() override;

    // EditableTableListener
    bool nameCommitted (EditableTable* table, const juce::String& newName, int column, int row) override;
    bool maySelectCell (EditableTable* table, int column, int row) override;
    void cellSelected (EditableTable*, int, int) override {}
    void cellDropped (EditableTable*, int, int, int, int) override {}

    // PatchViewListEditableTableListener
    void movePatches (PatchViewListEditableTable* grid, int targetColumn, int targetRow,
                      const juce::Array<int>& columns, const juce::Array<int>& rows) override;
    bool canRename() override;
    void currentCellChanged (PatchViewListEditableTable* grid, int column, int row, bool noSend) override;
    bool acceptsMove() override;
    void pressedOnCurrentCell() override;
    void dragStarted() override;
    void dragMoved (const juce::MouseEvent& e) override;
    void takeFocus() override;
    int getFocusSection() override;
    juce::String numberText (int index, bool digitBanks) override;
    int getViewTop() override                           { return getY(); }
    juce::Component* makeDragSource() override;

    // ViewDragAndDropListener
    void getDraggedPatchIndices (juce::Array<int>& out) override;
    void dragOverForeignTarget() override;
    // PatchChangeReceivedListener
    void patchChangeReceived() override                 { markParameterChanged(); }

    // juce::MultiTimer: 0 the hover tooltip, 1 the end of a pedal's patch change
    void timerCallback (int timerId) override;
    using SP_PatchViewBase::timerCallback;

    // juce::Component
    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    static constexpr int hoverTimer = 0;
    static constexpr int redrawTimer = 1;

    void relayout();
    void createGrid();
    void layOutGrid (int count, int cellWidth, int cellHeight, juce::uint32 modelFlags);
    void focusIfSectionActive();
    /** Modal: at the pointer, or under the anchor (the area's menu button). */
    void runContextMenu (juce::Component* anchor);
    /** The shown group's patch of a cell, or null. */
    PatchData* patchAt (int index) const;
    void showNameOfIndex (int index);
    /** The group goes to its file and, on a pedal's area, the changed slots to the pedal. */
    void writeChangedSlots (PatchSet& set, int kind, int lowest, int highest, const PatchSet* before);
    void stopHover();
    static int cellSize (int answer, int fallback);

    PatchViewListEditableTable grid;
    int hoveredIndex = -1;
    bool hoverTimerRunning = false;
    juce::Point<int> lastHoverScreenPosition;
    std::atomic<bool> firstRebuildPending { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_PatchViewList)
};
} // namespace T913
