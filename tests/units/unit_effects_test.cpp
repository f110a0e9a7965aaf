// The writes of a unit's state that do more than store (sentry, interception,
// aborting, the destroy tag, organisation, a naval supply unit's supply and
// the source country of saved points) and the carrier planes of record 26.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_units.h"
#include "stack_fixture.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_reuse.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;

// The boxes of the stack world's boxed sea area.
constexpr TSmallPoint kAxisBox1{39, 61};
// The tests tie x to the section and y to the side: Section() is 1 for x 39 and 2 for x 40, while
// y 61 holds the Axis ships and y 60 the Allied ones.
constexpr TSmallPoint kAxisBox2{40, 61};
constexpr TSmallPoint kAlliedBox2{40, 60};

// A unit enters the session's unit table by being constructed, which the count checks in
// ALargeGameTakesARemovedCarrierPlaneAgain rely on, so the tests create units with plain new and
// keep bare pointers to them. Effects on the record log are measured as a difference in
// GRLEntryNum from a value taken just before the tested call, because placing units may already
// have written entries.
class UnitEffectsTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    // Sets the nine low bits of the mask. It follows the base setup so that nothing done there can
    // overwrite it.
    session().setup.legalMajorCountries = 0x1FF;
  }
  TSeaArea& baltic() { return *session().seaAreas->GetItem(kSeaArea); }
  TGRLState& grl() { return session().GRL(); }
  TMapStack& stackAt(TSmallPoint hex) { return *grid().GetItem(hex.x, hex.y); }
  // Index 0 is the top of the stack: a unit that arrives later is found before those already
  // standing there.
  std::vector<TUnit*> unitsAt(TSmallPoint hex) {
    std::vector<TUnit*> units;
    for (std::int32_t i = 0; i < stackAt(hex).Count(); ++i)
      units.push_back(stackAt(hex).GetItem(i));
    return units;
  }
  static std::string Id(const TUnit& U) { return std::to_string(U.ID); }

  // Writes both directions of the transport relation straight into the units, without placing
  // anything, so the caller puts the ship and its cargo in the same hex itself. Pass one or two
  // cargo units: any size other than 2 is marked trtyIng1. With {first, second}, the ship's links
  // 1 and 2 name them, first becomes trtyBy1 and second trtyBy2, and link 1 of each points back to
  // the ship.
  static void Load(TUnit& Transport, std::vector<TUnit*> Cargo) {
    Transport.SetTransType(Cargo.size() == 2 ? TTransType::trtyIng2 : TTransType::trtyIng1);
    for (std::size_t i = 0; i < Cargo.size(); ++i) {
      Transport.SetTransLink(static_cast<int>(i) + 1, Cargo[i]);
      Cargo[i]->SetTransType(i == 0 ? TTransType::trtyBy1 : TTransType::trtyBy2);
      Cargo[i]->SetTransLink(1, &Transport);
    }
  }
};

// The temporary plane that applying a carrier's record 26 made.
TAirUnit* TemporaryPlaneOf(const TNavalUnit& carrier) {
  // Finds the plane by its own link to the carrier and not by the carrier's link to it, so a test
  // can check the two directions separately. The first match in table order is returned, and
  // nullptr if the carrier has no temporary plane.
  const TUnitTable& table = *CurrentSession().gameUnits;
  for (std::int32_t i = 0; i < table.Count(); ++i) {
    auto* plane = dynamic_cast<TAirUnit*>(table.GetItem(i));
    if (plane != nullptr && plane->IsTempCarrierPlane() && plane->ParentCarrier() == &carrier) {
      return plane;
    }
  }
  return nullptr;
}

TEST_F(UnitEffectsTest, SentryInAStayAtSeaPhaseTakesTheShipAndItsCargoToTheBoxBelow) {
  auto* carrier = new TNavalUnit("Graf Zeppelin", fixture::Germany, utCarrier, 1941);
  auto* first = new TAirUnit("Bf 109T", 1941, utCarrierAir, fixture::Germany);
  auto* second = new TAirUnit("Ju 87C", 1941, utCarrierAir, fixture::Germany);
  auto* escort = new TNavalUnit("Z 23", fixture::Germany, utLightCruiser, 1941);
  for (TUnit* u : std::vector<TUnit*>{escort, carrier, first, second}) Place(*u, kAxisBox2);
  // The escort leaves the second box again and waits in the first one, so that the order of
  // arrival there can be checked against a unit already present.
  Place(*escort, kAxisBox1);
  Load(*carrier, {first, second});
  // Being selectable is a condition for the move, as the next test shows; the returning mark is
  // set so that its clearing can be seen.
  carrier->SetSelectable(true);
  carrier->SetReturningToBase(true);
  SetPhase(TPhase::pStayAtSeaA);
  const std::int32_t entries = grl().GRLEntryNum;

  carrier->SetSentry(true);
  EXPECT_TRUE(carrier->Sentry());
  EXPECT_FALSE(carrier->ReturningToBase());
  // The ship and its cargo, each through its placement record, go on top of
  // the box below (the cargo standing before its carrier); then the record
  // of its staying at sea.
  const std::vector<TUnit*> box = unitsAt(kAxisBox1);
  // Two planes, the carrier and the escort: the planes take indexes 0 and 1, the carrier 2, and
  // the escort is pushed down to 3.
  ASSERT_EQ(box.size(), 4u);
  EXPECT_EQ(box[2], carrier);
  EXPECT_EQ(box[3], escort);
  EXPECT_EQ(stackAt(kAxisBox2).Count(), 0);
  EXPECT_EQ(carrier->Section(), 1);
  // Three placement records, for the carrier and its two planes, and one for staying at sea. That
  // last record is of type 270, and it must come after the placements, since LastGRLLine holds
  // just the latest entry.
  EXPECT_EQ(grl().GRLEntryNum, entries + 4);
  EXPECT_TRUE(grl().LastGRLLine.starts_with("270,"));
}

TEST_F(UnitEffectsTest, SentryElsewhereOnlyStores) {
  auto* cruiser = new TNavalUnit("Hipper", fixture::Germany, utCruiser, 1941);
  Place(*cruiser, kAxisBox2);
  // Set once, before the loop, so the mark has to survive both passes; the full stay-at-sea
  // handling would have cleared it.
  cruiser->SetReturningToBase(true);
  struct Case {
    TPhase Phase;
    bool Selectable;
  };
  // Not selectable in the stay-at-sea phase; selectable in another phase.
  for (const Case c : {Case{TPhase::pStayAtSeaD, false}, Case{TPhase::pNavalMovement, true}}) {
    SetPhase(c.Phase);
    cruiser->SetSelectable(c.Selectable);
    const std::int32_t entries = grl().GRLEntryNum;
    cruiser->SetSentry(true);
    EXPECT_TRUE(cruiser->Sentry());
    EXPECT_TRUE(cruiser->ReturningToBase());
    EXPECT_EQ(cruiser->Hex(), kAxisBox2);
    EXPECT_EQ(grl().GRLEntryNum, entries);
  }
}

TEST_F(UnitEffectsTest, AUnitOffTheMapLosesItsSelectionWhenLookedAtAgain) {
  auto* tank = Infantry();
  // In the pool the unit has no place on the map, which is what makes the selection mark set next
  // invalid.
  tank->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  tank->SetSelectable(true);
  // While Vichy France collapses the mark stays as it is.
  session().Game()->DigressionInProgress = true;
  session().Game()->CurrentDigression = static_cast<std::uint8_t>(TDigression::digCollapseVichy);
  // The sentry write is used here as the trigger: it makes the unit look at its selection again,
  // whatever value is stored.
  tank->SetSentry(false);
  EXPECT_TRUE(tank->Selectable());
  session().Game()->DigressionInProgress = false;
  // The same call as before with the digression over, so the difference in result comes from
  // DigressionInProgress alone.
  tank->SetSentry(false);
  EXPECT_FALSE(tank->Selectable());
}

TEST_F(UnitEffectsTest, AShipChangingSidesAtSeaMovesToItsNewSidesBox) {
  UseScenario(TScenarioType::scGlobalWar);
  auto* cruiser = new TNavalUnit("Prinz Eugen", fixture::Germany, utCruiser, 1941);
  Place(*cruiser, kAxisBox2);
  const std::int32_t entries = grl().GRLEntryNum;
  // A country of the same side: the ship stays where it is.
  cruiser->SetCountry(fixture::Italy);
  EXPECT_EQ(cruiser->Hex(), kAxisBox2);
  EXPECT_EQ(grl().GRLEntryNum, entries);

  // The ship goes from (40, 61) to (40, 60): the side changes and the section stays 2. The move is
  // written to the log as a record of type 340.
  cruiser->SetCountry(fixture::UnitedKingdom);
  EXPECT_EQ(cruiser->Hex(), kAlliedBox2);
  EXPECT_TRUE(stackAt(kAlliedBox2).UnitInStack(cruiser));
  EXPECT_FALSE(stackAt(kAxisBox2).UnitInStack(cruiser));
  EXPECT_EQ(cruiser->Section(), 2);
  EXPECT_TRUE(grl().LastGRLLine.starts_with("340,"));
}

// A unit in hand counts as standing where it was picked up, as it still
// stands on the other computers: taken from a hex at sea it is never out of
// supply, whatever pick-up point the hand names meanwhile.
TEST_F(UnitEffectsTest, AUnitPickedUpAtSeaIsNeverOutOfSupply) {
  for (const bool atSea : {false, true}) {
    SCOPED_TRACE(atSea ? "picked up at sea" : "picked up on land");
    auto* marines = Infantry();
    Place(*marines, atSea ? kAxisBox2 : kLand);
    // The stored status is the same in both passes, so the differing answers of OutOfSupply() come
    // from where the unit stands.
    marines->SetSupplyStatus(TSupplyStatus::ussOutOfSupply);
    EXPECT_EQ(marines->OutOfSupply(), !atSea);
    marines->MoveToMovingStack(false);
    ASSERT_TRUE(marines->OnTheMove);
    // The pick-up point is deliberately given the opposite of the truth. If OutOfSupply() read it,
    // the answer would flip in both passes.
    stacks().MovingStack->PickUpPoint.AtSea = !atSea;
    EXPECT_EQ(marines->OutOfSupply(), !atSea);
    // Tracing a path is a separate question: it stays impossible at sea too, although the unit
    // does not count as out of supply there.
    EXPECT_TRUE(marines->CannotTraceSupplyPath());
    // The moving stack is shared by both passes and must be empty before the next unit is picked
    // up.
    stacks().MovingStack->Clear();
  }
}

TEST_F(UnitEffectsTest, AnInterceptorIsDisorganisedWithItsCargoAndGuardsItsSeaArea) {
  auto* transport = new TNavalUnit("", fixture::Germany, utNavalTransport, 1941);
  auto* cargo = new TLandUnit("", true, fixture::Germany, utInfantry, 1941);
  Place(*transport, kAxisBox2);
  Place(*cargo, kAxisBox2);
  Load(*transport, {cargo});
  const std::int32_t entries = grl().GRLEntryNum;

  transport->SetInterception(true);
  EXPECT_TRUE(transport->Interception());
  EXPECT_TRUE(transport->Disrupted());
  EXPECT_TRUE(cargo->Disrupted());
  // One organisation record each, applied here.
  EXPECT_EQ(grl().GRLEntryNum, entries + 2);
  EXPECT_TRUE(grl().LastGRLLine.starts_with("55,"));
  // Slot 0 of the sea area holds the ID of the German interceptor. Clearing the mark has to reset
  // the slot to kNoUnitID, or the area would go on naming a ship that no longer intercepts.
  EXPECT_EQ(baltic().InterceptionUnit[0], transport->ID);

  transport->SetInterception(false);
  EXPECT_EQ(baltic().InterceptionUnit[0], kNoUnitID);

  // A land unit has no interception to set.
  cargo->SetInterception(true);
  // Reads the stored bit from the data word itself, so the check does not depend on what a getter
  // answers for a land unit.
  EXPECT_FALSE(cargo->GetData(TUnit::kInterception.Word) & TUnit::kInterception.Mask());
}

TEST_F(UnitEffectsTest, OrganisationGoesThroughItsRecordOnlyWhenItChanges) {
  auto* ship = new TNavalUnit("Emden", fixture::Germany, utLightCruiser, 1941);
  Place(*ship, kAxisBox2);
  // A nonzero value, so that the reset to 0 at the end of the test can be noticed.
  ship->SetRangeUsed(3);
  SetPhase(TPhase::pAirReorganization);
  const std::int32_t entries = grl().GRLEntryNum;

  // The new ship is already organised, so this write asks for no change and must leave the log
  // untouched.
  ship->ChangeDisOrgStatus(false, false);
  EXPECT_EQ(grl().GRLEntryNum, entries);
  ship->ChangeDisOrgStatus(true, false);
  EXPECT_EQ(grl().GRLEntryNum, entries + 1);
  // The whole line is compared: record type 55, the new entry number, the current transaction
  // number and the ship's ID among its fields. Both numbers are taken from the log's counters, so
  // the test does not depend on how many entries the setup made.
  EXPECT_EQ(grl().LastGRLLine, "55," + std::to_string(entries + 1) + "," +
                                   std::to_string(grl().GRLTransNum) + ",0," + Id(*ship) + ",-1");
  EXPECT_TRUE(ship->Disrupted());
  // Reorganisation remembers how the ship stood when it began.
  EXPECT_FALSE(ship->DisruptedAtReorgStart());
  // The ship is disorganised when this call begins, and that earlier state is what
  // DisruptedAtReorgStart() keeps while Disrupted() itself is being cleared. The call also gives
  // back the range used, from 3 to 0.
  ship->ChangeDisOrgStatus(false, true);
  EXPECT_TRUE(ship->DisruptedAtReorgStart());
  EXPECT_EQ(ship->RangeUsed(), 0);
}

TEST_F(UnitEffectsTest, ANavalSupplyUnitWorksAsAPortOnlyWhileOrganised) {
  SetOption(TOptionalRule::NavalSupplyUnits, true);
  auto* supply = new TNavalUnit("", fixture::Germany, utNavalSupply, 1941);
  // Supply activity and organisation move together for this unit type: switching supply off
  // disorganises it, and switching it on organises it again.
  supply->SetSupplyActive(false);
  EXPECT_TRUE(supply->Disrupted());
  supply->SetSupplyActive(true);
  EXPECT_FALSE(supply->Disrupted());
  EXPECT_TRUE(supply->SupplyActive());
  // Other ships keep their organisation.
  auto* transport = new TNavalUnit("", fixture::Germany, utNavalTransport, 1941);
  transport->SetSupplyActive(false);
  EXPECT_FALSE(transport->Disrupted());
}

TEST_F(UnitEffectsTest, TheDestroyTagIsRecordedAndAnAircraftLosesItsRole) {
  auto* tank = new TLandUnit("", false, fixture::Germany, utArmor, 1941);
  auto* fighter = new TAirUnit("Bf 110", 1941, utFighter, fixture::Germany);
  auto* bomber = new TAirUnit("Ju 88", 1941, utLandAir, fixture::Germany);
  for (TUnit* plane : {static_cast<TUnit*>(fighter), static_cast<TUnit*>(bomber)}) {
    // Both planes start with the bomber role and the kamikaze mark, so what differs after the same
    // abort tag comes from their unit types.
    plane->SetRole(TAirRole::rBomber);
    plane->SetKamikaze(true);
  }
  const std::int32_t entries = grl().GRLEntryNum;

  tank->SetDestroyType(TDestroyUnitType::duShatter);
  EXPECT_EQ(tank->DestroyType(), TDestroyUnitType::duShatter);
  EXPECT_EQ(grl().GRLEntryNum, entries + 1);

  fighter->SetDestroyType(TDestroyUnitType::duAbort);
  EXPECT_EQ(fighter->DestroyType(), TDestroyUnitType::duAbort);
  EXPECT_EQ(fighter->Role(), TAirRole::rUndecided);
  // One record for the tank's tag and two for the fighter, whose lost role follows from the tag
  // and is logged after it, as type 197.
  EXPECT_EQ(grl().GRLEntryNum, entries + 3);
  EXPECT_TRUE(grl().LastGRLLine.starts_with("197,"));
  // A fighter without its bomber role may fly as a kamikaze; a bomber not.
  EXPECT_TRUE(fighter->Kamikaze());
  // The tag takes the bomber role away first; without that role this type may not keep the
  // kamikaze mark, while the fighter above does.
  bomber->SetDestroyType(TDestroyUnitType::duAbort);
  EXPECT_FALSE(bomber->Kamikaze());
}

TEST_F(UnitEffectsTest, AbortingShipsQueueInAirPhasesAndGatherBySideElsewhere) {
  auto* first = new TNavalUnit("Scharnhorst", fixture::Germany, utBattleship, 1941);
  auto* second = new TNavalUnit("Gneisenau", fixture::Germany, utBattleship, 1941);
  auto* allied = new TNavalUnit("Hood", fixture::UnitedKingdom, utBattleship, 1941);
  for (TUnit* u : {static_cast<TUnit*>(first), static_cast<TUnit*>(second)}) {
    Place(*u, kAxisBox2);
  }
  Place(*allied, kAlliedBox2);
  // Gives the ship a sentry mark, used movement and range, and a guarded sea area, so that the
  // abort has something to clear in each of them.
  first->SetSentry(true);
  first->SetMPUsed(3);
  first->SetRangeUsed(5);
  first->SetInterception(true);
  ASSERT_EQ(baltic().InterceptionUnit[0], first->ID);
  TAbortingUnits& aborting = session().Game()->AbortingUnits;

  TMovingStack& moving = stacks().MovingStackTable->AddMovingStack(
      TNavalMovementOccasions::NMOCurrentPhase, 0, nullptr);
  // The ship is also put in a moving stack, from which aborting has to take it; otherwise the
  // stack would still carry a ship that has left the movement.
  moving.Add(first);
  SetPhase(TPhase::pGroundStrike);
  first->SetAborting(true);
  EXPECT_TRUE(first->Aborting());
  EXPECT_FALSE(first->Sentry());
  EXPECT_FALSE(first->Interception());
  EXPECT_EQ(baltic().InterceptionUnit[0], kNoUnitID);
  EXPECT_EQ(first->MPUsed(), 0);
  EXPECT_EQ(first->RangeUsed(), 0);
  EXPECT_FALSE(moving.UnitInStack(first));
  second->SetAborting(true);
  // Writing it again neither requeues the ship nor resets what it used.
  first->SetMPUsed(2);
  first->SetAborting(true);
  EXPECT_EQ(first->MPUsed(), 2);
  // The order of the first writes is kept: Scharnhorst, then Gneisenau. The repeated write for the
  // first ship leaves the queue at two entries, and queue numbers count from 1, so the ships
  // answer 1 and 2.
  EXPECT_EQ(aborting.NavalAbortQueue,
            (std::vector<std::uint16_t>{static_cast<std::uint16_t>(first->ID),
                                        static_cast<std::uint16_t>(second->ID)}));
  EXPECT_EQ(first->QueueNumber(), 1);
  EXPECT_EQ(second->QueueNumber(), 2);

  // In a port attack a ship joins nothing.
  SetPhase(TPhase::pPortAttack);
  allied->SetAborting(true);
  EXPECT_TRUE(aborting.AlliedAbortingShips.empty());
  SetPhase(TPhase::pNavalMovement);
  // The ship has been aborting since the port attack, yet this write adds it to the Allied list.
  // What decides is the phase at the time of the write, not a change of the mark.
  allied->SetAborting(true);
  second->SetAborting(true);
  EXPECT_EQ(aborting.AlliedAbortingShips,
            std::vector<std::uint16_t>{static_cast<std::uint16_t>(allied->ID)});
  EXPECT_EQ(aborting.AxisAbortingShips,
            std::vector<std::uint16_t>{static_cast<std::uint16_t>(second->ID)});
  // The second ship has joined the Axis list without leaving the queue it entered in the ground
  // strike phase, so the queue still holds two.
  EXPECT_EQ(aborting.NavalAbortQueue.size(), 2u);
}

TEST_F(UnitEffectsTest, AircraftJoinTheAbortingAircraftOnlyInANavalCombatAbort) {
  auto* plane = new TAirUnit("Fw 200", 1941, utNavalAir, fixture::Germany);
  TAbortingUnits& aborting = session().Game()->AbortingUnits;
  SetPhase(TPhase::pGroundStrike);
  plane->SetAborting(true);
  EXPECT_TRUE(aborting.AbortingAircraft.empty());
  SetPhase(TPhase::pNavalCombatA);
  session().Game()->FNCSubPhase = static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspAbortA);
  // The plane already aborts from the ground strike phase, where it joined no list; writing the
  // mark again during the abort step of naval combat is what adds it.
  plane->SetAborting(true);
  EXPECT_EQ(aborting.AbortingAircraft,
            std::vector<std::uint16_t>{static_cast<std::uint16_t>(plane->ID)});
}

TEST_F(UnitEffectsTest, AnAbortingCarrierLandsItsTemporaryPlaneForGood) {
  auto* carrier = new TNavalUnit("Akagi", fixture::Japan, utCarrier, 1941);
  carrier->SetAirCapacity(2);
  Place(*carrier, kAxisBox2);
  // The plane is made in a phase that does not disorganise its carrier. In a ground strike phase
  // creation itself would do so, as the record 26 test shows, and the later check could not tell
  // that aborting was the cause.
  SetPhase(TPhase::pNavalMovement);
  carrier->CreateTemporaryCarrierPlane(false);
  auto* plane = TemporaryPlaneOf(*carrier);
  ASSERT_NE(plane, nullptr);
  EXPECT_TRUE(plane->IsTempCarrierPlane());
  ASSERT_TRUE(stackAt(kAxisBox2).UnitInStack(plane));
  EXPECT_FALSE(carrier->Disrupted());

  SetPhase(TPhase::pGroundStrike);
  carrier->SetAborting(true);
  EXPECT_EQ(carrier->TransType(), TTransType::trtyNone);
  EXPECT_TRUE(carrier->Disrupted());
  // The plane is taken out of play by marks and cleared links, and the object stays readable: it
  // leaves the stack, loses its temporary mark and no longer names a parent.
  EXPECT_TRUE(plane->BeenRemoved);
  EXPECT_FALSE(plane->IsTempCarrierPlane());
  EXPECT_FALSE(stackAt(kAxisBox2).UnitInStack(plane));
  EXPECT_EQ(plane->ParentCarrier(), nullptr);
  // With separate carrier planes the carrier keeps its own.
  SetOption(TOptionalRule::CarrierPlanes, true);
  auto* other = new TNavalUnit("Kaga", fixture::Japan, utCarrier, 1941);
  auto* air = new TAirUnit("A6M", 1941, utCarrierAir, fixture::Japan);
  Place(*other, kAxisBox2);
  Load(*other, {air});
  other->SetAborting(true);
  EXPECT_EQ(other->TransType(), TTransType::trtyIng1);
  EXPECT_FALSE(air->BeenRemoved);
}

TEST_F(UnitEffectsTest, Record26MakesTheCarrierPlaneOnEveryComputer) {
  auto* carrier = new TNavalUnit("Akagi", fixture::Japan, utCarrier, 1941);
  carrier->SetAirCapacity(2);
  carrier->SetNightMission(true);
  Place(*carrier, kAxisBox2);
  session().Game()->FLocalMajorPower = major(TMajorCountries::mcJapan);
  SetPhase(TPhase::pGroundStrike);
  // Fixed counters make the expected numbers plain: a new action takes the transaction from 3 to
  // 4, and its first entry goes from 7 to 8.
  grl().GRLEntryNum = 7;
  grl().GRLTransNum = 3;
  const std::int32_t count = units().Count();

  carrier->CreateTemporaryCarrierPlane(false);
  // A new action, made by the local major power.
  const TRL_UCrA& record = grl().Record<TRL_UCrA>();
  EXPECT_EQ(record.EntryNum, 8);
  EXPECT_EQ(record.TransNum, 4);
  EXPECT_EQ(record.By, static_cast<std::uint8_t>(TMajorCountries::mcJapan));
  EXPECT_EQ(record.CNum, fixture::Japan);
  EXPECT_EQ(record.UNum, carrier->ID);
  auto* plane = TemporaryPlaneOf(*carrier);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(units().Count(), count + 1);
  EXPECT_EQ(plane->ParentCarrier(), carrier);
  // The relation must hold from both ends: the plane names the carrier as parent, and the
  // carrier's link 1 names the plane.
  EXPECT_EQ(carrier->GetTransLink(1), plane);
  EXPECT_EQ(carrier->TransType(), TTransType::trtyIng1);
  EXPECT_TRUE(carrier->ActiveUnit());
  // The air rating equals the carrier's air capacity of 2, and the range is 2 * 2 = 4.
  EXPECT_EQ(plane->AirAir(), 2);
  EXPECT_EQ(plane->Range(), 4);  // twice the capacity for Japan
  EXPECT_TRUE(plane->NightMission());
  // Flying from a carrier in an air-mission phase disorganises it.
  EXPECT_TRUE(carrier->Disrupted());
  // The plane joins its carrier's hex through its placement record.
  EXPECT_TRUE(plane->OnMap);
  EXPECT_TRUE(stackAt(kAxisBox2).UnitInStack(plane));
  EXPECT_TRUE(grl().LastGRLLine.starts_with("38,"));
}

TEST_F(UnitEffectsTest, AJustLocalCarrierPlaneChangesNothingOfTheGame) {
  auto* carrier = new TNavalUnit("Akagi", fixture::Japan, utCarrier, 1941);
  carrier->SetAirCapacity(2);
  // In this phase a recorded plane would disorganise its carrier, so the unchanged carrier at the
  // end shows the effect of the local flag and not of the phase.
  SetPhase(TPhase::pGroundStrike);
  const std::int32_t count = units().Count();
  const std::int32_t entries = grl().GRLEntryNum;

  carrier->CreateTemporaryCarrierPlane(true);
  // The local plane is held by the session's view and not by the unit table, which is why the unit
  // count stays the same. Its link goes one way: it knows its parent, but the carrier is not
  // marked as transporting.
  const std::shared_ptr<TAirUnit>& plane = session().view.temporaryCarrierPlane;
  ASSERT_NE(plane, nullptr);
  EXPECT_TRUE(plane->Detached());
  EXPECT_EQ(plane->ParentCarrier(), carrier);
  EXPECT_EQ(units().Count(), count);
  EXPECT_EQ(grl().GRLEntryNum, entries);
  EXPECT_EQ(carrier->TransType(), TTransType::trtyNone);
  EXPECT_FALSE(carrier->ActiveUnit());
  EXPECT_FALSE(carrier->Disrupted());
}

TEST_F(UnitEffectsTest, ALargeGameTakesARemovedCarrierPlaneAgain) {
  auto* carrier = new TNavalUnit("Akagi", fixture::Japan, utCarrier, 1941);
  carrier->SetAirCapacity(2);
  TAirUnit* old = carrier->CreateCarrierPlane();
  // The role is left on the old plane so that the test can see it reset on reuse.
  old->SetRole(TAirRole::rBomber);
  old->MoveIntoPool(TUnitPlacement::upRemoved, TTurn::tJanFeb);
  // Below the table's threshold a new counter is made.
  TAirUnit* fresh = carrier->CreateCarrierPlane();
  EXPECT_NE(fresh, old);
  // Filler units bring the table exactly to kReuseUnitCount, the size at which removed planes are
  // taken again. The plane made just before has not been removed, so the old one is the candidate
  // for reuse.
  while (units().Count() < kReuseUnitCount) {
    new TSpecialUnit(kNoCountryID, 1936, utPilot);
  }
  const std::int32_t count = units().Count();
  auto* hiryu = new TNavalUnit("Hiryu", fixture::Japan, utCarrier, 1941);
  hiryu->SetAirCapacity(1);
  TAirUnit* reused = hiryu->CreateCarrierPlane();
  EXPECT_EQ(reused, old);
  EXPECT_EQ(units().Count(), count + 1);  // the carrier only
  EXPECT_EQ(reused->Name(), "Hiryu");
  EXPECT_EQ(reused->Role(), TAirRole::rUndecided);
  // The reused plane takes its values from the new carrier: capacity 1 gives an air rating of 1
  // instead of the 2 it had with Akagi.
  EXPECT_EQ(reused->AirAir(), 1);
  EXPECT_EQ(reused->ParentCarrier(), hiryu);
  EXPECT_TRUE(reused->InFutureForcePool);
}

// Staying at sea is a query; losing a ship that can reach no base is a step
// of its own, through the destroy stack's records.
TEST_F(UnitEffectsTest, AShipWithoutABaseIsLostWithItsCargoTheLastLoadedFirst) {
  auto* carrier = new TNavalUnit("Graf Zeppelin", fixture::Germany, utCarrier, 1941);
  auto* first = new TAirUnit("Bf 109T", 1941, utCarrierAir, fixture::Germany);
  auto* second = new TAirUnit("Ju 87C", 1941, utCarrierAir, fixture::Germany);
  for (TUnit* u : std::vector<TUnit*>{carrier, first, second}) Place(*u, kAxisBox2);
  Load(*carrier, {first, second});
  SetPhase(TPhase::pStayAtSeaA);
  ASSERT_TRUE(carrier->CanStayAtSea());
  // Asking changes nothing.
  EXPECT_FALSE(stacks().DestroyedStack->UnitInStack(carrier));
  const std::int32_t entries = grl().GRLEntryNum;

  // The ship is lost even though CanStayAtSea() has just answered true, so the caller has to
  // decide about the base before making this call.
  carrier->DestroyWithoutBase(true);
  // One record for each of the two planes and one for the carrier. The messages follow the same
  // three units: second plane, first plane, carrier.
  EXPECT_EQ(grl().GRLEntryNum, entries + 3);
  for (TUnit* u : std::vector<TUnit*>{carrier, first, second}) {
    EXPECT_TRUE(stacks().DestroyedStack->UnitInStack(u)) << u->Name();
    EXPECT_FALSE(stackAt(kAxisBox2).UnitInStack(u)) << u->Name();
  }
  ASSERT_EQ(messages().Shown().size(), 3u);
  EXPECT_EQ(messages().Shown()[0].text,
            "Ju 87C was destroyed.  There was no place to which Ju 87C, belonging to "
            "Germany, could return to base.");
  EXPECT_TRUE(messages().Shown()[2].text.starts_with("Graf Zeppelin was destroyed."));
}

TEST_F(UnitEffectsTest, AShipThatCanReachNoBaseIsLost) {
  auto* cruiser = new TNavalUnit("Hipper", fixture::Germany, utCruiser, 1941);
  auto* transport = new TNavalUnit("", fixture::Germany, utNavalTransport, 1941);
  auto* division = new TLandUnit("", true, fixture::Germany, utInfantry, 1941);
  for (TUnit* u : std::vector<TUnit*>{cruiser, transport, division}) Place(*u, kAxisBox2);
  Load(*transport, {division});
  SetPhase(TPhase::pStayAtSeaA);
  // A ship that may not stay at sea has nothing to check.
  EXPECT_FALSE(transport->DestroyIfNoBaseReachable());
  EXPECT_FALSE(stacks().DestroyedStack->UnitInStack(transport));
  // No sea area or port beside its own: its naval values hold only where it is.
  EXPECT_TRUE(cruiser->DestroyIfNoBaseReachable());
  EXPECT_TRUE(stacks().DestroyedStack->UnitInStack(cruiser));
}

// The saved points' resource changes hands with its counter.
class SavedPointsMap : public TMap {
 public:
  mutable TGameResList resources;
  const TGameResList* ResourceList() const override { return &resources; }
};

TEST_F(UnitEffectsTest, SavedPointsTakeTheirResourceToTheNewCountry) {
  auto owned = std::make_unique<SavedPointsMap>();
  // The reference stays valid after the map is handed to the session: moving the unique_ptr passes
  // on ownership and leaves the map object where it is.
  TGameResList& resources = owned->resources;
  session().map = std::move(owned);
  TMajorCountry* germany = major(TMajorCountries::mcGermany);
  TMajorCountry* italy = major(TMajorCountries::mcItaly);
  // Three German resources, one of which matches the counter below: the first shares its hex but
  // is of another type, the second is an oil point in another hex, and the third is an oil point
  // at (20, 20).
  resources.AddResource(TSiteClass::BuildPointResource, 20, 20, germany, 0, false);
  resources.AddResource(TSiteClass::OilPointResource, 21, 20, germany, 0, false);
  resources.AddResource(TSiteClass::OilPointResource, 20, 20, germany, 3, false);
  auto* oil = new TOilPoints(fixture::Germany, 1);
  // Type and position tie the counter to its resource, so both coordinates must be set before the
  // source country is written.
  oil->SetColumn(20);
  oil->SetRow(20);

  TGameRes* build = nullptr;
  TGameRes* elsewhere = nullptr;
  TGameRes* point = nullptr;
  // The owner is part of the search key, so the three entries are looked up while Germany still
  // owns them and followed by pointer afterwards; a later search under Germany would miss the one
  // that moved.
  ASSERT_TRUE(resources.Search(TSiteClass::BuildPointResource, 20, 20, germany, 0, build));
  ASSERT_TRUE(resources.Search(TSiteClass::OilPointResource, 21, 20, germany, 0, elsewhere));
  ASSERT_TRUE(resources.Search(TSiteClass::OilPointResource, 20, 20, germany, 3, point));

  // Writing the source country changes the counter's own country and, on the matching resource,
  // the owner, the current country and the sending trade country.
  oil->SetSourceCountry(fixture::Italy);
  EXPECT_EQ(oil->Country(), fixture::Italy);
  EXPECT_EQ(point->Owner(), italy);
  EXPECT_EQ(point->FCurrentCountry, italy);
  EXPECT_EQ(point->SendingTradeCountry, italy);
  // Another hex's point and the build point stay.
  EXPECT_EQ(build->Owner(), germany);
  EXPECT_EQ(elsewhere->Owner(), germany);
}

}  // namespace
}  // namespace veltrana::testing
