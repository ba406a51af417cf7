/*
 * Shows the slider's value in the one tooltip shared through ToolTipEx, driven by mouse events: a
 * move over the thumb or a drag shows it, a move elsewhere on the slider or a release hides it.
 * The text is fetched anew from the listener at each showing, and without a listener nothing is
 * shown.
 */
#include "guiservices/CustomSlider.h"

#include "guiservices/ToolTipEx.h"

namespace T913
{
CustomSlider::CustomSlider (const juce::String& name)
    : juce::Slider (name)
{
    setLookAndFeel (&sliderLook);
    setValue (0.0, juce::dontSendNotification);
}

CustomSlider::~CustomSlider()
{
    // sliderLook is a member and is destroyed before the Slider base, which must not keep a
    // pointer to it.
    setLookAndFeel (nullptr);
}

void CustomSlider::hideToolTip()
{
    hideIfVisible (*ToolTipEx::getInstance());
}

juce::Rectangle<int> CustomSlider::getThumbArea()
{
    const int thumbW = sliderLook.getThumbWidth();
    const int thumbH = sliderLook.getThumbHeight();
    const auto centreY = (int) getPositionOfValue (getValue());
    // With a width of 40, a 20 by 30 thumb and the value at y 100, this is x 10, y 85.
    return { (getWidth() - thumbW) / 2, centreY - thumbH / 2, thumbW, thumbH };
}

void CustomSlider::mouseMove (const juce::MouseEvent& event)
{
    juce::Slider::mouseMove (event);
    // Bounds included: a pointer on the thumb's last row still counts.
    const auto area = getThumbArea();
    const auto p = event.getPosition();
    if (p.x >= area.getX() && p.x <= area.getRight() && p.y >= area.getY() && p.y <= area.getBottom())
        showValueTooltip (event.getScreenPosition());
    else
        hideToolTip();
}

void CustomSlider::mouseDrag (const juce::MouseEvent& event)
{
    // Set before the base handler, so callbacks made from it already see isDragging true; mouseUp
    // clears it only after its own base call.
    dragging = true;
    juce::Slider::mouseDrag (event);
    showValueTooltip (event.getScreenPosition());
}

void CustomSlider::mouseUp (const juce::MouseEvent& event)
{
    juce::Slider::mouseUp (event);
    dragging = false;
    hideToolTip();
}

void CustomSlider::showValueTooltip (juce::Point<int> screenPosition)
{
    if (listener == nullptr)
        return;
    juce::String text;
    listener->getTooltipText (this, text);
    auto* tooltip = ToolTipEx::getInstance();
    if (text.isEmpty())
    {
        hideIfVisible (*tooltip);
        return;
    }
    tooltip->setText (text);
    moveTooltipTo (screenPosition.x, screenPosition.y, *tooltip);
    showTooltip (*tooltip);
    tooltip->repaint();
}
} // namespace T913
