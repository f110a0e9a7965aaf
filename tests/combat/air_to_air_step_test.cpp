// The air-to-air step: its combats collected in map order (day before night,
// the non-phasing side of a surprised hex left out, the lines in their first
// order), the decider's choice and a round started through record 129 with
// bombers facing no fighters cleared (137), an avoided combat that returns
// its aircraft to base and leaves the list once, the end of the step, and
// the avoided hexes in the saved game.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "air_fliers.h"
#include "combat/air_to_air_step.h"
#include "countries/country_state.h"
#include "countries/minor_country.h"
#include "game/deciders.h"
#include "game/state_digest.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_air_combat.h"
#include "savegame/saved_game.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_writer.h"
#include "standins/rule_not_built.h"
#include "world/hex_list.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace air_to_air_step_test {

using enum TUnitType;

// Flying aircraft of a power in a hex, with an air-to-air factor.
inline TAirUnit* Flier(TUnitType Type, TCountryID Country, TSmallPoint At, std::uint8_t AirAir,
                       bool Night = false) {
  TAirUnit* plane = AirFlier(Type, Country, At, AirAir);
  if (Night) {
    plane->SetNightMission(true);
    plane->SetNight(true);
  }
  return plane;
}

// The air-to-air subphase of a phase, on the computer whose session is current.
inline void EnterAirToAir(Session& s, TPhase Phase) {
  s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::NightMissions)] = true;
  s.Game()->BypassPhase(Phase);
  s.Game()->FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAirAir);
  s.countries->SetRankedCountries();
}

class AirToAirStepTest : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    EnterAirToAir(session(), TPhase::pStrategicBombardment);
  }
  TAirToAirStep& step() { return *session().airToAir; }
  TAirCombatData& combat(int Number) { return *step().AirCombatData.at(Number - 1); }
  // The step starts and its first timer tick runs.
  void Start() {
    ASSERT_TRUE(StartAirToAirStep(session()));
    ASSERT_TRUE(step().TimerOn);
    AirToAirControlStep(session());
  }
  // Day fighters meet in both hexes; at night over kOtherLand a German
  // night fighter meets a British bomber.
  void ThreeCombats() {
    g5 = Flier(utFighter, fixture::Germany, kLand, 5);
    g3 = Flier(utFighter, fixture::Germany, kLand, 3);
    b2 = Flier(utFighter, fixture::UnitedKingdom, kLand, 2);
    b4 = Flier(utFighter, fixture::UnitedKingdom, kLand, 4);
    Flier(utFighter, fixture::Germany, kOtherLand, 4);
    Flier(utLandAir, fixture::Germany, kOtherLand, 1);
    Flier(utLandAir, fixture::UnitedKingdom, kOtherLand, 2);
    Flier(utFighter, fixture::Germany, kOtherLand, 3, true);
    Flier(utLandAir, fixture::UnitedKingdom, kOtherLand, 1, true);
  }
  TAirUnit *g5 = nullptr, *g3 = nullptr, *b2 = nullptr, *b4 = nullptr;
};

TEST_F(AirToAirStepTest, CombatsAreFoundInMapOrderDayBeforeNightWithTheirFrontUnits) {
  ThreeCombats();
  Start();
  ASSERT_EQ(step().AirCombatData.size(), 3u);
  EXPECT_EQ(combat(1).Hex, kLand);
  EXPECT_EQ(combat(2).Hex, kOtherLand);
  EXPECT_EQ(combat(3).Hex, kOtherLand);
  EXPECT_FALSE(combat(2).Night);
  EXPECT_TRUE(combat(3).Night);
  EXPECT_TRUE(combat(3).ANight) << "a night-capable German fighter on a night mission";
  EXPECT_FALSE(combat(3).DNight);
  EXPECT_TRUE(LocationsGridText(step(), 3).ends_with("(Night)")) << LocationsGridText(step(), 3);
  EXPECT_FALSE(LocationsGridText(step(), 2).ends_with("(Night)"));
  EXPECT_EQ(LocationsGridText(step(), 2) + "(Night)", LocationsGridText(step(), 3));
  // The best fighter of each side stands nearest the other side.
  EXPECT_EQ(combat(1).AFighter->FrontUnit(), g5);
  EXPECT_EQ(combat(1).DFighter->FrontUnit(), b4);
  EXPECT_EQ(combat(2).ABomber->Count(), 1);
  EXPECT_EQ(combat(2).DBomber->Count(), 1);
  EXPECT_EQ(combat(2).DFighter->Count(), 0);
  // Several combats: Germany, with most attacking aircraft, chooses.
  EXPECT_TRUE(step().ChoosingLocation);
  EXPECT_EQ(step().LocationDecider, major(MC::mcGermany));
  EXPECT_EQ(step().A2ACombatRound, 1);
  // Its window offers the choice: without the button no combat is ever chosen.
  EXPECT_TRUE(session().Game()->LocalDeciding);
  EXPECT_TRUE(step().DecisionButtonVisible);
  EXPECT_EQ(step().DecisionButtonCaption, "Combat Chosen");
  EXPECT_EQ(step().LPrompt, "Choose which air-to-air combat to resolve.");
}

// A step that collects again does so in the storage of the combats it held:
// what those combats were left with (a first round, leaders, freed or
// cleared lines) is gone, and the new combats equal a fresh step's.
TEST_F(AirToAirStepTest, CombatsCollectedAgainInUsedStorageEqualFreshOnes) {
  ThreeCombats();
  TAirToAirStep fresh;
  CollectAirCombats(session(), fresh);
  TAirToAirStep used;
  CollectAirCombats(session(), used);
  used.AirCombatData[0]->CombatInitialized = true;
  used.AirCombatData[0]->ACALeader = major(MC::mcGermany);
  used.AirCombatData[0]->ANight = true;
  used.AirCombatData[1]->FreeStacks();
  used.AirCombatData[2]->DBomber->Clear();
  used.AirCombatData[2]->ABomber->Add(g5);
  CollectAirCombats(session(), used);
  ASSERT_EQ(used.AirCombatData.size(), fresh.AirCombatData.size());
  for (std::size_t i = 0; i < fresh.AirCombatData.size(); ++i) {
    SCOPED_TRACE(i);
    const TAirCombatData& a = *used.AirCombatData[i];
    const TAirCombatData& b = *fresh.AirCombatData[i];
    EXPECT_EQ(a.Hex, b.Hex);
    EXPECT_EQ(a.Night, b.Night);
    EXPECT_EQ(a.ANight, b.ANight);
    EXPECT_EQ(a.DNight, b.DNight);
    EXPECT_FALSE(a.CombatInitialized);
    EXPECT_EQ(a.ACALeader, nullptr);
    EXPECT_EQ(a.AllUnits(), b.AllUnits());
    for (const TAirCombatLine* line : {&a.AFighter, &a.ABomber, &a.DFighter, &a.DBomber}) {
      ASSERT_TRUE(*line);
      EXPECT_EQ((*line)->Leader, nullptr);
    }
  }
}

TEST_F(AirToAirStepTest, WithoutAnyMeetingThereIsNoStep) {
  Flier(utFighter, fixture::Germany, kLand, 5);
  EXPECT_FALSE(StartAirToAirStep(session()));
  EXPECT_EQ(session().airToAir, nullptr);
}

// A bare line of an air-to-air kind received while no combat is on the map
// (or naming no side, or a combat the step does not hold) is refused: a
// trace line, nothing changed, no message box and no exception.
TEST_F(AirToAirStepTest, ABareLineWithNoCombatIsRefusedAndChangesNothing) {
  Flier(utFighter, fixture::Germany, kLand, 5);
  const std::uint64_t before = StateDigest(session(), TDigestScope::Whole);
  const TGRLKindId kinds[] = {129, 130, 132, 133, 134, 135, 136, 137, 138,
                              143, 144, 146, 147, 151, 153, 154};
  for (const TGRLKindId id : kinds) {
    SCOPED_TRACE(std::to_string(id));
    const TGRLKind* kind = GRLKinds().Find(id);
    ASSERT_NE(kind, nullptr);
    std::unique_ptr<TGRLRecord> record = kind->NewRecord();
    // The line takes up this computer's numbers, as the next line would.
    record->MsgID = id;
    record->EntryNum = session().GRL().GRLEntryNum;
    record->TransNum = session().GRL().GRLTransNum;
    trace().lines.clear();
    EXPECT_NO_THROW(UseGRL(session(), id, kind->Write(*record), false));
    EXPECT_EQ(StateDigest(session(), TDigestScope::Whole), before);
    EXPECT_EQ(session().airToAir, nullptr);
    bool refused = false;
    for (const std::string& line : trace().lines) refused |= line.find("refused") != std::string::npos;
    EXPECT_TRUE(refused);
  }
  EXPECT_TRUE(messages().Shown().empty());
  EXPECT_TRUE(shell().gameDialogs.empty());
}

// A round of a combat the step does not hold is refused, the selection
// left as it was.
TEST_F(AirToAirStepTest, ARoundOfACombatTheStepDoesNotHoldIsRefused) {
  ThreeCombats();
  Start();
  const std::int32_t selected = step().CurrentSelection;
  const std::uint8_t before = step().A2ACombatRound;
  TRL_ACRd round;
  round.CombatIndex = 9;
  round.CombatRound = 2;
  const TGRLKind* kind = GRLKinds().Find(TRL_ACRd::Kind);
  round.MsgID = TRL_ACRd::Kind;
  round.EntryNum = session().GRL().GRLEntryNum;
  round.TransNum = session().GRL().GRLTransNum;
  EXPECT_NO_THROW(UseGRL(session(), TRL_ACRd::Kind, kind->Write(round), false));
  EXPECT_EQ(step().CurrentSelection, selected);
  EXPECT_EQ(step().A2ACombatRound, before);
}

// The decider chooses the second combat: record 129 starts its first round;
// the German bombers face no British fighter and are cleared through (137),
// the German fighter still faces the British bomber, so the arrangement
// comes next (132).
TEST_F(AirToAirStepTest, TheDecidersChoiceStartsARoundAndBombersFacingNoFightersAreCleared) {
  ThreeCombats();
  Start();
  LocationsGridMouseDown(session(), 2);
  DecisionButtonClick(session());
  EXPECT_EQ(kinds(), (std::vector<std::string>{"129", "137", "132"}));
  EXPECT_EQ(step().CurrentSelection, 2);
  EXPECT_TRUE(combat(2).CombatInitialized);
  EXPECT_FALSE(combat(1).CombatInitialized);
  EXPECT_EQ(combat(2).ABomber->Count(), 0);
  EXPECT_EQ(combat(2).AFighter->Count(), 1);
  EXPECT_EQ(step().ResultLines,
            (std::vector<std::string>{"Air-to-air combat round 1.", "No Allied fighters.",
                                      "All Axis bombers were cleared through."}));
  EXPECT_EQ(combat(2).ACALeader, major(MC::mcGermany));
  EXPECT_EQ(combat(2).ACDLeader, major(MC::mcCommonwealth));
}

// The British bomber of combat 2 is gone after the second disposition (152):
// nothing is left to fight, the end is shown ("OK - Done"), and its press
// ends the combat for the Axis (130). The fighters then fly back to base
// through the end-of-combat digression before record 131 takes the combat
// off the list.
TEST_F(AirToAirStepTest, ACombatWithNothingLeftToFightEndsThroughOkDoneAndTheReturnToBase) {
  ThreeCombats();
  Start();
  LocationsGridMouseDown(session(), 2);
  DecisionButtonClick(session());
  TAirUnit* fighter = dynamic_cast<TAirUnit*>(combat(2).AFighter->GetItem(0));
  combat(2).DBomber->Clear();
  step().SubSubPhase = TA2ASubSubPhase::ssp2ndDisposition;
  MakeGRLRecord(session(), TRL_ACUD{}, TGRLTransaction::New, true);
  EXPECT_TRUE(step().Final_Mess_Shown);
  EXPECT_EQ(step().LPrompt,
            "This air-to-air combat has been completed.  Press OK - Done to continue.");
  EXPECT_EQ(step().ResultLines,
            (std::vector<std::string>{"No air units capable of fighting remain."}));

  DecisionButtonClick(session());
  EXPECT_EQ(Count("130"), 1);
  EXPECT_TRUE(step().AirCombatCompletedAxis);
  EXPECT_TRUE(stacks().ReturnToBaseStack.UnitInStack(fighter));
  EXPECT_EQ(combat(2).AFighter->Count(), 0);
  ASSERT_TRUE(game().DigressionInProgress);
  EXPECT_EQ(Count("131"), 0);
  MajorPowerDone(session());
  EXPECT_EQ(Count("131"), 1);
  ASSERT_EQ(step().AirCombatData.size(), 2u);
  EXPECT_TRUE(combat(2).Night) << "the day combat over kOtherLand is gone";
}

// Over a surprised hex the British fighter and bomber take no part: the German
// bombers are cleared, nothing is left to fight, the combat ends (131) and
// with it the step, whose destroyed units leave play; the master hands the
// phase on to the anti-aircraft fire.
TEST_F(AirToAirStepTest, ASurprisedHexLeavesTheDefenderOutAndTheLastCombatEndsTheStep) {
  session().map->SetHexControlID(kLand.x, kLand.y, fixture::UnitedKingdom);
  const_cast<TMinorCountry*>(session().map->GetHexControl(kLand.x, kLand.y)->HomeCountry())
      ->SurprisedBy.set(fixture::Germany);
  TAirUnit* german = Flier(utFighter, fixture::Germany, kLand, 4);
  Flier(utLandAir, fixture::Germany, kLand, 1);
  Flier(utFighter, fixture::UnitedKingdom, kLand, 5);
  Flier(utLandAir, fixture::UnitedKingdom, kLand, 2);
  TAirUnit* lost = Flier(utFighter, fixture::Germany, kOtherLand, 2);
  ASSERT_TRUE(StartAirToAirStep(session()));
  ASSERT_EQ(step().AirCombatData.size(), 1u);
  EXPECT_EQ(combat(1).DFighter->Count(), 0);
  EXPECT_EQ(combat(1).DBomber->Count(), 0);
  EXPECT_EQ(combat(1).AFighter->FrontUnit(), german);
  step().A2ADestroyStack.Add(lost);
  AirToAirControlStep(session());
  // The destroyed unit leaves play on this computer alone (56 unsent); the
  // master records the next subphase (12).
  EXPECT_EQ(kinds(), (std::vector<std::string>{"129", "137", "131", "56", "12"}));
  EXPECT_EQ(session().airToAir, nullptr);
  EXPECT_TRUE(lost->Destroyed());
  EXPECT_TRUE(game().PhaseChanging);
  EXPECT_EQ(game().PendingAirSubPhase, static_cast<std::uint8_t>(TAirSubPhase::AspAntiAirD));
}

// In a port attack the choice of a combat asks the surprise decision first,
// which is refused by name before any record.
// In a port attack the decision button asks for surprise first (127); with
// no point to spend the master goes on with 128 and the round starts (129).
TEST_F(AirToAirStepTest, APortAttackCombatOffersSurpriseBeforeItsFirstRound) {
  game().BypassPhase(TPhase::pPortAttack);
  Flier(utFighter, fixture::Germany, kLand, 4);
  Flier(utFighter, fixture::UnitedKingdom, kLand, 3);
  ASSERT_TRUE(StartAirToAirStep(session()));
  AirToAirControlStep(session());
  const std::vector<std::string> expected{"127", "128", "129"};
  std::vector<std::string> got = kinds();
  got.resize(std::min(got.size(), expected.size()));
  EXPECT_EQ(got, expected);
  ASSERT_NE(game().CurrSurpriseHex, nullptr);
  EXPECT_EQ(game().CurrSurpriseHex->Location, kLand);
  EXPECT_TRUE(game().Surprise.SurpriseStepDone);
  EXPECT_EQ(step().ABonus, 0);
}

// Combat 1 over kLand is avoided with surprise points (128). Its German
// fighter already waits to return to base, so the master starts the
// end-of-combat return to base; only when Germany is done there does
// record 131 take the combat off the list, once, and the choice between the
// other two opens.
TEST_F(AirToAirStepTest, AnAvoidedCombatReturnsItsAircraftToBaseThenLeavesTheListOnce) {
  game().BypassPhase(TPhase::pPortAttack);
  ThreeCombats();
  Start();
  g3->MoveToReturnToBaseStack(true);
  SelectSurpriseHex(session(), kLand);
  game().CurrSurpriseHex->AvoidCombat = true;
  SendSurpriseDecision(session(), 1);
  EXPECT_EQ(Count("128"), 1);
  EXPECT_TRUE(AvoidedCombatHexes(session()).SearchHex(kLand));
  EXPECT_EQ(combat(1).AFighter, nullptr) << "its lines are freed";
  ASSERT_EQ(step().AirCombatData.size(), 3u) << "still listed while its aircraft return";
  EXPECT_TRUE(game().DigressionInProgress);
  EXPECT_EQ(stacks().ReturnToBaseStack.Count(), 1) << "no other unit joins in a port attack";
  EXPECT_EQ(Count("131"), 0);

  MajorPowerDone(session());
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_EQ(Count("131"), 1);
  ASSERT_EQ(step().AirCombatData.size(), 2u);
  EXPECT_EQ(combat(1).Hex, kOtherLand);
  EXPECT_EQ(combat(2).Hex, kOtherLand);
  EXPECT_TRUE(step().ChoosingLocation);
  EXPECT_EQ(step().CurrentSelection, 1);
  EXPECT_FALSE(g5->InAirAttackHex()) << "the avoided hex is attacked no more";
}

// A temporary carrier plane leaves play when its combat is avoided, in the
// avoidance's effect (no record of its own), while the others return to
// base; its carrier carries nothing any more.
TEST_F(AirToAirStepTest, AnAvoidedCombatsTemporaryCarrierPlaneLeavesPlay) {
  game().BypassPhase(TPhase::pStrategicBombardment);
  ThreeCombats();
  TNavalUnit* carrier = Ship(utCarrier, fixture::Germany, kLand);
  TAirUnit* plane = Flier(utCarrierAir, fixture::Germany, kLand, 2);
  plane->SetTransType(TTransType::trtyBy1);
  plane->SetTransLink(1, carrier);
  carrier->SetTransType(TTransType::trtyIng1);
  carrier->SetTransLink(1, plane);
  ASSERT_TRUE(plane->IsTempCarrierPlane());
  Start();
  SelectSurpriseHex(session(), kLand);
  game().CurrSurpriseHex->AvoidCombat = true;
  SendSurpriseDecision(session(), 1);
  EXPECT_EQ(Count("128"), 1);
  EXPECT_EQ(Count("87"), 0);
  EXPECT_EQ(plane->UnitPlace(), TUnitPlacement::upRemoved);
  EXPECT_FALSE(stacks().ReturnToBaseStack.UnitInStack(plane));
  EXPECT_TRUE(stacks().ReturnToBaseStack.UnitInStack(g5)) << "the others fly back to base";
  EXPECT_EQ(carrier->TransType(), TTransType::trtyNone);
  EXPECT_TRUE(AvoidedCombatHexes(session()).SearchHex(kLand));
}

TEST_F(AirToAirStepTest, TheAvoidedAndInterceptedHexesAreSaved) {
  TSavedGameWriter expected;
  WriteHexList(expected, nullptr);
  const THexList avoided(std::span<const TSmallPoint>(&kLand, 1));
  WriteHexList(expected, &avoided);
  const THexList none;
  WriteHexList(expected, &none);
  AvoidedCombatHexes(session()).AddHex(kLand);
  InterceptedBombingHexes(session());
  TSavedGameWriter saved;
  WriteSharedSavedGame(session(), saved);
  const std::string text = saved.Take();
  EXPECT_NE(text.find(expected.Take()), std::string::npos);
}

}  // namespace air_to_air_step_test
}  // namespace veltrana::testing
