/*
 * Passes file drags to JUCE, or to a replacement if one is set, and has `finished` called by
 * JUCE's callback or directly when the drag cannot start.
 */
#include "views/ExternalFileDrag.h"

namespace T913
{
namespace
{
class SystemFileDrag : public ExternalFileDrag
{
public:
    bool start (const juce::StringArray& files, bool canMove, juce::Component* source,
                std::function<void()> finished) override
    {
        // Runs once, whichever way the drag ends.
        auto done = std::make_shared<std::function<void()>> (std::move (finished));
        auto finish = [done]
        {
            // Emptying the shared slot before the call makes a second run of any copy of `finish`
            // find null and do nothing.
            auto f = std::move (*done);
            *done = nullptr;
            if (f)
                f();
        };
        const bool started = juce::DragAndDropContainer::performExternalDragDropOfFiles (files, canMove, source, finish);
        if (! started)
            finish();
        return started;
    }
};

ExternalFileDrag* replacementDrag = nullptr;
} // namespace

ExternalFileDrag& ExternalFileDrag::get()
{
    static SystemFileDrag system;
    return replacementDrag != nullptr ? *replacementDrag : system;
}

void ExternalFileDrag::set (ExternalFileDrag* replacement) noexcept   { replacementDrag = replacement; }
} // namespace T913
