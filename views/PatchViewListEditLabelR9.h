#pragma once

#include "views/PatchViewListEditLabel.h"

namespace T913
{
/** The cell of the R9 bank table: no number box, the whole cell highlighted. */
class PatchViewListEditLabelR9 : public PatchViewListEditLabel
{
public:
    using PatchViewListEditLabel::PatchViewListEditLabel;

    void paintCell (juce::Graphics&, int width, int height) override;
    juce::Rectangle<int> getEditorArea() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchViewListEditLabelR9)
};
} // namespace T913
