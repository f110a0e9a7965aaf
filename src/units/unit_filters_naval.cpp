#include "units/unit_filters_naval.h"

#include "game/session.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"

namespace veltrana {

namespace {

bool FlyingAir(const TUnit& U) {
  return IsAirType(U.UnitType()) && U.Flying();
}

bool StormySea(const TUnit& U, std::uint8_t SeaArea) {
  const TWeatherTypes w = TNavalUnit::SeaAreaWeather(U.GameSession(), SeaArea);
  return w == TWeatherTypes::wStorm || w == TWeatherTypes::wBlizzard;
}

}  // namespace

bool CanTakePartInNavalCombat(const TUnit& U) {
  const bool ship = dynamic_cast<const TNavalUnit*>(&U) != nullptr;
  if (!ship && !(FlyingAir(U) && U.AtSea && !StormySea(U, U.SeaArea()))) return false;
  return !U.ReturningToBase() || U.OnTheMove || U.InNavalMovingStack();
}

}  // namespace veltrana
