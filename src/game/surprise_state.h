#pragma once
// What the surprise-winner step keeps between its start and the spending
// record: the purchases open at this moment, the deciders to give the
// decision back to, and whether the step has finished (callers waiting for
// another computer's spending watch it). Game state: digested, made anew
// with the game (so a new game and a restore start clear).

#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

// The purchases a surprise winner can make, in the order of their costs.
enum class TSurpriseSpendType : std::uint8_t {
  ssAvoidCombat,
  ssChooseCombatType,
  ssSelectTarget,
  ssIncreaseColumn,
  ssDecreaseColumn,
  ssIncreaseAirAir,
  ssDecreaseAirAir,
  ssIncreaseAA,
  ssDecreaseAA,
};
inline constexpr int kSurpriseSpendTypeCount = 9;
// Bit n for TSurpriseSpendType n.
using TSurpriseSpendTypes = std::uint16_t;
constexpr TSurpriseSpendTypes SpendTypeBit(TSurpriseSpendType T) {
  return static_cast<TSurpriseSpendTypes>(1u << static_cast<unsigned>(T));
}
constexpr bool InSpendTypes(TSurpriseSpendTypes S, TSurpriseSpendType T) {
  return (S & SpendTypeBit(T)) != 0;
}

struct TSurpriseStepState {
  TSurpriseSpendTypes AllowedSpendTypes = 0;
  TMajorCountrySet SavedSurpriseDeciders = 0;
  bool SurpriseStepDone = false;
};

}  // namespace veltrana
