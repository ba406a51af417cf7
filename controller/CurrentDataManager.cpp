#include "controller/CurrentDataManager.h"

#include "controller/ControllerRules.h"
#include "controller/InstController.h"
#include "base/ControllerCommands.h"
#include "base/ModelFamily.h"
#include "core/PatchBitLayout.h"

namespace T913
{
CurrentDataManager::CurrentDataManager (InstController* ownerToUse) : owner (ownerToUse) {}

CurrentDataManager::CurrentDataManager (const CurrentDataManager& other) : owner (other.owner)
{
    const juce::ScopedLock hold (other.listLock);

    for (auto* e : other.entries)
    {
        auto* copy = entries.add (new CurrentData (*e));
        if (e == other.current)
            current = copy;
    }

    enabled = other.enabled;
}

CurrentDataManager& CurrentDataManager::operator= (const CurrentDataManager& other)
{
    if (this == &other)
        return *this;

    const juce::ScopedLock holdOther (other.listLock);
    const juce::ScopedLock hold (listLock);

    for (int i = 0; i < other.entries.size() && i < entries.size(); ++i)
        *entries.getUnchecked (i) = *other.entries.getUnchecked (i);

    enabled = other.enabled;
    current = entries[other.entries.indexOf (other.current)];
    return *this;
}

CurrentDataManager::~CurrentDataManager() = default;

int CurrentDataManager::sendCommand (int cmd, int a, int b)
{
    return owner != nullptr ? owner->command (cmd, a, b, 0, nullptr) : -1;
}

//==============================================================================
int CurrentDataManager::getNumEntries() const              { const juce::ScopedLock hold (listLock); return entries.size(); }
CurrentData* CurrentDataManager::getEntry (int index) const { const juce::ScopedLock hold (listLock); return entries[index]; }
CurrentData* CurrentDataManager::getCurrent() const        { const juce::ScopedLock hold (listLock); return current; }
int CurrentDataManager::indexOfCurrent() const             { const juce::ScopedLock hold (listLock); return entries.indexOf (current); }
int CurrentDataManager::getNumConnections() const          { const juce::ScopedLock hold (listLock); return connections.size(); }
MidiDeviceData* CurrentDataManager::getConnection (int c) const { const juce::ScopedLock hold (listLock); return connections[c]; }
bool CurrentDataManager::isConnectionEnabled (int c) const { const juce::ScopedLock hold (listLock); return enabled[c]; }
int CurrentDataManager::getNumEnabledFlags() const         { const juce::ScopedLock hold (listLock); return enabled.size(); }
int CurrentDataManager::getNextId() const                  { const juce::ScopedLock hold (listLock); return nextId; }

int CurrentDataManager::getCurrentId() const
{
    const juce::ScopedLock hold (listLock);
    return current != nullptr ? current->getId() : 0;
}

int CurrentDataManager::indexOfId (int id) const
{
    const juce::ScopedLock hold (listLock);
    for (int i = 0; i < entries.size(); ++i)
        if (entries.getUnchecked (i)->getId() == id)
            return i;
    return -1;
}

CurrentData* CurrentDataManager::findById (int id) const
{
    const juce::ScopedLock hold (listLock);
    return entries[indexOfId (id)];
}

int CurrentDataManager::indexOfConnection (int c) const
{
    const juce::ScopedLock hold (listLock);
    for (int i = 0; i < entries.size(); ++i)
        if (entries.getUnchecked (i)->getConnectionIndex() == c)
            return i;
    return -1;
}

CurrentData* CurrentDataManager::findByConnection (const MidiDeviceData* connection) const
{
    const juce::ScopedLock hold (listLock);
    const int c = connections.indexOf (const_cast<MidiDeviceData*> (connection));
    return c >= 0 ? entries[indexOfConnection (c)] : nullptr;
}

bool CurrentDataManager::isCurrentConnection (int c) const
{
    const juce::ScopedLock hold (listLock);
    return current != nullptr && current->getConnectionIndex() == c;
}

MidiDeviceData* CurrentDataManager::getCurrentConnection() const
{
    const juce::ScopedLock hold (listLock);
    return current != nullptr ? connections[current->getConnectionIndex()] : nullptr;
}

int CurrentDataManager::indexOfConnectionInput (MidiSourceHandle source) const
{
    const juce::ScopedLock hold (listLock);
    if (source.isNull())
        return -1;

    for (int i = 0; i < connections.size(); ++i)
        if (auto* c = connections.getUnchecked (i))
            if (c->getSource() == source)
                return i;
    return -1;
}

int CurrentDataManager::indexOfOldestOfModel (juce::uint32 mask) const
{
    const juce::ScopedLock hold (listLock);
    int found = -1;
    for (int i = 0; i < entries.size(); ++i)
    {
        auto* e = entries.getUnchecked (i);
        if (shareModel (e->getModelFlags(), mask) && (found < 0 || e->getId() < entries.getUnchecked (found)->getId()))
            found = i;
    }
    return found;
}

int CurrentDataManager::idForModel (juce::uint32 mask, bool askNext) const
{
    const juce::ScopedLock hold (listLock);
    for (auto* e : entries)
        if (shareModel (e->getModelFlags(), mask))
            return e->getId();
    return askNext ? nextId : -1;
}

int CurrentDataManager::firstFreeConnectionOfModel (juce::uint32 mask) const
{
    const juce::ScopedLock hold (listLock);
    for (auto* e : entries)
        if (shareModel (e->getModelFlags(), mask))
            return -1;

    for (int i = 0; i < connections.size(); ++i)
        if (shareModel (getConnectionModelFlags (i), mask))
            return i;
    return -1;
}

bool CurrentDataManager::hasConnectionOfModel (juce::uint32 mask) const
{
    return countConnectionsOfModel (mask) > 0;
}

bool CurrentDataManager::hasEnabledConnectionOfModel (juce::uint32 mask) const
{
    const juce::ScopedLock hold (listLock);
    for (int i = 0; i < connections.size(); ++i)
        if (shareModel (getConnectionModelFlags (i), mask) && enabled[i])
            return true;
    return false;
}

int CurrentDataManager::countConnectionsOfModel (juce::uint32 mask) const
{
    const juce::ScopedLock hold (listLock);
    int count = 0;
    for (int i = 0; i < connections.size(); ++i)
        if (shareModel (getConnectionModelFlags (i), mask))
            ++count;
    return count;
}

juce::uint32 CurrentDataManager::getConnectionModelFlags (int c) const
{
    const juce::ScopedLock hold (listLock);
    auto* connection = connections[c];
    return connection != nullptr ? connection->getModelFlags() : 0u;
}

//==============================================================================
juce::String CurrentDataManager::baseNameOf (juce::uint32 modelFlags) const
{
    juce::String base;
    if (owner != nullptr)
        owner->command (kGetModelLongName, (int) modelFlags, 0, 0, &base);
    else
        modelLongName (modelFlags, base);
    return base;
}

juce::String CurrentDataManager::suffixOf (const CurrentData& entry, const juce::String& base) const
{
    return entry.getName().replace (base, {}).removeCharacters ("()");
}

juce::String CurrentDataManager::makeUniqueName (juce::uint32 modelFlags) const
{
    const juce::String base (baseNameOf (modelFlags));
    juce::StringArray suffixes;
    {
        const juce::ScopedLock hold (listLock);
        // Entries that show the same base name share the numbering, so that the two models of
        // the R6v2 family, which share one name, still get names of their own.
        for (auto* e : entries)
            if (shareModel (e->getModelFlags(), modelFlags) || baseNameOf (e->getModelFlags()) == base)
                suffixes.add (suffixOf (*e, base));
    }

    if (suffixes.isEmpty() && ! hasEnabledConnectionOfModel (modelFlags))
        return base + "(PC)";

    for (int n = 1; n <= 999; ++n)
    {
        bool taken = false;
        for (auto& s : suffixes)
        {
            if (n == 1 && s == "PC")
                return base;
            if ((n == 1 && s.isEmpty()) || (n >= 2 && s == juce::String (n)))
                taken = true;
        }

        if (! taken)
            return n == 1 ? base : base + "(" + juce::String (n) + ")";
    }

    return base;
}

bool CurrentDataManager::isPcSuffix (const CurrentData& entry, juce::uint32 modelFlags) const
{
    return suffixOf (entry, baseNameOf (modelFlags)) == "PC";
}

void CurrentDataManager::addDevice (int kind, juce::uint32 modelFlags, int connectionIndex)
{
    const juce::String name (makeUniqueName (modelFlags));

    // A pedal that connects replaces the PC entry of its model.
    if (name == baseNameOf (modelFlags) && countConnectionsOfModel (modelFlags) == 1)
        removeAllOfModel (modelFlags);

    auto entry = std::make_unique<CurrentData>();
    if (hasNoGlobalSettings (modelFlags))
        entry->setGlobalFlag (false);

    const int modelId = modelIdOfFlags (modelFlags);
    entry->getEditBuf()->setGridSize (gridModulesOfModelId (modelId), gridParamsOfModelId (modelId));
    entry->setModelFlags (modelFlags);
    entry->setName (name);
    const bool isPcEntry = isPcSuffix (*entry, modelFlags);
    entry->setConnectionIndex (isPcEntry ? -1 : connectionIndex);
    entry->setPatchNumber (0);
    entry->setBank (0);

    int index;
    {
        const juce::ScopedLock hold (listLock);
        entry->setId (nextId);
        index = entries.size();
        entries.add (entry.release());
    }

    // Only a bound connection that is switched on gets its input started; a PC entry never does.
    if (! isPcEntry && isConnectionEnabled (connectionIndex))
        setConnectionInputRunning (connectionIndex, true);

    select (index);
    {
        const juce::ScopedLock hold (listLock);
        ++nextId;
    }
    sendCommand (kNotifyAdded, kind);
}

bool CurrentDataManager::select (int index)
{
    int c;
    {
        const juce::ScopedLock hold (listLock);
        if (! juce::isPositiveAndBelow (index, entries.size()))
            return false;

        current = entries.getUnchecked (index);
        c = current->getConnectionIndex();
    }

    // Outside the lock: connecting waits for the pedal's identity reply.
    if (owner != nullptr)
    {
        if (c != -1)
            owner->connectToDevice (c);
        else
            owner->releaseMidiOutput();
    }
    return true;
}

bool CurrentDataManager::selectAndNotify (int index, int kind)
{
    const bool selected = select (index);
    sendCommand (kNotifyCurrentChanged, kind);
    return selected;
}

bool CurrentDataManager::selectById (int id, int kind)
{
    return selectAndNotify (indexOfId (id), kind);
}

int CurrentDataManager::deleteEntry (CurrentData* entry)
{
    const juce::ScopedLock hold (listLock);
    const int id = entry->getId();
    if (current == entry)
        current = nullptr;
    entries.removeObject (entry);
    return id;
}

void CurrentDataManager::removeCurrentDevice (int kind, int rebind, bool stopInput)
{
    auto* entry = getCurrent();
    if (entry == nullptr)
        return;

    if (stopInput)
        setConnectionInputRunning (entry->getConnectionIndex(), false);

    if (rebind != -1)
    {
        if (owner != nullptr)
            owner->releaseMidiOutput();
        assignConnections();
    }

    const int id = deleteEntry (entry);
    if (getNumEntries() > 0)
        select (0);

    sendCommand (kNotifyRemoved, kind, id);
}

void CurrentDataManager::removeAt (int index, int kind, int rebind, bool stopInput)
{
    auto* entry = getEntry (index);
    if (entry == nullptr)
        return;

    if (stopInput)
        setConnectionInputRunning (entry->getConnectionIndex(), false);

    if (rebind != -1)
        assignConnections();

    const int id = deleteEntry (entry);
    sendCommand (kNotifyRemovedAt, kind, id);
}

void CurrentDataManager::removeDeviceOfConnection (int c, int kind, int rebind, bool stopInput)
{
    removeAt (indexOfConnection (c), kind, rebind, stopInput);
}

void CurrentDataManager::removeByConnection (int c)
{
    if (isCurrentConnection (c))
        removeCurrentDevice (0, -1, true);
    else
        removeDeviceOfConnection (c, 0, -1, true);
}

void CurrentDataManager::removeAll()
{
    while (getNumEntries() > 0)
        removeCurrentDevice (0, -1, true);
}

void CurrentDataManager::removeAllOfModel (juce::uint32 mask)
{
    for (int i = 0; i < getNumEntries();)
    {
        auto* entry = getEntry (i);
        if (! shareModel (entry->getModelFlags(), mask))
        {
            ++i;
            continue;
        }

        if (entry == getCurrent())
            removeCurrentDevice (0, -1, true);
        else
            removeAt (i, 0, -1, true);
    }
}

void CurrentDataManager::assignConnections()
{
    const juce::ScopedLock hold (listLock);
    juce::Array<bool> taken;
    taken.insertMultiple (0, false, connections.size());

    for (auto* e : entries)
    {
        int found = -1;
        for (int i = 0; i < connections.size(); ++i)
            if (! taken[i] && shareModel (getConnectionModelFlags (i), e->getModelFlags()))
            {
                found = i;
                taken.set (i, true);
                break;
            }
        e->setConnectionIndex (found);
    }
}

void CurrentDataManager::setModelEnabled (juce::uint32 mask, bool enable)
{
    for (int i = 0; i < getNumEnabledFlags(); ++i)
    {
        if (! shareModel (getConnectionModelFlags (i), mask))
            continue;

        setConnectionEnabled (i, enable);
        if (enable)
            addDevice (0, mask, i);
        else
            removeByConnection (i);
    }
}

void CurrentDataManager::setConnectionInputRunning (int c, bool running)
{
    auto* connection = getConnection (c);
    if (connection == nullptr || connection->getInput() == nullptr)
        return;

    // Outside the lock: a stop waits for an input callback in progress.
    if (running)
        connection->getInput()->start();
    else
        connection->getInput()->stop();
}

void CurrentDataManager::reconnectCurrent()
{
    auto* entry = getCurrent();
    if (entry != nullptr && owner != nullptr)
        owner->connectToDevice (entry->getConnectionIndex());
}

//==============================================================================
void CurrentDataManager::clearConnections()
{
    const juce::ScopedLock hold (listLock);
    connections.clear();
}

void CurrentDataManager::addConnection (MidiDeviceData* connection)
{
    const juce::ScopedLock hold (listLock);
    connections.add (connection);
}

void CurrentDataManager::sortConnectionsByModel()
{
    const juce::ScopedLock hold (listLock);
    T913::sortConnectionsByModel (connections);
}

void CurrentDataManager::appendEnabledForEveryConnection()
{
    const juce::ScopedLock hold (listLock);
    for (int i = 0; i < connections.size(); ++i)
        enabled.add (true);
}

void CurrentDataManager::appendEnabled (bool value)
{
    const juce::ScopedLock hold (listLock);
    enabled.add (value);
}

void CurrentDataManager::removeEnabledAt (int c)
{
    const juce::ScopedLock hold (listLock);
    enabled.remove (c);
}

void CurrentDataManager::clearEnabled()
{
    const juce::ScopedLock hold (listLock);
    enabled.clear();
}

void CurrentDataManager::setConnectionEnabled (int c, bool value)
{
    const juce::ScopedLock hold (listLock);
    if (juce::isPositiveAndBelow (c, enabled.size()))
        enabled.set (c, value);
}

bool CurrentDataManager::getCurrentGlobalFlag() const
{
    const juce::ScopedLock hold (listLock);
    return current != nullptr && current->getGlobalFlag();
}

void CurrentDataManager::setCurrentGlobalFlag (bool value)
{
    const juce::ScopedLock hold (listLock);
    if (current != nullptr)
        current->setGlobalFlag (value);
}

int CurrentDataManager::getFocusSection() const        { const juce::ScopedLock hold (listLock); return focusSection; }
void CurrentDataManager::setFocusSection (int section) { const juce::ScopedLock hold (listLock); focusSection = section; }
} // namespace T913
