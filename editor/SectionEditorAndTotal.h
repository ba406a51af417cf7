#pragma once

#include "editor/SectionEditorAndTotalListener.h"
#include "controller/CurrentNotificationList.h"
#include "guiservices/FileDragAndDropListener.h"
#include "controller/ControllerCalls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace T913
{
class InstController;
class MidiRecvEv;
class MidiRecvPrmChg;
class SectionEditor;
class SectionTitleBar;
class SectionTotal;

/** The content of one editor tab: a pedal's editor, with the title bar across the top, the
    section editor (the effect chain) below it and the total panel at the right. One subclass per
    model family builds the three children; the container writes received parameter values into
    the current edit buffer (translating the pedal's addresses into grid cells where the two
    differ), passes every device event on to its children, shows the title bar's buttons only
    while the mouse is over the editor, folds and unfolds the body, and keeps the modified flag.

    This base alone is the plain container (nothing inside, unfolded) the editor tabs' tests
    use; the program makes the per-model classes through EditorContainerFactory.

    Message thread, except handleDeviceEvent and what it calls (MIDI input thread): the cell
    write under the edit buffer's lock, the children's device-event handlers (atomics and posts). */
class SectionEditorAndTotal : public juce::Component,
                              public CurrentNotificationList,
                              public FileDragAndDropListener,
                              public SectionEditorAndTotalListener
{
public:
    static constexpr int kUnfoldedHeight = 211;
    static constexpr int kFoldedHeight = 65;
    /** The container's y in the tab, under the tab bar. */
    static constexpr int kTop = 25;

    SectionEditorAndTotal (InstController& controller, juce::uint32 modelFlags);
    /** Deletes the section editor, the total panel and the title bar, in that order. */
    ~SectionEditorAndTotal() override;

    InstController& getController() const noexcept      { return controller; }
    juce::uint32 getModelFlags() const noexcept          { return modelFlags; }
    /** The id of the pedal entry shown (CurrentData::getId); -1 until set. */
    int getCurrentDataId() const noexcept                { return currentDataId.load(); }
    void setCurrentDataId (int id) noexcept              { currentDataId = id; }

    /** The patch was edited since it was last stored or loaded (commands 155, 156). */
    bool isModified() const noexcept                     { return modified; }
    void setModified (bool m) noexcept                   { modified = m; }
    // SectionEditorAndTotalListener: the children's edits.
    void markModified() override                         { modified = true; }

    SectionTitleBar* getTitleBar() const noexcept        { return titleBar.get(); }
    SectionTotal* getTotalPanel() const noexcept         { return totalPanel.get(); }
    juce::Component* getSectionEditor() const noexcept   { return sectionEditor.get(); }
    bool isEditorActive() const noexcept                 { return active; }

    //==============================================================================
    /** A received device event; MIDI input thread. A parameter change goes into the edit
        buffer first, then every event reaches the title bar, the section editor and the total
        panel. The event stays the caller's. */
    virtual void handleDeviceEvent (const MidiRecvEv& event);
    /** Writes a received value into the current edit buffer; the models translate addresses. */
    virtual void applyParamChange (const MidiRecvPrmChg& change);
    /** The update (mask 0x80 title bar, 0x08 editor, 0x10 total panel) and repaint messages. */
    virtual void updateByFlags (int mask);
    virtual void repaintByFlags (int mask);
    /** Lays out, then starts the chain's drawing thread where there is a section editor. */
    virtual void startFloorThread();
    virtual void setFloorThreadRunning (bool running);
    /** `kSetEditorExpanded`: the body hidden (and the title bar's buttons with it) or shown again. */
    virtual void setEditorEnabled (bool enabled, bool quiet);
    /** Unfolds (true) or folds (false) the editor body. */
    virtual void setMaximised (bool shouldBeMaximised);
    /** The title bar's fold state (false without a title bar). */
    virtual bool isFolded() const;
    virtual bool isTypeChooserOpen() const;
    virtual void cancelTypeChooser();
    /** `kIsChainOrderReversed`: the title bar's signal path, where the model has one. */
    virtual bool isSignalPathOn() const;
    virtual bool isDraggingUnit() const                            { return false; }
    virtual void resetEditorCursor() {}
    /** The title bar closes its patch-name editor at its next paint (`kRequestTitleBarRefresh`). */
    virtual void closePatchNameEditor();
    virtual int updateTooltip();
    virtual void setEditorResetFlag (bool value)                   { (void) value; }
    /** Whether a point (relative to this container) lies on the section editor (desktop drags). */
    virtual bool editorContains (juce::Point<int> point);
    /** `kWriteBackEditedPatch`: whether the container's model takes the edited patch back into the work area. */
    virtual bool acceptsWriteBack() const                          { return true; }
    /** Called whenever the mouse leaves a child (container coordinates). */
    virtual void pointerLeft (int x, int y)                        { (void) x; (void) y; }

    /** The title bar's buttons show while the point (container coordinates) lies inside; the
        lowest 25 pixels count as outside, since the container sits 25 pixels down in its tab. */
    void showTitleButtonsIfInside (int x, int y);
    /** Whether the event came from the tab's own pedal (by its input). MIDI input thread. */
    bool isFromOwnPedal (const MidiRecvEv& event) const;

    // FileDragAndDropListener: the main component hands files dropped here to the patch view.
    bool isInterestedInFileDrag (const juce::StringArray& files) override     { (void) files; return true; }
    void filesDropped (const juce::StringArray& files, int x, int y) override  { (void) files; (void) x; (void) y; }

    void paint (juce::Graphics&) override;
    void resized() override                              { layout(); }
    void parentSizeChanged() override                    { layout(); }
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

protected:
    /** The model's three children, made in this order by the per-model constructors: the title
        bar, the section editor, the total panel. setUpPanel: the panel loads its images and
        creates its controls (false for a panel that does so itself); handOut: the container's
        listener goes to each child (false for a family whose children are told of no edits). */
    void build (std::unique_ptr<SectionTitleBar> bar, std::unique_ptr<SectionTotal> panel, bool setUpPanel, bool handOut);
    /** Where a model's section editor joins: it is created and added here, asked to create its
        chain, and gets the container as its mouse listener (and the listener when handed out).
        No model has one yet: the chain area stays empty. */
    virtual std::unique_ptr<juce::Component> createSectionEditor()  { return {}; }
    /** The chain's check before an effect change clears the next cell (the families whose chain
        has one say); without a section editor nothing is cleared. */
    virtual bool chainAllowsClearing() const                        { return false; }
    /** The section editor, when the model has one (null otherwise). */
    SectionEditor* getChainEditor() const;
    /** An effect change at (module, 6): the effect into [module][1], and [module][2] := 0 when
        the chain's check agrees. */
    void writeEffectChange (int module, int value);
    /** Writes one cell of the current edit buffer under its lock; nothing outside the grid or
        without a current pedal. MIDI input thread. */
    void writeCell (int module, int param, int value);
    /** 0 < x < width - (container x) and 0 < y < height - (container y). */
    bool isInside (int x, int y) const noexcept;
    /** The controller's commands by name; nothing is sent without a controller. */
    ControllerCalls calls() const;

    /** Sets the bounds (0, 25, parent width, 65 folded or 211 open). */
    void layout();

private:
    void listenToMouseOf (juce::Component& child);
    void showBody (bool show);

    InstController& controller;
    juce::uint32 modelFlags;
    std::atomic<int> currentDataId { -1 };
    std::unique_ptr<SectionTitleBar> titleBar;
    std::unique_ptr<SectionTotal> totalPanel;
    std::unique_ptr<juce::Component> sectionEditor;
    bool active = true;
    bool modified = false;
    bool plainFolded = false;   // the fold state of a container without a title bar

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionEditorAndTotal)
};
} // namespace T913
