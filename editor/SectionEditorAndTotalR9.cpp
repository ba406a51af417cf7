/*
 * Builds the R9 container, filters what is received for modules 9 and 10, and writes an edited
 * patch back when the pointer leaves. The section editor holds the flag of a waiting edit;
 * pointerLeft reads it, writes the patch back and then clears it. The flag, drag and chain
 * questions find the R9 editor by a cast and answer false if there is none.
 */
#include "editor/SectionEditorAndTotalR9.h"

#include "editor/SectionEditorR9.h"
#include "editor/SectionTitleBarR9.h"
#include "editor/SectionTotalR9.h"
#include "controller/InstController.h"
#include "base/ControllerCommands.h"
#include "core/MidiRecvEv.h"
#include "core/PatchInfoFromTree.h"

namespace T913
{
SectionEditorAndTotalR9::SectionEditorAndTotalR9 (InstController& c)
    : SectionEditorAndTotal (c, 128)
{
    build (std::make_unique<SectionTitleBarR9> (c), std::make_unique<SectionTotalR9> (&c), true, true);
}

void SectionEditorAndTotalR9::applyParamChange (const MidiRecvPrmChg& change)
{
    const int m = change.module, p = change.parameter;
    if (m == FxChainR9::kFootSwitchModule || m == 10)
    {
        // Only parameters 2 to 7 of these two modules are cells of the patch.
        if (p < 2 || p > 7)
            return;
        writeCell (m, p, change.value);
        // The new type goes into [9][3] first, then [9][4] is zeroed: a 5 received at (9, 3)
        // leaves 5 and 0. Without an R9 chain [9][4] is not touched.
        if (m == FxChainR9::kFootSwitchModule && p == 3 && hasR9Chain())
            writeCell (FxChainR9::kFootSwitchModule, 4, 0);
        return;
    }
    SectionEditorAndTotal::applyParamChange (change);
}

std::unique_ptr<juce::Component> SectionEditorAndTotalR9::createSectionEditor()
{
    auto editor = std::make_unique<SectionEditorR9> (&getController());
    editor->createChain();
    editor->setEditListener (this);
    return editor;
}

bool SectionEditorAndTotalR9::hasPendingWriteBack() const
{
    auto* editor = dynamic_cast<SectionEditorR9*> (getChainEditor());
    return editor != nullptr && editor->hasPendingWriteBack();
}

void SectionEditorAndTotalR9::clearPendingWriteBack()
{
    if (auto* editor = dynamic_cast<SectionEditorR9*> (getChainEditor()))
        editor->setPendingWriteBack (false);
}

bool SectionEditorAndTotalR9::isDraggingUnit() const
{
    auto* editor = dynamic_cast<SectionEditorR9*> (getChainEditor());
    return editor != nullptr && editor->isDragging();
}

bool SectionEditorAndTotalR9::hasR9Chain() const
{
    auto* editor = dynamic_cast<SectionEditorR9*> (getChainEditor());
    return editor != nullptr && editor->getChainR9() != nullptr;
}

void SectionEditorAndTotalR9::pointerLeft (int x, int y)
{
    CurrentData* current = calls().getCurrentData();

    // Written back only to a current pedal's entry, whichever edge the mouse leaves by.
    if (! hasPendingWriteBack() || current == nullptr || isInside (x, y))
        return;
    // Like the return above, this one leaves the flag as it is, so a waiting edit can still be
    // written back the next time the pointer leaves.
    if (calls().modelWriteBackPolicy() != 0)
        return;

    calls().writeBackEditedPatch();
    clearPendingWriteBack();

    PatchInfoFromTree* workArea = calls().getPatchInfoFromTree();
    if (workArea != nullptr && workArea->getSourceKind() == PatchInfoFromTree::kPcGroupFile)
    {
        // The skip is requested before the view update is posted, so that it is already in place
        // when the update is handled.
        calls().skipNextEditorReset();
        getController().postUpdate (UiMask::kPatchView);
    }
}
} // namespace T913
