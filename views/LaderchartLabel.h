#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class LaderChartLabelListener;

/** The patch name under a ladder-chart tile. The view opens its editor (the tile's startRename),
    which takes at most `maxNameLength` characters of the patch-name set; every mouse event goes
    to the label listener, so a click on the name selects and drags as a click on the chart does.
    Message thread. */
class LaderchartLabel : public juce::Label
{
public:
    LaderchartLabel (const juce::String& componentName, const juce::String& text, int maxNameLength);
    ~LaderchartLabel() override;

    /** Not owned; the view, set through the tile. Null: events go nowhere. */
    void setLabelListener (LaderChartLabelListener* newListener) noexcept   { labelListener = newListener; }
    LaderChartLabelListener* getLabelListener() const noexcept             { return labelListener; }
    int getMaxNameLength() const noexcept                                   { return maxNameLength; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

protected:
    juce::TextEditor* createEditorComponent() override;
    /** Return, and loss of focus (JUCE routes it here): tells the listener when the text changed. */
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

private:
    const int maxNameLength;
    LaderChartLabelListener* labelListener = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaderchartLabel)
};
} // namespace T913
