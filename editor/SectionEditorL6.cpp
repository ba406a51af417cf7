/*
 * Adapts the R6 section editor to the L6 by giving it the L6 chain and effect catalogue; drops,
 * menus and received values run through the inherited code.
 */
#include "editor/SectionEditorL6.h"

#include "editor/EditorContainerFactory.h"
#include "editor/SectionEditorAndTotalL6.h"

#include "core/ModuleNameLoaderL6.h"
#include "editor/FxChainL6.h"

namespace T913
{
SectionEditorL6::SectionEditorL6 (InstController* c)
    : SectionEditorR6 (c, 0x040, { 3, 2, 0, 2, 3, 4, { 0, 3 } })
{
}

SectionEditorL6::~SectionEditorL6()
{
    // Stopped here while the L6 overrides still exist; the R6 destructor runs only after this part
    // of the object is gone.
    stopFloorDrawing();
}

std::unique_ptr<FxChainR6> SectionEditorL6::makeChain()
{
    // The type of this chain is not exactly FxChainR6, so createChain leaves the firmware rule
    // off.
    return std::make_unique<FxChainL6> (getController(), this);
}

int SectionEditorL6::effectNumberOfChoice (int typeIndex) const   { return effectNumberOfTypeL6 (typeIndex); }
int SectionEditorL6::typeIndexOfEffectNumber (int effect) const   { return typeIndexOfEffectL6 (effect); }

//==============================================================================
const EditorFamily& editorFamilyL6()
{
    static const EditorFamily family {
        ModelLayout::l6, EditorContainerKind::l6,
        [] (InstController& controller, juce::uint32 modelFlags) -> std::unique_ptr<SectionEditorAndTotal>
        {
            juce::ignoreUnused (modelFlags);
            return std::make_unique<SectionEditorAndTotalL6> (controller);
        },
    };
    return family;
}
} // namespace T913
