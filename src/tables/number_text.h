#pragma once
// Numbers as the player reads them. The texts never depend on the machine's
// locale: the decimal point is always ".", with no digit grouping.

#include <string>

namespace veltrana {

// The shortest decimal text that reads back to the same double, always in
// fixed notation (0.5 -> "0.5", 1e-05 -> "0.00001", 3.0 -> "3"). This is what
// the general format gives for the values the rules show; unlike a fixed
// count of significant digits it never rounds two different values to one
// text.
std::string FloatToStr(double x);

// "0" for zero; otherwise FloatToStr without its leading zeros (0.5 -> ".5").
// A minus sign stops the trimming, so -0.5 stays "-0.5".
std::string FloatToStrNoLeadingZero(double x);

// FloatToStr when `decimals` is -1, else fixed with that many decimals;
// "+" in front of a value above zero.
std::string FloatToSignedStr(int decimals, double x);

// The decimal text, with "+" in front of a value above zero.
std::string IntToSignedStr(long long n);

}  // namespace veltrana
