#pragma once
// Small text helpers. Positions are 1-based where a caller counts them so.

#include <string>
#include <string_view>

namespace veltrana {

// Text without the run of `ch` at its start.
std::string TrimLeadingChar(std::string_view text, char ch);

// Text, followed by Suffix unless Count is 1 or -1.
std::string AddPluralSuffix(std::string_view text, std::string_view suffix, int count);

// Singular when Count is 1 or -1, else Plural.
std::string SingularOrPlural(std::string_view singular, std::string_view plural, int count);

// The 1-based position where the last occurrence of SubText in Text begins;
// 0 when there is none (and for an empty SubText).
int LastPos(std::string_view subText, std::string_view text);

// Text without any `ch`.
std::string RemoveChar(std::string_view text, char ch);

// UTF-8 text in upper or lower case: ASCII letters and the letters of the
// Latin-1 range (place names such as "Königsberg", "Cádiz", "Hankø"); every
// other character is kept.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Texts in the order the player's locale gives them, the same on every
// computer: letters without regard to case first, then the bytes break the
// tie. Negative when a comes first.
int CompareLocaleText(std::string_view a, std::string_view b);

}  // namespace veltrana
