#pragma once

#include "shell/services/FileDragAndDropListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class InstController;
class MidiRecvEv;

/** The content of one editor tab: a pedal's editor (title bar, effect chain and total panel).
    It keeps the id and the model flags of its pedal entry. The editor tabs own it.

    This base is the plain container every model starts from: 211 pixels high, unfolded, with
    nothing inside; each operation does nothing or answers as an editor without that part would.
    The per-model editors derive from it and fill the operations in.

    Message thread, except handleDeviceEvent (MIDI input thread). */
class SectionEditorAndTotal : public juce::Component,
                              public FileDragAndDropListener
{
public:
    static constexpr int kUnfoldedHeight = 211;
    static constexpr int kFoldedHeight = 65;

    SectionEditorAndTotal (InstController& controller, juce::uint32 modelFlags);
    ~SectionEditorAndTotal() override;

    InstController& getController() const noexcept      { return controller; }
    juce::uint32 getModelFlags() const noexcept          { return modelFlags; }
    /** The id of the pedal entry shown (CurrentData::getId); -1 until set. */
    int getCurrentDataId() const noexcept                { return currentDataId; }
    void setCurrentDataId (int id) noexcept              { currentDataId = id; }

    /** The patch was edited since it was last stored or loaded. */
    bool isModified() const noexcept                     { return modified; }
    void setModified (bool m) noexcept                   { modified = m; }

    /** A received device event; MIDI input thread. The event stays the caller's. */
    virtual void handleDeviceEvent (const MidiRecvEv& event)       { (void) event; }
    virtual void updateByFlags (int mask)                          { (void) mask; }
    virtual void repaintByFlags (int mask)                         { (void) mask; }
    virtual void startFloorThread() {}
    virtual void setFloorThreadRunning (bool running)              { (void) running; }
    virtual void setEditorEnabled (bool enabled, bool quiet)       { (void) enabled; (void) quiet; }
    /** Unfolds (true) or folds (false) the editor body. */
    virtual void setMaximised (bool shouldBeMaximised)             { maximised = shouldBeMaximised; }
    /** The title bar's fold state: the body is folded. */
    virtual bool isFolded() const                                  { return ! maximised; }
    virtual bool isTypeChooserOpen() const                         { return false; }
    virtual void cancelTypeChooser() {}
    virtual bool isSignalPathOn() const                            { return false; }
    virtual void resetEditorCursor() {}
    /** The title bar closes its patch-name editor at its next paint. */
    virtual void closePatchNameEditor() {}
    virtual int updateTooltip()                                    { return 0; }
    virtual void setEditorResetFlag (bool value)                   { (void) value; }
    /** Whether a point (relative to this container) lies on the editor's drop area. */
    virtual bool editorContains (juce::Point<int> point)           { return contains (point); }
    /** Whether the container's model takes the edited patch back into the work area. */
    virtual bool acceptsWriteBack() const                          { return true; }

    // FileDragAndDropListener: the plain container takes no files.
    bool isInterestedInFileDrag (const juce::StringArray& files) override     { (void) files; return false; }
    void filesDropped (const juce::StringArray& files, int x, int y) override  { (void) files; (void) x; (void) y; }

    void paint (juce::Graphics&) override;

private:
    InstController& controller;
    const juce::uint32 modelFlags;
    int currentDataId = -1;
    bool modified = false;
    bool maximised = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionEditorAndTotal)
};
} // namespace T913
