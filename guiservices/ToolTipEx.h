#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace T913
{
/** The program's own hover-text window: pale yellow, always on top, one for the whole program.
    A caller sets the text, moves it beside the mouse, shows it and hides it again; whoever shows
    it last decides its text and place.

    Creation and deletion are serialised by the class's lock; everything else is message thread. */
class TooltipWindowBase : public juce::Component
{
public:
    /** Stores and lays out the text (at most 400 pixels wide, balanced lines); the window becomes
        the text block plus 8 by 4 pixels. */
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept       { return text; }

    void paint (juce::Graphics&) override;

    /** The widest a line of a tooltip text may be. */
    static constexpr float kMaxTextWidth = 400.0f;

protected:
    TooltipWindowBase();
    virtual juce::Font getTextFont() const = 0;

private:
    juce::String text;
    juce::TextLayout layout;
};

/** Values of sliders, tables and list rows (font "View/Tooltip/Patch"). Deleted by the
    controller's teardown. */
class ToolTipEx : public TooltipWindowBase
{
public:
    static ToolTipEx* getInstance();
    static void deleteInstance();

private:
    ToolTipEx() = default;
    juce::Font getTextFont() const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolTipEx)
};

/** Buttons of title bars and patch views (font "View/Tooltip/Button", 14 high in English).
    Deleted by the patch view's destructor. */
class ViewAreaToolTip : public TooltipWindowBase
{
public:
    static ViewAreaToolTip* getInstance();
    static void deleteInstance();

private:
    ViewAreaToolTip() = default;
    juce::Font getTextFont() const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewAreaToolTip)
};

/** Moves the tooltip's top-left corner 24 pixels right of and below the screen point. */
void moveTooltipTo (int screenX, int screenY, juce::Component& tooltip);
/** Shows a hidden tooltip with a text: on the desktop as a temporary window first. An empty text
    stays hidden. */
void showTooltip (TooltipWindowBase& tooltip);
/** Hides the component when it is visible. */
void hideIfVisible (juce::Component& component);
} // namespace T913
