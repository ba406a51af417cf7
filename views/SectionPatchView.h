#pragma once

#include "core/controller/AllMenu.h"
#include "shell/services/FileDragAndDropListener.h"
#include "views/SP_PatchViewBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class CurrentData;
class InstController;
class MidiRecvEv;

/** The patch-view area of the main window: the shown patch group in one of three views (ladder
    chart, list grid, sort table) with the work-area history. Created and laid out by the main
    component, which owns it as a child.

    Until the views come, it has no view: every operation does nothing or answers as an area
    without a view would (all menu items enabled, no history, no file wanted).

    Message thread, except handleMidiEvent (MIDI input thread; it only passes the event on). */
class SectionPatchView : public juce::Component,
                         public FileDragAndDropListener
{
public:
    explicit SectionPatchView (InstController& controller);
    ~SectionPatchView() override;

    /** MIDI input thread; the event stays the caller's. */
    void handleMidiEvent (const MidiRecvEv& event);
    /** Update bit 0x20: the view is rebuilt from the work area. */
    void refreshFromWorkArea();
    /** The enable states of the shown view; all enabled without a view. */
    AllMenu getMenuStates() const;
    void clearClipboards();
    void skipNextEditorReset();

    void resetUndoHistory();
    void clearUndoHistory();
    bool hasUndoHistory() const;
    void saveHistorySnapshot();
    void undoHistory();
    void redoHistory();
    bool canUndoHistory() const;
    bool canRedoHistory() const;

    void refreshCurrentName();
    void refreshCurrentPatch();
    void lockView();
    void unlockView();
    void setViewOneShot();
    void setSkipFlag (bool value);
    void initialiseSelected();
    void scrollToCurrentPatch();
    /** Files dropped on the editor, handed to the shown view as a drop at (0, 0). */
    void filesDroppedOnEditor (const juce::StringArray& files, int x, int y);

    /** The pedal notifications, as the main component passes them on. */
    void added (int kind, CurrentData* current);
    void removed (int kind, CurrentData* current, int removedId);
    void currentChanged (int kind, CurrentData* current);

    /** The Display menu's view switches; false when the view was already shown. */
    bool showListView();
    bool showLaderView();
    bool showSortView();
    bool isListView() const;
    bool isLaderView() const;
    bool isSortView() const;
    /** The view now shown; null before the first one is made. */
    SP_PatchViewBase* getCurrentView() const noexcept    { return nullptr; }
    void focusCurrentView();

    // FileDragAndDropListener
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void paint (juce::Graphics&) override;

private:
    InstController& controller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionPatchView)
};
} // namespace T913
