#pragma once
// Which flag a country shows. The pictures themselves are the view's (made
// from the flag files when the countries are loaded); the rules only say
// whose flag it is and in which of its six forms.

#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

// Whose flag: a major power's, Free France's, Communist China's, or none (a
// country without a controlling major power shows no flag).
enum class TFlagOwner : std::uint8_t { foNone, foMajorPower, foFreeFrance, foCommunistChina };

// The six forms made from one flag file.
enum class TFlagForm : std::uint8_t {
  ffFlag,            // as in the file
  ffMinorFlag,       // under the localize mask: the flag of the countries it controls
  ffEnabledFlag,     // 42 x 28
  ffDisabledFlag,    // 42 x 28 under the disabled mask
  ffNotMineFlag,     // 30 x 20
  ffDisNotMineFlag,  // 30 x 20 under the disabled mask
};

struct TFlagPicture {
  TFlagOwner Owner = TFlagOwner::foNone;
  // The major power, for foMajorPower.
  TMajorCountries Power = TMajorCountries::mcGermany;
  TFlagForm Form = TFlagForm::ffFlag;
  friend bool operator==(const TFlagPicture&, const TFlagPicture&) = default;
};

}  // namespace veltrana
