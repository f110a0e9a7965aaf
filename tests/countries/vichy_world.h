#pragma once
// The world of the Vichy France tests: the stack world (sea area 3 with its
// ten boxes) and Vichy France standing under its controller in its own hex
// (metropolitan Vichy France), beside French hexes that Germany, the
// Commonwealth and the USSR hold. InstallVichyWorld serves one computer as
// well as each of two; VichyWorldTest is the one-computer fixture.

#include <algorithm>
#include <memory>
#include <string>

#include "../units/stack_fixture.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "support/game_fixture.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana::testing::vichy_world {

inline constexpr TCountryID kFrance = 13, kVichyFrance = 8, kGermany = 2, kCommonwealth = 11,
                            kUSSR = 17;
inline constexpr TSmallPoint kGermanHex{30, 20}, kBritishHex{32, 20}, kSovietHex{34, 20},
    kVichyHex{36, 20};
// Box 2 of sea area 3, each side's.
inline constexpr TSmallPoint kAxisBox2{40, 61}, kAlliedBox2{40, 60};

inline void SetLand(Session& s, TSmallPoint Hex, TCountryID Country, TCountryID Controller) {
  s.map->SetTerrain(Hex.x, Hex.y, TTerrainTypes::teClear);
  s.map->SetHexCountryID(Hex.x, Hex.y, Country);
  s.map->SetCityPortLabel(Hex.x, Hex.y, -1);
  s.map->SetHexControlID(Hex.x, Hex.y, Controller);
}

// Vichy France installed under Controller, in a session whose game and
// stack world stand.
inline void InstallVichyWorld(Session& s, TMajorCountries Controller) {
  s.countries->MapSeam = s.map.get();
  TKROVGame& game = *s.Game();
  game.VichyFranceController = s.countries->Major(Controller);
  TMajorCountry* vichy = s.countries->Major(TMajorCountries::mcVichyFrance);
  vichy->SetControllingMajorPower(vichy);
  vichy->SetSide(TSides::sdAxis);
  game.MetropolitanVichyFrance.set(kVichyFrance);
  SetLand(s, kGermanHex, kFrance, kGermany);
  SetLand(s, kBritishHex, kFrance, kCommonwealth);
  SetLand(s, kSovietHex, kFrance, kUSSR);
  SetLand(s, kVichyHex, kVichyFrance, kVichyFrance);
  const TSeaBoxSet& boxes = s.seaAreas->GetItem(kSeaArea)->SeaBoxes();
  for (TSides side : {TSides::sdAllied, TSides::sdAxis}) {
    for (int box = 0; box < 5; ++box) s.map->SetHexSeaBox(boxes.Box(side, box).x, boxes.Box(side, box).y, true);
  }
}

inline TNavalUnit* ShipAt(TUnitType Type, TCountryID Country, TSmallPoint Hex) {
  auto* ship = new TNavalUnit(Type == TUnitType::utConvoy ? "Convoy" : "Ship", Country, Type, 1939);
  ship->MoveInto({TUnitPlacement::upOnMap, Hex.x, Hex.y, TTurn::tJanFeb}, false);
  return ship;
}

class VichyWorldTest : public GameTest {
 protected:
  void BuildVichyWorld(TMajorCountries Controller, TPhase Phase) {
    Build(1);
    Session& s = session();
    s.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(s);
    s.setup.legalMajorCountries = 0x1FF;
    game().BypassPhase(Phase);
    InstallVichyWorld(s, Controller);
  }
  TMajorCountry* vichy() { return major(TMajorCountries::mcVichyFrance); }
  TMajorCountry* france() { return major(TMajorCountries::mcFrance); }
  TMap& map() { return *session().map; }
  void Land(TSmallPoint Hex, TCountryID Country, TCountryID Controller) {
    SetLand(session(), Hex, Country, Controller);
  }
  template <class U, class... A>
  U* At(TSmallPoint Hex, A&&... args) {
    U* unit = new U(std::forward<A>(args)...);
    unit->MoveInto({TUnitPlacement::upOnMap, Hex.x, Hex.y, TTurn::tJanFeb}, false);
    return unit;
  }
  void Infantry(TCountryID Power, TSmallPoint Hex, int Count) {
    for (int i = 0; i < Count; ++i) At<TLandUnit>(Hex, "Inf", false, Power, TUnitType::utInfantry, 1939);
  }
  TLandUnit* Pooled(TUnitType Type, const std::string& Name = "Inf") {
    auto* unit = new TLandUnit(Name, false, kFrance, Type, 1939);
    unit->MoveInto({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb}, false);
    return unit;
  }
  bool ShownHas(const std::string& Part) {
    const auto& shown = messages().Shown();
    return std::any_of(shown.begin(), shown.end(),
                       [&](const auto& m) { return m.text.find(Part) != std::string::npos; });
  }
};

}  // namespace veltrana::testing::vichy_world
