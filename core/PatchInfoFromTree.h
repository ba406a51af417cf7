#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
class PatchSet;

/** The work area: which patch group the patch views show and where it comes from. One record
    lives inside the controller for its whole life; the library tree fills it when the user
    selects something, the patch views, the editor and the main component read it.

    Threads: written on the message thread; read there and, by the write-back path and the
    editors, on the MIDI input thread. Every writer holds `lock` (re-entrant) while it writes,
    the library tree for its whole update. Readers read the fields directly and take the lock only
    where they need several fields as one.

    The fields carry the library tree's own meanings; the accessors below give them the names the
    patch views read them by.
*/
class PatchInfoFromTree
{
public:
    /** What `sourceKind` holds. */
    enum SourceKind
    {
        kPedalArea = 0,        // user or preset area of a connected pedal
        kPcGroupFile = 1,      // patch-group file of the PC library
        kOnlineSet = 2,        // set of the online library (or a Temporary file)
        kSearchResult = 3,
        kNothingSelected = 4
    };

    PatchInfoFromTree() = default;
    virtual ~PatchInfoFromTree() = default;

    /** Shows a group (or none) of a kind: source set, fallback key 0 and kind, written under the
        lock. Posting the rebuild of the patch views is the caller's part. */
    void setSource (int kind, PatchSet* set);

    /** True for every kind but a pedal area: the pedal is then parked on program 127. */
    bool isOffPedalSource() const noexcept          { return sourceKind != kPedalArea; }

    /** Whether the editor is shown for this work area: a pedal area or a PC group file with a
        group; hidden for every other kind and without a group. */
    bool showsEditor() const noexcept;

    //==============================================================================
    // The names the patch views read the fields by.
    PatchSet* getPatchSet() const noexcept          { return sourceSet; }
    /** The tree's handle of the patch list used when no group is shown (the tree leaves that
        list empty). */
    int getPatchList() const noexcept               { return fallbackKey; }
    int getSourceKind() const noexcept              { return sourceKind; }
    int getListKind() const noexcept                { return fourthWord; }
    /** One of the three words the tree writes -1 into; 0 for an index outside 0..2. */
    int getPositionWord (int index) const noexcept;
    int getArea() const noexcept                    { return area; }
    bool getSelectDevicePatch() const noexcept      { return pedalAreaFlag; }
    int getModelFlags() const noexcept              { return modelFlags; }
    int getDeviceId() const noexcept                { return indexWord; }
    bool getEditorFollows() const noexcept          { return stateBytes[0]; }
    bool getHideTitle() const noexcept              { return stateBytes[1]; }
    juce::CriticalSection& getLock() const noexcept { return lock; }
    const juce::String& getOnlineName() const noexcept { return onlineName; }
    bool isDownloaded() const noexcept              { return lastByte; }

    //==============================================================================
    // The fields, in the library tree's terms. Not owned: the tree (or the pedal area) keeps the
    // source set alive while it is selected.
    PatchSet* sourceSet = nullptr;
    /** 0 when a source set is given, otherwise a value the tree chooses for the selected item. */
    int fallbackKey = 0;
    int sourceKind = kPedalArea;
    int fourthWord = 0;
    int positionWords[3] { -1, -1, -1 };
    /** For a pedal area: 1 preset area, 0 user area. */
    int area = 0;
    bool pedalAreaFlag = false;
    int modelFlags = 0;
    int indexWord = -1;
    bool stateBytes[2] { false, false };
    mutable juce::CriticalSection lock;
    juce::String onlineName;
    bool lastByte = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchInfoFromTree)
};
} // namespace T913
