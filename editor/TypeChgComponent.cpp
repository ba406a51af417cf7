/*
 * Shows effect types as tiles in columns that scroll sideways and reports the one picked.
 * layoutTiles has the worker draw the pictures, waits for it and makes tiles of them once; later
 * calls only lay out again. Tile positions need the scroll start and the scroll range needs the
 * content width, so placeTiles runs before and after the range is set. Mouse and keys share one
 * hovered index, and picks and the close button both end in choose(), after which the panel may be
 * gone.
 */
#include "editor/TypeChgComponent.h"

#include "core/CatalogueAccessors.h"
#include "editor/TypeChgListener.h"
#include "editor/TypeChgWaitingProgressThread.h"
#include "guiservices/LocalizeManager.h"

namespace T913
{
namespace
{
const char* const kTitleKey = "Editor/TypeChg/Title";
}

TypeChgComponent::TypeChgComponent (juce::uint32 flags, int unit, int currentIndex, TypeChgListener* l,
                                    bool isRestricted, int first, int end)
    : modelFlags (flags), unitNumber (unit), currentTypeIndex (currentIndex), listener (l),
      worker (std::make_shared<TypeChgWaitingProgressThread> (flags, unit)),
      title (LocalizeManager::getInstance()->getString (kTitleKey)),
      restricted (isRestricted), rangeFirst (first), rangeEnd (end)
{
    setWantsKeyboardFocus (true);
    setOpaque (true);

    scrollBar.setAutoHide (false);
    scrollBar.addListener (this);
    addAndMakeVisible (scrollBar);

    // The look and feel hands over ownership and may give no button, hence the null checks
    // wherever it is used.
    closeButton.reset (getLookAndFeel().createDocumentWindowButton (juce::DocumentWindow::closeButton));
    if (closeButton != nullptr)
    {
        closeButton->addListener (this);
        addAndMakeVisible (*closeButton);
    }
}

TypeChgComponent::~TypeChgComponent()
{
    // The worker may still be drawing a picture: it ends before anything of the panel goes.
    worker->stopAndJoin();
    scrollBar.removeListener (this);
    if (closeButton != nullptr)
        closeButton->removeListener (this);
}

bool TypeChgComponent::isWorkerDone() const  { return worker->isDone(); }
bool TypeChgComponent::hasWaited() const     { return worker->hasWaited(); }
// Only asks the worker to stop; the destructor is what waits for its end.
void TypeChgComponent::stopWorker()          { worker->requestStop(); }

juce::Range<int> TypeChgComponent::getShownRange() const noexcept
{
    const int n = tiles.size();
    if (! restricted)
        return { 0, n };
    // Hidden types have no tiles, so a range may name more types than were built.
    const int first = juce::jlimit (0, n, rangeFirst);
    // With 10 tiles, a range of 8 to 15 becomes 8 to 10, and 12 to 15 becomes the empty range 10
    // to 10. Taking first as the lower limit keeps the length from going negative.
    return { first, juce::jlimit (first, n, rangeEnd) };
}

bool TypeChgComponent::inRange (int index) const noexcept
{
    return getShownRange().contains (index);
}

void TypeChgComponent::layoutTiles()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (getModuleNameLoader (modelFlags) == nullptr || unitNumber == -1)
        return;
    if (tiles.isEmpty() && ! buildStarted)
    {
        // Set before the wait, whose message loop may call layoutTiles again; a second call must
        // not start the worker twice. It stays set after a failed build, so that is not tried
        // again.
        buildStarted = true;
        // The keys walk the tiles. Taken before the progress window: its window hands the focus
        // back when it closes.
        if (isShowing())
            grabKeyboardFocus();
        // This copy keeps the worker alive through startAndWait, even if the panel is deleted
        // meanwhile.
        const auto keep = worker;
        const juce::Component::SafePointer<TypeChgComponent> safe (this);
        const bool built = keep->startAndWait();
        if (safe == nullptr)
            return;   // deleted inside the wait's loop
        if (built)
            adoptPictures();
    }
    refreshLayout();
}

void TypeChgComponent::refreshLayout()
{
    placeTiles();
    // With nothing hovered yet the current type is marked, so the arrow keys start from it, unless
    // the range hides it.
    if (hovered < 0 && inRange (currentTypeIndex))
        hovered = currentTypeIndex;
    updateScrollRange();
}

void TypeChgComponent::adoptPictures()
{
    for (auto& picture : worker->takePictures())
    {
        // Tiles join as hidden children; placeTiles shows those within the range.
        auto* tile = tiles.add (new ModuleComponent (std::move (picture)));
        addChildComponent (tile);
    }
    // Children added later lie on top, so the button is raised above the tiles again.
    if (closeButton != nullptr)
        closeButton->toFront (false);
}

void TypeChgComponent::placeTiles()
{
    // At least one row, because the column and row sums below divide by it. Set even before the
    // tiles are ready.
    rows = juce::jmax (1, (getHeight() - topMargin) / rowPitch);
    if (! worker->isDone())
        return;

    const auto range = getShownRange();
    for (int i = 0; i < tiles.size(); ++i)
        if (! range.contains (i))
            tiles.getUnchecked (i)->setVisible (false);

    // Column widths first: the widest tile of each column; a part-filled last column counts as
    // a whole one.
    juce::Array<int> widths;
    // Tiles fill a column from top to bottom before the next: with 3 rows, k = 7 lands in column
    // 2, row 1.
    for (int k = 0; k < range.getLength(); ++k)
    {
        auto* tile = tiles.getUnchecked (range.getStart() + k);
        tile->fitSize();
        const int column = k / rows;
        if (column >= widths.size())
            widths.add (0);
        widths.set (column, juce::jmax (widths[column], tile->getPreferredBounds().getWidth()));
    }
    columns = widths.size();
    // Each column brings its own gap, the last one too: widths of 100 and 140 give 240 plus two
    // gaps.
    contentWidth = 0;
    for (auto w : widths)
        contentWidth += w + columnGap;

    // Cleared first, so a current type outside the range leaves no mark behind.
    currentTileRect = {};
    // contentX counts from the start of the content and x from the panel's left edge, which moves
    // with the scroll bar.
    int contentX = 0;
    int x = -(int) scrollBar.getCurrentRangeStart();
    for (int k = 0; k < range.getLength(); ++k)
    {
        const int index = range.getStart() + k;
        auto* tile = tiles.getUnchecked (index);
        const int column = k / rows, row = k % rows;
        const int w = widths[column];
        // Centres the tile in its column: a tile 100 wide in a column of 140 starts 20 pixels in.
        tile->setTopLeftPosition (x + (w - tile->getWidth()) / 2, row * rowPitch + topMargin);
        tile->setVisible (true);
        if (index == currentTypeIndex)
        {
            // The unscrolled position, which updateScrollRange uses for the first scroll.
            currentColumnX = contentX;
            currentTileRect = tile->getBounds();
        }
        if (row == rows - 1 || k == range.getLength() - 1)
        {
            x += w + columnGap;
            contentX += w + columnGap;
        }
    }
}

void TypeChgComponent::updateScrollRange()
{
    if (! worker->isDone())
        return;
    // The thumb is as long as an average column, or 0 without columns.
    const int d = columns > 0 ? juce::jmax (contentWidth / columns, 0) : 0;
    const int overflow = contentWidth - getWidth();
    // The limit includes the thumb, so the furthest start equals the overflow. Five columns of
    // 1000 pixels in a panel of 700 give d = 200 and overflow = 300; the limit of 500 lets the
    // start reach 300. If all fits, the thumb fills the bar and the start stays 0.
    const double limit = overflow < 0 ? d : d + overflow;
    // The first time, the bar goes to the current type's column; later layouts keep the user's
    // position.
    const double start = scrollPlaced ? scrollBar.getCurrentRangeStart() : (double) currentColumnX;
    scrollPlaced = true;
    // Limits go first, since setCurrentRange keeps the range within them. No notification is sent,
    // so the tiles are placed by hand at the end.
    scrollBar.setRangeLimits (0.0, limit, juce::dontSendNotification);
    scrollBar.setCurrentRange (start, (double) d, juce::dontSendNotification);
    scrollBar.setSingleStepSize (juce::jmax (d / 10, 1));
    placeTiles();
}

void TypeChgComponent::resized()
{
    scrollBar.setAutoHide (false);
    if (closeButton != nullptr)
        closeButton->setBounds (getWidth() - 30, 6, 14, 14);
    scrollBar.setBounds (0, getHeight() - 20, getWidth(), 20);
    refreshLayout();
}

void TypeChgComponent::scrollTo (double start)
{
    // The bar keeps the start within its limits, so callers may pass a value beyond either end.
    scrollBar.setCurrentRangeStart (start, juce::dontSendNotification);
    placeTiles();
    repaint();
}

void TypeChgComponent::scrollBarMoved (juce::ScrollBar*, double)
{
    placeTiles();
    repaint();
}

void TypeChgComponent::buttonClicked (juce::Button* b)
{
    // The close button picks nothing, which -1 stands for.
    if (b == closeButton.get())
        choose (-1);
}

void TypeChgComponent::choose (int index)
{
    // Stored before the listener is called, so that it can be read from the callback.
    chosenIndex = index;
    setVisible (false);
    if (listener != nullptr)
        listener->typeChooserClosed();   // may delete this panel
}

int TypeChgComponent::tileAt (juce::Point<int> p) const
{
    const auto range = getShownRange();
    // Hidden tiles keep their old bounds, so only the shown range may be searched.
    for (int i = range.getStart(); i < range.getEnd(); ++i)
        if (tiles.getUnchecked (i)->getBounds().contains (p))
            return i;
    return -1;
}

void TypeChgComponent::hover (int index)
{
    if (index == hovered)
        return;
    hovered = index;
    repaint();
}

void TypeChgComponent::mouseMove (const juce::MouseEvent& e)
{
    // Scrolling by key moves tiles under a resting pointer; for a short time mouse moves must not
    // take the mark from the tile the keys chose.
    if (keyboardScrolled && juce::Time::getMillisecondCounter() - keyboardMoveTime < keyboardHoverPauseMs)
        return;
    keyboardScrolled = false;
    const int index = tileAt (e.getPosition());
    // Over a gap between tiles the last mark stays.
    if (index >= 0)
        hover (index);
}

void TypeChgComponent::mouseDown (const juce::MouseEvent& e)
{
    const int index = tileAt (e.getPosition());
    if (index >= 0)
        choose (index);
}

void TypeChgComponent::mouseExit (const juce::MouseEvent&)
{
    // The hovered index is kept, so Return still picks that tile after the pointer has left.
    repaint();
}

void TypeChgComponent::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Only sideways wheel movement counts: a deltaX of 0.5 lowers the start by 50 pixels.
    if (wheel.deltaX != 0.0f)
        scrollTo (scrollBar.getCurrentRangeStart() - 100.0 * wheel.deltaX);
}

bool TypeChgComponent::keyPressed (const juce::KeyPress& key)
{
    const auto range = getShownRange();
    if (key == juce::KeyPress::returnKey)
    {
        // Without a hovered tile the first tile shown.
        if (! range.isEmpty())
            choose (hovered >= 0 ? hovered : range.getStart());
        // choose may have deleted the panel, so no member is used from here on.
        return true;
    }

    int step = 0;
    // Left and right move by a whole column, which is rows tiles: with 3 rows, right goes from
    // tile 4 to tile 7.
    if (key == juce::KeyPress::leftKey)        step = -rows;
    else if (key == juce::KeyPress::rightKey)  step = rows;
    else if (key == juce::KeyPress::upKey)     step = -1;
    else if (key == juce::KeyPress::downKey)   step = 1;
    else return false;
    // The key still counts as used. Without this exit, the limits below would run from the start
    // to one less than it.
    if (range.isEmpty())
        return true;

    const int from = hovered >= 0 ? hovered : range.getStart();
    // A step past the end stops at the last tile: with 8 tiles and 3 rows, right from 6 gives 9,
    // cut to 7.
    const int index = juce::jlimit (range.getStart(), range.getEnd() - 1, from + step);
    hover (index);

    const auto bounds = tiles.getUnchecked (index)->getBounds();
    // The smallest scroll that brings the tile into view: a left edge at -30 gives -30, a right
    // edge at 740 in a panel of 700 gives 40.
    double move = 0.0;
    if (bounds.getX() < 0)
        move = bounds.getX();
    else if (bounds.getRight() > getWidth())
        move = bounds.getRight() - getWidth();
    if (move != 0.0)
    {
        scrollTo (scrollBar.getCurrentRangeStart() + move);
        // Set only when the tiles did have to scroll, so other key moves do not hold back the
        // mouse.
        keyboardScrolled = true;
        keyboardMoveTime = juce::Time::getMillisecondCounter();
    }
    return true;
}

void TypeChgComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (38, 38, 38));
    const juce::Rectangle<float> strip (6.0f, 3.0f, (float) getWidth() - 12.0f, 20.0f);
    g.setColour (juce::Colour (60, 60, 60));
    g.fillRoundedRectangle (strip, 6.0f);
    g.setColour (juce::Colours::white);
    g.setFont (LocalizeManager::getInstance()->getFont (kTitleKey).boldened());
    g.drawText (title, strip, juce::Justification::centred, true);

    // Both marks lie under the tiles, grown so that they show around them.
    const auto grown = [] (juce::Rectangle<int> r) { return juce::Rectangle<int> (r.getX() - 10, r.getY() - 10, r.getWidth() + 15, r.getHeight() + 20); };
    if (! currentTileRect.isEmpty())
    {
        g.setColour (juce::Colour (210, 250, 200).withAlpha (0.5f));
        // A tile of 100 by 50 at (20, 40) gets a mark of 115 by 70 at (10, 30).
        g.fillRect (grown (currentTileRect));
    }
    // For an index outside the array, such as -1, the subscript gives null and no mark is drawn.
    if (auto* tile = tiles[hovered]; tile != nullptr && inRange (hovered))
    {
        g.setColour (juce::Colour (210, 200, 250).withAlpha (0.5f));
        g.fillRect (grown (tile->getBounds()));
    }
}
} // namespace T913
