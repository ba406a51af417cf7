/*
 * Keeps a control's value inside its range, turns it into a frame number, draws that frame's image
 * and decides whether a point hits the control. Event handlers and painting meet in the value: a
 * handler changes it and tells the owner, and the next paint finds a different frame number and
 * fetches its image. The constructor applies the layout's set-up through the clamping setters, so
 * their order matters.
 */
#include "editor/CtrlBase.h"

#include "imagecache/SkinImage.h"

namespace T913
{
CtrlBase::CtrlBase (int kindToUse, const CtrlSetup& setup, const juce::String& folder, juce::uint32 flags,
                    int kindLastFrame)
    : kind (kindToUse), imageFolder (folder), imagePrefix (setup.img), modelFlags (flags),
      controlIndex (setup.index), param (setup.prm), defaultValue (setup.defaultStep)
{
    rect = { setup.x, setup.y, setup.width, setup.height };
    centre = { (float) setup.centreX, (float) setup.centreY };
    // The maximum goes first because setValue clamps to it and it starts at 0: the other way round
    // every value would become 0. The second pair below follows the same order.
    setMax (setup.maximum);
    setValue (setup.value);
    setFrameCount (setup.maxFrames >= 1 ? setup.maxFrames - 1 : kindLastFrame);
    if (setup.prm2 != -1)
    {
        setSecondParam (setup.prm2);
        setSecondMax (setup.maximum2);
        setSecondValue (setup.value2);
    }
    subCtrl = setup.subCtrl;
    tooltipDisabled = setup.tooltipDisabled;
    resetOnCtrlClick = setup.resetOnCtrlClick;
    for (auto& a : setup.collisionAreas)
        addHitArea (std::make_unique<CtrlHitArea> (CtrlHitArea { a.x, a.y, a.width, a.height, a.radius, a.isCircle }));
}

CtrlBase::~CtrlBase() = default;

int CtrlBase::getFrameIndex() const
{
    // Read once, so the zero test and the division use the same number while another thread may
    // change it. With last frame 30 and maximum 100, value 50 gives 15 and 99 gives 29; the last
    // frame shows only at the maximum.
    const int m = maximum;
    return m > 0 ? (int) ((juce::int64) lastFrame * value / m) : 0;
}

void CtrlBase::mouseDown (const juce::MouseEvent&) {}
void CtrlBase::mouseDrag (const juce::MouseEvent&) {}
void CtrlBase::mouseUp (const juce::MouseEvent&) {}

void CtrlBase::prepareImage()
{
    image = loadFrameImage (getFrameIndex());
}

juce::Image* CtrlBase::getImage()
{
    return image;
}

void CtrlBase::notify()
{
    if (owner != nullptr)
        owner->onValueChanged (this);
}

void CtrlBase::pressOrReset (const juce::MouseEvent& e)
{
    pressed = false;
    if (e.mods.isCtrlDown())
    {
        if (resetOnCtrlClick)
        {
            setValue (defaultValue);
            notify();
        }
        return;
    }
    pressed = true;
}

void CtrlBase::beginDrag (const juce::MouseEvent& e)
{
    drag = { getValue(), e.y, e.mods.isShiftDown() };
    if (e.mods.isCtrlDown() && resetOnCtrlClick)
    {
        setValue (defaultValue);
        notify();
    }
}

bool CtrlBase::reanchorOnModeChange (const juce::MouseEvent& e)
{
    if (e.mods.isShiftDown() == drag.fine)
        return false;
    drag = { getValue(), e.y, e.mods.isShiftDown() };
    return true;
}

void CtrlBase::dragTo (int newValue)
{
    // Compared after clamping, so dragging on beyond either end stays silent.
    const int before = getValue();
    setValue (newValue);
    if (getValue() != before)
        notify();
}

bool CtrlBase::hitTest (int x, int y) const
{
    if (hitAreas.empty())
        return rect.contains (x, y);

    const auto ownerOrigin = owner != nullptr ? owner->getBounds().getPosition() : juce::Point<int>();
    for (auto& a : hitAreas)
    {
        if (a->circle)
        {
            // The centre is relative to the control's rectangle. With the rectangle at (200, 40),
            // centre (20, 20) and radius 15, point (232, 69) gives 12 and 9: 144 + 81 = 225, on
            // the rim, which counts as a hit.
            const juce::int64 dx = x - (int) centre.x - rect.getX();
            const juce::int64 dy = y - (int) centre.y - rect.getY();
            if ((juce::int64) a->radius * a->radius >= dx * dx + dy * dy)
                return true;
        }
        else if ((juce::Rectangle<int> (a->x, a->y, a->width, a->height) + ownerOrigin).contains (x, y))
        {
            return true;
        }
    }
    return false;
}

void CtrlBase::prepareIfNeeded()
{
    const int frame = getFrameIndex();
    if (preparedFrame != frame)
    {
        prepareImage();
        // Stores the number read before loading: if the value changes in between, the next paint
        // sees a difference and loads again.
        preparedFrame = frame;
    }
}

void CtrlBase::paint (juce::Graphics& g)
{
    prepareIfNeeded();
    if (auto* img = getImage(); img != nullptr && img->isValid())
        g.drawImage (*img, rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight(),
                     0, 0, rect.getWidth(), rect.getHeight());
    paintedFrame = preparedFrame.load();
}

// Leaves paintedFrame alone, so getPaintedFrame reports full paints.
void CtrlBase::paintClipped (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto part = rect.getIntersection (area);
    if (part.isEmpty())
        return;
    prepareIfNeeded();
    if (auto* img = getImage(); img != nullptr && img->isValid())
        g.drawImage (*img, part.getX(), part.getY(), part.getWidth(), part.getHeight(),
                     part.getX() - rect.getX(), part.getY() - rect.getY(), part.getWidth(), part.getHeight());
}

juce::Image* CtrlBase::loadFrameImage (int frame) const
{
    return loadSkinImage (imageFolder, imagePrefix + juce::String::formatted ("%02d", frame), modelFlags);
}
} // namespace T913
