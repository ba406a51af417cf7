#pragma once

#include "editor/SectionEditorAndTotal.h"

#include <memory>

namespace T913
{
/** The kinds of editor container, one per model family of the editor tabs. */
enum class EditorContainerKind { none, r4, r6, l6, r9, r6v2 };

/** The container kind of a pedal entry's model flags, tested in this order: R4Ko and R4.8Ko, R6,
    R4.8Pa, R4.8Te, R4.8Wo, L6, R9, R6Q and R6v2; none for anything else (no tab). */
EditorContainerKind editorContainerKindOf (juce::uint32 modelFlags) noexcept;

/** The R4 family's container serves several models: the model it is made for (3, 8, 16 or 32);
    0 for flags outside the family. */
int r4ContainerModelOf (juce::uint32 modelFlags) noexcept;

/** The editor container for a pedal entry of these model flags, or null when the model gets no
    tab. Message thread. */
std::unique_ptr<SectionEditorAndTotal> createEditorContainer (InstController& controller, juce::uint32 modelFlags);
} // namespace T913
