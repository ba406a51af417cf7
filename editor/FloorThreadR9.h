#pragma once

#include "editor/FloorThreadR6.h"

namespace T913
{
/** The R9's floor: as the R6's, with highlight bars over units 0 to 8. */
class FloorThreadR9 : public FloorThreadR6
{
public:
    FloorThreadR9 (FloorEditor* editor, FxChain* chain);
    ~FloorThreadR9() override;
    int lastHighlightUnit() override   { return 8; }
};
} // namespace T913
