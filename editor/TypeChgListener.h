#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** What the effect-type chooser tells its owner, the section editor. Message thread. */
class TypeChgListener
{
public:
    virtual ~TypeChgListener() = default;

    /** The chooser closed, by a choice or a cancel; the owner reads the chosen index
        (TypeChgComponent::getChosenIndex, -1 when cancelled) and removes the overlay. */
    virtual void typeChooserClosed() = 0;
    /** Whether a type of the catalogue may be chosen; every type by default. */
    virtual bool isSelectableTypeName (const juce::String& typeName)  { (void) typeName; return true; }
};
} // namespace T913
