/*
 * Tells the unit rules what stage the game is at, reading phase, subphase, digression and date
 * from a session. Nothing is cached here, so an answer holds just for the moment of the call. The
 * forms that take a session hold the logic, and the forms at the end pass CurrentSession() to
 * their namesakes. The narrower questions build on the broader ones: the naval air support test
 * goes through the naval combat test, which in turn asks about the interception digression.
 */
#include "units/unit_game_moment.h"

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/phase_obj.h"
#include "units/unit_stack_phase.h"

namespace veltrana {

TPhase PhaseNow(const Session& session) {
  return GamePhase(session);
}

bool InSettingUpPhaseNow(const Session& session) {
  const TKROVGame* game = session.Game();
  // A session without a game counts as setting up, in step with the phase reading pSetup then.
  if (!game) return true;
  switch (game->Phase()) {
    case TPhase::pSetup:
    case TPhase::pPartisan:
      return true;
    case TPhase::pVichy:
      return game->VichySubPhase == TVichySubPhase::vspSetup;
    // With no local major power this gets RspWait, so the reinforcement phase then reads as no
    // set-up.
    case TPhase::pReinforcement: {
      const TReinforceSubPhase sub = ReinforceSubPhaseNow(session);
      return sub == TReinforceSubPhase::RspPlaceUnits || sub == TReinforceSubPhase::RspRemoveAir;
    }
    default:
      return false;
  }
}

TReinforceSubPhase ReinforceSubPhaseNow(const Session& session) {
  const TKROVGame* game = session.Game();
  // The phase itself is checked here, unlike in DOWSubPhaseNow, which reports what its phase
  // object says whatever phase is running.
  if (game == nullptr || game->Phase() != TPhase::pReinforcement) return TReinforceSubPhase::RspWait;
  const TPhaseObj* reinforce = game->PhaseObject(TPhase::pReinforcement);
  const TMajorCountry* local = game->LocalMajorPower();
  if (reinforce == nullptr || local == nullptr) return TReinforceSubPhase::RspWait;
  // The phase object keeps a subphase for each major power, so the answer depends on who is local.
  return static_cast<TReinforceSubPhase>(reinforce->CurrentSubPhase(local->Value));
}

TDOWSubPhase DOWSubPhaseNow(const Session& session) {
  const TKROVGame* game = session.Game();
  const TPhaseObj* dow = game != nullptr ? game->PhaseObject(TPhase::pDeclareWar) : nullptr;
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (dow == nullptr || local == nullptr) return TDOWSubPhase::DspWait;
  return static_cast<TDOWSubPhase>(dow->CurrentSubPhase(local->Value));
}

TAirSubPhase AirSubPhaseNow(const Session& session) {
  return GameAirSubPhase(session);
}

int GameYearNow(const Session& session) {
  const TKROVGame* game = session.Game();
  // Year 0 stands for a date not yet set.
  if (game && game->Date().Year != 0) return game->Date().Year;
  return session.setup.currentScenario.StartYear;
}

bool DigressionIs(const Session& session, TDigression D) {
  const TKROVGame* game = session.Game();
  // CurrentDigression counts only while one is in progress; otherwise its value is ignored.
  return game && game->DigressionInProgress &&
         game->CurrentDigression == static_cast<std::uint8_t>(D);
}

bool NavalInterceptionDigression(const Session& session) {
  return DigressionIs(session, TDigression::digNavalInterception);
}

bool NavalCombatSubPhaseIn(const Session& session,
                           std::initializer_list<TNavalCombatSubPhase> Set) {
  const TKROVGame* game = session.Game();
  if (!game) return false;
  const TPhase p = game->Phase();
  // An interception has naval combat subphases too but can run inside another phase, hence the
  // extra test.
  if (p != TPhase::pNavalCombatA && p != TPhase::pNavalCombatD &&
      !NavalInterceptionDigression(session)) {
    return false;
  }
  for (TNavalCombatSubPhase sp : Set) {
    if (game->FNCSubPhase == static_cast<std::uint8_t>(sp)) return true;
  }
  return false;
}

bool NavalAirSupportSubphase(const Session& session) {
  return NavalCombatSubPhaseIn(session, {TNavalCombatSubPhase::NCspNavalAirSupportA,
                                         TNavalCombatSubPhase::NCspNavalAirSupportD});
}

TPhase PhaseNow() {
  return PhaseNow(CurrentSession());
}
bool InSettingUpPhaseNow() {
  return InSettingUpPhaseNow(CurrentSession());
}
TAirSubPhase AirSubPhaseNow() {
  return AirSubPhaseNow(CurrentSession());
}
int GameYearNow() {
  return GameYearNow(CurrentSession());
}
bool DigressionIs(TDigression D) {
  return DigressionIs(CurrentSession(), D);
}
bool NavalInterceptionDigression() {
  return NavalInterceptionDigression(CurrentSession());
}
bool NavalCombatSubPhaseIn(std::initializer_list<TNavalCombatSubPhase> Set) {
  return NavalCombatSubPhaseIn(CurrentSession(), Set);
}
bool NavalAirSupportSubphase() {
  return NavalAirSupportSubphase(CurrentSession());
}

}  // namespace veltrana
