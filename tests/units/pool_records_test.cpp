// The effects of the unit records that set single properties, put pilots
// and forts in place, and are only logged; and what records 40 and 56 tell
// the views and the abort lists.

#include <gtest/gtest.h>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/state_digest.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_units.h"
#include "stack_fixture.h"
#include "units/air_unit.h"
#include "units/placement_record_effects.h"
#include "units/special_unit.h"
#include "world/changed_terrain.h"

namespace veltrana {
namespace {

using namespace testing;

// Makes unit records one at a time and checks what each changes: a unit's property, a pool, the
// pilot count, a hexside of the map, the abort lists or the notices sent to the views. Make both
// creates a record and has it applied before it returns, so the result can be read on the next
// line. Tests often reuse one record and alter a single field between calls, so the order of the
// calls matters: each starts from the state the one before left. Refusals show as unchanged state,
// in places with a trace line as well.
class PoolRecordsTest : public StackTest {
 protected:
  // Takes the record by value, so a test can go on changing its own copy and make it again, and
  // can pass a default record such as TRL_CSel{} directly.
  template <typename R>
  void Make(R record) {
    MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  }
  TMajorCountry& germany() { return *session().countries->Major(TMajorCountries::mcGermany); }
};

TEST_F(PoolRecordsTest, SupplyRecordTellsTheViewsOnlyWhenTheStatusChanges) {
  TUnit* u = Infantry();
  // Sets the status the first record will repeat; the views are cleared afterwards so that only
  // notices caused by records are counted.
  u->SetSupplyStatus(TSupplyStatus::ussInSupply);
  views().Clear();
  TRL_Supp supply;
  supply.UNum = static_cast<std::uint16_t>(u->ID);
  Make(supply);  // in supply already
  EXPECT_TRUE(views().notices.empty());
  supply.OutOfSupply = true;
  supply.Isolated = true;  // isolation outranks
  Make(supply);
  EXPECT_EQ(u->SupplyStatus(), TSupplyStatus::ussIsolated);
  EXPECT_EQ(views().notices,
            (std::vector<std::string>{"RepaintUnitList", "RefreshSelectableUnits"}));
  views().Clear();
  Make(supply);
  EXPECT_TRUE(views().notices.empty());
  // OutOfSupply is still true from before, so dropping the isolation alone gives out of supply,
  // not in supply. That is a change again, hence two notices.
  supply.Isolated = false;
  Make(supply);
  EXPECT_EQ(u->SupplyStatus(), TSupplyStatus::ussOutOfSupply);
  EXPECT_EQ(views().notices.size(), 2u);
}

TEST_F(PoolRecordsTest, ADestroyedShipLeavesTheNavalAbortLists) {
  TNavalUnit* ship = Ship(TUnitType::utCruiser);
  TNavalUnit* other = Ship(TUnitType::utBattleship);
  Place(*ship, kSea);
  TAbortingUnits& aborting = session().Game()->AbortingUnits;
  const auto id = static_cast<std::uint16_t>(ship->ID);
  const auto otherId = static_cast<std::uint16_t>(other->ID);
  // The two lists hold the ships in opposite order, so the destroyed ship has to be found by its
  // ID: it is last in the queue and first in the Axis list, and the other ship must survive in
  // both.
  aborting.NavalAbortQueue = {otherId, id};
  aborting.AxisAbortingShips = {id, otherId};
  TRL_UDes destroy;
  destroy.UNum = id;
  Make(destroy);
  EXPECT_TRUE(ship->Destroyed());
  EXPECT_EQ(aborting.NavalAbortQueue, std::vector<std::uint16_t>{otherId});
  EXPECT_EQ(aborting.AxisAbortingShips, std::vector<std::uint16_t>{otherId});
  // Not queued, its side's list is left alone.
  aborting.AxisAbortingShips = {otherId};
  aborting.NavalAbortQueue.clear();
  // The second ship is in the Axis list but no longer in the queue. Its destruction leaves the
  // list as it is, since the queue decides whether the side's list is touched.
  destroy.UNum = otherId;
  Make(destroy);
  EXPECT_EQ(aborting.AxisAbortingShips, std::vector<std::uint16_t>{otherId});
}

TEST_F(PoolRecordsTest, APilotCounterBecomesAnAvailablePilot) {
  Infantry();  // unit 0: a record's 0 names no counter
  auto* counter = new TSpecialUnit(fixture::Germany, 1941, TUnitType::utPilot);
  // Production due in tJanFeb is kept in ProductionStacks[0], the stack the counter must leave
  // when its pilot is taken.
  counter->MoveIntoPool(TUnitPlacement::upProduction, TTurn::tJanFeb);
  ASSERT_TRUE(stacks().ProductionStacks[0]->UnitInStack(counter));
  // Starts from a known count: 3 becomes 4 with the counter, 5 with no counter named, and stays 5
  // when the record names unit 4000.
  germany().AvailablePilots = 3;
  TRL_PSel pilot;
  pilot.CNum = fixture::Germany;
  pilot.UNum = static_cast<std::uint16_t>(counter->ID);
  Make(pilot);
  EXPECT_EQ(germany().AvailablePilots, 4);
  EXPECT_FALSE(stacks().ProductionStacks[0]->UnitInStack(counter));
  // The counter is used up: it goes to the removed units instead of back to a pool.
  EXPECT_EQ(counter->UnitPlace(), TUnitPlacement::upRemoved);
  // Without a counter only the count rises; a counter that is no unit
  // changes nothing.
  pilot.UNum = 0;
  Make(pilot);
  EXPECT_EQ(germany().AvailablePilots, 5);
  pilot.UNum = 4000;
  Make(pilot);
  EXPECT_EQ(germany().AvailablePilots, 5);
  EXPECT_TRUE(trace().Has("PSel names no unit 4000"));
}

TEST_F(PoolRecordsTest, PropertyRecordsSetTheirField) {
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Pilots)] = true;
  auto* plane = new TAirUnit("Me 109", 1939, TUnitType::utFighter, fixture::Germany);
  TNavalUnit* ship = Ship(TUnitType::utCruiser);
  TLandUnit* land = Infantry();

  // A request of an aircraft outside the lend-lease groups changes nothing.
  TRL_LLRq request;
  request.UNum = static_cast<std::uint16_t>(plane->ID);
  request.Request = true;
  Make(request);
  EXPECT_EQ(plane->FLendLeaseStatus, TLLStatus::llNone);
  EXPECT_TRUE(trace().Has("LLRq cannot request unit " + std::to_string(plane->ID)));
  // A request needs both a lend-lease group and the available status, so both are given before the
  // same record is made again.
  plane->FLendLeaseGroup = 1;
  plane->FLendLeaseStatus = TLLStatus::llAvailable;
  Make(request);
  EXPECT_EQ(plane->FLendLeaseStatus, TLLStatus::llRequested);
  EXPECT_EQ(views().notices.back(), "RefreshLendLeaseAir");
  // Requested twice, the second line is refused; then the request is taken
  // back once, and a second taking back is refused.
  Make(request);
  EXPECT_EQ(plane->FLendLeaseStatus, TLLStatus::llRequested);
  // The same record kind takes a request back when Request is false, returning the status from
  // requested to available.
  request.Request = false;
  Make(request);
  EXPECT_EQ(plane->FLendLeaseStatus, TLLStatus::llAvailable);
  Make(request);
  EXPECT_EQ(plane->FLendLeaseStatus, TLLStatus::llAvailable);
  EXPECT_TRUE(trace().Has("LLRq cannot cancel the request of unit " + std::to_string(plane->ID)));

  TRL_PPlc pilot;
  pilot.UNum = static_cast<std::uint16_t>(plane->ID);
  pilot.Value = true;
  Make(pilot);
  EXPECT_TRUE(plane->Pilot());
  // The record carries the new value itself, so false takes the pilot out again rather than
  // toggling him.
  pilot.Value = false;
  Make(pilot);
  EXPECT_FALSE(plane->Pilot());

  TRL_URep replace;
  replace.UNum = static_cast<std::uint16_t>(ship->ID);
  replace.Value = true;
  Make(replace);
  EXPECT_TRUE(ship->Replacement());

  TRL_DRoS disrupted;
  disrupted.UNum = static_cast<std::uint16_t>(land->ID);
  disrupted.Value = true;
  Make(disrupted);
  SetPhase(TPhase::pEndOfAction);  // where the mark is read
  EXPECT_TRUE(land->DisruptedAtReorgStart());

  TRL_UnAl undoAll;
  undoAll.Flag = true;
  Make(undoAll);
  EXPECT_TRUE(session().control.UndoingAllMoves);

  TRL_CMap convoys;
  convoys.MajPow = 5;
  // The number in MajPow reaches the views unchanged, as the recorded 5 shows.
  Make(convoys);
  EXPECT_EQ(views().convoyMaps, std::vector<int>{5});

  // A record with only default fields is enough to show a message, and its text then names the
  // (Ge/It) marker.
  Make(TRL_OSel{});
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text, "US moved a (Ge/It) marker to the Tension Pool.");
}

TEST_F(PoolRecordsTest, LogOnlyKindsReadAndChangeNothing) {
  TUnit* u = Infantry();
  Place(*u, kLand);
  // Taken once the unit is on the map, so the digest covers a placed unit that a wrongly applied
  // record could move.
  const std::uint64_t before = StateDigest(session(), TDigestScope::SharedByComputers);
  // Every record made advances the entry number, which the digest includes; it is saved here and
  // put back before the digests are compared.
  const std::int32_t entry = session().GRL().GRLEntryNum;
  const auto unit = static_cast<std::uint16_t>(u->ID);
  TRL_USel select;
  select.UNum = unit;
  Make(select);
  Make(TRL_CSel{});
  Make(TRL_FSel{});
  Make(TRL_MPlE{});
  Make(TRL_MPlP{});
  Make(TRL_StHC{});
  Make(TRL_StHo{});
  Make(TRL_MAAd{});
  TRL_USAd add;
  add.UNum = unit;
  Make(add);
  Make(TRL_SCMP{});
  Make(TRL_SCDo{});
  TRL_URei place;
  place.UNum = unit;
  // Names a different hex from the one the unit stands on, so a record that really placed it would
  // change the digest.
  place.NewLoc = At(kOtherLand);
  Make(place);
  Make(TRL_PRei{});
  Make(TRL_CRei{});
  Make(TRL_FRei{});
  Make(TRL_ORei{});
  Make(TRL_DRei{});
  TRL_RRei remove;
  remove.UNum = unit;
  // Likewise names a pool the unit is not in; it must still be on the map at the end.
  remove.NewLoc = Pool(TUnitPlacement::upReserve);
  Make(remove);
  // The entry numbers moved on; nothing the game holds did.
  session().GRL().GRLEntryNum = entry;
  EXPECT_TRUE(u->OnMap);
  // An unchanged digest would also fit kinds that have no effect built, so the trace must not say
  // that either.
  EXPECT_FALSE(trace().Has("has no effect yet"));
  EXPECT_EQ(StateDigest(session(), TDigestScope::SharedByComputers), before);
}

TEST_F(PoolRecordsTest, AFortPlacedIsLoggedUnlessRestoring) {
  TMap& map = *session().map;
  // A new table, so the counts below include only what these records log.
  session().changedTerrain = std::make_unique<TChangedTerrainTable>();
  TRL_FPlc fort;
  fort.Loc = At(kLand);
  fort.Hexside = 2;
  Make(fort);
  // On hexside 2 the fort is the R half, whereas hexside 5 further down gets the L half; the half
  // follows from the hexside, as the record carries no field for it here.
  EXPECT_TRUE(map.GetHexsideTerrain(kLand.x, kLand.y, 2, THexsideTerrainTypes::hsTempFortR));
  EXPECT_FALSE(map.GetHexsideTerrain(kLand.x, kLand.y, 2, THexsideTerrainTypes::hsTempFortL));
  ASSERT_EQ(session().changedTerrain->Count(), 1);
  const TChangedTerrainRecord& logged = session().changedTerrain->GetItem(0);
  EXPECT_EQ(logged.CType, TChangedTerrainTypes::ctFortAdded);
  // Index tells the kind of fort in the log: 1 for this temporary one, 2 for the hsFortL deleted
  // in the next test.
  EXPECT_EQ(logged.Index, 1);
  EXPECT_EQ(logged.Hexside, 2);
  // The west half on hexside 5 (kept by the neighbour), while restoring.
  session().control.RestoringGame = true;
  fort.Hexside = 5;
  Make(fort);
  EXPECT_TRUE(map.GetHexsideTerrain(kLand.x, kLand.y, 5, THexsideTerrainTypes::hsTempFortL));
  // The map took the second fort, yet the count stays at 1: restoring skips only the log.
  EXPECT_EQ(session().changedTerrain->Count(), 1);
}

TEST_F(PoolRecordsTest, AFortTakenAwayOnlyWhereItStands) {
  TMap& map = *session().map;
  session().changedTerrain = std::make_unique<TChangedTerrainTable>();
  // Written straight to the map without a record, so the changed terrain table stays empty until a
  // deletion succeeds.
  map.SetHexsideTerrain(kLand.x, kLand.y, 1, THexsideTerrainTypes::hsFortL, true);
  TRL_FDel remove;
  remove.Loc = At(kLand);
  remove.Hexside = 1;
  Make(remove);  // a temporary fort: there is none
  EXPECT_TRUE(map.GetHexsideTerrain(kLand.x, kLand.y, 1, THexsideTerrainTypes::hsFortL));
  EXPECT_EQ(session().changedTerrain->Count(), 0);
  EXPECT_TRUE(views().redrawnHexes.empty());
  // Flag picks the kind of fort to remove: left false it meant the temporary one, and true means
  // the hsFortL that stands here. Hex and hexside are unchanged.
  remove.Flag = true;
  Make(remove);
  EXPECT_FALSE(map.GetHexsideTerrain(kLand.x, kLand.y, 1, THexsideTerrainTypes::hsFortL));
  ASSERT_EQ(session().changedTerrain->Count(), 1);
  EXPECT_EQ(session().changedTerrain->GetItem(0).CType, TChangedTerrainTypes::ctFortDeleted);
  EXPECT_EQ(session().changedTerrain->GetItem(0).Index, 2);
  // One redraw in all, from the second record; the first found no fort and left the views alone.
  EXPECT_EQ(views().redrawnHexes, (std::vector<ScriptedViews::Hex>{{kLand.x, kLand.y}}));
}

}  // namespace
}  // namespace veltrana
