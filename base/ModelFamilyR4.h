#pragma once

#include "base/ModelFamilyRow.h"

// The R4 family's rows of the model table and its descriptor.
namespace T913
{
/** R4Ko, R4.8Ko and the artist editions: the fixed-module pedals. */
constexpr juce::uint32 kModelR4Ko  = 0x001;
constexpr juce::uint32 kModelR48Ko = 0x002;
constexpr juce::uint32 kModelR48Pa = 0x008;
constexpr juce::uint32 kModelR48Te = 0x010;
constexpr juce::uint32 kModelR48Wo = 0x020;

/** R4Ko and R4.8Ko: one patch format, one strategy, one catalogue, one file extension. */
constexpr juce::uint32 kModelsR4Ko = 0x003;
constexpr juce::uint32 kModelsArtist = 0x038;
constexpr juce::uint32 kModelsR4 = 0x03B;

/** Its models' rows, in bit order. */
inline constexpr ModelRow kModelRowsR4[] = {
    { kModelR4Ko,  kModelsR4Ko, 0x4C, 0, ModelLayout::r4,   0, 13, 8,  1, 100, 11, "R4Ko",   "R4Ko",     "R4Ko",   { "R4Ko" },             "r4ko", { "r4ko" },               "R4Ko",     "R4Ko", 8, 0, "R4_Common", 8, "[R4]", "Menu/SubMenu/CheckDeviceR4", 3, 4,
      "/archive/tweak_pass/R4Ko/DownloadInfo.xml", "R4Ko", 0x2134 },
    { kModelR48Ko, kModelsR4Ko, 0x4D, 0, ModelLayout::r4,   0, 13, 8,  1, 100, 11, "R4.8Ko", "R4.8Ko",   "R4Ko",   { "R4Ko" },             "r4ko", { "r4ko" },               "R4Ko",     "R4Ko", 8, 0, "R4_Common", 9, "[R4]", "Menu/SubMenu/CheckDeviceR4", 5, 6,
      "/archive/tweak_pass/R4Ko/DownloadInfo.xml", "R4Ko", 0x2134 },
    { kModelR48Pa, kModelR48Pa, 0x7D, 0, ModelLayout::r4,   2, 13, 8,  1, 100, 11, "R4.8Pa", "R4.8Pa",   "R4.8Pa", { "R4.8Pa", "R4Ko" },   "r4pa", { "r4pa", "r4ko" },       "R4_8Pa",   "R4Ko", 8, 0, "R4_Common", 5, "[R4.8Pa]", "Menu/SubMenu/CheckDeviceR4_8Pa", 5, 6,
      "/archive/tweak_pass/R4Pa/R4PaDownloadInfo.xml", "R4_8Pa", 0x2136 },
    { kModelR48Te, kModelR48Te, 0x53, 0, ModelLayout::r4,   3, 13, 8,  1, 100, 11, "R4.8Te", "R4.8Te",   "R4.8Te", { "R4.8Te", "R4Ko" },   "r4te", { "r4te", "r4ko" },       "R4_8Te",   "R4Ko", 8, 0, "R4_Common", 6, "[R4.8Te]", "Menu/SubMenu/CheckDeviceR4_8Te", 5, 6,
      "/archive/tweak_pass/R4Te/R4TeDownloadInfo.xml", "R4_8Te", 0x2137 },
    { kModelR48Wo, kModelR48Wo, 0x54, 0, ModelLayout::r4,   4, 13, 8,  1, 100, 11, "R4.8Wo", "R4.8Wo",   "R4.8Wo", { "R4.8Wo", "R4Ko" },   "r4wo", { "r4wo", "r4ko" },       "R4_8Wo",   "R4Ko", 8, 0, "R4_Common", 7, "[R4.8Wo]", "Menu/SubMenu/CheckDeviceR4_8Wo", 5, 6,
      "/archive/tweak_pass/R4Wo/R4WoDownloadInfo.xml", "R4_8Wo", 0x2138 },
};

inline constexpr ModelFamily kModelFamilyR4 {
    // layout            code    members     catalogue  reached by  views  writeBk leaves policy stores copy error
    //                   types  thru   limits bankCC place reports mode foreign    s0cur  global path tempo modeBit
    //                   byBank  replyFl preset  globalKeeps
      ModelLayout::r4,   "R4",   kModelsR4,  kModelR4Ko, kModelsR4, false, false, false, false, false, nullptr,
                         true,  false, false, 0,     1,   true,   6,   0,         false, 0,     -1,  -1,   -1,
                         false,  true,   true,   true
};
} // namespace T913
