// Whether a unit may be picked up now, on this computer: the deciding major
// power must be the local one (or of the side asked for), and the unit
// eligible in the phase. Selectable and the list of selectable units are this
// computer's view; nothing shared depends on them.

#include "game/land_combat_phase.h"
#include "units/unit_selection.h"

#include <stdexcept>
#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "standins/phases.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

using enum TPhase;

// The partisan subphase of the set-up.
constexpr std::uint8_t kSetupPartisans = 2;

bool CollapsingVichy(const Session& session) {
  return DigressionIs(session, TDigression::digCollapseVichy);
}

bool MovingFrenchUnits(TVichySubPhase SP) {
  using enum TVichySubPhase;
  return SP == vspMoveFrenchAtSea || SP == vspMoveFrenchLandAirAxis ||
         SP == vspMoveFrenchNavalAxis || SP == vspMoveFrenchLandAirAllied ||
         SP == vspMoveFrenchNavalAllied;
}

const TMajorCountry* DecidingPower(const TUnit& U, const Session& session, const TKROVGame& game) {
  if (game.Phase() == pVichy && MovingFrenchUnits(game.VichySubPhase))
    return game.VichyFranceController;
  const TMajorCountry* power = U.ControllingMajorPower();
  if (power && power->Value == TMajorCountries::mcVichyFrance && game.Phase() != pReinforcement)
    return game.VichyFranceController;
  if (game.Phase() == pSetup && game.FSetupSubPhase == kSetupPartisans &&
      session.setup.SettingUpCommunistChina && session.countries) {
    return session.countries->Major(TMajorCountries::mcUSSR);
  }
  return power;
}

// The phases whose selectable units the previous and next commands step through.
bool ListsSelectableUnits(const Session& session, const TKROVGame& game) {
  switch (game.Phase()) {
    case pPortAttack:
    case pNavalAir:
    case pStrategicBombardment:
    case pCarpetBombing:
    case pGroundStrike:
    case pAirTransport:
    case pUnloadLandUnits:
    case pInvasion:
    case pParadrop:
    case pEmergencyHQSupply:
    case pShoreBombardmentD:
    case pShoreBombardmentA:
    case pHQSupportD:
    case pHQSupportA:
    case pGroundSupport:
    case pAirRebase:
    case pAirReorganization:
    case pHQReorganization:
    case pTRSSupply:
    case pReform:
    case pFactoryDestruction:
      return true;
    case pReinforcement:
      if (!OptionOn(session, TOptionalRule::Pilots)) return false;
      if (ReinforceSubPhaseNow(session) == TReinforceSubPhase::RspRemoveAir) return true;
      break;
    case pLandCombatResolution:
      if (LandCombatSubPhaseNow(session) == TLandCombatResSubPhase::LCRspRetreats ||
          LandCombatSubPhaseNow(session) == TLandCombatResSubPhase::LCRspAdvanceAfterCombat) {
        return true;
      }
      break;
    default:
      break;
  }
  if (NavalAirSupportSubphase(session)) return true;
  if (game.Phase() == pVichy && game.VichySubPhase == TVichySubPhase::vspMoveFrenchAtSea)
    return true;
  return DigressionIs(session, TDigression::digRelocate) ||
         DigressionIs(session, TDigression::digOverrun) ||
         DigressionIs(session, TDigression::digReturnToBase);
}

}  // namespace

const TMajorCountry* SelectingMajorPower(const Session& session, const TUnit& U) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? DecidingPower(U, session, *game) : nullptr;
}

bool StepListsSelectableUnits(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && ListsSelectableUnits(session, *game);
}

void ComputeUnitSelectable(TUnit& U, TSides SideIn) {
  Session& session = U.GameSession();
  const TKROVGame* game = session.Game();
  if (!game) {
    U.SetSelectable(false);
    return;
  }
  const TMajorCountry* D = DecidingPower(U, session, *game);
  const TMajorCountry* local = game->FLocalMajorPower;
  if (game->DigressionInProgress) {
    switch (static_cast<TDigression>(game->CurrentDigression)) {
      case TDigression::digCollapseVichy:
        return;
      case TDigression::digFixOverstacking:
        U.SetSelectable(false);
        return;
      default:
        U.SetSelectable(D != nullptr && D == local && U.CanMoveInPhase(TAirSubPhase::AspNone));
        break;
    }
  } else {
    const bool sideMatches =
        D != nullptr && (SideIn == TSides::sdNone ? D == local : D->Side() == SideIn);
    U.SetSelectable(sideMatches && U.CanMoveInPhase(AirSubPhaseNow(session)));
  }
  if (!U.Selectable() || !session.unitStacks) return;
  TUnitStack& list = session.unitStacks->SelectableUnits;
  if (!list.UnitInStack(&U) && ListsSelectableUnits(session, *game)) list.Add(&U);
}

void TUnit::CheckSelectable() {
  Session& session = GameSession();
  const bool was = Selectable();
  if (OnMap) {
    ComputeUnitSelectable(*this, TSides::sdNone);
  } else if (!CollapsingVichy(session)) {
    // Off the map no unit may act; collapsing Vichy France leaves the mark be.
    SetSelectable(false);
  }
  if (Selectable() == was || !session.unitStacks || !session.unitStacks->UnitStackTable) return;
  TMapStack* stack = session.unitStacks->UnitStackTable->GetItem(Column(), Row());
  if (!stack->SharedEmpty()) stack->Changed();
  session.Views().RedrawHex(Column(), Row());
  // A unit that has done what the step let it do (a plane back at its base)
  // leaves the list of selectable units, and the Selectable window with it:
  // the list is otherwise made anew only when the whole map is recomputed.
  if (!Selectable() && session.unitStacks->SelectableUnits.DeleteUnit(this)) {
    session.Views().RefreshSelectableUnits();
  }
}

}  // namespace veltrana
