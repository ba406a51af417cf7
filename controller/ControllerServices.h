#pragma once

#include "controller/CurrentNotificationList.h"
#include "controller/DevConnectionListener.h"
#include "base/ProgressWindowListener.h"
#include "platform/MidiPorts.h"
#include "controller/AllMenu.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

// The seams through which the controller builds and reaches the objects that live above the
// core or come with their own parts: the main component, the splash screen, the first-run copy,
// the self-update checker, the device-arrival watch, backup and restore, and the MIDI ports.
// Each may be left empty; the controller then does without (a missing main component makes
// every user-interface command a no-op), so the controller runs headless in tests.
namespace juce
{
class ApplicationCommandTarget;
class Component;
class MenuBarModel;
}

namespace T913
{
class InstController;
class MidiRecvEv;
class PatchData;
class PatchSet;
struct BackupProgressInfo;

/** What the controller asks of its main component. Message thread unless stated. */
class GuiMainInterface : public CurrentNotificationList
{
public:
    /** The window's content; owned by this object. */
    virtual juce::Component& getComponent() = 0;
    virtual juce::MenuBarModel* getMenuBarModel()                  { return nullptr; }
    virtual juce::ApplicationCommandTarget* getCommandTarget()     { return nullptr; }
    /** Adds a hidden child to the window's content (the controller's kAddChildToMain), and takes
        it away again; the child stays its owner's. */
    virtual void addHiddenChild (juce::Component& child) = 0;
    virtual void removeChild (juce::Component& child) = 0;

    /** Refreshes / repaints the areas of the mask (0x08 editor, 0x10 total panel, 0x20 patch view,
        0x40 tree, 0x80 title bar, 0x100 editor tabs, 0xFFFF all). */
    virtual void updateUi (int mask) = 0;
    virtual void repaintUi (int mask) = 0;
    virtual void updateEditorTooltip() {}

    /** The settings' CheckDevices list changed. */
    virtual void setEnabledModels (const juce::Array<int>& checkDevices)  { (void) checkDevices; }

    /** The main menu's texts and enable states for the focused section. */
    virtual AllMenu getMenuStates()                                { return {}; }

    /** Invokes an application command through the main window's command manager. */
    virtual void invokeApplicationCommand (int commandId)          { (void) commandId; }

    /** A received device event; MIDI input thread. The event stays the caller's. */
    virtual void handleMidiEvent (const MidiRecvEv& event)         { (void) event; }

    //==============================================================================
    // What the commands pass on (commands 28 to 156). The defaults do nothing and answer as a
    // main component without that part would: no set, nothing selected, no history.

    /** The patch clipboards of every view, then `kClearClipboard`. */
    virtual void clearClipboards() {}
    virtual void setExternalDragActive (bool active)               { (void) active; }
    /** The edited patch goes back to its group, and to the pedal as well when asked. */
    virtual void writeBackEditBuffer (bool storeOnPedal)           { (void) storeOnPedal; }
    /** The current pedal's user-area set of the tree, or null. */
    virtual PatchSet* getUserAreaPatchSet()                        { return nullptr; }
    virtual bool isDeviceAreaSelected()                            { return false; }
    virtual void setTabToSelect (int currentDataId)                { (void) currentDataId; }
    virtual void selectPatchGroupOf (PatchData* patch)             { (void) patch; }
    virtual void showDeviceUserArea (int a)                        { (void) a; }
    /** The commands that the main component answers itself (101, 110, 111, 120-122, 130-132,
        134-136, 167, 168); -1 for each of them. */
    virtual int handleCommand (int cmd, int a, void* out)          { (void) cmd; (void) a; (void) out; return -1; }
    /** a: 1 show, 0 hide; b: 1 quiet. */
    virtual void setEditorEnabled (int a, int b)                   { (void) a; (void) b; }
    virtual void toggleEditorsMinimised() {}
    virtual void closePatchNameEditor() {}
    virtual bool isSignalPathOn()                                  { return false; }
    virtual void resetEditorCursor() {}

    /** The work-area history of the patch views. */
    virtual void saveWorkAreaState() {}
    virtual void resetWorkAreaHistory() {}
    virtual void undoWorkArea() {}
    virtual void redoWorkArea() {}
    virtual bool canUndoWorkArea()                                 { return false; }
    virtual bool canRedoWorkArea()                                 { return false; }
    virtual void clearWorkAreaHistory() {}
    virtual bool hasWorkAreaHistory()                              { return false; }

    virtual bool isCurrentEditorModified()                         { return false; }
    virtual void setCurrentEditorModified (bool modified)          { (void) modified; }
};

/** The message boxes and dialogs the commands show (commands 53, 117, 118, 139). Each runs
    modally on the message thread and returns when it is closed. */
class ControllerDialogs
{
public:
    virtual ~ControllerDialogs() = default;

    /** A patch holds effects that the pedal's firmware does not know (`kSendEditBuf`). */
    virtual void showCopyPatchTypeError (const juce::String& patchName, juce::uint32 modelFlags) = 0;
    /** A patch does not fit the pedal (`kCheckPatchForDevice`); the label is empty for a patch of no group. */
    virtual void showCopyPatchError (const juce::String& slotLabel, const juce::String& patchName) = 0;
    /** Some patch of a group does not fit the pedal (`kCheckPatchSetForDevice`). */
    virtual void showCopyPatchGroupError() = 0;
    /** The confirmation of a dialog type with its own text and buttons; 1 = OK. */
    virtual int showDialog (int dialogType) = 0;

    /** The pedal did not answer in time ("Dialog/MidiCommunicationError"). */
    virtual void showMidiCommunicationError() {}
    /** The connected pedals changed while the list was read ("Menu/Error/DeviceListUpdate"). */
    virtual void showDeviceListUpdateError() {}
    /** A failed backup or restore: the error's text, already logged. */
    virtual void showTransferError (const juce::String& text)     { (void) text; }
    /** The texts a failed transfer reports ("Dialog/MidiCommunicationError",
        "Dialog/IllegalPatchTypeError"); empty without the localisation. Any thread. */
    virtual juce::String getMidiCommunicationErrorText() const     { return {}; }
    virtual juce::String getIllegalPatchTypeErrorText() const      { return {}; }
    /** True while a message box, dialog or file chooser is open. Any thread. */
    virtual bool isBoxOrChooserOpen() const                        { return false; }
    /** A problem found at start (a damaged settings file, unreadable files of texts), told once
        the start is done. */
    virtual void showStartNote (const juce::String& text)          { (void) text; }
};

/** The splash screen shown while the controller builds the system. */
class StartupSplash
{
public:
    virtual ~StartupSplash() = default;
    /** Shows the splash and keeps the message loop running for a while. */
    virtual void show() = 0;
    virtual void close() = 0;
};

/** The program's own version check and the firmware check of a pedal. */
class SelfUpdateService
{
public:
    virtual ~SelfUpdateService() = default;
    /** Run once at the end of start-up, on the message thread (it may show a dialog). */
    virtual void checkApplicationVersion() = 0;
    /** True while its dialog is shown: received events are dropped meanwhile. Any thread. */
    virtual bool isBusy() const = 0;
    /** Compares a pedal's firmware with the newest one known for the model (`kCheckFirmwareUpdate`). */
    virtual void checkFirmwareVersion (juce::uint32 modelFlags, const juce::String& firmwareVersion)
    {
        (void) modelFlags; (void) firmwareVersion;
    }
};

/** Delivers device-change notices to the listener it was made with until it is deleted. */
class DeviceChangeWatch
{
public:
    virtual ~DeviceChangeWatch() = default;
};

/** Backup and restore of a pedal's memory, as far as the controller sees it. */
class BackupService
{
public:
    virtual ~BackupService() = default;
    /** True while its transfer thread runs: the main component gets no device events then. */
    virtual bool isTransferRunning() const = 0;
    /** Every accepted received event; MIDI input thread. The event stays the caller's. */
    virtual void handleMidiEvent (const MidiRecvEv& event) = 0;

    /** Starts a transfer on the progress thread; true when it started. The request, the set
        and the range are the caller's and must live until the transfer ends. */
    virtual bool startBackup (BackupProgressInfo& request)         { (void) request; return false; }
    virtual bool startRestore (PatchSet& set, int a)               { (void) set; (void) a; return false; }
    /** `count` is the range's number of patches, last - first + 1. */
    virtual bool startRestoreRange (PatchSet& set, int count, int first, int last)
    {
        (void) set; (void) count; (void) first; (void) last;
        return false;
    }
    /** After a restore, until the next transfer starts: the last slot of the run that the pedal
        acknowledged without a gap from the first, or -1 when it acknowledged none. Message
        thread, once the restore returned. */
    virtual int getLastSlotWritten() const                         { return -1; }
};

/** Keeps every update and repaint mask the controller is asked to post, in posting order.
    Any thread. */
class UiMessageRecorder
{
public:
    struct Entry { int kind; int value; };

    void record (int kind, int value)
    {
        const juce::ScopedLock hold (lock);
        entries.push_back ({ kind, value });
    }

    std::vector<Entry> getEntries() const
    {
        const juce::ScopedLock hold (lock);
        return entries;
    }

    /** The values of one kind (0 update, 1 repaint), in order. */
    std::vector<int> getValues (int kind) const
    {
        std::vector<int> values;
        for (auto& e : getEntries())
            if (e.kind == kind)
                values.push_back (e.value);
        return values;
    }

    void clear()
    {
        const juce::ScopedLock hold (lock);
        entries.clear();
    }

private:
    mutable juce::CriticalSection lock;
    std::vector<Entry> entries;
};

/** A problem found at start, told to the user once the start is done. */
struct StartNote
{
    juce::String logLine;    ///< for the error log
    juce::String userText;   ///< for the message box
};

/** What the first-run copy managed. */
struct FirstRunCopyResult
{
    bool settingsFileCopied = true;
    /** False: the PC library folder could not be made, and the program cannot go on. */
    bool libraryFolderMade = true;
};

/** What the controller is built with. */
struct ControllerServices
{
    /** The MIDI ports the device scan opens; not owned, must outlive the controller. Null: no
        ports at all (the scan finds nothing). The program hands in its own (shell/ProgramServices). */
    MidiPortBackend* ports = nullptr;

    std::function<std::unique_ptr<GuiMainInterface> (InstController&)> createMainComponent;
    std::function<std::unique_ptr<StartupSplash>()> createSplash;
    /** The first-run copy; returns when it has finished. Empty: the default copy (the default
        settings file and the PC library folder) on the calling thread. */
    std::function<FirstRunCopyResult()> runFirstRunCopy;
    /** Tells the user that the start stops because the PC library folder (given) could not be
        made; modal, message thread. Empty: nothing is shown (the log line is written anyway). */
    std::function<void (const juce::File& libraryFolder)> showStartStopped;
    /** The problems found before the error log was open (the files of texts): each is logged
        as soon as the log is open and told once the start is done. Empty: none. */
    std::function<std::vector<StartNote>()> earlierStartNotes;
    /** Deletes the shared hover-text window at teardown, after the settings are written. */
    std::function<void()> releaseSharedTooltip;
    /** Open the skin-image cache at its step of the start and close it at its step of the
        teardown. Empty: the controller leaves the cache alone. */
    std::function<void()> openImageCache;
    std::function<void()> closeImageCache;
    std::function<std::unique_ptr<SelfUpdateService> (InstController&)> createSelfUpdate;
    std::function<std::unique_ptr<DeviceChangeWatch> (DevConnectionListener&)> createDeviceWatch;
    std::function<std::unique_ptr<BackupService> (InstController&)> createBackup;
    /** Localised text of a slash-separated key (menu items, the device submenu, progress
        titles). Empty: the controller shows the key's last step. Any thread. */
    std::function<juce::String (const juce::String& key)> textSource;
    /** Without dialogs no box is shown and `kShowDialog` answers 0. */
    std::function<std::unique_ptr<ControllerDialogs>()> createDialogs;
    /** Shows the progress window for a job until the listener is finished (modal, message
        thread); quiet shows nothing. Empty: the caller waits for its worker without a window. */
    std::function<void (bool quiet, const juce::String& title, ProgressWindowListener& job)> runProgressWindow;

    /** Sees every posted update and repaint mask; not owned. */
    UiMessageRecorder* messageRecorder = nullptr;
};
} // namespace T913
