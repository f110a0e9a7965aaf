// Supporting a declared land combat by moving a stack onto its hex: naval
// units bombarding the shore (315) and an HQ supporting the attack (559) or
// the defence (560), the records' effects, and the same combat on two
// computers. The stack world's sea area 3 has its Axis boxes 0 to 4 in
// row 61; the combat is on kOtherLand.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../units/relations_fixture.h"
#include "units/combat_support_record_effects.h"
#include "game/land_combat.h"
#include "game/krov_game.h"
#include "movement/move_execution.h"
#include "units/moving_stack.h"
#include "game/supply_recompute.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/record_log_file.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_land_combat.h"
#include "support/game_fixture.h"
#include "support/land_combats.h"
#include "support/logged_lines.h"
#include "support/temp_folder.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;

// Sections 0 to 4 give columns 38 to 42, so AxisBox(4), where these tests put their ships, is
// column 42 of row 61.
constexpr TSmallPoint AxisBox(int Section) {
  return {static_cast<std::int16_t>(38 + Section), 61};
}

std::string Id(const TUnit* U) {
  return std::to_string(U->ID);
}

// A declared combat with its land factors as its units would give them.
TLandCombatHex& CombatOn(Session& session, TSmallPoint Hex, double Attacker, double Defender) {
  // The combat is declared first and its factors are then overwritten, so a test sets the land
  // strength it needs without placing land units for it.
  TLandCombatHex& combat = DeclareLandCombat(session, Hex);
  combat.Attacker = Attacker;
  combat.Defender = Defender;
  return combat;
}

// Runs the moves on one computer with its record log kept in a file. A test picks units up, drops
// them through MoveTo and then compares the combat, the units and the lines logged. The Axis is
// the phasing side, so its drops support the attack or the defence by the phase alone.
class CombatSupportTest : public RelationsWorldTest {
 protected:
  // The file name and RecordLogOn are set before OpenRecordLog, and the sides are taken before
  // that, so the log opens on a game that is ready to play.
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TakeSides();
    GermanyActsForThePhasingAxis();
    session().GRL().RecordLogFileName = folder.Str() + "/RecordLog.CSV";
    session().GRL().RecordLogOn = true;
    OpenRecordLog(session());
  }
  // The log is closed here because the folder holding it is a member, destroyed only after
  // TearDown has run.
  void TearDown() override { CloseRecordLog(session()); }

  TMovingStack& moving() { return *stacks().MovingStack; }
  // Closing the log gets every line into the file before it is read, and opening it again lets the
  // test go on recording. Earlier lines stay in the file, so tests compare counts or index from a
  // count taken before.
  std::vector<std::string> logged() {
    CloseRecordLog(session());
    std::vector<std::string> lines = LoggedLinesWithoutNumbers(session());
    OpenRecordLog(session());
    return lines;
  }
  // The kind and transaction number of each line logged.
  std::vector<std::pair<std::string, std::string>> loggedTransactions() {
    CloseRecordLog(session());
    std::ifstream in(session().GRL().RecordLogFileName, std::ios::binary);
    std::vector<std::pair<std::string, std::string>> kinds;
    for (std::string line; std::getline(in, line);) {
      // A line begins with its kind, its entry number and its transaction number. "559,12,7,0"
      // gives the pair "559" and "7": the entry between the first two commas is skipped.
      const std::size_t kind = line.find(',');
      const std::size_t entry = line.find(',', kind + 1);
      kinds.emplace_back(line.substr(0, kind),
                         line.substr(entry + 1, line.find(',', entry + 1) - entry - 1));
    }
    OpenRecordLog(session());
    return kinds;
  }

  // Each call makes a new cruiser in the last Axis box, so ships made in one test share a hex and
  // can be picked up together.
  TNavalUnit* Bombarder(std::uint8_t Bombardment) {
    TNavalUnit* ship = Ship(utCruiser);
    ship->SetBombardment(Bombardment);
    Place(*ship, AxisBox(4));
    return ship;
  }
  // The units picked up where the first one is, the stack pointed at To.
  void PickUp(const std::vector<TUnit*>& Units, TSmallPoint To) {
    // The pick-up point is read while the first unit still stands in its hex, before any unit
    // enters the moving stack. Units must not be empty, and all of them should stand where the
    // first one does.
    moving().PickUpPoint = MapLocationFullForSide(TSides::sdAxis, Units.front()->Hex());
    for (TUnit* u : Units) u->MoveToMovingStack(false);
    moving().NewLocation = MapLocationFull(To);
  }
  // The whole support goes through this call: MoveTo chooses between bombardment and HQ support by
  // the phase, asks the question if there is one, makes the record and puts the units back.
  void DropOn(TSmallPoint To) { MoveTo(session(), {To.x, To.y}); }

  TempFolder folder;
};

// --- Shore bombardment -------------------------------------------------------------------

TEST_F(CombatSupportTest, TheBombardmentQuestionComesOnlyWhenTheWeakestShipStillOverCommits) {
  struct Case {
    const char* what;
    TPhase phase;
    double land;       // the bombarding side's land factors
    double supported;  // its shore bombardment so far
    std::vector<std::uint8_t> ships;
    bool asked;
  };
  // The question depends on the total without the weakest ship. With 5 land factors, ships of 4
  // and 3 make 7, but 4 without the weakest, so nothing is asked; ships of 6 and 2 still leave 6,
  // so it is. With 3 already added and one ship of 4, the figure left is 3: within 5 land factors,
  // over 2.
  const Case cases[] = {
      {"within the land factors", TPhase::pShoreBombardmentA, 9, 0, {4, 3}, false},
      {"over, but not by the weakest ship", TPhase::pShoreBombardmentA, 5, 0, {4, 3}, false},
      {"over even without the weakest ship", TPhase::pShoreBombardmentA, 5, 0, {6, 2}, true},
      {"the earlier bombardment counts", TPhase::pShoreBombardmentA, 5, 3, {4}, false},
      {"and can tip it", TPhase::pShoreBombardmentA, 2, 3, {4}, true},
      {"the defence reads its own side", TPhase::pShoreBombardmentD, 2, 0, {6, 2}, true},
      {"defence within its factors", TPhase::pShoreBombardmentD, 8, 0, {6, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case declares its combat on the same hex, so the one before has to go, along with the
    // support it collected.
    session().landCombats->Clear();
    SetPhase(c.phase);
    const bool attack = c.phase == TPhase::pShoreBombardmentA;
    // The other side gets 99 factors, far above any total here, so a check that read the wrong
    // side would never ask and the cases expecting a question would fail.
    TLandCombatHex& combat =
        CombatOn(session(), kOtherLand, attack ? c.land : 99, attack ? 99 : c.land);
    (attack ? combat.AShoreSupport : combat.DShoreSupport) = c.supported;
    std::vector<TUnit*> ships;
    for (std::uint8_t b : c.ships) ships.push_back(Bombarder(b));
    PickUp(ships, kOtherLand);
    // Cleared for each case, so the count below holds only the questions of this drop.
    messages().questionTexts.clear();
    // The scripted answer is no: the bombardment is not cancelled, which is why asked and unasked
    // cases share the checks at the end of the loop.
    if (c.asked) messages().ExpectYesNo("move.shore_bombardment_exceeds", false);
    DropOn(kOtherLand);
    if (c.asked) {
      ASSERT_EQ(messages().questionTexts.size(), 1u);
      EXPECT_EQ(
          messages().questionTexts[0],
          std::string("The shore bombardment factors will exceed the combat factors of the ") +
              (attack ? "attacking" : "defending") + " land units.  Cancel the shore bombardment?");
    } else {
      EXPECT_TRUE(messages().questionTexts.empty());
    }
    // Not cancelled: the bombardment is recorded and the ships are back.
    double total = c.supported;
    // Every ship counts in full, the weakest too: it is left out only when deciding whether to
    // ask. In the third case the support becomes 8, above the 5 land factors.
    for (std::uint8_t b : c.ships) total += b;
    EXPECT_DOUBLE_EQ(attack ? combat.AShoreSupport : combat.DShoreSupport, total);
    EXPECT_EQ(moving().Count(), 0);
    // The ships end in the box they came from, but disrupted, which marks the bombardment as made.
    // A cancelled one leaves them undisrupted.
    for (TUnit* u : ships) {
      EXPECT_EQ(u->Hex(), AxisBox(4));
      EXPECT_TRUE(u->Disrupted());
    }
  }
}

// Ships of 4 and 2 against 1 land factor leave 4 without the weakest, so the question comes, and
// this time the answer is yes. The cancel has to act before the record is made, since nothing may
// be logged or added.
TEST_F(CombatSupportTest, ACancelledBombardmentPutsTheShipsBackUnrecorded) {
  SetPhase(TPhase::pShoreBombardmentA);
  TLandCombatHex& combat = CombatOn(session(), kOtherLand, 1, 4);
  TNavalUnit* ship = Bombarder(4);
  PickUp({ship, Bombarder(2)}, kOtherLand);
  messages().ExpectYesNo("move.shore_bombardment_exceeds", true);
  DropOn(kOtherLand);
  EXPECT_TRUE(logged().empty());
  EXPECT_EQ(combat.AShoreSupport, 0);
  EXPECT_EQ(moving().Count(), 0);
  EXPECT_FALSE(moving().Moving());
  EXPECT_EQ(ship->Hex(), AxisBox(4));
  EXPECT_FALSE(ship->Disrupted());
}

// The offensive bombarders join the attack's units; each is saved for the
// undo with the bombarded hex and disrupted.
TEST_F(CombatSupportTest, TheBombardmentRecordNamesEveryShipAndTheyJoinTheAttack) {
  // With 20 land factors the 7 points of the two ships stay well within the limit, so the drop
  // goes straight to the record without a question.
  SetPhase(TPhase::pShoreBombardmentA);
  TLandCombatHex& combat = CombatOn(session(), kOtherLand, 20, 4);
  TNavalUnit* a = Bombarder(3);
  TNavalUnit* b = Bombarder(4);
  PickUp({a, b}, kOtherLand);
  DropOn(kOtherLand);
  const std::vector<std::string> lines = logged();
  ASSERT_EQ(lines.size(), 1u);
  // After the hex comes the number of ships, and the list between the bars repeats it before
  // giving three fields for each ship. Both ships travel in one line, in the order they were
  // picked up.
  EXPECT_EQ(lines[0], "315,0,21,55,2,|2," + Id(a) + ",0,0," + Id(b) + ",0,0|");
  EXPECT_DOUBLE_EQ(combat.AShoreSupport, 7);
  EXPECT_TRUE(combat.AllAttUnits.UnitInStack(a));
  EXPECT_TRUE(combat.AllAttUnits.UnitInStack(b));
  // The bombarders are entered in AllAttUnits only. CombatHexUnits stays empty, so code that walks
  // that list does not meet them.
  EXPECT_EQ(combat.CombatHexUnits.Count(), 0);
  // The undo data keeps the state from before the bombardment, so UDisrupted is false although the
  // ship is disrupted by now. Its location is the combat's hex and not the ship's own box, which
  // ties the ship to the combat it supported.
  for (TNavalUnit* ship : {a, b}) {
    ASSERT_NE(ship->UndoData, nullptr);
    EXPECT_EQ(ship->UndoData->UUL.Column, kOtherLand.x);
    EXPECT_EQ(ship->UndoData->UUL.Row, kOtherLand.y);
    EXPECT_EQ(ship->UndoData->UStraitsUsed, -1);
    EXPECT_FALSE(ship->UndoData->UDisrupted);
  }
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text,
            "7 shore bombardment points have been added to the land combat in hex (21, 55).");
}

// A bombardment taken back takes off exactly what it added, so bombarding
// and taking it back again and again leaves the support as it was.
TEST_F(CombatSupportTest, BombardingAndTakingItBackThreeTimesLeavesTheSupportExact) {
  for (TPhase phase : {TPhase::pShoreBombardmentA, TPhase::pShoreBombardmentD}) {
    SCOPED_TRACE(static_cast<int>(phase));
    session().landCombats->Clear();
    SetPhase(phase);
    TLandCombatHex& combat = CombatOn(session(), kOtherLand, 20, 20);
    const bool attack = phase == TPhase::pShoreBombardmentA;
    // A reference to the field of the side under test, so one set of checks serves both phases and
    // sees each change at once.
    double& support = attack ? combat.AShoreSupport : combat.DShoreSupport;
    // 0.3 has no exact binary form: adding 3 and subtracting 3 again in doubles gives
    // 0.2999999999999998. The exact comparison after the undo would therefore fail if the support
    // were kept by plain double arithmetic.
    support = 0.3;
    // One ship serves all three rounds. That works because the undo clears both its disruption and
    // its undo data, leaving it ready to be picked up again.
    TNavalUnit* ship = Bombarder(3);
    for (int round = 0; round < 3; ++round) {
      PickUp({ship}, kOtherLand);
      DropOn(kOtherLand);
      ASSERT_NE(ship->UndoData, nullptr);
      EXPECT_GT(support, 0.3);
      ship->Undo();
      EXPECT_EQ(support, 0.3);
      EXPECT_FALSE(combat.AllAttUnits.UnitInStack(ship));
      EXPECT_FALSE(ship->Disrupted());
      EXPECT_EQ(ship->UndoData, nullptr);
    }
  }
}

// The 3 points go on top of the 0.5 already there, on the defending side only. The ship is not
// listed in AllAttUnits, which takes bombarders in the attack's phase alone.
TEST_F(CombatSupportTest, TheDefendersBombardmentStaysOutOfTheAttack) {
  SetPhase(TPhase::pShoreBombardmentD);
  TLandCombatHex& combat = CombatOn(session(), kOtherLand, 4, 20);
  combat.DShoreSupport = 0.5;
  TNavalUnit* ship = Bombarder(3);
  PickUp({ship}, kOtherLand);
  DropOn(kOtherLand);
  EXPECT_DOUBLE_EQ(combat.DShoreSupport, 3.5);
  EXPECT_EQ(combat.AShoreSupport, 0);
  EXPECT_EQ(combat.AllAttUnits.Count(), 0);
}

// --- HQ support --------------------------------------------------------------------------

TEST_F(CombatSupportTest, AnHQSupportsTheAttackOrTheDefenceByPhase) {
  struct Case {
    TPhase phase;
    const char* kind;
    // A pointer to member picks the field the phase should fill, so the same check reads HQA for
    // 559 and HQD for 560.
    TLandUnit* TLandCombatHex::*side;
  };
  for (const Case& c : {Case{TPhase::pHQSupportA, "559", &TLandCombatHex::HQA},
                        Case{TPhase::pHQSupportD, "560", &TLandCombatHex::HQD}}) {
    SCOPED_TRACE(c.kind);
    session().landCombats->Clear();
    SetPhase(c.phase);
    // Two combats: the list is sorted by hex and the record names the
    // supported one by its place.
    CombatOn(session(), kOtherLand, 4, 4);
    // Declared second but sorted first, this combat has index 0. A record that counted in order of
    // declaration would name the other one.
    TLandCombatHex& supported = CombatOn(session(), kLand, 4, 4);
    ASSERT_EQ(session().landCombats->GetItem(0), &supported);
    TLandUnit* hq = Land(fixture::Germany, utInfantryHQ);
    Place(*hq, kOtherLand);
    PickUp({hq}, kLand);
    // Counted after the pick-up, so the two lines found below come from the drop alone; lines from
    // the earlier case are still in the file.
    const std::size_t before = loggedTransactions().size();
    DropOn(kLand);
    const auto lines = loggedTransactions();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before].first, c.kind);
    EXPECT_EQ(lines[before + 1].first, "584");
    // The undo save has a transaction of its own.
    EXPECT_NE(lines[before].second, lines[before + 1].second);
    // The last field is the combat's place in the sorted list, 0 for kLand, and the one before it
    // is the HQ's ID.
    EXPECT_EQ(logged()[before], std::string(c.kind) + ",0," + Id(hq) + ",0");
    EXPECT_EQ(supported.*c.side, hq);
    EXPECT_FALSE(hq->Selectable());
    // Back where it was, the move done.
    EXPECT_EQ(hq->Hex(), kOtherLand);
    EXPECT_EQ(moving().Count(), 0);
    EXPECT_FALSE(moving().Moving());
  }
}

// One side of a combat takes one HQ. The refusal leaves the first HQ in place and adds no line,
// and the second HQ stays in the moving stack, unlike units whose combat has gone, which are put
// back.
TEST_F(CombatSupportTest, ASecondHQForTheSameSideIsRefusedWithoutARecord) {
  SetPhase(TPhase::pHQSupportA);
  TLandCombatHex& combat = CombatOn(session(), kOtherLand, 4, 4);
  TLandUnit* first = Land(fixture::Germany, utInfantryHQ);
  TLandUnit* second = Land(fixture::Germany, utArmorHQ);
  for (TLandUnit* hq : {first, second}) Place(*hq, kLand);
  PickUp({first}, kOtherLand);
  DropOn(kOtherLand);
  ASSERT_EQ(combat.HQA, first);
  const std::size_t before = logged().size();
  PickUp({second}, kOtherLand);
  DropOn(kOtherLand);
  EXPECT_EQ(logged().size(), before);
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text,
            "Another player has already provided HQ support to the hex.");
  EXPECT_EQ(combat.HQA, first);
  // Still in hand for another hex.
  EXPECT_EQ(moving().Count(), 1);
  EXPECT_TRUE(moving().Moving());
  // Moving stays true because the HQ is still in hand, while StackMoving is false because the
  // refused drop has ended.
  EXPECT_FALSE(moving().StackMoving());
}

// --- A support without a combat ---------------------------------------------------------

// The combat went while the stack was in hand: the support is refused with
// a trace line, nothing is recorded and the units go back.
TEST_F(CombatSupportTest, ASupportForAHexWithoutCombatIsRefusedBeforeAnyRecord) {
  struct Case {
    TPhase phase;
    const char* traced;
  };
  for (const Case& c : {Case{TPhase::pShoreBombardmentA, "the shore bombardment is refused"},
                        Case{TPhase::pShoreBombardmentD, "the shore bombardment is refused"},
                        Case{TPhase::pHQSupportA, "the HQ support is refused"},
                        Case{TPhase::pHQSupportD, "the HQ support is refused"}}) {
    SCOPED_TRACE(c.traced);
    SetPhase(c.phase);
    // No combat is declared in this test, so each drop meets an empty hex. The phase decides which
    // kind of unit is needed to reach the refusal.
    const bool naval =
        c.phase == TPhase::pShoreBombardmentA || c.phase == TPhase::pShoreBombardmentD;
    // The cast gives both branches a common type, since a naval and a land unit pointer do not
    // convert to each other. Bombarder places its ship itself; the HQ is placed on the next line.
    TUnit* unit = naval ? static_cast<TUnit*>(Bombarder(9)) : Land(fixture::Germany, utInfantryHQ);
    if (!naval) Place(*unit, kLand);
    const TSmallPoint from = unit->Hex();
    PickUp({unit}, kOtherLand);
    DropOn(kOtherLand);
    // The log is not cleared between cases, so an empty file here also means that none of the
    // cases before wrote a line.
    EXPECT_TRUE(logged().empty());
    EXPECT_TRUE(trace().Has("[TMovingStack.MoveTo]: no land combat in hex [21, 55]; " +
                            std::string(c.traced)));
    EXPECT_EQ(unit->Hex(), from);
    EXPECT_EQ(moving().Count(), 0);
    EXPECT_FALSE(moving().StackMoving());
  }
}

// --- The effects on a received line ------------------------------------------------------

TEST_F(CombatSupportTest, ASupportLineNamingNoCombatOrAWrongUnitChangesNothing) {
  // The records are applied directly, as if read from a line, so the checks made when a player
  // drops a stack do not run. The effects themselves must refuse a bad line and leave the combat
  // and units untouched.
  SetPhase(TPhase::pShoreBombardmentA);
  TLandCombatHex& combat = CombatOn(session(), kOtherLand, 4, 4);
  TNavalUnit* ship = Bombarder(3);
  TLandUnit* hq = Land(fixture::Germany, utInfantryHQ);
  Place(*hq, kLand);
  {
    TRL_LASB r;
    r.Hex = kLand;
    r.Units = {{static_cast<std::uint16_t>(ship->ID), 0, 0}};
    r.UnitCount = 1;
    ApplyLASB(session(), r);
    EXPECT_TRUE(trace().Has("[ApplyShoreBombardment]: no land combat in hex [21, 54]"));
  }
  {
    // A land unit among the ships: none of them bombards.
    TRL_LASB r;
    r.Hex = kOtherLand;
    // The valid ship comes first on purpose: every unit has to be checked before any is applied,
    // or the ship would already be disrupted and counted when the HQ is found.
    r.Units = {{static_cast<std::uint16_t>(ship->ID), 0, 0},
               {static_cast<std::uint16_t>(hq->ID), 0, 0}};
    r.UnitCount = 2;
    ApplyLASB(session(), r);
    EXPECT_TRUE(trace().Has("is not a naval unit; the bombardment is refused"));
  }
  EXPECT_EQ(combat.AShoreSupport, 0);
  EXPECT_EQ(combat.AllAttUnits.Count(), 0);
  EXPECT_FALSE(ship->Disrupted());
  EXPECT_EQ(ship->UndoData, nullptr);
  {
    TRL_HQAtA r;
    r.UNum = static_cast<std::uint16_t>(hq->ID);
    // The only combat has index 0, so 1 is the first index past the end of the list.
    r.CombatIndex = 1;
    ApplyHQAtA(session(), r);
    EXPECT_TRUE(trace().Has("[UseGRL]: HQAt names no land combat 1"));
    // Now the index is right and the unit is wrong, so the refusal can only come from the unit's
    // type.
    r.UNum = static_cast<std::uint16_t>(ship->ID);
    r.CombatIndex = 0;
    ApplyHQAtA(session(), r);
    EXPECT_TRUE(trace().Has("which is not a land unit"));
  }
  EXPECT_EQ(combat.HQA, nullptr);
}

// --- Two computers -----------------------------------------------------------------------

constexpr std::uint8_t kInternetMode = 2;

// Builds the same world on two computers and connects them. A test drops units on the first one
// only; Settle then delivers the records, and equal digests show that both applied them alike.
class CombatSupportOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      BuildTwoPlayerGame(*c, kInternetMode, c == &net.a ? 0 : 1);
      // Each computer fills a fresh unit table in the same order, so a unit has the same ID on
      // both. The records name units by ID and depend on this.
      c->session.gameUnits = std::make_unique<TUnitTable>();
      BuildStackWorld(c->session);
      c->session.Game()->BypassPhase(TPhase::pShoreBombardmentA);
      c->session.Game()->FPhasingSide = TSides::sdAxis;
      c->session.Game()->FNonPhasingSide = TSides::sdAllied;
      // Forest halves the bombardment.
      c->session.map->SetTerrain(kOtherLand.x, kOtherLand.y, TTerrainTypes::teForest);
      CombatOn(c->session, kOtherLand, 20, 6);
      for (std::uint8_t bombardment : {3, 4}) {
        auto* ship = new TNavalUnit("Cruiser", fixture::Germany, utCruiser, 1940);
        ship->SetBombardment(bombardment);
        ship->MoveInto({TUnitPlacement::upOnMap, AxisBox(4).x, AxisBox(4).y, TTurn::tJanFeb},
                       false);
        // The IDs are gathered from the first computer only; a second pass would list each ship
        // twice.
        if (c == &net.a) ids.push_back(static_cast<std::uint16_t>(ship->ID));
      }
      auto* hq = new TLandUnit("HQ", false, fixture::Germany, utInfantryHQ, 1940);
      hq->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
      hqId = static_cast<std::uint16_t>(hq->ID);
      // A game under way has its supply worked out.
      DetermineSupply(c->session);
    }
    net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
    net.GoOnline();
    // Equal digests at the start mean that a difference found later comes from the support and not
    // from the setup.
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }

  // The units picked up on the first computer and dropped on the combat.
  void DropOnTheCombat(TSmallPoint From, const std::vector<std::uint16_t>& Units) {
    // Only the first computer's session is in scope here. The second learns of the drop from the
    // records alone.
    SessionScope scope(net.a.session);
    TMovingStack& moving = *UnitStacks(net.a.session).MovingStack;
    moving.PickUpPoint = MapLocationFullForSide(TSides::sdAxis, From);
    for (std::uint16_t id : Units) net.a.session.gameUnits->GetItem(id)->MoveToMovingStack(false);
    moving.NewLocation = MapLocationFull(kOtherLand);
    MoveTo(net.a.session, {kOtherLand.x, kOtherLand.y});
  }

  TwoComputers net;
  std::vector<std::uint16_t> ids;
  std::uint16_t hqId = 0;
};

TEST_F(CombatSupportOnTwoComputers, TheBombardmentIsAddedAlikeOnBoth) {
  const std::size_t sentBefore = net.a.transport().sent.size();
  DropOnTheCombat(AxisBox(4), ids);
  // The bombardment sends a single record. The ships' undo data is checked on both computers
  // below, so each makes it while applying 315, with no 584 sent.
  EXPECT_EQ(SentKinds(net.a, sentBefore), (std::vector<std::string>{"315"}));
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "the bombarding computer" : "the other computer");
    const TLandCombatHex& combat = *c->session.landCombats->FindCombat(kOtherLand);
    // 1.5 and 2 in the forest, kept in ten-thousandths.
    EXPECT_DOUBLE_EQ(combat.AShoreSupport, 3.5);
    EXPECT_EQ(combat.AllAttUnits.Count(), 2);
    for (std::uint16_t id : ids) {
      const TUnit& ship = *c->session.gameUnits->GetItem(id);
      EXPECT_TRUE(ship.Disrupted());
      EXPECT_TRUE(combat.AllAttUnits.UnitInStack(&ship));
      ASSERT_NE(ship.UndoData, nullptr);
      EXPECT_EQ(ship.UndoData->UUL.Column, kOtherLand.x);
    }
    ASSERT_FALSE(c->messages().Shown().empty());
    EXPECT_EQ(c->messages().Shown().back().text,
              "3.5 shore bombardment points have been added to the land combat in hex (21, 55).");
  }
  // Picking ships up at sea and putting them back asks for no production
  // computation: the flag is the game's, and the other computer never saw
  // the pick-up.
  EXPECT_FALSE(net.a.session.Game()->Political.NeedsProductionCompute);
  // Put back one by one from the last, the ships stand in their sea area's
  // list in the other order on the bombarding computer; the same ships.
  SessionScope scope(net.a.session);
  TUnitStack& seaA = *UnitStacks(net.a.session).SeaAreaStack(kSeaArea);
  const TUnitStack& seaB = *UnitStacks(net.b.session).SeaAreaStack(kSeaArea);
  ASSERT_EQ(seaA.Count(), seaB.Count());
  // Taking each ship out and adding it at the end, in the second computer's order, leaves the
  // first list in that order. From B, A with the target A, B: moving A changes nothing, then
  // moving B gives A, B. The ships are looked up by ID because each session has its own objects.
  for (std::int32_t i = 0; i < seaB.Count(); ++i) {
    TUnit* ship = net.a.session.gameUnits->GetItem(seaB.GetItem(i)->ID);
    ASSERT_TRUE(seaA.DeleteUnit(ship));
    seaA.Add(ship);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

TEST_F(CombatSupportOnTwoComputers, TheSupportingHQIsTheCombatsOnBoth) {
  // The fixture left both games in the shore bombardment phase. Both are switched by hand, before
  // anything is sent, so the second computer applies the record in the same phase.
  for (Computer* c : {&net.a, &net.b}) c->session.Game()->BypassPhase(TPhase::pHQSupportA);
  const std::size_t sentBefore = net.a.transport().sent.size();
  DropOnTheCombat(kLand, {hqId});
  // Unlike a bombardment, HQ support sends its undo save as a record of its own, after the
  // support.
  EXPECT_EQ(SentKinds(net.a, sentBefore), (std::vector<std::string>{"559", "584"}));
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "the supporting computer" : "the other computer");
    const TUnit* hq = c->session.gameUnits->GetItem(hqId);
    // The combat must point to the HQ object of its own session, so the unit is looked up again
    // for each computer.
    EXPECT_EQ(c->session.landCombats->FindCombat(kOtherLand)->HQA, hq);
    EXPECT_EQ(hq->Hex(), kLand);
    EXPECT_NE(hq->UndoData, nullptr);
  }
  // The digests can be compared directly here: a single unit was picked up and put back, so no
  // list needs reordering first.
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace
}  // namespace veltrana::testing
