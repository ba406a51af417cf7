/*
 * Draws one patch as a small tile: a pentagon over a chart image, its corners moved outwards by
 * five chart values, with the name in a label below. The tile keeps its own copy of the patch.
 * updateFromPatch works out the values, rebuilds the pentagon path, sets the label and repaints,
 * while paint merely fills the stored path; changed data therefore shows only after a recompute. A
 * name changed in the label is written back to the copy by labelTextChanged.
 */
#include "views/LaderchartComponent.h"

#include "core/ChartValues.h"
#include "guiservices/LocalizeManager.h"
#include "resources/BuiltinImages.h"
#include "views/LaderChartListeners.h"

namespace T913
{
namespace
{
constexpr int kFocusPatchView = 4;
const juce::Colour kFocusedFrame (78, 122, 162);
const juce::Colour kUnfocusedFrame (52, 81, 108);
const juce::Colour kPlainBackground (38, 38, 38);
const juce::Colour kRed (255, 0, 0);

/** Where the pentagon's vertices stand for the value 0, and how far a value of 1 moves them. */
struct Spoke { float x0, y0, dx, dy; };
constexpr Spoke kTop        { 47.5f, 43.0f,   0.0f, -28.0f };   // drive
constexpr Spoke kUpperLeft  { 43.0f, 45.0f, -27.5f,  -8.0f };   // scoop
constexpr Spoke kLowerLeft  { 43.0f, 50.0f, -15.5f,  23.0f };   // air
constexpr Spoke kLowerRight { 49.0f, 50.0f,  15.5f,  23.0f };   // efx
constexpr Spoke kUpperRight { 49.0f, 45.0f,  26.5f,  -8.0f };   // comp

/** Even a value of 0 stands this far out, so that an empty patch still shows a small pentagon. */
constexpr double kOutset = 0.9999999999;

/** One coordinate: the base point moved by the scaled value, plus the outset away from the
    centre. Each scaled term is a float, as the values are. */
float along (float base, float scale, float value)
{
    // The sign of `scale` gives only the direction, so that the outset is added the same way as
    // the value. For kUpperLeft and 0.5, x is about 43 - (13.75 + 1) = 28.25 and y about 45 - (4 +
    // 1) = 40.
    const float term = std::abs (scale) * value;
    return (float) (scale < 0.0f ? base - (term + kOutset) : base + (term + kOutset));
}

juce::Point<float> vertex (const Spoke& s, float value)
{
    // The top corner moves straight up. Without the test for 0 the outset would push it almost a
    // pixel to the right.
    return { s.dx == 0.0f ? s.x0 : along (s.x0, s.dx, value), along (s.y0, s.dy, value) };
}
} // namespace

LaderchartComponent::LaderchartComponent (const PatchData& patchToShow, LaderChartComponentListener* l, int maxNameLength)
    : patch (patchToShow),
      listener (l),
      chartImageHighlighted (BuiltinImages::get ("LaderChart_Highlighted")),
      chartImageNormal (BuiltinImages::get ("LaderChart_Normal")),
      label ({}, {}, maxNameLength)
{
    setSize (kWidth, kHeight);
    // Clicks on the chart go to the view below; the label passes its own on.
    setInterceptsMouseClicks (false, true);

    label.setFont (LocalizeManager::getInstance()->getFont ("View/Laderchart/PatchName"));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::centred);
    // Clicks never open the name editor; startRename does so through showEditor.
    label.setEditable (false, false, false);
    label.setWantsKeyboardFocus (false);
    label.addListener (this);
    label.setBounds (5, 92, 85, 20);
    addAndMakeVisible (label);
}

LaderchartComponent::~LaderchartComponent()
{
    label.removeListener (this);
}

//==============================================================================
void LaderchartComponent::setPatchData (const PatchData& source, bool recompute)
{
    patch = source;
    // Without `recompute` the tile goes on showing the old chart and name until refresh is called.
    if (recompute)
        updateFromPatch (source);
}

void LaderchartComponent::updateFromPatch (const PatchData& source)
{
    computeChartValues();
    // When the text differs, the synchronous notification runs labelTextChanged before setText
    // returns, which writes the same name into the patch copy.
    label.setText (source.editBuf.name, juce::sendNotificationSync);
    repaint();
}

void LaderchartComponent::refresh()
{
    updateFromPatch (patch);
}

void LaderchartComponent::computeChartValues()
{
    drive = clampChartValue (driveValue());
    scoop = clampChartValue (scoopValue());
    air = clampChartValue (airValue());
    efx = clampChartValue (efxValue());
    comp = clampChartValue (compValue());

    const auto points = pentagonVertices (getChartValues());
    // The path is kept between paints, so the old outline must go before the new one is added.
    pentagon.clear();
    pentagon.startNewSubPath (points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        pentagon.lineTo (points[i]);
    pentagon.closeSubPath();
}

void LaderchartComponent::setSelected (bool shouldBeSelected)
{
    if (selected != shouldBeSelected)
    {
        selected = shouldBeSelected;
        repaint();
    }
}

void LaderchartComponent::setCurrent (bool shouldBeCurrent)
{
    if (current != shouldBeCurrent)
    {
        current = shouldBeCurrent;
        repaint();
    }
}

void LaderchartComponent::setDropHighlight (bool shouldShow)
{
    if (dropHighlight != shouldShow)
    {
        dropHighlight = shouldShow;
        repaint();
    }
}

void LaderchartComponent::setPatchName (const juce::String& text)
{
    // Sends no notification, so the patch copy keeps its own name and a later refresh puts that
    // one back in the label.
    label.setText (text, juce::dontSendNotification);
}

void LaderchartComponent::startRename()
{
    label.showEditor();
}

void LaderchartComponent::cancelRename()
{
    // True discards what was typed, so the old name stays.
    label.hideEditor (true);
}

void LaderchartComponent::labelTextChanged (juce::Label* changed)
{
    if (changed == &label)
        patch.editBuf.name = label.getText();
}

//==============================================================================
std::array<juce::Point<float>, 5> LaderchartComponent::pentagonVertices (const ChartValueSet& values)
{
    // Clamps again because this static method can be given values that did not pass through
    // computeChartValues. Values are looked up by axis, while the corners are listed in order
    // around the centre, so the outline does not cross itself.
    const auto v = [&values] (ChartAxis axis) { return clampChartValue (values[(size_t) axis]); };
    return { vertex (kTop, v (ChartAxis::drive)),
             vertex (kUpperLeft, v (ChartAxis::scoop)),
             vertex (kLowerLeft, v (ChartAxis::air)),
             vertex (kLowerRight, v (ChartAxis::efx)),
             vertex (kUpperRight, v (ChartAxis::comp)) };
}

void LaderchartComponent::paintBackground (juce::Graphics& g)
{
    g.fillAll (kPlainBackground);
}

void LaderchartComponent::paint (juce::Graphics& g)
{
    paintBackground (g);

    // The selection fill: full for the current tile, faint for a further selected one, darker
    // while the patch view does not have the focus.
    if (current || selected)
    {
        // Without a listener the tile counts as not focused.
        const bool focused = listener != nullptr && listener->getFocusSection() == kFocusPatchView;
        const auto frame = focused ? kFocusedFrame : kUnfocusedFrame;
        g.setColour (current ? frame : frame.withAlpha (0.4f));
        g.fillRect (2, 2, getWidth() - 4, getHeight() - 4);
    }
    // Images are drawn with the current opacity, so without this reset the faint fill's 0.4 would
    // also fade the chart image.
    g.setOpacity (1.0f);

    const auto& chart = (current || selected) ? chartImageHighlighted : chartImageNormal;
    if (chart.isValid())
        g.drawImageAt (chart, 2, 0);

    g.setColour (kRed.withAlpha (0.75f));
    g.fillPath (pentagon);

    if (dropHighlight)
    {
        g.setColour (kRed);
        // The stroke is centred on the tile's edge, so about half of its 5 pixels falls outside
        // and is clipped.
        g.drawRoundedRectangle (0.0f, 0.0f, (float) kWidth, (float) kHeight, 12.0f, 5.0f);
    }
}
} // namespace T913
