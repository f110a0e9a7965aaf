#include "game/phase_control.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "standins/airmissions.h"
#include "standins/countries.h"
#include "standins/economy.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

// The major powers of the phasing side that play and are not conquered, and
// how many of them pass.
struct TPhasingCount {
  int Acting = 0;
  int Passed = 0;
};

TPhasingCount CountPhasingMPs(const Session& session, bool RequireLegal) {
  TPhasingCount count;
  const TKROVGame* game = session.Game();
  if (game == nullptr || !session.countries) return count;
  for (int i = 0; i < kMajorCountryCount; ++i) {
    const auto mc = static_cast<TMajorCountries>(i);
    const TMajorCountry* major = session.countries->Major(mc);
    if (major == nullptr || mc == TMajorCountries::mcVichyFrance) continue;
    if (RequireLegal && !major->LegalCountry()) continue;
    if (major->Player == nullptr || major->CompletelyConquered) continue;
    if (major->Side() != game->FPhasingSide) continue;
    ++count.Acting;
    if (major->Action_Choice == TMPAction::aPass) ++count.Passed;
  }
  return count;
}

bool CountsAsSupportUnit(const TUnit& U) {
  using enum TUnitType;
  switch (U.UnitType()) {
    case utArtillery:
    case utMotorizedArtillery:
    case utRocket:
    case utRailwayGun:
    case utSelfPropelled:
      return true;
    default:
      return U.Bomber();
  }
}

}  // namespace

TEndOfTurnRollValues GetEndOfTurnRollValues(const Session& session) {
  const TKROVGame* game = session.Game();
  const int impulse = game != nullptr ? game->Impulse() : 0;
  if (impulse <= 4) return {};
  const int i = std::min(impulse, 14);
  const auto value = [](int v) { return static_cast<std::uint8_t>(v); };
  const std::uint8_t sixBack = value(i > 5 ? i - 6 : 0);
  if (session.setup.currentScenario.Maps == 4) return {sixBack, value(i - 5), value(i - 4)};
  return {sixBack, sixBack, value(i - 5)};
}

bool AllPhasingMPsPassed(const Session& session) {
  const TPhasingCount count = CountPhasingMPs(session, true);
  return count.Acting == count.Passed;
}

bool OnlyOnePhasingMPActing(const Session& session) {
  const TPhasingCount count = CountPhasingMPs(session, false);
  return count.Acting == count.Passed + 1;
}

bool AnyUnitCanMove(Session& session, TAirSubPhase SP, bool AllUnits) {
  const TKROVGame* game = session.Game();
  const TPhase phase = game != nullptr ? game->Phase() : TPhase::pSetup;
  if (phase == TPhase::pNavalRepair) PendingNavalRepairList("AnyUnitCanMove");
  const TUnitStacks& stacks = UnitStacks(session);
  if (stacks.UnitStackTable) {
    const TUnitStackTable& grid = *stacks.UnitStackTable;
    for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
      for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
        const TMapStack* stack = grid.GetItem(column, row);
        if (stack->Count() == 0) continue;
        for (std::int32_t i = 0; i < stack->Count(); ++i) {
          const TUnit* unit = stack->GetItem(i);
          if (unit == nullptr || !unit->CanMoveInPhase(SP)) continue;
          if (AllUnits || CountsAsSupportUnit(*unit)) return true;
        }
      }
    }
  }
  if (phase == TPhase::pRailMovement) PendingFactoryRailMoves("AnyUnitCanMove");
  return false;
}

bool AnyAirAttackHexLeft(Session& /*session*/) {
  PendingAntiAirCombat("AnyAirAttackHexLeft");
}

void NextAntiAirCombat(Session& /*session*/) {
  PendingAntiAirCombat("NextAntiAirCombat");
}

}  // namespace veltrana
