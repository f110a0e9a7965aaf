// Port attack on one computer: which ports are targets, the owner's answer
// about its submarines and the searches at the surprise step, and the attack
// step hex by hex: the targets counted, the naval results looked up (192)
// and their window, the message for a port with nothing to attack.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "airmissions/air_mission_phase.h"
#include "combat/commit_subs_form.h"
#include "combat/naval_aa_table.h"
#include "combat/naval_combat_results.h"
#include "game/air_mission_state.h"
#include "game/krov_game.h"
#include "units/unit_location_text.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_naval_combat.h"
#include "world/map.h"
#include "world/site.h"
#include "world/surprise_hexes.h"
#include "tables/sides.h"

namespace veltrana::testing {
namespace port_attack_test {

using enum TUnitType;
using enum TAirSubPhase;

class PortAttack : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    session().view.options.PickDice = true;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      major(static_cast<MC>(mc))->SetCurrLimits({5, 5, 5, 5, 5});
      major(static_cast<MC>(mc))->SetTotalLimits({5, 5, 5, 5, 5});
    }
    // Both ports are British; German aircraft attack them.
    for (TSmallPoint hex : {kLand, kOtherLand}) {
      session().map->SetHexControlID(hex.x, hex.y, fixture::UnitedKingdom);
    }
  }
  // A bomber and a British cruiser at each port, both attacked, where
  // nothing is hit: the surprise winner shifted the column off the table.
  void TwoPortsWithNothingHit() {
    Bomber(kLand, 1);
    Bomber(kOtherLand, 1);
    British(utCruiser, kLand);
    British(utCruiser, kOtherLand);
    AtAttack({kLand, kOtherLand});
    for (TSmallPoint port : {kLand, kOtherLand}) {
      session().surpriseHexes->SearchHex(port)->ColumnShiftWinner = -16;
    }
  }
  TAirMissionPhase& Member() {
    return dynamic_cast<TAirMissionPhase&>(*game().PhaseObject(TPhase::pPortAttack));
  }
  TAirUnit* Bomber(TSmallPoint At, std::uint8_t AirSea) {
    auto* plane = new TAirUnit("Bomber", 1941, utNavalAir, fixture::Germany);
    plane->SetRange(4);
    plane->SetAirSea(AirSea);
    Place(*plane, At);
    plane->SetActiveUnit(true);
    plane->SetOutOfSupply(false);
    return plane;
  }
  TNavalUnit* British(TUnitType Type, TSmallPoint At, std::uint8_t Convoy = 0) {
    TNavalUnit* ship = Ship(Type, fixture::UnitedKingdom, At);
    ship->SetDefense(5);
    if (Convoy > 0) ship->SetConvoy(Convoy);
    return ship;
  }
  // The attack step over the ports, in order, none surprised.
  void AtAttack(std::initializer_list<TSmallPoint> Hexes) {
    game().BypassPhase(TPhase::pPortAttack);
    game().FAirSubPhase = static_cast<std::uint8_t>(AspAttack);
    session().airAttackHexes->Clear();
    for (TSmallPoint hex : Hexes) {
      session().airAttackHexes->Add(TAirAttackTypes::aaDay, hex);
      SelectSurpriseHex(session(), hex);
      game().CurrSurpriseHex->WinningMajorPower = MC::mcGermany;
    }
    AirMissions(session()).SetPending(TAirMission::amPortAttack, true);
  }
  NavalCombatResultsModel* Results() { return NavalCombatResults(session()); }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& m : messages().Shown()) texts.push_back(m.text);
    return texts;
  }
};

// --- The attack step --------------------------------------------------------------------------

// The targets in a port: a ship counts 1, a convoy half its points (rounded
// half up), a submarine only when its owner included it.
struct TargetCase {
  const char* name;
  std::vector<TUnitType> ships;
  std::uint8_t convoyPoints;
  bool subsIncluded;
  int targets;
};
class PortTargets : public PortAttack, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(PortTargets, AreCountedForTheNavalTable) {
  const TargetCase& c = GetParam();
  // Eight air-to-sea factors: one target and two give other results.
  ASSERT_NE(GetCombatTableResultClamped(8, 1, 0), GetCombatTableResultClamped(8, 2, 0));
  Bomber(kLand, 8);
  for (TUnitType type : c.ships) British(type, kLand, type == utConvoy ? c.convoyPoints : 0);
  AtAttack({kLand});
  session().airAttackHexes->GetItemData(0).AIncludeSubs = c.subsIncluded;
  Member().Process();
  EXPECT_EQ(Count("192"), 1);
  ASSERT_NE(Results(), nullptr) << "the losses' window opens";
  EXPECT_TRUE(Results()->PortAttack());
  EXPECT_EQ(Results()->NCLocation(), kLand);
  EXPECT_EQ(Results()->Res(), GetCombatTableResultClamped(8, c.targets, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PortTargets,
    ::testing::Values(TargetCase{"AThreePointConvoyCountsTwo", {utConvoy}, 3, false, 2},
                      TargetCase{"AOnePointConvoyCountsOne", {utConvoy}, 1, false, 1},
                      TargetCase{"SubmarinesLeftOutDoNotCount", {utCruiser, utSubmarine}, 0,
                                 false, 1},
                      TargetCase{"SubmarinesIncludedCount", {utCruiser, utSubmarine}, 0, true,
                                 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A port whose only ships are submarines left out has nothing to attack:
// the player is told, and the next port is attacked.
TEST_F(PortAttack, APortWithNothingToAttackSaysSoAndTheNextFollowsInTheSameStep) {
  Bomber(kLand, 8);
  Bomber(kOtherLand, 8);
  British(utSubmarine, kLand);
  British(utCruiser, kOtherLand);
  AtAttack({kLand, kOtherLand});
  session().airAttackHexes->GetItemData(0).AIncludeSubs = false;  // the owner said no
  Member().Process();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"There are no naval units to attack in " +
                                               HexLocationText(kLand) + "."}));
  EXPECT_EQ(Count("192"), 1) << "the next port is attacked in the step that passed the first";
  ASSERT_EQ(session().airAttackHexes->Count(), 1);
  EXPECT_EQ(session().airAttackHexes->GetItemData(0).ALocation, kOtherLand);
  ASSERT_NE(Results(), nullptr);
  EXPECT_EQ(Results()->NCLocation(), kOtherLand);
}

// The master's results of the next port (192) reach a computer whose step
// has not yet passed the port without a target before it: that port is
// passed over there alike, with its message, and the results are the next
// port's.
TEST_F(PortAttack, ResultsArrivingBeforeThePortWithoutTargetWasPassedAreTheNextPorts) {
  Bomber(kLand, 8);
  Bomber(kOtherLand, 8);
  British(utSubmarine, kLand);
  British(utCruiser, kOtherLand);
  AtAttack({kLand, kOtherLand});
  session().airAttackHexes->GetItemData(0).AIncludeSubs = false;
  AirMissions(session()).SetPending(TAirMission::amPortAttack, false);
  MakeGRLRecord(session(), TRL_NCRe{}, TGRLTransaction::New, false);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"There are no naval units to attack in " +
                                               HexLocationText(kLand) + "."}));
  ASSERT_EQ(session().airAttackHexes->Count(), 1);
  EXPECT_EQ(session().airAttackHexes->GetItemData(0).ALocation, kOtherLand);
  ASSERT_NE(Results(), nullptr);
  EXPECT_EQ(Results()->NCLocation(), kOtherLand);
}

// The losses' window of a port closes: that port is done, the next starts,
// and after the last the attackers return.
TEST_F(PortAttack, ClosingTheLossesWindowTakesTheNextPort) {
  TwoPortsWithNothingHit();
  Member().Process();
  ASSERT_NE(Results(), nullptr);
  Member().Process();
  EXPECT_EQ(Count("192"), 1) << "the next port waits for the window";
  NavalCombatResultsControlStep(session());
  ASSERT_TRUE(Results()->OKEnabled);
  Results()->OKClick();
  ASSERT_EQ(session().airAttackHexes->Count(), 1);
  EXPECT_EQ(session().airAttackHexes->GetItemData(0).ALocation, kOtherLand);
  NavalCombatResultsControlStep(session());
  Member().Process();
  EXPECT_EQ(Count("192"), 2);
  NavalCombatResultsControlStep(session());
  Results()->OKClick();
  EXPECT_EQ(session().airAttackHexes->Count(), 0);
  Member().Process();
  EXPECT_EQ(game().PendingAirSubPhase, static_cast<std::uint8_t>(AspReturnA));
}

// Where the sides play on computers of their own, closing the window says
// so to the others (196), and the next port waits until every side has
// closed its own: the master's records of the next attack would otherwise
// meet the other computer's window still open on this port.
TEST_F(PortAttack, OnlineTheNextPortWaitsUntilEverySideClosedItsWindow) {
  TwoPortsWithNothingHit();
  Member().Process();
  NavalCombatResultsControlStep(session());
  ASSERT_NE(Results(), nullptr);
  ASSERT_TRUE(Results()->OKEnabled);
  // From here each side plays on a computer of its own.
  session().GRL().GameMode = 2;
  const TSides here = game().LocalMajorPower()->Side();
  Results()->OKClick();
  ASSERT_EQ(Count("196"), 1) << "this side closed its window";
  EXPECT_EQ(session().airAttackHexes->Count(), 2) << "the port is done with on every computer alike";
  EXPECT_FALSE(AirMissions(session()).Pending(TAirMission::amPortAttack)) << "the other side's window is open";
  TRL_NCDn other;
  other.Side = static_cast<std::uint8_t>(OppositeSide(here));
  MakeGRLRecord(session(), other, TGRLTransaction::New, false);
  EXPECT_TRUE(AirMissions(session()).Pending(TAirMission::amPortAttack));
  ASSERT_EQ(session().airAttackHexes->Count(), 1);
  EXPECT_EQ(session().airAttackHexes->GetItemData(0).ALocation, kOtherLand);
}

// A record 192 with no port left to attack changes nothing but lets the
// step go on; a record 180 for a port nobody attacks is refused.
TEST_F(PortAttack, ResultsAndSubmarineAnswersOfNoAttackedPortChangeNothing) {
  AtAttack({});
  AirMissions(session()).SetPending(TAirMission::amPortAttack, false);
  MakeGRLRecord(session(), TRL_NCRe{}, TGRLTransaction::New, false);
  EXPECT_EQ(Results(), nullptr);
  EXPECT_TRUE(AirMissions(session()).Pending(TAirMission::amPortAttack));
  game().FAirSubPhase = static_cast<std::uint8_t>(AspSurprise);
  TRL_NCSY answer;
  answer.MajPow = static_cast<std::uint8_t>(MC::mcCommonwealth);
  answer.Side = 1;
  answer.Hex = kLand;
  answer.CommitSubs = true;
  MakeGRLRecord(session(), answer, TGRLTransaction::New, false);
  EXPECT_EQ(session().airAttackHexes->Count(), 0);
}

// --- The surprise step -------------------------------------------------------------------------

// The owner of a major port holding a submarine is asked whether it takes
// part; its answer travels in record 180; then the master rolls each port's
// search and the air-to-air step follows.
TEST_F(PortAttack, TheOwnerOfAMajorPortWithSubmarinesIsAskedBeforeTheSearches) {
  session().map->SetPort(kLand.x, kLand.y, TPortTypes::ptMajor);
  Bomber(kLand, 4);
  Bomber(kOtherLand, 4);
  British(utSubmarine, kLand);
  British(utSubmarine, kOtherLand);  // a minor port: nobody is asked
  game().BypassPhase(TPhase::pPortAttack);
  session().airAttackHexes->Clear();
  session().airAttackHexes->Add(TAirAttackTypes::aaDay, kLand);
  session().airAttackHexes->Add(TAirAttackTypes::aaDay, kOtherLand);
  game().FAirSubPhase = static_cast<std::uint8_t>(AspInterceptA);
  Member().ChangeSubPhase(static_cast<std::uint8_t>(AspSurprise), MC::mcGermany);
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcCommonwealth));
  std::string asked;
  shell().dialogFakes[TCommitSubsForm::kDialogNumber] = [&] {
    TCommitSubsForm& form = *session().view.commitSubsForm;
    asked = form.LQuestion;
    EXPECT_TRUE(std::any_of(form.Units.begin(), form.Units.end(), [](const TUnit* u) {
      return u->UnitType() == utSubmarine;
    })) << "the port's units are shown";
    form.NoClick();
    return TCommitSubsForm::kNo;
  };
  for (int die : {5, 5, 5, 5}) messages().ExpectNumber("dice.number", die);
  Member().Process();
  EXPECT_EQ(kinds(), (std::vector<std::string>{"180", "548", "548", "124", "125", "548", "548",
                                               "124", "125", "12"}));
  EXPECT_EQ(asked, "Commit subs in " + HexLocationText(kLand) + " (" +
                       game().LocalMajorPower()->GetName() + ")?");
  EXPECT_FALSE(session().airAttackHexes->GetItemData(0).AIncludeSubs) << "the owner said no";
  EXPECT_TRUE(session().airAttackHexes->GetItemData(0).SubsDecided);
  EXPECT_FALSE(session().airAttackHexes->GetItemData(1).SubsDecided);
  EXPECT_EQ(game().PendingAirSubPhase, static_cast<std::uint8_t>(AspAirAir));
}

// Without a submarine in an attacked major port nobody is asked; the
// searches are rolled all the same.
TEST_F(PortAttack, WithoutSubmarinesNobodyIsAskedAndTheSearchesAreRolled) {
  session().map->SetPort(kLand.x, kLand.y, TPortTypes::ptMajor);
  Bomber(kLand, 4);
  British(utCruiser, kLand);
  game().BypassPhase(TPhase::pPortAttack);
  session().airAttackHexes->Clear();
  session().airAttackHexes->Add(TAirAttackTypes::aaDay, kLand);
  game().FAirSubPhase = static_cast<std::uint8_t>(AspInterceptA);
  for (int die : {5, 5}) messages().ExpectNumber("dice.number", die);
  Member().ChangeSubPhase(static_cast<std::uint8_t>(AspSurprise), MC::mcGermany);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"548", "548", "124", "125", "12"}));
  EXPECT_EQ(game().PendingAirSubPhase, static_cast<std::uint8_t>(AspAirAir));
}

// --- The targets -----------------------------------------------------------------------------------

// A British ship in a port German bombers reach is a target, but not under
// a storm.
TEST_F(PortAttack, PortsAreTargetsInFlyableWeatherWithinTheBombersReach) {
  session().map->FPortList.Add(TSiteClass::Port, kOtherLand.x, kOtherLand.y, nullptr);
  auto* bomber = new TAirUnit("Bomber", 1941, utNavalAir, fixture::Germany);
  bomber->SetRange(4);
  bomber->SetAirSea(4);
  Place(*bomber, kLand);
  bomber->SetOutOfSupply(false);
  British(utCruiser, kOtherLand);
  game().BypassPhase(TPhase::pPortAttack);
  game().FAirSubPhase = static_cast<std::uint8_t>(AspCAP);
  const auto targets = [this] {
    AirMissions(session()).ClearMission();
    Member().WhoMustAct(session());
    return AirMissions(session()).TargetHexes.Count();
  };
  EXPECT_EQ(targets(), 1);
  EXPECT_TRUE(AirMissions(session()).MissionUnits.UnitInStack(bomber));
  session().weather[static_cast<std::size_t>(
      session().map->GetWeatherZone(kOtherLand.x, kOtherLand.y))] = TWeatherTypes::wStorm;
  EXPECT_EQ(targets(), 0) << "no port under a storm";
}

}  // namespace port_attack_test
}  // namespace veltrana::testing
