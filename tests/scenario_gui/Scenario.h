#pragma once

#include "FrameLog.h"
#include "ScenarioProcess.h"
#include "ScreenMap.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

// One walk through the real editor program as a guitarist makes it: the program started on the
// build's install folder with a scratch home and emulated pedals, driven through its window with
// real X input, and judged by what the pedals received (their frame log), what the screen map
// says and the files the program leaves.
namespace T913
{
class PatchSet;
}

namespace scenario
{
/** One family's walk: which pedals are plugged in, which one is edited, and what it offers. */
struct FamilyCase
{
    /** The test's name and the screenshots' prefix. */
    const char* name;
    /** TWEAKPASS_EMULATED_PEDALS. */
    const char* pedals;
    /** The edited pedal as the frame log names it, and its model flag (its tab). */
    const char* pedal;
    juce::uint32 modelFlags;
    /** The second pedal, "" without one. */
    const char* other;
    juce::uint32 otherFlags;
    /** The family's editor moves units by dragging. */
    bool movesUnits;
    /** The unit whose type the chooser changes (and whose knob is turned). */
    int typeUnit;
    /** The family's editor keeps the controls of a switched-off unit still: the unit is switched
        on by its foot switch before its knob is turned. */
    bool switchOnFirst;
    /** TWEAKPASS_EMULATOR_FAULTS, "" for none. */
    const char* faults;
    /** The program's language, as LC_ALL names it: "C" for English, "ja_JP.UTF-8" for Japanese. */
    const char* locale = "C";
};

class Scenario
{
public:
    explicit Scenario (const FamilyCase& family);
    ~Scenario();

    /** Runs one step unless an earlier one failed, then leaves a picture of the screen as
        build/screenshots/scenario_<family>_<step>.png (passed or failed). */
    void step (const char* name, const std::function<void()>& body);
    /** A step that waits for parts of the program still to come: named in the output, not run. */
    void pending (const char* name, const char* waitsFor);
    bool hasFailed() const noexcept                     { return failed; }

    //==============================================================================
    // The steps.
    /** The program starts; its main window, one tab per pedal, the edited pedal's tab in front
        with its chain drawn. */
    void start();
    /** The chooser of `typeUnit` opens, a tile of another type is clicked: the unit shows it and
        the pedal hears of it (its whole buffer, or the type and a request for the buffer). */
    void changeType();
    /** The type unit's foot switch pressed: exactly one change, its on/off cell to 1. */
    void switchOn();
    /** One knob dragged: exactly one parameter change to the pedal, for the knob's address and
        its new value, nothing to the other pedal. */
    void dragKnob();
    /** A unit dragged over its right neighbour: the two change places on the screen and in the
        buffer the pedal gets. */
    void moveUnit();
    /** Ctrl+Z then Ctrl+Y: each sends the pedal its whole buffer as it was before, and after,
        the last edit. */
    void undoAndRedo();
    /** The window dragged by its title bar to a place of its own, then Ctrl+Q: the program ends
        cleanly, each pedal gets its exit frames once, the settings keep the place. */
    void quitByKey();
    /** The program starts again at the place it was left. */
    void startAgain();
    /** A click on the window's close button: the program ends cleanly, each pedal gets its exit
        frames once. */
    void quitByCloseButton();

    // The steps that go through the library tree and the patch views.
    /** The pedal's node opened in the tree: every patch of its User Area requested and answered
        (the frame log), the list view showing the pedal's names (the R4 family: the Preset Area
        too). With the bad-checksum fault exactly one answer is spoilt, and the read asks for
        that patch again and completes. */
    void readUserArea();
    /** Patch 3 clicked in the list view: the pedal gets bank and program for slot 3, the tab
        shows slot 3's chain (its unit types and values equal the pedal's slot 3). */
    void pickPatch3();
    /** A click on the edited pedal's User Area item in the tree (the keyboard focus goes to the
        tree), and it is selected. */
    void clickUserAreaInTree();
    /** The Down key pressed in the list right after a pick (the pedal has reported the pick):
        the list walks on, the pedal gets a program change and another cell is current. */
    void arrowDownInList();
    /** The patch renamed in the list and stored into slot 7: the pedal's slot 7 (its memory
        file) holds the new name and the edited values, and so does the User Area file in the
        Temporary folder. */
    void renameAndStore7();
    /** A new group of the pedal's model made through the PC Library's context menu, then patch 7
        dragged from the User Area's list onto its item and stored by the dialog's OK: the group
        file's slot 7 holds the pedal's patch 7, its other slots as they were. */
    void dragPatch7ToGroup();
    /** The other pedal's patch 7 dragged from its User Area onto the group that
        dragPatch7ToGroup made, of the edited pedal's model: the group file's slot 7 holds it
        converted to that model, its other slots as they were. */
    void dragOtherPatch7ToGroup();
    /** Patch 7, the one being edited, dragged in the list onto patch 9, then Store: the dialog
        offers patch 9, and the pedal stores the edited patch there and nowhere else (patches 8
        and 9 moved one up). */
    void moveCurrentAndStore();
    /** Keeping the pedal's memory, first half: the User Area's item dragged onto the PC
        library's root; a new group file holds every patch of the area as the pedal holds it now,
        and the tree shows it selected. */
    void keepUserArea();
    /** The second half: two patches renamed on the pedal, then the kept group dragged onto the
        User Area and the box's Overwrite: the pedal gets every patch of the group under the
        progress window, and its memory is the kept group again. */
    void restoreKeptGroup();
    /** A new group made in the PC Library, then renamed through its item's context menu: the
        name editor opens over the item with the keyboard focus and keeps it while the name is
        typed, Return renames the group in the tree and inside its file (the file keeps its
        name on disk). */
    void renameGroupByTreeMenu();
    /** After the second start: the tree's openness and the selected group as they were left,
        and the library's group files hold what they held at the first quit. */
    void treeAsLeft();
    /** After the last quit: the library's group files still hold what they held at the first. */
    void groupsAsLeft();
    /** After the first quit: the memory the edited pedal wrote at its close holds what the walk
        stored (every other slot as the pedal sent it in the read). */
    void memoryAsWalked();


    // The steps that change the patch being edited through menus and keys, each followed by a
    // look at the editor's title as drawn (TitleWalk.cpp).
    /** Patch 3 renamed "MyLead" through the list's context menu: the title names it so. */
    void renameByMenu();
    enum class ImportWay { fileMenu, contextMenu, contextMenuEditorFocused };
    /** A patch file imported into the slot (picked first) through the File menu or the list's
        context menu, the file typed into the program's chooser: the title names the imported
        patch at the slot. */
    void importInto (int slot, ImportWay way);
    /** Patch 6 picked, initialised (the list's context menu, or the menu bar's Edit menu) and
        the box's Return, then Ctrl+Z with the list or the editor focused: the title and the chain
        show what the slot holds (the list's undo takes the initialise back; the editor's takes
        back the editor's own edits, and a list's Ctrl+Z after it the initialise). */
    void initialiseAndUndo (bool fromMenuBar, bool undoInEditor);

    /** The fault walk: the knob drag's change is the one that pulls the edited pedal out. Its
        tab goes; nothing reaches it afterwards. */
    void dragKnobWhileUnplugged();
    /** The other pedal's tab in front: its type change and knob work as before. */
    void otherPedalKeepsWorking();
    /** After the end: nothing went to the unplugged pedal after it was pulled out, and the
        program's files that name it are as they were then. */
    void unpluggedPedalLeftAlone();

private:
    struct PedalSide
    {
        juce::String name;
        juce::uint32 modelFlags = 0;
        std::unique_ptr<EditBufFollower> buffer;
        /** The follower's buffer before the last edit and after it. */
        std::optional<T913::EditBuf> beforeLastEdit, afterLastEdit;
        /** The patches the pedal sent for its User Area (index = slot) and Preset Area. */
        std::vector<std::optional<T913::EditBuf>> userArea, presetArea;
        /** The User Area slots the walk changed, as they must be in the pedal's memory now. */
        std::map<int, T913::EditBuf> changedSlots;
    };

    /** One patch as the pedal sent it while its areas were read. */
    struct ReadPatch
    {
        int area = 0, slot = 0;
        T913::EditBuf buffer;
    };

    void launch (const juce::String& runName);
    /** The pedal's node in the tree, open, with its User Area (and Preset Area) item; every
        patch of its areas requested and answered whole, each spoilt answer asked for again.
        `spoilt` counts the answers with a bad checksum. */
    void readAreasOf (PedalSide& pedal, int& spoilt);
    /** Waits until the pedal's node is open with its area items, the read's window gone. */
    void waitForAreaItems (const PedalSide& pedal);
    /** The tree's items below the pedal's node (the node first), empty for no node. */
    std::vector<MapTreeItem> nodeItemsOf (const ScreenMap& map, const PedalSide& pedal) const;
    /** Clicks a tree item found by a rule on the map, and waits until it is selected. */
    bool clickTreeItem (const std::function<const MapTreeItem* (const ScreenMap&)>& find, const juce::String& what);
    /** The tree's selection is as it was at the quit (see treeAsLeft). */
    bool selectionAsLeft (const ScreenMap& map) const;
    /** Keeps what treeAsLeft compares after the next start. */
    void rememberTree (const ScreenMap& map);
    /** The library's group files of the edited pedal's model, read back: path, then each patch. */
    std::map<juce::String, std::vector<T913::EditBuf>> libraryGroupContents() const;
    /** Each group file of the first quit holds the same patches now, and no group came or went. */
    void expectGroupsAsAtQuit (const char* when);
    /** Clicks the patch's cell in the list view and waits until the pick is over (see the
        body); the frame log's mark before the click. */
    int pickInList (const MapListCell& cell);
    /** Renames the list's current patch (a double-click on its cell, the name typed, Enter) and
        waits until the pedal was told to store it into its own slot. */
    void renameCurrentPatch (int slot, const juce::String& newName);
    /** Waits until the front editor's title, as drawn, starts with the text. */
    void waitForEditorTitle (const juce::String& start);
    /** The list's cell of the patch once the condition holds for it. */
    MapListCell waitForListCell (int index, const juce::String& what, const std::function<bool (const MapListCell&)>& condition);
    /** Drags the list's cell onto the group's tree item and takes the store dialog's OK (the
        dialog offers the cell's own slot and `name`); the group file read back once that slot
        holds the name, none (a failure added) otherwise. */
    std::unique_ptr<T913::PatchSet> storeCellIntoGroup (const MapListCell& cell, const juce::File& group, const juce::String& name);
    /** The frame tells the edited pedal to store its edit buffer into the slot. */
    bool isStoreInto (const Frame& f, int slot) const;
    /** Clicks the store dialog's up or down stepper until the dialog stores into the slot. */
    void stepStoreDialogTo (int slot);
    /** Follows the frames; each store into a User Area slot keeps the buffer stored there. */
    void followStores (PedalSide& pedal, const std::vector<Frame>& frames, std::map<int, T913::EditBuf>& stored);
    /** The pedal's User Area file in the Temporary folder, read back; nothing when there is none. */
    std::unique_ptr<T913::PatchSet> readUserAreaFile (const PedalSide& pedal) const;
    /** Clicks the pedal's User Area item and waits until it is selected. */
    bool clickUserAreaOf (const PedalSide& pedal);
    /** A new group made by the PC Library's context menu; the file, or none. */
    juce::File newGroupInLibrary();
    /** The slots of the group that differ from the edited pedal's User Area as the walk left it
        (the read's patches, the slots the walk changed as it changed them). */
    juce::StringArray differencesFromWalked (const T913::PatchSet& group) const;
    /** The edited pedal's User Area slot as the walk left it (as read, or as the walk changed
        it); nothing for a slot the read did not get. */
    std::optional<T913::EditBuf> walkedPatch (int slot) const;
    /** A button of the listing by its text, or null. */
    static const MapComponent* buttonWithText (const ScreenMap& map, const juce::String& text);
    /** A group file of the library that is not among `before`, once one appears; none in time. */
    juce::File waitForNewGroup (const juce::Array<juce::File>& before) const;
    /** The group files of the edited pedal's model in the PC library. */
    juce::Array<juce::File> libraryGroupsNow() const;
    /** The User Area's cells in view show the names the pedal sent. */
    bool listShowsNamesOf (const ScreenMap& map, const PedalSide& pedal) const;
    bool waitForExit (const char* how);
    /** The map once it satisfies the condition; a failure naming `what` when it does not in time. */
    ScreenMap waitForMap (int timeoutMs, const juce::String& what, const std::function<bool (const ScreenMap&)>& condition);
    /** As waitForMap for what the program sees of the hand: when it has not seen it after a
        while, the hand moves a pixel and back once. */
    ScreenMap waitForMapNudging (const juce::String& what, const std::function<bool (const ScreenMap&)>& condition);
    bool waitForFrame (int timeoutMs, const juce::String& what, int mark, const std::function<bool (const Frame&)>& accept);
    /** The index of the editor's next mode-word request to the current pedal after everything
        the map already shows was sent: frames before it belong to what was done before. */
    int fence (PedalSide& pedal);
    /** Waits for the pedal's answer to an edit-buffer request sent since the mark, if one was. */
    void waitForRequestedBuffer (PedalSide& pedal, int mark);
    /** The frames of the pedal from the mark to the fence (exclusive). */
    std::vector<Frame> framesBetween (const PedalSide& pedal, int mark, int fenceIndex) const;
    /** Nothing but polling reached the other pedal since the mark. */
    void expectOtherPedalQuiet (int mark, const char* during);
    /** The edit's frames update the follower; the states before and after are kept for undo. */
    void followEdit (PedalSide& pedal, const std::vector<Frame>& frames);
    /** Each pedal got its exit frames exactly once since the mark. */
    void expectExitFramesOnce (int mark);
    void selectTab (PedalSide& pedal);
    ScreenMap waitForFloorOf (const PedalSide& pedal);
    void changeTypeOf (PedalSide& pedal);
    void dragKnobOf (PedalSide& pedal, bool expectUnplug);
    // The hand: every move, press and release waits until the program has seen it (the screen
    // map's pointer), as a hand is slower than the program. A gesture sent faster than the program
    // takes it in reaches it merged (JUCE reads the live button state on each move).
    /** Moves the pointer there: the X server has the main window under it (a window just closed
        may still cover the place for a moment; not asked `inDialog`, over a dialog's window) and
        the program sees the pointer there. */
    bool moveHand (juce::Point<int> p, const juce::String& what, bool inDialog = false);
    bool pressHand (const juce::String& what, int button = 1);
    /** `seen`: wait until the program has seen the release (not for a click that ends it). */
    bool releaseHand (const juce::String& what, bool seen = true, int button = 1);
    bool clickAt (juce::Point<int> p, const juce::String& what, bool inDialog = false);
    /** Press at `from`, through each point in turn, release at the last. `withImage`: the drag
        carries an image window of the program's own under the pointer. */
    bool dragHand (juce::Point<int> from, const juce::Array<juce::Point<int>>& through, const juce::String& what, bool withImage = false);
    /** Points at a button, waits until it shows the pointer over it, then clicks it. */
    bool clickButton (const juce::String& classSuffix, const juce::String& name, const juce::String& what, bool quits = false);
    /** Drags the window's bottom-right corner until the window has the size. */
    void resizeWindowTo (int width, int height);
    juce::Point<int> bodyPointOf (const ScreenMap& map, const MapUnit& unit) const;
    juce::File settingsFile() const;
    /** The edited pedal's files below the Documents folder, each with its size and time. */
    juce::StringArray pedalFilesNow() const;
    juce::File documentsFolder() const;
    void reportFailure();
    /** The text of the key in the walk's language, as the program's language file has it. */
    juce::String localised (const juce::String& key) const;
    bool isJapanese() const;
    /** Takes the open popup menu's entry with the text (the hand on it, then Return). */
    bool chooseMenuEntry (const juce::String& text);
    /** Clicks the menu bar's title and waits for its menu. */
    bool openMenuBarMenu (const juce::String& title);
    /** A right click on the list's cell, and its context menu open. */
    bool openCellMenu (const MapListCell& cell);
    /** A click on the editor's own ground: the editor has the focus. */
    void focusEditor();
    /** The slot picked in the list (unless current) and drawn in the title; its cell. */
    MapListCell pickSlot (int slot);
    /** Types the name into the cell's open name editor and Return: stored into the slot. */
    void typeNameIntoCell (int slot, const juce::String& newName);
    /** A single-patch file of the edited pedal's model holding the slot's patch as the walk knows
        it, under the name. */
    juce::File patchFileNamed (int fromSlot, const juce::String& name) const;
    /** Answers the program's open file chooser with the file. */
    void answerFileChooser (const juce::File& file);
    /** The PC library's root item in the tree, whatever the language calls it. */
    static const MapTreeItem* pcRootOf (const ScreenMap& map);

    const FamilyCase family;
    juce::File work, home, logFile, listingFile, memoryFolder;
    FrameLog log;
    std::unique_ptr<ProgramRun> program;
    juce::String windowId, frameId;
    PedalSide edited, other;
    bool failed = false;
    int runCount = 0;
    juce::Point<int> leftAt;
    /** Where the hand was moved last, and when it released a button last (the hi-res
        millisecond counter). */
    juce::Point<int> hand;
    double releasedAt = 0;
    /** The unplug fault: where the log says the pedal went, and the pedal's files then. */
    int unplugIndex = -1;
    juce::StringArray filesAtUnplug;
    /** The tree as it was at the first quit: its PC-library items (level, label, open) and the
        selected item, and whether the edited pedal's node was open. */
    juce::StringArray treeAtQuit;
    /** The group of the edited pedal's model made in the PC library (dragPatch7ToGroup). */
    juce::File libraryGroup;
    /** The group file the User Area was kept in, and its item's label. */
    juce::File keptGroup;
    juce::String keptLabel;
    juce::String selectedAtQuit;
    bool nodeOpenAtQuit = false;
    /** The library's group files as they were at the first quit (libraryGroupContents). */
    std::map<juce::String, std::vector<T913::EditBuf>> groupsAtQuit;

    JUCE_DECLARE_NON_COPYABLE (Scenario)
};
} // namespace scenario
