/*
 * Strikes from the game's set of major powers those with nothing to decide, by looking through
 * their units. FindUnitsToReturnToBase narrows the set it finds, so the candidates must be in
 * NeedToDecideMajorPowers before the call. UpdateAirMissionLimits ignores the old set and builds a
 * new one from the side that decides now. Both leave their result in the TKROVGame instead of
 * returning it.
 */
#include "movement/phase_deciders.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_state.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

using enum TPhase;

TMajorCountrySet Without(TMajorCountrySet Set, TMajorCountries MajPow) {
  return static_cast<TMajorCountrySet>(Set & ~MajorSetOf(MajPow));
}

// The phases whose deciders need an air mission in their total limits.
bool FliesMissions(TPhase P) {
  return P == pPortAttack || P == pNavalAir || P == pStrategicBombardment || P == pCarpetBombing ||
         P == pGroundStrike || P == pAirTransport || P == pParadrop || P == pAirReorganization;
}

}  // namespace

void FindUnitsToReturnToBase(Session& session) {
  TKROVGame& game = *session.Game();
  // RTBAllSentryMPs starts equal to the other set and loses at least the powers that one loses, so
  // it ends as a subset of it.
  game.RTBAllSentryMPs = game.NeedToDecideMajorPowers;
  const TUnitTable* units = session.gameUnits.get();
  const TMajorCountry* vichyController = game.VichyFranceController;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto M = static_cast<TMajorCountries>(mc);
    if (!InMajorSet(game.NeedToDecideMajorPowers, M)) continue;
    const TMajorCountry* power = session.countries ? session.countries->Major(M) : nullptr;
    bool found = false;
    bool onlySentry = true;
    // Without a unit table or a country for M the loop does not run, found stays false and the
    // power drops out of both sets.
    for (std::int32_t i = 0; units != nullptr && power != nullptr && i < units->Count(); ++i) {
      const TUnit* U = units->GetItem(i);
      if (U == nullptr || !U->Legal() || !U->AtSea) continue;
      const TMajorCountry* controller = U->ControllingMajorPower();
      const bool ours =
          controller == power ||
          (controller != nullptr && controller->Value == TMajorCountries::mcVichyFrance &&
           vichyController == power);
      if (!ours || !(U->Sentry() || U->CanMoveInPhase(TAirSubPhase::AspNone))) continue;
      found = true;
      // One unit off sentry settles both answers, so the rest of the table need not be read.
      if (!U->Sentry()) {
        onlySentry = false;
        break;
      }
    }
    if (!found) game.NeedToDecideMajorPowers = Without(game.NeedToDecideMajorPowers, M);
    if (!found || !onlySentry) game.RTBAllSentryMPs = Without(game.RTBAllSentryMPs, M);
  }
}

void UpdateAirMissionLimits(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  const TPhase phase = game->Phase();
  const TAirSubPhase now = AirSubPhaseNow(session);
  // In the naval air phase the phasing side decides whatever the sub-phase; in the other
  // air-mission phases it decides in AspFlyA and the non-phasing side otherwise.
  const bool phasingDecides =
      phase == pNavalAir || (IsAirMissionPhase(phase) && now == TAirSubPhase::AspFlyA);
  const TSides side = phasingDecides ? game->FPhasingSide : game->FNonPhasingSide;
  TMajorCountrySet need = side != TSides::sdAxis
                              ? AlliedMajorPowersInGame()
                              : Without(AxisMajorPowersInGame(), TMajorCountries::mcVichyFrance);
  const TAirSubPhase tested = phase == pNavalAir ? TAirSubPhase::AspNone : now;
  const TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto M = static_cast<TMajorCountries>(mc);
    if (!InMajorSet(need, M)) continue;
    const TMajorCountry* power = session.countries ? session.countries->Major(M) : nullptr;
    bool keep = power != nullptr;
    if (keep && FliesMissions(phase) && power->TotalLimits().AirMissions == 0) keep = false;
    // A phase set in DisPhases takes the power out, except in online play, where the unit test
    // below still decides.
    if (keep && power->DisPhases.test(static_cast<std::size_t>(phase)) &&
        !OnlinePlay(session.GRL())) {
      keep = false;
    }
    if (keep) {
      // The walk over the units comes last, so it is spared for powers already ruled out; without
      // a grid no power is kept.
      keep = grid != nullptr && grid->DoesAnyUnit([&](TUnit& U) {
        return U.Legal() && U.ControllingMajorCountry() == power->ID && U.CanMoveInPhase(tested);
      });
    }
    if (!keep) need = Without(need, M);
  }
  game->NeedToDecideMajorPowers = need;
}

}  // namespace veltrana
