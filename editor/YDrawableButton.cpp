/*
 * Passes a mouse exit to the listener in parent coordinates before the button handles it itself.
 */
#include "editor/YDrawableButton.h"

namespace T913
{
void YDrawableButton::mouseExit (const juce::MouseEvent& e)
{
    if (listener != nullptr)
    {
        const auto inParent = e.withNewPosition (e.position + getPosition().toFloat());
        listener->mouseLeftButton (this, inParent);
    }
    juce::DrawableButton::mouseExit (e);
}
} // namespace T913
