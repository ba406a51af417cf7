/*
 * Shows hover texts in small desktop windows, with one lazily created instance per kind. Setting
 * the text lays it out and sizes the window, and painting reuses that stored layout. The text
 * therefore has to be set before the window is shown, because an empty one stays hidden. The two
 * kinds differ in their font, which is asked for at each new text.
 */
#include "guiservices/ToolTipEx.h"

#include "guiservices/BalancedText.h"
#include "guiservices/LocalizeManager.h"
#include "base/LazySingleton.h"

#include <cmath>

namespace T913
{
namespace
{
constexpr int kOffsetFromPoint = 24;

LazySingleton<ToolTipEx>& toolTipExHolder()
{
    static LazySingleton<ToolTipEx> holder;
    return holder;
}

LazySingleton<ViewAreaToolTip>& viewAreaToolTipHolder()
{
    static LazySingleton<ViewAreaToolTip> holder;
    return holder;
}
} // namespace

TooltipWindowBase::TooltipWindowBase()
{
    setAlwaysOnTop (true);
    // Mouse events pass through, so the tooltip does not take the hover from what lies beneath it.
    setInterceptsMouseClicks (false, false);
}

void TooltipWindowBase::setText (const juce::String& newText)
{
    text = newText;
    BalancedText::layOut (layout, text, getTextFont(), juce::Colours::black, kMaxTextWidth);
    // Rounding up before adding the margin keeps fractional layouts from being clipped: 100.3 by
    // 14.2 gives 109 by 19.
    setSize ((int) std::ceil (layout.getWidth()) + 8, (int) std::ceil (layout.getHeight()) + 4);
}

void TooltipWindowBase::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (238, 238, 187));
    g.setColour (juce::Colour ((juce::uint8) 0, 0, 0, (juce::uint8) 76));
    g.drawRect (getLocalBounds(), 1);
    const auto area = juce::Rectangle<float> (layout.getWidth(), layout.getHeight())
                          .withCentre (getLocalBounds().toFloat().getCentre());
    layout.draw (g, area);
}

//==============================================================================
ToolTipEx* ToolTipEx::getInstance()
{
    // The constructor is private, so the lambda that calls it has to sit inside a member.
    return toolTipExHolder().get ([] { return new ToolTipEx(); });
}

void ToolTipEx::deleteInstance()
{
    toolTipExHolder().destroy();
}

juce::Font ToolTipEx::getTextFont() const
{
    return LocalizeManager::getInstance()->getFont ("View/Tooltip/Patch");
}

//==============================================================================
ViewAreaToolTip* ViewAreaToolTip::getInstance()
{
    return viewAreaToolTipHolder().get ([] { return new ViewAreaToolTip(); });
}

void ViewAreaToolTip::deleteInstance()
{
    viewAreaToolTipHolder().destroy();
}

juce::Font ViewAreaToolTip::getTextFont() const
{
    auto* texts = LocalizeManager::getInstance();
    auto font = texts->getFont ("View/Tooltip/Button");
    // The height is changed on a local copy of the font, for English only.
    if (texts->getLanguageCode() == "en")
        font.setHeight (14.0f);
    return font;
}

//==============================================================================
void moveTooltipTo (int screenX, int screenY, juce::Component& tooltip)
{
    tooltip.setTopLeftPosition (screenX + kOffsetFromPoint, screenY + kOffsetFromPoint);
}

void showTooltip (TooltipWindowBase& tooltip)
{
    if (tooltip.isVisible() || tooltip.getText().isEmpty())
        return;
    // Hiding leaves the window on the desktop, so later shows skip this step.
    if (! tooltip.isOnDesktop())
        tooltip.addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
    tooltip.setVisible (true);
}

void hideIfVisible (juce::Component& component)
{
    if (component.isVisible())
        component.setVisible (false);
}
} // namespace T913
