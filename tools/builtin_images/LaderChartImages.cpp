// The ladder chart's two 91 x 91 backgrounds: the pentagon grid the tiles draw their values over,
// with the five axis captions, in a normal and a highlighted form (selected and current tiles).
// The grid follows the tile's pentagon: a tile draws the image 2 pixels right of its own origin,
// and each spoke runs from where a value of 0 puts its vertex to where a value of 1 does.
// The background stays transparent, so the tile's own shade and selection fill show through.

#include "tools/builtin_images/BuiltinImageDrawers.h"

#include <array>

namespace T913::BuiltinImageTool
{
namespace
{
constexpr int kSize = 91;

/** The vertices of the values 0 and 1 in image coordinates, clockwise from the top: drive, comp,
    efx, air, scoop. */
constexpr float kInner[5][2] = { { 45.5f, 42.0f }, { 48.0f, 44.0f }, { 48.0f, 51.0f }, { 40.0f, 51.0f }, { 40.0f, 44.0f } };
constexpr float kOuter[5][2] = { { 45.5f, 14.0f }, { 74.5f, 36.0f }, { 63.5f, 74.0f }, { 24.5f, 74.0f }, { 12.5f, 36.0f } };

struct Look
{
    juce::Colour fill, ring, outerRing, spoke, caption;
};

juce::Path ring (float level)
{
    juce::Path p;
    for (int i = 0; i < 5; ++i)
    {
        const float x = kInner[i][0] + level * (kOuter[i][0] - kInner[i][0]);
        const float y = kInner[i][1] + level * (kOuter[i][1] - kInner[i][1]);
        if (i == 0)
            p.startNewSubPath (x, y);
        else
            p.lineTo (x, y);
    }
    p.closeSubPath();
    return p;
}

juce::Image drawChart (const Look& look)
{
    auto image = makeImage (kSize, kSize);
    juce::Graphics g (image);

    g.setColour (look.fill);
    g.fillPath (ring (1.0f));

    g.setColour (look.spoke);
    for (int i = 0; i < 5; ++i)
        g.drawLine (kInner[i][0], kInner[i][1], kOuter[i][0], kOuter[i][1], 1.0f);

    g.setColour (look.ring);
    for (float level : { 0.0f, 0.25f, 0.5f, 0.75f })
        g.strokePath (ring (level), juce::PathStrokeType (0.8f));
    g.setColour (look.outerRing);
    g.strokePath (ring (1.0f), juce::PathStrokeType (1.2f));

    // Each caption stands beyond the end of its spoke, clear of the largest pentagon.
    struct Caption { const char* text; int x, y, w, h; };
    const std::array<Caption, 5> captions { {
        { "DRIVE", 25, 2, 41, 10 },
        { "COMP", 61, 16, 30, 10 },
        { "EFX", 52, 77, 26, 10 },
        { "AIR", 11, 77, 26, 10 },
        { "SCOOP", 0, 16, 30, 10 },
    } };
    g.setColour (look.caption);
    g.setFont (juce::Font ("DejaVu Sans", 8.0f, juce::Font::bold));
    for (auto& c : captions)
        g.drawText (c.text, c.x, c.y, c.w, c.h, juce::Justification::centred, false);
    return image;
}

void drawLaderChartImages (ImageSink& sink)
{
    sink.add ("LaderChart_Normal", drawChart ({ juce::Colour (0x30000000), juce::Colour (0xff5a5a5a),
                                                juce::Colour (0xff8a8a8a), juce::Colour (0xff4e4e4e),
                                                juce::Colour (0xffb4b4b4) }));
    sink.add ("LaderChart_Highlighted", drawChart ({ juce::Colour (0x26ffffff), juce::Colour (0xff8fb4d2),
                                                     juce::Colour (0xffc8def0), juce::Colour (0xff7ea2c0),
                                                     juce::Colours::white }));
}

BuiltinImageDrawer laderChartImages ("laderchart", drawLaderChartImages);
} // namespace
} // namespace T913::BuiltinImageTool
