#pragma once

namespace T913::platform
{
/** The program's file version; the self-update check splits it at the commas. */
inline constexpr const char* kProgramFileVersion = "1,0,0,0";
} // namespace T913::platform
