// Who controls every land hex when a new game starts: the year's alternate
// control of the map data, the countries whose hexes pass to another at the
// start, else each country's starting controller; then the hexes fixed by
// scenario and the Communist Chinese cities.

#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "countries/us_occupations.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "setup/political_setup.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/site.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using enum TScenarioType;
using enum TNamedCountry;

// Passes null through, so a failed table lookup can be handed straight to SetHexControl.
TSubCountry* AsController(TGovernedArea* Area) {
  return Area != nullptr ? Area->AsSubCountry() : nullptr;
}

// A country out of play still passes for its controller in two scenarios.
bool Passes(const Session& session, const TGovernedArea& Tested, const TGovernedArea& Country) {
  // Tested is the country asked about, either Country itself or its controller. scDayOfInfamy
  // excuses both calls for its two countries, while scGuadalcanal excuses France alone, whichever
  // country it controls.
  if (session.setup.legalCountries.test(Tested.ID)) return true;
  const CountryState& cs = *session.countries;
  switch (session.setup.scenario) {
    case scDayOfInfamy:
      return cs.Is(&Country, ncNewCaledonia) || cs.Is(&Country, ncMadagascar);
    case scGuadalcanal:
      return cs.Is(&Tested, MC::mcFrance);
    default:
      return false;
  }
}

// The controller of a country's hexes at the start; null for none.
TSubCountry* StartingController(const Session& session, TGovernedArea& Entry) {
  // A part answers through its parent, so its hexes follow the parent's conqueror and controlling
  // power unless a transfer says otherwise.
  TGovernedArea* X = Entry.IsExactly(TCountryClass::SubCountry) && Entry.Parent() != nullptr
                         ? Entry.Parent()
                         : &Entry;
  TMajorCountry* controller = X->AsMinorCountry() != nullptr && X->Conqueror != nullptr
                                  ? X->Conqueror
                                  : X->ControllingMajorPower();
  if (controller == nullptr) return nullptr;
  // Both must be in play: a country whose controller fails the test gets no starting controller,
  // even if it is itself legal.
  if (!Passes(session, *controller, *X) || !Passes(session, *X, *X)) return nullptr;
  TMinorCountry* minor = X->AsMinorCountry();
  if (minor == nullptr) return controller;
  // Only a complete conquest gives the conqueror outright; other minors, partly conquered ones
  // included, are left to CountryCommonwealth.
  if (minor->IsExactly(TCountryClass::MinorCountry) && minor->CompletelyConquered) {
    return minor->Conqueror;
  }
  return AsController(CountryCommonwealth(minor));
}

// These countries ignore the map's alternate control for the year, so the transfers and starting
// controllers decide for them instead.
bool KeepsOwnControl(const CountryState& cs, TScenarioType Scenario, const TGovernedArea* c) {
  if (Scenario == scBarbarossa || Scenario == scLebensraum) {
    return cs.Is(c, MC::mcUSSR) || cs.Is(c, ncKarelia) || cs.Is(c, ncUkraine) ||
           cs.Is(c, ncBelgium) || cs.Is(c, ncYugoslavia) || cs.Is(c, ncNetherlands);
  }
  return Scenario == scWakingGiant && cs.Is(c, ncCrete);
}

void SetStartingSiteOwners(TMap& map) {
  for (TSiteList* list : {static_cast<TSiteList*>(&map.FObjectiveList),
                          static_cast<TSiteList*>(&map.FResourceList)}) {
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      if (list->GetDeleted(i)) continue;
      TSite* site = list->GetItem(i);
      // Reads the control already written to the map, so it must run after the hex loop. A site in
      // a hex with no major controller keeps the owner it had.
      if (TMajorCountry* owner =
              map.GetHexControlMajorCountry(site->Location.x, site->Location.y)) {
        site->SetOriginalOwner(owner);
      }
    }
  }
}

void CommunistChineseCities(Session& session) {
  TSubCountry* communist = AsController(session.countries->Named(ncCommunistChina));
  if (!ListCommunistChineseCities(session)) return;
  const TPoliticalState& p = Politics(session);
  for (std::uint8_t i = 0; i < p.CommunistChineseCityCount; ++i) {
    const TSmallPoint hex = p.CommunistChineseCities[i];
    session.map->SetHexControl(hex.x, hex.y, communist);
  }
}

}  // namespace

bool ListCommunistChineseCities(Session& session) {
  const CountryState& cs = *session.countries;
  const TGovernedArea* china = cs.Major(MC::mcChina);
  TMap& map = *session.map;
  if (china == nullptr || !session.setup.legalCountries.test(china->ID) || !map.NamedPlaces) {
    return false;
  }
  TPoliticalState& p = Politics(session);
  // Reset before filling, so a second call replaces the list rather than adding to it. Returning
  // false above leaves the old list as it was.
  p.CommunistChineseCityCount = 0;
  std::vector<std::string_view> cities{"Lanchow", "Sian"};
  if (OptionOn(session, TOptionalRule::AddChineseCities)) {
    cities.insert(cities.end(), {"Yenan", "Sining", "Tianshui", "Ningsia", "Tungkwan"});
  }
  for (std::string_view city : cities) {
    const TSmallPoint hex = map.NamedPlaces->Of(city);
    if (!TMap::LegalHex(hex.x, hex.y)) continue;
    // Names without a legal hex leave no gap, so the count can be below the two names of the basic
    // list or the seven with the option. The array must have room for seven.
    p.CommunistChineseCities[p.CommunistChineseCityCount++] = hex;
  }
  return true;
}

// Run this after the starting relations: it reads the conquerors, parents and HexControlTransfer
// entries they leave.
void SetStartingHexControl(TPoliticalSetup& Setup) {
  Session& session = Setup.session;
  CountryState& cs = *session.countries;
  TMap& map = *session.map;
  const TScenarioType scenario = session.setup.scenario;
  const TCountryTable& all = cs.AllCountries;
  std::vector<TSubCountry*> starting(static_cast<std::size_t>(all.Count()), nullptr);
  for (int id = 0; id < all.Count(); ++id) {
    if (TGovernedArea* country = all.GetItem(id)) {
      starting[static_cast<std::size_t>(id)] = StartingController(session, *country);
    }
  }
  const auto startingOf = [&](TCountryID id) -> TSubCountry* {
    return id < starting.size() ? starting[id] : nullptr;
  };
  TGovernedArea* vichy = cs.Major(MC::mcVichyFrance);
  TGovernedArea* france = cs.Major(MC::mcFrance);
  const bool vichyLegal = InMajorSet(session.setup.legalMajorCountries, MC::mcVichyFrance);
  // Bit 0 stands for 1936, so 1941 tests bit 5; years before 1936 or after 1951 use no alternate
  // control.
  const int yearBit = session.Game()->Year() - 1936;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (map.GetTerrain(column, row) == TTerrainTypes::teSea) continue;
      TGovernedArea* c = map.GetHexCountry(column, row);
      if (c == nullptr) continue;
      // With Vichy France out of play its hexes count as French. With it in play, hexes of France
      // count as German and those of Vichy France keep their country.
      if (c == vichy && !vichyLegal) c = france;
      if (c == france && vichyLegal) c = cs.Major(MC::mcGermany);
      const TAlternateControlRecord alternate = map.AlternateControl.GetItem(column, row);
      if (alternate.Country != kNoCountryID && yearBit >= 0 && yearBit < 16 &&
          ((alternate.Years >> yearBit) & 1u) != 0 && !KeepsOwnControl(cs, scenario, c)) {
        map.SetHexControl(column, row, AsController(all.GetItem(alternate.Country)));
        continue;
      }
      const TCountryID t = Setup.HexControlTransfer[c->ID];
      TSubCountry* controller = nullptr;
      if (t == kNoCountryID) {
        controller = startingOf(c->ID);
      } else if (c->AsMinorCountry() == nullptr && all.GetItem(t) != nullptr &&
                 all.GetItem(t)->AsMajorCountry() != nullptr) {
        // An area that is no minor country goes directly to a major power, without the Passes
        // tests. In the other cases the starting controller of t decides: a liberated minor
        // carries its own ID here and so gets its own starting controller.
        controller = all.GetItem(t)->AsMajorCountry();
      } else {
        controller = startingOf(t);
      }
      map.SetHexControl(column, row, controller);
    }
  }
  if (scenario == scGuadalcanal) SetStartingSiteOwners(map);
  map.AlternateControl.Clear();
  // Done after the loop, which would otherwise overwrite it; the same holds for the fixed hexes
  // and the Chinese cities below.
  if (scenario == scLebensraum || scenario == scWakingGiant) OccupyGreenlandIceland(session);
  if (scenario == scDayOfInfamy || scenario == scWakingGiant) {
    map.SetHexControl(139, 74, cs.Major(MC::mcChina));
    for (std::int32_t column : {139, 140, 141})
      map.SetHexControl(column, 75, cs.Major(MC::mcJapan));
  }
  CommunistChineseCities(session);
}

}  // namespace veltrana
