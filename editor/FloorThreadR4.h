#pragma once

#include "editor/FloorThread.h"

namespace T913
{
/** The R4 family's floor: units from x 95 left to right, special entries (roles 4 and 5) laid
    out without advancing, the cable strip drawn into the floor under the units. */
class FloorThreadR4 : public FloorThread
{
public:
    FloorThreadR4 (FloorEditor* editor, FxChain* chain);
    ~FloorThreadR4() override;

    void drawAll() override;
    int contentWidth (FxChain& chain) override;
    int contentStart (FxChain& chain) override;
};
} // namespace T913
