// Effects of the records of naval interception units (8) and of a major
// power's Done (14) in the digressions, the set-up and the phases whose own
// handlers take it; and the rolls that travel as ground strike records (260).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/air_mission_state.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/setup_record_effects.h"
#include "game/state_digest.h"
#include "recordlog/records_bombing.h"
#include "recordlog/records_setup.h"
#include "panels/game_stack_viewer.h"
#include "panels/selectable_units.h"
#include "support/game_fixture.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace record_effects_test {

using MC = TMajorCountries;
constexpr TCountryID kGermany = 2;

class RecordEffects : public testing::GameTest {
 protected:
  void SetUp() override { Build(0); }
  void Online() {
    session().GRL().GameMode = 2;
    session().GRL().NetPlayActive = true;
    session().GRL().SendGRLOn = true;
  }
  void WithUnits() { session().gameUnits = std::make_unique<TUnitTable>(); }
  std::vector<std::string> SentOfKind(int kind) {
    std::vector<std::string> lines;
    for (const auto& line : computer.transport().sent) {
      if (line.rfind(std::to_string(kind) + ",", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  // The selectable-units window is up; clearing the list frees it.
  void OpenSelectableWindow() {
    TUnitPanels& panels = UnitPanelsOf(session());
    panels.SelectableUnitsForm = std::make_unique<TSelectableUnitsForm>(panels);
  }
  bool SelectableUnitsCleared() { return SelectableUnitsForm(session()) == nullptr; }
  // The end of the power's part of the phase the game is in.
  TRL_DeDo Done(MC majPow) {
    TRL_DeDo record;
    record.Phase = static_cast<std::uint8_t>(session().Game()->Phase());
    record.MajPow = static_cast<std::uint8_t>(majPow);
    return record;
  }
};

// Counts what the applier of record 14 asks of the phase object.
class LandCombatPhase : public TPhaseObj {
 public:
  explicit LandCombatPhase(std::uint8_t subPhase)
      : TPhaseObj(TPhase::pLandCombatResolution), subPhase_(subPhase) {}
  std::uint8_t CurrentSubPhase(MC) const override { return subPhase_; }
  void Process() override { ++processed; }
  void TerminateMajorPower(MC) override { ++terminated; }
  int processed = 0;
  int terminated = 0;

 private:
  std::uint8_t subPhase_;
};

struct DigressionCase {
  const char* name;
  std::uint8_t digression;
  bool navalCombatHears;  // the naval combat's Done takes it
};

// The relocation, overrun, return-to-base and naval combat abort
// digressions take the Done themselves (tests/phases/digressions_test.cpp);
// the interception's fight-through combat hands it to the naval combat; the
// fixing of overstacked hexes and the collapse of Vichy France ignore it.
const DigressionCase kDigressions[] = {
    {"NavalInterceptionCombat", 3, true},
    {"FixOverstacking", 5, false},
    {"CollapseVichy", 6, false},
};

class DoneInADigression : public RecordEffects,
                          public ::testing::WithParamInterface<DigressionCase> {};

TEST_P(DoneInADigression, GoesToTheDigressionsHandlerAndNotToThePhase) {
  const DigressionCase& c = GetParam();
  game().DigressionInProgress = true;
  game().CurrentDigression = c.digression;
  game().CurrNavalCombatID = 0;
  game().NeedToDecideMajorPowers = MajorSetOf(MC::mcJapan);
  ApplyDeDo(session(), Done(MC::mcJapan));
  // Japan is major power 2; no other handler hears the Done.
  std::vector<std::string> handlers;
  for (const auto& call : standIns().calls) {
    if (call.rule.ends_with("Done")) handlers.push_back(call.rule);
  }
  EXPECT_TRUE(handlers.empty());
  // The naval combat counts the power among those that gave naval air
  // support.
  EXPECT_EQ(InMajorSet(game().DecidedMajorPowersNSCAirSupp, MC::mcJapan), c.navalCombatHears);
  // The phase object (lending) was not asked; only the naval combat's own
  // deciders take Japan off.
  EXPECT_EQ(game().NeedToDecideMajorPowers, c.navalCombatHears ? 0 : MajorSetOf(MC::mcJapan));
}

INSTANTIATE_TEST_SUITE_P(Table, DoneInADigression, ::testing::ValuesIn(kDigressions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordEffects, DoneInTheSetupChangesTheSetupSubphase) {
  // Italy's Done in the lend-lease set-up ends the Axis half.
  game().BypassPhase(TPhase::pSetup);
  game().FSetupSubPhase = 0;
  session().setup.AlliedLendLeaseSetupDone = false;
  session().setup.AxisLendLeaseSetupDone = false;
  ApplyDeDo(session(), Done(MC::mcItaly));
  EXPECT_TRUE(session().setup.AxisLendLeaseSetupDone);
  EXPECT_FALSE(session().setup.AlliedLendLeaseSetupDone);
}

TEST_F(RecordEffects, DoneInANavalCombatGoesToTheNavalCombat) {
  for (TPhase phase : {TPhase::pNavalCombatA, TPhase::pNavalCombatD}) {
    game().DecidedMajorPowersNSCAirSupp = 0;
    game().BypassPhase(phase);
    ApplyDeDo(session(), Done(MC::mcGermany));
    EXPECT_EQ(game().DecidedMajorPowersNSCAirSupp, MajorSetOf(MC::mcGermany));
  }
}

TEST_F(RecordEffects, DoneInLandCombatResolutionEndsOnlyTheAdvanceAfterCombat) {
  game().BypassPhase(TPhase::pLandCombatResolution);
  for (std::uint8_t subPhase : {8, 9, 3}) {
    SCOPED_TRACE(subPhase);
    auto object = std::make_unique<LandCombatPhase>(subPhase);
    LandCombatPhase& phase = *object;
    game().ReplacePhaseObject(TPhase::pLandCombatResolution, std::move(object));
    ApplyDeDo(session(), Done(MC::mcGermany));
    EXPECT_EQ(phase.terminated, subPhase == 9 ? 1 : 0);
    EXPECT_EQ(phase.processed, subPhase == 9 ? 0 : 1);
    EXPECT_EQ(phase.MayProcess, subPhase != 9);
  }
  // A Done made in the advance that comes once the phase has moved on to the
  // next combat's choice (the master ended the combat first) wakes nothing:
  // the computer that sent it must not take it for a step of the new subphase.
  for (std::uint8_t subPhase : {0, 9}) {
    SCOPED_TRACE(subPhase);
    auto object = std::make_unique<LandCombatPhase>(subPhase);
    LandCombatPhase& phase = *object;
    game().ReplacePhaseObject(TPhase::pLandCombatResolution, std::move(object));
    TRL_DeDo advanceDone = Done(MC::mcUSSR);
    advanceDone.HasSubPhase = true;
    advanceDone.SubPhaseKind = 4;
    advanceDone.SubPhase = 9;
    ApplyDeDo(session(), advanceDone);
    EXPECT_EQ(phase.terminated, subPhase == 9 ? 1 : 0);
    EXPECT_EQ(phase.processed, 0);
    EXPECT_FALSE(phase.MayProcess);
  }
}

// Online, the attacker's Done after its last retreat may reach the other
// computer once the advance has begun there: it must not end the attacker's
// advance, which the attacker has yet to make. A Done of the step the
// computer is in, or is about to enter, still counts.
TEST_F(RecordEffects, DoneInLandCombatResolutionFromAStepLeftEndsNothing) {
  game().BypassPhase(TPhase::pLandCombatResolution);
  struct Case {
    std::uint8_t madeIn, here;
    int pending;  // the step a subphase change names, -1 for none
    bool ends, processes;
  };
  const Case cases[] = {
      {8, 9, -1, false, false},  // the retreat's Done in the advance
      {9, 9, -1, true, false},   // the advance's own Done
      {8, 8, -1, false, true},   // a retreat's Done in the retreats
      {9, 8, 9, true, false},    // the advance's Done before the change is applied
      {8, 8, 9, false, false},   // a retreat's Done once the advance is named
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.madeIn) << " in " << int(c.here) << " pending "
                                    << c.pending);
    auto object = std::make_unique<LandCombatPhase>(c.here);
    LandCombatPhase& phase = *object;
    game().ReplacePhaseObject(TPhase::pLandCombatResolution, std::move(object));
    game().PhaseChanging = c.pending >= 0;
    game().SubPhaseChanging = c.pending >= 0;
    game().PendingLCRSubPhase = static_cast<std::uint8_t>(c.pending < 0 ? 0 : c.pending);
    TRL_DeDo done = Done(MC::mcGermany);
    done.HasSubPhase = true;
    done.SubPhaseKind = 4;
    done.SubPhase = c.madeIn;
    ApplyDeDo(session(), done);
    EXPECT_EQ(phase.terminated, c.ends ? 1 : 0);
    EXPECT_EQ(phase.processed, c.processes ? 1 : 0);
  }
  game().PhaseChanging = false;
  game().SubPhaseChanging = false;
}

// Counts what the production phase and the reinforcement phase are asked.
class PowersPhase : public TPhaseObj {
 public:
  using TPhaseObj::TPhaseObj;
  void TerminateMajorPower(MC majPow) override {
    terminated.push_back(majPow);
    // What the phase finds when it ends the power's part.
    convoysSeen = CurrentSession().buildCounters[static_cast<std::size_t>(majPow)].BuiltConvoys;
  }
  void SetCurrentSubPhase(MC majPow, std::uint8_t subPhase) override {
    subPhases.emplace_back(majPow, subPhase);
  }
  std::vector<MC> terminated;
  std::vector<std::pair<MC, std::uint8_t>> subPhases;
  std::int32_t convoysSeen = -1;
};

TEST_F(RecordEffects, DoneInProductionCarriesWhatThePowerBuiltBeforeThePhaseEndsItsPart) {
  auto object = std::make_unique<PowersPhase>(TPhase::pProduction);
  PowersPhase& production = *object;
  game().ReplacePhaseObject(TPhase::pProduction, std::move(object));
  game().BypassPhase(TPhase::pProduction);
  session().buildCounters[0] = {4, 2, 1, 0, 3, 1};
  MajorPowerDone(session());
  const TRL_DeDo& line = session().GRL().Record<TRL_DeDo>();
  EXPECT_EQ(line.SavedBPs, 4);
  EXPECT_EQ(line.BuiltOChits, 3);
  ASSERT_EQ(production.terminated, std::vector<MC>{MC::mcGermany});
  EXPECT_EQ(production.convoysSeen, 2);

  // Another computer's Done overwrites this computer's counts of that power.
  TRL_DeDo italy = Done(MC::mcItaly);
  italy.BuiltConvoys = 5;
  italy.BuiltFactories = 2;
  ApplyDeDo(session(), italy);
  EXPECT_EQ(production.convoysSeen, 5);
  EXPECT_EQ(session().buildCounters[1].BuiltFactories, 2);
  EXPECT_EQ(session().buildCounters[1].SavedBPs, 0);
}

TEST_F(RecordEffects, Record13StartsTheReinforcementOfEveryPowerThatMustDecide) {
  auto object = std::make_unique<PowersPhase>(TPhase::pReinforcement);
  PowersPhase& reinforce = *object;
  game().ReplacePhaseObject(TPhase::pReinforcement, std::move(object));
  TRL_Deci record;
  record.NeedToDecideMajorPowers[1] = true;  // Italy
  record.NeedToDecideMajorPowers[8] = true;  // USSR
  record.ReinforcementMPs[8] = true;
  ApplyDeci(session(), record);
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcItaly, MC::mcUSSR));
  EXPECT_EQ(game().ReinforcementMPs, MajorSetOf(MC::mcUSSR));
  const std::vector<std::pair<MC, std::uint8_t>> annualAdds{{MC::mcItaly, 0}, {MC::mcUSSR, 0}};
  EXPECT_EQ(reinforce.subPhases, annualAdds);
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcItaly, MC::mcUSSR));
  EXPECT_FALSE(session().view.doneEnabled);
}

TEST_F(RecordEffects, OnlineEachComputerClearsOnlyItsOwnPlayersSelectableUnits) {
  Online();
  game().BypassPhase(TPhase::pSetup);
  OpenSelectableWindow();
  ApplyDeDo(session(), Done(MC::mcUSSR));  // Ben's
  EXPECT_FALSE(SelectableUnitsCleared());
  ApplyDeDo(session(), Done(MC::mcItaly));  // Anna's, who sits here
  EXPECT_TRUE(SelectableUnitsCleared());
}

TEST_F(RecordEffects, OnOneComputerEveryDoneClearsTheSelectableUnits) {
  game().BypassPhase(TPhase::pSetup);
  OpenSelectableWindow();
  ApplyDeDo(session(), Done(MC::mcUSSR));
  EXPECT_TRUE(SelectableUnitsCleared());
}

TEST_F(RecordEffects, Record8MarksTheInterceptingUnitWithoutSendingAnything) {
  Online();
  WithUnits();
  auto* ship = new TNavalUnit("Hood", kGermany, TUnitType::utBattleship, 1939);
  game().NavalCombatStepReady = true;
  TRL_UInt record;
  record.NCNum = 2;
  record.UNum = static_cast<std::uint16_t>(ship->ID);
  record.Value = false;  // the flag is set whatever the record says
  ApplyUInt(session(), record);
  EXPECT_TRUE(ship->Interception());
  EXPECT_FALSE(game().NavalCombatStepReady);
  EXPECT_TRUE(session().GRL().SendGRLOn);
  // No naval combat is running: there is no current one.
  EXPECT_EQ(game().CurrNavalCombatID, -1);
  EXPECT_TRUE(computer.transport().sent.empty());
}

TEST_F(RecordEffects, Record8ForAnUnknownUnitOnlyResetsTheCombat) {
  WithUnits();
  TRL_UInt record;
  record.NCNum = 1;
  record.UNum = 4000;
  ApplyUInt(session(), record);
  EXPECT_EQ(game().CurrNavalCombatID, -1);
}

TEST_F(RecordEffects, RecordedRollsTravelAsOneRecord260EachAndNo548) {
  Online();
  WithUnits();
  auto* bomber = new TAirUnit("Stuka", 1940, TUnitType::utLandAir, kGermany);
  auto* target = new TLandUnit("Guards", false, 17, TUnitType::utInfantry, 1940);
  const std::int32_t entry = session().GRL().GRLEntryNum;
  TRecordedRollTarget against;
  against.AttackerUNum = static_cast<std::uint16_t>(bomber->ID);
  against.TargetUNum = static_cast<std::uint16_t>(target->ID);
  against.TargetNumber = 0;  // no roll succeeds
  RollDiceRecorded(session(), "Ground strike", 3, against, bomber->ID, target->ID);
  const std::vector<std::string> rolls = SentOfKind(260);
  ASSERT_EQ(rolls.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(
        rolls[static_cast<std::size_t>(i)].rfind("260," + std::to_string(entry + 1 + i) + ",", 0),
        0u);
  }
  EXPECT_TRUE(SentOfKind(548).empty());
  EXPECT_FALSE(session().Dice().MultiRollMode);
  EXPECT_FALSE(target->Disrupted());
  const auto listed = [this](const std::string& Text) {
    for (const std::string& line : AirMissions(session()).AirMissionResults) {
      if (line.find(Text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(listed("failed to disorganize Guards."));
  EXPECT_FALSE(session().GRL().Record<TRL_riRo>().Success);

  // Every die of 1..10 is at most 10: the first disorganizes the target.
  TRandom copy = session().Dice();
  const std::int32_t first = copy.GetRnd1to10();
  against.TargetNumber = 10;
  RollDiceRecorded(session(), "Ground strike", 2, against);
  EXPECT_TRUE(target->Disrupted());
  EXPECT_TRUE(listed("Stuka die roll " + std::to_string(first) + " disorganized Guards."));
  EXPECT_TRUE(session().GRL().Record<TRL_riRo>().Success);
  EXPECT_EQ(SentOfKind(260).size(), 5u);
}

TEST_F(RecordEffects, Record12LetsTheNavalCombatStepRunOnlyForANewSubphase) {
  game().BypassPhase(TPhase::pNavalCombatA);
  game().FNCSubPhase = 4;
  TRL_PhDo record;
  record.SubPhaseChange = true;
  record.SubPhaseKind = 3;
  record.SubPhase = 4;  // the current one
  game().AxisNavalCombatDone = true;
  game().AlliedNavalCombatDone = true;
  ApplyPhDo(session(), record);
  EXPECT_EQ(game().PendingNCSubPhase, 4);
  EXPECT_TRUE(game().PhaseChanging && game().SubPhaseChanging);
  EXPECT_FALSE(game().NavalCombatStepReady);
  EXPECT_FALSE(game().PhaseObject(TPhase::pNavalCombatA)->Initialized);
  EXPECT_TRUE(game().AxisNavalCombatDone && game().AlliedNavalCombatDone);
  EXPECT_FALSE(game().NavalCombatSubPhaseSet);
  record.SubPhase = 5;
  ApplyPhDo(session(), record);
  EXPECT_TRUE(game().NavalCombatStepReady);
  EXPECT_TRUE(game().PhaseObject(TPhase::pNavalCombatA)->Initialized);
  // Neither side has finished the new step.
  EXPECT_FALSE(game().AxisNavalCombatDone || game().AlliedNavalCombatDone);
  EXPECT_TRUE(game().NavalCombatSubPhaseSet);
  // Outside the naval-combat phases only subphase 0 lets it run.
  game().NavalCombatStepReady = false;
  game().BypassPhase(TPhase::pLending);
  record.SubPhase = 6;
  ApplyPhDo(session(), record);
  EXPECT_FALSE(game().NavalCombatStepReady);
  record.SubPhase = 0;
  ApplyPhDo(session(), record);
  EXPECT_TRUE(game().NavalCombatStepReady);
  EXPECT_FALSE(game().NavalCombatSubPhaseSet);
}

// Record 12 naming a phase: the phase ahead is entered; a repeat of a
// change this computer has made (the phase it stands in, after the skips, or
// the change already on its way) changes nothing, not the digression under
// way nor a pending subphase; a phase the turn has gone past is refused with
// a logged error. The turn goes back only after the end of an action phase
// and after the victory check.
TEST_F(RecordEffects, Record12EntersOnlyAPhaseAheadAndRefusesOneGonePast) {
  using enum TPhase;
  struct Case {
    const char* name;
    TPhase at;
    TPhase to;
    bool entered;  // else the game stays as it was
    bool refused = false;
    bool subPhasePending = false;
    TPhase pending = pNone;  // a phase change on its way
    TScenarioType scenario = TScenarioType::scGlobalWar;
  };
  const Case cases[] = {
      {"the next phase", pNavalCombatA, pNavalCombatD, true},
      {"the next impulse", pEndOfAction, pWeather, true},
      {"the next turn", pVictory, pReinforcement, true},
      {"the phase entered", pNavalCombatD, pNavalCombatD, false},
      {"the phase entered, a subphase pending", pNavalCombatD, pNavalCombatD, false, false, true},
      {"the change on its way", pNavalCombatD, pStrategicBombardment, false, false, false,
       pStrategicBombardment},
      // Barbarossa has no lending: its change enters the initiative.
      {"a phase skipped into the one entered", pInitiative, pLending, false, false, false, pNone,
       TScenarioType::scBarbarossa},
      {"a phase gone past", pLandMovement, pNavalCombatA, false, true},
      {"a phase gone past, a subphase pending", pLandCombatResolution, pLandMovement, false, true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session().setup.scenario = c.scenario;
    trace().lines.clear();
    game().BypassPhase(c.at);
    game().DigressionInProgress = true;
    game().NotDigressing = false;
    game().PhaseChanging = c.subPhasePending || c.pending != pNone;
    game().SubPhaseChanging = c.subPhasePending;
    game().PendingPhase = c.pending;
    TRL_PhDo record;
    record.NewPhase = static_cast<std::uint8_t>(c.to);
    ApplyPhDo(session(), record);
    EXPECT_EQ(trace().Has("refused"), c.refused);
    if (c.entered) {
      EXPECT_TRUE(game().PhaseChanging && !game().SubPhaseChanging);
      EXPECT_EQ(game().PendingPhase, c.to);
      EXPECT_FALSE(game().DigressionInProgress);
    } else {
      EXPECT_EQ(game().PhaseChanging, c.subPhasePending || c.pending != pNone);
      EXPECT_EQ(game().SubPhaseChanging, c.subPhasePending);
      EXPECT_EQ(game().PendingPhase, c.pending);
      EXPECT_TRUE(game().DigressionInProgress);
      EXPECT_FALSE(game().NotDigressing);
    }
    EXPECT_EQ(game().Phase(), c.at);
  }
}

// Both computers named the next phase and this one went on past it (a
// digression ended on both): the late copy of a change made here, in this
// turn and impulse, changes nothing and is no error; a line naming a passed
// phase no change here named, or a copy that comes an impulse later, is
// still refused.
TEST_F(RecordEffects, Record12IgnoresALateCopyOfAChangeMadeHereAndRefusesOtherPassedPhases) {
  using enum TPhase;
  game().BypassPhase(pLandCombatDeclaration);
  TRL_PhDo record;
  record.NewPhase = static_cast<std::uint8_t>(pLandCombatResolution);
  ApplyPhDo(session(), record);
  ApplyPendingPhase(session());
  ASSERT_EQ(game().Phase(), pLandCombatResolution);
  // The turn goes on past it, with no change on its way.
  game().BypassPhase(pAirReorganization);
  game().PhaseChanging = false;
  struct Case {
    const char* name;
    TPhase to;
    std::uint8_t impulseLater;
    bool refused;
  };
  const Case cases[] = {
      {"the late copy", pLandCombatResolution, 0, false},
      {"a passed phase never named here", pLandCombatDeclaration, 0, true},
      {"the copy an impulse later", pLandCombatResolution, 1, true},
  };
  const std::uint8_t impulse = game().Impulse();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace().lines.clear();
    game().BypassImpulse(static_cast<std::uint8_t>(impulse + c.impulseLater));
    record.NewPhase = static_cast<std::uint8_t>(c.to);
    ApplyPhDo(session(), record);
    EXPECT_EQ(trace().Has("refused"), c.refused);
    EXPECT_TRUE(trace().lines.empty() || c.refused) << "a late copy is no error";
    EXPECT_FALSE(game().PhaseChanging);
    EXPECT_EQ(game().Phase(), pAirReorganization);
  }
}

// The list of phase changes made here, which tells a late copy from a bad
// line, stays small through a long game: a phase entered again in the same
// impulse is noted once, a new impulse drops the last one's entries, and
// noting changes nothing the two computers compare.
TEST_F(RecordEffects, ThePhaseChangesNotedHereStayWithinOneImpulse) {
  using enum TPhase;
  game().BypassPhase(pNavalCombatA);
  const std::uint64_t digest = StateDigest(session(), TDigestScope::SharedByComputers);
  const std::uint8_t impulse = game().Impulse();
  for (int round = 0; round < 50; ++round) {
    for (const TPhase to : {pNavalCombatA, pNavalCombatD, pLandMovement}) game().NotePhaseChangeMade(to);
  }
  EXPECT_EQ(game().PhaseChangesMade.size(), 3u);
  EXPECT_EQ(StateDigest(session(), TDigestScope::SharedByComputers), digest);
  game().BypassImpulse(static_cast<std::uint8_t>(impulse + 1));
  EXPECT_FALSE(game().PhaseChangeMade(pNavalCombatD)) << "an entry of the impulse before";
  game().NotePhaseChangeMade(pWeather);
  EXPECT_EQ(game().PhaseChangesMade, std::vector<TPhase>{pWeather});
}

// Two computers agree on what a roll did to the units, not on the dice that
// only one of them drew from, nor on which units each player may select.
TEST_F(RecordEffects, TheSharedDigestSeesTheUnitsButNotTheDiceOrTheSelection) {
  WithUnits();
  auto* target = new TLandUnit("Guards", false, 17, TUnitType::utInfantry, 1940);
  const std::uint64_t before = StateDigest(session(), TDigestScope::SharedByComputers);
  session().Dice().GetRnd1to10();
  target->SetSelectable(true);
  target->SetBitmapCell(5);
  EXPECT_EQ(StateDigest(session(), TDigestScope::SharedByComputers), before);
  target->SetDisrupted(true);
  EXPECT_NE(StateDigest(session(), TDigestScope::SharedByComputers), before);
}

}  // namespace record_effects_test
}  // namespace veltrana
