#pragma once

#include "core/PatchData.h"
#include "views/LaderchartLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace T913
{
class LaderChartComponentListener;
class LaderChartLabelListener;

/** One tile of the ladder chart: a patch drawn as a red pentagon of five chart values over the
    chart background, its name in a label below, a selection fill (selected, current) and a red
    drop frame. The subclasses of each model family (LaderchartComponentModels.h) compute the five
    values; this class keeps the tile's own copy of the patch, clamps the values and paints.

    The tile takes no mouse clicks itself: a click on the chart reaches the view under it, a click
    on the name reaches the view through the label's listener. Message thread. */
class LaderchartComponent : public juce::Component,
                            public juce::Label::Listener
{
public:
    static constexpr int kWidth = 95;
    static constexpr int kHeight = 112;
    /** The values the pentagon is drawn from, in axis order (drive, comp, efx, air, scoop). */
    using ChartValueSet = std::array<float, 5>;

    ~LaderchartComponent() override;

    //==============================================================================
    /** Copies the patch in; with recompute also its values and its name (updateFromPatch). */
    void setPatchData (const PatchData& source, bool recompute);
    /** Values from the tile's patch, then the label := the source's name (with notification). */
    void updateFromPatch (const PatchData& source);
    /** Values and label from the tile's own patch. */
    void refresh();
    PatchData getPatchData() const                   { return patch; }
    /** drive, scoop, air, efx, comp (in that order) from the subclass, each clamped to 0..1. */
    void computeChartValues();
    /** The clamped values, in axis order. */
    ChartValueSet getChartValues() const noexcept    { return { drive, comp, efx, air, scoop }; }

    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept                 { return selected; }
    void setCurrent (bool shouldBeCurrent);
    bool isCurrent() const noexcept                  { return current; }
    void setDropHighlight (bool shouldShow);
    bool isDropHighlighted() const noexcept          { return dropHighlight; }
    /** The patch's index in the shown group (its slot). */
    void setIndex (int newIndex) noexcept            { patch.index = newIndex; }
    int getIndex() const noexcept                    { return patch.index; }

    /** The label's text. */
    juce::String getPatchName() const                { return label.getText(); }
    /** The label's text, without notification: the patch keeps its name. */
    void setPatchName (const juce::String& text);
    /** Opens the name editor; the view decides when a rename may start. */
    void startRename();
    bool isRenaming() const                          { return label.isBeingEdited(); }
    /** Closes the name editor and throws the typed text away. */
    void cancelRename();
    /** The patch's tooltip text (its comment). */
    juce::String getTooltipText() const              { return patch.tooltip; }

    void setLabelListener (LaderChartLabelListener* listener) noexcept   { label.setLabelListener (listener); }
    LaderchartLabel& getLabel() noexcept             { return label; }

    /** The five vertices of the pentagon of these values (each clamped first), in drawing
        order: top (drive), upper left (scoop), lower left (air), lower right (efx), upper right
        (comp). */
    static std::array<juce::Point<float>, 5> pentagonVertices (const ChartValueSet& values);

    //==============================================================================
    void paint (juce::Graphics&) override;
    void labelTextChanged (juce::Label*) override;

protected:
    /** listener: asked for the focus section while painting (not owned; may be null). */
    LaderchartComponent (const PatchData& patchToShow, LaderChartComponentListener* listener, int maxNameLength);

    // The five values of the family, unclamped, from `patch`; no side effects.
    virtual float driveValue() = 0;
    virtual float compValue() = 0;
    virtual float efxValue() = 0;
    virtual float airValue() = 0;
    virtual float scoopValue() = 0;

    /** Fills the whole tile; the plain tile's colour is grey 38. */
    virtual void paintBackground (juce::Graphics&);

    PatchData patch;

private:
    LaderChartComponentListener* const listener;
    float drive = 0, scoop = 0, air = 0, efx = 0, comp = 0;
    /** The values' pentagon, made whenever they change, so that a paint only fills it. */
    juce::Path pentagon;
    bool selected = false, current = false, dropHighlight = false;
    juce::Image chartImageHighlighted, chartImageNormal;
    LaderchartLabel label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaderchartComponent)
};
} // namespace T913
