#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class YDrawableButton;

/** Hears that the mouse left a YDrawableButton. Message thread. */
class YDrawableButtonListener
{
public:
    virtual ~YDrawableButtonListener() = default;
    /** `event` is in the button's parent's coordinates. */
    virtual void mouseLeftButton (YDrawableButton* button, const juce::MouseEvent& event) = 0;
};

/** A drawable button that tells its listener when the mouse leaves it, so that the component
    under it (the section editor, for its scroll arrows) can treat that as the mouse leaving
    itself too. Message thread. */
class YDrawableButton : public juce::DrawableButton
{
public:
    YDrawableButton (const juce::String& name, ButtonStyle style) : juce::DrawableButton (name, style) {}

    /** Not owned; null (the default) for none. */
    void setListener (YDrawableButtonListener* l) noexcept   { listener = l; }
    YDrawableButtonListener* getListener() const noexcept    { return listener; }

    void mouseExit (const juce::MouseEvent& e) override;

private:
    YDrawableButtonListener* listener = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (YDrawableButton)
};
} // namespace T913
