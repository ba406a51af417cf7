#pragma once

#include "controller/CurrentNotificationList.h"
#include "controller/AllMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace T913
{
class InstController;
class MidiRecvEv;
class SectionEditorAndTotal;

/** The strip of editor tabs across the top of the main component: one tab per connected pedal
    whose model is enabled, each holding that pedal's editor container. The tabs follow the
    controller's current pedal, and a click on a tab makes its pedal current.

    Message thread, except handleMidiEvent, which runs on a MIDI input thread and reaches the
    current container through a pointer kept under containerLock; removing a tab takes that lock
    before the container goes, so no container is deleted under a running event. */
class EditorsTab : public juce::TabbedComponent,
                   public CurrentNotificationList
{
public:
    /** Makes the container of a pedal entry's model, or null for a model that gets no tab. */
    using ContainerFactory = std::function<std::unique_ptr<SectionEditorAndTotal> (InstController&, juce::uint32 modelFlags)>;

    static constexpr int kTabBarDepth = 24;

    EditorsTab (InstController& controller, ContainerFactory factory);
    ~EditorsTab() override;

    /** Mask bits 0x08, 0x10, 0x80, 0x100; the first call builds the tabs. */
    void update (int mask);
    void repaintEditor (int mask);
    /** MIDI input thread; reads no component state. The event stays the caller's. */
    void handleMidiEvent (const MidiRecvEv& event);

    void setTabToSelect (int id)                         { tabToSelect = id; }
    void markTabChangeSkip()                             { skipNextTabChange = true; }
    void setEnabledModels (const juce::Array<int>& checks);
    const juce::Array<int>& getEnabledModels() const noexcept { return modelChecks; }

    /** The container of the current tab, or null. Message thread. */
    SectionEditorAndTotal* getCurrentEditor() const;
    /** The container of tab i, or null. */
    SectionEditorAndTotal* getEditor (int tabIndex) const;
    /** The tab whose container shows the pedal entry with this id; -1 when none. */
    int indexOfId (int id) const;

    bool isCurrentFolded() const;
    /** 65 when the current editor is folded, else 211 (also without an editor). */
    int getTopHeight() const;
    void closePatchNameEditor();
    int updateTooltip();
    void setEditorResetFlag (int value);
    void setEditorEnabled (bool enabled, bool quiet);
    void setFloorThreadRunning (bool running);
    /** Every container takes the fold state opposite to the current editor's. */
    void toggleAllMinimised();
    /** The strip's bounds follow the parent's width and the current editor's fold state. */
    void layoutStrip();

    AllMenu getMenuState() const;

    bool isBuilt() const noexcept                        { return built; }

    // CurrentNotificationList (removedAt keeps the empty default: the main component passes that
    // event on as a removal).
    void added (int kind, CurrentData* current) override;
    void removed (int kind, CurrentData* current, int removedId) override;
    void currentChanged (int kind, CurrentData* current) override;

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void parentSizeChanged() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void rebuildTabs();
    /** The tab index made, or -1 when the model gets no tab. */
    int addEditor (CurrentData& current);
    void removeEditorAt (int tabIndex);
    /** The pointer the MIDI input threads read follows the current tab. */
    void publishCurrentContainer();
    int sendCommand (int cmd, int a = 0, int b = 0, int c = 0, void* out = nullptr);

    InstController& controller;
    ContainerFactory factory;
    bool built = false;
    const juce::Colour tabColour { 60, 60, 60 };
    int tabToSelect = -1;
    juce::Array<int> modelChecks;
    bool skipNextTabChange = false;
    bool removingTab = false;

    juce::OwnedArray<SectionEditorAndTotal> containers;   // the tabs hold them without owning
    juce::CriticalSection containerLock;
    SectionEditorAndTotal* currentContainer = nullptr;    // under containerLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorsTab)
};
} // namespace T913
