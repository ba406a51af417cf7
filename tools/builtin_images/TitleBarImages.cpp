// The editor title bar's small buttons (35 x 19): fold, tempo and signal path. Each button has
// four faces: normal (also under the mouse), pressed, switched on (also disabled) and switched on
// under the mouse; the tempo button has the first two only. The signal-path button comes in two
// sets: one for the R6 and L6, one shared by the R6v2 family and the R9.

#include "tools/builtin_images/BuiltinImageDrawers.h"

namespace T913::BuiltinImageTool
{
namespace
{
constexpr int kWidth = 35, kHeight = 19;

enum class Face { normal, pressed, on, onOver };

struct Palette
{
    juce::Colour body, edge, ink, onBody, onInk;
};

const Palette kPlain { juce::Colour (0xff4a4a4a), juce::Colour (0xff8c8c8c), juce::Colour (0xffeeeeee),
                       juce::Colour (0xffd89a2c), juce::Colour (0xff1c1c1c) };
const Palette kR6 { juce::Colour (0xff3e4a44), juce::Colour (0xff86a493), juce::Colour (0xffe6f2ea),
                    juce::Colour (0xff5fc08a), juce::Colour (0xff142019) };
const Palette kR9 { juce::Colour (0xff3c4452), juce::Colour (0xff8699b8), juce::Colour (0xffe6ecf6),
                    juce::Colour (0xff58a6e8), juce::Colour (0xff101a28) };

/** The rounded key every face starts from; returns the colour to draw the symbol in. */
juce::Colour drawKey (juce::Graphics& g, const Palette& p, Face face)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, (float) kWidth - 1.0f, (float) kHeight - 1.0f);
    const bool on = face == Face::on || face == Face::onOver;
    auto body = on ? p.onBody : p.body;
    if (face == Face::pressed)
        body = body.darker (0.45f);
    if (face == Face::onOver)
        body = body.brighter (0.25f);

    g.setGradientFill (juce::ColourGradient (body.brighter (0.18f), 0.0f, 0.0f, body.darker (0.2f), 0.0f, (float) kHeight, false));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (face == Face::pressed ? p.edge.darker (0.3f) : p.edge);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);
    return on ? p.onInk : p.ink;
}

/** Fold: a caret pointing up while the editor is open, down once it is folded (switched on). */
void drawFoldSymbol (juce::Graphics& g, juce::Colour ink, bool folded)
{
    juce::Path caret;
    const float cx = kWidth / 2.0f, cy = kHeight / 2.0f;
    if (folded)
    {
        caret.startNewSubPath (cx - 6.0f, cy - 3.0f);
        caret.lineTo (cx, cy + 3.0f);
        caret.lineTo (cx + 6.0f, cy - 3.0f);
    }
    else
    {
        caret.startNewSubPath (cx - 6.0f, cy + 3.0f);
        caret.lineTo (cx, cy - 3.0f);
        caret.lineTo (cx + 6.0f, cy + 3.0f);
    }
    g.setColour (ink);
    g.strokePath (caret, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

/** Tempo: a metronome, its body a trapezoid with the pendulum swung to the right. */
void drawTempoSymbol (juce::Graphics& g, juce::Colour ink)
{
    const float cx = kWidth / 2.0f;
    juce::Path body;
    body.startNewSubPath (cx - 2.5f, 3.5f);
    body.lineTo (cx + 2.5f, 3.5f);
    body.lineTo (cx + 6.0f, 15.5f);
    body.lineTo (cx - 6.0f, 15.5f);
    body.closeSubPath();
    g.setColour (ink);
    g.strokePath (body, juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered));
    g.drawLine (cx, 13.0f, cx + 5.5f, 4.5f, 1.6f);
    g.fillEllipse (cx + 2.2f, 7.2f, 3.0f, 3.0f);
    g.drawLine (cx - 6.0f, 13.0f, cx + 6.0f, 13.0f, 1.0f);
}

/** Signal path: two arrows, one above the other, pointing opposite ways. */
void drawSignalPathSymbol (juce::Graphics& g, juce::Colour ink)
{
    g.setColour (ink);
    const float left = 9.0f, right = kWidth - 9.0f;
    juce::Path top, bottom;
    top.addArrow ({ left, 6.5f, right, 6.5f }, 1.6f, 5.5f, 4.0f);
    bottom.addArrow ({ right, 12.5f, left, 12.5f }, 1.6f, 5.5f, 4.0f);
    g.fillPath (top);
    g.fillPath (bottom);
}

/** The R9 set marks its arrows with a bar on each end: the R9's chain runs in two rows. */
void drawSignalPathSymbolR9 (juce::Graphics& g, juce::Colour ink)
{
    drawSignalPathSymbol (g, ink);
    g.setColour (ink);
    g.fillRect (6.0f, 4.5f, 1.5f, 10.0f);
    g.fillRect ((float) kWidth - 7.5f, 4.5f, 1.5f, 10.0f);
}

const char* faceSuffix (Face face)
{
    switch (face)
    {
        case Face::normal:  return "_Normal";
        case Face::pressed: return "_Pressed";
        case Face::on:      return "_On";
        case Face::onOver:  return "_OnOver";
    }
    return "";
}

template <typename Symbol>
void addFaces (ImageSink& sink, const juce::String& name, const Palette& p, std::initializer_list<Face> faces, Symbol symbol)
{
    for (auto face : faces)
    {
        auto image = makeImage (kWidth, kHeight);
        juce::Graphics g (image);
        const auto ink = drawKey (g, p, face);
        symbol (g, ink, face);
        sink.add (name + faceSuffix (face), image);
    }
}

void drawTitleBarImages (ImageSink& sink)
{
    const auto all = { Face::normal, Face::pressed, Face::on, Face::onOver };

    addFaces (sink, "TitleBar_Minimise", kPlain, all, [] (juce::Graphics& g, juce::Colour ink, Face face)
    {
        drawFoldSymbol (g, ink, face == Face::on || face == Face::onOver);
    });
    addFaces (sink, "TitleBar_Tempo", kPlain, { Face::normal, Face::pressed }, [] (juce::Graphics& g, juce::Colour ink, Face)
    {
        drawTempoSymbol (g, ink);
    });
    addFaces (sink, "TitleBar_SignalPathR6", kR6, all, [] (juce::Graphics& g, juce::Colour ink, Face)
    {
        drawSignalPathSymbol (g, ink);
    });
    addFaces (sink, "TitleBar_SignalPathR9", kR9, all, [] (juce::Graphics& g, juce::Colour ink, Face)
    {
        drawSignalPathSymbolR9 (g, ink);
    });
}

BuiltinImageDrawer titleBarImages ("titlebar", drawTitleBarImages);
} // namespace
} // namespace T913::BuiltinImageTool
