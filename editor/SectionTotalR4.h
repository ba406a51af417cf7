#pragma once

#include "editor/SectionTotal.h"

namespace T913
{
/** What the R4 container does when the total panel's mode button switches the mode: it passes
    the mode to its section editor and back to the panel (SectionTotalR4::setMode). The R4
    container implements it; a panel whose parent does not sets its own mode. Message thread. */
class SectionTotalR4ModeHost
{
public:
    virtual ~SectionTotalR4ModeHost() = default;
    virtual void applyMode (int mode) = 0;
};

/** The R4 family's panel: the patch level of cell [0][5] (address (10, 2), 0..49, shown as
    2 x value + 2) and a two-state mode button beside the Store button. It sets itself up: its
    constructor loads the images, creates the controls and sends mode 1 to the pedal. */
class SectionTotalR4 : public SectionTotal
{
public:
    /** modelFlags: the R4 model the container is made for (3, 8, 16 or 32). */
    SectionTotalR4 (InstController* controller, juce::uint32 modelFlags);
    ~SectionTotalR4() override;

    void layoutPanel() override;
    void loadImages() override;
    void createControls() override;
    void handleDeviceEvent (const MidiRecvEv& event) override;
    void sendMode() override;
    bool isOwnButton (const juce::Component* component) const override;

    /** The mode switch: through the R4 container when it is the parent, else the panel alone. */
    void applyMode (int newMode);
    /** Mode := m when m is 0 or 1; the button shows the mode's images at the next paint. */
    void setMode (int m);
    int getMode() const noexcept                         { return mode.load(); }
    juce::Button& getModeButton() noexcept               { return modeButton; }

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;

protected:
    bool editsTreePatch() const noexcept override        { return false; }
    juce::String tooltipTextOf (const PanelKnob& k) const override;

private:
    void showModeImages();
    /** MIDI input thread: the panel takes the pedal's mode on the message thread. */
    void postApplyMode (int m);

    juce::Image modeImages[2][2];                        // [mode][normal, over]
    juce::DrawableImage modeDrawables[2][2];
    juce::DrawableButton modeButton { {}, juce::DrawableButton::ImageRaw };
    std::atomic<int> mode { 1 };
    std::atomic<bool> imagesPending { false };
    std::atomic<bool> ignoreNextModeReply { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTotalR4)
};
} // namespace T913
