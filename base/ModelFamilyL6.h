#pragma once

#include "base/ModelFamilyRow.h"

// The L6 family's rows of the model table and its descriptor.
namespace T913
{
constexpr juce::uint32 kModelL6    = 0x040;

/** Its models' rows, in bit order. */
inline constexpr ModelRow kModelRowsL6[] = {
    { kModelL6,    kModelL6,    0x4F, 0, ModelLayout::l6,   5, 5,  11, 1, 100, 4,  "L6",     "L6",       "L6",     { "L6" },               "l6",   { "l6" },                 "L6",       "L6", 10, 3, "L6_Common", 3, "[L6]", "Menu/SubMenu/CheckDeviceL6", 8, 8,
      "/archive/tweak_pass/L6/L6DownloadInfo.xml", "L6", 0x2139 },
};

inline constexpr ModelFamily kModelFamilyL6 {
    // layout            code    members     catalogue  reached by  views  writeBk leaves policy stores copy error
    //                   types  thru   limits bankCC place reports mode foreign    s0cur  global path tempo modeBit
    //                   byBank  replyFl preset  globalKeeps
      ModelLayout::l6,   "L6",   kModelL6,   kModelL6,   kModelL6,  true,  true,  true,  false, false, "Error/CopyErrorPatchData2_GEQ",
                         false, false, true,  -1,    127, false,  -1,  0,         false, 17,    3,   2,    -1,
                         false,  false,  false,  false
};
} // namespace T913
