/*
 * Keeps a row of pedal editors in step with the controller's current entry. Controller
 * notifications add, drop and select tabs, and a tab change that the code has not marked as its
 * own goes back as a device selection. JUCE reports both through currentTabChanged, so
 * skipNextTabChange and removingTab tell them apart. The containers array owns the editors; the
 * tabs merely show them. The MIDI thread reads currentContainer alone, which has to be republished
 * under containerLock whenever the shown tab changes.
 */
#include "shell/EditorsTab.h"

#include "controller/InstController.h"
#include "base/ControllerCommands.h"
#include "base/ModelTables.h"
#include "editor/SectionEditorAndTotal.h"

namespace T913
{
EditorsTab::EditorsTab (InstController& c, ContainerFactory f)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop),
      controller (c),
      factory (std::move (f))
{
    setTabBarDepth (kTabBarDepth);
    setOutline (0);
    setIndent (0);
    // A press anywhere on the tab strip gives the editor the focus.
    getTabbedButtonBar().addMouseListener (this, true);
}

EditorsTab::~EditorsTab()
{
    getTabbedButtonBar().removeMouseListener (this);
    {
        // An event may be inside the container at this moment. Taking the lock waits for it, and
        // the null pointer keeps later events out before anything is deleted.
        const juce::ScopedLock hold (containerLock);
        currentContainer = nullptr;
    }
    clearTabs();
    containers.clear();
}

int EditorsTab::sendCommand (int cmd, int a, int b, int c, void* out)
{
    return controller.command (cmd, a, b, c, out);
}

//==============================================================================
SectionEditorAndTotal* EditorsTab::getEditor (int tabIndex) const
{
    return dynamic_cast<SectionEditorAndTotal*> (getTabContentComponent (tabIndex));
}

SectionEditorAndTotal* EditorsTab::getCurrentEditor() const
{
    return dynamic_cast<SectionEditorAndTotal*> (getCurrentContentComponent());
}

int EditorsTab::indexOfId (int id) const
{
    for (int i = 0; i < getNumTabs(); ++i)
        if (auto* e = getEditor (i); e != nullptr && e->getCurrentDataId() == id)
            return i;
    return -1;
}

// The current tab is component state and is read before the lock, which then covers a single
// pointer write and holds up the MIDI thread as briefly as possible.
void EditorsTab::publishCurrentContainer()
{
    auto* shown = getCurrentEditor();
    const juce::ScopedLock hold (containerLock);
    currentContainer = shown;
}

//==============================================================================
void EditorsTab::update (int mask)
{
    // The build happens once. If it finds no connection the flag stays set, and later tabs arrive
    // through added(), which starts their floor thread itself.
    if (! built)
    {
        built = true;
        rebuildTabs();
        for (int i = 0; i < getNumTabs(); ++i)
            if (auto* e = getEditor (i))
                e->startFloorThread();
    }

    if (auto* e = getCurrentEditor())
        e->updateByFlags (mask);
}

void EditorsTab::rebuildTabs()
{
    AppSetting* settings = nullptr;
    sendCommand (kGetAppSetting, 0, 0, 0, &settings);
    if (settings != nullptr)
        modelChecks = settings->checkDevices;

    CurrentDataManager* manager = nullptr;
    sendCommand (kGetCurrentDataManager, 0, 0, 0, &manager);
    if (manager == nullptr || manager->getNumConnections() == 0)
        return;

    for (int i = 0; i < manager->getNumEntries(); ++i)
        if (auto* entry = manager->getEntry (i))
            if (isModelChecked (modelChecks, entry->getModelFlags()) && entry->getConnectionIndex() != -1)
                addEditor (*entry);

    if (tabToSelect == -1)
    {
        layoutStrip();
        return;
    }

    const int index = indexOfId (tabToSelect);
    // JUCE calls currentTabChanged from inside setCurrentTabIndex, and just when the index
    // differs. A flag set for an unchanged index would stay behind and swallow the next real
    // click.
    if (index >= 0 && index != getCurrentTabIndex())
        skipNextTabChange = true;
    setCurrentTabIndex (index);
    publishCurrentContainer();
    layoutStrip();

    controller.postUpdate (UiMask::kEditor);
    sendCommand (kSetEditorExpanded, 0, 0);
}

int EditorsTab::addEditor (CurrentData& current)
{
    const auto flags = (juce::uint32) current.getModelFlags();
    const int id = current.getId();
    const auto name = current.getName();

    if (getNumTabs() == 0)
        skipNextTabChange = true;   // the first tab becomes current by itself

    auto container = factory ? factory (controller, flags) : nullptr;
    if (container == nullptr)
    {
        // No tab is coming to use up the flag, so it is taken back.
        if (getNumTabs() == 0)
            skipNextTabChange = false;
        return -1;
    }

    // Read before the tab is added, because a first tab becomes current at once and would report
    // its own state. With no editor shown this is false, so the first one starts unfolded.
    const bool folded = isCurrentFolded();
    auto* made = containers.add (container.release());
    made->setCurrentDataId (id);
    made->setMaximised (! folded);   // a new tab takes the fold state of the tab shown

    // The false leaves ownership with the containers array; otherwise the tab would delete the
    // editor too.
    addTab (name, tabColour, made, false);
    publishCurrentContainer();
    if (skipNextTabChange && getCurrentEditor() == made)
        skipNextTabChange = false;   // JUCE made it current without a tab-change call left over
    layoutStrip();
    return getNumTabs() - 1;
}

void EditorsTab::removeEditorAt (int tabIndex)
{
    auto* victim = getEditor (tabIndex);
    if (victim == nullptr)
        return;

    // Once the lock was held here, no event is inside the container and none can reach it.
    {
        const juce::ScopedLock hold (containerLock);
        if (currentContainer == victim)
            currentContainer = nullptr;
    }

    // JUCE picks a neighbour as it removes the current tab; that is not a pedal selection.
    const bool skipWas = skipNextTabChange;
    // currentTabChanged still runs during removeTab, but with this set it republishes the
    // container and sends no selection.
    removingTab = true;
    removeTab (tabIndex);
    removingTab = false;
    skipNextTabChange = skipWas;

    // Deleted once neither the tab strip nor the MIDI pointer refers to it.
    containers.removeObject (victim, true);
    publishCurrentContainer();
    layoutStrip();
}

//==============================================================================
void EditorsTab::added (int kind, CurrentData* current)
{
    if (kind == 2 || current == nullptr)
        return;

    if (addEditor (*current) >= 0)
    {
        // Kind 1 shows the new tab without sending a selection back. With two tabs open and tab 0
        // shown, the new one is index 2, and setCurrentTabIndex (2) uses up the flag. A first tab
        // is already current at index 0, so no callback comes and the flag is cleared below.
        if (kind == 1)
            skipNextTabChange = true;

        PatchInfoFromTree* workArea = nullptr;
        sendCommand (kGetPatchInfoFromTree, 0, 0, 0, &workArea);
        if (workArea != nullptr)
        {
            // The set belongs to the tree; the work area only stops pointing at it.
            const juce::ScopedLock hold (workArea->getLock());
            workArea->sourceSet = nullptr;
        }

        const int last = getNumTabs() - 1;
        if (last == getCurrentTabIndex())
            skipNextTabChange = false;   // no tab change follows
        setCurrentTabIndex (last);
        publishCurrentContainer();
        layoutStrip();
        if (auto* e = getEditor (last))
        {
            e->resized();
            e->startFloorThread();
        }
    }

    controller.postUpdate (UiMask::kEditor);
}

void EditorsTab::removed (int kind, CurrentData* current, int removedId)
{
    if (kind == 2)
        return;

    const int index = indexOfId (removedId);
    if (index >= 0)
        removeEditorAt (index);

    // No skip is set here. If the tab changes, currentTabChanged runs in full, and its id check
    // prevents a second selection when the manager already has this entry as current.
    if (current != nullptr)
    {
        const int now = indexOfId (current->getId());
        if (now >= 0)
            setCurrentTabIndex (now);
        publishCurrentContainer();
        layoutStrip();
    }
}

void EditorsTab::currentChanged (int kind, CurrentData* current)
{
    if (kind == 2 || current == nullptr)
        return;

    const int index = indexOfId (current->getId());
    if (index < 0)
        return;

    // Other kinds let the callback through, so the focus moves to the editor as well.
    if (kind == 1 && index != getCurrentTabIndex())
        skipNextTabChange = true;
    setCurrentTabIndex (index);
    publishCurrentContainer();
    layoutStrip();
}

void EditorsTab::currentTabChanged (int newIndex, const juce::String&)
{
    // Done ahead of both early returns, so that the MIDI thread also follows the tab changes the
    // code made itself.
    publishCurrentContainer();

    if (removingTab)
        return;

    if (skipNextTabChange)
    {
        skipNextTabChange = false;
        return;
    }

    sendCommand (kSetFocusSection, 2);

    if (auto* e = getEditor (newIndex))
    {
        // The tab of the entry that is already current selects nothing again.
        CurrentDataManager* manager = nullptr;
        sendCommand (kGetCurrentDataManager, 0, 0, 0, &manager);
        if (manager != nullptr && manager->getCurrent() != nullptr && manager->getCurrentId() == e->getCurrentDataId())
            return;

        sendCommand (kClearHistory);
        sendCommand (kSelectDevice, 2, (int) e->getModelFlags(), e->getCurrentDataId());
    }
}

//==============================================================================
void EditorsTab::handleMidiEvent (const MidiRecvEv& event)
{
    // Held for the whole call and not just for reading the pointer: removeEditorAt waits on this
    // lock until the event is done, and deletes the container after that.
    const juce::ScopedLock hold (containerLock);
    if (currentContainer != nullptr)
        currentContainer->handleDeviceEvent (event);
}

void EditorsTab::repaintEditor (int mask)
{
    if (auto* e = getCurrentEditor())
        e->repaintByFlags (mask);
}

void EditorsTab::setEnabledModels (const juce::Array<int>& checks)
{
    // getEnabledModels() hands out this same array, so a caller may pass it back. Tabs already
    // open are not rebuilt.
    if (&checks != &modelChecks)
        modelChecks = checks;
}

bool EditorsTab::isCurrentFolded() const
{
    auto* e = getCurrentEditor();
    return e != nullptr && e->isFolded();
}

int EditorsTab::getTopHeight() const
{
    return isCurrentFolded() ? SectionEditorAndTotal::kFoldedHeight : SectionEditorAndTotal::kUnfoldedHeight;
}

void EditorsTab::closePatchNameEditor()
{
    if (auto* e = getCurrentEditor())
        e->closePatchNameEditor();
}

int EditorsTab::updateTooltip()
{
    auto* e = getCurrentEditor();
    return e != nullptr ? e->updateTooltip() : 0;
}

void EditorsTab::setEditorResetFlag (int value)
{
    if (auto* e = getCurrentEditor())
        e->setEditorResetFlag (value == 1);
}

void EditorsTab::setEditorEnabled (bool enabled, bool quiet)
{
    if (auto* e = getCurrentEditor())
        e->setEditorEnabled (enabled, quiet);
}

void EditorsTab::setFloorThreadRunning (bool running)
{
    if (auto* e = getCurrentEditor())
        e->setFloorThreadRunning (running);
}

void EditorsTab::toggleAllMinimised()
{
    // Read once before the loop, since the loop changes the current editor too. If that one is
    // folded, at 65 high, all editors unfold and the strip grows to 211.
    const bool folded = isCurrentFolded();
    for (int i = 0; i < getNumTabs(); ++i)
        if (auto* e = getEditor (i))
            e->setMaximised (folded);
    layoutStrip();
}

void EditorsTab::layoutStrip()
{
    // Without tabs the strip hides and uncovers the text GuiMain paints behind it. The bounds stay
    // as they are until there is both a parent and an editor to measure.
    setVisible (getNumTabs() > 0);

    auto* parent = getParentComponent();
    if (parent != nullptr && getCurrentEditor() != nullptr)
        setBounds (0, 0, parent->getWidth(), getTopHeight());
}

void EditorsTab::parentSizeChanged()
{
    layoutStrip();
}

// Covers a press on the tab already shown, for which JUCE reports no tab change.
void EditorsTab::mouseDown (const juce::MouseEvent&)
{
    sendCommand (kSetFocusSection, 2);
}

//==============================================================================
AllMenu EditorsTab::getMenuState() const
{
    // An open type chooser turns off the edit, device and display entries this strip could
    // otherwise offer; file entry 4 stays on.
    auto* e = getCurrentEditor();
    const bool allowed = ! (e != nullptr && e->isTypeChooserOpen());

    AllMenu menu;
    menu.setRangeEnabled (AllMenu::kFile, 0, 3, false);
    menu.setFileEnabled (4, true);
    menu.setRangeEnabled (AllMenu::kEdit, 0, 1, allowed);
    menu.setRangeEnabled (AllMenu::kEdit, 2, 8, false);
    menu.setRangeEnabled (AllMenu::kDevice, 0, 4, allowed);
    menu.setRangeEnabled (AllMenu::kDisplay, 0, 9, allowed);
    menu.setHelpEnabled (0);
    menu.setHelpEnabled (1);
    return menu;
}
} // namespace T913
