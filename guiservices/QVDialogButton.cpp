#include "guiservices/QVDialogButton.h"

#include "resources/BuiltinImages.h"
#include "guiservices/LocalizeManager.h"

namespace T913
{
namespace
{
std::unique_ptr<juce::Drawable> drawableOf (const juce::String& name)
{
    if (name.isEmpty())
        return nullptr;
    const auto image = BuiltinImages::get (name);
    if (! image.isValid())
        return nullptr;
    auto d = std::make_unique<juce::DrawableImage>();
    d->setImage (image);
    return d;
}
} // namespace

QVDialogButton::QVDialogButton (const juce::String& name)
    : juce::DrawableButton (name, juce::DrawableButton::ImageRaw)
{
    // The dialog's keys are the dialog window's (DialogKeys): a clicked button keeps no focus
    // that would take Return for itself.
    setWantsKeyboardFocus (false);
}

QVDialogButton::~QVDialogButton() = default;

void QVDialogButton::setBuiltinImages (const juce::String& normal, const juce::String& over, const juce::String& down)
{
    // The button keeps copies. The pressed image also serves for the disabled and toggled states.
    const auto normalImage = drawableOf (normal);
    const auto overImage = drawableOf (over);
    const auto downImage = drawableOf (down);
    setImages (normalImage.get(), overImage.get(), downImage.get(), downImage.get(),
               downImage.get(), downImage.get(), downImage.get(), downImage.get());
}

void QVDialogButton::paintButton (juce::Graphics& g, bool mouseOver, bool buttonDown)
{
    juce::DrawableButton::paintButton (g, mouseOver, buttonDown);
}

void QVDialogButton::paintOverChildren (juce::Graphics& g)
{
    g.setFont (LocalizeManager::getInstance()->getFont ("Dialog/Other"));
    g.setColour (juce::Colours::black);
    g.drawFittedText (getButtonText(), 6, 0, getWidth() - 12, getHeight(), juce::Justification::centred, 1, 0.7f);
}
} // namespace T913
