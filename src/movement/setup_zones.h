#pragma once
// Off-city arrival of reinforcements, beside TMovingStack::CanSetup (the
// set-up zones, setup_zones.cpp): a group that finds no free city may arrive
// in the hexes the arrival check collected next to its cities, one unit to a
// hex. The queries only report; the step that postpones units when none of
// those hexes is left is the deciding computer's, through the records.

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMovingStack;

// An off-city hex that the units in hand may still take, for the message of
// mvReinforcementOffCity; kNoHex when they are not held to off-city hexes or
// none is left.
TSmallPoint OffCityExampleHex(const Session& session, const TMovingStack& Stack);

// False when the units in hand may arrive only in off-city hexes and every
// one of them has been taken.
bool OffCityPlacesLeft(const Session& session, const TMovingStack& Stack);

// When no off-city hex is left for the units in hand, the deciding computer
// says "There is no place available for the units remaining to be set up.
// They will try to arrive next turn.", takes them out of the stack and puts
// them into production one turn ahead (record of the build); true when it
// did. Asked again, the stack is empty and nothing more happens.
bool PostponeUnitsWithoutOffCityPlace(Session& session, TMovingStack& Stack);

}  // namespace veltrana
