// A ship that may stay at sea must still have a base to go back to. Whether
// it may stay is a query; losing a ship that can reach no base is a step of
// its own, taken once by the deciding computer, through the records of the
// destroy stack, so that every computer loses the same units.

#include <algorithm>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/options.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "units/air_unit_actions.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"

namespace veltrana {

bool TNavalUnit::CanReachNoBase(TMovingStack& Scratch) {
  Scratch.Clear();
  std::vector<TUnitLocationFull> reachable;
  try {
    Scratch.Add(this);
    Scratch.PickUpPoint = GetUnitLocationFull(*this);
    // As when its player picks it up: a ship at sea starts from its
    // section, which its movement points pay first. Else a ship found able
    // to go home would have nowhere to go once picked up.
    Scratch.StartedAtSea = AtSea;
    Scratch.SetStackValues(false, false);
    if (const TNavalHexRecordList* list = Scratch.NavalHexList()) {
      for (std::int32_t i = 0; i < list->Count(); ++i) {
        reachable.push_back(list->GetItemData(i).HexFull);
      }
    }
  } catch (...) {
    Scratch.Clear();
    throw;
  }
  Scratch.Clear();
  // A way home ends in a port. The sea areas the ship reaches are only ways
  // through: its move may not end in one (the move there is refused), so a
  // ship that reaches other sea areas but no port is as stranded as one
  // that reaches nothing, or its own sea area alone.
  return std::none_of(reachable.begin(), reachable.end(),
                      [](const TUnitLocationFull& place) { return !place.AtSea; });
}

bool TNavalUnit::DestroyIfNoBaseReachable() {
  if (!CanStayAtSea()) return false;
  Session& session = GameSession();
  TUnitStacks& stacks = UnitStacks(session);
  if (stacks.DestroyedStack && stacks.DestroyedStack->UnitInStack(this)) return false;
  TMovingStack scratch(true);
  if (!CanReachNoBase(scratch)) return false;
  DestroyWithoutBase(true);
  return true;
}

namespace {

// Each lost unit's own name and the name of its major power.
std::string NoBaseText(const TUnit& U) {
  std::string owner;
  if (const TMajorCountry* major = U.ControllingMajorPower()) owner = major->Name();
  return "  There was no place to which " + U.ViewName() + ", belonging to " + owner +
         ", could return to base.";
}

}  // namespace

void TNavalUnit::DestroyWithoutBase(bool Send) {
  Session& session = GameSession();
  std::vector<TUnit*> carried;
  for (int link = TransportingTotal(); link >= 1; --link) {
    if (TUnit* unit = GetTransLink(link)) carried.push_back(unit);
  }
  for (TUnit* unit : carried) {
    if (OptionOn(TOptionalRule::Pilots) && unit->IsAirUnit()) RecordUnitDestroyed(session, *unit);
    unit->MoveToDestroyStack(NoBaseText(*unit), Send, true);
  }
  MoveToDestroyStack(NoBaseText(*this), Send, true);
}

}  // namespace veltrana
