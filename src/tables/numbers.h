#pragma once
// Clamping and the two roundings of the rules. Both roundings leave whole
// values alone and differ only in where a fraction goes.

#include <algorithm>
#include <cmath>

namespace veltrana {

// High wins when the bounds cross: min(max(Value, Low), High).
constexpr int ClampInt(int value, int low, int high) {
  return std::min(std::max(value, low), high);
}

constexpr double ClampFloat(double value, double low, double high) {
  return std::min(std::max(value, low), high);
}

// 2.1 -> 3, -2.1 -> -3, 3.0 -> 3.
inline int RoundAwayFromZero(double x) {
  const double whole = std::trunc(x);
  if (whole == x) return static_cast<int>(whole);
  return static_cast<int>(whole) + (x > 0 ? 1 : -1);
}

// Halves go up (2.5 -> 3, -2.5 -> -2); everything else to the nearest integer.
// The fraction is taken exactly, so values just below a half are not pushed
// over it as adding 0.5 would.
inline int RoundHalfUp(double x) {
  const double whole = std::trunc(x);
  const double fraction = x - whole;
  if (fraction == 0.5) return static_cast<int>(whole) + 1;
  if (fraction == -0.5) return static_cast<int>(whole);
  return static_cast<int>(std::lround(x));
}

}  // namespace veltrana
