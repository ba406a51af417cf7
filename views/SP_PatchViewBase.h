#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** What every patch view (ladder chart, list grid, sort table) offers the menus. The base does
    nothing; each view fills in what it supports. Message thread. */
class SP_PatchViewBase : public juce::Component
{
public:
    ~SP_PatchViewBase() override = default;

    /** The selected patches go to the patch clipboard. */
    virtual void copySelected() {}
    /** The patch clipboard goes into the shown group. */
    virtual void paste() {}
    /** Asks for a single-patch file and imports it into the shown group. */
    virtual void importPatchFile() {}
    /** Asks for a file name and exports the selected patch. */
    virtual void exportPatchFile() {}
    /** Starts renaming the selected patch. */
    virtual void renameSelected() {}
};
} // namespace T913
