// A ship that may stay at sea must still have a base to go back to. Whether
// it may stay is a query; losing a ship that can reach no base is a step of
// its own, taken once by the deciding computer, through the records of the
// destroy stack, so that every computer loses the same units.

#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/moving_stack.h"
#include "movement/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_air_combat.h"
#include "standins/records.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

// The naval hexes the ship alone could reach from where it is: the moving
// stack's naval movement values.
std::vector<TUnitLocationFull> ReachableNavalHexes(TMovingStack& Stack) {
  Stack.SetStackValues(false, false);
  std::vector<TUnitLocationFull> reachable;
  if (const TNavalHexRecordList* list = Stack.NavalHexList()) {
    for (std::int32_t i = 0; i < list->Count(); ++i) reachable.push_back(list->GetItemData(i).HexFull);
  }
  return reachable;
}

// The pilot of a lost air unit dies with it (record 150).
void RecordUnitDestroyed(Session& session, const TUnit& U) {
  const TGRLKind* kind = GRLKinds().Find(TRL_PDie::Kind);
  if (!kind || !kind->HasApplier()) {
    PendingRecordEffects("A pilot lost with a ship", "150 (PDie)");
  }
  TRL_PDie record;
  record.By = session.GRL().GRLBy;
  record.UNum = static_cast<std::uint16_t>(U.ID);
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

}  // namespace

bool TNavalUnit::DestroyIfNoBaseReachable() {
  if (!CanStayAtSea()) return false;
  Session& session = GameSession();
  TUnitStacks& stacks = UnitStacks(session);
  if (stacks.DestroyedStack && stacks.DestroyedStack->UnitInStack(this)) return false;
  TMovingStack& scratch = *stacks.WorkingMovingStacks[0];
  std::vector<TUnitLocationFull> reachable;
  scratch.Clear();
  try {
    scratch.Add(this);
    scratch.PickUpPoint = GetUnitLocationFull(*this);
    reachable = ReachableNavalHexes(scratch);
  } catch (...) {
    scratch.Clear();
    throw;
  }
  scratch.Clear();
  if (reachable.size() > 1 || (reachable.size() == 1 && !reachable.front().AtSea)) return false;
  DestroyWithoutBase();
  return true;
}

void TNavalUnit::DestroyWithoutBase() {
  Session& session = GameSession();
  std::string owner;
  if (const TMajorCountry* major = ControllingMajorPower()) owner = major->Name();
  const std::string reason = "  There was no place to which " + ViewName() + ", belonging to " +
                             owner + ", could return to base.";
  std::vector<TUnit*> carried;
  for (int link = TransportingTotal(); link >= 1; --link) {
    if (TUnit* unit = GetTransLink(link)) carried.push_back(unit);
  }
  for (TUnit* unit : carried) {
    if (OptionOn(TOptionalRule::Pilots) && unit->IsAirUnit()) RecordUnitDestroyed(session, *unit);
    unit->MoveToDestroyStack(reason, true, true);
  }
  MoveToDestroyStack(reason, true, true);
}

}  // namespace veltrana
