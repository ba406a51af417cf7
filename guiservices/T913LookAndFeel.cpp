/*
 * Draws the program's scroll bars, sliders, buttons, tables, tooltips and title bars, and runs the
 * version-up dialog in one of these looks. JUCE calls the draw methods while a component paints;
 * they take their state from the arguments and the component, so a repaint depends on no earlier
 * one. Both scroll bar looks share one pair of helpers that differ by the colours passed in, and
 * both title bars share drawTitleBackgroundAndIcon(), which returns the space left for the text.
 * JVLookAndFeel also makes the title bar buttons, whose shapes iWindowButton scales into a glass
 * disc. VersionUpDialogWindow lends its window a JVLookAndFeel for the length of the modal loop
 * and must detach it before both go.
 */
#include "guiservices/T913LookAndFeel.h"

#include "guiservices/BalancedText.h"
#include "guiservices/DialogKeys.h"
#include "guiservices/DialogOwner.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/YDialogWindow.h"
#include "resources/BuiltinImages.h"

namespace T913
{
namespace
{
constexpr const char* kProgramTitle = "YOKA Tweak&Pass";

juce::Font localizedFont (const char* key)
{
    return LocalizeManager::getInstance()->getFont (key);
}

// The height is set on a copy: the other overload returns by value, and juce::Font separates
// shared data before a change, so the manager's font keeps its size.
juce::Font localizedFont (const char* key, float height)
{
    auto font = localizedFont (key);
    font.setHeight (height);
    return font;
}

/** The rounded track and thumb shapes of a scroll bar, and the direction of its shading. */
struct ScrollbarShapes
{
    juce::Path slot, thumb;
    float gx1 = 0, gy1 = 0, gx2 = 0, gy2 = 0;
};

// `thumbStart` is a position in the same coordinates as x and y, not an offset from them. The
// shading runs across the bar's thickness, so a vertical bar sets just the two x values and a
// horizontal one just the two y values; the others stay 0.
ScrollbarShapes makeScrollbarShapes (int x, int y, int width, int height, bool vertical,
                                     int thumbStart, int thumbSize)
{
    ScrollbarShapes s;
    // Bars thicker than 15 pixels get a margin of one pixel around the track, and the thumb sits
    // one pixel further in. A vertical bar 16 wide has a track 14 wide with radius 7 and a thumb
    // 12 wide with radius 6, so both have fully round ends; one 12 wide has a track of 12 and a
    // thumb of 10.
    const float slotIndent = juce::jmin (width, height) > 15 ? 1.0f : 0.0f;
    const float thumbIndent = slotIndent + 1.0f;
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    if (vertical)
    {
        s.slot.addRoundedRectangle (fx + slotIndent, fy + slotIndent, fw - slotIndent * 2, fh - slotIndent * 2,
                                    (fw - slotIndent * 2) * 0.5f);
        // With nothing to scroll the thumb's path stays empty, and the fills and the outline later
        // draw nothing for it.
        if (thumbSize > 0)
            s.thumb.addRoundedRectangle (fx + thumbIndent, (float) thumbStart + thumbIndent, fw - thumbIndent * 2,
                                         (float) thumbSize - thumbIndent * 2, (fw - thumbIndent * 2) * 0.5f);
        s.gx1 = fx;
        s.gx2 = fx + fw * 0.7f;
    }
    else
    {
        s.slot.addRoundedRectangle (fx + slotIndent, fy + slotIndent, fw - slotIndent * 2, fh - slotIndent * 2,
                                    (fh - slotIndent * 2) * 0.5f);
        if (thumbSize > 0)
            s.thumb.addRoundedRectangle ((float) thumbStart + thumbIndent, fy + thumbIndent, (float) thumbSize - thumbIndent * 2,
                                         fh - thumbIndent * 2, (fh - thumbIndent * 2) * 0.5f);
        s.gy1 = fy;
        s.gy2 = fy + fh * 0.7f;
    }
    return s;
}

/** Track shaded from `trackBase`, a highlight over 0.6 of the bar, the thumb in `thumbColour`
    with a darker half and a thin outline. */
void drawShadedScrollbar (juce::Graphics& g, ScrollbarShapes s, int x, int y, int width, int height,
                          bool vertical, juce::Colour trackDark, juce::Colour trackLight, juce::Colour thumbColour,
                          juce::Colour thumbOverlay)
{
    g.setGradientFill (juce::ColourGradient (trackDark, s.gx1, s.gy1, trackLight, s.gx2, s.gy2, false));
    g.fillPath (s.slot);

    // The shapes came in by value, so their shading line can be moved for the second pass. For a
    // vertical bar at x = 0 and 20 wide the first gradient ran from 0 to 14 and this one runs from
    // 12 to 20. The thumb's overlay further down uses the moved line too.
    if (vertical)
    {
        s.gx1 = (float) x + (float) width * 0.6f;
        s.gx2 = (float) (x + width);
    }
    else
    {
        s.gy1 = (float) y + (float) height * 0.6f;
        s.gy2 = (float) (y + height);
    }
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, s.gx1, s.gy1,
                                             juce::Colour (0x19000000), s.gx2, s.gy2, false));
    g.fillPath (s.slot);

    g.setColour (thumbColour);
    g.fillPath (s.thumb);
    g.setGradientFill (juce::ColourGradient (thumbOverlay, s.gx1, s.gy1, juce::Colours::transparentBlack, s.gx2, s.gy2, false));
    {
        // The overlay is limited to the half of the thumb beyond the bar's middle. With the bar of
        // 20 the clip starts at 10 and the gradient at 12, so the overlay is at full strength from
        // 10 to 12 and then fades out. The clip reaches past the bar, which does no harm because
        // the thumb's path ends inside it. The saved state has to be restored before the outline,
        // or half of the outline would be missing.
        juce::Graphics::ScopedSaveState keep (g);
        if (vertical)
            g.reduceClipRegion (x + width / 2, y, width, height);
        else
            g.reduceClipRegion (x, y + height / 2, width, height);
        g.fillPath (s.thumb);
    }
    g.setColour (juce::Colour (0x4c000000));
    g.strokePath (s.thumb, juce::PathStrokeType (0.4f));
}
} // namespace

// Paints the background and the icon but not the text: it returns the rectangle where the caller
// draws it, since the two title bars colour their text differently. `text` and `font` serve to
// measure, so the caller has to draw with the same ones or the text may not fit.
juce::Rectangle<int> drawTitleBackgroundAndIcon (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                 int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                 bool onLeft, const juce::Font& font, const juce::String& text)
{
    const bool active = window.isActiveWindow();
    const auto background = window.getBackgroundColour();
    // The gradient ends in a stronger contrast for the active window, which sets it apart from the
    // inactive ones.
    g.setGradientFill (juce::ColourGradient::vertical (background, 0.0f, background.contrasting (active ? 0.15f : 0.05f), (float) h));
    g.fillAll();

    int textW = font.getStringWidth (text);
    int iconW = 0, iconH = 0;
    // The height is tested because it is the divisor below.
    if (icon != nullptr && icon->getHeight() > 0)
    {
        iconH = (int) font.getHeight();
        // The icon is scaled to the font's height, with 4 pixels added for spacing. An icon of 32
        // by 32 and a font 15 high give 32 * 15 / 32 + 4 = 19; the picture is centred in those 19,
        // which leaves 2 pixels on each side.
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }
    // From here `textW` covers the icon and the text together, so that both are placed as one
    // block.
    textW = juce::jmin (titleSpaceW, textW + iconW);
    // A title that is not on the left is centred on the whole bar, then moved back if it would
    // leave the title space. With w = 300, a space from 4 to 204 and a block of 150, the centre
    // gives 75; 75 + 150 passes 204, so the block starts at 54.
    int textX = onLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);
    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (iconW > 0)
    {
        g.setOpacity (active ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
        // The icon's share is taken off the block, which leaves the rectangle for the text alone.
        textX += iconW;
        textW -= iconW;
    }
    return { textX, 0, textW, h };
}

namespace
{
/** A tick box's glass colour, lighter under the mouse and darker while pressed. */
juce::Colour boxColour (juce::Colour base, bool highlighted, bool down)
{
    base = base.withMultipliedSaturation (1.3f);
    // Pressed is tested before highlighted because the mouse is normally over a pressed box as
    // well.
    if (down)
        return base.contrasting (0.2f);
    if (highlighted)
        return base.contrasting (0.1f);
    return base;
}
} // namespace

//==============================================================================
void T913LookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                     bool vertical, int thumbStart, int thumbSize, bool, bool)
{
    // The greys come from laying this colour thinly over black: alpha 0x19 gives about 16 of 255
    // and 0x44 about 43, so the track goes from dark to less dark. The thumb starts from that
    // second grey and is brightened. The two mouse flags are ignored, so the thumb looks the same
    // under the mouse.
    const juce::Colour base (0xffa0a0a0);
    drawShadedScrollbar (g, makeScrollbarShapes (x, y, width, height, vertical, thumbStart, thumbSize),
                         x, y, width, height, vertical,
                         juce::Colours::black.overlaidWith (base.withAlpha ((juce::uint8) 0x19)),
                         juce::Colours::black.overlaidWith (base.withAlpha ((juce::uint8) 0x44)),
                         juce::Colours::black.overlaidWith (base.withAlpha ((juce::uint8) 0x44)).brighter (0.2f),
                         juce::Colour (0x19000000));
}

juce::Font T913LookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&)
{
    return localizedFont ("AllMenu");
}

void T913LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                    int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));

    // The box's own focus counts here, not that of a child such as its text label. A focused box
    // has a frame of two pixels in the button colour, any other state one pixel in the outline
    // colour.
    if (box.isEnabled() && box.hasKeyboardFocus (false))
    {
        g.setColour (box.findColour (juce::ComboBox::buttonColourId));
        g.drawRect (0, 0, width, height, 2);
    }
    else
    {
        g.setColour (box.findColour (juce::ComboBox::outlineColourId));
        g.drawRect (0, 0, width, height, 1);
    }

    // The outline grows from 0.3 when disabled to 0.5 when enabled and 1.2 while the mouse button
    // is held. The lozenge is shrunk by the same amount on each side, so that the thicker outline
    // stays within the button area.
    const float outlineThickness = box.isEnabled() ? (box.isMouseButtonDown() ? 1.2f : 0.5f) : 0.3f;
    // The true includes the box's children, so the button also lights up while the mouse is over
    // the text label.
    const auto buttonColour = box.findColour (juce::ComboBox::buttonColourId)
                                  .withMultipliedBrightness (box.isMouseOver (true) ? 1.3f : 0.9f);
    // The four flags at the end make all sides flat, so the button has square corners and joins
    // the frame.
    drawGlassLozenge (g, (float) buttonX + outlineThickness, (float) buttonY + outlineThickness,
                      (float) buttonW - outlineThickness * 2.0f, (float) buttonH - outlineThickness * 2.0f,
                      buttonColour, outlineThickness, -1.0f, true, true, true, true);

    if (box.isEnabled())
    {
        const float arrowX = 0.3f, arrowH = 0.2f;
        juce::Path p;
        // A triangle pointing down, in fractions of the button. For a button of 20 by 20 at the
        // origin the tip is at (10, 13) and the upper edge runs from x = 6 to x = 14 at y = 9. A
        // disabled box shows no arrow.
        p.addTriangle ((float) buttonX + (float) buttonW * 0.5f, (float) buttonY + (float) buttonH * (0.45f + arrowH),
                       (float) buttonX + (float) buttonW * (1.0f - arrowX), (float) buttonY + (float) buttonH * 0.45f,
                       (float) buttonX + (float) buttonW * arrowX, (float) buttonY + (float) buttonH * 0.45f);
        g.setColour (box.findColour (juce::ComboBox::arrowColourId));
        g.fillPath (p);
    }
}

juce::Label* T913LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // JUCE's label is kept with its colours and behaviour, and just the alignment and the font are
    // replaced. The slider that asked for the label takes ownership of it.
    auto* label = LookAndFeel_V2::createSliderTextBox (slider);
    label->setJustificationType (juce::Justification::centred);
    label->setFont (juce::Font (10.0f, juce::Font::bold));
    return label;
}

void T913LookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                  int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                  bool onLeft)
{
    // A bar without width or height has nothing to draw.
    if (w * h == 0)
        return;
    const auto font = localizedFont ("WindowTitle");
    // The program's title stands here in place of the window's own name; it is passed in for
    // measuring and drawn below with the same font.
    const auto area = drawTitleBackgroundAndIcon (window, g, w, h, titleSpaceX, titleSpaceW, icon, onLeft, font, kProgramTitle);
    g.setFont (font);
    g.setColour (window.isActiveWindow() ? juce::Colours::black : juce::Colours::black.contrasting (0.7f));
    g.drawText (kProgramTitle, area, juce::Justification::centredLeft, true);
}

void T913LookAndFeel::fillTabButtonShape (juce::TabBarButton& button, juce::Graphics& g, const juce::Path& path,
                                          bool isMouseOver, bool isMouseDown)
{
    // Tabs at the back keep JUCE's look; the code below is for the front tab.
    if (! button.isFrontTab())
    {
        LookAndFeel_V2::fillTabButtonShape (button, g, path, isMouseOver, isMouseDown);
        return;
    }
    const auto tabColour = button.getTabBackgroundColour();
    // The front tab is a fixed grey. Of the tab's own colour just the transparency is taken over,
    // so a translucent tab stays translucent.
    g.setColour (juce::Colour (120, 120, 120).withAlpha (tabColour.getFloatAlpha()));
    g.fillPath (path);
    g.setColour (button.findColour (juce::TabbedButtonBar::frontOutlineColourId));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

void T913LookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    auto area = header.getLocalBounds();
    g.fillAll (juce::Colour (0xff383838));
    // The gradient starts at half the height, where the filled rectangle below starts too; the
    // upper half keeps the flat colour.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3f3f3f), 0.0f, (float) area.getHeight() * 0.5f,
                                             juce::Colour (0xff606060), 0.0f, (float) area.getBottom(), false));
    g.fillRect (area.withTop (area.getHeight() / 2));

    g.setColour (juce::Colour (0x33000000));
    // removeFromBottom() both returns the lowest row for the dividing line and takes it off
    // `area`.
    g.fillRect (area.removeFromBottom (1));
    // The true counts visible columns, which matches getColumnPosition(), whose index runs over
    // the visible ones. Each gets a line of one pixel at its right edge; with no columns the loop
    // does not run.
    for (int i = header.getNumColumns (true); --i >= 0;)
        g.fillRect (header.getColumnPosition (i).removeFromRight (1));
}

void T913LookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&, const juce::String& columnName,
                                             int, int width, int height, bool isMouseOver, bool isMouseDown, int columnFlags)
{
    // Pressed wins over hovered. Both colours are translucent, so the background drawn earlier
    // shows through.
    if (isMouseDown)
        g.fillAll (juce::Colour (0x8899aadd));
    else if (isMouseOver)
        g.fillAll (juce::Colour (0x5599aadd));

    juce::Rectangle<int> area (width, height);
    area.reduce (4, 0);
    if ((columnFlags & (juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards)) != 0)
    {
        juce::Path arrow;
        // y grows downwards, so an apex at -0.8 points up for forward sorting and one at 0.8
        // points down for backward sorting. The unit shape is then scaled in proportion: in a
        // column of 100 by 20 it gets the rectangle from x = 88 to 94 and y = 2 to 18.
        arrow.addTriangle (0.0f, 0.0f, 0.5f, (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0 ? -0.8f : 0.8f, 1.0f, 0.0f);
        g.setColour (juce::Colour (0xddb8b8b8));
        g.fillPath (arrow, arrow.getTransformToScaleToFit (area.removeFromRight (height / 2).reduced (2).toFloat(), true));
    }
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ((float) height * 0.5f));
    // A long name is squeezed to no less than 0.7 of its width on a single line before it is cut
    // short.
    g.drawFittedText (columnName, 4, 0, width - 8, height, juce::Justification::centredLeft, 1, 0.7f);
}

//==============================================================================
SliderLookAndFeel::SliderLookAndFeel() : thumb (BuiltinImages::get ("SliderThumb")) {}

void SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float minSliderPos, float maxSliderPos,
                                          const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const juce::Colour frames[] = { juce::Colour (96, 96, 96), juce::Colour (128, 128, 128), juce::Colour (96, 96, 96) };
    const auto bounds = slider.getLocalBounds();
    // Draws three nested frames of one pixel, the middle one lighter, which look like a raised
    // edge. The fill then starts three pixels in, just inside them. Both use the slider's whole
    // bounds, not x, y, width and height, so the area around the track is covered as well.
    for (int inset = 0; inset < 3; ++inset)
    {
        g.setColour (frames[inset]);
        g.drawRect (bounds.reduced (inset), 1);
    }
    const auto inside = bounds.reduced (3);
    g.setGradientFill (juce::ColourGradient (juce::Colour (38, 38, 38), 0.0f, (float) inside.getY(),
                                             juce::Colour (90, 90, 90), 0.0f, (float) inside.getBottom(), false));
    g.fillRect (inside);

    // A bar-style slider stops at the frame and the fill. For other styles the track goes first so
    // that the thumb lies on top of it.
    if (style != juce::Slider::LinearBar)
    {
        drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    }
}

void SliderLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                    float, float, float, const juce::Slider::SliderStyle,
                                                    juce::Slider& slider)
{
    // The track is at least 4 pixels thick, however small the thumb width is.
    const float trackWidth = (float) juce::jmax (getThumbWidth(), 4);
    juce::Path track;
    juce::ColourGradient gradient;
    const auto trackColour = slider.findColour (juce::Slider::trackColourId);
    if (slider.isHorizontal())
    {
        // Centres the track across the slider: with a height of 20 and a track of 4 it starts 8
        // pixels below y. The thumb is centred on the same line. The gradient runs across the
        // track, from slightly darkened to the plain colour.
        const float iy = (float) y + ((float) height - trackWidth) * 0.5f;
        track.addRoundedRectangle ((float) x, iy, (float) width, trackWidth, trackWidth * 0.5f);
        gradient = juce::ColourGradient (trackColour.overlaidWith (juce::Colour (0x14000000)), 0.0f, iy,
                                         trackColour, 0.0f, iy + trackWidth, false);
    }
    else
    {
        const float ix = (float) x + ((float) width - trackWidth) * 0.5f;
        track.addRoundedRectangle (ix, (float) y, trackWidth, (float) height, trackWidth * 0.5f);
        gradient = juce::ColourGradient (trackColour.overlaidWith (juce::Colour (0x14000000)), ix, 0.0f,
                                         trackColour, ix + trackWidth, 0.0f, false);
    }
    g.setGradientFill (gradient);
    g.fillPath (track);
    g.setColour (juce::Colour (0x4c000000));
    g.strokePath (track, juce::PathStrokeType (0.5f));
}

void SliderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPos, float, float, const juce::Slider::SliderStyle,
                                               juce::Slider& slider)
{
    const float radius = (float) getSliderThumbRadius (slider);
    // A disabled slider keeps its hue but loses half its saturation.
    const auto colour = slider.findColour (juce::Slider::thumbColourId)
                            .withMultipliedSaturation (slider.isEnabled() ? 1.0f : 0.5f);
    float cx, cy;
    // `sliderPos` is already a pixel position along the slider's direction; the other coordinate
    // is the middle of the slider.
    if (slider.isHorizontal())
    {
        cx = sliderPos;
        cy = (float) y + (float) height * 0.5f;
    }
    else
    {
        cx = (float) x + (float) width * 0.5f;
        cy = sliderPos;
    }
    // The sphere is placed by its top left corner and its diameter, so the radius is taken off the
    // centre.
    drawGlassSphere (g, cx - radius, cy - radius, radius * 2.0f, colour, 1.0f);
}

//==============================================================================
void JVLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const int h = button.getHeight();
    // The box leaves 4 pixels of the height free and stops growing at 20. A button 20 high gets a
    // box of 16 at y = 2 and a font 12 high; one 30 high gets a box of 20 at y = 5 and a font
    // capped at 15.
    const int size = juce::jmin (h - 4, 20);
    drawTickBox (g, button, 4.0f, (float) (h - size) * 0.5f, (float) size, (float) size,
                 button.getToggleState(), button.isEnabled(), highlighted, down);

    g.setFont (localizedFont ("Main", juce::jmin (0.6f * (float) h, 15.0f)));
    auto colour = button.findColour (juce::ToggleButton::textColourId);
    g.setColour (button.isEnabled() ? colour : colour.withMultipliedAlpha (0.5f));
    // The text starts 5 pixels past the box's size and ends 2 before the right edge: with a box of
    // 16 it begins at 21 and is the button's width less 23. It may wrap to as many as 10 lines.
    g.drawFittedText (button.getButtonText(), size + 5, 4, button.getWidth() - size - 7, h - 8,
                      juce::Justification::centredLeft, 10, 0.7f);
}

void JVLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                 bool ticked, bool isEnabled, bool highlighted, bool down)
{
    // The sphere is smaller than the space given and centred in its height: in a box of 16 by 16
    // it is 11.2 across and starts 2.4 below y.
    const float boxSize = w * 0.7f;
    drawGlassSphere (g, x, y + (h - boxSize) * 0.5f, boxSize,
                     boxColour (component.findColour (juce::TextButton::buttonColourId).withMultipliedAlpha (isEnabled ? 1.0f : 0.5f),
                                highlighted, down),
                     isEnabled ? ((down || highlighted) ? 1.1f : 0.5f) : 0.3f);
    if (ticked)
    {
        juce::Path tick;
        tick.startNewSubPath (1.5f, 3.0f);
        tick.lineTo (3.0f, 6.0f);
        tick.lineTo (6.0f, 0.0f);
        g.setColour (isEnabled ? juce::Colours::black : juce::Colours::grey);
        // The tick is drawn on a grid of 9 units, so in a box of 16 its far corner at 6 lands at
        // about 10.7. JUCE transforms the points before it strokes them, so the line stays 2.5
        // pixels thick at any box size.
        const auto trans = juce::AffineTransform::scale (w / 9.0f, h / 9.0f).translated (x, y);
        g.strokePath (tick, juce::PathStrokeType (2.5f), trans);
    }
}

void JVLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                   bool vertical, int thumbStart, int thumbSize, bool, bool)
{
    // The track's gradient starts with the lighter grey here, the reverse of T913LookAndFeel's,
    // and the thumb is much lighter than the track.
    drawShadedScrollbar (g, makeScrollbarShapes (x, y, width, height, vertical, thumbStart, thumbSize),
                         x, y, width, height, vertical, juce::Colour (97, 97, 97), juce::Colour (69, 69, 69),
                         juce::Colour (0xffa9a9a9), juce::Colour (0x10000000));
}

void JVLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A disabled editor has no outline at all.
    if (! editor.isEnabled())
        return;
    // Focus in a child counts as well. A read-only editor keeps the plain outline even with the
    // focus, because nothing can be typed there.
    if (editor.hasKeyboardFocus (true) && ! editor.isReadOnly())
    {
        g.setColour (juce::Colour (247, 205, 12));
        g.drawRect (0, 0, width, height, 2);
        g.setOpacity (0.75f);
        // The bevel is two pixels taller than the editor, so its two lowest rows fall outside and
        // are clipped, and the bottom edge looks thinner than the top. The plain outline below
        // does the same.
        drawBevel (g, 0, 0, width, height + 2, 4, juce::Colour (217, 175, 0), juce::Colour (217, 175, 0));
    }
    else
    {
        g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
        g.drawRect (0, 0, width, height, 1);
        g.setOpacity (1.0f);
        const auto shadow = editor.findColour (juce::TextEditor::shadowColourId);
        drawBevel (g, 0, 0, width, height + 2, 3, shadow, shadow);
    }
}

void JVLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    // The tint is laid over the menu's own background colour at about a sixth of full strength
    // (0x2b of 255), so a changed background colour still shows.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId).overlaidWith (juce::Colour (0x2badd8e6)));
}

juce::Font JVLookAndFeel::getPopupMenuFont()
{
    return localizedFont ("Main", 14.0f);
}

juce::Font JVLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return localizedFont ("Main", 12.0f);
}

void JVLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPos, float, float, const juce::Slider::SliderStyle style,
                                           juce::Slider& slider)
{
    // Works out to 1.6 times the thumb radius: a radius of 7 gives a pointer of 11.2.
    const float size = (float) getSliderThumbRadius (slider) * 2.0f * 0.4f * 2.0f;
    const auto colour = slider.findColour (juce::Slider::thumbColourId);
    // A vertical slider's pointer ends at the middle line from the left and is centred on the
    // value. A horizontal one ends at the middle line from above. Other styles put it at the top
    // of the slider's area.
    if (style == juce::Slider::LinearVertical)
        drawGlassPointer (g, (float) x + (float) width * 0.5f - size, sliderPos - size * 0.5f, size, colour, 1.0f, 0);
    else if (style == juce::Slider::LinearHorizontal)
        drawGlassPointer (g, sliderPos - size * 0.5f, (float) y + (float) height * 0.5f - size, size, colour, 1.0f, 1);
    else
        drawGlassPointer (g, sliderPos - size * 0.5f, (float) y, size, colour, 1.0f, 1);
}

// Measuring and drawing both lay out the text here, with the same font and width limit, so the
// window getTooltipBounds() asks for fits what drawTooltip() puts in it.
juce::TextLayout JVLookAndFeel::layoutTooltip (const juce::String& text, juce::Colour colour)
{
    juce::TextLayout layout;
    BalancedText::layOut (layout, text, localizedFont ("Main", 12.0f), colour, 400.0f);
    return layout;
}

juce::Rectangle<int> JVLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                      juce::Rectangle<int> parentArea)
{
    // The colour has no effect on the size, so any would do for measuring.
    const auto layout = layoutTooltip (tipText, juce::Colours::black);
    // The 16 pixels are the margins of 8 on each side that drawTooltip() leaves around the text.
    const int w = (int) (layout.getWidth() + 16.0f);
    const int h = (int) (layout.getHeight() + 16.0f);
    // The tip opens towards the larger part of the screen area. In an area from 0 to 1600 with a
    // tip 116 wide, a mouse at 900 puts it at 900 - 128 = 772, which ends 12 pixels left of the
    // mouse; a mouse at 100 puts it at 124. A tip that would still stick out is moved back inside.
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
        .constrainedWithin (parentArea);
}

void JVLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
    // The background and the frame are already drawn, so the text comes last and on top.
    layoutTooltip (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> ((float) width, (float) height).reduced (8.0f));
}

void JVLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    const float lineThickness = (float) juce::jmin (w, h) * 0.05f;
    // Runs for 0.25, 0.45, 0.65 and 0.85, which gives four diagonals that get shorter towards the
    // corner. In a square of 20 the first goes from (5, 21) to (21, 5), ending just outside so
    // that no gap shows at the edges. Each light line has a dark one beside it, offset by one line
    // thickness.
    for (float i = 0.25f; i < 1.0f; i += 0.2f)
    {
        g.setColour (juce::Colours::lightgrey);
        g.drawLine ((float) w * i, (float) h + 1.0f, (float) w + 1.0f, (float) h * i, lineThickness);
        g.setColour (juce::Colours::darkgrey);
        g.drawLine ((float) w * i + lineThickness, (float) h + 1.0f, (float) w + 1.0f, (float) h * i + lineThickness, lineThickness);
    }
}

void JVLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                int titleSpaceX, int titleSpaceW, const juce::Image* icon, bool onLeft)
{
    if (w * h == 0)
        return;
    // The font follows the bar's height: a bar of 25 gives a font of 12.
    const auto font = localizedFont ("Main", (float) h * 0.48f);
    // Passes true whatever `onLeft` says, so the title stays on the left wherever the buttons are.
    auto area = drawTitleBackgroundAndIcon (window, g, w, h, titleSpaceX, titleSpaceW, icon, true, font, window.getName());
    juce::ignoreUnused (onLeft);
    const bool active = window.isActiveWindow();
    const auto background = window.getBackgroundColour();
    g.setFont (font);
    // The name is drawn twice, first one pixel lower and then in place, which gives it a slight
    // relief. For the active window a contrast of 0 is the background colour itself, and the
    // second copy has full contrast. The order matters: the lower copy would otherwise cut into
    // the readable one.
    g.setColour (background.contrasting (active ? 0.0f : 0.4f));
    g.drawText (window.getName(), area.translated (0, 1), juce::Justification::centredLeft, true);
    g.setColour (background.contrasting (active ? 1.0f : 0.4f));
    g.drawText (window.getName(), area, juce::Justification::centredLeft, true);
}

// The new button belongs to the caller. An unknown type gives null, which
// positionDocumentWindowButtons() accepts.
juce::Button* JVLookAndFeel::createDocumentWindowButton (int buttonType)
{
    juce::Path shape;
    const float crossThickness = 0.25f;
    if (buttonType == juce::DocumentWindow::closeButton)
    {
        // Shapes are given in units of their own, because iWindowButton::paintButton() scales them
        // to its symbol area; just their proportions count. The cross has thicker lines than the
        // other symbols, 0.25 * 1.4 = 0.35.
        shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, crossThickness * 1.4f);
        shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, crossThickness * 1.4f);
        return new iWindowButton ("close", juce::Colour (0xffdd1100), shape, shape);
    }
    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, crossThickness);
        return new iWindowButton ("minimise", juce::Colour (0xffaa8811), shape, shape);
    }
    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, crossThickness);
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, crossThickness);
        // The second shape is shown while the button is toggled on. Its coordinates run to 145
        // where the plus sign uses 0 to 1, which the scaling evens out.
        juce::Path fullscreenShape;
        fullscreenShape.startNewSubPath (45.0f, 100.0f);
        fullscreenShape.lineTo (0.0f, 100.0f);
        fullscreenShape.lineTo (0.0f, 0.0f);
        fullscreenShape.lineTo (100.0f, 0.0f);
        fullscreenShape.lineTo (100.0f, 45.0f);
        fullscreenShape.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        // paintButton() fills shapes and does not stroke them, so the lines are turned into an
        // outlined area here.
        juce::PathStrokeType (30.0f).createStrokedPath (fullscreenShape, fullscreenShape);
        return new iWindowButton ("maximise", juce::Colour (0xff119911), shape, fullscreenShape);
    }
    return nullptr;
}

void JVLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                                   int titleBarW, int titleBarH, juce::Button* minimiseButton,
                                                   juce::Button* maximiseButton, juce::Button* closeButton,
                                                   bool onLeft)
{
    // The buttons take about three quarters of the bar's height, centred. A bar 24 high gives a
    // size of 18, a y offset of 3 and a step of 20; at the right end of a bar 200 wide the buttons
    // stand at 178, 158 and 138.
    const int size = titleBarH - titleBarH / 4;
    const int y = titleBarY + titleBarH / 8;
    int x = onLeft ? titleBarX + 4 : titleBarX + titleBarW - size - 4;
    const int step = onLeft ? size + 2 : -(size + 2);
    // The close button comes first and so sits outermost on either side. A missing button is
    // skipped before `x` moves, so it leaves no gap.
    for (auto* b : { closeButton, maximiseButton, minimiseButton })
        if (b != nullptr)
        {
            b->setBounds (x, y, size, size);
            x += step;
        }
}

void JVLookAndFeel::drawStretchableLayoutResizerBar (juce::Graphics& g, int w, int h, bool, bool isMouseOver, bool isMouseDragging)
{
    // Dragging counts like hovering, so the bar stays lit when the mouse runs ahead of it during a
    // drag.
    g.fillAll ((isMouseOver || isMouseDragging) ? juce::Colour (96, 96, 96) : juce::Colour (78, 78, 78));
    // The grip is a disc 0.4 of the bar's thinner side across: on a bar 8 wide it measures 3.2, in
    // the centre.
    const float size = (float) juce::jmin (w, h) * 0.4f;
    const float cx = (float) w * 0.5f, cy = (float) h * 0.5f;
    g.setGradientFill (juce::ColourGradient (juce::Colour (192, 192, 192), cx, cy - size * 0.5f,
                                             juce::Colour (78, 78, 78), cx, cy + size * 0.5f, false));
    g.fillEllipse (cx - size * 0.5f, cy - size * 0.5f, size, size);
}

//==============================================================================
iWindowButton::iWindowButton (const juce::String& name, juce::Colour c, const juce::Path& normal, const juce::Path& toggled)
    : juce::Button (name), colour (c), normalShape (normal), toggledShape (toggled)
{
}

void iWindowButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    // The disc goes from 0.8 to 0.9 under the mouse and to 1.0 when pressed there; a press with
    // the mouse moved off shows as 0.8. Disabling halves the result, and the disc, highlight and
    // symbol all fade with it.
    float alpha = isMouseOverButton ? (isButtonDown ? 1.0f : 0.9f) : 0.8f;
    if (! isEnabled())
        alpha *= 0.5f;

    float x = 0, y = 0, diam;
    // The disc takes the shorter side as its diameter and is centred along the longer one, so it
    // stays round in a button that is not square.
    if (getWidth() < getHeight())
    {
        diam = (float) getWidth();
        y = (float) (getHeight() - getWidth()) * 0.5f;
    }
    else
    {
        diam = (float) getHeight();
        x = (float) (getWidth() - getHeight()) * 0.5f;
    }
    // Leaves a margin of a twentieth on each side: a button of 18 gets a disc of 16.2 starting at
    // 0.9.
    x += diam * 0.05f;
    y += diam * 0.05f;
    diam *= 0.9f;

    g.setGradientFill (juce::ColourGradient (colour.withMultipliedBrightness (0.6f).withAlpha (alpha), 0.0f, y,
                                             colour.withMultipliedBrightness (0.9f).withAlpha (alpha), 0.0f, y + diam, false));
    g.fillEllipse (x, y, diam, diam);
    // The glass highlight.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.5f * alpha), 0.0f, y + 2.0f,
                                             juce::Colours::transparentWhite, 0.0f, y + diam * 0.55f, false));
    g.fillEllipse (x + 2.0f, y + 2.0f, diam - 4.0f, diam * 0.55f);

    // The symbol is measured from the area inside the highlight's margin of 2 pixels. For the
    // button of 18 that area is 12.2 wide from 2.9, and the symbol gets 4.88 from 6.56, which
    // centres it on 9.
    x += 2.0f;
    y += 2.0f;
    diam -= 4.0f;
    const auto& shape = getToggleState() ? toggledShape : normalShape;
    // An empty path has no size from which a scale could be worked out.
    if (! shape.isEmpty())
    {
        const juce::Rectangle<float> target (x + diam * 0.3f, y + diam * 0.3f, diam * 0.4f, diam * 0.4f);
        g.setColour (juce::Colours::black.withAlpha (alpha * 0.6f));
        g.fillPath (shape, shape.getTransformToScaleToFit (target, true));
    }
}

//==============================================================================
VersionUpDialogWindow::VersionUpDialogWindow (const juce::String& title)
    : juce::DialogWindow (title, juce::Colour (60, 60, 60), true, true)
{
}

void VersionUpDialogWindow::closeButtonPressed()
{
    // Hides the window at once; exitModalState() then lets runModalLoop() return 0. The window is
    // not deleted here, because it is a local of runModal().
    setVisible (false);
    exitModalState (0);
}

bool VersionUpDialogWindow::keyPressed (const juce::KeyPress& key)
{
    // The content is asked first, so that Return and Escape can act as its button. Keys it does
    // not take go on to JUCE's dialog window, where Escape presses the close button.
    return DialogKeys::routeToContent (*this, key) || juce::DialogWindow::keyPressed (key);
}

// Blocks until the dialog ends and returns the value given to exitModalState(). The content stays
// the caller's and must already have its size, because the window is fitted around it.
int VersionUpDialogWindow::runModal (const juce::String& title, juce::Component& content,
                                     const std::function<void (juce::Component*)>& removeFromMain)
{
    JUCE_ASSERT_MESSAGE_THREAD
    JVLookAndFeel lookAndFeel;
    int result = 0;
    {
        // The inner block destroys the window before the look that it draws with, which is
        // declared outside.
        VersionUpDialogWindow window (title);
        window.setLookAndFeel (&lookAndFeel);
        // The true fits the window to the content, so this comes before the centring, which uses
        // the window's size.
        window.setContentNonOwned (&content, true);
        window.centreAroundComponent (YDialogWindow::findMainWindow(), window.getWidth(), window.getHeight());
        window.setResizable (false, false);
        // The owner is set before the window is shown, so it does not first appear without one.
        DialogOwner::keepAbove (window, DialogOwner::find (window));
        window.setVisible (true);
        result = window.runModalLoop();
        // Lets go of the content while both still exist; it is not deleted, because the window
        // never owned it.
        window.clearContentComponent();
        // The callback gets the window while it is still a whole object, just before the block
        // ends.
        if (removeFromMain)
            removeFromMain (&window);
        // JUCE requires that no component still refers to a look when it is destroyed, so the
        // window drops it here.
        window.setLookAndFeel (nullptr);
    }
    return result;
}
} // namespace T913
