// A major power's reserves, the units it may scrap and whether it has set
// up yet.

#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "tables/sides.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The guards run before the map is asked, so a missing map, a unit with no city (kNoHex) or a hex
// outside the legal range simply counts as not controlled.
bool ControlledBy(const Session& session, TSmallPoint Hex, const TMajorCountry& Power) {
  return session.map != nullptr && Hex != kNoHex && TMap::LegalHex(Hex.x, Hex.y) &&
         session.map->GetHexControlMajorCountry(Hex.x, Hex.y) == &Power;
}

// A reserve unit of a future force pool that the power calls up now.
bool ReserveDue(const Session& session, const TMajorCountry& Power, const TLandUnit& U) {
  // Units outside the future force pool are passed over whatever their kind of reserve.
  if (!U.InFutureForcePool) return false;
  const bool militia = U.UnitType() == TUnitType::utMilitia;
  bool due = false;
  switch (U.Reserve()) {
    case TLandReserve::lrReserve:
      due = true;
      break;
    case TLandReserve::lrCBV:
      due = OptionOn(session, TOptionalRule::CityBasedVolunteers) &&
            ControlledBy(session, U.UnitCity(), Power);
      break;
    case TLandReserve::lrWar:
      // The country is tested first so that GetRelations is not asked about kNoCountryID.
      due = U.ReserveCountry() != kNoCountryID &&
            Power.GetRelations(U.ReserveCountry()) == TRelations::crWar;
      break;
    case TLandReserve::lrNone: {
      const TKROVGame* game = session.Game();
      // With no reserve kind, only a militia can come, and by date: one with Year() 1941 is not
      // due in 1940 but is due in 1941 and in later years.
      due = militia && game != nullptr && U.Year() <= game->Year();
      break;
    }
    // Other kinds, lrBanner among them, are not called up this way.
    default:
      break;
  }
  // A militia comes only while its city is held.
  return due && (!militia || ControlledBy(session, U.UnitCity(), Power));
}

// The asking twin of CallUpReserves. Both rely on ReserveDue, so HasReservesDue reports just the
// units that MoveReservesFromFutureForcePool would move; a new condition belongs in ReserveDue,
// not in one of the loops.
bool AnyReserveDue(const Session& session, const TMajorCountry& Power, const TSubCountry& Country) {
  const TCountryUnitList& units = Country.CUnits();
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    const auto* land = dynamic_cast<const TLandUnit*>(units.GetItem(i));
    if (land != nullptr && ReserveDue(session, Power, *land)) return true;
  }
  return false;
}

void CallUpReserves(Session& session, const TMajorCountry& Power, const TSubCountry& Country) {
  std::vector<const TUnit*> due;
  const TCountryUnitList& units = Country.CUnits();
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    const auto* land = dynamic_cast<const TLandUnit*>(units.GetItem(i));
    if (land != nullptr && ReserveDue(session, Power, *land)) due.push_back(land);
  }
  // Placing starts only after the walk has ended, so whatever it does to the country's unit list
  // cannot upset the index loop above.
  for (const TUnit* u : due) PlaceUnitInForcePool(session, *u);
}

// The militia's city: the city of its name in its home country, else the
// first of that name anywhere (a query asks nobody to choose).
TSmallPoint MilitiaHomeCity(const TMap& Map, const TUnit& U) {
  std::vector<TSmallPoint> matches = Map.CityMatches(U.Name(), U.HomeCountry(), false);
  if (matches.empty()) matches = Map.CityMatches(U.Name(), 255, false);
  return matches.empty() ? kNoHex : matches.front();
}

// A militia answers the call only from a city its own power holds with no
// enemy in it. A militia whose city is not on the map never answers.
bool MilitiaCanBeCalled(const Session& session, const TUnit& U) {
  if (session.map == nullptr) return false;
  const TSmallPoint city = MilitiaHomeCity(*session.map, U);
  if (city == kNoHex) return false;
  // Without stacks or a stack table the enemy test is skipped, and control of the hex alone
  // decides.
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    const TMapStack* stack = session.unitStacks->UnitStackTable->GetItem(city.x, city.y);
    if (stack != nullptr && stack->HasUnitSide(OppositeSide(U.Side()))) return false;
  }
  const TMajorCountry* power = U.ControllingMajorPower();
  // The null test matters: a unit without a controlling power must not match a city hex that has
  // none either, since two null pointers compare equal.
  return power != nullptr && session.map->GetHexControlMajorCountry(city.x, city.y) == power;
}

}  // namespace

// Calls up the power's own units first, then those of each other sub-country whose relation to it
// is crForcePool. Own units are handled even while no countries are loaded.
void TMajorCountry::MoveReservesFromFutureForcePool() {
  Session& session = CurrentSession();
  CallUpReserves(session, *this, *this);
  if (!HasCountries()) return;
  const TCountryTable& all = Countries().AllCountries;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    const TSubCountry* sub = all.GetItem(i) != nullptr ? all.GetItem(i)->AsSubCountry() : nullptr;
    // The power is itself in the table; leaving it out here keeps its list from being gone through
    // a second time.
    if (sub == nullptr || sub == this || GetRelations(sub->ID) != TRelations::crForcePool) continue;
    CallUpReserves(session, *this, *sub);
  }
}

// Visits the same countries in the same order as MoveReservesFromFutureForcePool, but changes
// nothing and stops at the first unit due. The two selections must stay alike.
bool TMajorCountry::HasReservesDue() const {
  const Session& session = CurrentSession();
  if (AnyReserveDue(session, *this, *this)) return true;
  if (!HasCountries()) return false;
  const TCountryTable& all = Countries().AllCountries;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    const TSubCountry* sub = all.GetItem(i) != nullptr ? all.GetItem(i)->AsSubCountry() : nullptr;
    if (sub == nullptr || sub == this || GetRelations(sub->ID) != TRelations::crForcePool) continue;
    if (AnyReserveDue(session, *this, *sub)) return true;
  }
  return false;
}

// The broad question: it goes through the whole unit table and matches on the controlling major
// power, with no regard to the kind of reserve or to a militia's city. HasReserves asks the
// narrower one.
bool TMajorCountry::HasAnyReserves() const {
  const TUnitTable* units = CurrentSession().gameUnits.get();
  for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
    const TUnit* u = units->GetItem(i);
    if (u != nullptr && u->IsLandUnit() && u->ControllingMajorPower() == this &&
        u->InReserve(false)) {
      return true;
    }
  }
  return false;
}

// Counts reserves by the major power their country names in ReserveUnitCountry, not by who
// controls the unit, so its answer can differ from that of HasAnyReserves. Vichy France gets false
// at once.
bool TMajorCountry::HasReserves() const {
  if (Value == TMajorCountries::mcVichyFrance) return false;
  const Session& session = CurrentSession();
  const TUnitTable* units = session.gameUnits.get();
  for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
    const auto* u = dynamic_cast<const TLandUnit*>(units->GetItem(i));
    if (u == nullptr) continue;
    const TGovernedArea* country = u->CountryObject();
    if (country == nullptr || country->ReserveUnitCountry() != this || !u->InReserve(true)) {
      continue;
    }
    // These two kinds do not count here, even though ReserveDue can call up an lrCBV unit.
    if (u->Reserve() == TLandReserve::lrBanner || u->Reserve() == TLandReserve::lrCBV) continue;
    if (u->UnitType() == TUnitType::utMilitia && !MilitiaCanBeCalled(session, *u)) continue;
    return true;
  }
  return false;
}

bool TMajorCountry::HasSetup() const {
  const Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  if (game == nullptr) return false;
  const auto& order = SetupOrder(session);
  // The entry at SetupOrderIndex counts too: with index 2, the powers at places 0, 1 and 2 have
  // set up. The size test comes first and covers an index beyond the end of the order.
  for (std::size_t i = 0; i < order.size() && i <= game->SetupOrderIndex; ++i) {
    if (order[i] == static_cast<std::uint8_t>(Value)) return true;
  }
  return false;
}

// Unlike the reserve walks, this has no separate pass for the power's own units; they count only
// if its relation to its own ID is crForcePool as well.
bool TMajorCountry::CanScrapUnits() const {
  if (!HasCountries()) return false;
  const TCountryTable& all = Countries().AllCountries;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    const TSubCountry* sub = all.GetItem(i) != nullptr ? all.GetItem(i)->AsSubCountry() : nullptr;
    if (sub == nullptr || GetRelations(sub->ID) != TRelations::crForcePool) continue;
    const TCountryUnitList& units = sub->CUnits();
    for (std::int32_t j = 0; j < units.Count(); ++j) {
      const TUnit* u = units.GetItem(j);
      if (u->BeenRemoved || !u->CanScrap() || !u->InForcePool) continue;
      const auto* ship = dynamic_cast<const TNavalUnit*>(u);
      // A ship sunk before the start qualifies even when CanBeScrapped refuses it, but it must
      // have passed the three tests above, the force pool one included.
      if (u->CanBeScrapped() || (ship != nullptr && ship->SunkBeforeStart())) return true;
    }
  }
  return false;
}

}  // namespace veltrana
