#include "guiservices/ToolTipEx.h"

#include "guiservices/BalancedText.h"
#include "guiservices/LocalizeManager.h"

#include <cmath>

namespace T913
{
namespace
{
constexpr int kOffsetFromPoint = 24;

juce::CriticalSection& toolTipExLock()
{
    static juce::CriticalSection lock;
    return lock;
}

juce::CriticalSection& viewAreaToolTipLock()
{
    static juce::CriticalSection lock;
    return lock;
}

/** Created on first use under the class's lock; later calls do not lock. */
template <typename T, typename Make>
T* getOrCreate (std::atomic<T*>& instance, juce::CriticalSection& lock, Make make)
{
    if (auto* existing = instance.load (std::memory_order_acquire))
        return existing;
    const juce::ScopedLock hold (lock);
    if (auto* existing = instance.load (std::memory_order_relaxed))
        return existing;
    auto* created = make();
    instance.store (created, std::memory_order_release);
    return created;
}

template <typename T>
void deleteUnderLock (std::atomic<T*>& instance, juce::CriticalSection& lock)
{
    const juce::ScopedLock hold (lock);
    delete instance.exchange (nullptr);
}
} // namespace

TooltipWindowBase::TooltipWindowBase()
{
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (false, false);
}

void TooltipWindowBase::setText (const juce::String& newText)
{
    text = newText;
    BalancedText::layOut (layout, text, getTextFont(), juce::Colours::black, kMaxTextWidth);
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
std::atomic<ToolTipEx*> ToolTipEx::instance { nullptr };

ToolTipEx* ToolTipEx::getInstance()
{
    return getOrCreate (instance, toolTipExLock(), [] { return new ToolTipEx(); });
}

void ToolTipEx::deleteInstance()
{
    deleteUnderLock (instance, toolTipExLock());
}

juce::Font ToolTipEx::getTextFont() const
{
    return LocalizeManager::getInstance()->getFont ("View/Tooltip/Patch");
}

//==============================================================================
std::atomic<ViewAreaToolTip*> ViewAreaToolTip::instance { nullptr };

ViewAreaToolTip* ViewAreaToolTip::getInstance()
{
    return getOrCreate (instance, viewAreaToolTipLock(), [] { return new ViewAreaToolTip(); });
}

void ViewAreaToolTip::deleteInstance()
{
    deleteUnderLock (instance, viewAreaToolTipLock());
}

juce::Font ViewAreaToolTip::getTextFont() const
{
    auto* texts = LocalizeManager::getInstance();
    auto font = texts->getFont ("View/Tooltip/Button");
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
