#pragma once
// The overruns of a land move. The units of an overrun hex meet their fate
// while the tried move (record 577) is applied on every computer; before
// anything is recorded, the move's execution asks whether some fate would
// send a unit into a digression.

#include <vector>

#include "countries/country_types.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnitStack;

// Who overruns: the home countries of the moving units, and whether no land
// unit but partisans moves.
struct TOverrunners {
  TCountrySet Countries;
  bool PartisansOnly = true;
};
TOverrunners OverrunnersOf(const TUnitStack& Movers);

// The hexes whose units the move overruns: in the advance after combat each
// hex of Path that holds a unit of a side other than the movers' (the first
// unit's), otherwise the destination To.
std::vector<TSmallPoint> OverrunHexes(Session& session, const TUnitStack& Movers,
                                      const std::vector<TSmallPoint>& Path, TSmallPoint To,
                                      bool Advance);

// Overruns every unit of the hex that is not flying, the last first, once
// its convoys are split.
void OverrunHexUnits(Session& session, TSmallPoint Hex, const TOverrunners& By);

// Rolls, on the moving computer before the move's records, the fate of each
// ship that overrunning the hexes will meet without its getting away, in the
// order the overrun meets them; each roll travels as its own dice record.
void RollOverrunShipFates(Session& session, const std::vector<TSmallPoint>& Hexes,
                          const TOverrunners& By);

}  // namespace veltrana
