// Who a sub-country fights: its war and neutrality (a sub-country answers as
// its home country), the hexes and units it counts as enemy or friendly,
// the zones of control that bind its units, and whose force pool holds them.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/country_unit_list.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_list.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Reads the relation from the power's side. A null on either side means no war, so callers can
// pass an unheld hex's controller straight in.
bool AtWarWithArea(const TMajorCountry* Power, const TGovernedArea* Area) {
  return Power != nullptr && Area != nullptr &&
         Power->GetRelations(Area->ID) == TRelations::crWar;
}

const TMap* GameMap() {
  return CurrentSession().map.get();
}

// The legality test comes before the grid lookup, so a position off the map gives null, as does a
// missing grid. AnyUnitAt treats null as an empty hex.
const TMapStack* MapStackAt(std::int32_t Column, std::int32_t Row) {
  const Session& session = CurrentSession();
  if (!TMap::LegalHex(Column, Row) || !session.unitStacks ||
      !session.unitStacks->UnitStackTable) {
    return nullptr;
  }
  return session.unitStacks->UnitStackTable->GetItem(Column, Row);
}

// Stops at the first unit that satisfies pred, and answers false for a hex without a stack.
template <class Pred>
bool AnyUnitAt(std::int32_t Column, std::int32_t Row, Pred pred) {
  const TMapStack* stack = MapStackAt(Column, Row);
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    if (u != nullptr && pred(*u)) return true;
  }
  return false;
}

// The major power holding the hex; null for none or off the map.
const TMajorCountry* HexController(TSmallPoint Hex) {
  const TMap* map = GameMap();
  if (map == nullptr || !TMap::LegalHex(Hex.x, Hex.y)) return nullptr;
  return map->GetHexControlMajorCountry(Hex.x, Hex.y);
}

// Units not yet built still count as in the game; being conquered or removed is what takes a unit
// out.
bool InTheGame(const TUnit& U) {
  return !U.BeenConquered && !U.BeenRemoved;
}

}  // namespace

// A country without a home, or one that is its own home, is neutral. The test against this also
// keeps the call from coming back to the same object without end.
bool TSubCountry::Neutral() const {
  const TMinorCountry* home = HomeCountry();
  return home == nullptr || static_cast<const TSubCountry*>(home) == this || home->Neutral();
}

// In the cases where Neutral falls back to true this falls back to false and NotAtWar to true, so
// the three answers agree.
bool TSubCountry::AtWar() const {
  const TMinorCountry* home = HomeCountry();
  return home != nullptr && static_cast<const TSubCountry*>(home) != this && home->AtWar();
}

bool TSubCountry::NotAtWar() const {
  const TMinorCountry* home = HomeCountry();
  return home == nullptr || static_cast<const TSubCountry*>(home) == this || home->NotAtWar();
}

bool TSubCountry::HasOwnForcePool() const {
  if (!LegalCountry()) return false;
  const TCountryUnitList& units = CUnits();
  // Under a controlling power the country has its own pool only if no major power holds its units,
  // and territorials alone are not enough. Without such a power, one unit of whatever type still
  // in the game will do.
  if (ControllingTerritorialCountry() != nullptr) {
    if (ForcePoolMP() != nullptr) return false;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* u = units.GetItem(i);
      if (u->StoredUnitType() != TUnitType::utTerritorial && InTheGame(*u)) return true;
    }
    return false;
  }
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    if (InTheGame(*units.GetItem(i))) return true;
  }
  return false;
}

void TSubCountry::SetForcePoolMP(TMajorCountry* Value) {
  if (Value == FForcePoolMP) return;
  // Stored before the units are placed below, so that ForcePoolMP already gives the new owner by
  // then. Without country state, the change ends with this assignment.
  FForcePoolMP = Value;
  Session& session = CurrentSession();
  if (!HasCountries()) return;
  CountryState& countries = Countries();
  if (countries.ConquestInProgress) {
    // The conquered country's units not yet built come into the new owner's
    // pool as their years come.
    const TKROVGame* game = session.Game();
    // Without a game the year is 0, which holds back units of later years. In 1940 a unit of 1939
    // or 1940 is placed in the pool, while one of 1941 is not.
    const std::uint16_t year = game != nullptr ? game->Year() : 0;
    const TCountryUnitList& units = CUnits();
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      TUnit* u = units.GetItem(i);
      if (!u->NotBuilt()) continue;
      // Cleared for each unbuilt unit, including those that the test below keeps out of the pool.
      u->SetNotBuilt(false);
      const bool lendLeasePlane = IsAirType(u->StoredUnitType()) && u->InLendLeasePool;
      if (u->Year() <= year && !u->BeenRemoved && !lendLeasePlane) {
        PlaceUnitInForcePool(session, *u);
      }
    }
    // The flag serves one change of owner: it is cleared here, so a later call does not place
    // units again until another conquest sets it.
    countries.ConquestInProgress = false;
  }
  // Sorting is left out while a game is being restored or freed, and when there are no stacks to
  // sort.
  if (!session.control.RestoringGame && !session.control.FreeingGame && session.unitStacks) {
    SortPoolStacks(session);
  }
}

bool TSubCountry::IsEnemyStack(const TUnitStack& S) const {
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* u = S.GetItem(i);
    if (u != nullptr && IsEnemyUnit(*u)) return true;
  }
  return false;
}

bool TSubCountry::EnemyControlledHexes(const THexList& Hexes) const {
  for (std::int32_t i = 0; i < Hexes.Count(); ++i) {
    if (EnemyControlledHex(Hexes.GetItem(i))) return true;
  }
  return false;
}

// The war is measured against the controlling major power, not this country, and without one the
// answer is false. Two cities held by powers at war with it give true, one gives false; a city
// that no major power holds does not count.
bool TSubCountry::EnemyControls2OrMore(TSmallPoint City1, TSmallPoint City2,
                                       TSmallPoint City3) const {
  const TMajorCountry* own = ControllingMajorPower();
  if (own == nullptr) return false;
  int held = 0;
  for (TSmallPoint city : {City1, City2, City3}) {
    if (AtWarWithArea(HexController(city), own)) ++held;
  }
  return held >= 2;
}

// A hex without a major power as holder counts as not friendly here, while OtherSideControlled
// passes over it. The two are therefore not opposites.
bool TSubCountry::NotFriendlyControlledHex(TSmallPoint Hex) const {
  const TMajorCountry* holder = HexController(Hex);
  return holder == nullptr || holder->Side() != Side();
}

bool TSubCountry::OtherSideControlled(const THexList& Hexes) const {
  for (std::int32_t i = 0; i < Hexes.Count(); ++i) {
    const TMajorCountry* holder = HexController(Hexes.GetItem(i));
    if (holder != nullptr && holder->Side() != Side()) return true;
  }
  return false;
}

bool TSubCountry::EnemyCountryZOC(std::int32_t Column, std::int32_t Row,
                                  bool CheckAdjacent) const {
  // The war test comes first and spares a country at peace the search through the stacks.
  return !NotAtWar() && EnemyUnitZOC(Column, Row, CheckAdjacent);
}

bool TSubCountry::EnemyUnitZOC(std::int32_t Column, std::int32_t Row, bool CheckAdjacent) const {
  if (Column < 0 || Row < 0) return false;
  const TMap* map = GameMap();
  if (map == nullptr || !TMap::LegalHex(Column, Row)) return false;
  // In the hex itself HasZOC decides; for neighbours the test is HasZOCAdjacent, so a unit may
  // bind its own hex without reaching into the next one.
  if (AnyUnitAt(Column, Row, [this](const TUnit& u) { return u.HasZOC() && IsEnemyUnit(u); })) {
    return true;
  }
  if (!CheckAdjacent) return false;
  for (THexsideRange h = 0; h < 6; ++h) {
    using enum THexsideTerrainTypes;
    const THexsideTerrainSet set = map->GetWeatherHexsideTerrainSet(Column, Row, h);
    // One of these four on the hexside is enough to stop the zone of control, whatever else the
    // set holds, and the neighbour behind it is not looked at.
    if (InSet(set, hsCoast) || InSet(set, hsStraits) || InSet(set, hsAlpine) ||
        InSet(set, hsLake)) {
      continue;
    }
    TSmallPoint nb{};
    // Fills nb, so it must run before the units there are searched; at the map's edge it fails and
    // the hexside is skipped.
    if (!TMap::AdjacentHexLegal(Column, Row, h, nb)) continue;
    if (AnyUnitAt(nb.x, nb.y,
                  [this](const TUnit& u) { return u.HasZOCAdjacent() && IsEnemyUnit(u); })) {
      return true;
    }
  }
  return false;
}

// Takes the side of the controlling major power and answers false without one. FriendlyUnit below
// uses the country's own Side and accepts units other than land units.
bool TSubCountry::FriendlyLandUnit(std::int32_t Column, std::int32_t Row) const {
  const TMajorCountry* own = ControllingMajorPower();
  if (own == nullptr) return false;
  const TSides side = own->Side();
  return AnyUnitAt(Column, Row,
                   [side](const TUnit& u) { return u.IsLandUnit() && u.Side() == side; });
}

bool TSubCountry::FriendlyUnit(std::int32_t Column, std::int32_t Row) const {
  const TSides side = Side();
  return AnyUnitAt(Column, Row, [side](const TUnit& u) { return u.Side() == side; });
}

}  // namespace veltrana
