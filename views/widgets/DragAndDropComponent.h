#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EditableTable;

/** The invisible source component of an in-program drag. JUCE ends a drag within about 200 ms
    once its source component is deleted, so whoever owns the source can cancel the drag by
    deleting it. Paints nothing; takes no mouse clicks. */
class DragAndDropComponent : public juce::Component
{
public:
    explicit DragAndDropComponent (const juce::String& text = {}) : description (text)
    {
        setInterceptsMouseClicks (false, false);
    }

    juce::String description;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragAndDropComponent)
};

/** The source component of a drag that starts in an editable table; the table deletes the
    previous one when it starts the next drag and when it goes. */
class DnDCompTable : public DragAndDropComponent
{
public:
    explicit DnDCompTable (EditableTable* source) : table (source) {}

    int value = 0;
    EditableTable* table = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DnDCompTable)
};
