// The frame of the air-mission phases, shown with a member of its own in
// which nobody flies or whose rules the tests set: the subphase machine,
// who acts, the reach test, and the air attack hexes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "../phases/impulse_fixture.h"
#include "airmissions/air_mission_phase.h"
#include "airmissions/air_phase_cleanup.h"
#include "game/air_mission_state.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_state.h"
#include "game/scenario_data.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace air_mission_phase_test {

using enum TPhase;
using enum TUnitType;

using enum TAirSubPhase;

// A member whose mission nobody can fly unless a test says otherwise.
class TQuietMember : public TAirMissionPhase {
 public:
  using TAirMissionPhase::TAirMissionPhase;
  bool MayFly = true;

 protected:
  bool AnyUnitMayFly(Session&) override { return MayFly; }
  bool MissionCandidate(Session&, const TUnit&) override { return false; }
  void CollectTargetHexes(Session&, const TUnitStack&) override {}
  bool HasTargetIn(Session&, const TUnit&, TSmallPoint) override { return false; }
  bool TargetUnit(Session&, const TUnit&) override { return false; }
  TMajorCountrySet PatrolPowers(Session&, TSmallPoint) override { return 0; }
  bool MayPatrol(Session&, const TUnit&) override { return false; }
  bool MayEscort(Session&, const TUnit&) override { return false; }
  bool MayIntercept(Session&, const TUnit&) override { return false; }
  void AttackStep(Session&) override {}
};

TQuietMember& Install(Session& s, TPhase P) {
  auto member = std::make_unique<TQuietMember>(P);
  TQuietMember& installed = *member;
  s.Game()->ReplacePhaseObject(P, std::move(member));
  return installed;
}

class AirMissionFrame : public ImpulseTest {};

TEST_F(AirMissionFrame, EveryPhasingPowerPassedEndsTheStartWithoutTheCleanUp) {
  Build();
  for (MC mc : {MC::mcGermany, MC::mcItaly, MC::mcJapan}) major(mc)->Action_Choice = TMPAction::aPass;
  Install(session(), pStrategicBombardment);
  Enter(pStrategicBombardment);
  EXPECT_EQ(Count("164"), 0) << "no clean-up outside Internet play";
  EXPECT_TRUE(game().PhaseChanging);
  EXPECT_EQ(game().PendingPhase, pGroundStrike);
}

TEST_F(AirMissionFrame, ADoneWhereTheSubphaseEndsByItselfChangesNothing) {
  Build();
  TQuietMember& member = Install(session(), pStrategicBombardment);
  game().BypassPhase(pStrategicBombardment);
  for (TAirSubPhase sub : {AspAirAir, AspSurprise}) {
    game().FAirSubPhase = static_cast<std::uint8_t>(sub);
    const std::uint64_t before = StateDigest(session(), TDigestScope::SharedByComputers);
    member.TerminateMajorPower(MC::mcGermany);
    EXPECT_FALSE(game().SubPhaseChanging);
    EXPECT_EQ(Count("12"), 0);
    EXPECT_EQ(StateDigest(session(), TDigestScope::SharedByComputers), before);
  }
}

TEST_F(AirMissionFrame, TheReachTestFliesTheRangeAndHalvesItForInterceptors) {
  Build();
  for (int column = 54; column <= 62; ++column) {
    session().map->SetTerrain(column, 21, TTerrainTypes::teClear);
    session().map->SetHexCountryID(column, 21, fixture::Germany);
    session().map->SetHexControlID(column, 21, fixture::Germany);
  }
  TAirUnit* plane = Plane(utFighter, fixture::Germany, kLand);
  plane->SetRange(5);
  TQuietMember& member = Install(session(), pStrategicBombardment);
  game().BypassPhase(pStrategicBombardment);
  struct Case {
    int column;
    bool intercepting;
    bool reaches;
  };
  for (const Case& c : std::vector<Case>{{59, false, true},
                                         {60, false, false},
                                         {57, true, true},
                                         {58, true, false}}) {
    EXPECT_EQ(member.CanReachTarget(session(), *plane, {static_cast<std::int16_t>(c.column), 21},
                                    c.intercepting),
              c.reaches)
        << "column " << c.column << (c.intercepting ? " intercepting" : "");
  }
}

TEST_F(AirMissionFrame, MissionPowersFollowChinaAndLeaveItalyOutOfBarbarossa) {
  Build();
  const auto war = [this](MC A, MC B) {
    major(A)->SetRelations(major(B)->ID, TRelations::crWar);
    major(B)->SetRelations(major(A)->ID, TRelations::crWar);
  };
  war(MC::mcChina, MC::mcJapan);
  game().BypassPhase(pStrategicBombardment);
  struct Case {
    TScenarioType scenario;
    MC deciding;
    TMajorCountrySet expected;
  };
  const TScenarioType other = static_cast<TScenarioType>(static_cast<int>(TScenarioType::scBarbarossa) + 1);
  for (const Case& c : std::vector<Case>{
           {other, MC::mcChina, MajorSetOf(MC::mcChina, MC::mcUSSR)},
           {TScenarioType::scBarbarossa, MC::mcItaly, 0},
           {other, MC::mcItaly, MajorSetOf(MC::mcItaly)}}) {
    session().setup.scenario = c.scenario;
    game().NeedToDecideMajorPowers = MajorSetOf(c.deciding);
    AirMissions(session()).ClearMission();
    AddAirMissionCountries(session());
    EXPECT_EQ(AirMissions(session()).MissionMPs, c.expected)
        << "deciding " << static_cast<int>(c.deciding);
  }
}

TEST_F(AirMissionFrame, TheNightRuleMergesADayAndANightEntryOfOneHex) {
  Build();
  game().BypassPhase(pStrategicBombardment);
  TAirAttackHexes& hexes = *session().airAttackHexes;
  const auto fill = [&hexes] {
    hexes.Clear();
    for (TSmallPoint hex : {kLand, kOtherLand}) {
      for (TAirAttackTypes type : {TAirAttackTypes::aaDay, TAirAttackTypes::aaNight}) {
        TAirAttackHex entry;
        entry.ALocation = hex;
        entry.AType = type;
        hexes.Add(entry);
      }
    }
  };
  fill();
  Option(TOptionalRule::NightMissions, true);
  MergeDayNightAirAttackHexes(session());
  ASSERT_EQ(hexes.Count(), 2);
  for (std::int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(hexes.GetItemData(i).AType, TAirAttackTypes::aaDayNight);
  }
  EXPECT_EQ(hexes.GetItemData(0).ALocation, kLand);
  EXPECT_EQ(hexes.GetItemData(1).ALocation, kOtherLand);
  fill();
  Option(TOptionalRule::NightMissions, false);
  MergeDayNightAirAttackHexes(session());
  EXPECT_EQ(hexes.Count(), 4) << "no merging without the night rule";
}

// The end of a phase and the attack hexes walk the map column by column:
// damaged ships in port go to repair in that order, one at sea aborts; the
// hexes with a flying bomber come in the same order.
TEST_F(AirMissionFrame, ThePhasesWholeMapPassesGoColumnByColumn) {
  Build();
  game().BypassPhase(pStrategicBombardment);
  TNavalUnit* later = Ship(TUnitType::utCruiser, fixture::Germany, kOtherLand);
  TNavalUnit* first = Ship(TUnitType::utCruiser, fixture::Germany, kLand);
  TNavalUnit* atSea = Ship(TUnitType::utCruiser, fixture::Germany, kSea);
  TNavalUnit* sound = Ship(TUnitType::utCruiser, fixture::Germany, kLand);
  for (TNavalUnit* ship : {later, first, atSea}) ship->SetDamaged(true);

  EXPECT_TRUE(ProcessDamagedNavalUnits(session()));

  std::vector<std::string> repaired;
  for (const std::string& line : LoggedLinesWithoutNumbers(session())) {
    if (line.starts_with("211,")) repaired.push_back(line);
  }
  ASSERT_EQ(repaired.size(), 2u);
  EXPECT_NE(repaired[0].find("," + std::to_string(first->ID) + ","), std::string::npos);
  EXPECT_NE(repaired[1].find("," + std::to_string(later->ID) + ","), std::string::npos);
  EXPECT_TRUE(atSea->Aborting());
  EXPECT_FALSE(sound->Aborting());
  EXPECT_TRUE(sound->OnMap);

  for (TSmallPoint hex : {kOtherLand, kLand}) {
    auto* bomber = new TAirUnit("Bomber", 1941, TUnitType::utLandAir, fixture::Germany);
    Place(*bomber, hex);
    bomber->SetActiveUnit(true);
  }
  session().airAttackHexes->Clear();
  BuildAirAttackHexes(session());
  const TAirAttackHexes& hexes = *session().airAttackHexes;
  ASSERT_EQ(hexes.Count(), 2);
  EXPECT_EQ(hexes.GetItemData(0).ALocation, kLand);
  EXPECT_EQ(hexes.GetItemData(1).ALocation, kOtherLand);
}

// A damaged ship at sea joins the abort queue once: after its abort move it
// is still aborting and still at sea, and the end of the abort digression,
// which handles the damaged ships again, leaves it out of the queue (else
// the queue would be served without end).
TEST_F(AirMissionFrame, ADamagedShipThatAbortedIsNotQueuedAgain) {
  Build();
  game().BypassPhase(pStrategicBombardment);
  TNavalUnit* atSea = Ship(TUnitType::utCruiser, fixture::Germany, kSea);
  atSea->SetDamaged(true);
  TAbortingUnits& aborting = game().AbortingUnits;
  ProcessDamagedNavalUnits(session());
  ASSERT_EQ(aborting.NavalAbortQueue, std::vector<std::uint16_t>{static_cast<std::uint16_t>(atSea->ID)});
  EXPECT_EQ(atSea->QueueNumber(), 1);
  // Chosen and moved away (record 106 takes it out of the queue).
  aborting.NavalAbortQueue.clear();
  ProcessDamagedNavalUnits(session());
  EXPECT_TRUE(aborting.NavalAbortQueue.empty());
  EXPECT_TRUE(atSea->Aborting());
  EXPECT_EQ(aborting.AbortQueueCounter, 1);
}

// Anna (the Axis) bombs; nobody can reach a target, so nobody acts: the
// master walks the phase from combat air patrol to the flight and to its
// end, one record 12 for each step, and both computers end alike.
TEST(AirMissionFrameOnTwoComputers, WhereNobodyActsTheMasterWalksThePhaseToItsEnd) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    Install(c.session, pStrategicBombardment);
    return 0;
  });
  net.OnBoth([](Computer& c) {
    TKROVGame& game = *c.session.Game();
    game.BypassPhase(pNavalCombatD);
    game.SetPhase(pStrategicBombardment);
  });
  // Until both have left the phase.
  for (int step = 0; step < 12; ++step) {
    bool inPhase = false;
    for (Computer* c : {&net.a, &net.b}) {
      inPhase = inPhase || c->session.Game()->Phase() == pStrategicBombardment;
    }
    if (!inPhase) break;
    for (Computer* c : {&net.a, &net.b}) {
      if (c->session.Game()->Phase() != pStrategicBombardment) continue;
      TwoComputers::Step(*c);
    }
    net.Settle();
  }
  // The master's records 12, as the other computer received them, up to the
  // next phase: the fields after the header are the phase, whether a
  // subphase changes, its kind and the subphase.
  const auto fields = [](const std::string& line) {
    std::vector<int> values;
    std::size_t from = 0;
    while (from <= line.size()) {
      const std::size_t comma = line.find(',', from);
      values.push_back(std::atoi(line.substr(from, comma - from).c_str()));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    return values;
  };
  for (Computer* c : {&net.a, &net.b}) {
    const bool master = [&] {
      SessionScope scope(c->session);
      return IsMasterComputer(c->session);
    }();
    std::vector<std::pair<int, int>> changes;
    for (const auto& line : c->session.GRL().MessageGRLsReceived) {
      if (line == nullptr || line->ID != 12) continue;
      const std::vector<int> f = fields(line->GRL);
      ASSERT_GE(f.size(), 8u);
      changes.emplace_back(f[5] != 0 ? f[7] : -1, f[4]);
      if (f[5] == 0) break;
    }
    if (master) {
      EXPECT_TRUE(changes.empty() || changes.front().first == -1)
          << "only the master sets the subphases";
      continue;
    }
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{
                           {static_cast<int>(AspFlyA), static_cast<int>(pStrategicBombardment)},
                           {static_cast<int>(AspDone), static_cast<int>(pStrategicBombardment)},
                           {-1, static_cast<int>(pGroundStrike)}}));
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace air_mission_phase_test
}  // namespace veltrana::testing
