#include "editor/FloorToolTip.h"

#include "guiservices/LocalizeManager.h"

#include <atomic>
#include <cmath>

namespace T913
{
namespace
{
juce::CriticalSection& instanceLock()
{
    static juce::CriticalSection lock;
    return lock;
}

std::atomic<FloorToolTip*> floorToolTipInstance { nullptr };
bool creatingInstance = false;   // instance lock
} // namespace

FloorToolTip* FloorToolTip::getInstance()
{
    if (auto* existing = floorToolTipInstance.load (std::memory_order_acquire))
        return existing;
    const juce::ScopedLock hold (instanceLock());
    if (auto* existing = floorToolTipInstance.load (std::memory_order_relaxed))
        return existing;
    if (creatingInstance)
        return nullptr;     // asked again from inside its own construction
    creatingInstance = true;
    auto* created = new FloorToolTip();
    creatingInstance = false;
    floorToolTipInstance.store (created, std::memory_order_release);
    return created;
}

void FloorToolTip::deleteInstance()
{
    const juce::ScopedLock hold (instanceLock());
    delete floorToolTipInstance.exchange (nullptr);
}

FloorToolTip::FloorToolTip()
{
    setInterceptsMouseClicks (false, false);
}

FloorToolTip::~FloorToolTip() = default;

juce::TextLayout FloorToolTip::makeLayout() const
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::left);
    s.append (text, LocalizeManager::getInstance()->getFont ("Editor/Tooltip"), juce::Colours::black);
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, (float) maxTextWidth);
    return layout;
}

void FloorToolTip::fitSize()
{
    const auto layout = makeLayout();
    const int w = (int) std::ceil (layout.getWidth()), h = (int) std::ceil (layout.getHeight());
    if (valueImage.isValid())
        setSize (w + valueImage.getWidth() + 8, juce::jmax (valueImage.getHeight(), h) + 4);
    else
        setSize (w + 8, h + 4);
}

void FloorToolTip::setText (const juce::String& newText, bool keepSize)
{
    text = newText;
    if (! keepSize)
        fitSize();
    repaint();
}

void FloorToolTip::setImage (const juce::Image& image, bool keepSize)
{
    valueImage = image;
    if (! keepSize)
        fitSize();
    repaint();
}

void FloorToolTip::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFFEEEEBB));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4C));
    g.drawRect (getLocalBounds(), 1);

    const auto layout = makeLayout();
    if (valueImage.isValid())
    {
        const float h = layout.getHeight();
        layout.draw (g, { 4.0f, ((float) getHeight() - h) * 0.5f, (float) getWidth(), h });
        g.drawImageAt (valueImage, (int) std::ceil (layout.getWidth()) + 4, 2);
    }
    else
    {
        const float w = layout.getWidth(), h = layout.getHeight();
        layout.draw (g, { ((float) getWidth() - w) * 0.5f, ((float) getHeight() - h) * 0.5f, w, h });
    }
}
} // namespace T913
