#pragma once
// What the partisan survey and the partisan set-up keep for the whole game:
// saved with it and alike on every computer.

#include <array>
#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

class TGovernedArea;

struct TPartisanState {
  // The survey has run since the game was loaded.
  bool PartisansChecked = false;
  // The country whose partisans the tray places now.
  std::uint8_t CurrPartisanCountry = 0;
  TGovernedArea* PartisanCountry = nullptr;
  std::uint8_t PartisanAmt = 0;
  // Countries in which partisans may appear.
  TCountrySet PartisanEligible;
  // How many partisan units each country may receive (0 = none), by id.
  std::array<std::uint8_t, 256> PartisanMaxCount{};
  // This computer writes the partisans being created (not saved): the
  // others hear of each one.
  bool CreatedHere = false;
};

}  // namespace veltrana
