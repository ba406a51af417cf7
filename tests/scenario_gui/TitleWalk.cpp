// The walk's steps that change the patch being edited through the list's menus, the menu bar and
// the keys, and look at the editor's title as drawn afterwards (see Scenario.h).
#include "Scenario.h"

#include "XInput.h"

#include "core/PatchSet.h"
#include "base/ModelTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace scenario
{
namespace
{
// Time limits in milliseconds: kScreenMs for waits on what the window draws, kFrameMs for the wait
// on a frame in the pedal's log.
constexpr int kScreenMs = 10000, kFrameMs = 10000;
/** The program's JUCE file chooser may take a while to list a folder on a loaded machine. */
constexpr int kChooserMs = 30000;

/** The menu bar's title, in the main window. */
const MapComponent* menuBarTitle (const ScreenMap& map, const juce::String& title)
{
    // The components come as one flat list in which an entry of depth 0 begins the next window.
    // The flag therefore holds from the main window's own entry to the next depth 0, and an item
    // with the same text in another window is passed over.
    bool inMain = false;
    for (const auto& c : map.components)
    {
        if (c.depth == 0)
            inMain = c.className == "HelloWorldWindow";
        else if (inMain && c.className.contains ("ItemComponent") && c.text == title && ! c.bounds.isEmpty())
            return &c;
    }
    // Null while the title is not drawn. Otherwise the pointer leads into the map's own list, so
    // the map must outlive it.
    return nullptr;
}

} // namespace

// The key is a path of tag names below Message: "AllMenu/Edit/m6" goes to Message, AllMenu, Edit,
// m6 and gives the text of that last element. A step that finds no child turns `e` null and the
// remaining steps leave it so; the test is then marked failed and the result is an empty string.
juce::String Scenario::localised (const juce::String& key) const
{
    // The texts the program shows in the walk's language, from the build's install folder.
    const auto file = juce::File (TP_BUILD_INSTALL_DIR).getChildFile ("Localize")
                          .getChildFile (isJapanese() ? "language_data_jp.xml" : "language_data_en.xml");
    // Null when the file cannot be read or parsed. The pointer owns the whole tree that `e` walks,
    // so it has to live until the text is taken.
    auto xml = juce::parseXML (file);
    const juce::XmlElement* e = xml != nullptr ? xml->getChildByName ("Message") : nullptr;
    for (const auto& part : juce::StringArray::fromTokens (key, "/", {}))
        e = e != nullptr ? e->getChildByName (part) : nullptr;
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_NE (e, nullptr) << "no text " << key << " in " << file.getFullPathName();
    return e != nullptr ? e->getAllSubText() : juce::String();
}

// Only the start of the locale counts, so "ja_JP.UTF-8" is Japanese.
bool Scenario::isJapanese() const
{
    return juce::String (family.locale).startsWith ("ja");
}

// Takes an entry of a menu that is open or about to open, in three waits: the entry is there, it
// is lit, the menu is gone. The text must match exactly as shown, so callers pass it through
// localised(). HasFailure() looks at the whole test, so a failure recorded before this call also
// makes the result false.
bool Scenario::chooseMenuEntry (const juce::String& text)
{
    const auto m = waitForMap (kScreenMs, "the menu's entry \"" + text + "\"", [&] (const ScreenMap& map)
    {
        for (const auto& e : map.menuEntries())
            if (e.text == text)
                return true;
        return false;
    });
    // The wait's condition gives only yes or no, so the entry is looked up again in the map it
    // returned. If that map lacks it, the loop runs out and the result is false.
    for (const auto& e : m.menuEntries())
        if (e.text == text)
        {
            // The hand on the entry until the menu lights it (on its own timer), then Return, as
            // a menu takes it (a quick click that the menu's polling of the button misses would
            // leave it open).
            if (! moveHand (e.bounds.getCentre(), "the menu's \"" + text + "\"", true))
                return false;
            waitForMapNudging ("the menu's \"" + text + "\" lit", [&] (const ScreenMap& map)
            {
                // Looked up by text in each new map: `e` belongs to the earlier map, whose state
                // no longer changes.
                for (const auto& lit : map.menuEntries())
                    if (lit.text == text)
                        return lit.over;
                return false;
            });
            // Return acts on whatever entry is lit, so it is not pressed when the wait for the
            // right one has failed.
            if (::testing::Test::HasFailure() || ! x::key ("Return"))
                return false;
            // Callers look for a name editor, a chooser or a box next; with the menu still open
            // they would be looking past it.
            waitForMap (kScreenMs, "the menu closed by its entry \"" + text + "\"", [] (const ScreenMap& map) { return map.menuEntries().empty(); });
            return ! ::testing::Test::HasFailure();
        }
    return false;
}

// Opens a menu of the menu bar by its title as shown, and returns once entries are on the screen.
// It starts only when no other window is open, and does not check which menu the entries belong
// to; chooseMenuEntry() finds that out by the text.
bool Scenario::openMenuBarMenu (const juce::String& title)
{
    const auto m = waitForMap (kScreenMs, "the menu bar's \"" + title + "\"", [&] (const ScreenMap& map)
    {
        return menuBarTitle (map, title) != nullptr && map.mainWindowAlone();
    });
    // `item` points into `m`, which is why the map is kept in a local variable.
    const auto* item = menuBarTitle (m, title);
    if (item == nullptr || ! clickAt (item->bounds.getCentre(), "the menu bar's \"" + title + "\""))
        return false;
    waitForMap (kScreenMs, "the menu \"" + title + "\" open", [] (const ScreenMap& map) { return ! map.menuEntries().empty(); });
    return ! ::testing::Test::HasFailure();
}

// Opens the list's context menu with the right button (3) at the middle of the cell. The cell's
// bounds are used as given, so the cell must have been read since the list last moved.
bool Scenario::openCellMenu (const MapListCell& cell)
{
    // The menu opens at the right button's release, which the program need not see itself.
    const auto what = "patch " + juce::String (cell.index + 1) + "'s cell";
    // The chain stops at the first step that fails: the button is not pressed unless the hand got
    // to the cell.
    if (! moveHand (cell.bounds.getCentre(), what) || ! pressHand (what, 3) || ! releaseHand (what, false, 3))
        return false;
    // A map with fewer than four entries does not count as the open menu.
    waitForMap (kScreenMs, "the context menu of " + what, [] (const ScreenMap& map) { return map.menuEntries().size() >= 4; });
    return ! ::testing::Test::HasFailure();
}

// Used before a key or a menu whose effect depends on which part of the window has the focus.
void Scenario::focusEditor()
{
    // A click on the front editor's tab gives the editor the focus, as a hand reaching for the
    // editor does, and changes nothing.
    const auto m = waitForMap (kScreenMs, "the front editor's tab", [] (const ScreenMap& map)
    {
        return map.frontTab() != nullptr && map.mainWindowAlone();
    });
    const auto* tab = m.frontTab();
    // A failed ASSERT leaves only this method. The callers go on, but the failure stays recorded
    // and their next HasFailure() check sees it.
    ASSERT_NE (tab, nullptr);
    ASSERT_TRUE (clickAt (tab->bounds.getCentre(), "the front editor's tab"));
}

// Makes the slot the list's current one and waits until the editor's title names it. Slots count
// from 0, so slot 2 is patch 3. The returned cell is a copy from before the caller's change:
// callers reuse its number for the title they expect, and its old name to recognise an undo.
MapListCell Scenario::pickSlot (int slot)
{
    auto cell = waitForListCell (slot, "patch " + juce::String (slot + 1) + " in the list", [] (const MapListCell& c) { return c.holdsPatch; });
    if (::testing::Test::HasFailure())
        return cell;
    // A slot that is already current is not clicked again.
    if (! cell.current)
        pickInList (cell);
    // Read again, because the first copy of the cell dates from before the pick.
    cell = waitForListCell (slot, "patch " + juce::String (slot + 1) + " the list's current cell", [] (const MapListCell& c) { return c.current && c.holdsPatch; });
    waitForEditorTitle (cell.number.trim() + ":" + cell.name.trim());
    return cell;
}

// Runs from pickSlot() through the context menu to typeNameIntoCell(), and last checks the title,
// which must have followed the list's rename.
void Scenario::renameByMenu()
{
    constexpr int slot = 2;   // patch 3, the one pickPatch3 picked
    const juce::String newName ("MyLead");
    const auto cell = pickSlot (slot);
    if (::testing::Test::HasFailure())
        return;
    std::cout << "  " << cell.number << " \"" << cell.name.trim() << "\" renamed by the list's context menu" << std::endl;
    ASSERT_TRUE (openCellMenu (cell));
    // The entry is found by its text in the walk's language, so the step is not tied to English.
    ASSERT_TRUE (chooseMenuEntry (localised ("AllMenu/Edit/m6")));
    typeNameIntoCell (slot, newName);
    waitForEditorTitle (cell.number.trim() + ":" + newName);
}

// Expects that the caller has just asked for a rename, so that a name editor is opening over the
// cell. It returns after the new name has been stored in the pedal and is shown by the list.
void Scenario::typeNameIntoCell (int slot, const juce::String& newName)
{
    const auto cell = waitForListCell (slot, "patch " + juce::String (slot + 1) + " in the list", [] (const MapListCell& c) { return c.holdsPatch; });
    // The name editor is told from other text editors by lying over the cell. The pointer it
    // returns belongs to the map passed in and is used only inside one condition.
    const auto editorIn = [&cell] (const ScreenMap& map) -> const MapComponent*
    {
        for (const auto& c : map.components)
            if (c.className.endsWith ("TextEditor") && c.bounds.intersects (cell.bounds))
                return &c;
        return nullptr;
    };
    waitForMap (kScreenMs, "the name editor in the cell", [&] (const ScreenMap& map) { return editorIn (map) != nullptr; });
    // Waited for apart from the editor's appearance, so a failure tells whether the editor was
    // missing or only lacked the focus. Keys typed before it has the focus would go elsewhere.
    waitForMap (kScreenMs, "the name editor in the cell, with the keyboard focus", [&] (const ScreenMap& map)
    {
        const auto* editor = editorIn (map);
        return editor != nullptr && editor->focused;
    });
    // Ctrl+A selects the old name, so the typed one replaces it instead of being added to it.
    ASSERT_TRUE (x::key ("ctrl+a") && x::typeText (newName));
    waitForMap (kScreenMs, "the name editor showing \"" + newName + "\"", [&] (const ScreenMap& map)
    {
        const auto* editor = editorIn (map);
        return editor != nullptr && editor->text == newName;
    });
    // Taken before Return: the store may reach the log before the wait begins, and a later mark
    // would miss it. Stores logged earlier into the same slot lie before the mark and do not
    // count.
    const int mark = log.mark();
    ASSERT_TRUE (x::key ("Return"));
    waitForFrame (kFrameMs, "the store of the renamed patch into slot " + juce::String (slot + 1), mark, [this, slot] (const Frame& f) { return isStoreInto (f, slot); });
    waitForListCell (slot, "patch " + juce::String (slot + 1) + " named \"" + newName + "\" in the list",
                     [&] (const MapListCell& c) { return c.name.trim() == newName; });
}

// Gives an empty File when the scratch set has no patch, the slot was not read or the file cannot
// be written; importInto() checks for that.
juce::File Scenario::patchFileNamed (int fromSlot, const juce::String& name) const
{
    // A patch the pedal holds (as the read got it) under another name, as a file on the desktop.
    const auto folder = work.getChildFile ("desktop");
    folder.createDirectory();
    // A set of the same model, used only to have a patch object that can write the file. The patch
    // is reached through the set, which must live until the save.
    T913::PatchSet set (edited.modelFlags);
    auto* patch = set.getPatch (0);
    const auto source = walkedPatch (fromSlot);
    if (patch == nullptr || ! source.has_value())
        return {};
    // The copy comes first: done after the naming, it would put the source's own name back.
    T913::copyEditBufLocked (*source, patch->editBuf);
    patch->editBuf.setNameLocked (name);
    const auto file = folder.getChildFile (name + "." + T913::patchExtensionOfModel (edited.modelFlags));
    return patch->saveSinglePatchFile (file).wasOk() ? file : juce::File();
}

// Needs a chooser that is open or opening. Waits that may depend on listing a folder get the
// longer kChooserMs, the others kScreenMs.
void Scenario::answerFileChooser (const juce::File& file)
{
    // The program's own chooser: the path typed into its file name box, Return takes the
    // folder and the name, a second Return opens the file.
    const auto boxOf = [] (const ScreenMap& map) -> const MapComponent*
    {
        // Finds the first text editor listed after the file browser within the same window. The
        // reset at depth 0 keeps the text editors of a window listed later from being taken for
        // it.
        bool inChooser = false;
        for (const auto& c : map.components)
        {
            if (c.depth == 0)
                inChooser = false;
            if (c.className.contains ("FileBrowserComponent"))
                inChooser = true;
            else if (inChooser && c.className.endsWith ("TextEditor"))
                return &c;
        }
        return nullptr;
    };
    auto m = waitForMap (kChooserMs, "the file chooser with its file name box", [&] (const ScreenMap& map) { return boxOf (map) != nullptr; });
    const auto* box = boxOf (m);
    ASSERT_NE (box, nullptr);
    ASSERT_TRUE (clickAt (box->bounds.getCentre(), "the chooser's file name box", true));
    waitForMap (kScreenMs, "the chooser's file name box with the keyboard focus", [&] (const ScreenMap& map)
    {
        const auto* b = boxOf (map);
        return b != nullptr && b->focused;
    });
    // Ctrl+A lets the path replace what the chooser put into the box.
    ASSERT_TRUE (x::key ("ctrl+a") && x::typeText (file.getFullPathName()));
    waitForMap (kScreenMs, "the chooser's file name box showing the path", [&] (const ScreenMap& map)
    {
        const auto* b = boxOf (map);
        return b != nullptr && b->text == file.getFullPathName();
    });
    // Pressed only after the box has shown the whole path, or a path cut short would be taken.
    ASSERT_TRUE (x::key ("Return"));
    waitForMap (kChooserMs, "the chooser's file name box showing the file's name", [&] (const ScreenMap& map)
    {
        const auto* b = boxOf (map);
        return b != nullptr && b->text == file.getFileName();
    });
    // The box going from the full path to the bare file name shows that the first Return was
    // taken. Without that wait this second one could come too early to open the file.
    ASSERT_TRUE (x::key ("Return"));
    waitForMap (kChooserMs, "the file chooser gone", [&] (const ScreenMap& map) { return boxOf (map) == nullptr; });
}

// Imports a copy of patch 6 under a new name into the slot, then checks the list and the title.
void Scenario::importInto (int slot, ImportWay way)
{
    // Indexed by the value of ImportWay, so the order here must follow the enum's.
    static const char* const wayNames[] = { "file_menu", "context_menu", "context_menu_editor_focused" };
    // Each way has its own name, such as "Imp 1" for value 0. The test imports into the same slot
    // three times, and one shared name would let the list and title left by the previous import
    // pass.
    const auto name = juce::String ("Imp ") + juce::String ((int) way + 1);
    const auto file = patchFileNamed (5, name);
    ASSERT_TRUE (file.existsAsFile()) << "no patch file to import";
    const auto cell = pickSlot (slot);
    if (::testing::Test::HasFailure())
        return;
    std::cout << "  \"" << name << "\" imported into " << cell.number << " \"" << cell.name.trim() << "\" by the "
              << wayNames[(int) way] << std::endl;
    switch (way)
    {
        // The menu bar names no cell, so this way relies on pickSlot() having made the slot
        // current.
        case ImportWay::fileMenu:
            ASSERT_TRUE (openMenuBarMenu (localised ("Menu/Title/File")));
            ASSERT_TRUE (chooseMenuEntry (localised ("AllMenu/File/m2")));
            break;
        case ImportWay::contextMenuEditorFocused:
            // Only the focus differs: from here on the steps are those of the plain context menu.
            focusEditor();
            [[fallthrough]];
        case ImportWay::contextMenu:
            ASSERT_TRUE (openCellMenu (cell));
            ASSERT_TRUE (chooseMenuEntry (localised ("AllMenu/File/m2")));
            break;
    }
    answerFileChooser (file);
    waitForListCell (slot, "patch " + juce::String (slot + 1) + " named \"" + name + "\" in the list",
                     [&] (const MapListCell& c) { return c.name.trim() == name; });
    waitForMap (kScreenMs, "the main window alone", [] (const ScreenMap& map) { return map.mainWindowAlone(); });
    waitForEditorTitle (cell.number.trim() + ":" + name);
}

// Initialises patch 6, then presses Ctrl+Z with the list or the editor focused. Both branches end
// with the list's undo, so the slot holds its old patch again and the four calls in the test can
// follow one another.
void Scenario::initialiseAndUndo (bool fromMenuBar, bool undoInEditor)
{
    constexpr int slot = 5;
    const auto cell = pickSlot (slot);
    if (::testing::Test::HasFailure())
        return;
    // Title and unit types are taken before the change; listUndoBrings compares against both.
    const auto before = cell.number.trim() + ":" + cell.name.trim();
    const auto typesBefore = waitForFloorOf (edited).unitTypes();
    std::cout << "  " << before << " initialised from the " << (fromMenuBar ? "menu bar's Edit menu" : "list's context menu")
              << ", undone with the " << (undoInEditor ? "editor" : "list") << " focused" << std::endl;
    if (fromMenuBar)
    {
        // With the editor focused the Edit menu's entries are all greyed: the list keeps the
        // focus of the pick.
        ASSERT_TRUE (openMenuBarMenu (localised ("Menu/Title/Edit")));
        ASSERT_TRUE (chooseMenuEntry (localised ("AllMenu/Edit/m7")));
    }
    else
    {
        ASSERT_TRUE (openCellMenu (cell));
        ASSERT_TRUE (chooseMenuEntry (localised ("AllMenu/Edit/m7")));
    }
    // The box asks first; Return takes its asked action.
    waitForMap (kScreenMs, "the box asking to initialise", [] (const ScreenMap& map) { return ! map.mainWindowAlone() && map.menuEntries().empty(); });
    // The wait above also demanded that no menu entries be left, so this Return goes to the box
    // and not to a menu.
    ASSERT_TRUE (x::key ("Return"));
    waitForMap (kScreenMs, "the main window alone (the box gone)", [] (const ScreenMap& map) { return map.mainWindowAlone(); });
    waitForMap (kScreenMs, "the title to name the initialised patch", [&] (const ScreenMap& map)
    {
        // The same slot number with another name after it. The initialised patch's name must not
        // begin with the old name, or this stays false.
        return map.editorTitle().startsWith (cell.number.trim() + ":") && ! map.editorTitle().startsWith (before);
    });
    if (::testing::Test::HasFailure())
        return;
    // Only for the printed log; if no map can be had, the title is printed empty.
    std::cout << "  initialised: \"" << ScreenMap::ask (listingFile).value_or (ScreenMap()).editorTitle() << "\"" << std::endl;

    // Any state of the cell will do, since only its present place on the screen is needed.
    const auto clickCell = [&]
    {
        return clickAt (waitForListCell (slot, "the cell", [] (const MapListCell&) { return true; }).bounds.getCentre(), "the cell");
    };
    const auto listUndoBrings = [&] (const char* what)
    {
        // The list's undo takes the group back: the slot holds its patch again, and the editor
        // shows it.
        waitForListCell (slot, "patch " + juce::String (slot + 1) + " named \"" + cell.name.trim() + "\" again " + what,
                         [&] (const MapListCell& c) { return c.name.trim() == cell.name.trim(); });
        waitForEditorTitle (before);
        waitForMap (kScreenMs, "the chain to show the slot's patch again", [&] (const ScreenMap& m)
        {
            // The unit types are compared with those from before the initialise, and the chain
            // must have stopped working, so a half-loaded patch does not pass.
            return m.unitTypes() == typesBefore && m.floor.has_value() && ! m.floor->busy;
        });
        // Checked once more after the chain has settled, which catches a title that was right for
        // a moment and then changed.
        waitForEditorTitle (before);
    };
    // The click decides whose undo the next Ctrl+Z reaches.
    if (undoInEditor)
        focusEditor();
    else
        ASSERT_TRUE (clickCell());
    // Keys go to the window that has the focus, so the program's window is brought forward first.
    ASSERT_TRUE (x::activate (windowId));
    ASSERT_TRUE (x::key ("ctrl+z"));
    if (! undoInEditor)
    {
        listUndoBrings ("after the list's undo");
        return;
    }
    // The editor's undo takes back the editor's own edits (none since the pick): the slot keeps
    // the initialised patch, and the title names it, as the list does.
    const auto m = waitForMap (kScreenMs, "the title to name what the list shows in the slot", [&] (const ScreenMap& map)
    {
        // The name after the colon is compared with what the list shows, so no name for an
        // initialised patch is written down here. The cut is at the first colon, which keeps a
        // colon inside a name: "n:a:b" gives "a:b".
        for (const auto& c : map.listCells)
            if (c.index == slot)
                return map.editorTitle().startsWith (cell.number.trim() + ":")
                    && map.editorTitle().fromFirstOccurrenceOf (":", false, false).trim() == c.name.trim()
                    && map.floor.has_value() && ! map.floor->busy;
        return false;
    });
    std::cout << "  after the editor's undo: \"" << m.editorTitle() << "\"; the list's Ctrl+Z then takes the initialise back" << std::endl;
    // The focus has to leave the editor, or the second Ctrl+Z would again undo in the editor.
    ASSERT_TRUE (clickCell());
    ASSERT_TRUE (x::activate (windowId));
    ASSERT_TRUE (x::key ("ctrl+z"));
    listUndoBrings ("after the list's undo");
}
} // namespace scenario
