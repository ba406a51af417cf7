#pragma once

#include "core/controller/AllMenu.h"
#include "guiservices/FileDragAndDropListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class CurrentData;
class InstController;
class MidiRecvEv;
class PatchData;
class PatchSet;
class SP_TreeItem;

/** The library tree area of the main window: the pedals' memories, the PC library and the
    online library. Created and laid out by the main component, which owns it as a child.

    Until the tree comes, it has no items: every operation does nothing or answers as a tree with
    nothing selected would (no set, no selection, all menu items enabled, no file wanted).

    Message thread, except handleMidiEvent (MIDI input thread). */
class SectionPatchTree : public juce::Component,
                         public FileDragAndDropListener
{
public:
    explicit SectionPatchTree (InstController& controller);
    ~SectionPatchTree() override;

    /** Update bit 0x40: the device part of the tree follows the device list. */
    void updateDevices();
    /** MIDI input thread; the event stays the caller's. */
    void handleMidiEvent (const MidiRecvEv& event);
    PatchSet* getUserAreaPatchSet() const                { return nullptr; }
    bool isDeviceAreaSelected() const                    { return false; }
    void showDeviceUserArea (int a);
    void selectPatchGroupOf (PatchData* patch);
    void clearCopiedItem();
    void clearDropHighlight (bool forget, bool repaint);
    /** The settings' CheckDevices entries, one 0 or 1 per model. */
    void setEnabledModels (const juce::Array<int>& checks);
    const juce::Array<int>& getEnabledModels() const noexcept { return enabledModels; }
    /** The enable states of the selected item; all enabled when nothing is selected. */
    AllMenu getMenuState() const;
    SP_TreeItem* getSelectedItem() const noexcept        { return nullptr; }
    void scrollToSelectedItem();
    /** A menu command code carried out on an item (or on nothing). */
    void performCommand (SP_TreeItem* item, int code, int flag);

    /** The pedal notifications, as the main component passes them on. */
    void added (int kind, CurrentData* current);
    void removed (int kind, CurrentData* current, int removedId);
    void currentChanged (int kind, CurrentData* current);

    // FileDragAndDropListener
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void paint (juce::Graphics&) override;

private:
    InstController& controller;
    juce::Array<int> enabledModels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionPatchTree)
};
} // namespace T913
