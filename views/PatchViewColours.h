#pragma once

#include <juce_graphics/juce_graphics.h>

namespace T913
{
/** The colours the patch views' grids and tables share. */
namespace PatchViewColours
{
/** The area behind the views and a cell without a patch. */
inline const juce::Colour background (38, 38, 38);
/** The number column of a table and the box of a list cell (even rows), the bank header. */
inline const juce::Colour numberBox (39, 105, 123);
/** A current or selected patch while the patch views have the keyboard focus section... */
inline const juce::Colour focusedHighlight (78, 122, 162);
/** ... and while another section has it. */
inline const juce::Colour unfocusedHighlight (52, 81, 108);
/** Selected patches other than the current one show the highlight this opaque. */
constexpr float otherSelectedAlpha = 0.4f;
/** The count badge of a drag image. */
inline const juce::Colour badge (255, 155, 0);
} // namespace PatchViewColours
} // namespace T913
