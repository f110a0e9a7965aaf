// Entering a phase: the phases that do not apply are skipped, the turn and
// the date advance on entering the reinforcement phase, and a new impulse
// resets the state kept for one.

#include <gtest/gtest.h>

#include "countries/us_entry.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "support/game_fixture.h"
#include "world/map.h"

namespace veltrana {
namespace {

using enum TPhase;
using enum TTurn;

// Counts the calls of Initialize.
class CountingPhase : public TPhaseObj {
 public:
  using TPhaseObj::TPhaseObj;
  // The base version is not called, so entering the phase leaves a count and none of the phase's
  // own work.
  void Initialize() override { ++initialized; }
  int initialized = 0;
};

// A row gives the phase asked for and the phase the game must end in. The two are equal where
// nothing is skipped.
struct SkipCase {
  const char* name;
  TScenarioType scenario;
  bool lastTurn;
  TPhase requested;
  TPhase entered;
};

// The last turn outranks the scenario: naval repair is entered in Guadalcanal, but the same
// request on its last turn leads to conquest. A skip can also pass over several phases, as from
// lending to initiative.
const SkipCase kSkips[] = {
    {"LendingInBarbarossa", TScenarioType::scBarbarossa, false, pLending, pInitiative},
    {"LendingInGuadalcanal", TScenarioType::scGuadalcanal, false, pLending, pInitiative},
    {"LendingInGlobalWar", TScenarioType::scGlobalWar, false, pLending, pLending},
    {"PrelimPlanningInGuadalcanal", TScenarioType::scGuadalcanal, false, pProdPlanningPrelim,
     pStayAtSeaA},
    {"FinalPlanningInGuadalcanal", TScenarioType::scGuadalcanal, false, pProdPlanningFinal,
     pSearchAndSeizure},
    {"NavalRepairInGuadalcanal", TScenarioType::scGuadalcanal, false, pNavalRepair, pNavalRepair},
    {"ProductionInGuadalcanal", TScenarioType::scGuadalcanal, false, pProduction, pReform},
    {"NavalRepairElsewhereGoesToProduction", TScenarioType::scGlobalWar, false, pNavalRepair,
     pProduction},
    {"PrelimPlanningInGlobalWar", TScenarioType::scGlobalWar, false, pProdPlanningPrelim,
     pProdPlanningPrelim},
    {"EntryOnTheLastTurn", TScenarioType::scGlobalWar, true, pEntry, pConquest},
    {"USEntryOnTheLastTurn", TScenarioType::scGlobalWar, true, pUSEntry, pConquest},
    {"PrelimPlanningOnTheLastTurn", TScenarioType::scGuadalcanal, true, pProdPlanningPrelim,
     pConquest},
    {"FinalPlanningOnTheLastTurn", TScenarioType::scGlobalWar, true, pProdPlanningFinal, pConquest},
    {"NavalRepairOnTheLastTurn", TScenarioType::scGuadalcanal, true, pNavalRepair, pConquest},
    {"ProductionOnTheLastTurn", TScenarioType::scGlobalWar, true, pProduction, pConquest},
    {"VichyWhileVichyFranceIsInPlay", TScenarioType::scFascistTide, false, pVichy, pLiberation},
    {"VichyBeforeVichyFrance", TScenarioType::scGlobalWar, false, pVichy, pVichy},
};

// GameTest is already a test fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class PhaseSkips : public testing::GameTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(PhaseSkips, EnterThePhaseThatApplies) {
  const SkipCase& c = GetParam();
  Build(0, c.scenario);
  // Vichy France is in play once it is among the legal major countries, which this adds for the
  // row that expects pVichy to be passed over.
  if (c.scenario == TScenarioType::scFascistTide) {
    session().setup.legalMajorCountries |= MajorSetOf(TMajorCountries::mcVichyFrance);
  }
  game().BypassPhase(pSetup);
  // Standing on the end date is what makes this the last turn. The other rows share one date,
  // whatever their scenario.
  game().BypassDate(c.lastTurn ? game().EndDate() : TDate(tMarApr, 1940));
  auto counting = std::make_unique<CountingPhase>(c.entered);
  // The reference is taken before the pointer is moved into the game, which owns the object from
  // then on. It stays good while the game keeps that phase object.
  CountingPhase& entered = *counting;
  game().ReplacePhaseObject(c.entered, std::move(counting));
  game().SetPhase(c.requested);
  EXPECT_EQ(game().Phase(), c.entered);
  // Exactly one call, even where the request passed over other phases on the way.
  EXPECT_EQ(entered.initialized, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PhaseSkips, ::testing::ValuesIn(kSkips),
                         [](const auto& info) { return std::string(info.param.name); });

class PhaseEntry : public testing::GameTest {};

TEST_F(PhaseEntry, ReinforcementFromNovDecStartsTheNextYearAtImpulseOne) {
  Build(0);
  game().BypassDate(TDate(tNovDec, 1941));
  // The impulse starts at 4 so that the 1 expected below must come from the new turn. The turn
  // wraps from Nov/Dec to Jan/Feb and takes the year with it, 1941 to 1942.
  game().BypassImpulse(4);
  game().BypassPhase(pVictory);
  game().SetPhase(pReinforcement);
  EXPECT_EQ(game().Phase(), pReinforcement);
  EXPECT_EQ(game().Turn(), tJanFeb);
  EXPECT_EQ(game().Year(), 1942);
  EXPECT_EQ(game().Impulse(), 1);
}

// Sep/Oct 1941 becomes Nov/Dec 1941: the year moves on only when the turn wraps.
TEST_F(PhaseEntry, ReinforcementWithinTheYearAdvancesOneTurn) {
  Build(0);
  game().BypassDate(TDate(tSepOct, 1941));
  game().BypassPhase(pVictory);
  game().SetPhase(pReinforcement);
  EXPECT_EQ(game().Date().AsString(), TDate(tNovDec, 1941).AsString());
}

TEST_F(PhaseEntry, ReinforcementOnTheFirstTurnBeforeTheSecondImpulseIsSkipped) {
  Build(0, TScenarioType::scBarbarossa);
  game().BypassPhase(pSetup);
  // In impulse 1 of the starting turn no turn has been played yet, so the request goes on to
  // initiative and the date must not advance.
  game().BypassImpulse(1);
  const TDate start = game().Date();
  game().SetPhase(pReinforcement);
  EXPECT_EQ(game().Phase(), pInitiative);
  EXPECT_TRUE(game().Date().EqualsDate(start));
}

TEST_F(PhaseEntry, TheCurrentPhaseAgainChangesNothingButSetupRunsAgain) {
  Build(0);
  auto counting = std::make_unique<CountingPhase>(pWeather);
  CountingPhase& weather = *counting;
  game().ReplacePhaseObject(pWeather, std::move(counting));
  game().BypassPhase(pInitiative);
  game().SetPhase(pWeather);
  // The second request names the phase the game is already in, so Initialize is not called again
  // and the count stays at 1.
  game().SetPhase(pWeather);
  EXPECT_EQ(weather.initialized, 1);
  // Setup is the exception. The game already stands in it, yet asking for it again shows the phase
  // once more, which the shell's counter records.
  game().BypassPhase(pSetup);
  const int shown = shell().phaseShown;
  game().SetPhase(pSetup);
  EXPECT_GT(shell().phaseShown, shown);
}

TEST_F(PhaseEntry, WhileRestoringThePhaseIsOnlyStored) {
  Build(0);
  auto counting = std::make_unique<CountingPhase>(pWeather);
  CountingPhase& weather = *counting;
  game().ReplacePhaseObject(pWeather, std::move(counting));
  // With this flag set, SetPhase stores the phase without calling Initialize, which would
  // otherwise begin the phase anew in a game that is being read back.
  session().control.RestoringGame = true;
  game().SetPhase(pWeather);
  EXPECT_EQ(game().Phase(), pWeather);
  EXPECT_EQ(weather.initialized, 0);
}

TEST_F(PhaseEntry, ANewImpulseClearsSurprisesAndCombats) {
  Build(0);
  TMajorCountry* germany = major(TMajorCountries::mcGermany);
  // Which bits are set does not matter: both sets must come out empty, whatever countries they
  // named.
  germany->SurprisedBy.set(3);
  germany->DeclaredWarThisImpulse.set(4);
  game().CurrCombatID = 2;
  game().CurrNavalCombatID = 1;
  game().WeatherRolled = true;
  game().SetImpulse(3);
  EXPECT_EQ(game().Impulse(), 3);
  EXPECT_TRUE(germany->SurprisedBy.none());
  EXPECT_TRUE(germany->DeclaredWarThisImpulse.none());
  // Both combat numbers fall back to -1, which stands for no current combat, as 0 could be a
  // combat's own number.
  EXPECT_EQ(game().CurrCombatID, -1);
  EXPECT_EQ(game().CurrNavalCombatID, -1);
  EXPECT_FALSE(game().WeatherRolled);
}

TEST_F(PhaseEntry, FascistTideHalvesTheWesternAlliesLimitsEveryTurnFrom1942) {
  Build(0, TScenarioType::scFascistTide);
  TMajorCountry* us = major(TMajorCountries::mcUnitedStates);
  us->SetCurrLimits({5, 3, 2, 1, 7});
  game().BypassDate(TDate(tNovDec, 1941));
  // SetTurn changes the turn and leaves the year, so the date is now Jan/Feb 1941, before the year
  // from which the limits are halved.
  game().SetTurn(tJanFeb);  // still 1941: unchanged
  EXPECT_EQ(us->CurrLimits().AirMissions, 5);
  game().BypassDate(TDate(tJanFeb, 1942));
  // Writing the date always counts as a new turn.
  game().SetDate(TDate(tJanFeb, 1942));
  // Halves round up: 5 becomes 3, 3 becomes 2, 2 becomes 1 and 1 stays 1. The fifth limit is not
  // halved and keeps its 7.
  EXPECT_EQ(us->CurrLimits(), (TLimits{3, 2, 1, 1, 7}));
}

TEST_F(PhaseEntry, EnteringAPhaseMarksTheGameChangedAndOffersActivitiesInTheAirAndNavalPhases) {
  Build(0);
  game().BypassPhase(pChooseAction);
  // A change of phase clears the saved mark, so the game counts as having something to save again.
  game().SetPhase(pNavalAir);
  EXPECT_FALSE(shell().gameSaved);
  EXPECT_TRUE(shell().activitiesEnabled);
  game().SetPhase(pHQReorganization);
  EXPECT_FALSE(shell().activitiesEnabled);
  // Without a local major power nobody could use them.
  game().FLocalMajorPower = nullptr;
  game().SetPhase(pGroundStrike);
  EXPECT_FALSE(shell().activitiesEnabled);
}

TEST_F(PhaseEntry, ARestoreBringsBackWhatTheRestoredPhasesDialogsShow) {
  Build(0);
  session().control.RestoringGame = true;
  game().SetPhase(pProdPlanningFinal);
  // The restore sets a request for the production figures, which the final planning phase needs
  // for what it shows.
  EXPECT_TRUE(game().Political.NeedsProductionCompute);
  game().SetPhase(pHQReorganization);
  EXPECT_TRUE(shell().gameDialogs.empty());  // nobody under reorganization
  session().view.reorganizationUnit = 12;
  // Moves the game off pHQReorganization, so that the next request is a change of phase and not
  // the current phase asked for again.
  game().BypassPhase(pLandCombatResolution);
  game().SetPhase(pHQReorganization);
  // With a unit under reorganization, the same phase now opens its dialog, where the list was
  // empty before.
  EXPECT_EQ(shell().gameDialogs, std::vector<int>{35});
  // A restored game is as saved.
  EXPECT_TRUE(shell().gameSaved);
}

TEST_F(PhaseEntry, ANewTurnIsShownAndForgetsWhatLastedOneTurn) {
  Build(0, TScenarioType::scBarbarossa);
  session().map = std::make_unique<TMap>();
  TGameResList& resources = session().map->FResourceList;
  // The three resources differ in column and in the last argument. Those in columns 10 and 12
  // carry the mark that makes Barbarossa drop them.
  resources.AddResource(TSiteClass::GameRes, 10, 20, nullptr, 0, true);
  resources.AddResource(TSiteClass::GameRes, 11, 20, nullptr, 0, false);
  resources.AddResource(TSiteClass::GameRes, 12, 20, nullptr, 0, true);
  game().BypassDate(TDate(tNovDec, 1941));
  game().BypassPhase(pVictory);
  // What follows is given values that differ from those of a fresh turn, so each check below shows
  // that entering reinforcement reset it.
  game().Political.OptionsChosenThisTurn = USEntryOptionBit(TUSEntryOption::useGearUp);
  game().EntryChitsG = 2;
  USEntry(session())->GearUpThisTurn = true;
  game().Political.ProductionComputed = true;
  game().SetPhase(pReinforcement);
  EXPECT_EQ(shell().turnText, TDate(tJanFeb, 1942).AsString());
  EXPECT_EQ(shell().impulseText, "New Turn");
  EXPECT_EQ(game().Political.OptionsChosenThisTurn, 0u);
  EXPECT_EQ(game().EntryChitsG, 0);
  EXPECT_FALSE(USEntry(session())->GearUpThisTurn);
  // The production is not computed for the new turn yet.
  EXPECT_FALSE(game().Political.ProductionComputed);
  // Only the resource that is not one of Barbarossa's Soviet ones is left.
  std::vector<std::int16_t> left;
  // The list is walked by index, and each entry is tested for deletion before its column is read.
  for (std::int32_t i = 0; i < resources.Count(); ++i) {
    if (!resources.GetDeleted(i)) left.push_back(resources.GetItem(i)->Location.x);
  }
  EXPECT_EQ(left, std::vector<std::int16_t>{11});
}

TEST_F(PhaseEntry, TheSameTurnAgainIsOnlyShown) {
  Build(0);
  game().BypassDate(TDate(tMayJun, 1941));
  // War Appropriations count a year on their turn, once the turn begins.
  game().Political.WarAppropriationsPassed = true;
  // The anniversary turn is the current one. SetTurn with the same turn begins no new turn, so the
  // years stay at 0. SetDate does begin one, even with an equal date, and counts the first year.
  game().Political.WarAppropriationsTurn = tMayJun;
  game().SetTurn(tMayJun);
  EXPECT_EQ(shell().turnText, TDate(tMayJun, 1941).AsString());
  EXPECT_EQ(game().Political.WarAppropriationsYears, 0);
  game().SetDate(TDate(tMayJun, 1941));
  EXPECT_EQ(game().Political.WarAppropriationsYears, 1);
}

TEST_F(PhaseEntry, ANewImpulseForgetsTheDeclarationsOnMinorCountries) {
  Build(0);
  game().DeclaredWarOnMinorCountry[0] = true;
  game().SetImpulse(2);
  EXPECT_FALSE(game().DeclaredWarOnMinorCountry[0]);
  // The shell's text is renewed with the impulse and must match what the game itself gives.
  EXPECT_EQ(shell().impulseText, game().GetImpulseString());
}

using enum TNavalCombatSubPhase;
// SetNCSubPhase and NCSubPhase deal in plain bytes, so the tests convert the named subphases here.
constexpr std::uint8_t NC(TNavalCombatSubPhase subPhase) {
  return static_cast<std::uint8_t>(subPhase);
}

class NavalCombatSubPhase : public testing::GameTest {
 protected:
  // Fixed sides let the tests tell who selects: the Axis is phasing and the Allies are not.
  void SetUp() override {
    Build(0);
    game().FPhasingSide = TSides::sdAxis;
    game().FNonPhasingSide = TSides::sdAllied;
  }
};

TEST_F(NavalCombatSubPhase, ChoosingTheSeaAreaFallsToThePhasingSideFirst) {
  // In pNavalCombatA the phasing side selects, here the Axis. In pNavalCombatD it is the other
  // side, the Allies.
  for (TPhase phase : {pNavalCombatA, pNavalCombatD}) {
    SCOPED_TRACE(static_cast<int>(phase));
    game().BypassPhase(phase);
    // Cleared before the call, so that the true expected below can come only from entering the
    // subphase.
    game().NavalCombatStepReady = false;
    game().SetNCSubPhase(NC(NCspChooseSeaArea));
    EXPECT_EQ(game().FNavalCombatSelectingSide,
              phase == pNavalCombatA ? TSides::sdAxis : TSides::sdAllied);
    EXPECT_TRUE(game().PhaseObject(phase)->Initialized);
    EXPECT_TRUE(game().NavalCombatStepReady);
  }
}

TEST_F(NavalCombatSubPhase, OnlineOnlyTheSelectingSidesComputerTakesTheStep) {
  // In this mode the step is ready only on the computer of the side that selects. The test above,
  // without it, finds the step ready for both sides.
  session().GRL().GameMode = 2;
  game().BypassPhase(pNavalCombatD);  // the Allies choose; this is Germany's computer
  game().SetNCSubPhase(NC(NCspChooseSeaArea));
  EXPECT_FALSE(game().NavalCombatStepReady);
  game().BypassPhase(pNavalCombatA);
  game().SetNCSubPhase(NC(NCspChooseSeaArea));
  EXPECT_TRUE(game().NavalCombatStepReady);
}

TEST_F(NavalCombatSubPhase, AirSupportStartsWithNobodyDecided) {
  game().BypassPhase(pNavalCombatA);
  for (std::uint8_t subPhase : {NC(NCspNavalAirSupportA), NC(NCspNavalAirSupportD)}) {
    // Japan is entered as decided, and the ready flag cleared, before each of the two air support
    // subphases. Entering either must empty the set, so that the powers are asked afresh.
    game().DecidedMajorPowersNSCAirSupp = MajorSetOf(TMajorCountries::mcJapan);
    game().NavalCombatStepReady = false;
    game().SetNCSubPhase(subPhase);
    EXPECT_EQ(game().NCSubPhase(), subPhase);
    EXPECT_EQ(game().DecidedMajorPowersNSCAirSupp, 0);
    EXPECT_TRUE(game().NavalCombatStepReady);
  }
  // Entering a subphase other than air support leaves the decided powers as they are.
  game().DecidedMajorPowersNSCAirSupp = MajorSetOf(TMajorCountries::mcJapan);
  game().SetNCSubPhase(NC(NCspCommitSubs));
  EXPECT_NE(game().DecidedMajorPowersNSCAirSupp, 0);
}

// The phase is looked at first: setup and lending give their own texts whatever the impulse. In an
// impulse phase the text joins the phasing side and the impulse number, as "Allied #2".
TEST_F(PhaseEntry, ImpulseTexts) {
  Build(0);
  game().BypassPhase(pSetup);
  EXPECT_EQ(game().GetImpulseString(), "New Game");
  game().BypassPhase(pLending);
  EXPECT_EQ(game().GetImpulseString(), "New Turn");
  game().BypassPhase(pNavalAir);
  game().FPhasingSide = TSides::sdAllied;
  game().BypassImpulse(2);
  EXPECT_EQ(game().GetImpulseString(), "Allied #2");
  game().BypassImpulse(0);
  EXPECT_EQ(game().GetImpulseString(), "");
}

}  // namespace
}  // namespace veltrana
