#include "countries/us_occupations.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "countries/soviet_occupations.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/supply_recompute.h"
#include "game/digressions.h"
#include "game/dialog_manager.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The units of the other Allied powers in the hex leave for the relocation
// stack; from the last to the first, as each that leaves takes its place.
void RelocateOtherAlliedUnits(Session& session, std::int32_t Column, std::int32_t Row,
                              const TMajorCountry& US) {
  TUnitStacks* stacks = session.unitStacks.get();
  const TUnitStackTable* grid = stacks != nullptr ? stacks->UnitStackTable.get() : nullptr;
  const TMapStack* stack = grid != nullptr ? grid->GetItem(Column, Row) : nullptr;
  for (std::int32_t i = stack != nullptr ? stack->Count() - 1 : -1; i >= 0; --i) {
    if (i >= stack->Count()) continue;
    TUnit* unit = stack->GetItem(i);
    const TMajorCountry* owner = unit->ControllingMajorPower();
    if (owner != nullptr && owner != &US && owner->Side() == TSides::sdAllied) {
      // Every computer applying the option relocates it alike.
      unit->MoveToRelocateStack(true);
    }
  }
}

// During play: supply again, then the options dialog comes back, or the
// units relocate first (the digression's return opens it).
void AfterUSOccupation(Session& session) {
  DetermineSupply(session);
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr || stacks->RelocateStack.Count() == 0) {
    OpenGameDialog(session, 5);
  } else {
    RelocateIfAny(session, TDigressionReturns::drUSEntry);
  }
}

}  // namespace

void OccupyGreenlandIceland(Session& session) {
  CountryState& cs = *session.countries;
  TMajorCountry* us = cs.Major(TMajorCountries::mcUnitedStates);
  if (us == nullptr) return;
  const bool quiet = session.control.CreatingNewGame || session.control.RestoringGame;
  if (!us->Local() && !quiet) {
    session.Messages().Show(platform::MessageKind::Information, "politics.us_occupies_greenland",
                            "The United States has occupied Greenland and Iceland.");
  }
  Politics(session).OptionsChosen |= USEntryOptionBit(TUSEntryOption::useOccupyGreenland);
  TCountrySet occupied;
  for (TNamedCountry nc : {TNamedCountry::ncGreenland, TNamedCountry::ncIceland}) {
    TGovernedArea* area = cs.Named(nc);
    if (area == nullptr) continue;
    occupied.set(area->ID);
    if (area->IsAtLeast(TCountryClass::MinorCountry)) area = area->ConvertToTerritory(us);
    // A protection by agreement, not a conquest: the United States control
    // both, so the conquest step finds neither conquered by it.
    area->SetControllingMajorPower(us);
  }
  TMap& map = *session.map;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const std::uint8_t country = map.GetHexCountryID(column, row);
      if (country == kNoCountryID || !occupied.test(country) || map.SeaHex(column, row)) continue;
      map.SetHexControl(column, row, us);
      RelocateOtherAlliedUnits(session, column, row, *us);
    }
  }
  Politics(session).USOccupiedGreenlandIceland = true;
  if (quiet) return;
  AfterUSOccupation(session);
}

void OccupyNorthernIreland(Session& session) {
  CountryState& cs = *session.countries;
  TMajorCountry* us = cs.Major(TMajorCountries::mcUnitedStates);
  TGovernedArea* area = cs.Named(TNamedCountry::ncNorthernIreland);
  if (us == nullptr || area == nullptr || !session.map) return;
  const bool creating = session.control.CreatingNewGame;
  if (!us->Local() && !creating) {
    session.Messages().Show(platform::MessageKind::Information,
                            "politics.us_occupies_northern_ireland",
                            "The United States has occupied Northern Ireland.");
  }
  Politics(session).OptionsChosen |= USEntryOptionBit(TUSEntryOption::useOccupyNorthernIreland);
  // Only the hexes free or held by the Allies change hands; an Axis-held hex
  // keeps its controller and its units.
  TMap& map = *session.map;
  std::vector<TSmallPoint> hexes;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (map.GetHexCountryID(column, row) != area->ID || map.SeaHex(column, row)) continue;
      const TGovernedArea* controller = map.GetHexControl(column, row);
      const TMajorCountry* power =
          controller != nullptr ? controller->ControllingMajorPower() : nullptr;
      if (controller != nullptr && (power == nullptr || power->Side() != TSides::sdAllied)) {
        continue;
      }
      hexes.push_back({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)});
      map.SetHexControl(column, row, us);
    }
  }
  if (TSubCountry* sub = area->AsSubCountry()) sub->Contested = false;
  area->SetControllingMajorPower(us);
  area->SetParent(us);
  for (const TSmallPoint hex : hexes) RelocateOtherAlliedUnits(session, hex.x, hex.y, *us);
  Politics(session).USOccupiedNorthernIreland = true;
  if (creating) return;
  AfterUSOccupation(session);
}

}  // namespace veltrana
