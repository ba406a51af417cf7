/*
 * Switches the shared work area to another patch group under its lock, and answers whether that
 * selection shows the editor and its position words.
 */
#include "core/PatchInfoFromTree.h"

namespace T913
{
void PatchInfoFromTree::setSource (int kind, PatchSet* set)
{
    const juce::ScopedLock sl (lock);
    sourceSet = set;
    fallbackKey = 0;
    sourceKind = kind;
}

bool PatchInfoFromTree::showsEditor() const noexcept
{
    return (sourceKind == kPedalArea || sourceKind == kPcGroupFile) && sourceSet != nullptr;
}

int PatchInfoFromTree::getPositionWord (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, 3) ? positionWords[index] : 0;
}
} // namespace T913
