/*
 * Draws the effect chain into one large floor image on its own thread and copies the visible part,
 * scaled, into the editor's back buffer, which then becomes the front one. Requests pass through a
 * queue: posting drops superseded ones and wakes the loop, which takes them one by one, draws the
 * whole chain or one unit, and blits. Scrolling moves the visible rectangle and blits without
 * redrawing units. Locks nest in the order blitLock, drawingLock, then the chain's unit lock or
 * viewLock; taking them the other way round can deadlock.
 */
#include "editor/FloorThread.h"

#include "base/Timeouts.h"
#include "editor/FloorEditor.h"
#include "editor/FxChain.h"
#include "editor/TypeUI.h"
#include "resources/BuiltinImages.h"

namespace T913
{
namespace
{
/** A software copy of a built-in image, so the drawing thread owns what it draws from. */
juce::Image builtin (const char* name)
{
    const auto image = BuiltinImages::get (name);
    return image.isValid() ? image.createCopy() : juce::Image();
}

} // namespace

FloorThread::FloorThread (FloorEditor* e, FxChain* c)
    : juce::Thread ("YFX Fx Section Drawing Thread"), editor (e), chain (c)
{
    texture = builtin ("FloorTexture");
    cableStrip = builtin ("FloorCable");
    highlightMiddle = builtin ("FloorHighlight");
    highlightLeft = builtin ("FloorHighlightLeft");
    highlightRight = builtin ("FloorHighlightRight");
}

FloorThread::~FloorThread()
{
    // The loop must have ended before the members it draws with are destroyed. Stopping an already
    // stopped thread does no harm.
    stopDrawing();
}

void FloorThread::stopDrawing()
{
    {
        const juce::ScopedLock hold (queueLock);
        // Set under queueLock, the lock postRequest starts the thread under: a racing post has
        // either started it already, and the exit signal below reaches it, or sees the flag and
        // leaves it stopped.
        stopped = true;
        queue.clear();
    }
    signalThreadShouldExit();
    notify();
    // Waits without a time limit, so the caller must hold none of the locks the loop takes, or
    // neither side gets on.
    stopThread (-1);
}

void FloorThread::restart()
{
    // The old loop ends before the flag is cleared. The queue is emptied because requests posted
    // while stopped are still stored, and their units may be gone.
    stopThread (-1);
    {
        const juce::ScopedLock hold (queueLock);
        stopped = false;
        queue.clear();
    }
    requestFullRedraw();
}

//==============================================================================
void FloorThread::requestFullRedraw()
{
    postRequest (std::make_unique<FloorRequest> (FloorRequest { 0, nullptr }));
}

void FloorThread::requestUnitRedraw (TypeUI* unit)
{
    postRequest (std::make_unique<FloorRequest> (FloorRequest { 1, unit }));
}

void FloorThread::postRequest (std::unique_ptr<FloorRequest> request)
{
    if (request == nullptr || (request->kind != 0 && request->kind != 1))
        return;
    {
        const juce::ScopedLock hold (queueLock);
        // Drops what the new request replaces but leaves the front entry, so steady posting cannot
        // keep pushing it back. A full redraw posted to full, A, B leaves full, full; unit A
        // posted to the same queue leaves full, B, A.
        for (int i = queue.size(); --i >= 1;)
        {
            const auto* q = queue.getUnchecked (i);
            if (request->kind == 0 ? (q->kind == 0 || q->kind == 1) : (q->kind == 1 && q->unit == request->unit))
                queue.remove (i);
        }
        queue.add (request.release());

        // The thread starts with the first request, when the object is complete (its loop calls
        // the families' drawing); after stopDrawing only restart starts it again.
        if (! stopped && ! isThreadRunning())
            startThread();
    }
    // Ends the loop's wait at once; a notification sent before the wait begins is remembered.
    notify();
}

void FloorThread::clearQueue()
{
    const juce::ScopedLock hold (queueLock);
    queue.clear();
}

int FloorThread::getQueueSize() const
{
    const juce::ScopedLock hold (queueLock);
    return queue.size();
}

// Copies the requests, not the units: a pointer in the result may name a unit that has since been
// replaced, so compare it but do not follow it.
juce::Array<FloorRequest> FloorThread::getQueue() const
{
    const juce::ScopedLock hold (queueLock);
    juce::Array<FloorRequest> out;
    for (auto* q : queue)
        out.add (*q);
    return out;
}

void FloorThread::run()
{
    running = true;
    // An exception ends this thread, not the program, and the next post starts a new one unless
    // drawing was stopped.
    try
    {
        while (! threadShouldExit())
        {
            wait (Timeouts::get().floorWakeMs);
            takeAndRun();
        }
    }
    catch (...)
    {
        // The editor keeps showing the last finished buffer.
    }
}

void FloorThread::takeAndRun()
{
    while (! threadShouldExit())
    {
        std::unique_ptr<FloorRequest> request;
        {
            const juce::ScopedLock hold (queueLock);
            if (queue.isEmpty())
                return;
            // Taken out under the lock but carried out after it is released, so posting never
            // waits for drawing.
            request.reset (queue.removeAndReturn (0));
        }
        if (request->kind == 0)
            drawAll();
        else
            redrawUnit (request->unit);
        blit();
        if (editor != nullptr)
            editor->floorBlitted();
        // No lock is held here, so threads waiting for one get a turn between requests.
        juce::Thread::sleep (1);
    }
}

//==============================================================================
int FloorThread::editorWidth() const
{
    const int w = editor != nullptr ? editor->getFloorViewWidth() : 0;
    // The fallback matters to the coordinate conversions, which divide by this width while the
    // editor may still have no size.
    return w > 0 ? w : defaultEditorWidth;
}

int FloorThread::editorHeight() const
{
    const int h = editor != nullptr ? editor->getFloorViewHeight() : 0;
    return h > 0 ? h : defaultEditorHeight;
}

juce::Rectangle<int> FloorThread::startingView()
{
    // Once there is a floor image, a redraw keeps the current scroll position; before that the
    // view starts at the minimum, at the editor's own size.
    if (floorImage != nullptr)
        return visible;
    minViewX = minimumViewX;
    if (editor == nullptr)
        return { minimumViewX, 0, 653, 146 };
    return { minimumViewX, 0, editorWidth(), editorHeight() };
}

bool FloorThread::ensureFloorImage (int width, int height)
{
    width = juce::jmax (1, width);
    height = juce::jmax (1, height);
    // A wider image is kept when the chain gets shorter, so 1200 pixels still serve a width of
    // 900; the height must match exactly. A reused image keeps its old pixels, so the caller has
    // to paint over them.
    if (floorImage != nullptr && floorImage->getWidth() >= width && floorImage->getHeight() == height)
        return true;
    // The graphics context draws into the image and so goes first. Both exist or neither does:
    // redrawUnit tests only the image before using the context.
    floorGraphics.reset();
    floorImage.reset();
    try
    {
        floorImage = std::make_unique<juce::Image> (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        floorGraphics = std::make_unique<juce::Graphics> (*floorImage);
        floorGraphics->setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    }
    catch (const std::bad_alloc&)
    {
        floorGraphics.reset();
        floorImage.reset();
        return false;
    }
    return true;
}

void FloorThread::claimChainIdle()
{
    // Pairs with the signal in finishDrawing. The result of the wait is ignored: after the timeout
    // drawing goes ahead anyway.
    chainIdle.wait (Timeouts::get().chainIdleMs);
    chainIdle.reset();
}

// The caller should hold drawingLock, since blit reads the visible rectangle under that lock
// alone. View and content change together under viewLock, so the scroll tests never compare values
// from two different drawings.
void FloorThread::finishDrawing (juce::Rectangle<int> view, int width, int height)
{
    chainIdle.signal();
    const juce::SpinLock::ScopedLockType holdView (viewLock);
    visible = view;
    content = { 0, 0, width, height };
}

//==============================================================================
void FloorThread::blit()
{
    {
        const juce::ScopedLock holdBlit (blitLock);
        if (editor == nullptr)
            return;
        if (editor->getFrontIndex() == -1)
        {
            const int w = editor->getFloorViewWidth(), h = editor->getFloorViewHeight();
            for (int i = 0; i < 2; ++i)
                editor->getScreenBuffer (i) = w > 0 && h > 0 ? juce::Image (juce::Image::RGB, w, h, true, juce::SoftwareImageType())
                                                             : juce::Image();
            editor->setFrontIndex (1);      // buffer 0 is the first to be drawn
        }

        const int backIndex = editor->getFrontIndex() == 0 ? 1 : 0;
        auto& back = editor->getScreenBuffer (backIndex);
        {
            const juce::ScopedLock holdDrawing (drawingLock);
            const auto v = visible;
            // Leaves without flipping, so the front buffer stays as it was. It also keeps the
            // empty view away from the divisions by its size below.
            if (! back.isValid() || v.isEmpty())
                return;

            juce::Graphics g (back);
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            // An opaque picture: copied whole, it leaves nothing of the buffer's last frame.
            g.drawImageAt (backdropFor (v, back.getWidth(), back.getHeight()), 0, 0);
            // Moves the view's corner to 0, then scales. With a view 600 wide at x 100 and a
            // buffer 1200 wide, floor x 400 lands at (400 - 100) * 2 = 600.
            if (floorImage != nullptr)
                g.drawImageTransformed (*floorImage,
                                        juce::AffineTransform::translation ((float) -v.getX(), (float) -v.getY())
                                            .scaled (back.getWidth() / (float) v.getWidth(),
                                                     back.getHeight() / (float) v.getHeight()));
        }
        // Flipped only after the picture is complete and still under blitLock, so paintFront never
        // shows a half-drawn buffer.
        editor->setFrontIndex (backIndex);
    }
    // Called with both locks released, so the callback may take them itself.
    if (onBlitted)
        onBlitted();
}

// Keeps the last backdrop and rebuilds it only when the view, the size or the presence of the
// texture changes. Call it with drawingLock held; the reference is good until the next call.
const juce::Image& FloorThread::backdropFor (juce::Rectangle<int> v, int width, int height)
{
    const bool textured = floorImage != nullptr && texture.isValid();
    if (backdrop.isValid() && backdropView == v && backdropTextured == textured
        && backdrop.getWidth() == width && backdrop.getHeight() == height)
        return backdrop;

    backdrop = juce::Image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    backdropView = v;
    backdropTextured = textured;
    juce::Graphics g (backdrop);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // One scale serves both axes, which relies on the view having the editor's proportions;
    // updateVisibleArea keeps them so.
    const double s = width / (double) v.getWidth();
    g.fillAll (juce::Colours::black);
    if (textured)
    {
        // Covers each tile the view touches, including those cut by its edges: with tiles 100
        // wide, a view from 250 to 500 takes columns 2 to 5.
        for (int c = v.getX() / textureWidth; c <= v.getRight() / textureWidth; ++c)
            for (int r = v.getY() / textureHeight; r <= v.getBottom() / textureHeight; ++r)
            {
                const int ox = c * textureWidth - v.getX(), oy = r * textureHeight - v.getY();
                const int x0 = (int) (ox * s), y0 = (int) (oy * s);
                // The extra pixel closes seams left by truncation. A tile 33 wide at scale 1.5
                // ends at 49.5, so it is drawn 50 wide while its neighbour starts at 49.
                g.drawImage (texture, x0, y0, (int) ((ox + textureWidth) * s) - x0 + 1,
                             (int) ((oy + textureHeight) * s) - y0 + 1, 0, 0, textureWidth, textureHeight);
            }
        drawEdges (g);
    }
    return backdrop;
}

void FloorThread::paintFront (juce::Graphics& g, juce::Rectangle<int> area)
{
    const juce::ScopedLock hold (blitLock);
    if (editor == nullptr || editor->getFrontIndex() < 0)
        return;
    const auto& front = editor->getScreenBuffer (editor->getFrontIndex());
    if (front.isValid())
        g.drawImage (front, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                     area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

void FloorThread::redrawUnit (TypeUI* unit)
{
    const juce::ScopedLock holdDrawing (drawingLock);
    // Without a floor image there is nothing to update; the first full drawing shows the unit
    // anyway.
    if (floorImage == nullptr || chain == nullptr)
        return;
    const juce::ScopedLock holdUnits (chain->getUnitLock());
    // Only units still in the chain: a queued pointer may name a unit replaced since.
    for (int i = 0; i < chain->getCount(); ++i)
        if (auto* entry = chain->getItem (i); entry != nullptr && (unit == nullptr || entry == unit))
            entry->paintChanged (*floorGraphics, floorImage.get());
}

//==============================================================================
juce::Rectangle<int> FloorThread::getVisibleArea() const
{
    const juce::SpinLock::ScopedLockType hold (viewLock);
    return visible;
}

juce::Rectangle<int> FloorThread::getContentArea() const
{
    const juce::SpinLock::ScopedLockType hold (viewLock);
    return content;
}

juce::Rectangle<int> FloorThread::getFloorImageBounds() const
{
    const juce::ScopedLock hold (drawingLock);
    return floorImage != nullptr ? floorImage->getBounds() : juce::Rectangle<int>();
}

juce::Image FloorThread::copyFloorImage() const
{
    const juce::ScopedLock hold (drawingLock);
    // A real copy is needed because juce::Image shares its pixels, and the thread would go on
    // drawing into them.
    return floorImage != nullptr ? floorImage->createCopy() : juce::Image();
}

// Needs drawingLock held and viewLock free. With startX 40, minViewX 20 and a view 600 wide,
// content of 1000 limits x to 20..440. Content of 570 is too short for that range, so x becomes
// 570 + 40 - 600 = 10, and shorter content ends at 0.
void FloorThread::clampViewXLocked()
{
    const juce::SpinLock::ScopedLockType holdView (viewLock);
    const int w = content.getWidth(), d = visible.getWidth(), x = visible.getX();
    int nx = 0;
    if (w + startX - minViewX < d)
    {
        nx = juce::jmax (w + startX - d, 0);
    }
    else
    {
        nx = juce::jmax (x, (int) minViewX);
        if (nx + d > w + startX)
            nx = juce::jmax (w + startX - d, 0);
    }
    visible.setX (nx);
}

void FloorThread::clampViewX()
{
    const juce::ScopedLock hold (drawingLock);
    clampViewXLocked();
}

void FloorThread::updateVisibleArea()
{
    {
        const juce::ScopedLock hold (drawingLock);
        // Fits the width to the editor's proportions at unchanged height: height 146 in an editor
        // of 1000 by 200 gives 730.
        const int w = (int) ((juce::int64) visible.getHeight() * editorWidth() / editorHeight());
        {
            const juce::SpinLock::ScopedLockType holdView (viewLock);
            visible.setWidth (w);
            visible.setX (juce::jmax (0, visible.getX()));
            if (visible.getRight() > content.getWidth())
                visible.setX (juce::jmax (0, content.getWidth() - w));
        }
        // Called after viewLock is released, because it takes that lock itself and a
        // juce::SpinLock cannot be taken twice by one thread.
        clampViewXLocked();
    }
    // Outside the block above, since blit takes blitLock before drawingLock.
    blit();
}

void FloorThread::setViewPosition (int x, int y)
{
    {
        const juce::ScopedLock holdDrawing (drawingLock);
        int w = 0;
        if (chain != nullptr)
        {
            const juce::ScopedLock holdUnits (chain->getUnitLock());
            // Measured from the chain as it is now, not from the last drawing, so a unit change
            // not yet drawn already counts.
            w = contentWidth (*chain);
        }
        const int d = visible.getWidth();
        // The view may run past the content by the start margin, never further; never left of
        // the minimum.
        x = juce::jlimit (0, juce::jmax (0, w + startX - d), x);
        // The inner jmax keeps the upper limit from falling below 0 when the view is taller than
        // the content.
        y = juce::jlimit (0, juce::jmax (0, content.getHeight() - visible.getHeight()), y);
        if (w < d)
            x = minViewX;
        else if (x + d > w + startX)
            x = w + startX - d;
        else
            x = juce::jmax (x, (int) minViewX);
        const juce::SpinLock::ScopedLockType holdView (viewLock);
        visible.setPosition (x, y);
    }
    blit();
}

// Undoes the scaling of blit: in an editor 1200 wide showing 600 from x 100, point 600 becomes 100
// + 300 = 400. Division truncates, so a round trip through floorToEditor can be off by a pixel.
juce::Point<int> FloorThread::editorToFloor (juce::Point<int> p) const
{
    const auto v = getVisibleArea();
    return { v.getX() + (int) ((juce::int64) p.x * v.getWidth() / editorWidth()),
             v.getY() + (int) ((juce::int64) p.y * v.getHeight() / editorHeight()) };
}

juce::Point<int> FloorThread::floorToEditor (juce::Point<int> p) const
{
    const auto v = getVisibleArea();
    if (v.isEmpty())
        return {};
    return { (int) ((juce::int64) (p.x - v.getX()) * editorWidth() / v.getWidth()),
             (int) ((juce::int64) (p.y - v.getY()) * editorHeight() / v.getHeight()) };
}

// Finds the unit first, then what lies on it; a control wins over the type change area. The unit
// lock ends with the call, so the pointers in the result stay usable only while the unit remains
// in the chain.
void FloorThread::hitTest (int x, int y, FloorHit& out)
{
    out = {};
    if (chain == nullptr)
        return;
    const juce::ScopedLock hold (chain->getUnitLock());
    for (int i = 0; i < chain->getCount(); ++i)
    {
        auto* unit = chain->getItem (i);
        if (unit == nullptr)
            continue;
        const auto& span = unit->getJackSpan();
        if (span.getPosition().isOrigin())
            return;      // not laid out yet: what was found so far, without controls
        // No early exit: where spans overlap, the later unit wins. Positions in the result count
        // from 1.
        if (span.contains (x, y))
            out = { FloorHit::unit, unit, i + 1, nullptr };
    }
    if (out.unitPanel != nullptr)
    {
        if (auto* c = out.unitPanel->controlAt (x, y))
        {
            out.kind = FloorHit::control;
            out.ctrl = c;
        }
        else if (out.unitPanel->getTypeChangeArea().contains (x, y))
        {
            out.kind = FloorHit::typeChange;
        }
    }
}

bool FloorThread::contentFitsView() const
{
    const juce::SpinLock::ScopedLockType hold (viewLock);
    return visible.getWidth() >= content.getWidth();
}

// Becomes true when the content shrinks under a scrolled view: with startX 40 and content of 1000,
// a right edge beyond 1040 counts.
bool FloorThread::viewPastContentEnd() const
{
    const juce::SpinLock::ScopedLockType hold (viewLock);
    return content.getWidth() + startX < visible.getRight();
}

bool FloorThread::canScrollLeft() const
{
    const juce::SpinLock::ScopedLockType hold (viewLock);
    return minViewX < visible.getX();
}

bool FloorThread::isAtLeftEnd() const
{
    const juce::SpinLock::ScopedLockType hold (viewLock);
    return visible.getX() == minViewX;
}

bool FloorThread::isAtRightEnd() const
{
    const juce::SpinLock::ScopedLockType hold (viewLock);
    return visible.getX() == content.getWidth() - visible.getWidth();
}

void FloorThread::scrollToStart()
{
    // Both locks are held for the write, so readers need just one of them. Nothing is blitted
    // here; the move shows with the next blit.
    const juce::ScopedLock hold (drawingLock);
    const juce::SpinLock::ScopedLockType holdView (viewLock);
    visible.setPosition (minViewX, 0);
}
} // namespace T913
