// The field types of the country files read the same everywhere.

#include "countries/country_fields.h"

#include <gtest/gtest.h>

#include "countries/unit_colors.h"

namespace veltrana {
namespace {

// Runs the parsers of country file text over accepted and refused spellings, and the comma
// splitter over one short line. Each parser returns an optional, so text it refuses stays distinct
// from a real zero or false. The cases share no state and need no session.
TEST(CountryFields, Truths) {
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"True", true},      {"tRUE", true},     {"False", false},      {"FALSE", false},
      {"1", true},         {"-1", true},       {"0", false},          {"0.0", false},
      {"2.5", true},       {"", std::nullopt}, {"Yes", std::nullopt}, {" True", std::nullopt},
      {"T", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseTruth(text), expected) << text;
}

TEST(CountryFields, DecimalsUseAPointWhateverTheLocale) {
  // The whole text must be a plain decimal: a trailing blank, a decimal comma, hex, inf and nan
  // all give no value.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"1.5", 1.5},          {"-0.25", -0.25},       {"+2", 2.0},
      {".5", 0.5},           {"1e1", 10.0},          {"0", 0.0},
      {"1,5", std::nullopt}, {"", std::nullopt},     {"inf", std::nullopt},
      {"nan", std::nullopt}, {"1.5 ", std::nullopt}, {"0x10", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseDecimal(text), expected) << text;
}

TEST(CountryFields, Integers) {
  EXPECT_EQ(ParseDecimalInteger("42"), 42);
  EXPECT_EQ(ParseDecimalInteger("-7"), -7);
  EXPECT_EQ(ParseDecimalInteger("+7"), 7);
  EXPECT_EQ(ParseDecimalInteger(""), std::nullopt);
  EXPECT_EQ(ParseDecimalInteger("4 "), std::nullopt);
  EXPECT_EQ(ParseDecimalInteger("$10"), std::nullopt);
  // Twenty nines exceed even 64 bits; overflow gives no value, not a clamped one.
  EXPECT_EQ(ParseDecimalInteger("99999999999999999999"), std::nullopt);
}

TEST(CountryFields, Colours) {
  // The low byte is red, so clRed is 0x0000FF and clNavy 0x800000. A dollar sign starts hex, so
  // $ff is 255, and needs a digit after it.
  const std::pair<const char*, std::optional<TColor>> cases[] = {
      {"clRed", 0x0000FF},
      {"CLRED", 0x0000FF},
      {"clNavy", 0x800000},
      {"clNone", clNone},
      {"clBtnFace", static_cast<TColor>(0xFF00000F)},
      {"$0080FFFF", 0x0080FFFF},
      {"$ff", 0xFF},
      {"255", 255},
      {"-1", -1},
      {"$", std::nullopt},
      {"$123456789", std::nullopt},
      {"red", std::nullopt},
      {"#FF0000", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StringToColor(text), expected) << text;
}

TEST(CountryFields, TheSplitterRepeatsTheLastFieldOnceTheCommasRunOut) {
  TFieldSplitter split("a,,b");
  EXPECT_EQ(split.Next(), "a");
  EXPECT_EQ(split.Next(), "");
  EXPECT_EQ(split.Next(), "b");
  // The end is not signalled here; FieldCount tells it beforehand, as the commas plus one.
  EXPECT_EQ(split.Next(), "b");
  EXPECT_EQ(TFieldSplitter::FieldCount("a,,b"), 3);
  EXPECT_EQ(TFieldSplitter::FieldCount(""), 1);
}

}  // namespace
}  // namespace veltrana
