/*
 * Decides which country gets a hex that a unit enters, and words a set of major powers for a
 * sentence. HexControllerForUnit reads the map and countries of the unit's own session, while
 * MajorPowerSetText goes through Countries(). Neither changes any state.
 */
#include "countries/unit_hex_controller.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "units/unit.h"
#include "world/map.h"

namespace veltrana {

TGovernedArea* HexControllerForUnit(const TUnit& U, TSmallPoint Hex) {
  const Session& session = U.GameSession();
  const TMap* map = session.map.get();
  if (map == nullptr || !session.countries || !TMap::LegalHex(Hex.x, Hex.y)) return nullptr;
  const CountryState& cs = *session.countries;
  TGovernedArea* home = map->GetHexHomeCountry(Hex.x, Hex.y);
  TGovernedArea* taker = cs.AllCountries.GetItem(U.ControllingHexCountry());
  // This test precedes the China rule, so an unconquered home country controlled by the taker
  // keeps its hex even when the taker is Communist China.
  if (home != nullptr && taker != nullptr && !home->Conquered() &&
      home->ControllingMajorPower() == taker) {
    return home;
  }
  if (cs.Is(taker, TNamedCountry::ncCommunistChina) && !map->GetCityOrObjective(Hex.x, Hex.y)) {
    return cs.Major(TMajorCountries::mcChina);
  }
  return taker;
}

std::string MajorPowerSetText(TMajorCountrySet Set) {
  std::string text;
  if (!HasCountries()) return text;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    const TMajorCountry* power = Countries().Major(value);
    // A power without an object is skipped and leaves no stray " and ".
    if (!InMajorSet(Set, value) || power == nullptr) continue;
    if (!text.empty()) text += " and ";
    text += power->Name();
  }
  return text;
}

}  // namespace veltrana
