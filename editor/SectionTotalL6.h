/*
 * Declares a patch level panel extended by one more PanelKnob, with read access to that knob's
 * value, control, bounds and tooltip. The overrides are meant to be called through the base class,
 * and each reaches both knobs or picks between them.
 */
#pragma once

#include "editor/SectionTotalR6.h"

namespace T913
{
/** The L6 panel: the R6 panel's patch level with smaller knobs, and a balance knob of cell [3][7]
    (address (3, 10), 0..100) under it; its own background. */
class SectionTotalL6 : public SectionTotalR6
{
public:
    explicit SectionTotalL6 (InstController* controller);
    ~SectionTotalL6() override;

    void layoutPanel() override;
    void refreshFromPatch() override;
    void createControls() override;
    void handleDeviceEvent (const MidiRecvEv& event) override;

    int getBalance() const noexcept                      { return balance.value.load(); }
    CtrlBase* getBalanceKnob() const noexcept            { return balance.control.get(); }
    juce::Rectangle<int> getBalanceBounds() const noexcept { return balance.bounds; }
    // Passes the member itself, which is what makes tooltipTextOf take its balance branch.
    juce::String getBalanceTooltipText() const           { return tooltipTextOf (balance); }

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    juce::String tooltipTextOf (const PanelKnob& k) const override;

private:
    // Its cell, address and bounds are set in the constructor, its control in createControls;
    // layoutPanel allows for a null control.
    PanelKnob balance;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTotalL6)
};
} // namespace T913
