// Whether a unit may be picked up now. A unit off the map never may; for a
// unit on the map the answer is the unit's eligibility in the phase, which
// the movement rules compute.

#include <stdexcept>
#include <string>

#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "standins/units.h"
#include "units/unit.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

bool CollapsingVichy(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->DigressionInProgress &&
         game->CurrentDigression == static_cast<std::uint8_t>(TDigression::digCollapseVichy);
}

}  // namespace

bool TUnit::CanMoveInPhase(TAirSubPhase SP) const {
  return UnitCanMoveInPhase(*this, SP);
}

void TUnit::CheckSelectable() {
  Session& session = GameSession();
  const bool was = Selectable();
  if (OnMap) {
    CheckSelectableOnMap(session, *this);
    return;
  }
  // Off the map no unit may act; collapsing Vichy France leaves the mark be.
  if (!CollapsingVichy(session)) SetSelectable(false);
  if (Selectable() == was || !session.unitStacks || !session.unitStacks->UnitStackTable) return;
  TMapStack* stack = session.unitStacks->UnitStackTable->GetItem(Column(), Row());
  if (!stack->SharedEmpty()) stack->Changed();
  session.Views().RedrawHex(Column(), Row());
}

}  // namespace veltrana
