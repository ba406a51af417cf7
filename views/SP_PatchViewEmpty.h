#pragma once

#include "views/SP_PatchViewBase.h"

namespace T913
{
/** The view a mode shows while it has no view of its own: it keeps the shown set and draws the
    area's background. Message thread. */
class SP_PatchViewEmpty : public SP_PatchViewBase
{
public:
    explicit SP_PatchViewEmpty (InstController* controller);

    void rebuildFromWorkArea() override;
    void showContextMenu (juce::Component*) override   {}
    bool selectPatchByIndex (int, int) override        { return false; }
    PatchData getSelectedPatch() override;
    void updateMenuStates() override                   {}
    void paint (juce::Graphics&) override;
    /** Keys go on to the menus' shortcuts: this view uses none. */
    bool keyPressed (const juce::KeyPress&) override   { return false; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_PatchViewEmpty)
};
} // namespace T913
