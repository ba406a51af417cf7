#include "editor/EditorContainerFactory.h"

#include "editor/SectionEditorL6.h"
#include "editor/SectionEditorR4.h"
#include "editor/SectionEditorR6.h"
#include "editor/SectionEditorR6v2.h"
#include "editor/SectionEditorR9.h"

namespace T913
{
// The one list of the editor's families: adding a family adds its line here.
const std::vector<const EditorFamily*>& editorFamilies()
{
    static const std::vector<const EditorFamily*> families {
        &editorFamilyR4(), &editorFamilyR6(), &editorFamilyL6(), &editorFamilyR9(), &editorFamilyR6v2(),
    };
    return families;
}

const EditorFamily* editorFamilyOf (juce::uint32 modelFlags) noexcept
{
    const auto layout = layoutOfModel (modelFlags);
    for (auto* family : editorFamilies())
        if (family->layout == layout)
            return family;
    return nullptr;
}

EditorContainerKind editorContainerKindOf (juce::uint32 modelFlags) noexcept
{
    auto* family = editorFamilyOf (modelFlags);
    return family != nullptr ? family->kind : EditorContainerKind::none;
}

std::unique_ptr<SectionEditorAndTotal> createEditorContainer (InstController& controller, juce::uint32 modelFlags)
{
    auto* family = editorFamilyOf (modelFlags);
    return family != nullptr ? family->makeContainer (controller, modelFlags) : nullptr;
}
} // namespace T913
