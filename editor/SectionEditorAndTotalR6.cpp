/*
 * Builds the container for the R6 and, through the protected constructor, for the L6, and stores
 * received module 3 values in patch cells. The free functions at the end are shared with the R6v2
 * container: one finishes a new section editor, the other two answer questions about its chain and
 * its drag. The container passes itself to the editor as the listener for edits.
 */
#include "editor/SectionEditorAndTotalR6.h"

#include "editor/SectionEditorR6.h"
#include "editor/SectionTitleBarR6.h"
#include "editor/SectionTotalR6.h"
#include "core/MidiRecvEv.h"

namespace T913
{
SectionEditorAndTotalR6::SectionEditorAndTotalR6 (InstController& c)
    : SectionEditorAndTotalR6 (c, 4, std::make_unique<SectionTotalR6> (&c),
                               [] (InstController* ic) { return std::make_unique<SectionEditorR6> (ic); }) {}

SectionEditorAndTotalR6::SectionEditorAndTotalR6 (InstController& c, juce::uint32 flags, std::unique_ptr<SectionTotal> panel,
                                                  EditorMaker maker)
    : SectionEditorAndTotal (c, flags), makeEditor (maker)
{
    // makeEditor has to be set before build, because createSectionEditor calls through it.
    build (std::make_unique<SectionTitleBarR6> (c), std::move (panel), true, true);
}

void SectionEditorAndTotalR6::applyParamChange (const MidiRecvPrmChg& change)
{
    // Parameter and cell numbers differ: a value of 40 received at (3, 7) lands in [3][2], not in
    // [3][7].
    if (change.module == 3 && change.parameter == 2)
        writeCell (3, 0, change.value);
    else if (change.module == 3 && change.parameter == 6)
        writeEffectChange (3, change.value);
    else if (change.module == 3 && change.parameter == 7)
        writeCell (3, 2, change.value);
    else
        SectionEditorAndTotal::applyParamChange (change);
}

std::unique_ptr<juce::Component> SectionEditorAndTotalR6::createSectionEditor()
{
    return withChain (makeEditor (&getController()), this);
}

bool SectionEditorAndTotalR6::chainAllowsClearing() const
{
    return r6ChainAllowsClearing (getSectionEditor());
}

bool SectionEditorAndTotalR6::isDraggingUnit() const
{
    return r6IsDraggingUnit (getSectionEditor());
}

//==============================================================================
namespace
{
SectionEditorR6* r6EditorOf (juce::Component* editor)
{
    return dynamic_cast<SectionEditorR6*> (editor);
}
} // namespace

std::unique_ptr<juce::Component> withChain (std::unique_ptr<SectionEditorR6> editor, SectionEditorAndTotalListener* listener)
{
    // The chain cannot be made in the editor's constructor, since createChain calls the virtual
    // makeChain, which the L6 editor overrides.
    editor->createChain();
    editor->setEditListener (listener);
    return editor;
}

bool r6ChainAllowsClearing (juce::Component* editor)
{
    auto* r6 = r6EditorOf (editor);
    // chainStateQuery also answers false until createChain has run.
    return r6 != nullptr && r6->chainStateQuery();
}

bool r6IsDraggingUnit (juce::Component* editor)
{
    auto* r6 = r6EditorOf (editor);
    return r6 != nullptr && r6->isDragging();
}
} // namespace T913
