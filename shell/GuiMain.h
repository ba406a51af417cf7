#pragma once

#include "controller/ControllerServices.h"
#include "editor/SectionEditorAndTotal.h"
#include "shell/AppCommandTable.h"
#include "shell/EditorsTab.h"
#include "shell/FileDropRouter.h"
#include "views/SectionPatchView.h"
#include "controller/AllMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace T913
{
class SectionPatchTree;
class SectionPatchView;

/** What the main component uses that comes from other parts of the program. Each may be left
    empty; the main component then does without. */
struct GuiMainServices
{
    /** The containers of the editor tabs by model flags. Empty: the program's own factory. */
    EditorsTab::ContainerFactory createEditorContainer;
    /** The command table's outside actions (quit, about box, documents, choosers). */
    AppCommandTable::Actions commandActions;
    /** The patch views by mode. */
    SectionPatchView::ViewCreators patchViews = SectionPatchView::defaultViewCreators();
};

/** The main window's content and menu bar: the editor tabs across the top, and below them the
    library tree, a draggable 8-pixel bar and the patch view. It is the one place through which
    the controller reaches the user interface: it carries out the controller's user-interface
    commands, passes update and repaint masks, device events and pedal notifications to the
    areas, routes files dragged in from the desktop, answers the menu states and builds the menus.

    Created by the controller, which owns it. Message thread, except handleMidiEvent (MIDI input
    thread), which reads no component state: it passes the event to the areas, each of which
    keeps what it needs for that thread under its own lock. */
class GuiMain : public juce::Component,
                public juce::MenuBarModel,
                public juce::ApplicationCommandTarget,
                public juce::DragAndDropContainer,
                public GuiMainInterface,
                public juce::FileDragAndDropTarget
{
public:
    static constexpr int kBarWidth = 8;
    static constexpr int kMinPatchViewWidth = 500;

    explicit GuiMain (InstController& controller, GuiMainServices services = {});
    ~GuiMain() override;

    //==============================================================================
    // GuiMainInterface
    juce::Component& getComponent() override                     { return *this; }
    void addHiddenChild (juce::Component& child) override        { addChildComponent (child, -1); }
    void removeChild (juce::Component& child) override           { removeChildComponent (&child); }
    juce::MenuBarModel* getMenuBarModel() override               { return this; }
    juce::ApplicationCommandTarget* getCommandTarget() override  { return this; }

    void updateUi (int mask) override;
    void repaintUi (int mask) override;
    void updateEditorTooltip() override;
    void setEnabledModels (const juce::Array<int>& checkDevices) override;
    AllMenu getMenuStates() override;
    void invokeApplicationCommand (int commandId) override;
    void handleMidiEvent (const MidiRecvEv& event) override;

    void clearClipboards() override;
    void setExternalDragActive (bool active) override            { externalDragActive = active; }
    void writeBackEditBuffer (bool storeOnPedal) override;
    PatchSet* getUserAreaPatchSet() override;
    bool isDeviceAreaSelected() override;
    void setTabToSelect (int currentDataId) override;
    void selectPatchGroupOf (PatchData* patch) override;
    void showDeviceUserArea (int a) override;
    int handleCommand (int cmd, int a, void* out) override;
    void setEditorEnabled (int a, int b) override;
    void toggleEditorsMinimised() override;
    void closePatchNameEditor() override;
    bool isSignalPathOn() override;
    void resetEditorCursor() override;

    void saveWorkAreaState() override;
    void resetWorkAreaHistory() override;
    void undoWorkArea() override;
    void redoWorkArea() override;
    bool canUndoWorkArea() override;
    bool canRedoWorkArea() override;
    void clearWorkAreaHistory() override;
    bool hasWorkAreaHistory() override;

    bool isCurrentEditorModified() override;
    void setCurrentEditorModified (bool modified) override;

    // CurrentNotificationList
    void added (int kind, CurrentData* current) override;
    void removed (int kind, CurrentData* current, int removedId) override;
    void currentChanged (int kind, CurrentData* current) override;
    void removedAt (int kind, CurrentData* current, int removedId) override;

    //==============================================================================
    /** The command table's calls. */
    void performTreeCommand (int code);
    void initialiseSelectedPatches();
    bool isTypeChooserOpen();

    void setOverlay (juce::Component* overlay);
    void removeOverlay (juce::Component* overlay);

    /** The write-back mark of commands 167 and 168: 0 none, 1 marked, 2 skip the next write-back. */
    int getWriteBackMark() const noexcept                        { return writeBackMark; }
    bool isExternalDragActive() const noexcept                   { return externalDragActive; }

    EditorsTab& getEditorsTab() noexcept                         { return *editorsTab; }
    SectionPatchView& getPatchView() noexcept                    { return *patchView; }
    SectionPatchTree& getTree() noexcept                         { return *tree; }
    juce::StretchableLayoutResizerBar& getResizerBar() noexcept  { return *resizerBar; }
    AppCommandTable& getCommandTable() noexcept                  { return commandTable; }
    FileDropRouter& getFileDropRouter() noexcept                 { return dropRouter; }

    /** The top height (65 folded, 211 otherwise) and the lower areas below it. */
    void layoutSections();

    //==============================================================================
    // Component
    void paint (juce::Graphics&) override;
    void resized() override;

    // MenuBarModel
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    // ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    // FileDragAndDropTarget
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    /** Commands 42 and 163: the edited patch goes back into the shown group (and its file), and
        onto the pedal when asked. */
    void applyEditBufferToWorkArea (bool alsoStore, SectionEditorAndTotal& editor);
    void buildDropRouter();
    int sendCommand (int cmd, int a = 0, int b = 0, int c = 0, void* out = nullptr);

    InstController& controller;
    GuiMainServices services;
    std::unique_ptr<juce::LookAndFeel> popupLookAndFeel;

    std::unique_ptr<EditorsTab> editorsTab;
    std::unique_ptr<SectionPatchTree> tree;
    std::unique_ptr<SectionPatchView> patchView;
    juce::StretchableLayoutManager layout;
    std::unique_ptr<juce::StretchableLayoutResizerBar> resizerBar;
    AppCommandTable commandTable;
    FileDropRouter dropRouter;

    juce::Component* overlay = nullptr;
    bool externalDragActive = false;
    bool skipNextWriteBack = false;
    int writeBackMark = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiMain)
};
} // namespace T913
