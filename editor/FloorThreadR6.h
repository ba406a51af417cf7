#pragma once

#include "editor/FloorThread.h"

namespace T913
{
/** The R6 family's floor (R6, L6), also the shape of the R6v2 and R9 floors: units from x 95 or,
    right to left, from the image's right end; highlight bars over the units whose bit is set in
    the highlight mask, within firstHighlightUnit..lastHighlightUnit; the cable strip drawn at
    blit time under the floor image. */
class FloorThreadR6 : public FloorThread
{
public:
    FloorThreadR6 (FloorEditor* editor, FxChain* chain);
    ~FloorThreadR6() override;

    void updateVisibleArea() override;
    void drawAll() override;
    int contentWidth (FxChain& chain) override;
    void drawEdges (juce::Graphics& g) override;

    virtual int firstHighlightUnit()   { return 0; }
    virtual int lastHighlightUnit()    { return 2; }

private:
    void drawHighlight (const juce::Rectangle<int>& unitBounds);
};
} // namespace T913
