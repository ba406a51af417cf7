#pragma once

#include "controller/CurrentData.h"
#include "core/MidiMain.h"
#include "controller/AllMenu.h"

#include <juce_core/juce_core.h>

namespace T913
{
class InstController;

/** The pedals the editor works with: one CurrentData per entry in order of addition, the current
    one, the connections of the device scan (not owned) with one enabled flag each, and the
    focused section of the main window.

    Threads: the lists change on the message thread only; the MIDI input thread reads them for
    every received event. Both sides hold `getListLock()` while they touch the lists or use an
    entry they found there, and only for that: the lock is never held across a device scan, an
    identity wait or the start or stop of an input (a stop waits for an input callback that may be
    waiting for this lock). */
class CurrentDataManager
{
public:
    explicit CurrentDataManager (InstController* owner);
    /** An undo snapshot: the entries, the enabled flags and the position of the current entry. */
    CurrentDataManager (const CurrentDataManager& other);
    /** Restores a snapshot into the live entries at the same indices (see the class comment of
        the device-edit history); the live list keeps its length and its connections. */
    CurrentDataManager& operator= (const CurrentDataManager& other);
    virtual ~CurrentDataManager();

    juce::CriticalSection& getListLock() const noexcept     { return listLock; }

    //==============================================================================
    // Queries; caller's thread.
    int getNumEntries() const;
    CurrentData* getEntry (int index) const;
    CurrentData* getCurrent() const;
    int indexOfCurrent() const;
    int getCurrentId() const;
    int indexOfId (int id) const;
    CurrentData* findById (int id) const;
    /** The entry bound to connection index c; -1 when none. */
    int indexOfConnection (int c) const;
    CurrentData* findByConnection (const MidiDeviceData* connection) const;
    bool isCurrentConnection (int c) const;
    MidiDeviceData* getCurrentConnection() const;
    /** The connection whose input is the source; -1 when none. */
    int indexOfConnectionInput (MidiSourceHandle source) const;
    int indexOfOldestOfModel (juce::uint32 mask) const;
    int idForModel (juce::uint32 mask, bool askNext) const;
    int firstFreeConnectionOfModel (juce::uint32 mask) const;
    bool hasConnectionOfModel (juce::uint32 mask) const;
    bool hasEnabledConnectionOfModel (juce::uint32 mask) const;
    int countConnectionsOfModel (juce::uint32 mask) const;
    juce::uint32 getConnectionModelFlags (int c) const;
    int getNumConnections() const;
    MidiDeviceData* getConnection (int c) const;
    bool isConnectionEnabled (int c) const;
    int getNumEnabledFlags() const;
    int getNextId() const;

    /** The display name a new entry of the model gets: the long model name, numbered "(2)",
        "(3)" ... after the first, or with "(PC)" when no enabled connection of the model exists. */
    juce::String makeUniqueName (juce::uint32 modelFlags) const;

    //==============================================================================
    // Changes; message thread.
    void addDevice (int kind, juce::uint32 modelFlags, int connectionIndex);
    bool select (int index);
    bool selectAndNotify (int index, int kind);
    bool selectById (int id, int kind);
    void removeCurrentDevice (int kind, int rebind, bool stopInput);
    void removeAt (int index, int kind, int rebind, bool stopInput);
    void removeDeviceOfConnection (int c, int kind, int rebind, bool stopInput);
    void removeByConnection (int c);
    void removeAll();
    void removeAllOfModel (juce::uint32 mask);
    void assignConnections();
    void setModelEnabled (juce::uint32 mask, bool enabled);
    /** Starts or stops the input of connection c; nothing for an index outside the list. */
    void setConnectionInputRunning (int c, bool running);
    void reconnectCurrent();

    /** The connection list, filled by the device scan. */
    void clearConnections();
    void addConnection (MidiDeviceData* connection);
    void sortConnectionsByModel();

    /** The enabled flags. */
    void appendEnabledForEveryConnection();
    void appendEnabled (bool enabled);
    void removeEnabledAt (int c);
    void clearEnabled();
    void setConnectionEnabled (int c, bool enabled);

    /** The current entry's global flag: false without a current; setting is ignored then. */
    bool getCurrentGlobalFlag() const;
    void setCurrentGlobalFlag (bool value);

    int getFocusSection() const;
    void setFocusSection (int section);

    /** The main menu's texts and enable states last asked of the focused section. Message thread. */
    AllMenu& getMenuStates() noexcept                       { return menuStates; }

private:
    bool isPcSuffix (const CurrentData& entry, juce::uint32 modelFlags) const;
    juce::String suffixOf (const CurrentData& entry, const juce::String& base) const;
    juce::String baseNameOf (juce::uint32 modelFlags) const;
    /** Removes and deletes the entry; current := null when it was current. */
    int deleteEntry (CurrentData* entry);
    int sendCommand (int cmd, int a = 0, int b = 0);

    InstController* owner;
    int nextId = 0;
    CurrentData* current = nullptr;
    juce::OwnedArray<CurrentData> entries;
    juce::Array<MidiDeviceData*> connections;
    juce::Array<bool> enabled;
    int focusSection = 4;
    AllMenu menuStates;
    mutable juce::CriticalSection listLock;

    JUCE_LEAK_DETECTOR (CurrentDataManager)
};
} // namespace T913
