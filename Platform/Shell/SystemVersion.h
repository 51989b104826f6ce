#pragma once
// The system-version answers of the device build. This host counts as a current system: at
// least 5.0, 6.0 and 7.0, so every version-dependent path takes its newest branch.
inline constexpr bool kSystemVersionAtLeast5 = true;
inline constexpr bool kSystemVersionAtLeast6 = true;
inline constexpr bool kSystemVersionAtLeast7 = true;
