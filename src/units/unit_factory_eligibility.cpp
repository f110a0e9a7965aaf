// Which units may destroy factories and oil where they stand at the end of
// a turn: a unit in supply on a hex worth destroying, while an enemy stands
// somewhere in the same home country.

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/options.h"
#include "game/session.h"
#include "units/enemy_presence_index.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_eligibility.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Slots of a stack may be null and are passed over.
bool HoldsOilCounter(const TMapStack& S) {
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* u = S.GetItem(i);
    if (u && (u->UnitType() == TUnitType::utOilPoints || u->UnitType() == TUnitType::utSynthOil))
      return true;
  }
  return false;
}

// Oil, whether produced in the hex or lying there as a counter, is enough whoever owns the hex.
// Factories also need one of the three relations below. P may be null, and then oil alone can
// qualify.
bool HexWorthDestroying(const TUnit& U, const Session& session, const TMajorCountry* P,
                        const TGovernedArea* H) {
  const TMap& map = *session.map;
  const std::int32_t c = U.Column(), r = U.Row();
  if (map.GetOilProduction(c, r) > 0) return true;
  if (session.unitStacks && session.unitStacks->UnitStackTable &&
      HoldsOilCounter(*session.unitStacks->UnitStackTable->GetItem(c, r))) {
    return true;
  }
  const CountryState& cs = *session.countries;
  const TMajorCountry* F = map.GetHexCountryMajorCountry(c, r);
  // A hex without a controlling major power is not an enemy's.
  const bool enemies = P && F && P != F && P->Side() != F->Side();
  const bool franceInVichy =
      P && P->Value == TMajorCountries::mcFrance && cs.Is(H, TMajorCountries::mcVichyFrance);
  const bool sovietUkraine = P && P->Value == TMajorCountries::mcUSSR &&
                             cs.Is(H, TNamedCountry::ncUkraine) &&
                             OptionOn(session, TOptionalRule::Ukraine);
  if (!enemies && !franceInVichy && !sovietUkraine) return false;
  // Blue factories count while undamaged; green ones count by their number alone.
  return map.FFactoryList.GetFactoriesBlueUndamaged(c, r) > 0 ||
         map.FFactoryList.GetFactoriesGreen(c, r) > 0;
}

}  // namespace

// Runs the cheap tests on the unit and its hex first and leaves the search for an enemy, which may
// visit the whole map, to the end.
bool CanDestroyFactories(const TUnit& U, const Session& session, const TMajorCountry& Decider) {
  if (!U.IsLandUnit() || U.OutOfSupply() || U.Working8Bits() == 255) return false;
  if (!session.map || !session.countries) return false;
  const TMajorCountry* P = &Decider;
  // Communist Chinese units are judged as China's, whichever power was passed in. This changes the
  // hex test alone: the enemy search below asks the unit itself who its enemies are.
  if (session.countries->Is(U.CountryObject(), TNamedCountry::ncCommunistChina))
    P = session.countries->Major(TMajorCountries::mcChina);
  const TMap& map = *session.map;
  const TGovernedArea* H = map.GetHexHomeCountry(U.Column(), U.Row());
  if (!HexWorthDestroying(U, session, P, H)) return false;
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return false;
  // A sweep over the map asks its index of who stands on each home
  // country's land; a single unit scans the map.
  if (TSelectionSweep* sweep = CurrentSelectionSweep(session))
    return sweep->EnemyPresence().EnemyIn(U, H);
  const TUnitStackTable& grid = *session.unitStacks->UnitStackTable;
  for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
    for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
      const TMapStack* S = grid.GetItem(column, row);
      // Home countries are compared by pointer. Units at sea do not count, even next to the
      // country's coast.
      if (S->Count() == 0 || map.SeaHex(column, row) || map.GetHexHomeCountry(column, row) != H) {
        continue;
      }
      for (std::int32_t i = 0; i < S->Count(); ++i) {
        const TUnit* other = S->GetItem(i);
        if (other && U.EnemyUnit(*other)) return true;
      }
    }
  }
  // Without an enemy on that country's land the answer is no, however valuable the hex.
  return false;
}

}  // namespace veltrana
