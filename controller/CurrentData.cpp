#include "controller/CurrentData.h"

namespace T913
{
CurrentData::CurrentData() = default;
CurrentData::~CurrentData() = default;

CurrentData::CurrentData (const CurrentData& other)
{
    // The edit buffer's lock before the entry's, as every writer takes them.
    const juce::ScopedLock holdBuffer (other.editBuf.lock);
    const juce::ScopedLock hold (other.lock);
    copyFieldsFrom (other);
}

CurrentData& CurrentData::operator= (const CurrentData& other)
{
    if (this == &other)
        return *this;

    // Never two entries' locks at once: the source is copied under its own locks first.
    const CurrentData source (other);
    const juce::ScopedLock holdBuffer (editBuf.lock);
    const juce::ScopedLock hold (lock);
    copyFieldsFrom (source);
    return *this;
}

void CurrentData::copyFieldsFrom (const CurrentData& other)
{
    editBuf = other.editBuf;
    modelFlags = other.modelFlags;
    name = other.name;
    connectionIndex = other.connectionIndex;
    patchNumber = other.patchNumber;
    bank = other.bank;
    id = other.id;
    edited = other.edited;
    refreshNeeded = other.refreshNeeded;
    changedByDevice = other.changedByDevice;
    globalFlag = other.globalFlag;
}

EditBuf CurrentData::copyEditBuf() const
{
    const juce::ScopedLock hold (lock);
    return editBuf;
}

EditBuf* CurrentData::getEditBuf()
{
    const juce::ScopedLock hold (lock);
    return &editBuf;
}

void CurrentData::setEditBuf (const EditBuf& source)
{
    const juce::ScopedLock hold (lock);
    editBuf = source;
}

#define TP_CURRENT_DATA_FIELD(Type, getter, setter, field) \
    Type CurrentData::getter() const    { const juce::ScopedLock hold (lock); return field; } \
    void CurrentData::setter (Type v)   { const juce::ScopedLock hold (lock); field = v; }

TP_CURRENT_DATA_FIELD (juce::uint32, getModelFlags, setModelFlags, modelFlags)
TP_CURRENT_DATA_FIELD (int, getConnectionIndex, setConnectionIndex, connectionIndex)
TP_CURRENT_DATA_FIELD (int, getPatchNumber, setPatchNumber, patchNumber)
TP_CURRENT_DATA_FIELD (int, getBank, setBank, bank)
TP_CURRENT_DATA_FIELD (int, getId, setId, id)
TP_CURRENT_DATA_FIELD (bool, isEdited, setEdited, edited)
TP_CURRENT_DATA_FIELD (bool, needsRefresh, setNeedsRefresh, refreshNeeded)
TP_CURRENT_DATA_FIELD (bool, isChangedByDevice, setChangedByDevice, changedByDevice)
TP_CURRENT_DATA_FIELD (bool, getGlobalFlag, setGlobalFlag, globalFlag)

#undef TP_CURRENT_DATA_FIELD

juce::String CurrentData::getName() const
{
    const juce::ScopedLock hold (lock);
    return name;
}

void CurrentData::setName (const juce::String& newName)
{
    const juce::ScopedLock hold (lock);
    name = newName;
}
} // namespace T913
