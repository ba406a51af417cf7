#pragma once

#include "base/ModelFamilyRow.h"

// The R9 family's rows of the model table and its descriptor.
namespace T913
{
constexpr juce::uint32 kModelR9    = 0x080;

/** Its models' rows, in bit order. */
inline constexpr ModelRow kModelRowsR9[] = {
    { kModelR9,    kModelR9,    0x55, 0x5B, ModelLayout::r9, 6, 12, 11, 99, 3, 11, "R9",     "R9",       "R9",     { "R9", "R6", "R6Q" },  "r9",   { "r9", "r6q", "r6" },    "R9",       "R9", 10, 9, "R9_Common", 2, "[R9]", "Menu/SubMenu/CheckDeviceR9", 9, 9,
      "/archive/tweak_pass/R9/R9DownloadInfo.xml", "R9", 0x2140 },
};

inline constexpr ModelFamily kModelFamilyR9 {
    // layout            code    members     catalogue  reached by  views  writeBk leaves policy stores copy error
    //                   types  thru   limits bankCC place reports mode foreign    s0cur  global path tempo modeBit
    //                   byBank  replyFl preset  globalKeeps
      ModelLayout::r9,   "R9",   kModelR9,   kModelR9,   kModelR9,  true,  false, true,  true,  true,  "Error/CopyErrorPatchData2_THRU",
                         false, true,  true,  32,    127, false,  -1,  0,         false, 21,    2,   -1,   20,
                         true,   false,  false,  false
};
} // namespace T913
