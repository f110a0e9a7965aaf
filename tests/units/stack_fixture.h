#pragma once
// A game with the unit stacks made, a world map of sea with a few land hexes,
// and five sea areas; sea area 3 has its boxes in row 60.

#include <memory>

#include "unit_fixture.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana::testing {

inline constexpr TSmallPoint kLand{54, 21};
inline constexpr TSmallPoint kOtherLand{55, 21};
inline constexpr TSmallPoint kSea{40, 60};
inline constexpr std::uint8_t kSeaArea = 3;

// The world of the stack tests in a session that has its countries.
inline void BuildStackWorld(Session& session) {
  auto areas = std::make_unique<TSeaAreaTable>();
  for (std::uint8_t id = 0; id < 5; ++id) {
    auto* area = new TSeaArea("Sea " + std::to_string(id));
    area->ID = id;
    areas->Add(area);
  }
  TSeaArea& boxed = *areas->GetItem(kSeaArea);
  for (int box = 0; box < 5; ++box) {
    boxed.SeaBoxes().SetBox(TSides::sdAllied, box, {static_cast<std::int16_t>(38 + box), 60});
    boxed.SeaBoxes().SetBox(TSides::sdAxis, box, {static_cast<std::int16_t>(38 + box), 61});
  }
  session.seaAreas = std::move(areas);
  session.map = std::make_unique<TMap>();
  session.map->Bind(session.countries.get(), session.seaAreas.get());
  for (int column = 0; column < 360; ++column) {
    for (int row = 58; row < 64; ++row) session.map->SetHexSeaArea(column, row, kSeaArea);
  }
  for (TSmallPoint hex : {kLand, kOtherLand}) {
    session.map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    session.map->SetHexCountryID(hex.x, hex.y, fixture::Germany);
  }
  CreateUnitStacks(session);
  CreateMovingStacks(session);
}

// Oil wells in a hex of the world: the hex's permanent site with its well
// count, and one oil resource of Owner per well.
inline void AddOilWells(TMap& map, TSmallPoint hex, int wells, TMajorCountry* owner) {
  map.FPermResourceList.Add(TSiteClass::GameRes, hex.x, hex.y, nullptr);
  map.FPermResourceList.SetOilWells(hex.x, hex.y, static_cast<std::uint8_t>(wells));
  for (int i = 1; i <= wells; ++i) {
    map.FResourceList.AddResource(TSiteClass::OilResource, hex.x, hex.y, owner, i, false);
  }
}

// A running game of the stack world in a computer's session: the fixture's
// countries, an empty unit table, the world.
inline void StartStackWorldGame(Session& session) {
  LoadSessionCountries(session, CountryFixtureFolder());
  session.gameUnits = std::make_unique<TUnitTable>();
  session.CreateGame();
  session.control.NoGameActive = false;
  BuildStackWorld(session);
}

class StackTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    BuildStackWorld(session());
  }

  TUnitStacks& stacks() { return UnitStacks(session()); }
  TUnitStackTable& grid() { return *stacks().UnitStackTable; }

  TLandUnit* Infantry(TCountryID country = fixture::Germany) {
    return new TLandUnit("Inf", false, country, TUnitType::utInfantry, 1941);
  }
  TNavalUnit* Ship(TUnitType type, TCountryID country = fixture::Germany) {
    return new TNavalUnit("Ship", country, type, 1940);
  }
  static TUnitLocation At(TSmallPoint hex) {
    return {TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb};
  }
  static TUnitLocation Pool(TUnitPlacement place, TTurn turn = TTurn::tJanFeb) {
    return {place, 0, 0, turn};
  }
  // Puts a unit on the map directly (the raw placement).
  static void Place(TUnit& u, TSmallPoint hex) { u.MoveInto(At(hex), false); }
  // A German infantry corps aboard a new ship of the type, both at sea in
  // kSea.
  TLandUnit* CorpsAboard(TUnitType TransportType) {
    TNavalUnit* transport = Ship(TransportType);
    Place(*transport, kSea);
    TLandUnit* corps = Infantry();
    transport->SetTransType(TTransType::trtyIng1);
    transport->SetTransLink(1, corps);
    corps->SetTransType(TTransType::trtyBy1);
    corps->SetTransLink(1, transport);
    Place(*corps, kSea);
    return corps;
  }
  // Global War with every country in play and every major power at peace
  // with all, each holding its own force pool.
  void EveryPowerInPlayAtPeace() {
    UseScenario(TScenarioType::scGlobalWar);
    session().setup.legalMajorCountries = kAllMajorCountries;
    session().setup.legalCountries.set();
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      TMajorCountry* power = major(static_cast<TMajorCountries>(mc));
      power->SetAllRelations(TRelations::crNeutral);
      power->SetRelations(power->ID, TRelations::crForcePool);
    }
  }
  // Every country in play, the Axis phasing, and Germany, this computer's
  // power, taking a combined action with limits to spare.
  void GermanyActsForThePhasingAxis() {
    session().setup.legalMajorCountries = kAllMajorCountries;
    session().setup.legalCountries.set();
    TKROVGame& g = *session().Game();
    g.FPhasingSide = TSides::sdAxis;
    g.FNonPhasingSide = TSides::sdAllied;
    g.FInitiativeSide = TSides::sdAxis;
    TMajorCountry* germany = major(TMajorCountries::mcGermany);
    g.FLocalMajorPower = germany;
    germany->SetCurrLimits({5, 5, 5, 5, 5});
    germany->Action_Choice = TMPAction::aCombined;
  }
};

}  // namespace veltrana::testing
