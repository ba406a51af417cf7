#pragma once

#include "views/RadarchartState.h"

namespace T913
{
/** The R9's bank layout while an R9 is the current pedal: index i in bank row i / 3 at
    position i % 3; the bank rows fill bank columns side by side (as many as the width takes,
    at least one), under a header strip that names the banks' three positions. */
class RadarchartStateR9 : public RadarchartState
{
public:
    static constexpr int kBankBlockWidth = 3 * LaderLayout::tileWidth + LaderLayout::stripWidth + 20;   // 335
    static constexpr int kBankGap = 15;
    static constexpr int kHeaderLeft = 10;
    static constexpr int kHeaderHeight = 16;
    static constexpr int kPatchColumnGap = 4;
    static constexpr int kBankPitch = kBankBlockWidth + kBankGap;                          // 350
    static constexpr int kTilePitch = LaderLayout::tileWidth + kPatchColumnGap;             // 99

    void paintCells (RadarchartLayoutView& view, juce::Graphics& g) override;
    void placeTiles (RadarchartLayoutView& view) override;
    void placeTile (RadarchartLayoutView& view, int index, int column, int row) override;
    void paintCellFrame (RadarchartLayoutView& view, juce::Graphics& g, int column, int row) override;
    int tileIndexAt (RadarchartLayoutView& view, juce::Point<float> point) override;
    int columnCount (RadarchartLayoutView&) override                 { return 3; }
    juce::Array<juce::Line<float>> insertMarkerLines (RadarchartLayoutView& view) override;
    int scrollPositionFor (RadarchartLayoutView& view, int index) override;
    int rowOfIndex (RadarchartLayoutView& view, int index) override;
    int columnOfIndex (RadarchartLayoutView& view, int index) override;
    int bankBlockWidth() override                                    { return kBankBlockWidth; }
    int bankColumnCount (RadarchartLayoutView& view) override;
    void paintNumberCell (RadarchartLayoutView& view, juce::Graphics& g, int index, int column, int row) override;
    int bankRowsPerColumn (RadarchartLayoutView& view) override;
    int bankColumnOfRow (RadarchartLayoutView& view, int row) override;
    int rowInBankColumn (RadarchartLayoutView& view, int row) override;
    int contentHeight (RadarchartLayoutView& view) override;
    int headerLeft() override                                        { return kHeaderLeft; }
    int bankGap() override                                           { return kBankGap; }
    int headerHeight() override                                      { return kHeaderHeight; }
    int bankLabelWidth() override                                    { return LaderLayout::stripWidth + 10; }
    int patchColumnWidth() override                                  { return LaderLayout::tileWidth; }
    int patchColumnGap() override                                    { return kPatchColumnGap; }
    bool wrapsRowMajor() override                                    { return true; }

    /** The strip colours of even and odd bank rows. */
    static juce::Colour bankStripColour (int bankRow);
};
} // namespace T913
