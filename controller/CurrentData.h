#pragma once

#include "core/EditBuf.h"

#include <juce_core/juce_core.h>

namespace T913
{
/** One pedal the editor works with: its edit buffer, model, display name, the connection it is
    reached through (-1 for an entry that exists only on the PC), current bank and patch and a few
    state flags.

    Read by the MIDI input thread and the user interface: every getter and setter takes `lock` for
    its single access. Writers that replace the edit buffer take the EditBuf's own lock first,
    then this one (inside setEditBuf). Copies (undo snapshots) and assignments (their restore)
    take the same two locks in the same order, so a snapshot never holds half of an edit; a copy
    gets locks of its own. */
class CurrentData
{
public:
    CurrentData();
    CurrentData (const CurrentData& other);
    CurrentData& operator= (const CurrentData& other);
    virtual ~CurrentData();

    EditBuf copyEditBuf() const;
    /** The address of the buffer; callers use it under the EditBuf's own lock where they need one. */
    EditBuf* getEditBuf();
    void setEditBuf (const EditBuf& source);

    juce::uint32 getModelFlags() const;
    void setModelFlags (juce::uint32 flags);
    juce::String getName() const;
    void setName (const juce::String& newName);
    int getConnectionIndex() const;
    void setConnectionIndex (int index);
    int getPatchNumber() const;
    void setPatchNumber (int number);
    int getBank() const;
    void setBank (int newBank);
    int getId() const;
    void setId (int newId);
    bool isEdited() const;
    void setEdited (bool);
    bool needsRefresh() const;
    void setNeedsRefresh (bool);
    bool isChangedByDevice() const;
    void setChangedByDevice (bool);
    bool getGlobalFlag() const;
    void setGlobalFlag (bool);

private:
    void copyFieldsFrom (const CurrentData& other);

    EditBuf editBuf;
    juce::uint32 modelFlags = 0;
    juce::String name;
    int connectionIndex = -1;
    int patchNumber = 0;
    int bank = 0;
    int id = 0;
    bool edited = false;
    bool refreshNeeded = false;
    bool changedByDevice = false;
    mutable juce::CriticalSection lock;
    bool globalFlag = true;

    JUCE_LEAK_DETECTOR (CurrentData)
};
} // namespace T913
