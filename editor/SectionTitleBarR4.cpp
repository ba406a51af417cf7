/*
 * Passes the base title bar the name length looked up for kModelsR4, and supplies a mark that
 * stays empty without a current patch.
 */
#include "editor/SectionTitleBarR4.h"

#include "controller/CurrentData.h"
#include "base/ModelTables.h"

namespace T913
{
SectionTitleBarR4::SectionTitleBarR4 (InstController& c) : SectionTitleBar (c, patchNameLengthOfModel (kModelsR4)) {}

juce::String SectionTitleBarR4::getModifiedMark (CurrentData* current) const
{
    return current != nullptr && current->isEdited() ? " *" : "";
}
} // namespace T913
