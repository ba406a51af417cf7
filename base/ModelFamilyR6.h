#pragma once

#include "base/ModelFamilyRow.h"

// The R6 family's rows of the model table and its descriptor.
namespace T913
{
constexpr juce::uint32 kModelR6    = 0x004;

/** Its models' rows, in bit order. */
inline constexpr ModelRow kModelRowsR6[] = {
    { kModelR6,    kModelR6,    0x51, 0, ModelLayout::r6,   1, 5,  11, 1, 100, 4,  "R6",     "R6",       "R6",     { "R6" },               "r6",   { "r6" },                 "R6",       "R6", 10, 3, "R6_Common", 4, "[R6]", "Menu/SubMenu/CheckDeviceR6", 7, 7,
      "/archive/tweak_pass/R6/R6DownloadInfo.xml", "R6", 0x2135 },
};

inline constexpr ModelFamily kModelFamilyR6 {
    // layout            code    members     catalogue  reached by  views  writeBk leaves policy stores copy error
    //                   types  thru   limits bankCC place reports mode foreign    s0cur  global path tempo modeBit
    //                   byBank  replyFl preset  globalKeeps
      ModelLayout::r6,   "R6",   kModelR6,   kModelR6,   kModelR6,  true,  true,  true,  false, true,  "Error/CopyErrorPatchData2_GEQ",
                         false, false, true,  -1,    127, false,  -1,  0,         true,  17,    3,   2,    -1,
                         false,  false,  false,  false
};
} // namespace T913
