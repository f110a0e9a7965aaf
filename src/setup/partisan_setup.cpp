/*
 * Answers where one or two new partisans could be set up, and how many, by trying scratch units on
 * the map without placing them. PartisanSetupRoom builds the trial units, walks the hexes row by
 * row and fills a TPartisanRoom until Count is met. CreatePartisans runs the same scan and returns
 * just its count.
 */
#include "setup/partisan_setup.h"

#include <memory>

#include "countries/country_state.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

TPartisanRoom PartisanSetupRoom(Session& session, int Count, TCountryID Country,
                                std::uint8_t Move) {
  TPartisanRoom room;
  if (!session.countries || !session.map || !session.unitStacks || Count <= 0) return room;
  const CountryState& cs = *session.countries;
  const TMap& map = *session.map;
  const TKROVGame* game = session.Game();
  const std::uint16_t year =
      game != nullptr ? game->Date().Year : session.setup.currentScenario.StartYear;
  // Trial partisans of the country, outside the unit table.
  std::vector<std::unique_ptr<TLandUnit>> trial;
  TMovingStack both(false);
  // Two units are enough for the two questions put to a hex: can it take one, and can it take
  // both. The stack borrows them by raw pointer, so trial is declared first and outlives it.
  for (int i = 0; i < std::min(Count, 2); ++i) {
    trial.push_back(std::make_unique<TLandUnit>("", false, Country, TUnitType::utPartisan, year,
                                                 TUnitEntry::Detached));
    trial.back()->SetMove(Move);
    both.Add(trial.back().get());
  }
  both.SetStackValues(false, false);
  TCountryID home = Country;
  if (cs.Is(cs.AllCountries.GetItem(Country), TNamedCountry::ncCommunistChina)) {
    if (const TGovernedArea* china = cs.Major(TMajorCountries::mcChina)) home = china->ID;
  }
  // For Siberia a hex also qualifies by its GetHexCountryID, not only by its home country.
  const bool siberia = cs.Is(cs.AllCountries.GetItem(home), TNamedCountry::ncSiberia);
  const TUnitStackTable& stacks = *session.unitStacks->UnitStackTable;
  for (std::int32_t row = 0; row < kMapRows && room.Found < Count; ++row) {
    for (std::int32_t column = 0; column < kMapColumns && room.Found < Count; ++column) {
      if (map.GetTerrain(column, row) == TTerrainTypes::teSea) continue;
      const bool ownLand = map.GetHexHomeCountryID(column, row) == home ||
                           (siberia && map.GetHexCountryID(column, row) == home);
      if (!ownLand) continue;
      const TMapStack* stack = stacks.GetItem(column, row);
      if (stack == nullptr || !stack->CanSetupUnit(*trial.front())) continue;
      ++room.Found;
      if (room.Hexes.size() < 2) room.Hexes.push_back({static_cast<std::int16_t>(column),
                                                      static_cast<std::int16_t>(row)});
      if (room.Found >= Count) break;
      // With Count 2, a hex that takes one unit but not both leaves Found at 1 and the scan goes
      // on to a second hex; one that takes both gives Found 2 with a single hex listed.
      if (trial.size() > 1 && both.CanSetup(column, row) == TMoveResult::mvOK) ++room.Found;
    }
  }
  return room;
}

int CreatePartisans(Session& session, int Count, TCountryID Country, std::uint8_t Move) {
  return PartisanSetupRoom(session, Count, Country, Move).Found;
}

}  // namespace veltrana
