#pragma once
// The terms the unit filters are written in (units/unit_filters_*.cpp only):
// the inputs, the unit's kind and the major power that controls it.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"

namespace veltrana::ufilter::terms {

inline TUnitFilterInputs& In(const TUnit& U) {
  return UnitFilterInputs(U.GameSession());
}
inline const CountryState& CountriesOf(const TUnit& U) {
  return *U.GameSession().countries;
}
inline TUnitType Type(const TUnit& U) {
  return U.UnitType();
}
inline bool Is(const TUnit& U, TUnitType T) {
  return U.UnitType() == T;
}
inline bool Between(const TUnit& U, TUnitType Low, TUnitType High) {
  return InRange(U.UnitType(), Low, High);
}
inline bool LandType(const TUnit& U) {
  return IsLandType(U.UnitType());
}
inline bool AirType(const TUnit& U) {
  return IsAirType(U.UnitType());
}
inline bool HQType(const TUnit& U) {
  return IsHQType(U.UnitType());
}
inline bool FlyingAir(const TUnit& U) {
  return AirType(U) && U.Flying();
}
inline bool Aboard(const TUnit& U) {
  return U.AboardTransport();
}
// The major power, by its place among the nine; null when not in the game.
inline const TMajorCountry* Power(const TUnit& U, TMajorCountries MC) {
  return CountriesOf(U).Major(MC);
}
inline bool ControlledBy(const TUnit& U, TMajorCountries MC) {
  const TMajorCountry* power = Power(U, MC);
  return power != nullptr && U.ControllingMajorPower() == power;
}
inline bool OfSide(const TUnit& U) {
  return U.Side() == In(U).FilterSide;
}
inline const TGovernedArea* CountryAt(const TUnit& U, TCountryID ID) {
  return ID == kNoCountryID ? nullptr : CountriesOf(U).AllCountries.GetItem(ID);
}
// The unit is the reference unit's enemy.
inline bool EnemyOfRef(const TUnit& U) {
  const TUnit* ref = In(U).FilterUnit;
  return ref != nullptr && ref->EnemyUnit(U);
}
// The reference unit cooperates with the unit.
inline bool RefCooperates(const TUnit& U) {
  const TUnit* ref = In(U).FilterUnit;
  return ref != nullptr && ref->Cooperates(U);
}
// The weather of the sea area is a storm or a blizzard.
bool StormyWeather(const TUnit& U, std::uint8_t SeaArea);
// The current phase, pSetup without a game.
TPhase Phase(const TUnit& U);
bool InReturnToBasePhase(const TUnit& U);
// In the moving stack now moving.
bool InCurrentMovingStack(const TUnit& U);

}  // namespace veltrana::ufilter::terms
