#include "editor/EditorContainerFactory.h"

namespace T913
{
// The editor's descriptors of the families, one in each family's section editor file.
#define TP_MODEL_FAMILY(Name, key) const EditorFamily& editorFamily##Name();
#include "base/ModelFamilies.def"

// The one list of the editor's families, in the registry's order.
const std::vector<const EditorFamily*>& editorFamilies()
{
    static const std::vector<const EditorFamily*> families {
       #define TP_MODEL_FAMILY(Name, key) &editorFamily##Name(),
       #include "base/ModelFamilies.def"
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
