/*
 * Opens, steps and closes the naval combat phases of both sides with the same code, the phase's
 * name deciding which side acts. Initialize clears the marks of earlier combat, works out which
 * powers may fight and lists the combats, ending the phase at once if either is lacking. Process
 * then leads each step to the naval combat step until Terminate closes the phase.
 */
#include "phases/naval_combat_phases.h"

#include "airmissions/air_phase_cleanup.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry_options.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/air_unit_actions.h"
#include "phases/phase_steps.h"
#include "combat/naval_combat_step.h"
#include "game/main_form_services.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// A power at peace with everybody takes part only when the United States
// entry options let it: the United States under unrestricted war, the Axis
// once the United States refuted or went unrestricted.
bool MayFight(Session& session, const TMajorCountry& Power, TSides Side) {
  if (Power.AtWarWithAnyOne()) return true;
  const TUSEntryOptions& options = USEntryOptions(session);
  if (Power.Value == TMajorCountries::mcUnitedStates &&
      options.OptionChosen(TUSEntryOption::useUnrestricted)) {
    return true;
  }
  // An Allied power at peace, other than the United States, therefore never takes part.
  return Side == TSides::sdAxis && (options.OptionChosen(TUSEntryOption::useRefute) ||
                                    options.OptionChosen(TUSEntryOption::useUnrestricted));
}

}  // namespace

void ClearNavalCombatPhases(TKROVGame& game) {
  for (TPhase p : {TPhase::pNavalCombatA, TPhase::pNavalCombatD}) {
    // Process does nothing while this is false, so no step can run before the phase is set up
    // again.
    if (TPhaseObj* object = game.PhaseObject(p)) object->Initialized = false;
  }
}

TSides TPhaseNavalCombat::ActingSide(const TKROVGame& game) const {
  return Name() == TPhase::pNavalCombatA ? game.FPhasingSide : game.FNonPhasingSide;
}

void TPhaseNavalCombat::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  // The object serves again in later impulses; with the flag left set, Terminate would return at
  // once.
  Ended = false;
  game.NavalCombatStepReady = true;
  const TSides side = ActingSide(game);
  game.BypassSide(side);
  SetDelayEntryActions(session, false);
  if (TUnitTable* units = session.gameUnits.get()) {
    // Walks the whole unit table rather than the map grid, and skips empty slots.
    for (std::int32_t i = 0; i < units->Count(); ++i) {
      if (TUnit* U = units->GetItem(i)) {
        U->SetAbortedThisCombat(false);
        U->SetAborting(false);
      }
    }
  }
  ResetAirUnitMissions(session);
  ClearSelectableUnits(session);
  TMajorCountrySet need = SidePowersInGame(side);
  game.SkippedMajorPowers = 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    if (!InMajorSet(need, value)) continue;
    const TMajorCountry* power = session.countries->Major(value);
    // The choice of a land action or a pass counts only in pNavalCombatA; in pNavalCombatD a power
    // can fight whatever it chose.
    const bool passive = Name() == TPhase::pNavalCombatA && power != nullptr &&
                         (power->Action_Choice == TMPAction::aLand ||
                          power->Action_Choice == TMPAction::aPass);
    if (power == nullptr || !MayFight(session, *power, side) || passive) {
      need &= static_cast<TMajorCountrySet>(~MajorSetOf(value));
    }
  }
  game.NeedToDecideMajorPowers = need;
  // One combat for each sea area where one can take place, in sea-area order.
  const bool anyCombat = StartNavalCombatList(session);
  if (!anyCombat || need == 0) {
    Terminate(true);
    return;
  }
  // No combat is current until a sea area has been chosen.
  game.CurrNavalCombatID = -1;
  session.Shell().ShowPhase(true);
  EnableDone(session, false);
  // Only the master sets the first subphase; the other computers just turn on the idle check.
  if (IsMasterComputer(session)) {
    game.SetPendingNCSubPhase(static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspChooseSeaArea));
  } else {
    SetIdleCheckOn(session);
  }
}

void TPhaseNavalCombat::Process() {
  Session& session = CurrentSession();
  if (session.Game() != nullptr && Initialized) NavalCombatStep(session);
}

void TPhaseNavalCombat::Terminate(bool DidNothing) {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game == nullptr || Ended) return;
  // Set before the work below, so that a call made from within it returns at once.
  Ended = true;
  if (!DidNothing || InternetPlay(session)) ProcessDamagedNavalUnits(session);
  if (game->Phase() != Name()) return;
  if (Name() == TPhase::pNavalCombatA) {
    // The other side's phase follows, and must set up its own deciders and combats.
    if (TPhaseObj* d = game->PhaseObject(TPhase::pNavalCombatD)) d->Initialized = false;
  }
  // Only the master names the successor: a second record 12 from another
  // computer of the acting side would move the game back.
  EndPhase(session, Name());
}

}  // namespace veltrana
