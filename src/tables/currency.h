#pragma once
// Money-like amounts of the rules (oil above all): a 64-bit integer scaled by
// 10,000, so that four decimals are exact and no floating point reaches a rule.

#include <compare>
#include <cstdint>

namespace veltrana {

struct TCurrency {
  static constexpr std::int64_t kScale = 10000;
  std::int64_t Raw = 0;  // the amount times 10,000

  // Ten-thousandths: FromRaw(1000) is 0.1.
  static constexpr TCurrency FromRaw(std::int64_t raw) { return TCurrency{raw}; }
  static constexpr TCurrency FromUnits(std::int64_t units) { return TCurrency{units * kScale}; }

  constexpr TCurrency operator+(TCurrency o) const { return {Raw + o.Raw}; }
  constexpr TCurrency operator-(TCurrency o) const { return {Raw - o.Raw}; }
  constexpr TCurrency operator*(std::int64_t n) const { return {Raw * n}; }
  friend constexpr auto operator<=>(TCurrency, TCurrency) = default;
};

}  // namespace veltrana
