/*
 * Builds title bars whose signal-path image name comes through the constructor, so the R6v2 bar
 * differs here only in its images. A committed name runs writeBackAfterNameEdit, and global
 * settings feed both the signal path and the tempo.
 */
#include "editor/SectionTitleBarR6.h"

#include "controller/InstController.h"
#include "controller/ControllerCalls.h"
#include "core/GlobalSetting.h"
#include "base/ModelTables.h"

namespace T913
{
void writeBackAfterNameEdit (InstController& controller)
{
    const ControllerCalls calls (controller);
    // The write-back comes first, so the views refresh once the shown group has the new name.
    calls.writeBackEditedPatch();
    calls.refreshViewName();
}

SectionTitleBarR6::SectionTitleBarR6 (InstController& c) : SectionTitleBarR6 (c, "TitleBar_SignalPathR6") {}

SectionTitleBarR6::SectionTitleBarR6 (InstController& c, const juce::String& signalPathImages)
    : SectionTitleBar (c, patchNameLengthOfModel (kModelR6))
{
    addSignalPathButton (signalPathImages);
}

void SectionTitleBarR6::afterNameEdit()
{
    writeBackAfterNameEdit (controller);
}

void SectionTitleBarR6::handleGlobalSetting (const GlobalSetting& global)
{
    // Any non-zero value counts as on; a 2 while signalPath is already true changes nothing.
    const bool on = global.getSignalPath() != 0;
    if (on != signalPath.load())
        setSignalPath (on, false);
    // Taken without the pedal flag: the popup shows it the next time it opens.
    takeGlobalTempo (global.getTempo());
}

SectionTitleBarR6v2::SectionTitleBarR6v2 (InstController& c) : SectionTitleBarR6 (c, "TitleBar_SignalPathR9") {}
} // namespace T913
