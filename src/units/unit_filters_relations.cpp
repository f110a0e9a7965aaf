#include "units/unit_filters_relations.h"

#include "countries/country_state.h"
#include "countries/sub_country.h"
#include "game/session.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"

namespace veltrana {

namespace {

TUnitFilterInputs& In(const TUnit& U) {
  return UnitFilterInputs(U.GameSession());
}

const TGovernedArea* CountryAt(const TUnit& U, TCountryID ID) {
  return ID == kNoCountryID ? nullptr : U.GameSession().countries->AllCountries.GetItem(ID);
}

bool FlyingAir(const TUnit& U) {
  return IsAirType(U.UnitType()) && U.Flying();
}

bool EnemyOfRef(const TUnit& U) {
  const TUnit* ref = In(U).FilterUnit;
  return ref != nullptr && ref->EnemyUnit(U);
}

}  // namespace

bool IsGroundEnemyOfRef(const TUnit& U) {
  return EnemyOfRef(U) && !FlyingAir(U) && !U.Bombarding();
}

bool IsEnemyZOCUnitOfRef(const TUnit& U) {
  return IsGroundEnemyOfRef(U) && U.HasZOC();
}

bool ExertsZOCIntoFilterHex(const TUnit& U) {
  const TUnitFilterInputs& in = In(U);
  const TGovernedArea* country = CountryAt(U, in.FilterCountry);
  if (U.Side() != (country != nullptr ? country->Side() : TSides::sdNone)) {
    const TGovernedArea* hexCountry = CountryAt(U, U.ControllingHexCountry());
    const TSubCountry* sub = hexCountry != nullptr ? hexCountry->AsSubCountry() : nullptr;
    if (sub == nullptr || !sub->EnemyControlledHex(in.FilterHex)) return false;
  }
  return EnemyOfRef(U) && U.HasZOCAdjacent();
}

}  // namespace veltrana
