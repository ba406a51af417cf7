#pragma once

#include "views/LaderChartListeners.h"
#include "views/LaderchartComponent.h"
#include "views/PatchViewListeners.h"
#include "views/RadarchartHeader.h"
#include "views/RadarchartState.h"
#include "views/SP_PatchViewBase.h"
#include "views/widgets/ScrollBarEx.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace T913
{
/** The ladder chart view: the shown group as a scrolling grid of chart tiles, one
    LaderchartComponent per patch beside a strip with its number. Where the cells lie, how their
    frames and strips are painted and which tile is under a point is the layout's business
    (RadarchartState: column-major; RadarchartStateR9: banks under a header, while an R9 is the
    current pedal).

    The user selects tiles with the mouse (Ctrl keeps an order, Shift takes a range from the
    anchor) and the arrow keys, renames a patch in place, copies, pastes, initialises, imports
    and exports, reorders by dragging, drags patches out of the window as files or towards the
    tree, and drops patch files from the desktop onto tiles. The tiles hold their own copies of
    the patches; every change is committed to the shown group and written where it lives.

    Threads: message thread, apart from the base's handleMidiEvent (MIDI input thread), which
    posts the pedal's patch change; the base then calls startRedrawTimer and selectPatchByIndex
    on the message thread under the selection and view locks. Locks, in this order: the
    controller's selection lock, the view lock, the tile lock (rebuilds, refreshCurrentPatch and
    the editors' lockView/unlockView bracket), the work area's lock, edit-buffer locks last. */
class SP_PatchViewLaderchart : public SP_PatchViewBase,
                               public juce::DragAndDropTarget,
                               public juce::ScrollBar::Listener,
                               public juce::MultiTimer,
                               public juce::AsyncUpdater,
                               public LaderChartLabelListener,
                               public ViewDragAndDropListener,
                               public PatchChangeReceivedListener,
                               public LaderChartComponentListener,
                               public RadarchartHeaderListener,
                               public RadarchartLayoutView
{
public:
    explicit SP_PatchViewLaderchart (InstController* controller);
    ~SP_PatchViewLaderchart() override;

    enum Direction { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };
    enum TimerId { kHoverTimer = 0, kMenuGuardTimer = 1, kKeyBlockTimer = 2 };
    static constexpr int kHoverDelayMs = 1000;
    static constexpr int kMenuGuardTickMs = 100;
    /** The double-click time: a double click this soon after a context menu is ignored. */
    static constexpr int kMenuGuardMs = 400;
    static constexpr int kKeyBlockMs = 3500;
    static constexpr int kWheelStep = 100;
    static constexpr int kDragThreshold = 5;
    static constexpr int kAutoScrollFactor = 3;
    static constexpr int kPatchViewFocus = 4;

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
    int getScrollPositionForIndex (int index) override;
    int filesDropped (const juce::StringArray& files, int x, int y, bool onEditor) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void scrollToCurrentPatch() override;
    void refreshCurrentName() override;
    void refreshCurrentPatch() override;
    void markParameterChanged() override;
    void lockView() override;
    void unlockView() override;
    void startRedrawTimer() override;
    int getCurrentPatchIndex() override;

    //==============================================================================
    // juce::Component
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails&) override   { return true; }
    void itemDragEnter (const SourceDetails&) override {}
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override                     { return true; }

    // juce::ScrollBar::Listener
    void scrollBarMoved (juce::ScrollBar*, double) override;
    // juce::MultiTimer
    void timerCallback (int timerId) override;
    using SP_PatchViewBase::timerCallback;
    // juce::AsyncUpdater: what the pedal and the controller asked for since the last time.
    void handleAsyncUpdate() override;

    // LaderChartLabelListener
    void labelNameEdited (LaderchartLabel* label) override;
    void labelMouseDown (LaderchartLabel* label, const juce::MouseEvent& event) override;
    void labelMouseUp (LaderchartLabel* label, const juce::MouseEvent& event) override;
    void labelDoubleClicked (LaderchartLabel* label, const juce::MouseEvent& event) override;
    void labelMouseDrag (LaderchartLabel* label, const juce::MouseEvent& event) override;
    // ViewDragAndDropListener
    void getDraggedPatchIndices (juce::Array<int>& out) override    { out.addArray (dragIndices); }
    // PatchChangeReceivedListener
    void patchChangeReceived() override                             { markParameterChanged(); }
    // LaderChartComponentListener
    int getFocusSection() override;
    // RadarchartHeaderListener
    int getBankColumnCount() override;
    int getBankBlockWidth() override;
    juce::Colour getNumberStripColour() override                    { return numberStripColour(); }
    int getHeaderLeft() override;
    int getBankGap() override;
    int getHeaderHeight() override;
    int getBankLabelWidth() override;
    int getPatchColumnWidth() override;
    int getPatchColumnGap() override;
    juce::Colour getNumberTextColour() override                     { return numberTextColour(); }
    juce::Font getNumberFont() override                             { return numberFont(); }
    // RadarchartLayoutView
    juce::Component& getLayoutComponent() override                  { return *this; }
    double getScrollStart() const override                          { return scrollBar.getCurrentRangeStart(); }
    int getCellCount() const override                               { return cellCount; }
    int getPatchCount() const override                              { return patchCount; }
    juce::Component* getTileOf (int index) const override           { return tiles[index]; }
    bool showsNumbers() const override                              { return showNumbers; }
    bool isPresetArea() const override                              { return presetArea; }
    juce::String getNumberLabel (int index) const override          { return numberLabels[index]; }
    float getInsertPosition() const override                        { return insertPosition; }
    bool isTileDragActive() const override                          { return isInternalDragActive(); }
    int getCurrentTileIndex() const override;
    juce::Component* getHeaderComponent() const override            { return header.get(); }
    juce::Colour numberStripColour() const override                 { return juce::Colour (20, 100, 120); }
    juce::Colour numberTextColour() const override                  { return juce::Colours::white; }
    juce::Font numberFont() const override;

    //==============================================================================
    // What tests and the drop targets look at.
    int getNumTiles() const noexcept                     { return tiles.size(); }
    /** The tile of a slot, or null. */
    LaderchartComponent* getTile (int index) const noexcept { return tiles[index]; }
    RadarchartState* getStrategy() const noexcept         { return strategy.get(); }
    RadarchartHeader* getHeader() const noexcept          { return header.get(); }
    juce::ScrollBar& getScrollBar() noexcept              { return scrollBar; }
    bool isWritable() const noexcept                      { return writable; }
    /** The indices of the selected tiles (either flag), ascending. */
    juce::Array<int> selectedIndices() const;
    const juce::Array<int>& getCtrlOrder() const noexcept { return ctrlOrder; }
    /** The anchor's index, -1 without one. */
    int getAnchorIndex() const;
    bool isMenuGuardSet() const noexcept                  { return menuGuard; }
    bool isPressed() const noexcept                       { return pressed; }
    /** The tile under a point of the view, or -1. */
    int tileIndexAt (juce::Point<float> p);
    /** The tile's place in the view; empty for none. */
    juce::Rectangle<int> tileBounds (int index) const;
    /** Moves the selected tiles next to the target (a drop of a tile drag on it). */
    void moveSelectedTiles (LaderchartComponent* dragged, LaderchartComponent* target);
    /** b + 0.4 when a < b, else b - 0.4; -2 when either is not a tile here. */
    float insertPositionFor (LaderchartComponent* dragged, LaderchartComponent* target) const;
    /** The arrow keys' step (extend: Shift, a range from the anchor). */
    void moveSelectionByKey (int direction, bool extend);

private:
    // Selection.
    bool makeCurrent (int index, bool addToList);
    void clearSelection();
    void demoteCurrent();
    void selectRange (int anchorIndex, int index);
    LaderchartComponent* currentTile() const;
    int countSelected() const;
    int firstSelectedIndex() const;
    void leaveCurrentPatch (int oldIndex);
    /** The base's selection of the tile's patch (a copy), noDeviceSelect false. */
    void selectTile (int index, bool skipModelCheck = false);
    void handleTileClick (LaderchartComponent* tile, int index, const juce::MouseEvent& event);
    void handleTileDoubleClick (LaderchartComponent* tile, const juce::MouseEvent& event);
    void deselectWithCtrl (LaderchartComponent* tile, int index);
    /** True for the release that ends a drag gesture (it does no click). */
    bool releaseEndsDrag();
    int indexOfTile (const juce::Component* tile) const;
    /** The tile of one of this view's name labels, or null. */
    LaderchartComponent* tileOfLabel (LaderchartLabel* label) const;

    // Rebuild and layout.
    void createLayoutStrategy();
    void deleteTiles();
    void updateWritable();
    /** Writable now: a PC group or a pedal's User Area that is the shown group (read afresh, as
        the main menu may ask at any time). */
    bool checkWritable();
    void layoutView();
    void grabFocusIfFocused();
    void setScrollStart (double start);
    void placeTiles();

    /** The tile the controller's refreshes name (the last program), or -1. */
    int refreshableIndex();

    // Menu and hover.
    void runContextMenu (juce::Component* anchor, juce::Point<int> screenPosition, bool fromClick);
    void stopHover();

    // Commands.
    void commitTilesToSet();
    /** Every tile whose patch differs from its slot of the shown group takes the slot's. */
    void takeGroupIntoTiles();
    /** The clipboard's first patch may go into the shown group's model. */
    bool isClipboardPlaceable();

    // Drags.
    void startTileDrag (LaderchartComponent* tile);
    void noteDraggedIndices();
    void dragWhilePressed (const juce::MouseEvent& event);
    void setInsertPosition (float p);

    juce::OwnedArray<LaderchartComponent> tiles;
    int cellCount = 0;
    int patchCount = 100;
    std::unique_ptr<RadarchartState> strategy;
    std::unique_ptr<RadarchartHeader> header;
    ScrollBarEx scrollBar { true };
    juce::StringArray numberLabels;
    bool showNumbers = false;
    bool presetArea = false;
    int sourceKind = PatchInfoFromTree::kNothingSelected;
    juce::uint32 groupFlags = 0;
    bool writable = false;

    // Selection bookkeeping. Tiles are watched, so none of these outlives its tile.
    juce::Component::SafePointer<LaderchartComponent> anchor;
    int selectedCount = 0;
    juce::Array<int> ctrlOrder;
    juce::Array<int> dragIndices;
    int pendingScrollIndex = -1;

    // Mouse bookkeeping.
    juce::Point<float> mouseDownPosition;
    bool pressed = false;
    bool dragEndSwallowed = false;
    juce::Component::SafePointer<LaderchartComponent> hoverTile;
    juce::Point<int> hoverScreenPosition;
    bool hoverTimerRunning = false;
    bool tooltipShown = false;
    bool menuGuard = false;
    juce::uint32 menuShownAt = 0;
    bool closeEditorsPending = false;
    bool refreshPending = false;
    int refreshIndex = -1;
    float insertPosition = LaderLayout::noInsertPosition;
    juce::Component::SafePointer<LaderchartComponent> fileDropTile;
    juce::Image dragImage;

    juce::CriticalSection tileLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_PatchViewLaderchart)
};
} // namespace T913
