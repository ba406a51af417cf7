#pragma once

#include "editor/CtrlBase.h"

namespace T913
{
/** A vertical slider: the thumb follows the pointer (Shift: fine steps as a knob's, Ctrl-click:
    reset when the layout allows). Its image is composed from the thumb image at the thumb's
    offset; the frame index is that offset, so the image is rebuilt only when the thumb moves.
    A slider whose height leaves the thumb no travel ignores normal drags. */
class YSlider : public CtrlBase
{
public:
    YSlider (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags);

    int getFrameIndex() const override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void prepareImage() override;
    juce::Image* getImage() override;

    /** Drawing thread: creates the composed image once and finds the thumb image. */
    virtual void ensureImages();

    /** Pixels of thumb travel: height - thumb height - 1 (0 or less: none). */
    int getTravel() const noexcept;
    /** The thumb's offset from the bottom for the current value. */
    int thumbOffset() const noexcept;

protected:
    YSlider (int kind, int kindLastFrame, const CtrlSetup& setup, const juce::String& imageFolder,
             juce::uint32 modelFlags);
    /** The thumb image for this paint; a slider's is its prefix alone. */
    virtual juce::Image* thumbImage();

    std::unique_ptr<juce::Image> composed;    // owned; drawing thread only
    juce::Image* thumb = nullptr;             // the cache's
    const int thumbWidth, thumbHeight;

};

/** A slider whose thumb shows a second parameter: the thumb is the frame numbered by the second
    value, and the frame index counts the thumb offset per second value. */
class YLedSlider : public YSlider
{
public:
    YLedSlider (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags);
    int getFrameIndex() const override;

protected:
    juce::Image* thumbImage() override;
};
} // namespace T913
