#pragma once

#include "editor/SectionEditorAndTotal.h"
#include "base/ModelTables.h"

#include <memory>
#include <vector>

namespace T913
{
/** The kinds of editor container, one per model family of the editor tabs (named by the
    family's key). */
enum class EditorContainerKind
{
    none,
   #define TP_MODEL_FAMILY(Name, key) key,
   #include "base/ModelFamilies.def"
};

/** What the editor knows of one model family: the kind of its tab and how it makes its editor
    container, which makes the family's section editor (with its chain and floor thread), total
    panel and title bar. Each family defines its own in its section editor's file; the list of
    families is expanded from the registry. Constant data; any thread. */
struct EditorFamily
{
    ModelLayout layout;
    EditorContainerKind kind;
    /** The family's container for a pedal entry of these model flags. Message thread. */
    std::unique_ptr<SectionEditorAndTotal> (*makeContainer) (InstController& controller, juce::uint32 modelFlags);
};

/** Every family with an editor tab, in the model-bit order of their first models. */
const std::vector<const EditorFamily*>& editorFamilies();

/** The editor family of the first model the flags hold; null for flags of no model. */
const EditorFamily* editorFamilyOf (juce::uint32 modelFlags) noexcept;

/** The container kind of the family of a pedal entry's first model (in model-bit order); none
    for flags of no model (no tab). */
EditorContainerKind editorContainerKindOf (juce::uint32 modelFlags) noexcept;

/** The R4 family's container serves several models: the model it is made for (3, 8, 16 or 32);
    0 for flags outside the family. */
int r4ContainerModelOf (juce::uint32 modelFlags) noexcept;

/** The editor container for a pedal entry of these model flags, or null when the model gets no
    tab. Message thread. */
std::unique_ptr<SectionEditorAndTotal> createEditorContainer (InstController& controller, juce::uint32 modelFlags);
} // namespace T913
