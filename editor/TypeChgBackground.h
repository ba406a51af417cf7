#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace T913
{
class TypeChgComponent;
class TypeChgListener;

/** The dimmed overlay over the whole main window that holds the effect-type chooser, centred at
    70% of its size. A click on the dimmed area cancels, once the tiles' progress wait has
    returned. Owns the chooser. Message thread. */
class TypeChgBackground : public juce::Component
{
public:
    TypeChgBackground (std::unique_ptr<TypeChgComponent> chooser, TypeChgListener* listener);
    ~TypeChgBackground() override;

    /** As a click on the dimmed area: once the wait has returned, hides the chooser and tells
        the listener (the chosen index stays -1); the listener may delete this. */
    void cancel();
    /** Asks the chooser's tile building to stop. */
    void stopTileBuilding();

    TypeChgComponent* getChooser() const noexcept          { return chooser.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    std::unique_ptr<TypeChgComponent> chooser;
    TypeChgListener* const listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypeChgBackground)
};
} // namespace T913
