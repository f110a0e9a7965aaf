/*
 * Closes an impulse in two steps joined by a record. Entering the phase clears per-impulse state
 * of units and powers, notes questions for the next declaration of war, and lets the master
 * computer turn passes and a die into a TRL_ImRo record. EndOfTurnResult applies that record: it
 * marks the turn as ended, or advances the impulse and swaps the sides. EndOfTurnDecided, set by
 * the effect and tested on entry, keeps a restored game from deciding twice.
 */
#include "phases/end_of_action.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/phase_control.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_end_of_turn.h"
#include "game/main_form_services.h"
#include "game/questions.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

// Equals the default Roll in TEndOfTurnDecision, so an outcome reached without a die passes
// through the record unchanged and brings up no die message.
constexpr std::uint8_t kNoRoll = 255;
// FOffensiveHQ is otherwise an index into the unit table.
constexpr std::uint16_t kNoOffensiveHQ = 8191;
constexpr std::uint8_t kInternetPlay = 2;
constexpr std::uint8_t kClaimAllowed = 1;
constexpr std::uint8_t kClaimDenied = 2;

std::string Formatted(const char* format, int value) {
  char text[96];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Movement used and doubling belong to one impulse.
void ClearImpulseUnits(Session& session) {
  // This mark is cleared through the unit table, whether or not a unit stands on the grid. The
  // marks below are reset stack by stack, because the stack must be told or its hex redrawn.
  if (TUnitTable* units = session.gameUnits.get()) {
    for (std::int32_t i = 0; i < units->Count(); ++i) {
      if (TUnit* unit = units->GetItem(i)) unit->SetDisruptedAtReorgStart(false);
    }
  }
  const TUnitStackTable* grid = UnitStacks(session).UnitStackTable.get();
  if (grid == nullptr) return;
  grid->ForEachStack([&session](TMapStack& stack) {
    bool changed = false;
    bool undoubled = false;
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      TUnit* unit = stack.GetItem(i);
      if (unit == nullptr) continue;
      if (unit->MPUsed() != 0) {
        unit->SetMPUsed(0);
        changed = true;
      }
      if (unit->IsNavalUnit() && unit->RangeUsed() != 0) {
        unit->SetRangeUsed(0);
        changed = true;
      }
      if (unit->Doubled()) {
        unit->SetDoubled(false);
        undoubled = true;
      }
    }
    if (changed) stack.Changed();
    if (undoubled) session.Views().RedrawHex(stack.Column, stack.Row);
  });
}

// Activity limits and offensive headquarters belong to one impulse.
void ClearImpulseLimits(Session& session) {
  if (!session.countries) return;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    TMajorCountry* power = session.countries->Major(value);
    if (power == nullptr || !InMajorSet(session.setup.legalMajorCountries, value)) continue;
    power->SetCurrLimits({});
    power->SetTotalLimits({});
    if (power->FOffensiveHQ == kNoOffensiveHQ) continue;
    TUnitTable* units = session.gameUnits.get();
    // The unit is looked up while FOffensiveHQ still holds its index; the lines below overwrite
    // it.
    if (TUnit* hq = units != nullptr ? units->GetItem(power->FOffensiveHQ) : nullptr) {
      hq->SetOffensivePts(0);
    }
    // The HQ gives up the offensive mark and is disorganised.
    power->SetOffensiveHQ(nullptr);
    power->FOffensiveHQ = kNoOffensiveHQ;
  }
  if (TKROVGame* game = session.Game()) {
    game->CommunistChinaTotalLimits = {};
    game->CommunistChinaCurrLimits = {};
  }
}

// Questions about Rumania that the next declaration-of-war phase asks.
void NoteRumaniaQuestions(Session& session, TKROVGame& game) {
  const bool bessarabiaAllowed = game.BessarabiaClaimState == kClaimAllowed;
  const TMinorCountry* rumania =
      session.countries ? session.countries->NamedMinor(TNamedCountry::ncRumania) : nullptr;
  const TMajorCountry* germany =
      session.countries ? session.countries->Major(TMajorCountries::mcGermany) : nullptr;
  // The two flags exclude each other: alignment needs the Hungarian and Bulgarian claim denied
  // (2), the claims question needs that state still at 0. Without an allowed Bessarabia claim both
  // are false.
  game.RumaniaAlignsPending = bessarabiaAllowed && game.HungaryBulgariaClaimState == kClaimDenied &&
                              rumania != nullptr && !rumania->Conquered() && germany != nullptr &&
                              germany->GetRelations(rumania->ID) == TRelations::crNeutral;
  game.HungaryBulgariaClaimsPending = bessarabiaAllowed && game.HungaryBulgariaClaimState == 0;
}

}  // namespace

void TPhaseEndOfAction::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  while (DelayEntryActions(session)) SetDelayEntryActions(session, false);
  UndoClearAll(session);
  ClearImpulseUnits(session);
  ClearImpulseLimits(session);
  session.Shell().ShowPhase(true);
  NoteRumaniaQuestions(session, game);
  // A restore into this phase after the decision keeps the recorded one.
  if (!IsMasterComputer(session) || game.EndOfTurnDecided) return;
  const TEndOfTurnDecision decision = DecideEndOfTurn(session);
  TRL_ImRo record;
  record.PassKind = decision.PassCase;
  record.Roll = decision.Roll;
  record.TurnEnds = decision.TurnEnds;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

TEndOfTurnDecision DecideEndOfTurn(Session& session) {
  TEndOfTurnDecision decision;
  const TKROVGame& game = *session.Game();
  // Before impulse 5 the default decision stands: pass case 0, no die, and the turn goes on.
  if (game.Impulse() < 5) return decision;
  const bool fourMaps = session.setup.currentScenario.Maps == 4;
  const TEndOfTurnRollValues values = GetEndOfTurnRollValues(session);
  const bool allPassed = AllPhasingMPsPassed(session);
  const bool allButOne = !allPassed && OnlyOnePhasingMPActing(session);
  // First applies while at least two powers of the phasing side act, Second when one does, Third
  // when all passed. In the last two cases the pass case is one higher on four maps.
  std::uint8_t N = values.First;
  if (allPassed) {
    N = values.Third;
    decision.PassCase = fourMaps ? 2 : 1;
  } else if (allButOne) {
    N = values.Second;
    decision.PassCase = fourMaps ? 1 : 0;
  }
  if (N == 0) return decision;
  // With everyone passed, a number of 10 ends the turn without a die and Roll stays 255. A 10
  // reached in the other cases is still rolled.
  if (allPassed && N == 10) {
    decision.TurnEnds = true;
    return decision;
  }
  // The prompt says "less than N + 1" and the test says "at most N", which agree: with N at 3 the
  // prompt names 4, a 3 ends the turn and a 4 does not.
  const std::int32_t roll =
      RollD10(session, Formatted("End of Turn (ends on die less than %d)", N + 1));
  decision.Roll = static_cast<std::uint8_t>(roll);
  decision.TurnEnds = roll <= N;
  return decision;
}

void EndOfTurnResult(Session& session, const TRL_ImRo& record) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  game->EndOfTurnDecided = true;
  session.view.endOfTurn = record.TurnEnds;
  const bool master = IsMasterComputer(session);
  const bool rolled = record.Roll != kNoRoll;
  if (record.TurnEnds) {
    if (game->FPhasingSide == game->FFirstSide) {
      // The side that moved first gave the other side the last impulse: the
      // initiative moves one box towards the other side.
      constexpr auto axis2 = static_cast<std::uint8_t>(TInitiativeBonus::iAxis2);
      constexpr auto allied2 = static_cast<std::uint8_t>(TInitiativeBonus::iAllied2);
      // The scale rises from iAxis2 to iAllied2, so an Axis first side pushes it up and an Allied
      // one down. At the end box it stays put.
      if (game->FPhasingSide == TSides::sdAxis && game->FInitiativeBonus < allied2) {
        ++game->FInitiativeBonus;
      } else if (game->FPhasingSide == TSides::sdAllied && game->FInitiativeBonus > axis2) {
        --game->FInitiativeBonus;
      }
    }
    if (master) {
      game->SetPendingPhase(game->LastTurn() ? TPhase::pConquest : TPhase::pPartisan);
    } else {
      if (rolled) {
        ShowInformativeMessage(session, "end_of_turn.turn_ended",
                               Formatted("The turn ended on a die roll of %d.", record.Roll));
      }
      SetIdleCheckOn(session);
    }
    return;
  }
  // Added as int and capped, since the impulse is passed on in eight bits: 250 plus an advance of
  // 10 gives 255 instead of wrapping to 4.
  game->SetImpulse(static_cast<std::uint8_t>(
      std::min(static_cast<int>(game->Impulse()) + session.weather.FImpulseAdvance, 255)));
  game->FNonPhasingSide = game->FPhasingSide;
  game->FPhasingSide = OppositeSide(game->FPhasingSide);
  const TSides startingSide = session.setup.currentScenario.StartingSide;
  if (game->FirstTurn() && startingSide != TSides::sdNone) game->FFirstSide = startingSide;
  const std::string message = Formatted("The turn did not end.  Die roll was %d.", record.Roll);
  if (master) {
    if (rolled && session.GRL().GameMode == kInternetPlay) {
      ShowInformativeMessage(session, "end_of_turn.turn_goes_on", message);
    }
    // The sides are already swapped, so this tests the side about to move: weather comes when play
    // returns to the first side, otherwise war declarations follow directly.
    game->SetPendingPhase(game->FPhasingSide == game->FFirstSide ? TPhase::pWeather
                                                                 : TPhase::pDeclareWar);
  } else {
    if (rolled) ShowInformativeMessage(session, "end_of_turn.turn_goes_on", message);
    SetIdleCheckOn(session);
  }
}

}  // namespace veltrana
