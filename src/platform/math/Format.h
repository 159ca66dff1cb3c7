#pragma once
#include <string>

namespace nv {

// A number with exactly two decimals, the way the game's texts show clocks and scores: the float
// is first taken to seven significant digits, then rounded half away from zero to two decimals
// ("20.00", "15.04", 0.005f -> "0.01"). A negative value that rounds to zero shows "0.00".
// No digit grouping; non-finite values show "NaN", "Infinity" or "-Infinity".
std::string formatTwoDecimals(float value);

std::string formatInt(long long value);

}  // namespace nv
