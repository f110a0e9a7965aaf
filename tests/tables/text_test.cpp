/*
 * Compares number texts and small string helpers with exact literals, so any change in digits,
 * sign or position shows up. The number cases cover shortest round-trip digits, rounding to a
 * given count of decimals, and signs. The string cases cover missing, overlapping and empty
 * matches. No state is shared between the tests.
 */
#include <gtest/gtest.h>

#include "tables/number_text.h"
#include "tables/text_utils.h"

namespace veltrana {
namespace {

// Only a text that begins with the zero loses it: 0.5 gives ".5", while -0.5 begins with its minus
// and keeps "-0.5". Zero itself stays "0", without a minus for -0.0.
TEST(NumberText, FloatToStrNoLeadingZero) {
  const struct {
    double x;
    const char* expected;
  } cases[] = {{0.0, "0"},        {-0.0, "0"},      {0.5, ".5"},
               {1.5, "1.5"},      {-0.5, "-0.5"},   {0.25, ".25"},
               {3.0, "3"},        {10.5, "10.5"},   {0.0001, ".0001"},
               {0.1234, ".1234"}, {1e-5, ".00001"}, {2.0 / 3, ".6666666666666666"}};
  for (const auto& c : cases) EXPECT_EQ(FloatToStrNoLeadingZero(c.x), c.expected) << c.x;
}

TEST(NumberText, ShortestTextReadsBackToTheSameValue) {
  for (const double x : {0.1, 0.3, 1.0 / 3, 12345.678, 1e-7, 0.1 + 0.2}) {
    EXPECT_EQ(std::stod(FloatToStr(x)), x) << FloatToStr(x);
  }
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(FloatToStr(1e20), "100000000000000000000");
}

TEST(NumberText, SignedTexts) {
  // A first argument of -1 asks for as many decimals as the value needs; 0 or more fixes their
  // count, so 1.5 with 2 gives "+1.50".
  EXPECT_EQ(FloatToSignedStr(-1, 2.5), "+2.5");
  EXPECT_EQ(FloatToSignedStr(-1, -2.5), "-2.5");
  EXPECT_EQ(FloatToSignedStr(-1, 0.0), "0");
  EXPECT_EQ(FloatToSignedStr(2, 1.5), "+1.50");
  EXPECT_EQ(FloatToSignedStr(0, 2.4), "+2");
  // Halves go away from zero; 0.15 lies just below its half as a double.
  EXPECT_EQ(FloatToSignedStr(1, 0.25), "+0.3");
  EXPECT_EQ(FloatToSignedStr(1, -0.25), "-0.3");
  EXPECT_EQ(FloatToSignedStr(1, 0.15), "+0.1");
  EXPECT_EQ(FloatToSignedStr(2, 9.995), "+9.99");
  EXPECT_EQ(FloatToSignedStr(2, 9.9951), "+10.00");
  EXPECT_EQ(FloatToSignedStr(0, -99.5), "-100");
  // The sign follows the rounded value: -0.001 rounds to zero at two decimals and loses its minus.
  EXPECT_EQ(FloatToSignedStr(2, -0.001), "0.00");
  EXPECT_EQ(FloatToSignedStr(3, 1234.5678), "+1234.568");
  EXPECT_EQ(IntToSignedStr(3), "+3");
  EXPECT_EQ(IntToSignedStr(0), "0");
  EXPECT_EQ(IntToSignedStr(-7), "-7");
}

TEST(Texts, PluralsCountOneAndMinusOneAsSingular) {
  EXPECT_EQ(AddPluralSuffix("unit", "s", 1), "unit");
  EXPECT_EQ(AddPluralSuffix("unit", "s", -1), "unit");
  EXPECT_EQ(AddPluralSuffix("unit", "s", 0), "units");
  EXPECT_EQ(AddPluralSuffix("unit", "s", 2), "units");
  EXPECT_EQ(AddPluralSuffix("unit", "s", -2), "units");
  EXPECT_EQ(SingularOrPlural("factory", "factories", 1), "factory");
  EXPECT_EQ(SingularOrPlural("factory", "factories", 0), "factories");
  EXPECT_EQ(SingularOrPlural("factory", "factories", -1), "factory");
}

TEST(Texts, PositionsAndRemovals) {
  // Positions count from 1, which leaves 0 free to mean not found.
  EXPECT_EQ(LastPos("ab", "abcab"), 4);
  EXPECT_EQ(LastPos("x", "abc"), 0);
  EXPECT_EQ(LastPos("abc", "abc"), 1);
  // Matches may overlap: "aa" starts at 1 and at 2 in "aaa", and the later start wins.
  EXPECT_EQ(LastPos("aa", "aaa"), 2);
  EXPECT_EQ(LastPos("", "abc"), 0);
  EXPECT_EQ(LastPos("abcd", "abc"), 0);
  EXPECT_EQ(TrimLeadingChar("000120", '0'), "120");
  EXPECT_EQ(TrimLeadingChar("000", '0'), "");
  EXPECT_EQ(TrimLeadingChar("x00", '0'), "x00");
  EXPECT_EQ(RemoveChar("1,234,567", ','), "1234567");
  EXPECT_EQ(RemoveChar("", ','), "");
}

}  // namespace
}  // namespace veltrana
