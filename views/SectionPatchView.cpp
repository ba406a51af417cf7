/*
 * Hosts one of three patch views under a title strip, and passes controller commands, file drags
 * and MIDI events on to the view now shown. A mode button or command ends in switchTo, which warns
 * the old view, lets applyMode make or reattach the new one, and then rebuilds it from the work
 * area. Changes to the work area arrive through refreshFromWorkArea, which recomputes the
 * breadcrumb and the online note that the paint methods read. The variables mode and currentView
 * and the buttons' toggle states describe the same choice and have to change together. A view that
 * has been made stays in its slot until the destructor, because the MIDI thread may still be
 * calling the one just replaced.
 */
#include "views/SectionPatchView.h"

#include "base/AppPaths.h"
#include "controller/ControllerCalls.h"
#include "controller/CurrentData.h"
#include "controller/CurrentDataManager.h"
#include "controller/InstContMessages.h"
#include "controller/InstController.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "resources/BuiltinImages.h"
#include "guiservices/FileDialogs.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/ToolTipEx.h"
#include "guiservices/YDialog.h"
#include "views/SP_PatchViewEmpty.h"
#include "views/SP_PatchViewLaderchart.h"
#include "views/SP_PatchViewList.h"
#include "views/SP_PatchViewSort.h"

namespace T913
{
namespace
{
/** The buttons in index order: image names and tooltip keys (none for the menu button). */
struct ButtonLook { const char* image; const char* tooltipKey; };
// The order must match ButtonIndex, since createButtons reads entry i for button i. Each name
// serves twice: entry 0 loads "PatchView_ListButton" for the off state and
// "PatchView_ListButtonOn" for the on state.
constexpr ButtonLook kButtonLooks[] = {
    { "PatchView_ListButton",  "View/Tooltip/ListView" },
    { "PatchView_LaderButton", "View/Tooltip/LaderView" },
    { "PatchView_SortButton",  "View/Tooltip/SortView" },
    { "PatchView_MenuButton",  nullptr },
};

const juce::Colour kAreaColour (38, 38, 38);
const juce::Colour kStripColour (60, 60, 60);

std::unique_ptr<SP_PatchViewBase> emptyView (InstController& c)
{
    return std::make_unique<SP_PatchViewEmpty> (&c);
}

std::unique_ptr<SP_PatchViewBase> laderView (InstController& c)
{
    return std::make_unique<SP_PatchViewLaderchart> (&c);
}

std::unique_ptr<SP_PatchViewBase> listView (InstController& c)
{
    return std::make_unique<SP_PatchViewList> (&c);
}

std::unique_ptr<SP_PatchViewBase> sortView (InstController& c)
{
    return std::make_unique<SP_PatchViewSort> (&c);
}
} // namespace

// The braces fill ViewCreators by position: lader, list, sort. All three members have the same
// type, so a swapped pair would still compile and show the wrong view for a mode.
SectionPatchView::ViewCreators SectionPatchView::defaultViewCreators()
{
    return { laderView, listView, sortView };
}

// The buttons come first, so that the list button can be lit; applyMode then makes the view of the
// initial mode, kListMode. That view is not rebuilt here: its content and the real breadcrumb come
// with the first refreshFromWorkArea.
SectionPatchView::SectionPatchView (InstController& c, ViewCreators viewCreators)
    : controller (c), creators (std::move (viewCreators))
{
    setOpaque (true);

    auto parentArea = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
                          ? juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea
                          : juce::Rectangle<int> (1280, 800);
    if (auto* parent = getParentComponent())
        parentArea = parent->getLocalBounds();
    // With the fallback of 1280 by 800 the area becomes 1130 wide and 654 high; jmax stops a small
    // display from giving a negative size. The call already runs resized and layOut, before a
    // button or view exists, so layOut has to check both for null.
    setBounds (150, 211, juce::jmax (0, parentArea.getWidth() - 150), juce::jmax (0, parentArea.getHeight() - 146));

    createButtons();
    // If the list button was left out for want of images, the pointer is null, modeButtonIndexOf
    // answers -1 and nothing is toggled.
    setToggledButton (buttons[kListButton].get());
    applyMode();
    createHistory();
}

SectionPatchView::~SectionPatchView()
{
    history.reset();
    // The shared tooltip of the mode buttons goes with the area.
    ViewAreaToolTip::deleteInstance();

    // Cleared before the views are deleted, so that a MIDI event arriving from here on loads null
    // and is dropped.
    currentView = nullptr;
    for (auto& v : views)
        v.reset();
    for (auto& b : buttons)
        b.reset();
    for (auto& i : images)
        i.reset();
}

//==============================================================================
void SectionPatchView::createButtons()
{
    auto* texts = LocalizeManager::getInstance();
    for (int i = 0; i < kNumButtons; ++i)
    {
        const auto& look = kButtonLooks[i];
        const auto normal = BuiltinImages::get (look.image);
        const auto on = BuiltinImages::get (juce::String (look.image) + "On");
        if (! normal.isValid() || ! on.isValid())
            continue;   // a button without its images is left out

        // Button i owns the images 2i and 2i + 1, off and on; the sort button, index 2, has images
        // 4 and 5.
        images[i * 2] = std::make_unique<juce::DrawableImage> (normal);
        images[i * 2 + 1] = std::make_unique<juce::DrawableImage> (on);

        auto button = std::make_unique<juce::DrawableButton> (look.image, juce::DrawableButton::ImageRaw);
        auto* first = images[i * 2].get();
        auto* second = images[i * 2 + 1].get();
        // The arguments are normal, over, down and disabled, first for the off state and then for
        // the on state. The on image also serves as the down image of the off state, so a button
        // looks lit as soon as it is pressed.
        button->setImages (first, first, second, nullptr, second, second, second, nullptr);
        // JUCE flips the state by itself before buttonClicked runs. A second click on the lit mode
        // button would therefore turn it off; setToggledButton lights it again.
        button->setClickingTogglesState (true);
        button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
        button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
        button->setToggleState (false, juce::dontSendNotification);
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
        button->addListener (this);
        // Lets mouseEnter, mouseExit and mouseDown hear about the button too, with the button as
        // eventComponent, which is how modeButtonIndexOf tells which tooltip to show.
        button->addMouseListener (this, false);
        if (look.tooltipKey != nullptr)
            tooltips[i] = texts->getString (look.tooltipKey);
        addAndMakeVisible (*button);
        buttons[i] = std::move (button);
    }
}

juce::DrawableButton* SectionPatchView::getButton (int i) const noexcept
{
    return juce::isPositiveAndBelow (i, (int) kNumButtons) ? buttons[i].get() : nullptr;
}

SP_PatchViewBase* SectionPatchView::getView (int m) const noexcept
{
    return juce::isPositiveAndBelow (m, 3) ? views[m].get() : nullptr;
}

// The menu button, the area itself and components inside a view all give -1. The null test matters
// because a left-out button is a null slot, which a null argument would otherwise match.
int SectionPatchView::modeButtonIndexOf (const juce::Component* c) const
{
    for (int i = kListButton; i <= kSortButton; ++i)
        if (c != nullptr && buttons[i].get() == c)
            return i;
    return -1;
}

//==============================================================================
void SectionPatchView::layOut()
{
    const int w = getWidth(), h = getHeight();
    // The buttons hang on the right edge: at a width of 1130 they start at 880, 930, 980 and 1060.
    // Below a width of 250 they start at 0 instead of moving off to the left.
    const int x0 = juce::jmax (w - 250, 0);
    const juce::Rectangle<int> bounds[kNumButtons] = {
        { x0, 8, 35, 19 }, { x0 + 50, 8, 35, 19 }, { x0 + 100, 8, 35, 19 }, { x0 + 180, 7, 37, 21 }
    };
    for (int i = 0; i < kNumButtons; ++i)
        if (buttons[i] != nullptr)
            buttons[i]->setBounds (bounds[i]);
    if (auto* v = getCurrentView())
        v->setBounds (0, SP_PatchViewBase::kTopOffset, w, juce::jmax (0, h - SP_PatchViewBase::kTopOffset));
}

void SectionPatchView::resized()            { layOut(); }
void SectionPatchView::parentSizeChanged()  { layOut(); }

// The whole text is measured against maxWidth, a shortened one against maxWidth - 20. With
// maxWidth 200, a text 190 wide stays whole, while one 210 wide loses characters from its end
// until the rest plus "..." is at most 180 wide.
juce::String SectionPatchView::fitTextToWidth (const juce::String& text, const juce::Font& font, int maxWidth)
{
    if (font.getStringWidthFloat (text) <= (float) maxWidth)
        return text;

    // Down to no character of the text at all: "..." alone is the shortest answer.
    juce::String candidate;
    for (int n = text.length() - 1; n >= 0; --n)
    {
        candidate = text.substring (0, n) + "...";
        if (font.getStringWidthFloat (candidate) <= (float) (maxWidth - 20))
            return candidate;
    }
    // Reached when even "..." is too wide, and candidate then holds just that. It is still empty
    // only if the text was empty and maxWidth negative, because the loop has no turn then.
    return candidate.isEmpty() ? juce::String ("...") : candidate;
}

void SectionPatchView::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (kAreaColour);
    g.setColour (kStripColour);
    g.fillRoundedRectangle (6.0f, 6.0f, (float) (w - 26), 24.0f, 6.0f);

    auto* texts = LocalizeManager::getInstance();
    const auto font = texts->getFont ("View");
    g.setColour (juce::Colours::white);
    g.setFont (font);
    // While the mouse is over the area the text gives way to the buttons: at a width of 1130 it
    // may take 1130 - 250 - 20 = 860 pixels from x = 15, so it ends at 875, short of the first
    // button at 880. Without the reserve it may take 1110.
    g.drawText (fitTextToWidth (breadcrumb, font, w - textReserve - 20), 15, 6, w, 25,
                juce::Justification::centredLeft, true);

    // Brings the buttons into line with the mouse position even if no enter or exit event came.
    // Setting an unchanged visibility does nothing in JUCE, so a repaint does not cause the next
    // one.
    updateButtonVisibility();
}

void SectionPatchView::paintOverChildren (juce::Graphics& g)
{
    // Over the view, whose top it shares: an opaque view would otherwise cut the note in half.
    if (! onlineNotDownloaded)
        return;
    auto* texts = LocalizeManager::getInstance();
    g.setColour (juce::Colours::white);
    g.setFont (texts->getFont ("View"));
    g.drawText (texts->getString ("View/Title/Online"), 15, 29, getWidth(), 30, juce::Justification::centredLeft, true);
}

void SectionPatchView::setButtonsVisible (bool visible)
{
    for (auto& b : buttons)
        if (b != nullptr)
            b->setVisible (visible);
}

void SectionPatchView::updateButtonVisibility()
{
    const auto p = getMouseXYRelative();
    // The comparisons are strict, so a mouse at x = 0 or y = 0 counts as outside. mouseExit uses
    // the same limits; the two must agree or the buttons would flicker at the edge.
    setButtonsVisible (p.x > 0 && p.x < getWidth() && p.y > 0 && p.y < getHeight());
}

//==============================================================================
void SectionPatchView::mouseEnter (const juce::MouseEvent& e)
{
    // Runs for the area, for its buttons and for components inside a view, because this object
    // listens to all of them. The buttons therefore appear wherever the mouse comes in.
    setButtonsVisible (true);
    if (const int i = modeButtonIndexOf (e.eventComponent); i >= 0)
    {
        auto* tip = ViewAreaToolTip::getInstance();
        tip->setText (tooltips[i]);
        const auto screen = e.getScreenPosition();
        moveTooltipTo (screen.x - 10, screen.y - 5, *tip);
        showTooltip (*tip);
    }
    // Shortens the breadcrumb on the next paint, so that it does not run under the buttons just
    // shown.
    textReserve = kHoverReserve;
    repaint();
}

void SectionPatchView::mouseExit (const juce::MouseEvent& e)
{
    if (modeButtonIndexOf (e.eventComponent) >= 0)
        hideIfVisible (*ViewAreaToolTip::getInstance());

    // Moving from a button or view to another part of the area also sends an exit. The position is
    // therefore taken relative to the area, and only a mouse that has really left hides the
    // buttons and gives their room back to the text.
    const auto p = e.getEventRelativeTo (this).getPosition();
    if (p.x > 0 && p.x < getWidth() && p.y > 0 && p.y < getHeight())
        return;
    setButtonsVisible (false);
    textReserve = 0;
    repaint();
}

void SectionPatchView::mouseDown (const juce::MouseEvent&)
{
    // Presses inside a view arrive here as well, since applyMode registers this object for nested
    // components; a press anywhere in the area thus moves the focus section and the keyboard
    // focus.
    ControllerCalls (controller).setFocusSection (4);
    focusCurrentView();
}

void SectionPatchView::buttonClicked (juce::Button* b)
{
    ControllerCalls (controller).setFocusSection (4);

    if (b == buttons[kLaderButton].get())
        showLaderView();
    else if (b == buttons[kListButton].get())
        showListView();
    else if (b == buttons[kSortButton].get())
        showSortView();
    else if (b == buttons[kMenuButton].get())
    {
        if (auto* v = getCurrentView())
        {
            // The button stays on for as long as showContextMenu runs and goes off when it
            // returns. Without a view it is only switched off, undoing the flip JUCE made on the
            // click.
            b->setToggleState (true, juce::dontSendNotification);
            v->showContextMenu (b);
            b->setToggleState (false, juce::dontSendNotification);
        }
        else
            b->setToggleState (false, juce::dontSendNotification);
    }

    // Also needed when the clicked mode was already active: switchTo then returns early without
    // touching the buttons, and JUCE has just switched the clicked one off. For the menu button
    // the call changes nothing.
    setToggledButton (b);
    updateButtonVisibility();
    controller.postRepaint (UiMask::kAll);
}

void SectionPatchView::setToggledButton (juce::Button* clicked)
{
    const int i = modeButtonIndexOf (clicked);
    if (i < 0)
        return;
    // Lights exactly one mode button. No notification is sent, so buttonClicked is not entered
    // again.
    for (int j = kListButton; j <= kSortButton; ++j)
        if (buttons[j] != nullptr)
            buttons[j]->setToggleState (j == i, juce::dontSendNotification);
}

void SectionPatchView::updateToggleStatesForMode (int m)
{
    // Modes and buttons are numbered differently: kLaderMode is 0 but its button is 1, and
    // kListMode is 1 but its button is 0. A mode must never be used as a button index directly.
    const int index = m == kLaderMode ? kLaderButton : m == kListMode ? kListButton : kSortButton;
    for (int j = kListButton; j <= kSortButton; ++j)
        if (buttons[j] != nullptr)
            buttons[j]->setToggleState (j == index, juce::dontSendNotification);
}

//==============================================================================
bool SectionPatchView::showListView()   { return switchTo (kListMode); }
bool SectionPatchView::showLaderView()  { return switchTo (kLaderMode); }
bool SectionPatchView::showSortView()   { return switchTo (kSortMode); }

bool SectionPatchView::switchTo (int newMode)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (mode == newMode)
        return false;
    // The old view is told while it is still attached and current; after setMode getCurrentView
    // already gives the new one.
    if (auto* v = getCurrentView())
        v->aboutToHide();
    setMode (newMode);
    // Not null, because applyMode falls back to an empty view. The skip flag has to be set before
    // the rebuild, which is where the selection it applies to is made.
    auto* v = getCurrentView();
    // The view's first selection while it rebuilds is not sent to the pedal.
    v->setSkipNextSelection (true);
    v->rebuildFromWorkArea();
    updateToggleStatesForMode (newMode);
    return true;
}

void SectionPatchView::setMode (int newMode)
{
    mode = newMode;
    applyMode();
}

void SectionPatchView::applyMode()
{
    // The mode is used as an index without a check, so it must be 0, 1 or 2. The reference lets a
    // newly made view be stored straight into its slot.
    auto& slot = views[mode];
    if (slot == nullptr)
    {
        const auto& create = mode == kLaderMode ? creators.lader : mode == kListMode ? creators.list : creators.sort;
        if (create)
            slot = create (controller);
        // Covers both an unset creator and one that returned null, so that the code below can rely
        // on a view.
        if (slot == nullptr)
            slot = emptyView (controller);
        // Registered only when the view is made, not at each switch, so a view shown again does
        // not report its events twice. The true includes the components nested in the view.
        slot->addMouseListener (this, true);
    }

    auto* previous = getCurrentView();
    // The new pointer is set before the old view is detached, and layOut further down places
    // whatever this pointer names. Detaching does not delete: the slot still owns the old view.
    currentView = slot.get();
    if (previous != nullptr && previous != slot.get())
        removeChildComponent (previous);
    addAndMakeVisible (*slot);
    // A view has no share in resizes while it is detached, so its bounds are set afresh each time
    // it is shown.
    layOut();
}

//==============================================================================
juce::String SectionPatchView::buildBreadcrumb (InstController& c)
{
    juce::String text ("R4e");
    PatchInfoFromTree* workArea = nullptr;
    workArea = ControllerCalls (c).getPatchInfoFromTree();
    if (workArea == nullptr)
        return text;

    // The work area's lock is a leaf: its fields are copied out, the pedal is asked afterwards.
    PatchSet* set = nullptr;
    int kind = 0, areaWord = 0;
    bool hideTitle = false;
    juce::String onlineName;
    {
        const juce::ScopedLock hold (workArea->getLock());
        set = workArea->getPatchSet();
        kind = workArea->getSourceKind();
        areaWord = workArea->getArea();
        hideTitle = workArea->getHideTitle();
        onlineName = workArea->getOnlineName();
    }
    auto* texts = LocalizeManager::getInstance();

    switch (kind)
    {
        case PatchInfoFromTree::kPedalArea:
        {
            CurrentDataManager* manager = nullptr;
            manager = ControllerCalls (c).getCurrentDataManager();
            // The current device's name replaces "R4e" if there is one. With the name "Unit" and
            // area word 1 the result is "Unit > Preset Area"; an area word other than 0 or 1 adds
            // nothing.
            if (auto* current = manager != nullptr ? manager->getCurrent() : nullptr)
                text = current->getName();
            // Fixed words, as the pedal names its areas.
            if (set != nullptr && (areaWord == 0 || areaWord == 1))
                text << " > " << (areaWord == 1 ? "Preset Area" : "User Area");
            break;
        }

        case PatchInfoFromTree::kPcGroupFile:
        {
            text = texts->getString ("Tree/TreeRoot/PC");
            if (set != nullptr)
            {
                // The folders between the library root and the file, each followed by " > ".
                const juce::File file (set->filePath);
                const auto root = AppPaths::getPatchGroupFolder (false);
                juce::String folders;
                if (file.isAChildOf (root))
                {
                    // For Rock/Live/a.x below the root the last slash is at 9, so the first ten
                    // characters "Rock/Live/" become "Rock > Live > " and the set's name follows.
                    // A file directly in the root has no slash and gets no folders, as does a file
                    // outside the root.
                    const auto relative = file.getRelativePathFrom (root);
                    const int lastSlash = relative.lastIndexOfChar ('/');
                    if (lastSlash >= 0)
                        folders = relative.substring (0, lastSlash + 1).replace ("/", " > ");
                }
                text << " > " << folders << set->name;
            }
            break;
        }

        // A hidden title gives an empty text, not the "R4e" that an unknown kind keeps.
        case PatchInfoFromTree::kOnlineSet:
            if (hideTitle)
                text = {};
            else
            {
                text = texts->getString ("Tree/TreeRoot/Online");
                if (onlineName.isNotEmpty())
                    text << " > " << onlineName;
            }
            break;

        default:
            break;
    }
    return text;
}

void SectionPatchView::refreshFromWorkArea()
{
    JUCE_ASSERT_MESSAGE_THREAD
    breadcrumb = buildBreadcrumb (controller);
    if (auto* v = getCurrentView())
    {
        PatchInfoFromTree* workArea = nullptr;
        workArea = ControllerCalls (controller).getPatchInfoFromTree();
        // Set before the view rebuilds and read later by paintOverChildren, which draws the note
        // for an online group that is not downloaded yet.
        onlineNotDownloaded = workArea != nullptr && workArea->getSourceKind() == PatchInfoFromTree::kOnlineSet
                              && ! workArea->isDownloaded();
        v->rebuildFromWorkArea();
    }
    // The breadcrumb and the note are drawn by the area, not by the view, so the view's rebuild
    // alone would leave the old text standing.
    repaint();
}

//==============================================================================
void SectionPatchView::handleMidiEvent (const MidiRecvEv& event)
{
    // The pointer is loaded once, so that the test and the call concern the same view even if the
    // mode switches in between. A view replaced at that moment still exists in its slot.
    if (auto* v = currentView.load())
        v->handleMidiEvent (event);
}

AllMenu SectionPatchView::getMenuStates() const
{
    AllMenu states;
    if (auto* v = getCurrentView())
        v->getMenuStates (states);
    return states;
}

void SectionPatchView::clearClipboards()
{
    // Hidden views keep their clipboards, so every view made so far is cleared, not just the shown
    // one, and then the controller's own.
    for (auto& v : views)
        if (v != nullptr)
            v->clearClipboard();
    ControllerCalls (controller).clearClipboard();
}

void SectionPatchView::skipNextEditorReset()
{
    if (auto* v = getCurrentView())
        v->setSkipEditorReset (true);
}

// The work-area history (commands 145 to 150, 153, 154) lives in WorkAreaMemento.cpp.

void SectionPatchView::refreshCurrentName()
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        // The posted call enters this same method again, now on the message thread, and goes
        // straight to the view. The SafePointer turns null if the area is deleted before then.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SectionPatchView> (this)]
        {
            if (safe != nullptr)
                safe->refreshCurrentName();
        });
        return;
    }
    if (auto* v = getCurrentView())
        v->refreshCurrentName();
}

void SectionPatchView::refreshCurrentPatch()
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SectionPatchView> (this)]
        {
            if (safe != nullptr)
                safe->refreshCurrentPatch();
        });
        return;
    }
    if (auto* v = getCurrentView())
        v->refreshCurrentPatch();
}

// Like unlockView, this reaches the view shown at the moment of the call. A lock and its unlock
// therefore belong on the same side of a mode switch.
void SectionPatchView::lockView()
{
    if (auto* v = getCurrentView())
        v->lockView();
}

void SectionPatchView::unlockView()
{
    if (auto* v = getCurrentView())
        v->unlockView();
}

void SectionPatchView::reselectOnNextRebuild()
{
    if (auto* v = getCurrentView())
        v->reselectOnNextRebuild();
}

// The flag is kept by the shown view and does not move to another one when the mode changes; the
// same goes for skipNextWriteBack and skipNextEditorReset.
void SectionPatchView::skipNextWriteBackCheck()
{
    if (auto* v = getCurrentView())
        v->setSkipWriteBackCheckOnce (true);
}

void SectionPatchView::skipNextWriteBack (bool skip)
{
    if (auto* v = getCurrentView())
        v->setSkipWriteBack (skip);
}

void SectionPatchView::initialiseSelected()
{
    // In sort mode the command is ignored, although the sort view is current.
    if (auto* v = getCurrentView(); v != nullptr && (mode == kLaderMode || mode == kListMode))
        v->initialiseSelected();
}

void SectionPatchView::scrollToCurrentPatch()
{
    if (auto* v = getCurrentView())
        v->scrollToCurrentPatch();
}

void SectionPatchView::focusCurrentView()
{
    if (auto* v = getCurrentView())
        v->grabFocus();
}

void SectionPatchView::filesDroppedOnEditor (const juce::StringArray& files, int, int)
{
    // The position is dropped on purpose, as it belongs to the editor and means nothing in the
    // view. The last argument, true here and false in the area's own filesDropped, tells the view
    // which of the two it was.
    if (auto* v = getCurrentView())
        v->filesDropped (files, 0, 0, true);
}

void SectionPatchView::added (int, CurrentData*) {}
void SectionPatchView::removed (int, CurrentData*, int) {}
void SectionPatchView::currentChanged (int, CurrentData*) {}

//==============================================================================
bool SectionPatchView::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (YDialog::isShowing() || FileDialogs::isOpen())
        return false;
    auto* v = getCurrentView();
    if (v == nullptr)
        return false;
    // Every file is asked: a view may explain each refusal.
    bool any = false;
    // The call stands to the left of the || so that it runs for each file. With the operands
    // swapped, the first accepted file would end the questions.
    for (auto& f : files)
        any = v->isInterestedInFile (f, true) || any;
    return any;
}

void SectionPatchView::fileDragEnter (const juce::StringArray&, int, int) {}

void SectionPatchView::fileDragMove (const juce::StringArray& files, int x, int y)
{
    // Turns area coordinates into view coordinates. The view starts at (0, kTopOffset), so a point
    // ten pixels below its top edge arrives as y = 10; filesDropped converts in the same way.
    if (auto* v = getCurrentView())
        v->fileDragMove (files, x - v->getX(), y - v->getY());
}

void SectionPatchView::fileDragExit (const juce::StringArray& files)
{
    if (auto* v = getCurrentView())
        v->fileDragExit (files);
}

void SectionPatchView::filesDropped (const juce::StringArray& files, int x, int y)
{
    ControllerCalls (controller).setFocusSection (4);
    if (auto* v = getCurrentView())
        v->filesDropped (files, x - v->getX(), y - v->getY(), false);
}
} // namespace T913
