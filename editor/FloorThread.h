#pragma once

#include "editor/FloorThreadRedrawListener.h"
#include "editor/HitRecord.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace T913
{
class FloorEditor;
class FxChain;
class TypeUI;

/** One queued drawing request: 0 the whole floor, 1 one unit (null: every unit). */
struct FloorRequest
{
    int kind = 0;
    TypeUI* unit = nullptr;
};

/** The chain-drawing thread of an editor tab: lays the chain's unit panels out on one off-screen
    floor image, repaints single units whose controls changed, and copies the visible part,
    scaled to the editor's size and over the tiled floor texture, into the editor's back screen
    buffer, then flips it to the front and tells the editor (FloorEditor::floorBlitted), which
    repaints itself on the message thread.
    Requests are queued and coalesced. One subclass per model family lays the floor out.

    Threads: this thread draws; the message thread posts requests, scrolls (blitting on its own
    thread), resizes and paints the front buffer; nothing else. Images only: the drawing thread
    never draws text. Locks, in this order: blit lock, drawing lock, the chain's unit lock; the
    queue lock and the view lock are leaves. The view's rectangle (getVisibleArea and the
    conversions) is read under the view lock only, so a caller inside the unit lock may ask. The thread is always told to exit and joined (without time limit)
    before anything it uses goes: each subclass's destructor calls stopDrawing first. */
class FloorThread : public juce::Thread, public FloorThreadRedrawListener
{
public:
    static constexpr int unitSpacing = 16;
    static constexpr int startX = 95;
    static constexpr int defaultEditorWidth = 1920, defaultEditorHeight = 212;
    static constexpr int jackRowY = 31;
    static constexpr int minimumViewX = startX - 2 * unitSpacing - 1;   // 62
    static constexpr int textureWidth = 1500, textureHeight = 143;

    /** Decodes the built-in floor images. The thread starts with the first request and then
        waits for more.
        `editor` and `chain` must outlive the thread (stopDrawing); after each blit the editor is
        told (FloorEditor::floorBlitted) and repaints itself. */
    FloorThread (FloorEditor* editor, FxChain* chain);
    ~FloorThread() override;

    void run() override;

    virtual void updateVisibleArea();
    virtual void drawAll()                                 {}
    virtual int contentWidth (FxChain&)                    { return 0; }
    virtual int contentStart (FxChain&)                    { return 0; }
    /** Draws over the texture what depends on the visible area and the buffer's size alone:
        its picture is kept until one of them changes. */
    virtual void drawEdges (juce::Graphics&)               {}

    // FloorThreadRedrawListener: any thread.
    void requestFullRedraw() override;
    void requestUnitRedraw (TypeUI* unit) override;

    /** Queues a request (kinds 0 and 1 only), dropping what it makes redundant: a full redraw
        drops every pending redraw, a unit redraw the pending ones of its unit. The entry at the
        head stays, the thread may be taking it. Then wakes the thread. */
    void postRequest (std::unique_ptr<FloorRequest> request);
    void clearQueue();
    int getQueueSize() const;
    /** The queued requests, head first (tests). */
    juce::Array<FloorRequest> getQueue() const;

    /** Tells the thread to exit and waits for it, however long it takes; the queue is dropped. */
    void stopDrawing();
    /** Message thread: stop, clear the queue, start again and post a full redraw. */
    void restart();

    /** Copies the visible floor into the editor's back buffer and flips it to the front. */
    void blit();
    /** Repaints the changed controls of one unit of the chain, or of every unit for null. */
    void redrawUnit (TypeUI* unit);
    /** Message thread: scrolls within the content, then blits. */
    void setViewPosition (int x, int y);
    /** Message thread: draws the editor's front buffer (nothing before the first blit). */
    void paintFront (juce::Graphics& g, juce::Rectangle<int> area);

    juce::Point<int> editorToFloor (juce::Point<int> p) const;
    juce::Point<int> floorToEditor (juce::Point<int> p) const;
    /** What lies at a floor point, under the unit lock. */
    void hitTest (int x, int y, FloorHit& out);

    bool contentFitsView() const;
    bool viewPastContentEnd() const;
    bool canScrollLeft() const;
    bool isAtLeftEnd() const;
    bool isAtRightEnd() const;
    void scrollToStart();

    void resetChainIdle()                                  { chainIdle.reset(); }
    void setChainIdle()                                    { chainIdle.signal(); }
    bool isBusy() const noexcept                           { return busy; }

    void setHighlightMask (juce::uint32 mask) noexcept     { highlightMask = mask; }
    juce::uint32 getHighlightMask() const noexcept         { return highlightMask; }

    juce::Rectangle<int> getVisibleArea() const;
    juce::Rectangle<int> getContentArea() const;
    int getMinimumViewX() const noexcept                   { return minViewX; }
    /** The floor image's size; empty before the first full drawing. */
    juce::Rectangle<int> getFloorImageBounds() const;
    /** A copy of the floor image (tests and screenshots). */
    juce::Image copyFloorImage() const;

    juce::CriticalSection& getBlitLock() noexcept          { return blitLock; }

    /** Called on the blitting thread after every finished blit (benchmarks); set before any
        request is posted. */
    std::function<void()> onBlitted;

protected:
    /** Sets the busy flag for one full drawing, and clears it however the drawing ends. */
    struct BusyScope
    {
        explicit BusyScope (std::atomic<bool>& f) : flag (f)   { flag = true; }
        ~BusyScope()                                           { flag = false; }
        std::atomic<bool>& flag;
    };

    /** Editor size with the defaults for a missing or empty editor. */
    int editorWidth() const;
    int editorHeight() const;
    /** Makes sure the floor image is at least `width` wide (exactly `width` when recreated) and
        `height` high; false when it cannot be had. Drawing lock held. */
    bool ensureFloorImage (int width, int height);
    /** Where the drawing starts: the visible rectangle, or the first view on the first drawing. */
    juce::Rectangle<int> startingView();
    /** Waits (at most chainIdleMs) for the chain to be idle and takes it. */
    void claimChainIdle();
    /** Ends a full drawing: the chain is idle again, the view and content sizes are stored. */
    void finishDrawing (juce::Rectangle<int> view, int width, int height);
    void clampViewX();

    FloorEditor* const editor;
    FxChain* const chain;

    std::unique_ptr<juce::Image> floorImage;
    std::unique_ptr<juce::Graphics> floorGraphics;
    juce::Image texture, cableStrip, highlightMiddle, highlightLeft, highlightRight;

    mutable juce::CriticalSection drawingLock;
    juce::CriticalSection blitLock;
    /** Guards the view and content rectangles for readers that hold no drawing lock (a mouse
        handler inside the unit lock, say): a leaf, taken last and alone. Writers hold the drawing
        lock and this one; the drawing thread reads them under the drawing lock alone. */
    mutable juce::SpinLock viewLock;
    juce::Rectangle<int> content, visible;     // written under drawing lock + view lock
    std::atomic<int> minViewX { 0 };
    std::atomic<juce::uint32> highlightMask { 0 };
    std::atomic<bool> busy { false };
    std::atomic<bool> running { false };
    juce::WaitableEvent chainIdle { true };

private:
    void clampViewXLocked();
    void takeAndRun();
    /** Black, the texture over the visible area `v` and the edges, at the buffer's size; made
        again when the area or the size changed. Blit lock and drawing lock held. */
    const juce::Image& backdropFor (juce::Rectangle<int> v, int width, int height);

    juce::Image backdrop;                     // blit lock
    juce::Rectangle<int> backdropView;        // blit lock
    bool backdropTextured = false;            // blit lock

    mutable juce::CriticalSection queueLock;
    juce::OwnedArray<FloorRequest> queue;     // queue lock
    bool stopped = false;                     // queue lock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloorThread)
};
} // namespace T913
