/*
 * Decides whether a stack arriving in a sea area can be intercepted there. The cheap conditions on
 * the move, the area and the first unit are joined so that the comparison of the two stacks runs
 * last, and only when all others hold.
 */
#include "movement/naval_interception_offer.h"

#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_naval.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// Some unit of the stack finds a unit at sea in the area that would fight it.
bool OpponentAtSea(Session& session, const TMovingStack& MovStck, const TSeaArea& Area) {
  const TUnitStack* there = Area.SeaStack();
  if (there == nullptr) return false;
  TUnitFilterInputs& inputs = UnitFilterInputs(session);
  return MovStck.OtherStackFilter(*there, [&inputs](const TUnit& Ref, const TUnit& U) {
    // The filter reads its reference unit from the session's shared inputs, so it must be set anew
    // before each test.
    inputs.FilterUnit = &Ref;
    return ufilter::IsNavalCombatOpponentOfRef(U);
  });
}

}  // namespace

bool NavalInterceptionPossible(const TMovingStack& MovStck, const TUnitLocationFull& NewLoc,
                               const TUnitLocationFull& OldLoc, bool& Possible,
                               bool& DroppingOff, std::int32_t MPUsedSoFar, bool EnemyMove,
                               TSides InterceptingSide) {
  // Possible keeps the caller's value on this path, although false is returned.
  if (!NewLoc.AtSea) return false;
  Session& session = CurrentSession();
  const TSeaArea* area = session.seaAreas != nullptr && NewLoc.SeaAreaID < session.seaAreas->Count()
                             ? session.seaAreas->GetItem(NewLoc.SeaAreaID)
                             : nullptr;
  // Movement points used count as a move even if the reference hex is unchanged.
  const bool moved =
      NewLoc.RefCol != OldLoc.RefCol || NewLoc.RefRow != OldLoc.RefRow || MPUsedSoFar > 0;
  const TUnit* first = MovStck.Count() > 0 ? MovStck.GetItem(0) : nullptr;
  // The search number must exceed the modifier: 5 against 4 passes, 4 against 4 does not.
  Possible = EnemyMove && moved && area != nullptr &&
             area->SearchNumber(InterceptingSide, true) -
                     area->SASearchRollModifier(InterceptingSide, &MovStck, false) >
                 0 &&
             first != nullptr && first->UnitType() != TUnitType::utSubmarine &&
             OpponentAtSea(session, MovStck, *area);
  if (Possible) DroppingOff = false;
  return Possible;
}

}  // namespace veltrana
