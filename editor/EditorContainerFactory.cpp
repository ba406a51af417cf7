#include "editor/EditorContainerFactory.h"

#include "base/ModelTables.h"

namespace T913
{
EditorContainerKind editorContainerKindOf (juce::uint32 modelFlags) noexcept
{
    switch (layoutOfModel (modelFlags))
    {
        case ModelLayout::r4:   return EditorContainerKind::r4;
        case ModelLayout::r6:   return EditorContainerKind::r6;
        case ModelLayout::l6:   return EditorContainerKind::l6;
        case ModelLayout::r9:   return EditorContainerKind::r9;
        case ModelLayout::r6v2: return EditorContainerKind::r6v2;
        case ModelLayout::none:
        default:
            return EditorContainerKind::none;
    }
}

int r4ContainerModelOf (juce::uint32 modelFlags) noexcept
{
    // The pair's container is made for the pair's word, an artist edition's for its own bit.
    auto* row = modelRowOf (modelFlags);
    return row != nullptr && row->layout == ModelLayout::r4 ? (int) row->family : 0;
}

std::unique_ptr<SectionEditorAndTotal> createEditorContainer (InstController& controller, juce::uint32 modelFlags)
{
    switch (editorContainerKindOf (modelFlags))
    {
        case EditorContainerKind::r4:   return std::make_unique<SectionEditorAndTotalR4> (controller, r4ContainerModelOf (modelFlags));
        case EditorContainerKind::r6:   return std::make_unique<SectionEditorAndTotalR6> (controller);
        case EditorContainerKind::l6:   return std::make_unique<SectionEditorAndTotalL6> (controller);
        case EditorContainerKind::r9:   return std::make_unique<SectionEditorAndTotalR9> (controller);
        case EditorContainerKind::r6v2: return std::make_unique<SectionEditorAndTotalR6v2> (controller);
        case EditorContainerKind::none:
        default:
            return {};
    }
}
} // namespace T913
