/*
 * Adds the signal-path button and reuses the R6 write-back after a name edit. A differing global
 * setting goes through setSignalPath with fromPedal false, so it repaints the bar without posting
 * an editor update.
 */
#include "editor/SectionTitleBarR9.h"

#include "editor/SectionTitleBarR6.h"
#include "controller/InstController.h"
#include "core/GlobalSetting.h"
#include "base/ModelTables.h"

namespace T913
{
SectionTitleBarR9::SectionTitleBarR9 (InstController& c) : SectionTitleBar (c, patchNameLengthOfModel (kModelR9))
{
    addSignalPathButton ("TitleBar_SignalPathR9");
}

void SectionTitleBarR9::afterNameEdit()
{
    writeBackAfterNameEdit (controller);
}

void SectionTitleBarR9::setSignalPath (bool on, bool fromPedal)
{
    // Stored before either repaint is requested, so both find the new state.
    signalPath = on;
    if (fromPedal)
        controller.postUpdate (UiMask::kEditor);
    repaintAsync();
}

void SectionTitleBarR9::handleGlobalSetting (const GlobalSetting& global)
{
    const bool on = global.getSignalPath() != 0;
    if (on != signalPath.load())
        setSignalPath (on, false);
}
} // namespace T913
