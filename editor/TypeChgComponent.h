#pragma once

#include "editor/ModuleComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace T913
{
class TypeChgListener;
class TypeChgWaitingProgressThread;

/** The effect-type chooser's panel: every selectable type of one unit as a tile, in columns of
    as many rows as fit, scrolled sideways. The current type's tile is marked, the hovered one
    highlighted; a click or Return chooses, the close button (or the dimmed area around, see
    TypeChgBackground) cancels. It only reports the choice (getChosenIndex, an index into its
    tiles) to its listener.

    The tiles are built once, the first time layoutTiles runs: their pictures on the worker
    thread while a modal progress window shows, the tile components here afterwards. When
    restricted, only the tiles first..end-1 (clamped to the tiles built) are shown and reached.

    Message thread. The worker is stopped and joined before the panel goes; the panel may be
    deleted while its progress wait runs. */
class TypeChgComponent : public juce::Component,
                         public juce::ScrollBar::Listener,
                         public juce::Button::Listener
{
public:
    static constexpr int rowPitch = 146, topMargin = 40, columnGap = 20;
    /** How long after a keyboard move the mouse does not change the hovered tile. */
    static constexpr juce::uint32 keyboardHoverPauseMs = 500;

    TypeChgComponent (juce::uint32 modelFlags, int unitNumber, int currentTypeIndex, TypeChgListener* listener,
                      bool restricted, int rangeFirst, int rangeEnd);
    ~TypeChgComponent() override;

    /** Builds the tiles the first time (a modal progress window runs meanwhile), then lays out
        the tiles of the range. Nothing without a catalogue for the model or with unit -1. */
    void layoutTiles();
    /** Records the choice (-1 to cancel), hides the panel and tells the listener, which may
        delete the panel before this returns. */
    void choose (int index);
    int getChosenIndex() const noexcept                    { return chosenIndex; }
    /** The worker built every tile. */
    bool isWorkerDone() const;
    /** The progress wait has returned. */
    bool hasWaited() const;
    /** Asks the worker to stop; it stops before its next tile. */
    void stopWorker();

    int getRows() const noexcept                           { return rows; }
    int getNumTiles() const noexcept                       { return tiles.size(); }
    ModuleComponent* getTile (int index) const noexcept    { return tiles[index]; }
    /** The tiles shown: [first, end) of the tile list. */
    juce::Range<int> getShownRange() const noexcept;
    int getHoveredIndex() const noexcept                   { return hovered; }
    juce::Rectangle<int> getCurrentTileRect() const noexcept { return currentTileRect; }
    int getContentWidth() const noexcept                   { return contentWidth; }
    juce::ScrollBar& getScrollBar() noexcept               { return scrollBar; }
    juce::Button* getCloseButton() const noexcept          { return closeButton.get(); }
    TypeChgWaitingProgressThread& getWorker() const noexcept { return *worker; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;
    void buttonClicked (juce::Button*) override;

private:
    /** Turns the worker's pictures into tiles (hidden, children of this panel). */
    void adoptPictures();
    /** Places the tiles of the range from the scroll position; records the current column and
        tile and the content width. */
    void placeTiles();
    void updateScrollRange();
    /** Places the tiles, hovers the current type's tile when none is, sets the scroll range. */
    void refreshLayout();
    /** Moves the scroll position and places the tiles again. */
    void scrollTo (double start);
    /** The tile of the range under a point of the panel; -1 for none. */
    int tileAt (juce::Point<int> p) const;
    void hover (int index);
    bool inRange (int index) const noexcept;

    const juce::uint32 modelFlags;
    const int unitNumber;
    const int currentTypeIndex;
    TypeChgListener* const listener;
    juce::OwnedArray<ModuleComponent> tiles;
    int currentColumnX = 0;
    std::unique_ptr<juce::Button> closeButton;
    juce::ScrollBar scrollBar { false };
    int contentWidth = 0;
    int columns = 0;
    int hovered = -1;
    juce::Rectangle<int> currentTileRect;
    /** Shared with a running progress wait, which may outlive the panel (a tab closed from inside
        the wait's loop); its thread is joined when the panel goes all the same. */
    std::shared_ptr<TypeChgWaitingProgressThread> worker;
    int chosenIndex = -1;
    juce::uint32 keyboardMoveTime = 0;
    bool keyboardScrolled = false;
    const juce::String title;
    const bool restricted;
    const int rangeFirst, rangeEnd;
    int rows = 1;
    bool buildStarted = false;
    bool scrollPlaced = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypeChgComponent)
};
} // namespace T913
