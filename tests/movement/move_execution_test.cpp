// Carrying out a move: the land move as a try record and the move it
// builds on every computer, a try refused by the activity limits, a stack
// dropped back on its pick-up hex, the rail move's straits, the factory
// question, the Vichy collapse and the closing part.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "land_paths.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "countries/us_entry.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/state_digest.h"
#include "movement/move_control.h"
#include "movement/move_execution.h"
#include "units/moving_stack.h"
#include "game/supply_flags.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "units/unit_location_text.h"
#include "movement/unit_actions_by_phase.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_conquest_vichy.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_try_moves.h"
#include "recordlog/records_unit_move.h"
#include "recordlog/records_units.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "standins/rule_not_built.h"
#include "support/game_fixture.h"
#include "support/entry_pools_player.h"
#include "support/logged_lines.h"
#include "support/two_computers.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/hex_node_lists.h"
#include "world/named_places.h"
#include "world/rail_hex_table.h"
#include "world/weather_types.h"

namespace veltrana {
namespace move_execution_test {

using namespace testing;
using MC = TMajorCountries;

constexpr std::uint8_t kSolitaireMode = 0;
constexpr std::uint8_t kInternetMode = 2;
// The hexside along which the test strips run.
constexpr THexsideRange kEast = kStripHexside;

TUnitLocation At(TSmallPoint hex) {
  return {TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb};
}

// A two-player game on the stack world with a strip of German land from
// kLand eastwards, in the land movement phase, Germany with land moves left.
void BuildMoveGame(Computer& c, std::uint8_t mode, std::int32_t localPlayer, int strip) {
  SessionScope scope(c.session);
  BuildTwoPlayerGame(c, mode, localPlayer);
  c.session.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(c.session);
  for (TSmallPoint hex : Strip(kLand, strip)) {
    c.session.map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    c.session.map->SetHexCountryID(hex.x, hex.y, fixture::Germany);
    c.session.map->SetHexControlID(hex.x, hex.y, fixture::Germany);
  }
  c.session.Game()->BypassPhase(TPhase::pLandMovement);
  TMajorCountry* germany = c.session.countries->Major(MC::mcGermany);
  TLimits limits = germany->CurrLimits();
  limits.LandMoves = 2;
  limits.RailMoves = 2;
  germany->SetCurrLimits(limits);
}

// The land search found the hex overrun on the way.
void MarkOverran(TMovingStack& S, TSmallPoint Hex) {
  std::int32_t index = -1;
  TLandHexRecord* record = nullptr;
  ASSERT_TRUE(S.LandHexList()->SearchForData(Hex.x, Hex.y, index, record));
  record->Overran = true;
}

void Settle(TwoComputers& net) {
  while (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) > 0) {
    if (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
    if (TwoComputers::Waiting(net.a) > 0) TwoComputers::Step(net.a);
  }
}

// --- Two computers ------------------------------------------------------------------------

class LandMoveOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildMoveGame(net.a, kInternetMode, 0, 7);
    BuildMoveGame(net.b, kInternetMode, 1, 7);
    net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
    net.GoOnline();
    // Two corps: a third would need a division to stack.
    for (int i = 0; i < 2; ++i) {
      for (Computer* c : {&net.a, &net.b}) {
        SessionScope scope(c->session);
        auto* unit = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
        unit->MoveInto(At(kLand), false);
        unit->SetMove(8);
        unit->SetOutOfSupply(false);
        if (c == &net.a) ids.push_back(static_cast<std::uint16_t>(unit->ID));
      }
    }
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  TUnit& On(Computer& c, std::uint16_t id) { return *c.session.gameUnits->GetItem(id); }
  // Germany and France at war, France holding the hex.
  static void FrenchHexAtWar(Computer& c, TSmallPoint hex) {
    TMajorCountry* germany = c.session.countries->Major(MC::mcGermany);
    TMajorCountry* france = c.session.countries->Major(MC::mcFrance);
    germany->SetRelations(france->ID, TRelations::crWar);
    france->SetRelations(germany->ID, TRelations::crWar);
    c.session.map->SetHexControlID(hex.x, hex.y, fixture::France);
  }
  TMovingStack& Moving() { return *UnitStacks(net.a.session).MovingStack; }
  void PickUpAll() {
    Moving().PickUpPoint = GetUnitLocationFull(On(net.a, ids[0]));
    for (std::uint16_t id : ids) On(net.a, id).MoveToMovingStack(false);
  }

  TwoComputers net;
  std::vector<std::uint16_t> ids;
};

// Supply traced and up to date on a computer: a German city two hexes along
// the strip and the HQ at kLand are the sources.
void SupplyUpToDate(Computer& c, const TUnit& HQ) {
  SessionScope scope(c.session);
  TMajorCountry* germany = c.session.countries->Major(MC::mcGermany);
  TSupplyTables& tables = SupplyTables(c.session);
  const TSupply_Source& city = tables.Sources.Create(tables.Paths, "City", Strip(kLand, 2).back().x,
                                                     kLand.y, -1, germany, true);
  germany->PriSupCities.Add(city.MasterIndex);
  germany->SecSupHQs.Add(tables.Sources.GetItem(HQ.HQSupplySource)->MasterIndex);
  tables.Flags.SupplyInitialized = true;
  SetAllSupplyChanged(c.session);
  DetermineSupply(c.session);
}

// An HQ at kLand on both computers, their supply traced and up to date with
// it; its unit number.
std::uint16_t SuppliedHQ(TwoComputers& net) {
  std::uint16_t hq = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    auto* unit = new TLandUnit("HQ", false, fixture::Germany, TUnitType::utInfantryHQ, 1941);
    unit->MoveInto(At(kLand), false);
    unit->SetMove(8);
    hq = static_cast<std::uint16_t>(unit->ID);
  }
  SupplyUpToDate(net.a, *net.a.session.gameUnits->GetItem(hq));
  SupplyUpToDate(net.b, *net.b.session.gameUnits->GetItem(hq));
  return hq;
}

// A stack picked up and put back is no move: whether it is dropped on its
// pick-up hex, Esc cancels it or the map cancels it, neither computer's
// entry number nor anything the two hold changes, and the units stand where
// they stood in their hex's stack.
TEST_F(LandMoveOnTwoComputers, AStackPutBackChangesNothingTheComputersShare) {
  const std::uint16_t hq = SuppliedHQ(net);
  enum class TPutBack { Drop, Esc, Cancel };
  for (const TPutBack way : {TPutBack::Drop, TPutBack::Esc, TPutBack::Cancel}) {
    SCOPED_TRACE(static_cast<int>(way));
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
    const std::int32_t entry = net.a.session.GRL().GRLEntryNum;
    {
      SessionScope scope(net.a.session);
      // The HQ, then a corps from under it.
      Moving().PickUpPoint = GetUnitLocationFull(On(net.a, hq));
      On(net.a, hq).MoveToMovingStack(false);
      On(net.a, ids[0]).MoveToMovingStack(false);
      switch (way) {
        case TPutBack::Drop:
          MoveTo(net.a.session, {kLand.x, kLand.y});
          break;
        case TPutBack::Esc:
          EXPECT_TRUE(EscMovingStack(net.a.session));
          break;
        case TPutBack::Cancel:
          CancelStackMove(net.a.session, true);
          break;
      }
      EXPECT_EQ(Moving().Count(), 0);
    }
    Settle(net);
    EXPECT_EQ(net.a.session.GRL().GRLEntryNum, entry);
    EXPECT_EQ(net.b.session.GRL().GRLEntryNum, entry);
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
}

// A supply change that a record's effect noted on both computers waits for
// the next recompute that both run. The player taking a unit up and putting
// it back runs none on its computer alone: the entry numbers (a recompute
// writes its record 40s) and the supply flags stay alike on both.
TEST_F(LandMoveOnTwoComputers, ATakeUpRunsNoRecomputeOfChangesNotedBefore) {
  const std::uint16_t hq = SuppliedHQ(net);
  for (Computer* c : {&net.a, &net.b}) {
    SupplyTables(c->session).Flags.Note(&TSupplyFlags::LandNetChanged, TSides::sdAxis);
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::int32_t entry = net.a.session.GRL().GRLEntryNum;
  {
    SessionScope scope(net.a.session);
    Moving().PickUpPoint = GetUnitLocationFull(On(net.a, hq));
    ReturnAirUnitToBase(net.a.session, On(net.a, hq));
    ASSERT_EQ(Moving().Count(), 1);
    EXPECT_TRUE(EscMovingStack(net.a.session));
    EXPECT_EQ(Moving().Count(), 0);
  }
  Settle(net);
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, entry);
  EXPECT_EQ(net.b.session.GRL().GRLEntryNum, entry);
  EXPECT_TRUE(SupplyTables(net.a.session).Flags.LandNetChanged[TSides::sdAxis]);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

TEST_F(LandMoveOnTwoComputers, ATryRecordThenTheMoveItBuildsOnEachComputer) {
  const std::vector<TSmallPoint> path = Strip(kLand, 6);
  const std::size_t sentBefore = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    PickUpAll();
    LinkedLandPath(Moving(), path);
    MoveTo(net.a.session, {path.back().x, path.back().y});
    EXPECT_FALSE(Moving().StackMoving());
    EXPECT_EQ(Moving().Count(), 0);
  }
  // Only the try travels: the move it builds is each computer's own.
  EXPECT_EQ(SentKinds(net.a, sentBefore), (std::vector<std::string>{"577"}));
  const TRL_TLM& tried = net.a.session.GRL().Record<TRL_TLM>();
  std::string hexes;
  for (std::size_t i = 1; i < path.size(); ++i) {
    hexes += "," + std::to_string(path[i].y) + "," + std::to_string(path[i].x);
  }
  EXPECT_EQ(LineWithoutNumbers(LineOf(tried, 577)),
            "577,0,1,0," + std::to_string(path.back().x) + "," + std::to_string(path.back().y) +
                ",0,0," + std::to_string(kLand.x) + "," + std::to_string(kLand.y) +
                ",0,0,0,0,2,6" + hexes + ",|2," + std::to_string(ids[0]) + ",6,0," +
                std::to_string(ids[1]) + ",6,0|");

  Settle(net);
  const std::string moveA = LineOf(net.a.session.GRL().Record<TRL_UMov>(), 340);
  const std::string moveB = LineOf(net.b.session.GRL().Record<TRL_UMov>(), 340);
  EXPECT_EQ(moveA, moveB);
  const TRL_UMov& move = net.b.session.GRL().Record<TRL_UMov>();
  EXPECT_TRUE(move.SaveUndo);
  EXPECT_FALSE(move.EntersVichy);
  EXPECT_EQ(move.PathCount, 6);
  EXPECT_EQ(move.Path[5], path.back());
  EXPECT_EQ(move.Path[6], kNoHex);
  ASSERT_EQ(move.Units.size(), 2u);
  EXPECT_EQ(move.Units[1].Byte1, 6);
  for (Computer* c : {&net.a, &net.b}) {
    for (std::uint16_t id : ids) {
      EXPECT_EQ(GetUnitLocation(On(*c, id)).Column, path.back().x);
    }
    EXPECT_TRUE(c->session.control.TryMoveSucceeded);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

TEST_F(LandMoveOnTwoComputers, ATryRefusedByTheLimitsKeepsTheStackInHand) {
  const std::vector<TSmallPoint> path = Strip(kLand, 2);
  // The other player used Germany's last land move meanwhile.
  for (Computer* c : {&net.a, &net.b}) {
    TMajorCountry* germany = c->session.countries->Major(MC::mcGermany);
    TLimits limits = germany->CurrLimits();
    limits.LandMoves = 0;
    germany->SetCurrLimits(limits);
  }
  {
    SessionScope scope(net.a.session);
    PickUpAll();
    LinkedLandPath(Moving(), path);
    MoveTo(net.a.session, {path.back().x, path.back().y});
    EXPECT_EQ(Moving().Count(), 2);
    EXPECT_TRUE(Moving().Moving());
    EXPECT_FALSE(Moving().StackMoving());
    ASSERT_FALSE(net.a.messages().Shown().empty());
    EXPECT_EQ(net.a.messages().Shown().back().text,
              "Another player has already moved units to the hex or used up all of the land "
              "move activities.");
    EXPECT_FALSE(net.a.session.control.TryMoveSucceeded);
  }
  Settle(net);
  EXPECT_FALSE(net.b.session.control.TryMoveSucceeded);
  for (std::uint16_t id : ids) {
    EXPECT_FALSE(On(net.a, id).Overrunning());
    EXPECT_EQ(GetUnitLocation(On(net.b, id)).Column, kLand.x);
  }
}

// An overrun is met alike on both computers: the Vichy French defender's
// roll travels before the try, each computer overruns the hex inside the
// try's effect, and the capture of a supply unit is each one's own.
TEST_F(LandMoveOnTwoComputers, AnOverrunIsAlikeOnBoth) {
  const std::vector<TSmallPoint> path = Strip(kLand, 2);
  const TSmallPoint to = path.back();
  std::uint16_t supplyId = 0;
  std::uint16_t vichyId = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    FrenchHexAtWar(*c, to);
    auto* supply = new TLandUnit("Supply", false, fixture::France, TUnitType::utSupply, 1941);
    supply->MoveInto(At(to), false);
    supplyId = static_cast<std::uint16_t>(supply->ID);
    auto* vichy = new TLandUnit("Inf", false, fixture::VichyFrance, TUnitType::utInfantry, 1941);
    vichy->MoveInto(At(to), false);
    vichyId = static_cast<std::uint16_t>(vichy->ID);
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::size_t sentBefore = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    PickUpAll();
    LinkedLandPath(Moving(), path);
    MarkOverran(Moving(), to);
    MoveTo(net.a.session, {to.x, to.y});
    EXPECT_EQ(Moving().Count(), 0);
  }
  // The roll and the try travel: the capture is each computer's own.
  EXPECT_EQ(SentKinds(net.a, sentBefore),
            (std::vector<std::string>{"548", "268", "268", "577"}));
  net.Settle();
  EXPECT_TRUE(net.b.transport().sent.empty());
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(On(*c, supplyId).Country(), fixture::Germany);
    EXPECT_TRUE(UnitStacks(c->session).DestroyedStack->UnitInStack(&On(*c, vichyId)));
    EXPECT_EQ(GetUnitLocation(On(*c, ids[0])).Column, to.x);
  }
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// A German move into Gibraltar on Anna's computer: the master (Ben's)
// writes the United States' entry action its capture brings, once the move
// is made there, and sends it after its roll; both computers take the action,
// count their entries alike and hold the same game.
TEST_F(LandMoveOnTwoComputers, TheMastersEntryActionForAMoveMadeOnTheOtherComputerReachesBoth) {
  const std::vector<TSmallPoint> path = Strip(kLand, 2);
  const TSmallPoint to = path.back();
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    TMajorCountry* germany = c->session.countries->Major(MC::mcGermany);
    TMajorCountry* commonwealth = c->session.countries->Major(MC::mcCommonwealth);
    germany->SetRelations(commonwealth->ID, TRelations::crWar);
    germany->SetRelations(fixture::UnitedKingdom, TRelations::crWar);
    commonwealth->SetRelations(germany->ID, TRelations::crWar);
    germany->SetSide(TSides::sdAxis);
    commonwealth->SetSide(TSides::sdAllied);
    TMap& map = *c->session.map;
    map.SetHexCountryID(to.x, to.y, fixture::UnitedKingdom);
    map.SetHexControlID(to.x, to.y, fixture::UnitedKingdom);
    map.NamedPlaces = std::make_unique<TNamedPlaces>();
    for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
      if (TNamedPlaces::kNames[i] == std::string_view("Gibraltar")) map.NamedPlaces->Hexes[i] = to;
    }
    PlayEntryPoolsDialogs(*c);
    ASSERT_TRUE(USEntryNeeded(c->session));
    ASSERT_FALSE(Politics(c->session).Taken(TUSEntryAction::eaGibraltar));
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    PickUpAll();
    LinkedLandPath(Moving(), path);
    MoveTo(net.a.session, {to.x, to.y});
    EXPECT_EQ(Moving().Count(), 0);
  }
  net.Settle();
  EXPECT_EQ(SentKinds(net.b, 0), (std::vector<std::string>{"548", "380", "379"}));
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(c->session.map->HexControlID(to.x, to.y), fixture::Germany);
    EXPECT_TRUE(Politics(c->session).Taken(TUSEntryAction::eaGibraltar));
  }
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// A land move overruns a French fighter on two computers: Anna's try (577)
// reaches Ben's computer, each makes the move (340), the master's 588 starts the overrun
// digression on both, Ben rebases the fighter by a move of his own to a
// French hex two hexes on, and his Done for France ends it (66); both are
// back in land movement with the same game.
TEST_F(LandMoveOnTwoComputers, AnOverrunDigressionAfterALandMoveIsAlikeOnBoth) {
  const std::vector<TSmallPoint> path = Strip(kLand, 1);
  const TSmallPoint to = path.back();
  const TSmallPoint base = Strip(kLand, 3).back();
  std::uint16_t fighterId = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    FrenchHexAtWar(*c, to);
    c->session.map->SetHexControlID(base.x, base.y, fixture::France);
    c->session.map->SetPort(to.x, to.y, TPortTypes::ptMinor);
    auto* fighter = new TAirUnit("D.520", 1940, TUnitType::utFighter, fixture::France);
    fighter->SetRange(4);
    fighter->MoveInto(At(to), false);
    fighterId = static_cast<std::uint16_t>(fighter->ID);
  }
  const std::size_t sentBefore = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    PickUpAll();
    Moving().SetMoving(true);
    LinkedLandPath(Moving(), path);
    MarkOverran(Moving(), to);
    MoveTo(net.a.session, {to.x, to.y});
  }
  net.Settle();
  const std::vector<std::string> sent = SentKinds(net.a, sentBefore);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "577"), sent.end());
  // Each computer puts the fighter on its rebase stack itself: no 58 crosses.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "58"), 0);
  const std::vector<std::string> benSentFirst = SentKinds(net.b, 0);
  EXPECT_EQ(std::count(benSentFirst.begin(), benSentFirst.end(), "58"), 0);
  for (Computer* c : {&net.a, &net.b}) {
    const TKROVGame& g = *c->session.Game();
    ASSERT_TRUE(g.DigressionInProgress);
    EXPECT_EQ(g.CurrentDigression, static_cast<std::uint8_t>(TDigression::digOverrun));
    EXPECT_EQ(g.DigOverrunReturn, static_cast<std::uint8_t>(TDigressionReturns::drOverrun));
    EXPECT_EQ(g.DigOverrunMajorPowersToDecide, MajorSetOf(MC::mcFrance));
    EXPECT_EQ(GetUnitLocation(On(*c, ids[0])).Column, to.x);
    EXPECT_TRUE(UnitStacks(c->session).RebaseStack.UnitInStack(&On(*c, fighterId)));
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "after 588";

  // Ben, France's player, rebases the fighter, then is done with it.
  Computer& ben = net.b;
  {
    SessionScope scope(ben.session);
    TMovingStack& hand = *UnitStacks(ben.session).MovingStack;
    TUnit& fighter = On(ben, fighterId);
    hand.PickUpPoint = GetUnitLocationFull(fighter);
    fighter.MoveToMovingStack(false);
    hand.SetStackValues(false, false);
    ASSERT_TRUE(PressMoveTo(ben.session, base.x, base.y, TMoveKeys{}));
  }
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(On(*c, fighterId).Hex(), base);
    EXPECT_TRUE(c->session.Game()->DigressionInProgress);
  }
  EXPECT_EQ(net.a.session.GRL().Record<TRL_UMov>().Units.front().UNum, fighterId)
      << "Ben's move reached Anna's computer";
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "after the rebase";
  const std::size_t benSent = ben.transport().sent.size();
  {
    SessionScope scope(ben.session);
    ASSERT_TRUE(ben.session.countries->Major(MC::mcFrance)->Local());
    MajorPowerDone(ben.session);
  }
  net.Settle();
  const std::vector<std::string> done = SentKinds(ben, benSent);
  EXPECT_NE(std::find(done.begin(), done.end(), "66"), done.end());
  for (Computer* c : {&net.a, &net.b}) {
    const TKROVGame& g = *c->session.Game();
    EXPECT_FALSE(g.DigressionInProgress);
    EXPECT_EQ(g.Phase(), TPhase::pLandMovement);
    EXPECT_EQ(UnitStacks(c->session).RebaseStack.Count(), 0);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "after 66";
}

// A disorganised ship iced into the port a land move overruns: its fate is
// rolled before the try and travels ahead of it, and each computer meets
// that fate itself inside the try's effect.
struct ShipFateCase {
  int roll;
  bool captured;
};

class ShipOverrunOnTwoComputers : public LandMoveOnTwoComputers,
                                  public ::testing::WithParamInterface<ShipFateCase> {};

TEST_P(ShipOverrunOnTwoComputers, TheFateRolledBeforeTheTryIsMetAlikeOnBoth) {
  const std::vector<TSmallPoint> path = Strip(kLand, 2);
  const TSmallPoint to = path.back();
  std::uint16_t shipId = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    FrenchHexAtWar(*c, to);
    c->session.map->SetIcedIn(to.x, to.y, true);
    c->session.weather[static_cast<std::size_t>(c->session.map->GetWeatherZone(to.x, to.y))] =
        TWeatherTypes::wSnow;
    auto* ship = new TNavalUnit("Ship", fixture::France, TUnitType::utCruiser, 1940);
    ship->MoveInto(At(to), false);
    ship->SetDisrupted(true);
    shipId = static_cast<std::uint16_t>(ship->ID);
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::size_t sentBefore = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    net.a.session.view.options.PickDice = true;
    net.a.messages().ExpectNumber("dice.number", GetParam().roll);
    PickUpAll();
    LinkedLandPath(Moving(), path);
    MarkOverran(Moving(), to);
    MoveTo(net.a.session, {to.x, to.y});
    EXPECT_EQ(Moving().Count(), 0);
  }
  // The roll travels before the try; the fate's records are each computer's own.
  const std::vector<std::string> sent = SentKinds(net.a, sentBefore);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "577");
  EXPECT_NE(std::find(sent.begin(), sent.end(), "548"), sent.end());
  net.Settle();
  EXPECT_TRUE(net.b.transport().sent.empty());
  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "moving computer" : "other computer");
    const TUnit& ship = On(*c, shipId);
    EXPECT_EQ(ship.Country(), GetParam().captured ? fixture::Germany : fixture::France);
    EXPECT_EQ(UnitStacks(c->session).DestroyedStack->UnitInStack(&ship), !GetParam().captured);
    EXPECT_TRUE(c->session.control.OverrunShipRolls.empty());
    EXPECT_EQ(GetUnitLocation(On(*c, ids[0])).Column, to.x);
  }
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// 1 captures the ship for the mover; 2-4 sink it; 5+ would let it escape,
// but the ice holds it and it sinks.
INSTANTIATE_TEST_SUITE_P(Rolls, ShipOverrunOnTwoComputers,
                         ::testing::Values(ShipFateCase{1, true}, ShipFateCase{3, false},
                                           ShipFateCase{8, false}),
                         [](const ::testing::TestParamInfo<ShipFateCase>& info) {
                           return "Roll" + std::to_string(info.param.roll);
                         });

// An organised ship in the port a land move overruns gets away without a
// roll: each computer puts it on its rebase stack inside the try's effect,
// and no copy of that (58) crosses to reset it on the other.
TEST_F(LandMoveOnTwoComputers, AnOrganisedShipOverrunInPortWaitsToRebaseAlikeOnBoth) {
  const std::vector<TSmallPoint> path = Strip(kLand, 2);
  const TSmallPoint to = path.back();
  std::uint16_t shipId = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    FrenchHexAtWar(*c, to);
    c->session.map->SetPort(to.x, to.y, TPortTypes::ptMinor);
    auto* ship = new TNavalUnit("Ship", fixture::France, TUnitType::utCruiser, 1940);
    ship->MoveInto(At(to), false);
    shipId = static_cast<std::uint16_t>(ship->ID);
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::size_t sentBefore = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    PickUpAll();
    LinkedLandPath(Moving(), path);
    MarkOverran(Moving(), to);
    MoveTo(net.a.session, {to.x, to.y});
  }
  net.Settle();
  const std::vector<std::string> sent = SentKinds(net.a, sentBefore);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "577"), sent.end());
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "58"), 0);
  const std::vector<std::string> benSent = SentKinds(net.b, 0);
  EXPECT_EQ(std::count(benSent.begin(), benSent.end(), "58"), 0);
  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "moving computer" : "other computer");
    EXPECT_TRUE(UnitStacks(c->session).RebaseStack.UnitInStack(&On(*c, shipId)));
    EXPECT_EQ(On(*c, shipId).Country(), fixture::France);
  }
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// The fort placed next to another fort of the destination, whose hexside 0
// is taken: the player chooses among the others, and the placed fort holds
// only its own hexside on both computers.
TEST_F(LandMoveOnTwoComputers, APlacedFortsHexsideIsChosenBeforeTheMoveAndAlikeOnBoth) {
  const TSmallPoint to = Strip(kLand, 3).back();
  std::uint16_t fortId = 0;
  std::uint16_t standingId = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    c->session.Game()->BypassPhase(TPhase::pSetup);
    auto* standing = new TSpecialUnit(fixture::Germany, 1940, TUnitType::utFort);
    standing->MoveInto(At(to), false);
    standing->SetFortHexsides(1u << 0);
    c->session.map->SetHexsideTerrain(to.x, to.y, 0, THexsideTerrainTypes::hsTempFortL, true);
    standingId = static_cast<std::uint16_t>(standing->ID);
    auto* fort = new TSpecialUnit(fixture::Germany, 1940, TUnitType::utFort);
    fort->MoveInto(At(Strip(kLand, 2).back()), false);
    fortId = static_cast<std::uint16_t>(fort->ID);
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::size_t sentBefore = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    Moving().PickUpPoint = GetUnitLocationFull(On(net.a, fortId));
    On(net.a, fortId).MoveToMovingStack(false);
    // Hexsides 1 to 5 are offered: the second is hexside 2.
    net.a.messages().ExpectChoice("move.fort_hexsides", 1);
    MoveTo(net.a.session, {to.x, to.y});
    ASSERT_EQ(net.a.messages().listRequests.size(), 1u);
    EXPECT_EQ(net.a.messages().listRequests[0].caption, "Choose which Fort Hexsides to Construct");
    EXPECT_EQ(net.a.messages().listRequests[0].items.size(), 5u);
  }
  // The hexside travels as its own record, before the move.
  EXPECT_EQ(SentKinds(net.a, sentBefore), (std::vector<std::string>{"45", "340"}));
  Settle(net);
  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "the computer that chose" : "the other computer");
    EXPECT_EQ(c->session.map->TempFortHexsides(to.x, to.y), (1u << 0) | (1u << 2));
    EXPECT_EQ(On(*c, fortId).FortHexsides(), 1u << 2);
    EXPECT_EQ(On(*c, standingId).FortHexsides(), 1u << 0);
    EXPECT_EQ(GetUnitLocation(On(*c, fortId)).Column, to.x);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// A fort placed twice in the set-up: its second placement takes its
// hexside off the first hex (the fort knows it on both computers) before
// fortifying the new one.
TEST_F(LandMoveOnTwoComputers, AFortPlacedAgainTakesItsHexsideAlong) {
  const TSmallPoint first = Strip(kLand, 3).back();
  const TSmallPoint second = Strip(kLand, 5).back();
  std::uint16_t fortId = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    c->session.Game()->BypassPhase(TPhase::pSetup);
    auto* fort = new TSpecialUnit(fixture::Germany, 1940, TUnitType::utFort);
    fort->MoveInto(At(Strip(kLand, 2).back()), false);
    fortId = static_cast<std::uint16_t>(fort->ID);
  }
  const auto place = [&](TSmallPoint to, int choice) {
    SessionScope scope(net.a.session);
    Moving().PickUpPoint = GetUnitLocationFull(On(net.a, fortId));
    On(net.a, fortId).MoveToMovingStack(false);
    net.a.messages().ExpectChoice("move.fort_hexsides", choice);
    MoveTo(net.a.session, {to.x, to.y});
  };
  place(first, 2);
  Settle(net);
  const std::size_t sentBefore = net.a.transport().sent.size();
  place(second, 0);
  EXPECT_EQ(SentKinds(net.a, sentBefore), (std::vector<std::string>{"46", "45", "340"}));
  Settle(net);
  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "the computer that chose" : "the other computer");
    EXPECT_EQ(c->session.map->TempFortHexsides(first.x, first.y), 0u);
    EXPECT_EQ(c->session.map->TempFortHexsides(second.x, second.y), 1u << 0);
    EXPECT_EQ(On(*c, fortId).FortHexsides(), 1u << 0);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// --- Carrier planes set up on carriers -----------------------------------------------------

// The set-up phase under "Carrier planes" on two computers: two German
// carriers with room for one plane each in kLand, and in the set-up a
// carrier plane and a corps.
class CarrierPlaneSetUp : public LandMoveOnTwoComputers {
 protected:
  void SetUp() override {
    LandMoveOnTwoComputers::SetUp();
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      c->session.Game()->BypassPhase(TPhase::pSetup);
      SetOption(TOptionalRule::CarrierPlanes, true);
      carriers.clear();
      for (const char* name : {"Graf Zeppelin", "Peter Strasser"}) {
        auto* carrier = new TNavalUnit(name, fixture::Germany, TUnitType::utCarrier, 1940);
        carrier->SetAirCapacity(1);
        carrier->MoveInto(At(kOtherLand), false);
        carriers.push_back(static_cast<std::uint16_t>(carrier->ID));
      }
      auto* plane = new TAirUnit("Ju 87C", 1940, TUnitType::utCarrierAir, fixture::Germany);
      plane->SetClass1(1);
      plane->MoveInto(kInSetUp, false);
      planeId = static_cast<std::uint16_t>(plane->ID);
      auto* corps = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
      corps->MoveInto(kInSetUp, false);
      corpsId = static_cast<std::uint16_t>(corps->ID);
    }
  }
  // A fighter on the ground fills kOtherLand's one air slot.
  void FillTheAirSlot() {
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      auto* fighter = new TAirUnit("Bf 109", 1940, TUnitType::utFighter, fixture::Germany);
      fighter->MoveInto(At(kOtherLand), false);
    }
  }
  // The units taken from the set-up tray and dropped on kOtherLand.
  void Place(const std::vector<std::uint16_t>& units) {
    SessionScope scope(net.a.session);
    Moving().PickUpPoint = GetUnitLocationFull(On(net.a, units[0]));
    for (std::uint16_t id : units) On(net.a, id).MoveToMovingStack(false);
    MoveTo(net.a.session, {kOtherLand.x, kOtherLand.y});
  }
  // Set up aboard: the carrier carries the plane, the plane rides it where
  // it is, organised.
  void ExpectAboard(Computer& c, std::uint16_t plane, std::uint16_t carrier) {
    SessionScope scope(c.session);
    TUnit& P = On(c, plane);
    TUnit& K = On(c, carrier);
    EXPECT_EQ(P.TransType(), TTransType::trtyBy1);
    EXPECT_EQ(P.GetTransLink(1), &K);
    EXPECT_EQ(P.TransportedByWhom(), &K);
    EXPECT_EQ(K.TransType(), TTransType::trtyIng1);
    EXPECT_EQ(K.GetTransLink(1), &P);
    EXPECT_TRUE(P.AboardTransport());
    EXPECT_FALSE(P.Disrupted()) << "set up organised";
    EXPECT_EQ(P.GetUnitLocation(), K.GetUnitLocation());
  }
  std::vector<std::uint16_t> Listed(Computer& c) {
    std::vector<std::uint16_t> units;
    for (const TGRLUnitItem& item : c.session.GRL().Record<TRL_UMov>().Units)
      units.push_back(item.UNum);
    return units;
  }

  static constexpr TUnitLocation kInSetUp{TUnitPlacement::upSetup, 0, 0, TTurn::tJanFeb};
  std::vector<std::uint16_t> carriers;
  std::uint16_t planeId = 0;
  std::uint16_t corpsId = 0;
};

// The tray put the plane aboard the second carrier: it goes there without a
// question, alone. The player keeps a second plane off the carriers: it goes
// back to the tray with the corps, without its carrier; the corps ready.
TEST_F(CarrierPlaneSetUp, ThePlaneGoesOntoItsAssignedCarrierAndTheOthersGoBack) {
  std::uint16_t secondId = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    On(*c, planeId).SetTransType(TTransType::trtyBy1);
    On(*c, planeId).SetTransLink(1, &On(*c, carriers[1]));
    auto* second = new TAirUnit("Bf 109T", 1940, TUnitType::utCarrierAir, fixture::Germany);
    second->SetClass1(1);
    second->MoveInto(kInSetUp, false);
    secondId = static_cast<std::uint16_t>(second->ID);
  }
  const std::size_t sentBefore = net.a.transport().sent.size();
  net.a.messages().ExpectChoice("move.choose_carrier", std::nullopt);
  Place({corpsId, secondId, planeId});
  // Only the second plane, the last but one, is asked about.
  EXPECT_EQ(net.a.messages().listRequests.size(), 1u);
  EXPECT_EQ(On(net.a, secondId).SetupStatus(), 2);
  const std::vector<std::string> sent = SentKinds(net.a, sentBefore);
  const auto flyOn = std::find(sent.begin(), sent.end(), "42");
  ASSERT_NE(flyOn, sent.end());
  EXPECT_LT(flyOn, std::find(sent.begin(), sent.end(), "340")) << "42 comes before 340";
  const TRL_FyOn& fly = net.a.session.GRL().Record<TRL_FyOn>();
  EXPECT_EQ(fly.UNum2, planeId);
  EXPECT_EQ(fly.UNum3, carriers[1]);
  EXPECT_EQ(Listed(net.a), (std::vector<std::uint16_t>{planeId}));
  TUnit& corps = On(net.a, corpsId);
  EXPECT_EQ(corps.UnitPlace(), TUnitPlacement::upSetup);
  EXPECT_FALSE(corps.OnTheMove);
  EXPECT_EQ(corps.SetupStatus(), 4);
  EXPECT_EQ(Moving().Count(), 0);
  Settle(net);
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(GetUnitLocation(On(*c, planeId)).Column, kOtherLand.x);
    EXPECT_EQ(On(*c, corpsId).UnitPlace(), TUnitPlacement::upSetup);
    ExpectAboard(*c, planeId, carriers[1]);
  }
  // The set-up status is the tray's, kept on the placing computer only: the
  // digest leaves it out.
  EXPECT_NE(On(net.a, corpsId).SetupStatus(), On(net.b, corpsId).SetupStatus());
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// The tray on the placing computer: a click on the corps' line takes it in
// hand, a click on the map places it; the other computer follows through
// the records, and the tray, its last group empty, closes.
TEST_F(CarrierPlaneSetUp, ATrayClickAndAMapClickPlaceTheCorpsOnBothComputers) {
  {
    SessionScope scope(net.a.session);
    TSetupGroups& groups = SetupGroups(net.a.session);
    groups.SetupStackTable.push_back(std::make_unique<TSetupStack>(TSetupLocation{}, 1));
    TUnit& corps = On(net.a, corpsId);
    corps.SetSetupStatus(4);
    groups.SetupStackTable[0]->TUnitStack::Add(&corps);
    groups.SetupForm = std::make_unique<TSetupForm>(net.a.session);
    net.a.session.view.setupFormExists = true;
    TSetupForm& tray = *groups.SetupForm;
    tray.Groups = {"Anywhere"};
    tray.GroupsItemIndex = 0;
    tray.Visible = true;
    tray.SelectLocationGroup();
    ASSERT_EQ(tray.LandNavalViewer.Count(), 1);
    tray.LandNavalViewerClick(0, false);
    EXPECT_EQ(corps.SetupStatus(), 5);
    EXPECT_EQ(tray.LandNavalViewer.Lines.at(0), "In Stack");
    ASSERT_TRUE(tray.SetupStackMoving);
    ASSERT_EQ(Moving().Count(), 1);
    MoveTo(net.a.session, {kOtherLand.x, kOtherLand.y});
    EXPECT_EQ(corps.SetupStatus(), 7);
    EXPECT_FALSE(tray.Visible);
    EXPECT_TRUE(groups.SetupStackTable.empty());
  }
  Settle(net);
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(GetUnitLocation(On(*c, corpsId)).Column, kOtherLand.x);
    EXPECT_TRUE(On(*c, corpsId).OnMap);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// Without an assigned carrier the player picks one of the hex's carriers;
// once the hex's air slot is taken the plane must go on one.
struct CarrierChoiceCase {
  const char* name;
  bool hexFull;
  std::optional<int> answer;
};

class CarrierChoice : public CarrierPlaneSetUp,
                      public ::testing::WithParamInterface<CarrierChoiceCase> {};

TEST_P(CarrierChoice, ThePlayerChoosesTheCarrierAndMustOnceTheHexIsFull) {
  const CarrierChoiceCase& k = GetParam();
  if (k.hexFull) FillTheAirSlot();
  net.a.messages().ExpectChoice("move.choose_carrier", k.answer);
  const std::int32_t entriesBefore = net.a.session.GRL().GRLEntryNum;
  Place({planeId});
  ASSERT_EQ(net.a.messages().listRequests.size(), 1u);
  const auto& request = net.a.messages().listRequests[0];
  EXPECT_EQ(request.caption, "Choose Carrier");
  EXPECT_EQ(request.prompt, "Choose carrier on which to set up:");
  EXPECT_EQ(request.items.size(), 2u);
  EXPECT_EQ(request.canCancel, !k.hexFull);
  const TRL_FyOn& fly = net.a.session.GRL().Record<TRL_FyOn>();
  if (k.answer) {
    EXPECT_GT(fly.EntryNum, entriesBefore);
    EXPECT_EQ(fly.UNum3, carriers[static_cast<std::size_t>(*k.answer)]);
  } else {
    EXPECT_LE(fly.EntryNum, entriesBefore) << "no plane went on a carrier";
  }
  EXPECT_EQ(Listed(net.a), (std::vector<std::uint16_t>{planeId}));
  Settle(net);
  EXPECT_EQ(GetUnitLocation(On(net.b, planeId)).Column, kOtherLand.x);
  if (k.answer) {
    for (Computer* c : {&net.a, &net.b}) {
      ExpectAboard(*c, planeId, carriers[static_cast<std::size_t>(*k.answer)]);
    }
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

INSTANTIATE_TEST_SUITE_P(Placement, CarrierChoice,
                         ::testing::Values(CarrierChoiceCase{"RoomAndACarrierChosen", false, 1},
                                           CarrierChoiceCase{"RoomAndCancelled", false,
                                                             std::nullopt},
                                           CarrierChoiceCase{"FullAndACarrierChosen", true, 0}),
                         [](const ::testing::TestParamInfo<CarrierChoiceCase>& info) {
                           return std::string(info.param.name);
                         });

// --- One computer -------------------------------------------------------------------------

class MoveExecution : public GameTest {
 protected:
  void SetUp() override { BuildMoveGame(computer, kSolitaireMode, 0, 12); }
  TMovingStack& moving() { return *UnitStacks(session()).MovingStack; }
  TMap& map() { return *session().map; }
  TLandUnit* Corps(TSmallPoint hex = kLand) {
    auto* unit = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
    unit->MoveInto(At(hex), false);
    unit->SetMove(12);
    unit->SetOutOfSupply(false);
    return unit;
  }
  void PickUp(const std::vector<TUnit*>& units) {
    moving().PickUpPoint = GetUnitLocationFull(*units[0]);
    for (TUnit* u : units) u->MoveToMovingStack(false);
  }
  std::int32_t Entries() const { return computer.session.GRL().GRLEntryNum; }
  void GermanyAndFranceAtWar() {
    TMajorCountry* germany = major(MC::mcGermany);
    TMajorCountry* france = major(MC::mcFrance);
    germany->SetRelations(france->ID, TRelations::crWar);
    france->SetRelations(germany->ID, TRelations::crWar);
  }
};

TEST_F(MoveExecution, DroppedOnItsPickUpHexTheStackGoesBackWithoutARecord) {
  TUnit* corps = Corps();
  PickUp({corps});
  const std::int32_t before = Entries();
  MoveTo(session(), {kLand.x, kLand.y});
  // Put back: nothing is recorded, nothing moves.
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(session().GRL().Record<TRL_UMov>().UnitCount, 0);
  EXPECT_EQ(moving().Count(), 0);
  EXPECT_FALSE(moving().Moving());
  EXPECT_EQ(GetUnitLocation(*corps).Column, kLand.x);
}

TEST_F(MoveExecution, APathLongerThanAMoveRecordIsRefusedBeforeAnyRecord) {
  const std::vector<TSmallPoint> path = Strip(kLand, 11);
  TUnit* corps = Corps();
  PickUp({corps});
  LinkedLandPath(moving(), path);
  const std::int32_t before = Entries();
  MoveTo(session(), {path.back().x, path.back().y});
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(moving().Count(), 1);
  EXPECT_TRUE(moving().Moving());
  ASSERT_FALSE(trace().lines.empty());
  EXPECT_NE(trace().lines.back().find("a land path of 11 hexes"), std::string::npos);
}

TEST_F(MoveExecution, ASovietMoveIntoEasternPolandAsksAboutTheUSEntryAndANoKeepsTheStack) {
  // With no Germany/Italy entry markers the occupation may stop a US
  // declaration of war on Germany and Italy; "no" keeps the stack in hand.
  const std::vector<TSmallPoint> path = Strip(kLand, 2);
  map().SetHexCountryID(path.back().x, path.back().y, fixture::EasternPoland);
  auto* corps = new TLandUnit("Corps", false, fixture::USSR, TUnitType::utInfantry, 1941);
  corps->MoveInto(At(kLand), false);
  corps->SetMove(12);
  corps->SetOutOfSupply(false);
  PickUp({corps});
  LinkedLandPath(moving(), path);
  const std::int32_t before = Entries();
  messages().ExpectYesNo("move.us_entry_stops_declaration", false);
  MoveTo(session(), {path.back().x, path.back().y});
  ASSERT_EQ(messages().questionTexts.size(), 1u);
  EXPECT_EQ(messages().questionTexts[0],
            "This action may stop the United States from being able to declare war on Germany "
            "and Italy.  Continue anyway?");
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(moving().Count(), 1);
  EXPECT_TRUE(moving().Moving());
}

TEST_F(MoveExecution, ARailMoveListsEachStraitsCrossingFromBothSides) {
  game().BypassPhase(TPhase::pRailMovement);
  const std::vector<TSmallPoint> line = Strip(kLand, 3);
  std::vector<TRailHexData*> nodes;
  for (TSmallPoint h : line) {
    nodes.push_back(new TRailHexData(h.x, h.y));
    map().FRailHexes.Add(nodes.back());
  }
  // The search's path back: each node to the one before it, two of the
  // three links across straits.
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    nodes[i]->RPrevious = nodes[i - 1];
    nodes[i]->RPreviousHexside = static_cast<THexsideRange>((kEast + 3) % 6);
    nodes[i]->RHexCount = static_cast<std::uint16_t>(i);
  }
  const std::uint8_t west = static_cast<std::uint8_t>(1u << ((kEast + 3) % 6));
  nodes[1]->RStraits = west;
  nodes[3]->RStraits = west;
  TUnit* corps = Corps();
  PickUp({corps});
  MoveTo(session(), {line.back().x, line.back().y});

  const TRL_TRM& tried = session().GRL().Record<TRL_TRM>();
  const std::uint8_t w = static_cast<std::uint8_t>((kEast + 3) % 6);
  const std::vector<TGRLHexsideItem> expected{
      {line[3].x, line[3].y, w}, {line[2].x, line[2].y, kEast},
      {line[1].x, line[1].y, w}, {line[0].x, line[0].y, kEast}};
  EXPECT_EQ(tried.Straits, expected);
  EXPECT_EQ(tried.Count, 4);
  EXPECT_TRUE(session().control.TryMoveSucceeded);
  // The side has crossed those straits this turn: a second try fails.
  EXPECT_TRUE(nodes[1]->RStraitsUsed[0] & west);
  EXPECT_EQ(GetUnitLocation(*corps).Column, line.back().x);
}

TEST_F(MoveExecution, TheFactoryQuestionIsAskedOncePerMove) {
  const std::vector<TSmallPoint> path = Strip(kLand, 2);
  // A French factory in a French hex on the way.
  const TSmallPoint factory = path[2];
  map().SetHexCountryID(factory.x, factory.y, fixture::France);
  map().SetHexControlID(factory.x, factory.y, fixture::France);
  map().FFactoryList.FactoryAdd(factory.x, factory.y, false);
  ASSERT_NE(map().FFactoryList.Search(factory.x, factory.y), nullptr);
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    messages().questionTexts.clear();
    PickUp({Corps(), Corps()});
    LinkedLandPath(moving(), path);
    messages().ExpectYesNo("move.factory_changes_owner", yes);
    const std::int32_t before = Entries();
    MoveTo(session(), {factory.x, factory.y});
    ASSERT_EQ(messages().questionTexts.size(), 1u);
    EXPECT_EQ(messages().questionTexts[0],
              "Moving into " + HexLocationText(factory) +
                  " will change ownership of a factory and disable Undoing  this and all "
                  "previous moves.  Do you want to move into " + HexLocationText(factory) + "?");
    if (yes) {
      EXPECT_GT(Entries(), before);
      EXPECT_EQ(moving().Count(), 0);
    } else {
      EXPECT_EQ(Entries(), before);
      EXPECT_EQ(moving().Count(), 2);
      EXPECT_TRUE(moving().Moving());
      CancelStackMove(session());
    }
  }
}

TEST_F(MoveExecution, InTheAirRebaseDroppingOnThePickUpHexIsAMove) {
  game().BypassPhase(TPhase::pAirRebase);
  TMajorCountry* germany = major(MC::mcGermany);
  TLimits limits = germany->CurrLimits();
  limits.AirMissions = 255;
  germany->SetCurrLimits(limits);
  auto* fighter = new TAirUnit("Bf 109", 1940, TUnitType::utFighter, fixture::Germany);
  fighter->MoveInto(At(kLand), false);
  PickUp({fighter});
  const std::int32_t before = Entries();
  MoveTo(session(), {kLand.x, kLand.y});
  const TRL_UMov& move = session().GRL().Record<TRL_UMov>();
  EXPECT_GT(move.EntryNum, before);
  ASSERT_EQ(move.UnitCount, 1);
  EXPECT_EQ(move.Units[0].UNum, fighter->ID);
  EXPECT_EQ(move.FromColumn, move.ToColumn);
  EXPECT_TRUE(move.SaveUndo);
  EXPECT_EQ(moving().Count(), 0);
}

// A fighter picked up to rebase finds the friendly hexes within its reach
// from the game's pacts (none yet) and the neutral hexes: a wall of neutral
// Spanish hexes across the map keeps it from every hex beyond.
TEST_F(MoveExecution, ARebasingFighterReachesTheFriendlyHexesUpToANeutralWall) {
  game().BypassPhase(TPhase::pAirRebase);
  const std::vector<TSmallPoint> strip = Strip(kLand, 6);
  for (const bool wall : {false, true}) {
    SCOPED_TRACE(wall);
    const TCountryID owner = wall ? fixture::Spain : fixture::Germany;
    for (std::int16_t column = 0; column < kMapColumns; ++column) {
      map().SetTerrain(column, strip[3].y, TTerrainTypes::teClear);
      map().SetHexCountryID(column, strip[3].y, owner);
      map().SetHexControlID(column, strip[3].y, owner);
    }
    auto* fighter = new TAirUnit("Bf 109", 1940, TUnitType::utFighter, fixture::Germany);
    fighter->SetRange(4);
    fighter->MoveInto(At(kLand), false);
    PickUp({fighter});
    fighter->ComputeAirRebaseHexes(false);
    const auto lands = [this](TSmallPoint hex) {
      TAirHexRecord found;
      std::int32_t index = -1;
      return moving().AirHexList()->Search(hex.x, hex.y, index, found);
    };
    EXPECT_TRUE(lands(strip[2]));
    EXPECT_EQ(lands(strip[3]), !wall);
    EXPECT_EQ(lands(strip[5]), !wall);
    CancelStackMove(session());
  }
}

TEST_F(MoveExecution, RefusingTheVichyQuestionKeepsTheStackInHand) {
  const std::vector<TSmallPoint> path = Strip(kLand, 1);
  PickUp({Corps()});
  LinkedLandPath(moving(), path);
  std::int32_t index = -1;
  TLandHexRecord* entered = nullptr;
  ASSERT_TRUE(moving().LandHexList()->SearchForData(path[1].x, path[1].y, index, entered));
  entered->Valid = true;
  messages().ExpectYesNo("move.vichy_collapse", false);
  const std::int32_t before = Entries();
  MoveTo(session(), {path.back().x, path.back().y});
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(moving().Count(), 1);
  EXPECT_TRUE(moving().Moving());
}

// --- Overruns ----------------------------------------------------------------------------

// An overrun whose fighter must rebase is made (577, 340), then the master
// starts the overrun digression: France rebases the fighter, its Done ends
// the digression (66) and land movement goes on.
TEST_F(MoveExecution, AnOverranFighterRebasesInADigressionAfterTheMove) {
  GermanyAndFranceAtWar();
  game().BypassPhase(TPhase::pLandMovement);
  const std::vector<TSmallPoint> path = Strip(kLand, 1);
  map().SetPort(path.back().x, path.back().y, TPortTypes::ptMinor);
  auto* fighter = new TAirUnit("D.520", 1940, TUnitType::utFighter, fixture::France);
  fighter->SetRange(4);
  fighter->MoveInto(At(path.back()), false);
  TUnit* corps = Corps();
  PickUp({corps});
  moving().SetMoving(true);
  LinkedLandPath(moving(), path);
  MarkOverran(moving(), path.back());
  MoveTo(session(), {path.back().x, path.back().y});
  EXPECT_EQ(GetUnitLocation(*corps).Column, path.back().x);
  const TKROVGame& g = game();
  ASSERT_TRUE(g.DigressionInProgress);
  EXPECT_EQ(g.CurrentDigression, static_cast<std::uint8_t>(TDigression::digOverrun));
  EXPECT_EQ(g.DigOverrunReturn, static_cast<std::uint8_t>(TDigressionReturns::drOverrun));
  EXPECT_TRUE(UnitStacks(session()).RebaseStack.UnitInStack(fighter));
  EXPECT_EQ(g.DigOverrunMajorPowersToDecide, MajorSetOf(TMajorCountries::mcFrance));
  ASSERT_EQ(g.LocalMajorPower(), session().countries->Major(TMajorCountries::mcFrance));
  MajorPowerDone(session());
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_EQ(game().Phase(), TPhase::pLandMovement);
  EXPECT_TRUE(session().control.DigressionReturned);
}

// Where the overrun stands whatever the dice (a defender that is not Vichy
// French stays), each Vichy French unit still rolls, before the try, and the
// move is carried out: the defenders are lost and no digression follows.
TEST_F(MoveExecution, AnOverrunOfLandUnitsIsCarriedOutAfterTheVichyRolls) {
  GermanyAndFranceAtWar();
  const std::vector<TSmallPoint> path = Strip(kLand, 1);
  const TSmallPoint to = path.back();
  map().SetHexControlID(to.x, to.y, fixture::France);
  std::vector<TUnit*> defenders;
  for (TCountryID country : {fixture::France, fixture::VichyFrance}) {
    defenders.push_back(new TLandUnit("Inf", false, country, TUnitType::utInfantry, 1941));
    defenders.back()->MoveInto(At(to), false);
  }
  TUnit* corps = Corps();
  PickUp({corps});
  LinkedLandPath(moving(), path);
  MarkOverran(moving(), to);
  MoveTo(session(), {to.x, to.y});

  const TRL_DcRl& roll = session().GRL().Record<TRL_DcRl>();
  EXPECT_NE(roll.Description.find("Vichy France land unit defects"), std::string::npos);
  EXPECT_EQ(roll.Unit1ID, defenders[1]->ID);
  EXPECT_LT(roll.EntryNum, session().GRL().Record<TRL_TLM>().EntryNum);
  EXPECT_TRUE(session().control.TryMoveSucceeded);
  EXPECT_EQ(GetUnitLocation(*corps).Column, to.x);
  for (const TUnit* defender : defenders) {
    EXPECT_TRUE(UnitStacks(session()).DestroyedStack->UnitInStack(defender));
  }
  EXPECT_EQ(UnitStacks(session()).RebaseStack.Count(), 0);
  EXPECT_EQ(moving().Count(), 0);
}

// Vichy French defenders alone each roll whether they defect (at most 4).
// When all defect they go back to their force pool through record 483,
// before the try, and the corps walks in; when one stays, the overrun stands
// and both are lost.
class VichyDefection : public MoveExecution, public ::testing::WithParamInterface<int> {};

TEST_P(VichyDefection, DefendersWhoAllDefectGoBackToTheirForcePool) {
  const bool defected = GetParam() <= 4;
  GermanyAndFranceAtWar();
  const std::vector<TSmallPoint> path = Strip(kLand, 1);
  const TSmallPoint to = path.back();
  map().SetHexControlID(to.x, to.y, fixture::France);
  std::vector<TUnit*> vichy;
  for (int i = 0; i < 2; ++i) {
    vichy.push_back(new TLandUnit("Inf", false, fixture::VichyFrance, TUnitType::utInfantry, 1941));
    vichy.back()->MoveInto(At(to), false);
  }
  session().view.options.PickDice = true;
  messages().ExpectNumber("dice.form", 4);
  messages().ExpectNumber("dice.form", GetParam());
  TUnit* corps = Corps();
  PickUp({corps});
  LinkedLandPath(moving(), path);
  MarkOverran(moving(), to);
  MoveTo(session(), {to.x, to.y});
  EXPECT_EQ(GetUnitLocation(*corps).Column, to.x);
  if (defected) {
    const TRL_ViUD& defection = session().GRL().Record<TRL_ViUD>();
    EXPECT_EQ(defection.UNums,
              "F," + std::to_string(vichy[0]->ID) + "," + std::to_string(vichy[1]->ID));
    EXPECT_LT(defection.EntryNum, session().GRL().Record<TRL_TLM>().EntryNum);
  }
  for (const TUnit* unit : vichy) {
    EXPECT_EQ(unit->GetUnitLocation().UnitPlace == TUnitPlacement::upForcePool, defected);
    EXPECT_EQ(UnitStacks(session()).DestroyedStack->UnitInStack(unit), !defected);
  }
}

INSTANTIATE_TEST_SUITE_P(SecondRoll, VichyDefection, ::testing::Values(4, 5));

// A supply unit overrun by the move is captured for the mover's major power,
// whatever move was applied before: the capture reads the move being made.
TEST_F(MoveExecution, ASupplyUnitOverrunIsCapturedForTheMovingPower) {
  GermanyAndFranceAtWar();
  const std::vector<TSmallPoint> path = Strip(kLand, 1);
  const TSmallPoint to = path.back();
  map().SetHexControlID(to.x, to.y, fixture::France);
  auto* supply = new TLandUnit("Supply", false, fixture::France, TUnitType::utSupply, 1941);
  supply->MoveInto(At(to), false);
  // An Italian unit made the move before.
  auto* italian = new TLandUnit("Corps", false, fixture::Italy, TUnitType::utInfantry, 1941);
  italian->MoveInto(At(kOtherLand), false);
  TRL_UMov before;
  before.FromColumn = before.ToColumn = kOtherLand.x;
  before.FromRow = before.ToRow = kOtherLand.y;
  before.Units = {{static_cast<std::uint16_t>(italian->ID), 0, 0}};
  before.UnitCount = 1;
  MakeGRLRecord(session(), before, TGRLTransaction::New, true);
  TUnit* corps = Corps();
  PickUp({corps});
  LinkedLandPath(moving(), path);
  MarkOverran(moving(), to);
  MoveTo(session(), {to.x, to.y});
  EXPECT_EQ(GetUnitLocation(*corps).Column, to.x);
  EXPECT_EQ(supply->Country(), fixture::Germany);
}

// The try records' own checks, applied as a received line would be.
TEST_F(MoveExecution, TryRecordsCheckTheMoveAgain) {
  TUnit* corps = Corps();
  const TSmallPoint next = Strip(kLand, 1).back();
  const auto TryLandMove = [&](bool overran) {
    TRL_TLM tlm;
    tlm.ToColumn = next.x;
    tlm.ToRow = next.y;
    tlm.FromColumn = kLand.x;
    tlm.FromRow = kLand.y;
    tlm.Overran = overran;
    tlm.Path = {next};
    tlm.PathCount = 1;
    tlm.Units = {{static_cast<std::uint16_t>(corps->ID), 1, 0}};
    tlm.UnitCount = 1;
    MakeGRLRecord(session(), tlm, TGRLTransaction::New, true);
    return session().control.TryMoveSucceeded;
  };
  // An overrun of a hex that holds no enemy fails, and moves nothing.
  EXPECT_FALSE(TryLandMove(true));
  EXPECT_EQ(GetUnitLocation(*corps).Column, kLand.x);
  // A plain move holds and is carried out by the move record it builds.
  EXPECT_TRUE(TryLandMove(false));
  EXPECT_EQ(GetUnitLocation(*corps).Column, next.x);
  EXPECT_EQ(session().GRL().Record<TRL_UMov>().Units[0].Byte1, 1);

  // Outside the land combat declaration an attack always holds.
  TRL_TLA tla;
  tla.Hex = next;
  tla.Units = {{static_cast<std::uint16_t>(corps->ID), 0, 0}};
  tla.UnitCount = 1;
  MakeGRLRecord(session(), tla, TGRLTransaction::New, false);
  EXPECT_TRUE(session().control.TryMoveSucceeded);
  EXPECT_EQ(session().GRL().Record<TRL_LAAd>().Units[0].UNum, corps->ID);
}

TEST_F(MoveExecution, PlacingTheLastUnitOfTheSetUpTrayClosesIt) {
  game().BypassPhase(TPhase::pPartisan);
  TUnit* first = Corps();
  TUnit* second = Corps();
  session().view.setupFormExists = true;
  TSetupGroups& groups = SetupGroups(session());
  groups.SetupStackTable.push_back(std::make_unique<TSetupStack>(TSetupLocation{}, 1));
  for (TUnit* u : {first, second}) {
    u->SetSetupGroupIndex(1);
    groups.SetupStackTable[0]->TUnitStack::Add(u);
  }
  groups.SetupForm = std::make_unique<TSetupForm>(session());
  TSetupForm& tray = *groups.SetupForm;
  tray.Groups = {"Anywhere"};
  tray.GroupsItemIndex = 0;
  tray.Visible = true;
  const auto inHand = [&](TUnit* u) {
    PickUp({u});
    tray.TrayUnitsInHand.Add(u);
    tray.SetupStackMoving = true;
  };
  const TSmallPoint to = Strip(kLand, 1).back();
  inHand(first);
  MoveTo(session(), {to.x, to.y});
  EXPECT_EQ(GetUnitLocation(*first).Column, to.x);
  EXPECT_EQ(groups.SetupStackTable[0]->Count(), 1);
  EXPECT_EQ(first->SetupStatus(), 7);
  EXPECT_FALSE(tray.SetupStackMoving);
  EXPECT_TRUE(tray.Visible);
  inHand(second);
  MoveTo(session(), {to.x, to.y});
  EXPECT_TRUE(groups.SetupStackTable.empty());
  EXPECT_TRUE(tray.Groups.empty());
  EXPECT_FALSE(tray.Visible);
}

}  // namespace move_execution_test
}  // namespace veltrana
