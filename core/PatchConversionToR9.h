#pragma once

#include "core/EditBuf.h"

// The step that the conversions into R9 patches share (from the R6 and from the R6v2 family).
namespace T913
{
/** The R9 patch-level cells that no older model has a value for. */
inline void setFurtherR9Cells (EditGrid& d)
{
    for (int p = 2; p <= 7; ++p)
        d[10][p] = 0;

    d[10][9] = 0;
    d[10][10] = 1;
    d[11][0] = 2;
    d[11][1] = 3;
    d[11][2] = 8;
}
} // namespace T913
