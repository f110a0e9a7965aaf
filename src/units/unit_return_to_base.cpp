// Where a unit may end a return to base: a hex where it would stand as a
// stack of its own, or, for an aircraft, the place it flew from.

#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

bool TUnit::CanReturnToBaseTo(std::int32_t Col, std::int32_t Row) const {
  const Session& session = GameSession();
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return false;
  // A moving stack of its own, freed on every way out.
  TMovingStack stack(false);
  stack.Add(const_cast<TUnit*>(this));
  stack.PickUpPoint = GetUnitLocationFull(*this);
  stack.SetStackValues(true, false);
  if (!stack.FriendlyHex(Col, Row)) return false;
  const TMapStack& there = *session.unitStacks->UnitStackTable->GetItem(Col, Row);
  if (stack.CanStack(there, false, nullptr, false, false, Side()) != kMoveOK) return false;
  return stack.CanMoveMinorUnit(Col, Row);
}

bool TUnit::CanReturnFromWhence() const {
  if (FromColumn() == 0 || !IsAirUnit() || !OnMap || Kamikaze()) return false;
  const Session& session = GameSession();
  if (!session.map) return false;
  if (!session.map->SeaHex(FromColumn(), FromRow())) return CanReturnToBaseTo(FromColumn(), FromRow());
  const TUnit* carrier = ParentCarrier();
  return carrier && CanLoadOnto(PhaseNow(session), AirSubPhaseNow(session), carrier);
}

}  // namespace veltrana
