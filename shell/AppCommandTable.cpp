/*
 * Answers JUCE's questions about the main menu and carries out its commands. `kFixedCommands`, the
 * model table and the device range together supply the ids that `getAllCommands` registers. For
 * each id `getCommandInfo` starts from the data manager's menu states and then adjusts them to the
 * live state of focus, histories, views and connections. `perform` routes a chosen command by the
 * focused section: 1 goes to the tree, 2 to the device history, 4 to the work area and its view.
 * Much of this passes through the controller's numbered commands by way of `sendCommand`.
 */
#include "shell/AppCommandTable.h"

#include "shell/AppGlobals.h"
#include "shell/GuiMain.h"
#include "controller/ControllerRules.h"
#include "controller/InstController.h"
#include "base/AppPaths.h"
#include "base/ControllerCommands.h"
#include "base/ModelFamily.h"
#include "platform/DocumentOpener.h"
#include "guiservices/FileDialogs.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/Splash.h"
#include "guiservices/YDialog.h"
#include "views/SectionPatchView.h"
#include "views/SP_PatchViewBase.h"

#include <iterator>
#include <optional>

namespace T913
{
namespace
{
using namespace AppCommandIds;

/** Which AllMenu item names a fixed command (-1: the command has no item). */
struct FixedCommand { int id; AllMenu::Group group; int item; };

// The order is the menu order, and `getAllCommands` splits the table just after `unused2133` to
// insert the model checks. That entry must therefore stay in the table, behind the Display views
// and ahead of Help.
constexpr FixedCommand kFixedCommands[] = {
    { fileNewFolder, AllMenu::kFile, 0 },   { fileNewGroup, AllMenu::kFile, 1 },
    { fileImport, AllMenu::kFile, 2 },      { fileExport, AllMenu::kFile, 3 },
    { fileExit, AllMenu::kFile, 4 },
    { editUndo, AllMenu::kEdit, 0 },        { editRedo, AllMenu::kEdit, 1 },
    { editCopy, AllMenu::kEdit, 2 },        { editPaste, AllMenu::kEdit, 3 },
    { editItem4, AllMenu::kEdit, 4 },       { editItem5, AllMenu::kEdit, 5 },
    { editRename, AllMenu::kEdit, 6 },      { editInitialise, AllMenu::kEdit, 7 },
    { unused2020, AllMenu::kDevice, -1 },
    { deviceDisconnect, AllMenu::kDevice, 1 }, { deviceEasyBoot, AllMenu::kDevice, 2 },
    { deviceSysVerup, AllMenu::kDevice, 3 },   { deviceFirmVerup, AllMenu::kDevice, 4 },
    { displayList, AllMenu::kDisplay, 0 },  { displayLader, AllMenu::kDisplay, 1 },
    { displaySort, AllMenu::kDisplay, 2 },  { unused2133, AllMenu::kDisplay, -1 },
    { helpVersion, AllMenu::kHelp, 0 },     { helpDocument, AllMenu::kHelp, 1 },
};

/** One entry of the Display menu's model list, read from the model table: the entry's place in
    the settings' check list, the models a click toggles (the entry's file family, of the models
    that reach the family's catalogue: both models of a pair that share one, a single model where
    the family is named by one) and the model its tick reads (the entry's first). */
struct ModelCheck { int position; juce::uint32 toggles; juce::uint32 ticks; };

// Searches by position because the model checks' ids have a gap (0x2139 is followed by 0x2140), so
// subtracting `firstModelCheck` from an id would not give its place in the list.
std::optional<ModelCheck> findModelCheck (int id) noexcept
{
    for (int k = 0; k < kNumCheckedFamilies; ++k)
    {
        if (checkCommandIdOfIndex (k) != id)
            continue;

        auto* row = modelRowOfCheckIndex (k);
        return ModelCheck { k, listedModelsOf (*row), row->flag };
    }
    return std::nullopt;
}

/** The Display menu's model checks follow its views: one command per entry of the settings'
    check list, its id from the model table. */
constexpr int countUpToDisplayViews() noexcept
{
    int count = 0;
    // The increment happens before the comparison's result is used, so the count includes
    // `unused2133` itself: it stands at index 21 and the result is 22.
    while (kFixedCommands[count++].id != unused2133) {}
    return count;
}

constexpr int kModelChecksBefore = countUpToDisplayViews();

// A model check has no row in the table, so one is made up for it: position 2 becomes Display item
// `kFirstModelCheckItem` + 2. `getCommandInfo` can then take its text and enable state in the same
// way as for the fixed commands.
std::optional<FixedCommand> findFixed (int id) noexcept
{
    for (auto& c : kFixedCommands)
        if (c.id == id)
            return c;
    if (auto check = findModelCheck (id))
        return FixedCommand { id, AllMenu::kDisplay, AllMenu::kFirstModelCheckItem + check->position };
    return std::nullopt;
}

/** JUCE refuses a command without a short name; a command whose text is missing still gets one. */
juce::String shortNameOr (const juce::String& text, int id)
{
    // With no text, id 0x2021 is named "0x2021".
    return text.isNotEmpty() ? text : "0x" + juce::String::toHexString (id);
}

} // namespace

juce::String allMenuText (AllMenu::Group group, int index)
{
    return LocalizeManager::getInstance()->getString (AllMenu::keyOf (group, index));
}

AppCommandTable::AppCommandTable (InstController& c, GuiMain& m, Actions a)
    : controller (c), main (m), actions (std::move (a))
{
}

int AppCommandTable::sendCommand (int cmd, int a, int b, int c, void* out)
{
    return controller.command (cmd, a, b, c, out);
}

bool AppCommandTable::isFileChooserOpen() const
{
    return actions.isFileChooserOpen ? actions.isFileChooserOpen() : FileDialogs::isOpen();
}

// The two outputs are written only when the result is true; otherwise they keep the caller's
// values.
bool AppCommandTable::modelCheckOf (juce::CommandID id, juce::uint32& modelFlags, int& position) noexcept
{
    if (auto check = findModelCheck (id))
    {
        modelFlags = check->toggles;
        position = check->position;
        return true;
    }
    return false;
}

void AppCommandTable::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    // Three runs keep the menu order: the table up to `unused2133`, the model checks, then the
    // Help commands. The device entries follow, although their ids are lower than those of Display
    // and Help.
    for (int i = 0; i < kModelChecksBefore; ++i)
        commands.add (kFixedCommands[i].id);
    for (int k = 0; k < kNumCheckedFamilies; ++k)
        commands.add (checkCommandIdOfIndex (k));
    for (int i = kModelChecksBefore; i < (int) std::size (kFixedCommands); ++i)
        commands.add (kFixedCommands[i].id);
    for (int i = 0; i < kNumDeviceEntries; ++i)
        commands.add (firstDeviceEntry + i);
}

//==============================================================================
void AppCommandTable::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& result)
{
    // Must come before the states are read below, or the enable states would be those of an
    // earlier query.
    controller.updateMenuStates();

    auto* manager = controller.getCurrentDataManager();
    const AllMenu fresh;
    // Without a data manager the items take the enable states of a newly made `AllMenu`.
    const AllMenu& states = manager != nullptr ? manager->getMenuStates() : fresh;
    auto& settings = controller.getAppSetting();

    if (id >= firstDeviceEntry && id < firstDeviceEntry + kNumDeviceEntries)
    {
        // Placeholder values for an entry with no connection behind it: a hex name and inactive.
        // `describeDeviceEntry` replaces them only when the index belongs to a connection.
        result.shortName = shortNameOr ({}, id);
        result.categoryName = AppGlobals::getMenuTitle (AppGlobals::kMenuDevice);
        result.setActive (false);
        describeDeviceEntry (id - firstDeviceEntry, result);
        return;
    }

    const auto fixed = findFixed (id);
    // An unknown id leaves `result` untouched.
    if (! fixed)
        return;

    // Indexed by `AllMenu::Group`, so the titles must stand in the order of that enum's values.
    static constexpr int kTitleOfGroup[] = { AppGlobals::kMenuFile, AppGlobals::kMenuEdit, AppGlobals::kMenuDevice,
                                             AppGlobals::kMenuDisplay, AppGlobals::kMenuHelp };
    result.categoryName = AppGlobals::getMenuTitle (kTitleOfGroup[fixed->group]);
    result.description = {};

    if (fixed->item < 0)
    {
        // Registered only: nothing to show, nothing to do.
        result.shortName = shortNameOr ({}, id);
        result.setActive (false);
        return;
    }

    const Menu item = states.getItem (fixed->group, fixed->item);
    result.shortName = shortNameOr (allMenuText (fixed->group, fixed->item), id);
    // The starting value from the menu states. Some cases below only switch it off further, while
    // undo, redo and the version item may replace it outright.
    result.setActive (item.isEnabled());

    auto* view = &main.getPatchView();
    PatchInfoFromTree* workArea = nullptr;

    switch (id)
    {
        case fileExit:
            result.setTicked (false);
            result.addDefaultKeypress ('q', juce::ModifierKeys::commandModifier);
            break;

        case editUndo:
        case editRedo:
        {
            result.setTicked (false);
            result.addDefaultKeypress (id == editUndo ? 'z' : 'y', juce::ModifierKeys::commandModifier);

            // An open type chooser blocks undo and redo whatever section has the focus.
            if (main.isTypeChooserOpen())
            {
                result.setActive (false);
                break;
            }
            // Section 2 asks the device history and section 4 asks the work area; section 1 has
            // nothing to undo here. Any other answer keeps the state taken from the menu.
            switch (sendCommand (kGetFocusSection))
            {
                case 1: result.setActive (false); break;
                case 2:
                    result.setActive (id == editUndo ? controller.getDeviceHistory().canUndo()
                                                     : controller.getDeviceHistory().canRedo());
                    break;
                case 4:
                    result.setActive (sendCommand (id == editUndo ? kWorkAreaCanUndo : kWorkAreaCanRedo) == 1);
                    break;
                default: break;
            }
            break;
        }

        case deviceDisconnect:
            if (! isAnyPedalConnected())
                result.setActive (false);
            break;
        case deviceEasyBoot:  result.setTicked (settings.easyBoot); break;
        case deviceSysVerup:  result.setTicked (settings.showSysVerupDialog); break;
        case deviceFirmVerup: result.setTicked (settings.showFirmVerupDialog); break;

        case displayList:
        case displayLader:
            result.setTicked (id == displayList ? view->isListView() : view->isLaderView());
            // The answer comes back through the pointer, which stays null when the command
            // supplies nothing. While the work area shows a search result, neither list nor lader
            // can be chosen.
            sendCommand (kGetPatchInfoFromTree, 0, 0, 0, &workArea);
            if (workArea != nullptr && workArea->getSourceKind() == PatchInfoFromTree::kSearchResult)
                result.setActive (false);
            break;

        case displaySort:
            result.setTicked (view->isSortView());
            break;

        case helpVersion:
            result.setTicked (false);
            result.setActive (isVersionInformationActive());
            break;

        default:
            // The tick reads one model, the first of the family, although a click toggles all the
            // family's listed models.
            if (auto check = findModelCheck (id))
                result.setTicked (settings.isDeviceChecked (check->ticks));
            break;
    }
}

// Fills in one entry from the connection at the same index. When it returns early, the caller's
// inactive placeholder stands.
void AppCommandTable::describeDeviceEntry (int index, juce::ApplicationCommandInfo& result)
{
    auto* manager = controller.getCurrentDataManager();
    if (manager == nullptr || index >= manager->getNumConnections() || index >= manager->getNumEnabledFlags()
        || index > 254)
        return;

    const bool enabled = manager->isConnectionEnabled (index);
    const auto flags = manager->getConnectionModelFlags (index);
    juce::String longName;
    modelLongName (flags, longName);

    if (enabled)
    {
        // A connection's index and its entry's index are separate numberings, so the entry is
        // looked up through the connection. An enabled connection without an entry falls back to
        // the model's long name.
        const int bound = manager->indexOfConnection (index);
        if (auto* entry = manager->getEntry (bound))
            result.shortName = shortNameOr (entry->getName(), result.commandID);
        else
            result.shortName = shortNameOr (longName, result.commandID);
    }
    else
    {
        result.shortName = shortNameOr (longName + "(" + LocalizeManager::getInstance()->getString ("Menu/SubMenu/NotConnected") + ")",
                                        result.commandID);
    }

    result.setTicked (enabled);
    // A connection that is switched off stays selectable, since choosing it is how it gets
    // switched on. Only an open chooser or the self-update dialog blocks the entry.
    result.setActive (! main.isTypeChooserOpen() && ! isFileChooserOpen() && ! isSelfUpdateBusy());
}

bool AppCommandTable::isSelfUpdateBusy()
{
    // `kIsSelfUpdateBusy` answers -1 when there is no checker at all: only 1 means its dialog is open.
    return sendCommand (kIsSelfUpdateBusy) == 1;
}

bool AppCommandTable::isAnyPedalConnected()
{
    auto* manager = controller.getCurrentDataManager();
    // The mask has all 32 bits set, so an enabled connection counts whichever model flag it
    // carries.
    return manager != nullptr && manager->hasEnabledConnectionOfModel (~juce::uint32 (0));
}

bool AppCommandTable::isVersionInformationActive()
{
    if (isFileChooserOpen() || isSelfUpdateBusy())
        return false;
    return ! controller.isBackupRunning();
}

//==============================================================================
bool AppCommandTable::perform (juce::CommandID id)
{
    // Read once, before a command can move the focus; the Display commands below do so.
    const int focus = sendCommand (kGetFocusSection);
    auto* view = main.getPatchView().getCurrentView();
    auto& settings = controller.getAppSetting();

    // Sends an edit command to where the focus is: the tree gets a numeric code, the current view
    // a direct call. With the focus elsewhere, or in section 4 without a view, nothing happens.
    // The actions use `view` without testing it and rely on the test made here.
    auto focusedEdit = [&] (int treeCode, auto viewAction)
    {
        if (focus == 1)
            main.performTreeCommand (treeCode);
        else if (focus == 4 && view != nullptr)
            viewAction();
    };

    // Reaches further than the registered entries: 0x211F - 0x2021 gives index 254, while
    // registration ends at index 99. `toggleDeviceEntry` checks the index against the real number
    // of connections. The range must stay below `deviceDisconnect` (0x2121), because it is tested
    // ahead of the switch.
    if (id >= firstDeviceEntry && id <= lastToggledDeviceEntry)
    {
        toggleDeviceEntry (id - firstDeviceEntry);
        return true;
    }

    switch (id)
    {
        case fileNewFolder:  main.performTreeCommand (2000); break;
        case fileNewGroup:   main.performTreeCommand (2001); break;
        case fileImport:     focusedEdit (2007, [&] { view->importPatchFile(); }); break;
        case fileExport:     focusedEdit (2006, [&] { view->exportPatchFile(); }); break;

        case fileExit:
            // When jobs hold the quit back, this run ends and still counts as performed. The
            // callback issues the whole command again, so the controller is asked afresh at that
            // time. It captures `this`, so the table must outlive the wait.
            if (AppGlobals::keepQuitUntilJobsEnd ([this] { perform (fileExit); }))
                break;
            // Only an answer of 0 refuses.
            if (sendCommand (kCanQuit) == 0)
                return false;
            if (actions.quit)
                actions.quit();
            else if (auto* app = juce::JUCEApplication::getInstance())
                app->systemRequestedQuit();
            break;

        case editUndo:       undo(); break;
        case editRedo:       redo(); break;
        case editCopy:       focusedEdit (2002, [&] { view->copySelected(); }); break;
        case editPaste:      focusedEdit (2003, [&] { view->paste(); }); break;
        case editItem4:      main.performTreeCommand (2009); break;
        case editItem5:      main.performTreeCommand (2004); break;
        case editRename:     focusedEdit (2005, [&] { view->renameSelected(); }); break;
        case editInitialise: main.initialiseSelectedPatches(); break;

        case deviceDisconnect:
            // Tested here as well as in `getCommandInfo`, because a command can be performed
            // without its enable state having been looked at.
            if (isAnyPedalConnected())
                controller.disconnectDevices();
            break;
        case deviceEasyBoot:   settings.easyBoot = ! settings.easyBoot; break;
        case deviceSysVerup:   settings.showSysVerupDialog = ! settings.showSysVerupDialog; break;
        case deviceFirmVerup:  settings.showFirmVerupDialog = ! settings.showFirmVerupDialog; break;

        case displayList:
        case displayLader:
        case displaySort:
        {
            auto& patchView = main.getPatchView();
            // Moves the focus to section 4 ahead of the view change, so that a following copy,
            // paste or undo applies to the work area rather than to the section used before.
            sendCommand (kSetFocusSection, 4);
            patchView.focusCurrentView();
            if (id == displayList)       patchView.showListView();
            else if (id == displayLader) patchView.showLaderView();
            else                         patchView.showSortView();
            break;
        }

        case helpVersion:
            if (actions.showVersionInformation)
                actions.showVersionInformation();
            else
                showVersionInformation();
            break;

        case helpDocument:
            openHelpDocument();
            break;

        // Ids that are neither listed above nor model checks, such as `unused2020`, do nothing
        // here and still return true.
        default:
        {
            juce::uint32 flags = 0;
            int position = 0;
            if (modelCheckOf (id, flags, position))
                controller.toggleModelCheck (flags, position);
            break;
        }
    }
    return true;
}

// Flips one connection between on and off and brings the device list into line with it. An index
// without an enabled flag is ignored.
void AppCommandTable::toggleDeviceEntry (int index)
{
    auto* manager = controller.getCurrentDataManager();
    if (manager == nullptr || ! juce::isPositiveAndBelow (index, manager->getNumEnabledFlags()))
        return;

    // Taken before the flag is written, as the steps below all depend on the new state and not on
    // the old one.
    const bool now = ! manager->isConnectionEnabled (index);
    manager->setConnectionEnabled (index, now);
    controller.applyDeviceEnable (index, 1, now);

    if (now)
    {
        // The inner block gives the lock back before `addDevice` runs, so the device is not added
        // while the work area is held.
        auto& workArea = controller.getWorkArea();
        {
            // The set belongs to the tree; the work area only stops pointing at it.
            const juce::ScopedLock hold (workArea.getLock());
            workArea.sourceSet = nullptr;
        }
        manager->addDevice (0, manager->getConnectionModelFlags (index), index);
    }
    else
    {
        // The controller releases the device while the manager still has it; only then is it
        // removed. The current connection has a removal call of its own, so the two cases are told
        // apart first.
        controller.releaseDevice (index);
        if (manager->isCurrentConnection (index))
            manager->removeCurrentDevice (0, -1, true);
        else
            manager->removeDeviceOfConnection (index, 0, -1, true);
    }

    // Posted for both directions, since the tree changes when a device comes as well as when it
    // goes.
    controller.postUpdate (UiMask::kTree);
}

//==============================================================================
void AppCommandTable::undo()
{
    const int focus = sendCommand (kGetFocusSection);
    if (focus == 4)
    {
        sendCommand (kWorkAreaUndo);
        return;
    }
    // The tree and other sections have no undo, so not even a repaint is posted.
    if (focus != 2)
        return;

    auto& history = controller.getDeviceHistory();
    if (history.canUndo())
    {
        history.undo();
        auto* manager = controller.getCurrentDataManager();
        if (auto* current = manager != nullptr ? manager->getCurrent() : nullptr)
        {
            // Sent after the history step, so what goes out is the edit buffer as the undo left
            // it.
            sendCommand (kSendEditBuf, current->getModelFlags(), 0, 0, current->getEditBuf());
            // The count is read after the step. At 1 or 0 the patch is taken as back at its
            // starting point and loses its edited mark; at 2 or more it keeps the mark.
            if (history.getUndoCount() <= 1)
            {
                current->setEdited (false);
                sendCommand (kSetCurrentEditorModified, 0);
            }
            refreshAfterUndoRedo();
        }
    }

    // Posted even when there was nothing to undo or no current device.
    controller.postUpdate (UiMask::kEditor);
    controller.postUpdate (UiMask::kTotalPanel);
    controller.postUpdate (UiMask::kTitleBar);
}

// The counterpart of `undo`, with the same routing by focus. It needs no look at the history's
// count: a step forward always leaves the patch edited.
void AppCommandTable::redo()
{
    const int focus = sendCommand (kGetFocusSection);
    if (focus == 4)
    {
        sendCommand (kWorkAreaRedo);
        return;
    }
    if (focus != 2)
        return;

    auto& history = controller.getDeviceHistory();
    if (history.canRedo())
    {
        history.redo();
        auto* manager = controller.getCurrentDataManager();
        if (auto* current = manager != nullptr ? manager->getCurrent() : nullptr)
        {
            // As in `undo`, the history must move first, or the device would be sent the buffer
            // from before the step.
            sendCommand (kSendEditBuf, current->getModelFlags(), 0, 0, current->getEditBuf());
            current->setEdited (true);
            sendCommand (kSetCurrentEditorModified, 1);
            refreshAfterUndoRedo();
        }
    }

    controller.postUpdate (UiMask::kEditor);
    controller.postUpdate (UiMask::kTotalPanel);
}

// Carries the changed edit buffer on to the patch and the views. `undo` and `redo` call it last,
// once the edited mark is settled.
void AppCommandTable::refreshAfterUndoRedo()
{
    auto* manager = controller.getCurrentDataManager();
    auto* current = manager != nullptr ? manager->getCurrent() : nullptr;
    if (current == nullptr)
        return;

    sendCommand (kWriteBackEditedPatch, 0);
    // The write-back is requested for every model, but the name and patch views are refreshed from
    // here only for models that `refreshesViewsWithoutAsking` accepts.
    if (refreshesViewsWithoutAsking (current->getModelFlags()))
    {
        sendCommand (kRefreshViewName);
        sendCommand (kRefreshViewPatch);
    }
}

void AppCommandTable::openHelpDocument()
{
    const auto document = getHelpDocument();
    bool opened = false;
    // An empty `File` from `getHelpDocument` also fails this test, so a missing text, a page
    // outside the folder and a page not on disk all end in the same message.
    if (document.existsAsFile())
        opened = actions.openDocument ? actions.openDocument (document)
                                      : platform::openWithDefaultProgram (document.getFullPathName());
    if (opened)
        return;

    // A missing page, or no program that would open it: the user hears of it.
    juce::Logger::writeToLog ("Help page " + document.getFullPathName() + " could not be opened"
                              + (document.existsAsFile() ? juce::String (": the opener refused or did not start")
                                                         : juce::String (": the page is missing")));
    YDialog::showMessage (LocalizeManager::getInstance()->getString ("Menu/Error/HelpNotOpened"));
}

juce::File AppCommandTable::getHelpDocument()
{
    const auto folder = AppPaths::getInstallFolder().getChildFile ("Documentation");
    // Backslashes become slashes so that one text works as a path here: "ja\index.html" is looked
    // up as "ja/index.html".
    const auto relative = LocalizeManager::getInstance()->getString ("Path/Help").replaceCharacter ('\\', '/').trim();
    if (relative.isEmpty() || folder == juce::File())
        return {};

    // The message file names a page inside the Documentation folder, nothing outside it.
    const auto document = folder.getChildFile (relative);
    // `getChildFile` follows ".." and accepts absolute paths, so "../notes.html" would land beside
    // the folder. The check is made on the resolved path and returns an empty file in such a case.
    if (! document.isAChildOf (folder))
        return {};
    return document;
}
} // namespace T913
