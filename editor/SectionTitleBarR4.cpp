#include "editor/SectionTitleBarR4.h"

#include "core/controller/CurrentData.h"

namespace T913
{
SectionTitleBarR4::SectionTitleBarR4 (InstController& c) : SectionTitleBar (c, 8) {}

juce::String SectionTitleBarR4::getModifiedMark (CurrentData* current) const
{
    return current != nullptr && current->isEdited() ? " *" : "";
}
} // namespace T913
