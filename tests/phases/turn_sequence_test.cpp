// A whole turn played headlessly after the set-up: the dialogs of the
// turn's start are answered as simply as they allow (no reroll, the
// initiative side moves first, the weather acknowledged, every power
// passes), the other phases' deciders answer Done, and the dice are set by
// hand. Tested: the chain of phases entered (or skipped) by the successor
// table and the entry rules, the impulses repeating until record 350 ends
// the turn, the records 12 that carried each change, and the same turn on
// two computers, where only the master decides.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/state_digest.h"
#include "game/phase_obj.h"
#include "phases/phase_sequence.h"
#include "phases/turn_fixture.h"
#include "game/setup_tray.h"
#include "standins/rule_not_built.h"
#include "support/done_ended_phase.h"
#include "support/planning_dialog_player.h"
#include "support/two_computers.h"

namespace veltrana {
namespace {

using enum TPhase;
using testing::Computer;
using testing::Ordinals;
using testing::TwoComputers;

// After the last impulse, up to the next turn's initiative.
const std::vector<TPhase> kEndOfTurnPhases = {pPartisan,         pEntry,
                                              pUSEntry,          pProdPlanningPrelim,
                                              pStayAtSeaA,       pStayAtSeaD,
                                              pReturnToBaseA,    pReturnToBaseD,
                                              pUseOil,           pFinalReorganization,
                                              pBreakDown,        pProdPlanningFinal,
                                              pSearchAndSeizure, pScrapDestroyed,
                                              pProduction,       pReform,
                                              pIntelligence,     pUkraine,
                                              pConquest,         pMinorSupport,
                                              pMutualPeace,      pVichy,
                                              pLiberation,       pSurrender,
                                              pVictory,          pReinforcement,
                                              pLending,          pInitiative};

// Five impulses of "Global War", the Axis moving first and every power
// passing: the Axis impulses roll the weather, the Allied ones start with
// the declarations of war, and each impulse ends after the choice of
// action. The fifth impulse's die ends the turn.
std::vector<TPhase> GlobalWarTurn() {
  std::vector<TPhase> phases{pInitiative};
  for (int impulse = 1; impulse <= 5; ++impulse) {
    if (impulse % 2 == 1) phases.push_back(pWeather);
    phases.push_back(pDeclareWar);
    phases.push_back(pChooseAction);
    phases.push_back(pEndOfAction);
  }
  phases.insert(phases.end(), kEndOfTurnPhases.begin(), kEndOfTurnPhases.end());
  return phases;
}

class TurnSequence : public testing::SessionTest {
 protected:
  void Build(TScenarioType scenario) {
    testing::BuildSolitaireGame(computer, scenario);
    testing::ClosePlanningDialogsAtOnce(computer);
    testing::KeepRecordLog(computer, folder);
  }
  TKROVGame& game() { return *session().Game(); }
  // The dice are set by hand, in the order they are rolled.
  void ScriptDice(std::initializer_list<int> Rolls) {
    session().view.options.PickDice = true;
    for (int roll : Rolls) messages().ExpectNumber("dice.number", roll);
  }
  void ScriptDie(int Roll) { ScriptDice({Roll}); }
  // Plays until the game stands in Phase (and, when given, in Impulse, or
  // past the date After).
  std::vector<TPhase> PlayUntilEntered(TPhase Phase, std::uint8_t Impulse = 0,
                                       std::optional<TDate> After = std::nullopt) {
    return testing::Play(computer, [&] {
      return game().Phase() == Phase && (Impulse == 0 || game().Impulse() == Impulse) &&
             (!After || game().Date().Position() > After->Position()) && !game().PhaseChanging;
    });
  }
  void SetAction(TSides Side, TMPAction Action) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      TMajorCountry* power = session().countries->Major(static_cast<TMajorCountries>(mc));
      if (power != nullptr && power->Side() == Side) power->Action_Choice = Action;
    }
  }
  testing::TempFolder folder;
};

TEST_F(TurnSequence, AWholeTurnRunsFromTheSetupToTheNextTurn) {
  Build(TScenarioType::scGlobalWar);
  const TDate first = game().Date();
  // The United States' entry action for Germany's opening declaration on
  // Poland and its marker, the entry action for France's declaration on
  // Germany in impulse 2 (the Commonwealth's, made with it, draws none) and
  // the marker it removes, the weather of impulses 3 and 5, the end of the
  // turn on a 1, the United States' entry marker, and the next turn's
  // initiative, rolled as it is entered.
  ScriptDice({5, 5, 5, 0, 5, 5, 1, 3, 4, 7});
  // Poland is offered to the Commonwealth, which takes it.
  messages().ExpectYesNo("politics.align_attacked_minor", true);
  // The set-up ends as the master computer ends it.
  game().SetPendingPhase(pReinforcement);
  // No traded resource is at sea, so the search for them ends at once.
  EXPECT_EQ(PlayUntilEntered(pInitiative, 1, first), GlobalWarTurn());
  EXPECT_EQ(game().Date().Position(), first.Position() + 1);
  EXPECT_EQ(game().Impulse(), 1);
  // The weather at impulses 3 and 5, the end of the turn at impulse 5,
  // where every power passed: ends on 1.
  ASSERT_EQ(messages().numberRequests.size(), 10u);
  EXPECT_EQ(messages().numberRequests[3].prompt, "Remove US entry marker:");
  EXPECT_EQ(messages().numberRequests[4].prompt, "Weather:");
  EXPECT_EQ(messages().numberRequests[6].prompt, "End of Turn (ends on die less than 2):");
  EXPECT_TRUE(session().view.endOfTurn);
  // The Axis moved first and had the last impulse: the initiative moves
  // one box towards the Allies.
  EXPECT_EQ(game().FInitiativeBonus, static_cast<std::uint8_t>(TInitiativeBonus::iAxis1));
  // The declarations of the first two impulses were recorded: Germany's on
  // Poland, the Commonwealth's and France's on Germany.
  EXPECT_EQ(testing::RecordLogLines(computer, 94).size(), 1u);
  EXPECT_EQ(testing::RecordLogLines(computer, 93).size(), 2u);
  const CountryState& cs = *session().countries;
  const TCountryID germany = cs.Major(TMajorCountries::mcGermany)->ID;
  EXPECT_EQ(cs.Major(TMajorCountries::mcCommonwealth)->GetRelations(germany), TRelations::crWar);
  EXPECT_EQ(cs.Major(TMajorCountries::mcFrance)->GetRelations(germany), TRelations::crWar);

  // Every phase change was a record 12 naming the phase of the table (the
  // end of an impulse names its successor through record 350's effect); the
  // entry rules skipped the first turn's reinforcement.
  std::vector<TPhase> targets = GlobalWarTurn();
  targets.front() = pReinforcement;
  EXPECT_EQ(Ordinals(testing::PhaseChangeRecords(computer)), Ordinals(targets));
  // Record 350 once per impulse, the last one ending the turn on a 1.
  const auto rolls = testing::RecordLogLines(computer, 350);
  ASSERT_EQ(rolls.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(rolls[i].at(5), "255");
  EXPECT_EQ(rolls[4].at(5), "1");
  // Every power of the phasing side chose, by record 111.
  EXPECT_EQ(testing::RecordLogLines(computer, 111).size(), 3u * 3 + 2u * 5);
}

TEST_F(TurnSequence, GuadalcanalRepairsShipsAndSkipsProduction) {
  Build(TScenarioType::scGuadalcanal);
  game().BypassPhase(pSearchAndSeizure);
  game().SetPendingPhase(pScrapDestroyed);
  // The reform phase takes production's place; without Divisions it ends at
  // once.
  const std::vector<TPhase> entered = PlayUntilEntered(pIntelligence);
  ASSERT_GE(entered.size(), 4u);
  EXPECT_EQ(std::vector<TPhase>(entered.begin(), entered.begin() + 4),
            (std::vector<TPhase>{pScrapDestroyed, pNavalRepair, pReform, pIntelligence}));
  const std::vector<TPhase> named = testing::PhaseChangeRecords(computer);
  ASSERT_GE(named.size(), 3u);
  EXPECT_EQ(std::vector<TPhase>(named.begin(), named.begin() + 3),
            (std::vector<TPhase>{pScrapDestroyed, pNavalRepair, pProduction}));
}

TEST_F(TurnSequence, TheLastTurnGoesFromTheEndOfTheTurnToConquestAndFromSurrenderToVictory) {
  Build(TScenarioType::scGlobalWar);
  game().BypassDate(game().EndDate());
  // Factory destruction would follow surrender on any other turn.
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::FactoryConstruction)] =
      true;
  game().BypassPhase(pTRSSupply);
  game().BypassImpulse(7);
  ScriptDie(1);
  game().SetPendingPhase(pEndOfAction);
  EXPECT_EQ(PlayUntilEntered(pGameEnd),
            (std::vector<TPhase>{pEndOfAction, pConquest, pMinorSupport, pMutualPeace, pVichy,
                                 pLiberation, pSurrender, pVictory, pGameEnd}));
}

TEST_F(TurnSequence, WhenEveryPhasingPowerPassesTheImpulseEndsAfterTheChoiceOfAction) {
  Build(TScenarioType::scGlobalWar);
  SetAction(TSides::sdAxis, TMPAction::aPass);
  messages().ExpectYesNo("politics.align_attacked_minor", true);
  game().BypassPhase(pWeather);
  game().SetPendingPhase(pDeclareWar);
  EXPECT_EQ(PlayUntilEntered(pChooseAction, 2),
            (std::vector<TPhase>{pDeclareWar, pChooseAction, pEndOfAction, pDeclareWar,
                                 pChooseAction}));
}

TEST_F(TurnSequence, TheSuccessorTableFollowsTheOptionalRules) {
  Build(TScenarioType::scGlobalWar);
  struct Case {
    TPhase phase;
    TOptionalRule rule;
    TPhase without;
    TPhase with;
  };
  const Case cases[] = {
      {pStrategicBombardment, TOptionalRule::CarpetBombing, pGroundStrike, pCarpetBombing},
      {pIgnoreNotional, TOptionalRule::EmergencyHQSupply, pShoreBombardmentD, pEmergencyHQSupply},
      {pSurrender, TOptionalRule::FactoryConstruction, pVictory, pFactoryDestruction},
  };
  for (const Case& c : cases) {
    auto& on = session().setup.optionalRules[static_cast<std::size_t>(c.rule)];
    on = false;
    EXPECT_EQ(SuccessorPhase(session(), c.phase), c.without);
    on = true;
    EXPECT_EQ(SuccessorPhase(session(), c.phase), c.with);
  }
  // Nothing follows the end of the game; the end of an impulse is named by
  // its roll.
  EXPECT_EQ(SuccessorPhase(session(), pGameEnd), pNone);
  EXPECT_EQ(SuccessorPhase(session(), pEndOfAction), pNone);
  EXPECT_EQ(SuccessorPhase(session(), pVictory), pReinforcement);
}

TEST_F(TurnSequence, ALateTerminateDoesNothing) {
  Build(TScenarioType::scGlobalWar);
  game().BypassPhase(pNavalAir);
  game().LocalDeciding = true;
  const std::int32_t entries = session().GRL().GRLEntryNum;
  game().PhaseObject(pPortAttack)->Terminate(false);
  EXPECT_EQ(session().GRL().GRLEntryNum, entries);
  EXPECT_TRUE(game().LocalDeciding);
  EXPECT_FALSE(game().PhaseChanging);
}

// Outside January-February, without the optional rules and with nothing
// arriving, every power passes through its reinforcement subphases on its
// own: no dialog, no tray. The side with the initiative goes first, then
// the other, and the phase hands over to lending.
TEST_F(TurnSequence, ReinforcementWalksEachPowerThroughItsSubphasesSideAfterSide) {
  Build(TScenarioType::scGlobalWar);
  game().BypassPhase(pVictory);
  game().BypassImpulse(9);  // past the first turn's first impulse
  ASSERT_NE(game().Date().Turn, TTurn::tJanFeb);
  game().SetPendingPhase(pReinforcement);
  const std::vector<TPhase> entered = PlayUntilEntered(pLending);
  ASSERT_FALSE(entered.empty());
  EXPECT_EQ(entered.back(), pLending);
  EXPECT_EQ(SetupFormOf(session()), nullptr);
  std::map<int, std::vector<int>> walked;
  std::vector<int> order;  // the powers in the order they first changed subphase
  for (const auto& fields : testing::RecordLogLines(computer, 12)) {
    if (fields.at(5) == "0" || fields.at(5) == "F" || fields.at(5) == "False") continue;
    const int power = std::stoi(fields.at(8));
    if (walked[power].empty()) order.push_back(power);
    walked[power].push_back(std::stoi(fields.at(7)));
  }
  using R = TReinforceSubPhase;
  const std::vector<int> subphases{static_cast<int>(R::RspScrap),
                                   static_cast<int>(R::RspReplacements),
                                   static_cast<int>(R::RspAirReserve),
                                   static_cast<int>(R::RspPlaceUnits),
                                   static_cast<int>(R::RspRemoveAir)};
  // Every power in the game but Vichy France walks every subphase on its
  // own, up to the removal of air units (the fixture's Done, pressed
  // wherever it is enabled, never sends a power past its own placement).
  // The removal may be asked twice: by the empty placement's change and by
  // its first step.
  EXPECT_EQ(walked.size(), 8u);
  for (auto& [power, seen] : walked) {
    SCOPED_TRACE(power);
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen, subphases);
  }
  ASSERT_FALSE(order.empty());
  const TSides firstSide = game().FInitiativeSide;
  bool secondStarted = false;
  for (int power : order) {
    const TMajorCountry* major = session().countries->Major(static_cast<TMajorCountries>(power));
    if (major->Side() != firstSide) secondStarted = true;
    EXPECT_FALSE(secondStarted && major->Side() == firstSide) << "power " << power;
  }
}

// Online, Anna's computer walks Germany through its reinforcement subphases
// without waiting for Ben's (the master's) lines. Each automatic save of
// that walk is written by both computers at the same record, and both hold
// the same game there: Ben's computer does not save Anna's step once her
// computer has walked on, when the record of the step reaches it.
TEST(TurnSequenceOnTwoComputers, BothComputersSaveTheSameGameAtEachStepOfTheReinforcementWalk) {
  TwoComputers net;
  // The state digest of each computer's game at each automatic save it
  // wrote, by the record entry it wrote it at.
  std::map<std::int32_t, std::uint64_t> saved[2];
  for (int local : {0, 1}) {
    Computer& c = local == 0 ? net.a : net.b;
    SessionScope scope(c.session);
    testing::BuildTwoPlayerGame(c, 2, local);
    testing::StandAfterSetup(c.session);
    c.session.view.options.AutoSaveOn = true;
    c.files().written = [&c, &into = saved[local]](const std::string& path) {
      if (path.find("/AutoSave/") == std::string::npos ||
          c.session.Game()->Phase() != pReinforcement)
        return;
      into[c.session.GRL().GRLEntryNum] = TwoComputers::Digest(c);
    };
  }
  net.GoOnline();
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    TKROVGame& game = *c->session.Game();
    c->session.GRL().OnlineGame = true;
    game.BypassPhase(pReinforcement);
    game.NeedToDecideMajorPowers = testing::kAnnasPowers;
    game.FDeciderP = c->session.players->GetItem(0);
    game.LocalDeciding = c == &net.a;
    TPhaseObj& phase = *game.PhaseObject(pReinforcement);
    phase.Initialized = true;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const auto power = static_cast<TMajorCountries>(mc);
      phase.SetCurrentSubPhase(power,
                               static_cast<std::uint8_t>(InMajorSet(testing::kAnnasPowers, power)
                                                             ? TReinforceSubPhase::RspAnnualAdds
                                                             : TReinforceSubPhase::RspWait));
    }
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  // Anna's computer walks her powers alone, then Ben's takes in her lines
  // (and the phase ends).
  for (int i = 0; i < 6; ++i) TwoComputers::Step(net.a);
  net.TakeChanges();
  std::vector<std::int32_t> both;
  for (const auto& [entry, digest] : saved[0]) {
    if (!saved[1].contains(entry)) continue;
    both.push_back(entry);
    EXPECT_EQ(digest, saved[1].at(entry)) << "the two files of the save at entry " << entry;
  }
  // Each power's scrapping, naval replacements and air reserve.
  EXPECT_GE(both.size(), 9u);
}

// Two computers: Anna (the Axis) on a, Ben (the Allies, the master) on b.
TEST(TurnSequenceOnTwoComputers, OnlyTheMasterChangesPhasesAndRollsAndBothAgree) {
  TwoComputers net;
  for (int local : {0, 1}) {
    Computer& c = local == 0 ? net.a : net.b;
    SessionScope scope(c.session);
    testing::BuildTwoPlayerGame(c, 2, local);
    testing::StandAfterSetup(c.session);
    // The set-up leaves the same deciding player on every computer.
    c.session.Game()->FDeciderP = c.session.players->GetItem(0);
    testing::PlayEntryPoolsDialogs(c);
    // The next turn's lending only waits for Done: the play ends with both
    // computers standing in it.
    c.session.Game()->ReplacePhaseObject(pLending, std::make_unique<testing::TPhaseEndedByDone>(pLending));
    testing::ClosePlanningDialogsAtOnce(c);
  }
  net.GoOnline();
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  net.b.session.view.options.PickDice = true;
  // The United States' entry action for Germany's opening declaration on
  // Poland and its marker, the entry action for France's declaration on
  // Germany in impulse 2 (the Commonwealth's, declared with it, draws
  // none) and the marker it removes, the weather twice, the end of the
  // turn, the United States' marker.
  for (int roll : {5, 5, 5, 0, 5, 5, 1, 3}) net.b.messages().ExpectNumber("dice.number", roll);
  // Germany's opening declaration on Poland offers it to the Commonwealth,
  // which takes it.
  net.b.messages().ExpectYesNo("politics.align_attacked_minor", true);
  {
    SessionScope scope(net.b.session);
    ASSERT_TRUE(IsMasterComputer(net.b.session));
    net.b.session.Game()->SetPendingPhase(pReinforcement);
  }
  std::vector<TPhase> enteredA{pSetup};
  std::vector<TPhase> enteredB{pSetup};
  // Whenever both computers stand still in the same phase (every phase that
  // waits for its players), with every line applied, they hold the same game.
  std::vector<TPhase> compared;
  auto phase = [](Computer& c) { return c.session.Game()->Phase(); };
  auto compare = [&] {
    const bool still = TwoComputers::Waiting(net.a) == 0 && TwoComputers::Waiting(net.b) == 0 &&
                       !net.a.session.Game()->PhaseChanging &&
                       !net.b.session.Game()->PhaseChanging && phase(net.a) == phase(net.b);
    if (!still || (!compared.empty() && compared.back() == phase(net.a))) return;
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
        << "in phase " << static_cast<int>(phase(net.a));
    compared.push_back(phase(net.a));
  };
  for (int i = 0; i < 40000; ++i) {
    if (phase(net.a) == pReinforcement && phase(net.b) == pReinforcement) break;
    // Each computer takes in what came before its player plays on, so that
    // the master's records (its automatic saves among them) never leave
    // Anna's computer behind a phase that Ben's powers end alone, and Anna's
    // never pile up on the master's while it takes its own phase changes.
    do {
      testing::PlayStep(net.b, enteredB);
      compare();
    } while (TwoComputers::Waiting(net.b) > 0);
    do {
      testing::PlayStep(net.a, enteredA);
      compare();
    } while (TwoComputers::Waiting(net.a) > 0);
  }
  // Both in the next turn's reinforcement: they play on, every line in,
  // until both stand still in the same phase, and there they agree.
  auto stillTogether = [&] {
    return TwoComputers::Waiting(net.a) == 0 && TwoComputers::Waiting(net.b) == 0 &&
           !net.a.session.Game()->PhaseChanging && !net.b.session.Game()->PhaseChanging &&
           phase(net.a) == phase(net.b);
  };
  std::vector<TPhase> laterA{phase(net.a)};
  std::vector<TPhase> laterB{phase(net.b)};
  for (int i = 0; i < 2000 && !stillTogether(); ++i) {
    testing::PlayStep(net.b, laterB);
    do {
      testing::PlayStep(net.a, laterA);
    } while (TwoComputers::Waiting(net.a) > 0);
  }
  compare();
  enteredA.erase(enteredA.begin());
  enteredB.erase(enteredB.begin());
  std::vector<TPhase> turn = GlobalWarTurn();
  turn.erase(std::find(turn.begin(), turn.end(), pLending), turn.end());
  EXPECT_EQ(Ordinals(enteredB), Ordinals(turn));
  // Anna's pact dialog (Germany's, the Axis having the initiative) closes
  // within the step that enters pEntry, and the master's next phase arrives
  // while that step waits: her computer never stands still in pEntry.
  std::vector<TPhase> turnA = turn;
  turnA.erase(std::find(turnA.begin(), turnA.end(), pEntry));
  EXPECT_EQ(Ordinals(enteredA), Ordinals(turnA));
  // The phases that wait for the players: all but the impulse phases and
  // those that end at once (with no unit at sea nothing stays at sea or
  // returns to base, nothing was destroyed, there is no oil rule and no
  // search online, nobody may break down or reform without Divisions, the
  // political questions have nobody to ask; the
  // production planning dialog, not built yet, answers Done itself; the
  // production dialog, with no player at it here, closes at once and each
  // power's part ends with nothing built; the victory phase ends by itself
  // once its totals have shown).
  const std::vector<TPhase> endAtOnce = {
      pEndOfAction,     pPartisan,      pEntry,          pProdPlanningPrelim, pStayAtSeaA,
      pStayAtSeaD,      pReturnToBaseA, pReturnToBaseD,  pUseOil,             pFinalReorganization,
      pProdPlanningFinal, pSearchAndSeizure, pScrapDestroyed, pIntelligence,   pUkraine,
      pProduction,
      pBreakDown,       pReform,
      pConquest,        pMinorSupport,  pMutualPeace,    pVichy,              pLiberation,
      pSurrender,       pVictory};
  std::vector<TPhase> waiting;
  for (TPhase p : turn) {
    const bool impulse = p >= pPortAttack && p <= pTRSSupply;
    if (!impulse && std::find(endAtOnce.begin(), endAtOnce.end(), p) == endAtOnce.end()) {
      waiting.push_back(p);
    }
  }
  // The Commonwealth and France declare war on Germany in impulse 2 by the
  // scenario's rule, with nobody to decide: that declaration phase passes
  // without waiting.
  const auto secondDeclarations =
      std::find(std::find(waiting.begin(), waiting.end(), pDeclareWar) + 1, waiting.end(),
                pDeclareWar);
  ASSERT_NE(secondDeclarations, waiting.end());
  waiting.erase(secondDeclarations);
  // The comparisons note a phase once until another is compared: the
  // choices of action of impulses 1 and 2 count once.
  waiting.erase(std::unique(waiting.begin(), waiting.end()), waiting.end());
  // Nothing arrives in this game, so the next turn's reinforcement passes on
  // its own once every line is in, and the computers next stand still in
  // lending.
  ASSERT_EQ(waiting.back(), pReinforcement);
  waiting.back() = pLending;
  EXPECT_EQ(Ordinals(compared), Ordinals(waiting));
  auto sentOfKind = [](Computer& c, const char* kind) {
    return std::count_if(c.transport().sent.begin(), c.transport().sent.end(),
                         [kind](const std::string& line) { return line.rfind(kind, 0) == 0; });
  };
  // Anna's computer records the subphases of her powers' reinforcement,
  // never a change of phase.
  const auto phaseChangesA =
      std::count_if(net.a.transport().sent.begin(), net.a.transport().sent.end(),
                    [](const std::string& line) {
                      if (line.rfind("12,", 0) != 0) return false;
                      std::vector<std::string> fields;
                      std::stringstream split(line);
                      for (std::string field; std::getline(split, field, ',');) {
                        fields.push_back(field);
                      }
                      return fields.size() > 5 &&
                             (fields[5] == "0" || fields[5] == "F" || fields[5] == "False");
                    });
  EXPECT_EQ(phaseChangesA, 0);
  EXPECT_EQ(sentOfKind(net.a, "350,"), 0);
  EXPECT_EQ(sentOfKind(net.b, "350,"), 5);
  EXPECT_EQ(sentOfKind(net.b, "91,"), 2);
  EXPECT_EQ(sentOfKind(net.a, "111,"), 3 * 3);
  EXPECT_EQ(sentOfKind(net.b, "111,"), 2 * 5);
  // Germany's declaration on Poland is recorded by Anna's computer, the
  // Commonwealth's and France's on Germany by Ben's, and both computers
  // hold the wars.
  EXPECT_EQ(sentOfKind(net.a, "94,"), 1);
  EXPECT_EQ(sentOfKind(net.b, "93,"), 2);
  for (Computer* c : {&net.a, &net.b}) {
    const CountryState& cs = *c->session.countries;
    const TCountryID germany = cs.Major(TMajorCountries::mcGermany)->ID;
    EXPECT_EQ(cs.Major(TMajorCountries::mcCommonwealth)->GetRelations(germany), TRelations::crWar);
    EXPECT_EQ(cs.Major(TMajorCountries::mcFrance)->GetRelations(germany), TRelations::crWar);
  }
  // Impulse 5 rolled the 1 that ended the turn; Anna's computer says so.
  const auto& shownA = net.a.messages().Shown();
  EXPECT_TRUE(std::any_of(shownA.begin(), shownA.end(), [](const testing::ShownMessage& m) {
    return m.id == "end_of_turn.turn_ended" && m.text == "The turn ended on a die roll of 1.";
  }));
}

}  // namespace
}  // namespace veltrana
