#pragma once
// Whether oil can be carried from the hex that produces it to the hex that
// uses it, for a major power: overland through hexes the power may use, and
// at most one stretch by sea. The walk is depth first over the map's hexes
// and the side's sea-area boxes, first along rail and road hexsides only,
// then across any hexside; it follows the neighbours in the order of
// closeness to the destination, goes no deeper than 3000 steps and, in
// Europe and Africa, no farther than 150 hexes from the source.

#include <cstdint>
#include <vector>

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TMinorCountry;

// The positions one walk has entered, by hex, stamped with the walk's
// number: a new walk forgets the last one by counting on. Queries that
// share it, with no unit moving between them, share also the look at every
// stack of the map that Germany's passage through Sweden needs (-1 until a
// query makes it).
class TOilPathVisits {
 public:
  void NewWalk();
  bool Visited(TSmallPoint Hex) const;
  void Visit(TSmallPoint Hex);

  std::int8_t GermanStacksSeen = -1;

 private:
  std::vector<std::uint32_t> stamps_;
  std::uint32_t walk_ = 0;
};

// RSourceCountry is the country of the oil resource: its hexes are open to
// the power whatever its own permissions say. Visits may be kept between
// queries (they are forgotten at each pass).
bool CanTraceOilPath(Session& session, TMajorCountry& M, TSmallPoint Source, TSmallPoint Dest,
                     const TMinorCountry* RSourceCountry, TOilPathVisits& Visits);
bool CanTraceOilPath(Session& session, TMajorCountry& M, TSmallPoint Source, TSmallPoint Dest,
                     const TMinorCountry* RSourceCountry);

}  // namespace veltrana
