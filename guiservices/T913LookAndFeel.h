#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace T913
{
/** The main window's dark grey skin for what JUCE components draw themselves: title bar,
    scroll bars, combo boxes, menu-bar font, slider text boxes, tabs and table headers. The main
    window makes it the default look-and-feel and keeps it as long as it lives. Message thread. */
class T913LookAndFeel : public juce::LookAndFeel_V2
{
public:
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isMouseButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW,
                                     const juce::Image* icon, bool drawTitleTextOnLeft) override;
    void fillTabButtonShape (juce::TabBarButton&, juce::Graphics&, const juce::Path&,
                             bool isMouseOver, bool isMouseDown) override;
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver,
                                bool isMouseDown, int columnFlags) override;
};

/** Draws a document window's title bar, shaded from the window's background, and with an icon
    the icon before the text, placed as JUCE places them (`onLeft` or centred in the title space);
    answers the area left for the text. Shared by the main window's and the dialogs' looks. */
juce::Rectangle<int> drawTitleBackgroundAndIcon (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                 int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                 bool onLeft, const juce::Font& font, const juce::String& text);

/** The program's custom sliders (the title bars' tempo slider): a framed dark well, a track and
    JUCE's glass thumb. Each custom slider owns one. */
class SliderLookAndFeel : public juce::LookAndFeel_V2
{
public:
    SliderLookAndFeel();

    /** The thumb image's size; 0 without the image. */
    int getThumbWidth() const noexcept           { return thumb.isValid() ? thumb.getWidth() : 0; }
    int getThumbHeight() const noexcept          { return thumb.isValid() ? thumb.getHeight() : 0; }

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                const juce::Slider::SliderStyle, juce::Slider&) override;

private:
    juce::Image thumb;
};

/** The version-up dialog's skin: circular window buttons, a glass tick box, dark scroll bars,
    a yellow focus outline for text editors. Lives for one dialog. */
class JVLookAndFeel : public juce::LookAndFeel_V2
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override                  { return 16; }
    int getScrollbarButtonSize (juce::ScrollBar&) override   { return 0; }
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                     const juce::Slider::SliderStyle, juce::Slider&) override {}
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                const juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW,
                                     const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                        int titleBarW, int titleBarH,
                                        juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;
    void drawStretchableLayoutResizerBar (juce::Graphics&, int w, int h, bool isVerticalBar,
                                          bool isMouseOver, bool isMouseDragging) override;

    /** The tooltip text laid out as drawn: font "Main" at 12, at most 400 wide, balanced. */
    static juce::TextLayout layoutTooltip (const juce::String& text, juce::Colour colour);
};

/** A round window button of the version-up dialog: a coloured glass circle with a dark shape. */
class iWindowButton : public juce::Button
{
public:
    iWindowButton (const juce::String& name, juce::Colour colour, const juce::Path& normalShape,
                   const juce::Path& toggledShape);

    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Colour colour;
    juce::Path normalShape, toggledShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (iWindowButton)
};

/** The window of a version-up dialog; the close button (or Escape) hides it, which ends its
    modal loop. */
class VersionUpDialogWindow : public juce::DialogWindow
{
public:
    explicit VersionUpDialogWindow (const juce::String& title);
    void closeButtonPressed() override;
    /** The content's keys first (DialogKeys), then Escape closes. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** Shows the content in a window of this kind with a JVLookAndFeel, centred on the main
        window, not resizable, until it is closed; the content stays the caller's. Afterwards
        `removeFromMain` (the controller's `kRemoveChildFromMain`), when given, is called with the window.
        Answers the modal loop's result. Message thread. */
    static int runModal (const juce::String& title, juce::Component& content,
                         const std::function<void (juce::Component*)>& removeFromMain);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionUpDialogWindow)
};

} // namespace T913
