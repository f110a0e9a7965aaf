// Which countries and hexes a sub-country counts as neutral ground, and
// which hexes it counts as held by an enemy.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The result is null for an ID with no country, and the caller tests for that before using it.
TGovernedArea* AreaOfCountry(TCountryID ID) {
  return Countries().AllCountries.GetItem(ID);
}

// Communist China stands for China where a major power is asked.
TMajorCountry* ControllerOrChina(const TGovernedArea* Area) {
  const CountryState& cs = Countries();
  if (cs.Is(Area, TNamedCountry::ncCommunistChina)) return cs.Major(TMajorCountries::mcChina);
  return Area != nullptr ? Area->ControllingMajorPower() : nullptr;
}

// False when there is no power or the ID is kNoCountryID, so a controller that was not found can
// be passed in unchecked. War is read from Power's own relations, which is why callers that care
// about both directions ask twice.
bool PowerAtWar(const TMajorCountry* Power, TCountryID ID) {
  return Power != nullptr && ID != kNoCountryID && Power->GetRelations(ID) == TRelations::crWar;
}

bool PowerAtWar(const TMajorCountry* Power, const TGovernedArea* Area) {
  return Area != nullptr && PowerAtWar(Power, Area->ID);
}

// Who conquered the country, as neutrality reads it: a minor country counts
// only once completely conquered; Eastern Poland, once passed to the USSR,
// is the USSR's.
const TMajorCountry* NeutralityConqueror(const TGovernedArea& Country) {
  const CountryState& cs = Countries();
  if (cs.EasternPolandTaken && cs.Is(&Country, TNamedCountry::ncEasternPoland)) {
    return cs.Major(TMajorCountries::mcUSSR);
  }
  if (const TMinorCountry* minor = Country.AsMinorCountry()) {
    return minor->CompletelyConquered ? minor->Conqueror : nullptr;
  }
  return Country.Conqueror;
}

const TMap* NeutralityMap() {
  return CurrentSession().map.get();
}

}  // namespace

bool TSubCountry::IsEnemyUnit(const TUnit& U) const {
  return U.EnemyCountry(ID);
}

// Works by elimination: m is the major power that speaks for this country, k the one that speaks
// for CID, and c3 is CID's conqueror. Each test that finds a war or a shared side answers false,
// and what is left is decided by m's relation to CID.
bool TSubCountry::NeutralCountry(TCountryID CID) const {
  const CountryState& cs = Countries();
  const TGovernedArea* c = AreaOfCountry(CID);
  if (c == nullptr) return false;
  const TMajorCountry* m = ControllerOrChina(this);
  if (PowerAtWar(m, CID)) return false;
  const TMajorCountry* c3 = NeutralityConqueror(*c);
  if (c3 != nullptr && m == c3 && !m->Neutral()) return false;
  const TMajorCountry* k = ControllerOrChina(c);
  // War counts from the other direction too: k may be at war with this country, or m with k
  // itself, even when m is not at war with CID.
  if (PowerAtWar(k, ID) || (k != nullptr && PowerAtWar(m, k->ID))) return false;
  // Uncontrolled Poland has no m, so the war test above could not find anything. The Commonwealth
  // takes the place of m, the test is repeated, and the side and relation tests below use it as
  // well.
  if (cs.Is(this, TNamedCountry::ncPoland) && ControllingMajorPower() == nullptr) {
    m = cs.Major(TMajorCountries::mcCommonwealth);
    if (PowerAtWar(m, CID)) return false;
  }
  const TGovernedArea* home = c->HomeCountry();
  if (Conqueror != nullptr && home == Conqueror) return false;
  if (c3 != nullptr && m != nullptr && c3->Side() == m->Side() && (c3 == this || !c3->Neutral())) {
    return false;
  }
  if (home != nullptr && m != nullptr && home->Side() == m->Side() && k != nullptr &&
      !k->Neutral()) {
    return false;
  }
  // With no power there are no relations to read, so a country that passed the tests above is
  // neutral.
  if (m == nullptr) return true;
  const TRelations relation = m->GetRelations(CID);
  // War with CID has been ruled out by now, so only the aligned and force pool relations still
  // have to be excluded.
  return relation != TRelations::crAligned && relation != TRelations::crForcePool;
}

// Sea hexes and hexes off the map are not neutral, while a land hex without a controller is. Vichy
// France's own hexes have rules of their own, except in the air rebase phase, when they go by the
// general rule at the end.
bool TSubCountry::Country_Neutral_Hex(TSmallPoint Hex) const {
  const TMap* map = NeutralityMap();
  if (map == nullptr || !TMap::LegalHex(Hex.x, Hex.y) || map->SeaHex(Hex.x, Hex.y)) return false;
  const TGovernedArea* controller = map->GetHexControl(Hex.x, Hex.y);
  if (controller == nullptr) return true;
  const CountryState& cs = Countries();
  const TMajorCountry* vichy = cs.Major(TMajorCountries::mcVichyFrance);
  const TKROVGame* game = CurrentSession().Game();
  const TGovernedArea* home = map->GetHexHomeCountryOrTerritory(Hex.x, Hex.y);
  if (vichy != nullptr && controller == vichy &&
      map->GetHexCountryMajorCountry(Hex.x, Hex.y) == vichy &&
      (game == nullptr || game->Phase() != TPhase::pAirRebase)) {
    if (Side() != TSides::sdAxis) return !PowerAtWar(vichy, ID);
    if (this == vichy || home == this || home == nullptr) return false;
    if (game != nullptr && game->MetropolitanVichyFrance.test(home->ID)) return false;
    if (game == nullptr || ControllingMajorPower() != game->VichyFranceController) return true;
    return vichy->Neutral();
  }
  // A hex of this country's own home is not neutral ground to it, whoever controls it.
  return home != this && NeutralCountry(controller->ID);
}

bool TSubCountry::EnemyControlledHex(TSmallPoint Hex) const {
  const TMap* map = NeutralityMap();
  if (map == nullptr || !TMap::LegalHex(Hex.x, Hex.y)) return false;
  const TGovernedArea* country = map->GetHexCountry(Hex.x, Hex.y);
  if (country == nullptr) return false;
  const CountryState& cs = Countries();
  const TGovernedArea* controller = map->GetHexControl(Hex.x, Hex.y);
  // Decided by side alone, and before the controller is tested for null, which would otherwise
  // answer false for the Axis as well.
  if (cs.Is(country, TNamedCountry::ncPanama) &&
      (controller == nullptr || controller->ControllingMajorPower() == nullptr)) {
    return Side() == TSides::sdAxis;
  }
  // The swap comes before the legality and war tests so that both are asked of China.
  if (cs.Is(controller, TNamedCountry::ncCommunistChina)) {
    controller = cs.Major(TMajorCountries::mcChina);
  }
  if (controller == nullptr || !controller->LegalCountry()) return false;
  if (PowerAtWar(ControllingMajorPower(), controller)) return true;
  const TGovernedArea* home = HomeCountry();
  return home != nullptr && home->LegalCountry() &&
         PowerAtWar(controller->ControllingMajorPower(), home);
}

}  // namespace veltrana
