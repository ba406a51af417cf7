#pragma once

#include "controller/AllMenu.h"
#include "guiservices/FileDragAndDropListener.h"
#include "views/SP_PatchViewBase.h"
#include "views/WorkAreaMemento.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace T913
{
class CurrentData;
class InstController;
class MidiRecvEv;

/** The patch-view area of the main window (its lower right): a title strip with the breadcrumb
    of the shown group, the list, ladder and sort mode buttons and the menu button, and below it
    the current view. Each view is made the first time its mode is asked for and lives until the
    area goes; a mode switch only detaches the old view, so its scroll position, selection and
    clipboard survive. Files dragged in from the desktop are passed on to the current view.

    Message thread, except handleMidiEvent (MIDI input thread; it reads the current view through
    an atomic pointer and passes the event on) and refreshCurrentName / refreshCurrentPatch,
    which post themselves when called from another thread. */
class SectionPatchView : public juce::Component,
                         public juce::Button::Listener,
                         public FileDragAndDropListener,
                         public MementoOriginator<WorkAreaMementoData>
{
public:
    enum Mode { kLaderMode = 0, kListMode = 1, kSortMode = 2 };

    /** Makes a mode's view; null gives an empty view. */
    using ViewCreator = std::function<std::unique_ptr<SP_PatchViewBase> (InstController&)>;
    struct ViewCreators
    {
        ViewCreator lader, list, sort;
    };
    /** The program's own views. */
    static ViewCreators defaultViewCreators();

    explicit SectionPatchView (InstController& controller, ViewCreators creators = defaultViewCreators());
    ~SectionPatchView() override;

    //==============================================================================
    /** MIDI input thread; the event stays the caller's. */
    void handleMidiEvent (const MidiRecvEv& event);
    /** Update bit 0x20: the breadcrumb and the current view are rebuilt from the work area. */
    void refreshFromWorkArea();
    /** The enable states of the shown view; all enabled without a view. */
    AllMenu getMenuStates() const;
    void clearClipboards();
    /** `kSkipNextEditorReset`: the next selection does not reset the editor. */
    void skipNextEditorReset();

    // The work-area history (commands 145 to 150, 153 and 154): saveUndoPoint is 145.
    void resetUndoHistory();
    void clearUndoHistory();
    bool hasUndoHistory() const;
    void saveUndoPoint();
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    /** The work-area history itself (never null while the area lives). */
    WorkAreaHistory& getHistory() noexcept               { return *history; }

    // MementoOriginator: a copy of the shown group and the current index; a restore copies a
    // snapshot back into the shown group in place, writes it where it lives and rebuilds.
    std::unique_ptr<WorkAreaMementoData> createMemento() override;
    void setMemento (std::unique_ptr<WorkAreaMementoData> snapshot) override;
    bool wasRestoredEqual() const noexcept               { return restoredEqual; }

    /** Set by the main component: a write of the shown pedal area (the group, slots first to
        last) stopped part way, and the tree makes the area show what the pedal holds, `before`
        being the group before the change. Message thread. */
    std::function<void (PatchSet& set, const PatchSet& before, int first, int last)> userAreaRestoreFailed;

    /** Commands 130 and 131; posted when called off the message thread. */
    void refreshCurrentName();
    void refreshCurrentPatch();
    /** Commands 134 and 135. */
    void lockView();
    void unlockView();
    /** Patches were stored into the shown group behind the view: its next rebuild loads the
        current cell into the editor even when it shows the same cell again. */
    void reselectOnNextRebuild();
    /** `kSetViewOneShot`: the next write-back check is skipped. */
    void skipNextWriteBackCheck();
    /** `kSkipNextWriteBack`: the next write-back is skipped (false takes that back again, when the main
        component used the skip itself). */
    void skipNextWriteBack (bool skip = true);
    /** The Edit menu's initialise item; the ladder and list views only. */
    void initialiseSelected();
    void scrollToCurrentPatch();
    /** Files dropped on the editor, handed to the shown view as a drop at (0, 0). */
    void filesDroppedOnEditor (const juce::StringArray& files, int x, int y);

    /** The pedal notifications; nothing here. */
    virtual void added (int kind, CurrentData* current);
    virtual void removed (int kind, CurrentData* current, int removedId);
    virtual void currentChanged (int kind, CurrentData* current);

    /** The mode switches; false when the mode was already the asked one. */
    bool showListView();
    bool showLaderView();
    bool showSortView();
    bool isListView() const noexcept                     { return mode == kListMode; }
    bool isLaderView() const noexcept                    { return mode == kLaderMode; }
    bool isSortView() const noexcept                     { return mode == kSortMode; }
    int getMode() const noexcept                         { return mode; }
    /** The view now shown; null before the first one is made. */
    SP_PatchViewBase* getCurrentView() const noexcept    { return currentView.load(); }
    /** A mode's view, null when not made yet. */
    SP_PatchViewBase* getView (int m) const noexcept;
    void focusCurrentView();

    //==============================================================================
    /** The title text of the work area (see the .cpp); "R4e" when nothing is shown. */
    static juce::String buildBreadcrumb (InstController& controller);
    /** The text itself when it fits maxWidth; otherwise its longest head with "..." that fits
        maxWidth - 20 (at the shortest "..." alone). */
    static juce::String fitTextToWidth (const juce::String& text, const juce::Font& font, int maxWidth);

    const juce::String& getBreadcrumb() const noexcept   { return breadcrumb; }
    int getTextReserve() const noexcept                  { return textReserve; }
    bool isOnlineNotDownloaded() const noexcept          { return onlineNotDownloaded; }
    /** The buttons: 0 list, 1 ladder, 2 sort, 3 menu; null when its images are missing. */
    juce::DrawableButton* getButton (int i) const noexcept;

    static constexpr int kHoverReserve = 250;

    //==============================================================================
    // FileDragAndDropListener
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // juce::Component
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

    // juce::Button::Listener
    void buttonClicked (juce::Button*) override;

private:
    enum ButtonIndex { kListButton = 0, kLaderButton, kSortButton, kMenuButton, kNumButtons };

    void createButtons();
    void layOut();
    bool switchTo (int newMode);
    void setMode (int newMode);
    void applyMode();
    void setToggledButton (juce::Button* clicked);
    void updateToggleStatesForMode (int m);
    void updateButtonVisibility();
    void setButtonsVisible (bool visible);
    int modeButtonIndexOf (const juce::Component* c) const;
    void createHistory();
    void afterRestore (const PatchSet* before);

    InstController& controller;
    ViewCreators creators;

    std::unique_ptr<SP_PatchViewBase> views[3];
    std::atomic<SP_PatchViewBase*> currentView { nullptr };
    int mode = kListMode;
    juce::String breadcrumb { "R4e" };
    int textReserve = 0;
    bool onlineNotDownloaded = false;

    std::unique_ptr<juce::DrawableButton> buttons[kNumButtons];
    std::unique_ptr<juce::DrawableImage> images[kNumButtons * 2];
    juce::String tooltips[kNumButtons];

    std::unique_ptr<WorkAreaHistory> history;
    bool restoredEqual = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionPatchView)
};
} // namespace T913
