#include "units/unit_game_moment.h"

#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit_stack_phase.h"

namespace veltrana {

TPhase PhaseNow() {
  return GamePhase();
}

bool InSettingUpPhaseNow() {
  const TKROVGame* game = CurrentSession().Game();
  if (!game) return true;
  switch (game->Phase()) {
    case TPhase::pSetup:
    case TPhase::pPartisan:
      return true;
    case TPhase::pVichy:
      return game->VichySubPhase == TVichySubPhase::vspSetup;
    default:
      return false;
  }
}

TAirSubPhase AirSubPhaseNow() {
  return GameAirSubPhase();
}

int GameYearNow() {
  Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  if (game && game->Date().Year != 0) return game->Date().Year;
  return session.setup.currentScenario.StartYear;
}

bool DigressionIs(TDigression D) {
  const TKROVGame* game = CurrentSession().Game();
  return game && game->DigressionInProgress &&
         game->CurrentDigression == static_cast<std::uint8_t>(D);
}

bool NavalInterceptionDigression() {
  return DigressionIs(TDigression::digNavalInterception);
}

bool NavalCombatSubPhaseIn(std::initializer_list<TNavalCombatSubPhase> Set) {
  const TKROVGame* game = CurrentSession().Game();
  if (!game) return false;
  const TPhase p = game->Phase();
  if (p != TPhase::pNavalCombatA && p != TPhase::pNavalCombatD && !NavalInterceptionDigression()) {
    return false;
  }
  for (TNavalCombatSubPhase sp : Set) {
    if (game->FNCSubPhase == static_cast<std::uint8_t>(sp)) return true;
  }
  return false;
}

bool NavalAirSupportSubphase() {
  return NavalCombatSubPhaseIn(
      {TNavalCombatSubPhase::NCspNavalAirSupportA, TNavalCombatSubPhase::NCspNavalAirSupportD});
}

}  // namespace veltrana
