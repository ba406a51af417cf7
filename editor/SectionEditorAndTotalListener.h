#pragma once

namespace T913
{
/** Told by the title bar, the section editor and the total panel after an edit of theirs; the
    editor container implements it by setting its modified flag. Message thread. */
class SectionEditorAndTotalListener
{
public:
    virtual ~SectionEditorAndTotalListener() = default;
    virtual void markModified() = 0;
};
} // namespace T913
