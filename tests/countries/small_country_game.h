#pragma once
// A game on the small country files for one computer of a two-computer test:
// an all-sea map of the sea areas named, the unit table and stacks, and a game
// standing at a date and phase, every country and major power legal. Each
// computer makes it alike.

#include <initializer_list>
#include <memory>

#include "countries/country_data_files.h"
#include "countries/country_fixture.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana::testing {

inline TKROVGame& SmallCountryGame(Session& s, TDate Date, TPhase Phase,
                                   std::initializer_list<const char*> SeaAreas = {}) {
  LoadSessionCountries(s, CountryFixtureFolder());
  s.seaAreas = std::make_unique<TSeaAreaTable>();
  for (const char* name : SeaAreas) {
    auto* sea = new TSeaArea(name);
    sea->ID = static_cast<std::uint8_t>(s.seaAreas->Count());
    s.seaAreas->Add(sea);
  }
  s.map = std::make_unique<TMap>();
  s.map->Bind(s.countries.get(), s.seaAreas.get());
  s.countries->MapSeam = s.map.get();
  s.gameUnits = std::make_unique<TUnitTable>();
  CreateUnitStacks(s);
  CreateMovingStacks(s);
  TKROVGame& game = s.CreateGame();
  game.BypassDate(Date);
  game.BypassPhase(Phase);
  s.control.NoGameActive = false;
  s.setup.legalCountries.set();
  s.setup.legalMajorCountries = 0x1FF;
  return game;
}

}  // namespace veltrana::testing
