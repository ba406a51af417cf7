#pragma once

#include "library/SP_TreeItem.h"
#include "libraryfolders/OnlineCatalogue.h"

#include <memory>

namespace T913
{
/** The online library's root in the tree (kind 500), key "__ONLINE__": one model folder per model
    the tree shows below it. Message thread. */
class SP_TreeItemOnlineRoot : public SP_TreeItem
{
public:
    static constexpr const char* kKey = "__ONLINE__";

    SP_TreeItemOnlineRoot (SectionPatchTree* panel, const juce::String& label, SP_TreeListener* listener,
                           const TreeIcons& icons);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_TreeItemOnlineRoot)
};

/** One model's folder of the online library (kind 550), key "__MACHINETYPE__" + the model code.
    Its sets come from the model's catalogue when it is first opened or clicked; once filled
    (children built) it is not filled again. Message thread. */
class SP_TreeItemOnlineMachineType : public SP_TreeItem
{
public:
    static constexpr const char* kKeyPrefix = "__MACHINETYPE__";

    SP_TreeItemOnlineMachineType (SectionPatchTree* panel, const juce::String& label, const juce::String& key,
                                  int modelFlags, SP_TreeListener* listener, const TreeIcons& icons);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_TreeItemOnlineMachineType)
};

/** One patch set of a model's catalogue: kind 610 while it is not downloaded, 600 once its files
    are on disk. The key is the local path of the set's first file (empty until there is one, and
    then the set cannot be dragged); the item keeps its own copy of the catalogue entry and, after
    a download, its own copy of the set's first group, which outlives the next catalogue fetch.
    Message thread. */
class SP_TreeItemOnlineFile : public SP_TreeItem
{
public:
    SP_TreeItemOnlineFile (SectionPatchTree* panel, const juce::String& path, const juce::String& label,
                           int modelFlags, SP_TreeListener* listener, const TreeIcons& icons);
    /** The owned copy goes first, then the entry. */
    ~SP_TreeItemOnlineFile() override;

    juce::var getDragSourceDescription() override         { return key; }
    /** Copy and export only. */
    void updateMenuEnables() override;
    /** A group the item does not own (the owned copy is let go first). */
    void setPatchSet (PatchSet* set) override;

    const DL_FileInfo* getFileInfo() const noexcept       { return &fileInfo; }
    void setFileInfo (const DL_FileInfo& entry)            { fileInfo = entry; }
    /** Kind 600 and the downloaded icon, or kind 610 and the not-downloaded icon. */
    void setDownloaded (bool on);
    bool isDownloaded() const noexcept                     { return downloaded; }
    bool wasDownloadAttempted() const noexcept             { return downloadAttempted; }
    void setDownloadAttempted() noexcept                   { downloadAttempted = true; }
    /** Takes the group as the item's own (null lets the owned one go). */
    void setOwnedPatchSet (std::unique_ptr<PatchSet> set);
    void releaseOwnedPatchSet();
    bool ownsPatchSet() const noexcept                     { return ownedSet != nullptr; }

private:
    DL_FileInfo fileInfo;
    bool downloaded = false;
    bool downloadAttempted = false;
    std::unique_ptr<PatchSet> ownedSet;
    juce::Image downloadedIcon, missingIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_TreeItemOnlineFile)
};
} // namespace T913
