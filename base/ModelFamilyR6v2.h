#pragma once

#include "base/ModelFamilyRow.h"
#include "base/ModelFamilyR6.h"

// The R6v2 family's rows of the model table and its descriptor.
namespace T913
{
constexpr juce::uint32 kModelR6Q   = 0x100;
constexpr juce::uint32 kModelR6v2  = 0x200;

/** R6Q and R6v2: patch files and settings entries carry the family as this whole mask. */
constexpr juce::uint32 kModelsR6v2 = 0x300;

/** Its models' rows, in bit order. */
inline constexpr ModelRow kModelRowsR6v2[] = {
    { kModelR6Q,   kModelsR6v2, 0x5A, 0, ModelLayout::r6v2, 7, 8,  11, 1, 100, 7,  "R6Q",    "R6v2/R6Q", "R6Q",    { "R6Q", "R6" },        "r6q",  { "r6q", "r6" },          "R6v2_R6Q", "R6Q", 10, 6, "R6Q_Common", 0, "[R6v2]", "Menu/SubMenu/CheckDeviceR6v2", 10, 10,
      "/archive/tweak_pass/R6v2/R6v2DownloadInfo.xml", "R6Q", 0x2141 },
    { kModelR6v2,  kModelsR6v2, 0x59, 0, ModelLayout::r6v2, 7, 8,  11, 1, 100, 7,  "R6Q",    "R6v2/R6Q", "R6Q",    { "R6Q", "R6" },        "r6q",  { "r6q", "r6" },          "R6v2_R6Q", "R6Q", 10, 6, "Common", 1, "[R6v2]", "Menu/SubMenu/CheckDeviceR6v2", 10, 10,
      "/archive/tweak_pass/R6v2/R6v2DownloadInfo.xml", "R6Q", 0x2141 },
};

// The R6v2 bit alone reads the shared skin archive ("Common"); the family's word (kModelsR6v2)
// is answered by the R6Q row and reads "R6Q_Common".

inline constexpr ModelFamily kModelFamilyR6v2 {
    // layout            code    members     catalogue  reached by  views  writeBk leaves policy stores copy error
    //                   types  thru   limits bankCC place reports mode foreign    s0cur  global path tempo modeBit
    //                   byBank  replyFl preset  globalKeeps
      ModelLayout::r6v2, "R6v2", kModelsR6v2, kModelR6Q, kModelR6Q, true,  true,  false, true,  true,  "Error/CopyErrorPatchData2_THRU",
                         false, true,  true,  -1,    127, false,  -1,  kModelR6,  false, 18,    3,   2,    9,
                         false,  false,  false,  false
};
} // namespace T913
