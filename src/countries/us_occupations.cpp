#include "countries/us_occupations.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/supply_recompute.h"
#include "phases/digressions.h"
#include "standins/countries.h"
#include "ui/dialog_manager.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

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
    if (area->IsAtLeast(TCountryClass::MinorCountry)) area->ConvertToTerritory(us);
  }
  TMap& map = *session.map;
  TUnitStacks* stacks = session.unitStacks.get();
  const TUnitStackTable* grid = stacks != nullptr ? stacks->UnitStackTable.get() : nullptr;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const std::uint8_t country = map.GetHexCountryID(column, row);
      if (country == kNoCountryID || !occupied.test(country) || map.SeaHex(column, row)) continue;
      map.SetHexControl(column, row, us);
      const TMapStack* stack = grid != nullptr ? grid->GetItem(column, row) : nullptr;
      for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
        TUnit* unit = stack->GetItem(i);
        const TMajorCountry* owner = unit->ControllingMajorPower();
        if (owner != nullptr && owner != us && owner->Side() == TSides::sdAllied) {
          unit->MoveToRelocateStack(false);
        }
      }
    }
  }
  Politics(session).USOccupiedGreenlandIceland = true;
  if (quiet) return;
  DetermineSupply(session);
  if (stacks == nullptr || stacks->RelocateStack.Count() == 0) {
    OpenGameDialog(session, 5);
  } else {
    RelocateAndWait(session, TDigressionReturns::drUSEntry);
  }
}

}  // namespace veltrana
