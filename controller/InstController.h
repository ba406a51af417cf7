#pragma once

#include "controller/CommandRoutes.h"
#include "controller/ControllerServices.h"
#include "controller/CurrentDataManager.h"
#include "controller/DevConnectionListener.h"
#include "controller/InstContMessages.h"
#include "controller/MainWindowController.h"
#include "controller/MidiConnectManager.h"
#include "base/AppSetting.h"
#include "core/Memento.h"
#include "core/MidiMain.h"
#include "core/PatchData.h"
#include "core/PatchInfoFromTree.h"
#include "libraryfolders/DirectoryManagerFactory.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <vector>

namespace T913
{
/** The centre of the editor process. Created once by the main window with the command line, it
    builds every top-level object in a fixed order (settings, error log, catalogues, library
    roots, MIDI link, device scan, current-device data, main component), executes the numbered
    commands, posts user-interface messages to itself and handles them on the message thread,
    receives device events on the MIDI input threads, and on its way out returns each pedal to
    its own patch and out of editor mode.

    Construction, destruction, commands and messages run on the message thread; the
    MidiMainListener operations run on MIDI input threads. */
class InstController : public juce::MessageListener,
                       public DevConnectionListener,
                       public MidiMainListener,
                       private juce::Timer,
                       public MainWindowController,
                       public MementoOriginator<CurrentDataManager>
{
public:
    InstController (const juce::String& commandLine, ControllerServices services);
    ~InstController() override;

    //==============================================================================
    /** The numbered command entry: 0 outside 1..169, -1 unless the command answers otherwise. */
    int command (int cmd, int a, int b, int c, void* out) override;
    int simpleCommand (int cmd)                          { return command (cmd, 0, 0, 0, nullptr); }
    /** The routing row of a command number: its name, what it needs, its answer without that
        and its handler; null outside 1..169. Any thread. */
    static const CommandRoute* findCommandRoute (int cmd) noexcept;

    juce::Component* getMainComponent() override;
    juce::MenuBarModel* getMenuBarModel() override;
    juce::ApplicationCommandTarget* getCommandTarget() override;

    //==============================================================================
    /** Any thread: takes the message over and posts it to this controller (mode 1 only; any
        other mode deletes it undelivered). */
    void postUiMessage (InstContMesBase* message);
    void postUpdate (int mask)                           { postUiMessage (new InstContUpdateUI (mask)); }
    void postRepaint (int mask)                          { postUiMessage (new InstContRepaintUI (mask)); }

    /** Message thread: routes a controller message to the main component by its kind. */
    void handleMessage (const juce::Message& message) override;

    //==============================================================================
    // MidiMainListener: MIDI input threads.
    void handleMidiEvent (std::unique_ptr<MidiRecvEv> event) override;
    bool acceptFromOtherDevice (std::unique_ptr<MidiRecvFromNotCurrent> event) override;
    void handleStoreFromOtherDevice (std::unique_ptr<MidiRecvEv> event) override;
    bool getSenderModelFlags (std::unique_ptr<MidiRecvEv> event, juce::uint32& modelFlags) override;
    void handleForeignPatchSize (juce::uint32 modelFlags, int sizeFlags) override;
    void handleParamFromOtherDevice (std::unique_ptr<MidiRecvPrmChg> event) override;

    /** DevConnectionListener: marks a rescan as pending. */
    void deviceChanged() override;

    //==============================================================================
    // The device-edit history's originator (commands 2, 3, 8, 36, 151, 152; Edit menu). Run
    // inside the history's lock on the caller's thread.

    /** A copy of the current-device data, each entry under its edit buffer's and its own lock;
        null without a current entry. */
    std::unique_ptr<CurrentDataManager> createMemento() override;
    /** The snapshot's entries are assigned to the live entries at the same indices. */
    void setMemento (std::unique_ptr<CurrentDataManager> snapshot) override;
    bool isSameState (const CurrentDataManager& snapshot) override;

    /** Undo and redo of the Edit menu while the editor has the focus. */
    void undoDeviceEdit()                                      { deviceHistory.undo(); }
    void redoDeviceEdit()                                      { deviceHistory.redo(); }
    bool canRedoDeviceEdit() const noexcept                    { return deviceHistory.canRedo(); }
    MementoCareTaker<CurrentDataManager>& getDeviceHistory() noexcept { return deviceHistory; }

    //==============================================================================
    // Device operations; message thread.

    /** Selects connection c's output in MidiMain and puts the pedal into editor mode (after an
        identity request). Nothing for an index outside the connection list. */
    void connectToDevice (int c);
    void releaseMidiOutput();
    /** Bank 0 / program 0 and editor mode off for connection c's pedal; the output is released. */
    void releaseDevice (int c);
    /** `kCloseDevice`: switches the entry's connection off, releases its pedal and removes the entry;
        nothing for an index outside the list. */
    void closeDeviceAt (int index);
    /** Output released, ports scanned, each connection's input started or stopped by its flag.
        A pedal found again (same model and port names) keeps its flag; a new one is switched on. */
    void rescanPorts();
    void syncConnectionInputs();
    /** The enable rule of the device menus: mode 0 with a settings index (0..7), mode 1 with a
        connection index. */
    void applyDeviceCheck (int index, int mode, bool enabled);
    /** applyDeviceCheck, then the inputs follow their flags and the main component is told. */
    void applyDeviceEnable (int index, int mode, bool enabled);
    /** The Display menu's model-family check of model m at position k of its list. */
    void toggleModelCheck (juce::uint32 modelFlags, int position);
    /** The focused section's menu states are copied into the current-data manager. */
    void updateMenuStates();
    /** Invokes the application command of the model's family check; nothing without a main
        component. */
    void invokeModelCheckCommand (juce::uint32 modelFlags);

    //==============================================================================
    // Pedals plugged in and out (InstControllerRescan.cpp); message thread.

    /** Rescans until the number of pedals changes by at most one and adds or removes the entry
        of the pedal that came or went. The first scan runs at once; while the count differs by
        more than one, the next scan follows rescanRetryMs later on a timer (the message loop runs
        meanwhile and the controller answers busy), and the list follows as soon as two scans in a
        row find the same pedals: the pedals that went are removed one by one when every pedal
        left was there before and each is told apart by its model; otherwise the device list is
        rebuilt. Scans that never agree rebuild it at the time limit, with the MIDI error. The periodic timer is stopped meanwhile. Nothing while a rescan runs. */
    void rescanDevicesUntilStable();
    bool isRescanRunning() const noexcept                      { return rescanRunning.load(); }
    /** The Device menu's disconnect: after the confirmation, every pedal is switched off,
        released and its entry removed. False when the pedals changed under it (the list is
        rebuilt then); true otherwise, also when the confirmation is declined. */
    bool disconnectDevices();
    /** Every entry removed and one added, switched on, per connection in list order. */
    void rebuildDeviceList();
    void showDeviceListUpdateErrorAndRebuild();

    //==============================================================================
    MidiMain* getMidiMain() const noexcept                     { return midiMain.get(); }
    CurrentDataManager* getCurrentDataManager() const noexcept { return currentDataManager.get(); }
    MidiConnectManager* getMidiConnectManager() const noexcept { return midiConnectManager.get(); }
    GuiMainInterface* getGuiMain() const noexcept              { return guiMainView.load(); }
    AppSetting& getAppSetting() noexcept                       { return appSetting; }
    DirectoryManagerFactory& getDirectories() noexcept         { return directories; }
    const juce::String& getCommandLine() const noexcept        { return commandLine; }
    PatchInfoFromTree& getWorkArea() noexcept                  { return workArea; }
    juce::OwnedArray<PatchData>& getClipboard() noexcept       { return clipboard; }

    /** True while backup or restore runs its transfer. */
    bool isBackupRunning() const                               { return backup != nullptr && backup->isTransferRunning(); }
    /** Backup and restore, or null. */
    BackupService* getBackup() const noexcept                  { return backup.get(); }
    /** The message boxes of the services, or null. */
    ControllerDialogs* getDialogs() const noexcept             { return dialogs.get(); }
    /** The text of a key through the services, or the key's last step without them. Any thread. */
    juce::String localisedText (const juce::String& key) const;
    /** Shows the services' progress window until the job has finished (message thread); false,
        with nothing shown, when there is none. */
    bool runProgressWindow (const juce::String& title, ProgressWindowListener& job)
    {
        if (! services.runProgressWindow)
            return false;
        services.runProgressWindow (false, title, job);
        return true;
    }

    bool isDeviceChangePending() const noexcept                { return deviceChangePending.load(); }
    bool isTimerRunning() const noexcept                       { return juce::Timer::isTimerRunning(); }

    /** "Tweak&Pass.xml" in the settings folder. */
    static juce::File getSettingsFile();

    juce::CriticalSection dataLock;
    juce::CriticalSection selectionLock;
    /** Auto-reset; MidiMain signals it on identity and mode-word replies. */
    juce::WaitableEvent deviceReplyEvent;
    juce::WaitableEvent transferDoneEvent;

    /** True when the start stopped because the PC library folder could not be made: nothing
        past the error log was built. */
    bool hasStartStopped() const noexcept                     { return startStopped; }

private:
    /** The mode-word poll of the current pedal, and the pending device change once the notices
        have been quiet long enough and no box is open. */
    void timerCallback() override;

    /** A connection's enabled flag with what tells its pedal apart across a rescan. */
    struct PedalEnabledFlag
    {
        juce::uint32 modelFlags;
        juce::String output, input;
        bool enabled;
    };
    std::vector<PedalEnabledFlag> captureEnabledFlags() const;
    void restoreEnabledFlags (const std::vector<PedalEnabledFlag>& flags);
    std::vector<juce::uint32> connectionModelFlags() const;
    bool isSelfUpdateBusy() const;

    /** What a rescan keeps between its scans (InstControllerRescan.cpp). */
    struct Rescan
    {
        std::vector<juce::uint32> old, oldSorted;
        /** The sorted model flags of the last scan that found a count more than one away. */
        std::vector<juce::uint32> lastUnsettled;
        bool hasLastUnsettled = false;
        juce::uint32 startMs = 0;
    };
    /** The next scan of the rescan in progress, or its end at the time limit. */
    void continueRescan();
    /** Adds or removes the entry of the pedal that came or went (d within -1..1), or rebuilds
        the list; then the periodic timer runs again. */
    void finishRescan (const Rescan& state, const std::vector<juce::uint32>& now, bool timedOut);
    /** Removes the entries of the pedals that went from the given connections of the list
        before the scan, and assigns the others to the new list. */
    void removeEntriesOfConnections (const std::vector<int>& gone);

    /** The pauses between the scans of a rescan. */
    class RescanTimer : public juce::Timer
    {
    public:
        explicit RescanTimer (InstController& c) : controller (c) {}
        void timerCallback() override   { stopTimer(); controller.continueRescan(); }

    private:
        InstController& controller;
    };

    void loadCatalogues();
    void readSettingsFile (bool legacyFolderMoved);
    /** The PC library folder could not be made: logged, shown, and the program quits. */
    void stopStart();
    void createConnections();
    void releaseAllDevicesAtExit();
    /** Selects connection c's output in MidiMain; the connection, or null when there is none. */
    MidiDeviceData* selectOutputOf (int c);

    int selectDevice (int kind, juce::uint32 modelMask, int id);
    int closeOfflineDevice (CurrentData* entry);
    int setCurrentPatchNumber (int patchNumber, bool skipCC75Step);
    int sendEditBufToPedal (int modelFilter, bool skipFirmwareCheck, const EditBuf* editBuf);
    /** Shows the firmware refusal of `kSendEditBuf` (on the message thread) and parks the pedal on
        program 127; received events are dropped until the box is closed. Any thread. */
    void refuseEditBuf (const juce::String& patchName, juce::uint32 modelFlags);
    /** MIDI input thread, a received edit buffer stored: when the pedal was asked for it, the
        message thread hears of it (the save point of the edit that asked gets it). */
    void answerEditBufRequest();
    int checkPatchForDevice (juce::uint32 modelFlags, bool quiet, PatchData* patch);
    int checkPatchSetForDevice (juce::uint32 modelFlags, PatchSet* set);
    int getDeviceFirmwareById (int id, juce::String* out);
    void copyToClipboard (const juce::Array<PatchData*>* patches);
    /** The current's model flags include MidiMain's model. */
    bool currentMatchesSelectedDevice() const;
    juce::String firmwareOfMidiMain() const;

    bool isFromKnownDevice (const MidiRecvEv& event) const;
    /** The entry of a connected pedal other than the current one that sent from `source`.
        Caller holds the list lock. */
    CurrentData* findOtherSender (MidiSourceHandle source) const;
    void forwardEvent (const MidiRecvEv& event);
    /** The entry's bank and patch number after a program change; false (the event is dropped)
        when they name no place of the entry's model. Caller holds the list lock. */
    bool applyProgramChange (MidiRechPatchChg& event, CurrentData& entry);
    /** A store or swap report into the entry's bank and patch number; false when its slot or
        bank names no place of the entry's model. Caller holds the list lock. */
    bool applyStoreSwap (const MidiRecvEv& event, CurrentData* entry);

    ControllerServices services;
    std::unique_ptr<MidiPortBackend> ownedPorts;
    MidiPortBackend* ports = nullptr;
    std::unique_ptr<juce::Logger> logger;
    std::unique_ptr<StartupSplash> splash;
    bool startStopped = false;
    /** The settings file was damaged and could not be moved aside: it is not written at exit. */
    bool damagedSettingsLeftInPlace = false;
    /** What the user is told once the start is done (StartNote). */
    juce::StringArray startNotes;

    std::unique_ptr<GuiMainInterface> guiMain;
    std::atomic<GuiMainInterface*> guiMainView { nullptr };   // read on MIDI input threads
    std::unique_ptr<MidiMain> midiMain;
    std::unique_ptr<CurrentDataManager> currentDataManager;
    MementoCareTaker<CurrentDataManager> deviceHistory { this };
    /** Save points taken (commands 2 and 36), and their count when the pedal was last asked for
        its edit buffer (-1 when no answer is awaited): an answer to the request of an edit that
        has its save point belongs to that point. */
    std::atomic<int> savePointCount { 0 };
    std::atomic<int> savePointsAtEditBufRequest { -1 };
    PatchInfoFromTree workArea;
    juce::OwnedArray<PatchData> clipboard;
    std::unique_ptr<ControllerDialogs> dialogs;
    std::unique_ptr<MidiConnectManager> midiConnectManager;
    AppSetting appSetting;
    std::unique_ptr<DeviceChangeWatch> deviceWatch;
    DirectoryManagerFactory directories;
    std::unique_ptr<BackupService> backup;
    juce::String commandLine;

    std::atomic<bool> uiBusy { false };
    std::atomic<bool> deviceChangePending { false };
    juce::Time deviceChangeTime;
    std::atomic<bool> suppressDeviceChange { false };
    std::unique_ptr<Rescan> rescan;                 // message thread
    std::atomic<bool> rescanRunning { false };      // the busy answer (command 107)
    RescanTimer rescanTimer { *this };
    std::unique_ptr<SelfUpdateService> selfUpdate;
    std::atomic<SelfUpdateService*> selfUpdateView { nullptr };  // read on MIDI input threads
    std::atomic<int> changeKind { 0 };
    std::atomic<bool> identityReplied { false };
    /** Non-zero while `kSendEditBuf` shows its type error: received events are dropped. */
    std::atomic<int> sendBlockDepth { 0 };
    std::atomic<bool> editBufReloadPending { false };
    std::atomic<bool> focusLocked { false };
    std::atomic<bool> lastStoreNamedCurrent { false };
    std::atomic<bool> midiEventsEnabled { true };
    std::atomic<bool> wrongPatchType { false };
    std::atomic<int> lastProgram { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstController)
};
} // namespace T913
