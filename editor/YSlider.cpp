/*
 * Turns pointer positions into values and values into a picture of the thumb. A drag sets the
 * value through dragTo; thumbOffset scales that value to pixels, which serve both as the frame
 * index and as the drawing position. YLedSlider reuses this path, swapping the thumb picture and
 * extending the frame index by its second value.
 */
#include "editor/YSlider.h"

#include "editor/Knob.h"
#include "imagecache/SkinImage.h"

namespace T913
{
YSlider::YSlider (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags)
    : YSlider (slider, 0, setup, imageFolder, modelFlags)
{
}

YSlider::YSlider (int kindToUse, int kindLastFrame, const CtrlSetup& setup, const juce::String& imageFolder,
                  juce::uint32 modelFlags)
    : CtrlBase (kindToUse, setup, imageFolder, modelFlags, kindLastFrame),
      thumbWidth (juce::jmax (0, setup.sliderThumbWidth)),
      thumbHeight (juce::jmax (0, setup.sliderThumbHeight))
{
}

int YSlider::getTravel() const noexcept
{
    return getBounds().getHeight() - thumbHeight - 1;
}

int YSlider::thumbOffset() const noexcept
{
    const int m = getMax();
    const int c = getTravel();
    // The product is taken in 64 bits so that it cannot overflow before the division, which drops
    // the fraction. With travel 80, maximum 127 and value 64 the offset is 40.
    return m > 0 && c > 0 ? (int) ((juce::int64) c * getValue() / m) : 0;
}

int YSlider::getFrameIndex() const
{
    return thumbOffset();
}

void YSlider::mouseDown (const juce::MouseEvent& e)
{
    if (accepts (e))
        beginDrag (e);
}

void YSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! accepts (e) || reanchorOnModeChange (e))
        return;

    if (drag.fine)
    {
        dragTo (fineDragValue (drag.value, drag.y, e.y, 1, getMax()));
        return;
    }

    // The thumb follows the pointer; with no travel there is nothing to follow.
    const int c = getTravel();
    if (c <= 0)
        return;
    // Solves for the offset that centres the thumb on the pointer, then keeps it within the
    // travel. With top 10, travel 80 and thumb height 18, a pointer at y 59 gives 9 + 10 + 80 - 59
    // = 40.
    const int d = juce::jlimit (0, c, thumbHeight / 2 + getBounds().getY() + c - e.y);
    dragTo ((int) ((juce::int64) d * getMax() / c));
}

void YSlider::ensureImages()
{
    const auto r = getBounds();
    if (composed == nullptr && r.getWidth() > 0 && r.getHeight() > 0)
        composed = std::make_unique<juce::Image> (juce::Image::ARGB, r.getWidth(), r.getHeight(), true,
                                                  juce::SoftwareImageType());
    if (thumb == nullptr)
        thumb = loadSkinImage (getImageFolder(), getImagePrefix(), getModelFlags());
}

juce::Image* YSlider::thumbImage()
{
    return thumb;
}

void YSlider::prepareImage()
{
    ensureImages();
    if (composed == nullptr)
        return;
    // Wiped first, since the image is reused and the thumb's old position would otherwise stay
    // visible.
    composed->clear (composed->getBounds());
    if (auto* t = thumbImage(); t != nullptr && t->isValid())
    {
        juce::Graphics g (*composed);
        g.drawImageAt (*t, 0, composed->getHeight() - thumbHeight - 1 - thumbOffset());
    }
}

juce::Image* YSlider::getImage()
{
    return composed.get();
}

YLedSlider::YLedSlider (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags)
    : YSlider (slider, 1, setup, imageFolder, modelFlags)
{
}

int YLedSlider::getFrameIndex() const
{
    if (getMax() < 1)
        return 0;
    return thumbOffset() + (getMax() + 1) * getSecondValue();
}

juce::Image* YLedSlider::thumbImage()
{
    return loadFrameImage (getSecondValue());
}
} // namespace T913
