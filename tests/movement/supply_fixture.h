#pragma once
// A small world for the supply rules: the country fixture's map, units and
// stacks, a game in the land movement phase, and supply set up (so the
// notes listen).

#include <memory>

#include "game/krov_game.h"
#include "game/supply_tables.h"
#include "support/small_world.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana::testing {

class SupplyWorldTest : public SmallWorldTest {
 protected:
  void SetUp() override {
    SmallWorldTest::SetUp();
    session().gameUnits = std::make_unique<TUnitTable>();
    CreateUnitStacks(session());
    session().CreateGame().BypassPhase(TPhase::pLandMovement);
    session().setup.legalMajorCountries = (1u << kMajorCountryCount) - 1;
    session().setup.legalCountries.set();
    flags().SupplyInitialized = true;
  }

  TSupplyTables& tables() { return SupplyTables(session()); }
  TSupplyFlags& flags() { return tables().Flags; }
  TKROVGame& game() { return *session().Game(); }

  // A land hex of the country, controlled by it.
  void Own(std::int32_t Column, std::int32_t Row, TCountryID Country,
           TTerrainTypes Terrain = TTerrainTypes::teClear) {
    Land(Column, Row, Country, Terrain);
    map().SetHexControlID(Column, Row, Country);
  }
  // A unit set up in the hex, unnoted.
  TLandUnit* Unit(TUnitType Type, std::int32_t Column, std::int32_t Row, TCountryID Country) {
    auto* unit = new TLandUnit("Unit", false, Country, Type, 1941);
    flags().SupplyInitialized = false;
    unit->MoveInto({TUnitPlacement::upOnMap, Column, Row, TTurn::tJanFeb}, false);
    flags().SupplyInitialized = true;
    return unit;
  }
  TSupplyPath& PathOf(const TUnit& U) { return *tables().Paths.GetItem(U.SupplyPathIndex); }
};

}  // namespace veltrana::testing
