#include "editor/EditorContainerFactory.h"

namespace T913
{
namespace
{
struct KindRow { juce::uint32 mask; EditorContainerKind kind; int r4Model; };

// First match wins.
constexpr KindRow kKinds[] = {
    { 0x003, EditorContainerKind::r4,   3 },
    { 0x004, EditorContainerKind::r6,   0 },
    { 0x008, EditorContainerKind::r4,   8 },
    { 0x010, EditorContainerKind::r4,   16 },
    { 0x020, EditorContainerKind::r4,   32 },
    { 0x040, EditorContainerKind::l6,   0 },
    { 0x080, EditorContainerKind::r9,   0 },
    { 0x300, EditorContainerKind::r6v2, 0 },
};

const KindRow* rowOf (juce::uint32 modelFlags) noexcept
{
    for (auto& row : kKinds)
        if ((modelFlags & row.mask) != 0)
            return &row;
    return nullptr;
}
} // namespace

EditorContainerKind editorContainerKindOf (juce::uint32 modelFlags) noexcept
{
    auto* row = rowOf (modelFlags);
    return row != nullptr ? row->kind : EditorContainerKind::none;
}

int r4ContainerModelOf (juce::uint32 modelFlags) noexcept
{
    auto* row = rowOf (modelFlags);
    return row != nullptr ? row->r4Model : 0;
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
