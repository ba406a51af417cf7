#pragma once

#include "typelib/CtrlSetup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace T913
{
class CtrlBase;

/** The owner of drawn controls (a unit panel, the total panel): hears value changes, taps and
    time entries. Message thread. */
class ListenerCtrlBase
{
public:
    virtual ~ListenerCtrlBase() = default;
    virtual void onValueChanged (CtrlBase* control) = 0;
    virtual void onTap (CtrlBase* control) = 0;
    virtual void onTimeEntered (CtrlBase* control, double seconds)  { (void) control; (void) seconds; }
    /** The owner's place on the chain view; rectangle hit areas move with its top-left. */
    virtual juce::Rectangle<int> getBounds() const                  { return {}; }
};

/** One hit area of a control: a circle around the control's centre, or a rectangle relative to
    the owner's top-left. */
struct CtrlHitArea
{
    int x = 0, y = 0, width = 0, height = 0;
    int radius = 0;
    bool circle = false;
};

/** A drawn control: a rectangle on the chain view, an integer value 0..maximum and a strip of
    frame images from the skin cache. Not a window component: the chain-drawing thread paints it
    into the floor image and the section editor hands it the mouse events over it.

    Threads: mouse handling and value changes on the message thread (under the chain's unit lock
    there); painting on the chain-drawing thread under its drawing lock and the unit lock. Value,
    frames, pressed and active flags are atomics, so a paint sees the old state or the new one.
    The rectangle changes only while the unit lock is held (layout by the drawing thread). */
class CtrlBase
{
public:
    enum Kind
    {
        knob = 0, led = 1, pushKey = 2, slider = 3, imageParam = 5, toggle = 8, tapKey = 9,
        incrementKey = 10, timeKey = 11
    };

    /** Built from a layout's control set-up; the images come from `imageFolder` (the effect
        type's name) of the model's resources. `kindLastFrame` is the kind's own last frame index,
        replaced by the layout's "Max" - 1 when it gives one. */
    CtrlBase (int kind, const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags,
              int kindLastFrame);
    virtual ~CtrlBase();

    /** Default rule: maximum > 0 ? last frame index x value / maximum : 0. */
    virtual int getFrameIndex() const;
    /** Event coordinates are chain-view coordinates, as the rectangle. */
    virtual void mouseDown (const juce::MouseEvent& e);
    virtual void mouseDrag (const juce::MouseEvent& e);
    virtual void mouseUp (const juce::MouseEvent& e);
    /** Drawing thread: makes the image of the current frame ready. */
    virtual void prepareImage();
    virtual juce::Image* getImage();

    int getKind() const noexcept                              { return kind; }
    void setOwner (ListenerCtrlBase* newOwner) noexcept       { owner = newOwner; }
    ListenerCtrlBase* getOwner() const noexcept               { return owner; }
    void setBounds (juce::Rectangle<int> r) noexcept          { rect = r; }
    juce::Rectangle<int> getBounds() const noexcept           { return rect; }
    void setMax (int m) noexcept                              { maximum = juce::jmax (0, m); setValue (value); }
    int getMax() const noexcept                               { return maximum; }
    /** Clamps to 0..maximum. */
    void setValue (int v) noexcept                            { value = juce::jlimit (0, (int) maximum, v); }
    int getValue() const noexcept                             { return value; }
    void setFrameCount (int lastIndex) noexcept               { lastFrame = juce::jmax (0, lastIndex); }
    int getLastFrameIndex() const noexcept                    { return lastFrame; }
    void addHitArea (std::unique_ptr<CtrlHitArea> area)       { hitAreas.push_back (std::move (area)); }
    void setCentre (juce::Point<float> c) noexcept            { centre = c; }
    void setSubCtrl (bool s) noexcept                         { subCtrl = s; }
    bool isSubCtrl() const noexcept                           { return subCtrl; }
    void setTooltipDisabled (bool d) noexcept                 { tooltipDisabled = d; }
    bool isTooltipDisabled() const noexcept                   { return tooltipDisabled; }
    void setResetOnCtrlClick (bool r) noexcept                { resetOnCtrlClick = r; }
    bool isResetOnCtrlClick() const noexcept                  { return resetOnCtrlClick; }
    void setActive (bool a) noexcept                          { active = a; }
    bool isActive() const noexcept                            { return active; }
    int getDefaultValue() const noexcept                      { return defaultValue; }
    int getControlIndex() const noexcept                      { return controlIndex; }
    int getParamIndex() const noexcept                        { return param; }
    void setSecondParam (int p) noexcept                      { secondParam = p; }
    int getSecondParam() const noexcept                       { return secondParam; }
    void setSecondMax (int m) noexcept                        { secondMax = m; setSecondValue (secondValue); }
    /** Clamped to 0..second maximum. */
    void setSecondValue (int v) noexcept                      { secondValue = juce::jlimit (0, juce::jmax (0, (int) secondMax), v); }
    int getSecondValue() const noexcept                       { return secondValue; }
    int getPaintedFrame() const noexcept                      { return paintedFrame; }
    const juce::String& getImageFolder() const noexcept       { return imageFolder; }
    const juce::String& getImagePrefix() const noexcept       { return imagePrefix; }
    juce::uint32 getModelFlags() const noexcept               { return modelFlags; }

    /** Whether the chain-view point lies on the control (its hit areas, or its rectangle when
        it has none). */
    bool hitTest (int x, int y) const;
    /** Drawing thread: prepares the current frame and draws it into the rectangle. */
    void paint (juce::Graphics& g);
    /** As paint, limited to the part of the rectangle inside `area`. */
    void paintClipped (juce::Graphics& g, juce::Rectangle<int> area);
    /** Frame k of the strip: the image prefix followed by k as two digits, from the cache. */
    juce::Image* loadFrameImage (int frame) const;

protected:
    /** A handler takes an event only on an active control with the left button in it. */
    bool accepts (const juce::MouseEvent& e) const noexcept  { return active && e.mods.isLeftButtonDown(); }
    bool isInside (const juce::MouseEvent& e) const          { return hitTest (e.x, e.y); }
    void notify();
    void prepareIfNeeded();
    /** The press of image keys and toggle switches, for an accepted event: with Ctrl the value
        resets when the layout allows it (and the key stays up), without Ctrl the key goes down. */
    void pressOrReset (const juce::MouseEvent& e);

    /** Where the vertical drag of a knob or a slider is measured from: the value and the
        pointer's y at its start, and whether Shift (fine steps) was held. */
    struct DragAnchor
    {
        int value = 0, y = 0;
        bool fine = false;
    };
    /** The press of knobs and sliders, for an accepted event: the drag is anchored here, and
        with Ctrl the value resets when the layout allows it. */
    void beginDrag (const juce::MouseEvent& e);
    /** During a drag: when Shift went down or up, a new anchor starts here, so the value does
        not jump, and true comes back (that event moves nothing). */
    bool reanchorOnModeChange (const juce::MouseEvent& e);
    /** Sets the value a drag reached; the owner hears of it only when the value changed. */
    void dragTo (int newValue);

    DragAnchor drag;

    std::atomic<bool> pressed { false };
    juce::Image* image = nullptr;                    // the cache's; drawing thread only

private:
    const int kind;
    ListenerCtrlBase* owner = nullptr;
    const juce::String imageFolder, imagePrefix;
    juce::Rectangle<int> rect;
    juce::Point<float> centre;
    const juce::uint32 modelFlags;
    const int controlIndex;
    const int param;
    const int defaultValue;
    std::atomic<int> maximum { 0 }, value { 0 };
    std::atomic<int> lastFrame { 0 };
    std::atomic<int> preparedFrame { -1 }, paintedFrame { -1 };
    std::vector<std::unique_ptr<CtrlHitArea>> hitAreas;
    bool subCtrl = false, tooltipDisabled = false, resetOnCtrlClick = false;
    std::atomic<bool> active { true };
    std::atomic<int> secondParam { -1 }, secondValue { 0 }, secondMax { -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CtrlBase)
};
} // namespace T913
