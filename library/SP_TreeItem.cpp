/*
 * Implements the shared behaviour of the library tree's rows: drawing, clicks, popup menus and the
 * search for a drop position. Decisions that reach beyond the row go to the listener, whose
 * answers to opening and clicking come back into childrenBuilt. Those calls can run modal loops
 * that delete the item, so a weak reference is checked before an answer is stored. Popup entries
 * are reset and enabled anew for each menu that is built. The free functions at the end answer
 * questions about model flags.
 */
#include "library/SP_TreeItem.h"

#include "base/ModelFamily.h"
#include "core/PatchSet.h"
#include "guiservices/LocalizeManager.h"
#include "library/SectionPatchTree.h"

namespace T913
{
namespace
{
// The upper gradient colour of a selected row shows whether the tree has the keyboard focus; the
// lower colour and the frame are the same in both states.
const juce::Colour kTopFocused (181, 191, 202);
const juce::Colour kTopUnfocused (101, 111, 122);
const juce::Colour kBottom (79, 92, 107);
const juce::Colour kFrame (48, 53, 60);

/** The popup entries' label keys, in entry order. */
constexpr const char* kEntryKeys[SP_TreeItem::kNumPopupEntries] = {
    "AllMenu/File/m0", "AllMenu/File/m1", "AllMenu/Edit/m2", "AllMenu/Edit/m3", "AllMenu/Edit/m4",
    "AllMenu/Edit/m5", "AllMenu/Edit/m6", "AllMenu/File/m2", "AllMenu/File/m3", "AllMenu/None/m0"
};
} // namespace

SP_TreeItem::SP_TreeItem (SectionPatchTree* panel, const juce::String& itemName, const juce::String& itemKey,
                          bool click, SP_TreeListener* l, const TreeIcons& icons)
    : treePanel (panel), name (itemName), key (itemKey), clickFlag (click), listener (l)
{
    buttonImages[0] = iconAt (icons, kIconButtonToggled);
    buttonImages[1] = iconAt (icons, kIconButtonOpen);
    buttonImages[2] = iconAt (icons, kIconButtonClosed);

    auto* texts = LocalizeManager::getInstance();
    for (int i = 0; i < kNumPopupEntries; ++i)
    {
        popupEntries[(size_t) i].setName (texts->getString (kEntryKeys[i]));
        popupEntries[(size_t) i].setEnabled (false);
    }
}

SP_TreeItem::~SP_TreeItem()
{
    stopTimer();
    // showPopupMenu is then still waiting in its modal loop. Closing the menus ends that loop, and
    // its weak reference reads null, so it returns 0 without touching the item. Other open menus
    // close as well.
    if (popupShowing)
        juce::PopupMenu::dismissAllActiveMenus();
}

juce::Image SP_TreeItem::iconAt (const TreeIcons& icons, int index)
{
    return juce::isPositiveAndBelow (index, icons.size()) ? icons.getReference (index) : juce::Image();
}

//==============================================================================
void SP_TreeItem::itemOpennessChanged (bool)
{
    stopTimer();
    // Counter 1 makes paintOpenCloseButton draw the toggled image until the timer fires about 50
    // ms later.
    buttonCounter = 1;
    startTimer (50);
    if (! childrenBuilt && listener != nullptr)
    {
        // The answer may come after a message box, whose loop may have deleted this item.
        const juce::WeakReference<SP_TreeItem> alive (this);
        // A false answer leaves childrenBuilt false, so the next change of openness asks the
        // listener again.
        const bool built = listener->itemOpened (this);
        if (alive != nullptr)
            childrenBuilt = built;
    }
}

void SP_TreeItem::timerCallback()
{
    if (treePanel != nullptr)
        treePanel->repaint();
    // The counter goes from 1 to 2 on the first tick, so it is reset and the timer stops at once.
    // The repaint requested above is carried out later, when the counter is 0 and the open or
    // closed image is chosen again.
    if (++buttonCounter > 1)
    {
        buttonCounter = 0;
        stopTimer();
    }
}

juce::String SP_TreeItem::getLabel() const
{
    return isFileKind() ? modelLabelOf (*this) + name : name;
}

int SP_TreeItem::getItemWidth() const
{
    const auto font = LocalizeManager::getInstance()->getFont ("Tree/ItemWidth");
    // The 30 pixels cover the 26 that paintItem leaves before the text, plus 4 to spare.
    return font.getStringWidth (getLabel()) + 30;
}

bool SP_TreeItem::canBeSelected() const
{
    // JUCE asks this on a press before it selects; the answer may not change the item.
    return enabled && const_cast<SP_TreeItem*> (this)->canSelectOnClick();
}

bool SP_TreeItem::canSelectOnClick()
{
    return listener == nullptr || listener->canChangeSelectionTo (this);
}

void SP_TreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    // During a rename neither the highlight nor the label is drawn, but the icon still is.
    if (isSelected() && ! renaming)
    {
        const bool focused = listener != nullptr && listener->getFocusSection() == 1;
        g.setGradientFill (juce::ColourGradient (focused ? kTopFocused : kTopUnfocused, 0.0f, 0.0f,
                                                 kBottom, 0.0f, (float) height, false));
        g.fillRect (0, 0, width, height);
        g.setColour (kFrame);
        g.drawRect (0, 0, width, height, 1);
    }

    paintIcon (g);

    if (! renaming)
    {
        g.setColour (juce::Colours::white);
        g.setFont (LocalizeManager::getInstance()->getFont ("Tree/TreeRoot"));
        g.drawText (getLabel(), 26, 0, width - 4, height, juce::Justification::centredLeft, true);
    }

    if ((dropHighlight || fileDropHighlight) && isWritable())
    {
        g.setColour (juce::Colour (255, 0, 0));
        if (dropHighlight)
            g.drawRect (0, 0, getItemWidth(), 20, 1);
        if (fileDropHighlight)
            g.drawRect (0, 0, getItemWidth(), 20, 1);
    }

    if (dropInsertMarker != 0)
    {
        g.setColour (juce::Colour (255, 0, 0));
        // Marker -1 puts the line on the top pixel row. Any other non-zero marker puts it on the
        // bottom one, y 19 in a row 20 high.
        const int y = dropInsertMarker == -1 ? 0 : height - 1;
        g.fillRect (0, y, getItemWidth(), 1);
    }
}

void SP_TreeItem::paintIcon (juce::Graphics& g)
{
    const auto& image = icon.isValid() ? icon : secondIcon;
    if (image.isValid())
        g.drawImageAt (image, 3, 3);
}

void SP_TreeItem::paintOpenCloseButton (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour, bool)
{
    if (! enabled || ! hasOpenCloseButton)
        return;
    const auto& image = buttonCounter == 1 ? buttonImages[0] : (isOpen() ? buttonImages[1] : buttonImages[2]);
    if (image.isValid())
        g.drawImageAt (image, (int) area.getX() + 12, (int) area.getY() + 5);
}

void SP_TreeItem::itemClicked (const juce::MouseEvent& e)
{
    // A press that the selection guard refused leaves the item unselected: nothing happens then.
    if (! enabled || listener == nullptr || ! isSelected())
        return;
    if (e.mods.isLeftButtonDown() || e.mods.isRightButtonDown() || e.mods.isCtrlDown())
    {
        // A click may run a modal loop (a download's progress window, a message box), which may
        // delete this item.
        const juce::WeakReference<SP_TreeItem> alive (this);
        // The answer replaces childrenBuilt on each click, so a false one makes the next change of
        // openness call itemOpened again.
        const bool built = listener->itemClicked (this, clickFlag ? 1 : 0);
        if (alive != nullptr)
            childrenBuilt = built;
    }
}

void SP_TreeItem::itemDoubleClicked (const juce::MouseEvent& e)
{
    if (! enabled || ! e.mods.isLeftButtonDown() || ! renamable)
        return;
    // Set before the call, so that paintItem leaves out the label and nothing of the item is
    // touched after startRename returns. The flag stays set until setRenaming clears it.
    renaming = true;
    if (listener != nullptr)
        listener->startRename (this);
}

//==============================================================================
void SP_TreeItem::updateMenuEnables()
{
    for (auto& entry : popupEntries)
        entry.setEnabled (false);
}

void SP_TreeItem::enableEntries (std::initializer_list<int> popupIds)
{
    // Ids and entry positions run in different orders: id 2009 is entry 4 and id 2004 is entry 5.
    // An id outside the table matches nothing and is ignored.
    for (int id : popupIds)
        for (int i = 0; i < kNumPopupEntries; ++i)
            if (kPopupIds[i] == id)
                popupEntries[(size_t) i].setEnabled (true);
}

bool SP_TreeItem::isPopupIdEnabled (int popupId) const
{
    for (int i = 0; i < kNumPopupEntries; ++i)
        if (kPopupIds[i] == popupId)
            return popupEntries[(size_t) i].isEnabled();
    return false;
}

juce::PopupMenu SP_TreeItem::buildPopupMenu()
{
    // This virtual call comes first, so an override decides which entries the menu gets; a
    // disabled entry is left out, not greyed.
    updateMenuEnables();

    juce::PopupMenu menu;
    // kEject is the last entry, index 9, so this loop covers 0 to 8. Eject follows separately
    // because its text is built from the item's name.
    for (int i = 0; i < kEject; ++i)
        if (popupEntries[(size_t) i].isEnabled())
            menu.addItem (kPopupIds[i], popupEntries[(size_t) i].getName());

    if (popupEntries[kEject].isEnabled())
    {
        // Japanese puts the pedal's name before the verb, English after it.
        const auto eject = LocalizeManager::getInstance()->getString ("Tree/Popup/Eject");
        const auto bracketed = "[" + name + "]";
        const bool japanese = LocalizeManager::getInstance()->getLanguageCode() == "jp";
        menu.addItem (kPopupIds[kEject], japanese ? bracketed + eject : eject + bracketed);
    }
    return menu;
}

int SP_TreeItem::showPopupMenu()
{
    auto menu = buildPopupMenu();
    auto lookAndFeel = std::make_unique<LocalizeLookAndFeel>();
    // The menu does not own the look and feel, which therefore has to live through the modal loop
    // below.
    menu.setLookAndFeel (lookAndFeel.get());

    // The menu's modal loop may delete this item (a rebuild of the tree): its destructor then
    // dismisses the menu, and nothing of it may be touched afterwards.
    juce::WeakReference<SP_TreeItem> alive (this);
    // Tells the destructor to dismiss the menu if the item is deleted during the loop.
    popupShowing = true;
    const int chosen = runPopup (menu);
    if (alive == nullptr)
        return 0;
    popupShowing = false;
    return chosen;
}

int SP_TreeItem::runPopup (juce::PopupMenu& menu)
{
    if (listener != nullptr)
        return listener->showPopup (this, menu);
    return menu.show();
}

//==============================================================================
DirectoryManager* SP_TreeItem::createNewFolder (DirectoryManager*)                                 { return nullptr; }
PatchSet* SP_TreeItem::createNewPatchGroup (DirectoryManager*, juce::String&, int)                  { return nullptr; }
bool SP_TreeItem::removeFromLibrary (DirectoryManager*, bool)                                      { return false; }
bool SP_TreeItem::removeFromLibrary (DirectoryManager*)                                            { return false; }
bool SP_TreeItem::insertPatchGroup (DirectoryManager*, const juce::String&, int)                    { return false; }
bool SP_TreeItem::importFile (DirectoryManager*, const juce::String&)                              { return false; }

void SP_TreeItem::setPatchSet (PatchSet* set)
{
    patchSet = set;
}

//==============================================================================
bool SP_TreeItem::isInside (const SP_TreeItem* other) const
{
    if (other == nullptr)
        return false;
    // The walk starts at the parent, so an item does not count as inside itself.
    for (auto* p = getParentItem(); p != nullptr; p = p->getParentItem())
        if (p == other)
            return true;
    return false;
}

// Tests this item first, then its open descendants, and stops at the first hit. target is written
// only together with a non-zero answer; with 0 it keeps the caller's value. Only the vertical
// position counts.
int SP_TreeItem::findDropInsertPosition (SP_TreeItem* dragged, SP_TreeItem*& target, int x, int y,
                                         int inner, int outer)
{
    juce::ignoreUnused (x);
    if (dragged == nullptr)
        return 0;

    // A drop beside something inside the dragged folder would put the folder into its own subtree.
    // An item ruled out here still passes the search on to its children.
    const bool candidate = kind == dragged->kind
                        && (kind == kFolder || kind == kGroupFile)
                        && ! (listener != nullptr && listener->isTemporaryFile (this))
                        && ! isSelected()
                        && ! isInside (dragged);
    if (candidate)
    {
        const auto top = getItemPosition (true).getY();
        const auto height = getItemHeight();

        bool first = false, beforeSelected = false;
        if (auto* parent = getParentItem())
        {
            // Finds the parent's first child of the dragged kind. A place before a later sibling
            // is also the place after its predecessor, so just the first one gets a zone at its
            // top edge.
            for (int i = 0; i < parent->getNumSubItems(); ++i)
                if (auto* sibling = dynamic_cast<SP_TreeItem*> (parent->getSubItem (i)); sibling != nullptr && sibling->kind == dragged->kind)
                {
                    first = sibling == this;
                    break;
                }
            const int index = getIndexInParent();
            // getSubItem gives null past the last child. With a selected item next, the place
            // after this one is where that selected item already sits, so it is not offered.
            if (auto* next = parent->getSubItem (index + 1))
                beforeSelected = next->isSelected();
        }

        // With top 100, height 20, inner 5 and outer 3, y from 97 to 105 means before (first
        // sibling only) and y from 115 to 123 means after.
        const bool onTop = first && top - outer <= y && y <= top + inner;
        const bool onBottom = top + height - inner <= y && y <= top + height + outer;
        int answer = 0;
        if (onTop)
            answer = -1;
        else if (! beforeSelected && onBottom)
            answer = 1;

        if (answer != 0)
        {
            target = this;
            return answer;
        }
    }

    if (isOpen())
        for (int i = 0; i < getNumSubItems(); ++i)
            if (auto* child = dynamic_cast<SP_TreeItem*> (getSubItem (i)))
                if (const int answer = child->findDropInsertPosition (dragged, target, x, y, inner, outer))
                    return answer;
    return 0;
}

//==============================================================================
bool isTemporaryFileItem (const SP_TreeItem* item)
{
    return item != nullptr && item->getKind() == SP_TreeItem::kGroupFile && ! item->isInLibrary();
}

bool isR4FamilyModel (int modelFlags) noexcept
{
    // One bit in common with the mask is enough.
    return ((juce::uint32) modelFlags & kModelsR4) != 0;
}

bool areModelsCompatible (int targetModelFlags, int sourceModelFlags) noexcept
{
    // The callee takes the source first, the reverse of this function's parameters. Both are
    // 32-bit flag sets, so a swap would compile unnoticed.
    return canPlacePatchesInto ((juce::uint32) sourceModelFlags, (juce::uint32) targetModelFlags);
}

juce::String modelLabelOf (int modelFlags)
{
    // Flags without a table row give an empty text, and getLabel then shows the bare name. With
    // the label [R4] and the name Live it shows [R4]Live.
    auto* row = modelRowOf ((juce::uint32) modelFlags);
    return row != nullptr ? juce::String (row->treeLabel) : juce::String();
}

juce::String modelLabelOf (const SP_TreeItem& item)
{
    return modelLabelOf (item.getModelFlags());
}

juce::String modelCheckKeyOf (int modelFlags)
{
    auto* row = modelRowOf ((juce::uint32) modelFlags);
    return row != nullptr ? juce::String (row->checkMenuKey) : juce::String();
}
} // namespace T913
