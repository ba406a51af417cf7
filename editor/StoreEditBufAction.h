#pragma once

#include "controller/ControllerCalls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace T913
{
class CurrentDataManager;
class InstController;
class PatchInfoFromTree;
class PatchSet;
class SP_StoreAs;

/** One press of a total panel's Store button: the store dialog over the work area's group (from
    the pedal's preset area the user area takes the patch), then the edited patch into the chosen
    slot, the group's file written whole or not at all, the pedal's memory, the current program
    and buffer, the views and the histories. Made by the panel for the press and run once, on the
    message thread.

    The dialog runs modally: the panel may go meanwhile (its tab closes), and the pedal entry or
    the groups may change. The action then stores nothing and touches nothing of the panel. */
class StoreEditBufAction
{
public:
    /** The panel's record of its open dialog, which a device event cancels (MIDI input thread:
        it reads the flag and the serial, and posts the cancel). Owned by the panel. */
    struct OpenDialog
    {
        SP_StoreAs* dialog = nullptr;          // message thread
        std::atomic<bool> isOpen { false };
        std::atomic<int> serial { 0 };
    };

    /** `panel` is the component whose going ends the action; `sendsProgram127` asks for the
        pedal's program 127 first when a tree patch is edited (every panel but the R4's). */
    StoreEditBufAction (InstController* controller, juce::Component& panel, OpenDialog& openDialog,
                        bool sendsProgram127);

    void run();

private:
    /** Where the edit comes from and where it may go; filled by findGroups. */
    struct Groups
    {
        PatchInfoFromTree* workArea = nullptr;
        int sourceKind = 0;
        bool fromPreset = false;
        PatchSet* source = nullptr;
        PatchSet* destination = nullptr;
        int sourceIndex = 0, destinationIndex = 0;
    };

    /** The work area names the source group; from the preset area the pedal's user area is the
        destination. The last program (from the pedal or a view) is kept within the groups. False
        when there is nothing to store into. */
    bool findGroups (Groups& g) const;
    /** The dialog with the pedal's name, patch name and firmware; true with the slot the user
        chose, false when the dialog was cancelled, refused the copy or the panel went. */
    bool runDialog (const Groups& g, CurrentDataManager& manager, int& chosen);
    /** After the modal loop: the pedal entry and the groups are still the ones the dialog
        showed. */
    bool groupsStillShown (const Groups& g, CurrentDataManager& manager) const;
    /** The edit into the slot (within the group) (the pedal first takes the edit buffer where its mode asks), the
        group's file, then the pedal's memory, the current program and buffer, the views and the
        histories. A failed file write is shown once the store is done; the patch stays stored in
        memory (and on the pedal). */
    void storeIntoSlot (const Groups& g, CurrentDataManager& manager, int slot);
    /** Writes the group's file; the error text for the user, or empty. */
    static juce::String writeGroupFile (PatchSet& group);

    /** The controller's commands by name; nothing is sent without a controller. */
    ControllerCalls calls() const;

    InstController* const controller;
    const juce::Component::SafePointer<juce::Component> panel;
    OpenDialog& openDialog;
    const bool sendsProgram127;
    juce::String patchName;

    JUCE_DECLARE_NON_COPYABLE (StoreEditBufAction)
};
} // namespace T913
