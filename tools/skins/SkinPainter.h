#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The drawing of every skin image: one dark, brushed-metal look with an accent colour per effect
// family. Each function draws one frame into a fresh ARGB image of the size asked for (the control
// draws the image's top-left width x height into its rectangle, so frames are exactly that size).
// Pure functions of their arguments: the same arguments give the same pixels, which keeps the
// install tree's archives byte-identical from build to build.
namespace T913::Skins
{
/** The skin's fixed colours. */
namespace Palette
{
inline const juce::Colour panelTop       { 0xff3b3f45 };
inline const juce::Colour panelBottom    { 0xff1f2124 };
inline const juce::Colour well           { 0xff16181b };
inline const juce::Colour text           { 0xffe8eaed };
inline const juce::Colour textDim        { 0xffa3a9b1 };
inline const juce::Colour warm           { 0xffff8f2e };
inline const juce::Colour cool           { 0xff3cc8f5 };
inline const juce::Colour neutral        { 0xffd4dae2 };
inline const juce::Colour green          { 0xff72dd5c };
inline const juce::Colour violet         { 0xffb690ff };
inline const juce::Colour red            { 0xffff4536 };
inline const juce::Colour gold           { 0xffffcf45 };
} // namespace Palette

/** The accent colour a name asks for: the first of the words Warm, Cool, Neutral, Green, Violet,
    Red, Gold or of a known effect category (DRIVE, MOD, DELAY, ...) found in it, ignoring case;
    any other name gets a colour of the same set chosen by a stable hash of the name. */
juce::Colour accentFor (const juce::String& name);

/** As above, with `fallback` for a name that holds none of the words. */
juce::Colour accentFor (const juce::String& name, juce::Colour fallback);

/** A rotary knob at `fraction` (0..1) of its travel: a value arc in the accent colour from the
    7:30 position clockwise, and a white indicator line on a shaded cap. */
juce::Image paintKnob (int width, int height, float fraction, juce::Colour accent);

/** A round LED lens, dark when off and glowing when lit. */
juce::Image paintLed (int width, int height, bool lit, juce::Colour colour);

/** A chrome foot switch seen from above, up or pressed down. */
juce::Image paintFootSwitch (int width, int height, bool pressed);

/** A square latching button; when on its indicator bar glows in the accent colour. */
juce::Image paintToggle (int width, int height, bool on, juce::Colour accent);

/** A momentary key with a short label ("TAP", "+"); pressed keys sink and light the label. */
juce::Image paintKey (int width, int height, const juce::String& label, bool pressed, juce::Colour accent);

/** A fader cap; with `ledState` >= 0 it carries an LED, dark for 0 and lit in a colour per state. */
juce::Image paintSliderThumb (int width, int height, int ledState);

/** One value of a stepping image key: a small display window showing `text`. */
juce::Image paintStepDisplay (int width, int height, const juce::String& text, juce::Colour accent);

/** A segmented bar meter filled to `fraction`. */
juce::Image paintMeter (int width, int height, float fraction);

/** The picture of one value of an image table: a waveform when the name names one (Up, Down,
    Tri, Sine, Square, Saw), otherwise the name as text. */
juce::Image paintValueImage (int width, int height, const juce::String& name, juce::Colour accent);

/** A thing painted on a unit's background under or beside a control. */
struct Decor
{
    enum class Kind { knobScale, sliderTrack, label };
    Kind kind = Kind::label;
    juce::Rectangle<int> area;
    juce::String text;

    bool operator== (const Decor& o) const
    {
        return kind == o.kind && area == o.area && text == o.text;
    }
    bool operator< (const Decor& o) const;
};

/** Everything a unit background shows. Areas are in panel coordinates; empty ones are left out. */
struct BackgroundDesign
{
    int width = 0, height = 0;
    juce::Colour accent;
    juce::String title;                       // the type's name, or its category
    juce::Rectangle<int> titleArea;           // the type-change strip
    juce::Rectangle<int> controlArea;         // the close-up area
    std::vector<juce::Point<int>> inputs, outputs;   // jack positions (top-left of 34 x 78)
    std::vector<Decor> decor;
};

juce::Image paintBackground (const BackgroundDesign& design);

/** PNG bytes of an image (JUCE's encoder writes no time stamp). */
juce::MemoryBlock encodePng (const juce::Image& image);

/** The label font: DejaVu Sans when the system has it. */
juce::Font labelFont (float height, bool bold = true);
} // namespace T913::Skins
