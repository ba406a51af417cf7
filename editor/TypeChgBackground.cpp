/*
 * Dims what lies behind a centred chooser and turns a click on the dimmed area into a cancel. The
 * listener may delete the overlay from its callback, so nothing of it is touched after that call.
 */
#include "editor/TypeChgBackground.h"

#include "editor/TypeChgComponent.h"
#include "editor/TypeChgListener.h"

namespace T913
{
TypeChgBackground::TypeChgBackground (std::unique_ptr<TypeChgComponent> c, TypeChgListener* l)
    : chooser (std::move (c)), listener (l)
{
    setOpaque (false);
    if (chooser != nullptr)
        addAndMakeVisible (*chooser);
}

TypeChgBackground::~TypeChgBackground() = default;   // the chooser joins its worker first

void TypeChgBackground::cancel()
{
    // While the chooser still waits for its tiles a cancel is ignored.
    if (chooser == nullptr || ! chooser->hasWaited())
        return;
    chooser->setVisible (false);
    if (listener != nullptr)
        listener->typeChooserClosed();   // may delete this
}

void TypeChgBackground::stopTileBuilding()
{
    if (chooser != nullptr)
        chooser->stopWorker();
}

void TypeChgBackground::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.6f));
}

void TypeChgBackground::resized()
{
    // Fractions are cut off: an overlay of 1005 by 605 gives a chooser of 703 by 423.
    if (chooser != nullptr)
        chooser->setBounds (getLocalBounds().withSizeKeepingCentre ((int) (getWidth() * 0.7), (int) (getHeight() * 0.7)));
}

void TypeChgBackground::mouseDown (const juce::MouseEvent&)
{
    cancel();
}
} // namespace T913
