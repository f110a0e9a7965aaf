#pragma once
// The legality of a move is TMovingStack::CanMoveTo (movement/moving_stack.h),
// a query. What a refusal costs is a step of its own: a factory that the
// set-up cannot place anywhere is lost, once, by the computer that decides,
// through the records of the destroy stack, so that every computer loses
// the same unit. Showing the refusal (mvNoHomeCity) never loses anything.

#include "units/move_results.h"
#include "units/unit_location.h"

namespace veltrana {

class Session;
class TMovingStack;
class TUnit;

// What the message of Res names, for the moving stack pointing at Dest: the
// map windows show MoveResultMessage of it. Read only; the lists that other
// rules keep (relocation hexes, partisan and off-city places) are asked only
// for the answers that name them. The window of the deciding computer that
// shows mvNoHomeCity outside the rail movement phase then takes the step
// CheckFactorySetupPlaces below.
TMoveMessageFacts MoveMessageFactsFor(const Session& session, const TMovingStack& Stack,
                                      const TUnitLocationFull& Dest, TMoveResult Res);

// Some hex of the map takes the moving stack: the set-up zones and the
// stacking limits both accept it there. Scans column by column, row by row,
// and stops at the first such hex.
bool FactoryHasSetupPlace(const TMovingStack& Stack);

// When no hex takes the factory being set up (FactoryHasSetupPlace), the
// deciding computer says so, takes the factory out of the stack and
// destroys it through the records. True when it was lost.
bool CheckFactorySetupPlaces(Session& session, TMovingStack& Stack);

// The loss itself: "There is no place available for the factory to be set
// up.  It has been destroyed.", the factory leaves the stack and goes to the
// destroyed units (record 56) with "  No city available.".
void LoseUnplaceableFactory(Session& session, TMovingStack& Stack, TUnit& Factory);

}  // namespace veltrana
