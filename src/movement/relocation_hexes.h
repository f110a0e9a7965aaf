#pragma once
// Where units that must leave their hex may go: after a change of borders or
// control (a relocation digression), when overrun, when returning to base,
// and when Vichy France is set up. A land or air unit goes to the nearest
// acceptable hexes, a naval unit to the acceptable ports within its reach.
// The answer is one list of hexes for the session, which the legality check
// of a relocation reads (and names the first of when a unit points farther).
//
// The land and air search walks from the pick-up hex depth-first, each hex
// once, trying the neighbours of a hex in the order of the directions
// towards the unit's home capital; in a relocation it keeps every
// acceptable hex at the least distance found, ties included. It keeps its
// own stack of hexes, so that a walk over the whole map does not grow the
// call stack. The naval search counts sea-area steps: the sea areas beside
// a port are one step away, their ports two.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tables/small_point.h"
#include "units/destination_hex_tests.h"
#include "world/hex_grid.h"

namespace veltrana {

class Session;
class TMovingStack;
class TUnit;

// Which hexes a forced move may end in, by why the unit must go.
enum class TRelocationFilter : std::uint8_t {
  SameSideNoPact,  // a border after a declaration of war: the side's, no pact broken
  SameController,  // an occupation or US entry: the controller of the unit's country
  OtherCountry,    // a conquest or liberation: the side's, outside the country left
  SameSide,        // a peace: the side's
  Cooperating,     // Vichy France: a cooperating power's, without enemy units
  France,          // held by France or Vichy France
};

// A filter with the references it compares hexes with: the unit's
// home-territory country, the major power that controls that country, and
// the country of the pick-up hex (when the stack was picked up on the map).
class TRelocationHexFilter {
 public:
  TRelocationHexFilter(const Session& InSession, TRelocationFilter InFilter, const TUnit& U,
                       const TMovingStack& Stack);
  bool Accepts(TSmallPoint Hex) const;

 private:
  const Session& session;
  const TRelocationFilter filter;
  TDestinationHexRefs refs;
};

// The filter of a relocation digression for the unit that stands for the
// stack: by the digression's return point and, for Vichy France, its
// sub-phase. None when that return point leaves the unit no destinations.
std::optional<TRelocationFilter> RelocationDigressionFilter(const Session& session,
                                                            const TUnit& U);

// Finds where the stack's first moving unit may relocate to (a naval unit:
// the ports in reach; any other: the nearest hexes) and keeps them in the
// session's relocation hexes. True when there is some.
bool SetRelocationHexes(TMovingStack& Stack, TRelocationFilter Filter);

// The hexes the last relocation search found, ordered by row and then by
// column; empty before the first.
const std::vector<TSmallPoint>& RelocationHexes(const Session& session);

// The session's relocation hexes and the searches' working memory: per map
// hex a stamp of the search that last reached it and, for the naval search,
// the fewest sea-area steps it took. Neither saved nor hashed: the list is
// worked out again from the moving stack whenever its values are.
struct TRelocationState {
  std::vector<TSmallPoint> Hexes;

  // Per map hex: the search that last reached it, the list that holds it.
  std::uint32_t Search = 0;
  std::uint32_t List = 0;
  std::vector<std::uint32_t> Stamp;
  std::vector<std::uint32_t> ListStamp;
  std::vector<std::int32_t> Steps;
  std::array<std::int32_t, 256> SeaAreaSteps{};
  struct TFrame {
    TSmallPoint Hex;
    THexsideArray Sides;
    std::uint8_t Next = 0;
  };
  std::vector<TFrame> Frames;

  // A new search: no hex reached yet.
  void Begin();
  bool Reached(std::size_t Cell) const { return Stamp[Cell] == Search; }
  void Reach(std::size_t Cell) { Stamp[Cell] = Search; }
  // An empty list.
  void ClearList();
  bool Listed(std::size_t Cell) const { return ListStamp[Cell] == List; }
  void Add(TSmallPoint Hex, std::size_t Cell) {
    Hexes.push_back(Hex);
    ListStamp[Cell] = List;
  }
};

}  // namespace veltrana
