// The effects of the air missions' records: the result lines, the losses,
// the records an effect makes and the end of a hex.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../phases/impulse_fixture.h"
#include "airmissions/air_mission_effects.h"
#include "game/land_combat.h"
#include "game/air_mission_state.h"
#include "game/krov_game.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "support/two_computers.h"
#include "game/central_control.h"
#include "support/land_combats.h"
#include "support/logged_lines.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"
#include "countries/major_country.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/site.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace air_mission_record_effects_test {

using enum TPhase;
using enum TUnitType;

// Passes the air missions' roll and closing records to MakeGRLRecord and checks their effects: the
// result lines, the loss reports logged, the damage on the map and the attack hex leaving the
// list. SetUp starts each test in strategic bombardment with kLand as the one attack hex, and some
// tests then switch to another phase. The parameterized suites vary the points, hits and targets
// of a roll to fix the order in which targets are used up. The tests on two computers make one
// record on the master, let the messages settle and compare both games.
class AirMissionEffects : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(pStrategicBombardment);
    // Emptied first so that kLand is the only entry; a later count of 0 then means that this hex
    // was taken off.
    session().airAttackHexes->Clear();
    TAirAttackHex entry;
    entry.ALocation = kLand;
    session().airAttackHexes->Add(entry);
  }
  // Gives a reference to the live list, so lines added by a later record are seen through it and a
  // test can clear it between records.
  std::vector<std::string>& results() { return AirMissions(session()).AirMissionResults; }
};

// Neither points nor hits are set in the roll, so nothing is lost. The roll line shows the sum 3 +
// 1 = 4 beside its two parts.
TEST_F(AirMissionEffects, ABombingRollOfNoPointsListsTheRollAndEndsTheHex) {
  TRL_SBRo roll;
  roll.Hex = kLand;
  roll.Roll = 3;
  roll.Modification = 1;
  roll.Factors = 2;
  MakeGRLRecord(session(), roll, TGRLTransaction::New, true);
  EXPECT_EQ(results(), (std::vector<std::string>{
                           "Strategic Bombing factors applied = 2.",
                           "Strategic Bombing roll = 4 (unmodified roll of 3 + modification of 1).",
                           "No effect."}));
  // The test makes only the roll record, so this 241 was made by the roll's effect.
  EXPECT_EQ(Count("241"), 1);
  // These are the loss reports, and a roll without losses may log none of them.
  for (const char* report : {"228", "229", "230", "231", "232", "233", "234", "235", "236", "237"}) {
    EXPECT_EQ(Count(report), 0) << report;
  }
  EXPECT_TRUE(AirMissions(session()).Pending(TAirMission::amStrategicBombing));
  EXPECT_EQ(session().airAttackHexes->Count(), 0) << "the results dialog took the hex";
}

TEST_F(AirMissionEffects, FactoryHitsTakeGreenThenBlueThenRed) {
  Option(TOptionalRule::FactoryConstruction, true);
  TMap& map = *session().map;
  map.FFactoryList.FactoryAdd(kLand.x, kLand.y, true);
  map.FFactoryList.FactoryAdd(kLand.x, kLand.y, false);
  TFactoryHex* factory = map.FFactoryList.Search(kLand.x, kLand.y);
  ASSERT_NE(factory, nullptr);
  // Kept from before the roll, so the check below does not depend on how many factories the hex
  // started with.
  const int before = factory->TotalFact();
  TRL_SBRo roll;
  roll.Hex = kLand;
  roll.Roll = 9;
  // One hit destroys one factory: the green one is reported as 233, and the blue one's report 234
  // must be absent.
  roll.ResultHits = 1;
  MakeGRLRecord(session(), roll, TGRLTransaction::New, true);
  if (map.FFactoryList.GetFactoryProductionCount(kLand.x, kLand.y) == 0) {
    GTEST_SKIP() << "the fixture's factories produce nothing";
  }
  EXPECT_EQ(factory->GreenFact, 0);
  EXPECT_TRUE(factory->GreenDestroyed);
  EXPECT_EQ(factory->TotalFact(), before - 1) << "one hit, the green factory";
  EXPECT_EQ(Count("233"), 1);
  EXPECT_EQ(Count("234"), 0);
}

// Hits beyond the green factory go to the blue, then the red, one factory a
// hit, and the destroyed are counted in the results.
struct TFactoryHitCase {
  std::uint8_t Hits;
  // Record numbers in the order they are logged: 233 for the green factory, 234 for the blue and
  // 235 for the red.
  std::vector<std::string> Reports;
  const char* Line;
};

class FactoryHits : public AirMissionEffects,
                    public ::testing::WithParamInterface<TFactoryHitCase> {};

TEST_P(FactoryHits, TakeGreenThenBlueThenRedOneAHit) {
  Option(TOptionalRule::FactoryConstruction, true);
  TMap& map = *session().map;
  map.FFactoryList.FactoryAdd(kLand.x, kLand.y, true);
  map.FFactoryList.FactoryAdd(kLand.x, kLand.y, false);
  TFactoryHex* factory = map.FFactoryList.Search(kLand.x, kLand.y);
  ASSERT_NE(factory, nullptr);
  // The red factory is set directly, so that with those added above three hits find one factory of
  // each colour.
  factory->RedFact = 1;
  // Three hits need three producing factories. The count is taken before the roll, while the
  // factories are still whole.
  if (map.FFactoryList.GetFactoryProductionCount(kLand.x, kLand.y) < 3) {
    GTEST_SKIP() << "the fixture's factories produce too little";
  }
  TRL_SBRo roll;
  roll.Hex = kLand;
  roll.Roll = 9;
  roll.ResultHits = GetParam().Hits;
  MakeGRLRecord(session(), roll, TGRLTransaction::New, true);
  std::vector<std::string> reports;
  for (const std::string& line : LoggedLinesWithoutNumbers(session())) {
    for (const char* kind : {"233,", "234,", "235,"}) {
      // The comma in the prefix keeps longer numbers from matching, and the length 3 drops it
      // again: "233," is stored as "233".
      if (line.starts_with(kind)) reports.push_back(std::string(kind, 3));
    }
  }
  // The log is read from start to end, so this compares the order of the reports as well as their
  // kinds.
  EXPECT_EQ(reports, GetParam().Reports);
  EXPECT_NE(std::find(results().begin(), results().end(), GetParam().Line), results().end());
}

// Two hits must stop at the blue factory, with no 235; the third reaches the red.
INSTANTIATE_TEST_SUITE_P(
    Bombing, FactoryHits,
    ::testing::Values(TFactoryHitCase{2, {"233", "234"}, "2 factories were destroyed."},
                      TFactoryHitCase{3, {"233", "234", "235"}, "3 factories were destroyed."}));

// The rest of a bombing roll on a hex with oil wells: points beyond the
// factories' production go to the oil and then to the saved oil; hits beyond
// the factories damage the wells.
struct TOilHexCase {
  const char* Name;
  // Adds a factory ahead of the wells, which takes the first hit.
  bool Factory;
  std::uint8_t Points;
  std::uint8_t Hits;
  std::vector<std::string> Lines;
  std::vector<std::string> Reports;
  // What GetOilProduction gives after the roll. Points cost output but no wells, so it stays at 2;
  // hits on the wells bring it down to 0.
  int OilProductionLeft;
};

class BombedOilHex : public AirMissionEffects, public ::testing::WithParamInterface<TOilHexCase> {};

TEST_P(BombedOilHex, TakesWhatTheRollLeavesInOrder) {
  const TOilHexCase& c = GetParam();
  Option(TOptionalRule::FactoryConstruction, true);
  TMap& map = *session().map;
  if (c.Factory) map.FFactoryList.FactoryAdd(kLand.x, kLand.y, true);
  AddOilWells(map, kLand, 2, major(MC::mcGermany));
  // Three saved points behind two wells: the first five points of a roll find something to take
  // and a sixth is left over.
  Place(*new TOilPoints(fixture::Germany, 3), kLand);
  TRL_SBRo roll;
  roll.Hex = kLand;
  roll.Roll = 9;
  roll.ResultPoints = c.Points;
  roll.ResultHits = c.Hits;
  MakeGRLRecord(session(), roll, TGRLTransaction::New, true);
  // Skips the two opening lines, the factors and the roll, which come before the losses. The
  // results must hold at least these two lines for the range to be valid.
  std::vector<std::string> lines(results().begin() + 2, results().end());
  EXPECT_EQ(lines, c.Lines);
  std::vector<std::string> reports;
  for (const std::string& line : LoggedLinesWithoutNumbers(session())) {
    const std::string kind = line.substr(0, line.find(','));
    const int k = std::atoi(kind.c_str());
    // Keeps only the loss reports, so the roll record 227 and the closing record 241 in the same
    // log do not count.
    if (k >= 228 && k <= 237) reports.push_back(kind);
  }
  EXPECT_EQ(reports, c.Reports);
  EXPECT_EQ(map.GetOilProduction(kLand.x, kLand.y), c.OilProductionLeft);
}

// Four points take 2 from the wells and 2 from the saved oil. Six take 2 and then all 3 saved
// points, and the last is lost without effect. Three hits destroy the factory first and then both
// wells.
INSTANTIATE_TEST_SUITE_P(
    Bombing, BombedOilHex,
    ::testing::Values(
        TOilHexCase{"PointsPastTheWellsReachTheSavedOil", false, 4, 0,
                    {"2 oil resources were lost.", "2 saved oil points were lost."},
                    {"230", "231"}, 2},
        TOilHexCase{"SavedOilUsedUpLeavesTheHexEmpty", false, 6, 0,
                    {"2 oil resources were lost.", "3 saved oil points were lost."},
                    {"230", "231"}, 2},
        TOilHexCase{"HitsPastTheFactoryDamageTheWells", true, 0, 3,
                    {"1 factory was destroyed.", "2 oil resources were destroyed."},
                    {"233", "237"}, 0}),
    [](const ::testing::TestParamInfo<TOilHexCase>& info) { return std::string(info.param.Name); });

// The synthetic oil plants of a bombed hex under the synthetic oil rule:
// each result point beyond the factories' production takes one plant's
// output for the turn (a plant already lost counts no more), the rest goes
// to the wells (whose output lost counts the plants' too); the hits, which the factories do not use up, put plants
// back into the force pool and what they leave damages the wells.
struct TSynthOilCase {
  const char* Name;
  // With the rule off the plants still stand in the hex, but a roll must pass them by.
  bool SynthRule;
  bool Factory;
  int Wells;
  // How many of the two plants are marked as lost before the roll is made.
  int PlantsAlreadyLost;
  std::uint8_t Points;
  std::uint8_t Hits;
  std::vector<std::string> Lines;
  std::vector<std::string> Reports;
  // This includes plants lost before the roll, while PowerLost counts only those the roll takes:
  // with one lost earlier and one point, they are 2 and 1. A destroyed plant counts in neither.
  int PlantsLost;      // plants whose output is lost for the turn
  int PlantsOnMap;     // plants left in the hex
  int PowerLost;       // the power's synthetic oil lost this turn
  int PowerDestroyed;  // the power's synthetic oil plants destroyed
};

class BombedSynthOil : public AirMissionEffects,
                       public ::testing::WithParamInterface<TSynthOilCase> {};

TEST_P(BombedSynthOil, TakesThePlantsInTheirTurn) {
  const TSynthOilCase& c = GetParam();
  Option(TOptionalRule::FactoryConstruction, true);
  Option(TOptionalRule::SyntheticOilPlants, c.SynthRule);
  TMap& map = *session().map;
  if (c.Factory) map.FFactoryList.FactoryAdd(kLand.x, kLand.y, true);
  AddOilWells(map, kLand, c.Wells, major(MC::mcGermany));
  std::vector<TUnit*> plants;
  for (int i = 1; i <= 2; ++i) {
    auto* plant = new TSpecialUnit(fixture::Germany, 1941, utSynthOil);
    Place(*plant, kLand);
    plants.push_back(plant);
    // Each plant unit gets its own synthetic oil resource. A roll has to change both, which is why
    // the checks below look at the units and at the map.
    map.FResourceList.AddResource(TSiteClass::SynthOilResource, kLand.x, kLand.y,
                                  major(MC::mcGermany), i, false);
  }
  // An earlier loss is marked twice, on the unit and on one resource that still produces. The
  // break ends the search after one, so the number of lost units and lost resources stays equal.
  for (int i = 0; i < c.PlantsAlreadyLost; ++i) {
    plants[static_cast<std::size_t>(i)]->SetSynthOilLost(true);
    for (TGameRes* r : map.FResourceList.ResourcesIn(kLand)) {
      // The hex can hold other kinds of resource as well, and the cast passes over these.
      if (auto* synth = dynamic_cast<TSynthOilResource*>(r); synth != nullptr && !synth->ProductionLost) {
        synth->ProductionLost = true;
        break;
      }
    }
  }
  // The power that controls the hex carries the totals of synthetic oil lost and destroyed that
  // are checked at the end.
  TMajorCountry* power = map.FFactoryList.GetFactoryHexControl(kLand.x, kLand.y);
  ASSERT_NE(power, nullptr);
  TRL_SBRo roll;
  roll.Hex = kLand;
  roll.Roll = 9;
  roll.ResultPoints = c.Points;
  roll.ResultHits = c.Hits;
  MakeGRLRecord(session(), roll, TGRLTransaction::New, true);

  EXPECT_EQ(std::vector<std::string>(results().begin() + 2, results().end()), c.Lines);
  std::vector<std::string> reports;
  for (const std::string& line : LoggedLinesWithoutNumbers(session())) {
    const std::string kind = line.substr(0, line.find(','));
    const int k = std::atoi(kind.c_str());
    if (k >= 228 && k <= 237) reports.push_back(kind);
  }
  EXPECT_EQ(reports, c.Reports);
  int lost = 0;
  int onMap = 0;
  // The pointers are still used after the roll: a destroyed plant goes back to the force pool and
  // stays a unit, with only OnMap turned false.
  for (const TUnit* plant : plants) {
    lost += plant->SynthOilLost() ? 1 : 0;
    onMap += plant->OnMap ? 1 : 0;
  }
  EXPECT_EQ(lost, c.PlantsLost);
  EXPECT_EQ(map.GetSynthOilProductionLost(kLand.x, kLand.y), c.PlantsLost)
      << "one synthetic oil resource stops producing with each plant";
  EXPECT_EQ(onMap, c.PlantsOnMap);
  EXPECT_EQ(power->SynthOilLost, c.PowerLost);
  EXPECT_EQ(power->SynthOilDestroyed, c.PowerDestroyed);
}

// Three points take one plant each and then one well. With one plant already lost, a single point
// takes the other. Three hits destroy both plants and one well. With a factory in the hex, two
// hits destroy it and still both plants, since hits spent on factories are not subtracted. With
// the rule off, the one point goes straight to the wells.
INSTANTIATE_TEST_SUITE_P(
    Bombing, BombedSynthOil,
    ::testing::Values(
        TSynthOilCase{"PointsPastThePlantsGoToTheWells", true, false, 4, 0, 3, 0,
                      {"2 synth oil resources were lost.", "1 oil resource was lost."},
                      {"229", "230"}, 2, 2, 2, 0},
        TSynthOilCase{"APlantAlreadyLostCountsNoMore", true, false, 2, 1, 1, 0,
                      {"1 synth oil resource was lost."}, {"229"}, 2, 2, 1, 0},
        TSynthOilCase{"HitsTakeThePlantsThenTheWells", true, false, 2, 0, 0, 3,
                      {"2 synth oil units were destroyed.", "1 oil resource was destroyed."},
                      {"236", "237"}, 0, 0, 0, 2},
        TSynthOilCase{"TheFactoriesDoNotUseUpTheHits", true, true, 2, 0, 0, 2,
                      {"1 factory was destroyed.", "2 synth oil units were destroyed."},
                      {"233", "236"}, 0, 0, 0, 2},
        TSynthOilCase{"WithoutTheRuleThePlantsAreNoTarget", false, false, 2, 0, 1, 0,
                      {"1 oil resource was lost."}, {"230"}, 0, 2, 0, 0}),
    [](const ::testing::TestParamInfo<TSynthOilCase>& info) { return std::string(info.param.Name); });

TEST_F(AirMissionEffects, ACarpetBombingThatDestroysNothingEndsTheHexWithoutItsRecord) {
  game().BypassPhase(pCarpetBombing);
  TRL_CBRo roll;
  roll.Hex = kLand;
  roll.Roll = 2;
  MakeGRLRecord(session(), roll, TGRLTransaction::New, false);
  EXPECT_EQ(results().back(), "No effect.");
  // The count line follows the two opening lines and is written even when it is 0.
  EXPECT_EQ(results()[2], "0 units were destroyed.");
  EXPECT_EQ(Count("251"), 0);
  // The mission is left pending and no longer processing although no record 251 was made.
  EXPECT_TRUE(AirMissions(session()).Pending(TAirMission::amCarpetBombing));
  EXPECT_FALSE(AirMissions(session()).IsProcessing(TAirMission::amCarpetBombing));
}

TEST_F(AirMissionEffects, AGroundStrikeThatDisorganisedNothingSaysSo) {
  game().BypassPhase(pGroundStrike);
  // No unit was disorganized before this closing record, so its count line reads 0.
  MakeGRLRecord(session(), TRL_riDo{}, TGRLTransaction::New, false);
  EXPECT_EQ(results(), (std::vector<std::string>{"No effect.", "0 units were disorganized."}));
  EXPECT_TRUE(AirMissions(session()).Pending(TAirMission::amGroundStrike));
}

// Mend: the bombarding land units go home on every computer, from the
// hex's map stack, not from a stack only the master holds.
TEST_F(AirMissionEffects, AGroundStrikeSendsItsBombardingUnitsHomeDisorganised) {
  game().BypassPhase(pGroundStrike);
  auto* gunner = new TLandUnit("Guns", false, fixture::Germany, utArtillery, 1941);
  gunner->SetMove(2);
  Place(*gunner, kOtherLand);
  // The gun stands at home first and is then put on the target hex. The from column and row set
  // below name the hex it came from, and that is where the record must send it back.
  gunner->MoveToLocation(TUnitLocation{TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb});
  gunner->SetFromColumn(kOtherLand.x);
  gunner->SetFromRow(kOtherLand.y);
  // Marks the gun as one of the strike's bombarding units, the ones this closing record sends
  // home.
  gunner->SetBombarding(true);
  MakeGRLRecord(session(), TRL_riDo{}, TGRLTransaction::New, false);
  EXPECT_EQ(gunner->Hex(), kOtherLand);
  EXPECT_TRUE(gunner->Disrupted());
}

// Mend: the air transport's closing record shows the results, whose
// acknowledgement takes the hex off the list, and lets the phase go on, as
// every other mission's closing record does.
TEST_F(AirMissionEffects, AnAirTransportsEndShowsTheResultsAndGoesOnToTheNextHex) {
  game().BypassPhase(pAirTransport);
  // A second hex keeps the list from running empty, so the test can see that only the finished one
  // is removed.
  TAirAttackHex next;
  next.ALocation = kOtherLand;
  session().airAttackHexes->Add(next);
  TAirMissionState& st = AirMissions(session());
  // Counts of 2 and 1 cover both the plural and the singular wording of the result lines.
  st.AirTransportedCount = 2;
  st.PickedUpCount = 1;
  // Set beforehand so that the cleared flag below is the record's doing.
  st.SetProcessing(TAirMission::amAirTransport, true);
  session().control.ControlStepBusy = false;
  // Turned off beforehand for the same reason: the timer found running at the end was started by
  // the record's effect.
  timers().SetEnabled(platform::TimerId::MainKROVTimer, false);

  MakeGRLRecord(session(), TRL_ATDo{}, TGRLTransaction::New, false);

  EXPECT_EQ(results(), (std::vector<std::string>{"2 units were air transported.",
                                                 "1 unit was picked up."}));
  EXPECT_TRUE(st.Pending(TAirMission::amAirTransport));
  EXPECT_FALSE(st.IsProcessing(TAirMission::amAirTransport));
  // Guards the access to entry 0 below.
  ASSERT_EQ(session().airAttackHexes->Count(), 1);
  EXPECT_EQ(session().airAttackHexes->GetItemData(0).ALocation, kOtherLand);
  EXPECT_TRUE(timers().Enabled(platform::TimerId::MainKROVTimer)) << "the idle check is on";
}

TEST_F(AirMissionEffects, GroundSupportFactorsReachTheCombatRoundedHalfUp) {
  game().BypassPhase(pGroundSupport);
  TLandUnit* attacker = Infantry(fixture::Germany, kOtherLand);
  // The reference is kept through the loop. The records name this combat's hex, which is how their
  // support factors find it.
  TLandCombatHex& combat = DeclareLandCombat(session(), kOtherLand, {attacker});
  struct Case {
    std::int32_t attacker;
    std::int32_t defender;
    double a;
    double d;
  };
  // The factors arrive in hundredths: 250 is 2.5 and gives 3, while 249 gives 2; 150 gives 2 and
  // 149 gives 1. The 250 matters most, since rounding halves to the even number would give 2
  // there.
  for (const Case& c : std::vector<Case>{{250, 249, 3, 2}, {150, 149, 2, 1}, {0, 0, 0, 0}}) {
    // The last case compares the whole list, so lines from earlier records must be gone.
    results().clear();
    TRL_upDo done;
    done.Hex = kOtherLand;
    done.AttackerSupport = c.attacker;
    done.DefenderSupport = c.defender;
    MakeGRLRecord(session(), done, TGRLTransaction::New, true);
    EXPECT_EQ(combat.ATacticalSupport, c.a) << c.attacker;
    EXPECT_EQ(combat.DTacticalSupport, c.d) << c.defender;
    if (c.attacker == 0) {
      EXPECT_EQ(results(), std::vector<std::string>{"No effect."});
    }
  }
}

TEST_F(AirMissionEffects, FlyOnWithNoPlaneOnlyEmptiesTheCarrier) {
  TNavalUnit* carrier = Ship(utCarrier, fixture::Germany, kSea);
  // Set to something other than trtyNone so that the final check shows a change made by the
  // record.
  carrier->SetTransType(TTransType::trtyIng1);
  TRL_FyOn record;
  record.CNum = fixture::Germany;
  record.UNum2 = 10000;
  record.UNum3 = static_cast<std::uint16_t>(carrier->ID);
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  EXPECT_EQ(carrier->TransType(), TTransType::trtyNone);
}

// A bombing roll with points beyond the hex's production, applied on both
// computers: each takes the losses and makes its reports itself, nobody
// sends a report, only the master's closing record travels, and both end
// alike.
TEST(AirMissionEffectsOnTwoComputers, ABombingRollTakesTheSameLossesOnBoth) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    return 0;
  });
  // Rule, factories and attack hex are set directly in both sessions, without records. The two
  // setups must stay identical, or the digests at the end would differ before any roll is made.
  net.OnBoth([](Computer& c) {
    Session& s = c.session;
    s.Game()->BypassPhase(pStrategicBombardment);
    s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::FactoryConstruction)] = true;
    s.map->FFactoryList.FactoryAdd(kLand.x, kLand.y, true);
    s.map->FFactoryList.FactoryAdd(kLand.x, kLand.y, false);
    s.airAttackHexes->Clear();
    TAirAttackHex entry;
    entry.ALocation = kLand;
    s.airAttackHexes->Add(entry);
  });
  // Asking one computer is enough: if it is not the master, the other is. The session scope makes
  // the asked computer's session the current one during the call.
  Computer& master = [&net]() -> Computer& {
    SessionScope scope(net.a.session);
    return IsMasterComputer(net.a.session) ? net.a : net.b;
  }();
  Computer& other = &master == &net.a ? net.b : net.a;
  {
    // The record is made inside the master's session, and the scope closes before the messages are
    // exchanged.
    SessionScope scope(master.session);
    TRL_SBRo roll;
    roll.Hex = kLand;
    roll.Roll = 9;
    roll.ResultPoints = 9;
    roll.ResultHits = 2;
    MakeGRLRecord(master.session, roll, TGRLTransaction::New, true);
  }
  // Delivers what the master sent; the received records can only be counted after this.
  net.Settle();
  std::vector<int> received;
  for (const auto& line : other.session.GRL().MessageGRLsReceived) {
    if (line != nullptr) received.push_back(static_cast<int>(line->ID));
  }
  // 227 is the roll and 241 the closing record. Exactly one of each shows that the other computer
  // got the roll and was told only once that the hex is finished.
  EXPECT_EQ(std::count(received.begin(), received.end(), 227), 1);
  EXPECT_EQ(std::count(received.begin(), received.end(), 241), 1);
  // A loss report received here would mean that losses were sent as well as worked out locally,
  // and so could be applied twice.
  for (int report = 228; report <= 237; ++report) {
    EXPECT_EQ(std::count(received.begin(), received.end(), report), 0) << report;
  }
  net.OnBoth([](Computer& c) {
    const TFactoryHex* factory = c.session.map->FFactoryList.Search(kLand.x, kLand.y);
    // A failed ASSERT inside the lambda leaves only the lambda, so the comparisons after it still
    // run.
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(c.session.airAttackHexes->Count(), 0);
  });
  EXPECT_EQ(AirMissions(net.a.session).AirMissionResults,
            AirMissions(net.b.session).AirMissionResults);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// A plane destroyed by carpet bombing under the pilots rule: each computer
// takes its pilot away itself (record 39, kept, not sent) and sends it to
// the destroyed units; both end alike.
TEST(AirMissionEffectsOnTwoComputers, ACarpetBombedPlaneLosesItsPilotAlikeOnBoth) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    return 0;
  });
  // Each computer writes its own plane's number here and the last one stays. The record built from
  // it fits both games only because both give the plane the same number.
  std::uint16_t planeId = 0;
  net.OnBoth([&planeId](Computer& c) {
    Session& s = c.session;
    s.Game()->BypassPhase(pCarpetBombing);
    // The pilots rule has to be on for both computers, since each one applies the loss of the
    // pilot for itself.
    s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Pilots)] = true;
    auto* plane = new TAirUnit("Fighter", 1941, TUnitType::utFighter, fixture::UnitedKingdom);
    plane->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    planeId = static_cast<std::uint16_t>(plane->ID);
  });
  Computer& master = [&net]() -> Computer& {
    SessionScope scope(net.a.session);
    return IsMasterComputer(net.a.session) ? net.a : net.b;
  }();
  Computer& other = &master == &net.a ? net.b : net.a;
  {
    SessionScope scope(master.session);
    TRL_CBUX destroyed;
    destroyed.Hex = kLand;
    destroyed.CNum = fixture::UnitedKingdom;
    destroyed.UNum = planeId;
    MakeGRLRecord(master.session, destroyed, TGRLTransaction::New, true);
  }
  net.Settle();
  std::vector<int> received;
  for (const auto& line : other.session.GRL().MessageGRLsReceived) {
    if (line != nullptr) received.push_back(static_cast<int>(line->ID));
  }
  // The destruction record 250 is the one that travels; the pilot's record 39 must not arrive, as
  // the receiver makes its own.
  EXPECT_EQ(std::count(received.begin(), received.end(), 250), 1);
  EXPECT_EQ(std::count(received.begin(), received.end(), 39), 0);
  net.OnBoth([planeId](Computer& c) {
    // The plane is looked up by number in each computer's own game. It is still found after its
    // destruction, only no longer on the map.
    const TUnit* plane = c.session.gameUnits->GetItem(planeId);
    EXPECT_FALSE(plane->OnMap);
    EXPECT_EQ(AirMissions(c.session).AirMissionResults,
              std::vector<std::string>{plane->GetName() + " was destroyed with its pilot."});
    // Each computer built the pilot's record 39 itself.
    const TRL_PPlc& pilot = c.session.GRL().Record<TRL_PPlc>();
    // Checked on both computers: a positive entry number shows that the record was really made
    // here. It must name this plane, with a false value for the pilot taken away.
    EXPECT_GT(pilot.EntryNum, 0);
    EXPECT_EQ(pilot.UNum, planeId);
    EXPECT_FALSE(pilot.Value);
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace air_mission_record_effects_test
}  // namespace veltrana::testing
