#pragma once

#include "editor/FloorThreadR6.h"

namespace T913
{
/** The R6v2 family's floor (R6v2, R6Q): as the R6's, with highlight bars over units 0 to 5. */
class FloorThreadR6v2 : public FloorThreadR6
{
public:
    FloorThreadR6v2 (FloorEditor* editor, FxChain* chain);
    ~FloorThreadR6v2() override;
    int lastHighlightUnit() override   { return 5; }
};
} // namespace T913
