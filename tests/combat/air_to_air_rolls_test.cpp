// The rolls of an air-to-air round: what a roll gives (one table of cases:
// values, bonus, dice, the weakening shift, the pilot's fate by place), and
// on one computer, the master: the defender's roll destroying the
// attacker's front unit while the attacker still fires with its earlier
// value, the choice of the unit hit (a click among several, the master's
// record with one), a flying bomb aborted and destroyed instead, an air
// transport's load, the arrangement of the lines, and the decisions to stay
// or abort after a round.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "combat/air_to_air_decisions.h"
#include "combat/air_to_air_rolls.h"
#include "combat/air_to_air_step.h"
#include "game/deciders.h"
#include "air_fliers.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_combat.h"

namespace veltrana::testing {
namespace air_to_air_rolls_test {

using enum TUnitType;

TAirUnit* Flier(TUnitType Type, TCountryID Country, TSmallPoint At, std::uint8_t AirAir) {
  return AirFlier(Type, Country, At, AirAir);
}

// A dice total that gives the code (and, for AX and DX, the pilot code) in
// the column of a differential; 0 when the column has none.
int TotalFor(int Differential, std::uint8_t Code, int Pilot = -1) {
  const std::uint8_t column = AirToAirColumn(Differential, 0);
  for (int total = 2; total <= 20; ++total) {
    const TA2AResult cell = AirToAirResultsTable(column, total);
    if (cell.Result == Code && (Pilot < 0 || cell.Pilot == Pilot)) return total;
  }
  return 0;
}

// The highest differential whose column holds an AX with that pilot code.
int DifferentialWithPilot(int Pilot) {
  for (int d = 8; d >= -9; --d) {
    if (TotalFor(d, 0, Pilot) != 0) return d;
  }
  return 99;
}

// --- What a roll gives ------------------------------------------------------------------------

struct RollCase {
  const char* name;
  int differential;  // roller's value less the opponent's
  int bonus;
  std::uint8_t rolledCode;  // the table's code for the total used
  int rolledPilot;          // its pilot code (-1: any)
  bool attackerRolls, night, aTwin, dTwin, aNight, dNight;
  bool pilots;
  TA2APilotPlace place;
  std::uint8_t code;  // after the shift
  bool pilotSurvives;
};

TEST(AirToAirRollCases, TheTableTheShiftAndThePilotGiveTheResult) {
  const TA2APilotPlace land{false, false, false, true, TSides::sdAllied};
  const TA2APilotPlace rollersLand{false, false, false, true, TSides::sdAxis};
  const TA2APilotPlace noPower{false, false, false, false, TSides::sdNone};
  const TA2APilotPlace openSea{true, false, false, false, TSides::sdNone};
  const TA2APilotPlace seaWithShip{true, true, false, false, TSides::sdNone};
  const TA2APilotPlace seaWithPort{true, false, true, false, TSides::sdNone};
  // The Axis rolls in every case: the side fired upon is the Allies'.
  const RollCase cases[] = {
      {"plain", 0, 0, 1, -1, false, false, false, false, false, false, false, land, 1, true},
      {"bonus shifts the column", -3, 3, 0, -1, true, false, false, false, false, false, false, land, 0, true},
      {"twin defender's DX is AA", 0, 0, 1, -1, false, false, false, true, false, false, false, land, 2, true},
      {"twin defender's DC stays DC", 0, 0, 6, -1, false, false, false, true, false, false, false, land, 6, true},
      {"twin attacker, defender rolls", 0, 0, 1, -1, false, false, true, false, false, false, false, land, 1, true},
      {"twin attacker's AC is DC", 0, 0, 5, -1, true, false, true, false, false, false, false, land, 6, true},
      {"twin counts by day only", 0, 0, 0, -1, true, true, true, false, true, false, false, land, 0, true},
      {"night without night fighter", 0, 0, 0, -1, true, true, false, false, false, true, false, land, 1, true},
      {"night defender without", 0, 0, 3, -1, false, true, false, false, true, false, false, land, 4, true},
      {"PS over land", 8, 0, 0, 0, true, false, false, false, false, false, true, land, 0, true},
      {"PS at sea with an own ship", 8, 0, 0, 0, true, false, false, false, false, false, true, seaWithShip, 0, true},
      {"PS at sea with an own port", 8, 0, 0, 0, true, false, false, false, false, false, true, seaWithPort, 0, true},
      {"PS at sea with neither", 8, 0, 0, 0, true, false, false, false, false, false, true, openSea, 0, false},
      {"PF over own land", 8, 0, 0, 1, true, false, false, false, false, false, true, land, 0, true},
      {"PF over the roller's land", 8, 0, 0, 1, true, false, false, false, false, false, true, rollersLand, 0, false},
      {"PF over land of no power", 8, 0, 0, 1, true, false, false, false, false, false, true, noPower, 0, false},
      {"PF at sea", 8, 0, 0, 1, true, false, false, false, false, false, true, seaWithShip, 0, false},
      {"PX", 8, 0, 0, 2, true, false, false, false, false, false, true, land, 0, false},
      {"without Pilots every pilot lives", 8, 0, 0, 2, true, false, false, false, false, false, false, openSea, 0, true},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int differential = c.rolledPilot >= 0 ? DifferentialWithPilot(c.rolledPilot) : c.differential;
    const int total = TotalFor(differential + c.bonus, c.rolledCode, c.rolledPilot);
    ASSERT_NE(total, 0) << "no such cell in the table";
    TA2ARollInput in;
    in.RollerValue = 4 + differential;
    in.OpponentValue = 4;
    in.Bonus = c.bonus;
    in.Total = total;
    in.Weakened = A2ARollWeakened(c.attackerRolls, c.night, c.aTwin, c.dTwin, c.aNight, c.dNight);
    in.Pilots = c.pilots;
    in.Place = c.place;
    in.RollingSide = TSides::sdAxis;
    const TA2ARollOutcome out = ResolveA2ARoll(in);
    EXPECT_EQ(out.Result.Result, c.code);
    EXPECT_EQ(out.Displayed, c.code);
    EXPECT_EQ(out.PilotSurvives, c.pilotSurvives);
  }
  TA2ARollInput none;
  none.NoAttack = true;
  none.Total = 15;
  const TA2ARollOutcome out = ResolveA2ARoll(none);
  EXPECT_EQ(out.Displayed, 8) << "no attack";
  EXPECT_EQ(out.Result, NoAttackResult);
  EXPECT_EQ(ResultCodeText(8, false, true), "No Att.");
  EXPECT_EQ(ResultCodeText(4, false, true), "None");
  EXPECT_EQ(ResultCodeText(1, true, false), "DX PX");
  EXPECT_EQ(ResultCodeText(1, false, false), "DX");
}

// --- One computer -------------------------------------------------------------------------------

class AirToAirRollsTest : public ImpulseTest {
 protected:
  void SetUp() override { Prepare(0); }
  void Prepare(std::uint8_t Mode) {
    Build(Mode);
    session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::NightMissions)] = true;
    game().BypassPhase(TPhase::pStrategicBombardment);
    game().FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAirAir);
    session().countries->SetRankedCountries();
    session().view.options.PickDice = true;
  }
  TAirToAirStep& step() { return *session().airToAir; }
  TAirCombatData& combat() { return *step().CurrAirCombat(); }
  // The step starts; its timer runs until it waits for a player.
  void Start() {
    ASSERT_TRUE(StartAirToAirStep(session()));
    Run();
  }
  void Run() {
    for (int i = 0; i < 50 && session().airToAir && step().TimerOn; ++i) {
      AirToAirControlStep(session());
    }
  }
  // The next roll's total.
  void Dice(int Total) { messages().ExpectNumber("dice.number", Total); }
  // The fields of the logged lines of a kind, each line's fields from By on.
  std::vector<std::vector<std::string>> Lines(const std::string& Kind) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : LoggedLinesWithoutNumbers(session())) {
      std::vector<std::string> fields;
      std::stringstream in(line);
      for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
      if (!fields.empty() && fields[0] == Kind) out.push_back(fields);
    }
    return out;
  }
  // The kinds logged after the first line of kind From.
  std::vector<std::string> KindsAfter(const std::string& From) {
    const std::vector<std::string> all = kinds();
    const auto at = std::find(all.begin(), all.end(), From);
    return at == all.end() ? std::vector<std::string>{} : std::vector<std::string>(at + 1, all.end());
  }
};

// The British defender rolls first and its AX destroys the German front
// fighter; the Germans still fire with the value taken before that loss.
TEST_F(AirToAirRollsTest, TheDefendersAxDestroysAnAttackerWhichStillRollsWithItsEarlierValue) {
  TAirUnit* g5 = Flier(utFighter, fixture::Germany, kLand, 5);
  Flier(utFighter, fixture::Germany, kLand, 3);
  Flier(utFighter, fixture::UnitedKingdom, kLand, 4);
  Start();
  ASSERT_EQ(step().ArrangeUnitsSeqIndex, 1) << "the Germans arrange their two fighters";
  DecisionButtonClick(session());
  ASSERT_EQ(step().SubSubPhase, TA2ASubSubPhase::sspRollDef);
  Dice(TotalFor(-1, 0));
  Dice(TotalFor(1, 4));
  Run();
  EXPECT_TRUE(g5->Destroyed());
  EXPECT_EQ(Count("140"), 1) << "the Allies rolled";
  EXPECT_EQ(Count("151"), 1) << "one unit to choose: the master names it";
  EXPECT_EQ(Count("143"), 1);
  EXPECT_EQ(combat().AFighter->Count(), 1);
  ASSERT_EQ(step().AffectedUnits.size(), 1u);
  EXPECT_EQ(step().AffectedUnits[0].Text, "Destroyed");
  // The second request carries the Germans' value of the first.
  const auto requests = Lines("138");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1][7], requests[0][8]) << "the Germans' value, taken at the first request";
  EXPECT_EQ(requests[1][8], requests[0][7]);
  EXPECT_EQ(Count("139"), 1);
  EXPECT_EQ(step().SubSubPhase, TA2ASubSubPhase::sspAttAbortStay);
}

// An AC of the British against three German bombers waits for the roller's
// click; against a single bomber the master names it at once.
TEST_F(AirToAirRollsTest, AClearingResultWaitsForTheClickAmongSeveralBombersAndNotForOne) {
  Flier(utFighter, fixture::Germany, kLand, 3);
  std::vector<TAirUnit*> bombers;
  for (int i = 0; i < 3; ++i) bombers.push_back(Flier(utLandAir, fixture::Germany, kLand, 1));
  Flier(utFighter, fixture::UnitedKingdom, kLand, 3);
  Start();
  DecisionButtonClick(session());  // the German order
  Dice(TotalFor(0, 5));
  Run();
  EXPECT_EQ(Count("151"), 0) << "waiting for the click";
  EXPECT_TRUE(step().ChoosingUnit);
  EXPECT_EQ(step().Candidates.size(), 3u);
  EXPECT_EQ(step().LPrompt, "Click on any Axis bomber to clear it through.");
  LeadPFPictureClick(session());
  EXPECT_EQ(Count("151"), 0) << "a fighter is not a bomber to clear";
  // A line naming the fighter anyway, as no correct peer sends it, changes nothing.
  TRL_ACIU wrong;
  wrong.State = 5;
  wrong.UNum = static_cast<std::uint16_t>(combat().AFighter->FrontUnit()->ID);
  MakeGRLRecord(session(), wrong, TGRLTransaction::New, true);
  EXPECT_TRUE(step().ChoosingUnit);
  EXPECT_TRUE(step().AffectedUnits.empty());
  EXPECT_EQ(Count("141"), 0);
  EXPECT_EQ(combat().AFighter->Count(), 1);
  ViewerClick(session(), TA2AViewer::vrAB, 1);
  ABombersClick(session());
  EXPECT_EQ(Count("151"), 2);
  EXPECT_EQ(Count("141"), 1) << "AC";
  EXPECT_EQ(combat().ABomber->Count(), 2);
  ASSERT_EQ(step().AffectedUnits.size(), 1u);
  EXPECT_EQ(step().AffectedUnits[0].Text, "Cleared");
  EXPECT_EQ(step().ResultLines.back(), "Unit selected was: Plane.");
  EXPECT_EQ(step().SubSubPhase, TA2ASubSubPhase::ssp1stDisposition);
}

TEST_F(AirToAirRollsTest, AClearingResultAgainstOneBomberIsNamedByTheMaster) {
  Flier(utFighter, fixture::Germany, kLand, 3);
  TAirUnit* bomber = Flier(utLandAir, fixture::Germany, kLand, 1);
  Flier(utFighter, fixture::UnitedKingdom, kLand, 3);
  Dice(TotalFor(0, 5));
  Dice(TotalFor(0, 4));
  Start();
  EXPECT_EQ(Count("133"), 0) << "no line of two: no arrangement";
  EXPECT_EQ(Count("151"), 1);
  EXPECT_EQ(Count("141"), 1);
  EXPECT_FALSE(combat().ABomber->UnitInStack(bomber));
}

// A flying bomb that an AA would abort is destroyed instead (143).
TEST_F(AirToAirRollsTest, AFlyingBombHitByAnAbortIsDestroyed) {
  Option(TOptionalRule::FlyingBombs, true);
  Flier(utFighter, fixture::Germany, kLand, 3);
  TAirUnit* bomb = Flier(utLandAir, fixture::Germany, kLand, 1);
  bomb->SetFlyingBomb(TFlyingBomb::afbombWhite);
  Flier(utFighter, fixture::UnitedKingdom, kLand, 3);
  Dice(TotalFor(0, 2));
  Start();
  ASSERT_TRUE(step().ChoosingUnit);
  EXPECT_EQ(step().LPrompt, "Click on the Axis front fighter or bomber  (LARGE image) to abort that unit.");
  Dice(TotalFor(0, 4));
  LeadPBPictureClick(session());
  Run();
  EXPECT_EQ(Count("143"), 1);
  EXPECT_EQ(Count("146"), 0);
  EXPECT_TRUE(bomb->Destroyed());
}

// A destroyed air transport takes its lone load with it; a load on two
// transports stays while the other one flies.
TEST_F(AirToAirRollsTest, ADestroyedTransportTakesItsLoneLoadButNotAShared) {
  TAirUnit* alone = Flier(utAirTransport, fixture::Germany, kLand, 0);
  TAirUnit* first = Flier(utAirTransport, fixture::Germany, kLand, 0);
  TAirUnit* second = Flier(utAirTransport, fixture::Germany, kLand, 0);
  auto* para = new TLandUnit("Para", false, fixture::Germany, utParatroop, 1940);
  auto* shared = new TLandUnit("Shared", false, fixture::Germany, utParatroop, 1940);
  for (TUnit* cargo : {static_cast<TUnit*>(para), static_cast<TUnit*>(shared)}) Place(*cargo, kLand);
  alone->SetTransType(TTransType::trtyIng1);
  alone->SetTransLink(1, para);
  para->SetTransType(TTransType::trtyBy1);
  para->SetTransLink(1, alone);
  for (TAirUnit* t : {first, second}) {
    t->SetTransType(TTransType::trtyIng1);
    t->SetTransLink(1, shared);
  }
  shared->SetTransType(TTransType::trtyBy2);
  shared->SetTransLink(1, first);
  shared->SetTransLink(2, second);
  Flier(utFighter, fixture::UnitedKingdom, kLand, 4);
  Start();
  for (TAirUnit* t : {alone, first}) {
    TRL_ACAX record;
    record.Side = static_cast<std::uint8_t>(TSides::sdAxis);
    record.UNum = static_cast<std::uint16_t>(t->ID);
    MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  }
  EXPECT_TRUE(alone->Destroyed());
  EXPECT_TRUE(para->Destroyed());
  EXPECT_TRUE(first->Destroyed());
  EXPECT_FALSE(shared->Destroyed()) << "its other transport still flies";
  EXPECT_TRUE(step().A2ADestroyStack.UnitInStack(para));
}

// A carrier's temporary plane is never destroyed or sent home itself: shot
// down, its carrier goes to repair; aborted, it is deleted and, outside
// naval combat, its carrier is disorganised.
class AirToAirTempCarrierPlane : public AirToAirRollsTest {
 protected:
  void SetUp() override {
    AirToAirRollsTest::SetUp();
    carrier = Ship(utCarrier, fixture::Germany, kLand);
    plane = Flier(utCarrierAir, fixture::Germany, kLand, 3);
    plane->SetTransType(TTransType::trtyBy1);
    plane->SetTransLink(1, carrier);
    ASSERT_TRUE(plane->IsTempCarrierPlane());
    ASSERT_EQ(plane->ParentCarrier(), carrier);
    Flier(utFighter, fixture::UnitedKingdom, kLand, 3);
    // Both rolls miss; the results come as records below.
    Dice(TotalFor(0, 4));
    Dice(TotalFor(0, 4));
    Start();
  }
  TNavalUnit* carrier = nullptr;
  TAirUnit* plane = nullptr;
};

TEST_F(AirToAirTempCarrierPlane, ShotDownItSendsItsCarrierToRepair) {
  TRL_ACAX record;
  record.Side = static_cast<std::uint8_t>(TSides::sdAxis);
  record.UNum = static_cast<std::uint16_t>(plane->ID);
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  EXPECT_EQ(Count("211"), 1);
  EXPECT_EQ(carrier->UnitPlace(), TUnitPlacement::upRepair);
  EXPECT_FALSE(step().A2ADestroyStack.UnitInStack(plane));
  EXPECT_FALSE(plane->Destroyed());
}

TEST_F(AirToAirTempCarrierPlane, AbortedItIsDeletedAndItsCarrierDisorganised) {
  TRL_ACAA record;
  record.Side = static_cast<std::uint8_t>(TSides::sdAxis);
  record.UNum = static_cast<std::uint16_t>(plane->ID);
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  EXPECT_EQ(Count("211"), 0);
  EXPECT_EQ(plane->UnitPlace(), TUnitPlacement::upRemoved);
  EXPECT_FALSE(UnitStacks(session()).ReturnToBaseStack.UnitInStack(plane));
  EXPECT_TRUE(carrier->Disrupted());
  EXPECT_TRUE(carrier->OnMap);
}

// --- Arrangement ----------------------------------------------------------------------------------

// In hot seat play the Axis arranges first, then the Allies on the same
// computer; each side's order goes in one transaction, then the rolls start.
class AirToAirHotSeatTest : public AirToAirRollsTest {
 protected:
  void SetUp() override { Prepare(1); }
};

TEST_F(AirToAirHotSeatTest, TheAxisArrangesThenTheAlliesEachInOneTransaction) {
  Flier(utFighter, fixture::Germany, kLand, 5);
  Flier(utFighter, fixture::Germany, kLand, 3);
  TAirUnit* b4 = Flier(utFighter, fixture::UnitedKingdom, kLand, 4);
  TAirUnit* b2 = Flier(utFighter, fixture::UnitedKingdom, kLand, 2);
  Start();
  ASSERT_EQ(step().ArrangeUnitsSeqIndex, 1);
  EXPECT_EQ(step().DecisionButtonCaption, "Axis Ready");
  DecisionButtonClick(session());
  ASSERT_EQ(step().ArrangeUnitsSeqIndex, 2) << "the Allies arrange next";
  EXPECT_EQ(step().DecisionButtonCaption, "Allies Ready");
  EXPECT_EQ(combat().DFighter->FrontUnit(), b4);
  // b2 moves to the front of the defending line (its start).
  ViewerClick(session(), TA2AViewer::vrDF, 1);
  EXPECT_TRUE(MoveSelectedUnit(session(), true));
  EXPECT_FALSE(MoveSelectedUnit(session(), true)) << "already at the front";
  EXPECT_EQ(combat().DFighter->FrontUnit(), b4) << "the order is the player's own until sent";
  DecisionButtonClick(session());
  EXPECT_EQ(KindsAfter("132"),
            (std::vector<std::string>{"133", "134", "134", "136", "133", "134", "134", "136"}));
  EXPECT_EQ(combat().DFighter->FrontUnit(), b2);
  EXPECT_EQ(step().SubSubPhase, TA2ASubSubPhase::sspRollDef);
  // Each side's records share one transaction.
  std::ifstream in(session().GRL().RecordLogFileName, std::ios::binary);
  std::vector<std::string> transactions;
  for (std::string line; std::getline(in, line);) {
    std::stringstream fields(line);
    std::string kind, entry, trans;
    std::getline(fields, kind, ',');
    std::getline(fields, entry, ',');
    std::getline(fields, trans, ',');
    if (kind == "134" || kind == "136") transactions.push_back(trans);
  }
  ASSERT_EQ(transactions.size(), 6u);
  EXPECT_EQ(transactions[0], transactions[2]);
  EXPECT_EQ(transactions[3], transactions[5]);
  EXPECT_NE(transactions[0], transactions[3]);
}

// With no line of two the rolls start at once; a side of one fighter and
// one bomber sends no place, only that it is done.
TEST_F(AirToAirRollsTest, WithoutALineOfTwoTheRollsStartAtOnceAndAnOrderOfSinglesIsOnlyDone) {
  Flier(utFighter, fixture::Germany, kLand, 5);
  Flier(utLandAir, fixture::Germany, kLand, 1);
  Flier(utFighter, fixture::UnitedKingdom, kLand, 4);
  Flier(utLandAir, fixture::UnitedKingdom, kLand, 1);
  ASSERT_TRUE(StartAirToAirStep(session()));
  AirToAirControlStep(session());
  EXPECT_EQ(KindsAfter("132"), (std::vector<std::string>{}));
  EXPECT_EQ(step().SubSubPhase, TA2ASubSubPhase::sspRollDef);
  step().AlliedArrangementSent = false;
  SendArrangement(session(), TSides::sdAllied);
  EXPECT_EQ(KindsAfter("132"), (std::vector<std::string>{"136"}));
}

// --- Abort or stay -----------------------------------------------------------------------------

class AirToAirDecisionsTest : public AirToAirRollsTest {
 protected:
  // A round in which neither roll hits: the attacker decides next.
  void StartWithARoundWithoutHits() {
    Dice(TotalFor(0, 4));
    Dice(TotalFor(0, 4));
    Start();
    ASSERT_EQ(step().SubSubPhase, TA2ASubSubPhase::sspAttAbortStay);
    ASSERT_TRUE(step().AbortStayButtons);
    EXPECT_EQ(step().LPrompt, "Choose to voluntarily abort or stay for another combat round.");
  }
};

TEST_F(AirToAirDecisionsTest, BothStayingStartTheNextRoundWithoutArrangement) {
  Flier(utFighter, fixture::Germany, kLand, 4);
  Flier(utFighter, fixture::UnitedKingdom, kLand, 4);
  StartWithARoundWithoutHits();
  A2AStayButtonClick(session());
  EXPECT_EQ(step().SubSubPhase, TA2ASubSubPhase::sspDefAbortStay);
  A2AStayButtonClick(session());
  const auto rounds = Lines("129");
  ASSERT_EQ(rounds.size(), 2u);
  EXPECT_EQ(rounds[1].back(), "2");
  EXPECT_EQ(step().A2ACombatRound, 2);
  EXPECT_EQ(Count("132"), 1) << "no new arrangement";
  EXPECT_EQ(step().SubSubPhase, TA2ASubSubPhase::sspRollDef);
}

// The Germans abort and the British stay: each German aircraft aborts (212)
// and flies back to base; when it is back the British bomber facing no
// fighter is cleared through (137) and the combat ends once (131).
TEST_F(AirToAirDecisionsTest, AnAbortingAttackerReturnsToBaseThenTheCombatEndsOnce) {
  TAirUnit* german = Flier(utFighter, fixture::Germany, kLand, 4);
  Flier(utFighter, fixture::UnitedKingdom, kLand, 4);
  Flier(utLandAir, fixture::UnitedKingdom, kLand, 1);
  StartWithARoundWithoutHits();
  A2AAbortButtonClick(session());
  A2AStayButtonClick(session());
  EXPECT_EQ(Count("153"), 1);
  EXPECT_EQ(Count("154"), 1);
  EXPECT_EQ(Count("212"), 1);
  EXPECT_TRUE(german->Aborting());
  EXPECT_TRUE(stacks().ReturnToBaseStack.UnitInStack(german));
  ASSERT_TRUE(game().DigressionInProgress);
  EXPECT_EQ(Count("131"), 0);
  MajorPowerDone(session());
  EXPECT_EQ(Count("137"), 1);
  EXPECT_EQ(Count("131"), 1);
  const std::vector<std::string> after = KindsAfter("154");
  EXPECT_LT(std::find(after.begin(), after.end(), "137"), std::find(after.begin(), after.end(), "131"));
}

// An aborting side's temporary carrier plane is deleted, not sent home,
// alike on every computer inside the decision: nothing of it is recorded.
TEST_F(AirToAirDecisionsTest, AnAbortingSidesTemporaryCarrierPlaneIsDeleted) {
  TNavalUnit* carrier = Ship(utCarrier, fixture::Germany, kLand);
  TAirUnit* plane = Flier(utCarrierAir, fixture::Germany, kLand, 4);
  plane->SetTransType(TTransType::trtyBy1);
  plane->SetTransLink(1, carrier);
  ASSERT_TRUE(plane->IsTempCarrierPlane());
  Flier(utFighter, fixture::UnitedKingdom, kLand, 4);
  StartWithARoundWithoutHits();
  A2AAbortButtonClick(session());
  A2AStayButtonClick(session());
  EXPECT_EQ(Count("87"), 0);
  EXPECT_EQ(Count("38"), 0);
  EXPECT_EQ(Count("212"), 0);
  EXPECT_EQ(plane->UnitPlace(), TUnitPlacement::upRemoved);
  EXPECT_FALSE(stacks().ReturnToBaseStack.UnitInStack(plane));
  EXPECT_TRUE(carrier->OnMap);
}

}  // namespace air_to_air_rolls_test
}  // namespace veltrana::testing
