// A move's supply notes and the recompute that follows run on every computer
// that applies the move's records: both computers end with the same flags,
// path marks, unit supply statuses and connections.

#include <gtest/gtest.h>

#include "../countries/country_fixture.h"
#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/supply_notes.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/unit_stack.h"

namespace veltrana {
namespace {

using namespace testing;

// The same game on both computers, supply set up and up to date, an HQ and
// an infantry corps it supplies at kLand.
std::vector<TUnit*> BuildGame(Computer& c) {
  SessionScope scope(c.session);
  LoadSessionCountries(c.session, CountryFixtureFolder());
  c.session.setup.legalMajorCountries = (1u << kMajorCountryCount) - 1;
  c.session.gameUnits = std::make_unique<TUnitTable>();
  c.session.CreateGame().BypassPhase(TPhase::pLandMovement);
  c.session.control.NoGameActive = false;
  BuildStackWorld(c.session);
  std::vector<TUnit*> units{
      new TLandUnit("HQ", false, fixture::Germany, TUnitType::utInfantryHQ, 1941),
      new TLandUnit("Inf", false, fixture::Germany, TUnitType::utInfantry, 1941)};
  for (TUnit* u : units)
    u->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  TSupplyTables& tables = SupplyTables(c.session);
  TSupply_Source& hq = *tables.Sources.GetItem(units[0]->HQSupplySource);
  tables.AddSuppliedUnit(hq, *units[1], false);
  c.session.countries->Major(TMajorCountries::mcGermany)->SecSupHQs.Add(hq.MasterIndex);
  tables.Flags.SupplyInitialized = true;
  tables.Flags.SupplyDetermined = true;
  tables.Flags.ClearSupplyChanged();
  return units;
}

// What the move's record does on each computer once applied: the moved stack
// settles, and supply is traced again.
void SettleMove(Computer& c, TUnit& moved) {
  SessionScope scope(c.session);
  TUnitStack stack;
  stack.Add(&moved);
  NoteStackMoveSupplyChange(c.session, stack);
  DetermineSupply(c.session, false, moved.ID);
}

TEST(SupplyOnTwoComputers, AMovesNotesAndRecomputeLeaveBothAlike) {
  TwoComputers net;
  net.GoOnline();
  const std::vector<TUnit*> units = BuildGame(net.a);
  const std::vector<TUnit*> other = BuildGame(net.b);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    units[0]->MoveToLocation({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb});
  }
  // The HQ left: what it supplied lost its path on the moving computer.
  EXPECT_TRUE(SupplyTables(net.a.session).Flags.HQPathLost[TSides::sdAxis]);
  EXPECT_NE(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  while (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
  EXPECT_TRUE(SupplyTables(net.b.session).Flags.HQPathLost[TSides::sdAxis]);
  EXPECT_TRUE(
      SupplyTables(net.b.session).Paths.GetItem(other[1]->SupplyPathIndex)->NeedsToFindPath);

  SettleMove(net.a, *units[0]);
  SettleMove(net.b, *other[0]);
  EXPECT_TRUE(SupplyTables(net.b.session).Flags.SupplyUpToDate());
  EXPECT_EQ(SupplyTables(net.b.session).Flags.SupplyUndoUnit, other[0]->ID);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// The same game on both computers with a strip of German land east of kLand,
// a German city source two hexes along it, and a leader at kLand that the
// unit passes found in supply.
TUnit* BuildSuppliedGame(Computer& c) {
  SessionScope scope(c.session);
  LoadSessionCountries(c.session, CountryFixtureFolder());
  c.session.setup.legalMajorCountries = (1u << kMajorCountryCount) - 1;
  c.session.gameUnits = std::make_unique<TUnitTable>();
  c.session.CreateGame().BypassPhase(TPhase::pLandMovement);
  c.session.control.NoGameActive = false;
  BuildStackWorld(c.session);
  for (std::int16_t column = kLand.x; column <= kLand.x + 10; ++column) {
    c.session.map->SetTerrain(column, kLand.y, TTerrainTypes::teClear);
    c.session.map->SetHexCountryID(column, kLand.y, fixture::Germany);
    c.session.map->SetHexControlID(column, kLand.y, fixture::Germany);
  }
  TMajorCountry* germany = c.session.countries->Major(TMajorCountries::mcGermany);
  TSupplyTables& tables = SupplyTables(c.session);
  const TSupply_Source& source =
      tables.Sources.Create(tables.Paths, "City", kLand.x + 2, kLand.y, -1, germany, true);
  germany->PriSupCities.Add(source.MasterIndex);
  auto* unit = new TLandUnit("Leader", false, fixture::Germany, TUnitType::utLeader, 1941);
  unit->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  unit->SetSupplyStatus(TSupplyStatus::ussOutOfSupply);
  tables.Flags.SupplyInitialized = true;
  tables.Flags.SupplyDetermined = true;
  tables.Flags.ClearSupplyChanged();
  tables.Paths.GetItem(unit->SupplyPathIndex)->Mark();
  tables.Flags.UnitPathsValid = false;
  DetermineSupply(c.session);
  return unit;
}

// The unit passes run on both computers as they apply the move: each
// searches, records the unit's status itself and keeps the same paths.
TEST(SupplyOnTwoComputers, TheUnitPassesAfterAMoveLeaveBothAlike) {
  TwoComputers net;
  net.GoOnline();
  TUnit* unit = BuildSuppliedGame(net.a);
  TUnit* other = BuildSuppliedGame(net.b);
  ASSERT_EQ(unit->SupplyStatus(), TSupplyStatus::ussInSupply);
  ASSERT_EQ(other->SupplyStatus(), TSupplyStatus::ussInSupply);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    // Six hexes from the source: out of range.
    SessionScope scope(net.a.session);
    unit->MoveToLocation({TUnitPlacement::upOnMap, kLand.x + 8, kLand.y, TTurn::tJanFeb});
  }
  while (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
  ASSERT_EQ(other->Column(), kLand.x + 8);
  SettleMove(net.a, *unit);
  SettleMove(net.b, *other);
  EXPECT_EQ(unit->SupplyStatus(), TSupplyStatus::ussOutOfSupply);
  EXPECT_EQ(other->SupplyStatus(), TSupplyStatus::ussOutOfSupply);
  EXPECT_TRUE(SupplyTables(net.b.session).Flags.SupplyUpToDate());
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  // Back within range: found again on both, alike.
  {
    SessionScope scope(net.a.session);
    unit->MoveToLocation({TUnitPlacement::upOnMap, kLand.x + 4, kLand.y, TTurn::tJanFeb});
  }
  while (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
  SettleMove(net.a, *unit);
  SettleMove(net.b, *other);
  EXPECT_EQ(unit->SupplyStatus(), TSupplyStatus::ussInSupply);
  EXPECT_EQ(other->SupplyStatus(), TSupplyStatus::ussInSupply);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace
}  // namespace veltrana
