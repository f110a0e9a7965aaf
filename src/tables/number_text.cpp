/*
 * Turns numbers into text through std::to_chars, which ignores the locale. FloatToStr takes its
 * shortest fixed form, while FixedText rounds the exact decimal expansion by hand. Both pass
 * through DropMinusOfZero, and the signed variants then put a plus sign in front.
 */
#include "tables/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "tables/text_utils.h"

namespace veltrana {

namespace {

// Wide enough for any double in fixed notation: DBL_MAX has 309 digits, the
// smallest subnormal 1074 decimals.
constexpr std::size_t kFloatBuffer = 1500;
// More than the 1074 decimals a double can need, so the expansion is never rounded before
// FixedText rounds it.
constexpr int kExactDecimals = 1100;
constexpr int kMaxDecimals = 60;

// A negative value that shows as zero ("-0", "-0.00") is shown as zero.
void DropMinusOfZero(std::string& text) {
  // "-0.04" cut to one decimal arrives as "-0.0" and leaves as "0.0"; any digit but 0 keeps the
  // minus.
  if (!text.empty() && text.front() == '-' &&
      text.find_first_not_of("0.", 1) == std::string::npos) {
    text.erase(0, 1);
  }
}

// Fixed with `decimals` decimals, halves rounded away from zero (0.25 -> "0.3"),
// from the exact decimal value of the double.
std::string FixedText(double x, int decimals) {
  std::array<char, kFloatBuffer> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                    std::chars_format::fixed, kExactDecimals);
  std::string_view exact(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const bool negative = !exact.empty() && exact.front() == '-';
  if (negative) exact.remove_prefix(1);
  const auto dot = exact.find('.');
  if (dot == std::string_view::npos) return std::string(exact);  // not finite
  std::string digits(exact.substr(0, dot));
  digits += exact.substr(dot + 1, static_cast<std::size_t>(decimals));
  // The first dropped digit settles the rounding because the expansion is exact: 1.005 is stored
  // slightly below that value, so two decimals give "1.00". The index stays inside the text
  // because callers keep decimals at or below kMaxDecimals.
  if (exact[dot + 1 + static_cast<std::size_t>(decimals)] >= '5') {
    auto at = digits.size();
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    if (at == 0) {
      // The carry ran through every digit: 9.96 with one decimal goes from "99" to "00" to "100",
      // shown as "10.0".
      digits.insert(0, 1, '1');
    } else {
      ++digits[at - 1];
    }
  }
  std::string text = negative ? "-" : "";
  const auto wholeDigits = digits.size() - static_cast<std::size_t>(decimals);
  text.append(digits, 0, wholeDigits);
  if (decimals > 0) text.append(".").append(digits, wholeDigits);
  DropMinusOfZero(text);
  return text;
}

}  // namespace

std::string FloatToStr(double x) {
  std::array<char, kFloatBuffer> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed);
  std::string text(buffer.data(), result.ptr);
  DropMinusOfZero(text);
  return text;
}

std::string FloatToStrNoLeadingZero(double x) {
  // Trimming "0" would leave an empty text.
  if (x == 0) return "0";
  return TrimLeadingChar(FloatToStr(x), '0');
}

std::string FloatToSignedStr(int decimals, double x) {
  std::string text =
      decimals == -1 ? FloatToStr(x) : FixedText(x, std::clamp(decimals, 0, kMaxDecimals));
  if (x > 0) text.insert(0, 1, '+');
  return text;
}

std::string IntToSignedStr(long long n) {
  std::string text = std::to_string(n);
  if (n > 0) text.insert(0, 1, '+');
  return text;
}

}  // namespace veltrana
