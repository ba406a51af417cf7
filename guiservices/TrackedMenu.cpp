/*
 * Exposes the menu through open while it runs; without modal loops returns 0.
 */
#include "guiservices/TrackedMenu.h"

namespace T913
{
int showTrackedMenu (juce::PopupMenu& menu, juce::PopupMenu*& open)
{
    int result = 0;
    open = &menu;
   #if JUCE_MODAL_LOOPS_PERMITTED
    result = menu.show();
   #endif
    open = nullptr;
    return result;
}
} // namespace T913
