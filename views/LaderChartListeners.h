#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class LaderchartLabel;

/** What a ladder-chart tile's name label hands to the view: every mouse event on the label (the
    label does nothing with them itself) and a committed rename. The label's parent component is
    its tile. Message thread. */
class LaderChartLabelListener
{
public:
    virtual ~LaderChartLabelListener() = default;
    /** The name editor closed by Return or loss of focus with a text other than the old one;
        the label (and the tile's patch) already hold the new name. */
    virtual void labelNameEdited (LaderchartLabel* label) = 0;
    virtual void labelMouseDown (LaderchartLabel* label, const juce::MouseEvent& event) = 0;
    virtual void labelMouseUp (LaderchartLabel* label, const juce::MouseEvent& event) = 0;
    virtual void labelDoubleClicked (LaderchartLabel* label, const juce::MouseEvent& event) = 0;
    virtual void labelMouseDrag (LaderchartLabel* label, const juce::MouseEvent& event) = 0;
};

/** What a ladder-chart tile asks its view while it paints. Message thread. */
class LaderChartComponentListener
{
public:
    virtual ~LaderChartComponentListener() = default;
    /** The controller's focus section: 1 library tree, 2 editor, 4 patch view. */
    virtual int getFocusSection() = 0;
};
} // namespace T913
