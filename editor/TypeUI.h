#pragma once

#include "editor/CtrlBase.h"
#include "typelib/TypePanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace T913
{
class InstController;
class TypeLib;

/** The panel of one effect unit on the chain view: the type's background with its drawn
    controls, jacks and areas, built from the type's layout. Owned by its type library (which
    owns its controls through it); chain entries share it through the library's count.

    Threads: built, moved by the mouse's owner and changed by value edits on the message thread;
    laid out (setPosition) and painted by the chain-drawing thread. Both sides hold the chain's
    unit lock while they use a panel; control values are atomics besides. Images only: no text
    is drawn here (the drawing thread must not draw text). */
class TypeUI : public TypePanelBase, public ListenerCtrlBase
{
public:
    static constexpr int jackWidth = 34, jackHeight = 78;

    /** Builds the panel from the layout root and creates every control; without a library or
        root the panel is empty. */
    TypeUI (InstController* owner, TypeLib* library, const juce::XmlElement* layoutRoot);
    ~TypeUI() override;

    // ListenerCtrlBase: message thread.
    void onValueChanged (CtrlBase* control) override;
    void onTap (CtrlBase* control) override;
    void onTimeEntered (CtrlBase* control, double seconds) override;
    juce::Rectangle<int> getBounds() const override      { return bounds; }

    /** Drawing thread: background, then every control in order. */
    virtual void paint (juce::Graphics& g);
    /** Drawing thread: repaints only the controls whose frame changed since their last paint,
        over the background, with the controls they overlap. When `canvas` (the image `g` draws
        on) is given, the control's area is cleared to transparent first. */
    virtual void paintChanged (juce::Graphics& g, juce::Image* canvas = nullptr);
    /** With true every control reloads its values from the library; false does nothing. */
    virtual void refreshValues (bool fromCurrent);

    void setPosition (int x, int y);
    /** Places the panel so that its first input jack's top-left lands on (x, y). */
    void placeByFirstInput (int x, int y);
    /** The active control under a chain-view point, the last created first; null for none. */
    CtrlBase* controlAt (int x, int y) const;
    /** The tooltip of a control: its parameter's name and value text, or the name with the
        value as an image (stored to `valueImage` when given; the cache owns it). False when the
        control shows none. */
    bool getTooltipText (CtrlBase* control, juce::String& out, juce::Image** valueImage) const;
    /** Sets a parameter's range (used when it depends on another parameter) and brings the
        controls of that parameter to it. */
    void setParamRange (int param, int offset, int maxStep, int interval);
    int getFirstRtmParam() const;
    const juce::String& getTypeName() const;
    const juce::Rectangle<int>& getJackSpan() const noexcept     { return jackSpan; }
    const juce::StringArray& getFootSwitchParams() const noexcept { return footSwitchParams; }
    const juce::String& getCategory() const noexcept             { return category; }
    /** Every other control of the panel takes its values from the library. */
    void syncOtherControls (const CtrlBase* except);

    void addRef();
    void release();

    TypeLib* getLibrary() const noexcept                         { return library; }
    InstController* getController() const noexcept               { return owner; }
    juce::Image* getBackground() const noexcept                  { return background; }
    int getNumControls() const noexcept                          { return (int) controls.size(); }
    CtrlBase* getControl (int i) const noexcept;
    juce::Rectangle<int> getTypeChangeArea() const noexcept      { return typeChangeArea; }
    juce::Rectangle<int> getCloseUpArea() const noexcept         { return closeUpArea; }
    const std::vector<juce::Rectangle<int>>& getInputJacks() const noexcept  { return inputJacks; }
    const std::vector<juce::Rectangle<int>>& getOutputJacks() const noexcept { return outputJacks; }
    const std::vector<juce::Rectangle<int>>& getInputJackHitAreas() const noexcept  { return inputHitAreas; }
    const std::vector<juce::Rectangle<int>>& getOutputJackHitAreas() const noexcept { return outputHitAreas; }
    int getRole() const noexcept                                 { return role; }
    void setRole (int r) noexcept                                { role = r; }
    void setOpacity (float o) noexcept                           { opacity = o; }

private:
    void placeJackSpan();
    void syncControl (CtrlBase& c) const;

    TypeLib* const library;
    InstController* const owner;
    juce::Image* background = nullptr;
    juce::Rectangle<int> bounds;
    std::atomic<int> role { 0 };
    std::vector<std::unique_ptr<CtrlBase>> controls;
    std::vector<juce::Rectangle<int>> inputJacks, inputHitAreas, outputJacks, outputHitAreas;
    juce::Rectangle<int> closeUpArea, typeChangeArea, jackSpan;
    bool hasJackSpan = false;
    juce::StringArray footSwitchParams;
    juce::String category;
    std::atomic<float> opacity { 1.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypeUI)
};
} // namespace T913
