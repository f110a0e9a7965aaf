#pragma once
// The tests that narrow the hexes a forced move (a relocation and the like)
// may end in, and the rule that lets German units cross neutral Sweden
// between Norway and Finland.

#include "countries/country_types.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TUnit;
class TUnitStack;

// What the hex tests compare a hex with; the caller sets them first.
struct TDestinationHexRefs {
  TCountryID Country = kNoCountryID;
  const TMajorCountry* MajorPower = nullptr;
  TCountryID ExcludedHome = kNoCountryID;
  // The unit that must not enter a hex closed by neutrality.
  const TUnit* Unit = nullptr;
};

bool HexOfCooperatingPowerWithoutEnemy(const Session& session, const TDestinationHexRefs& Refs,
                                       TSmallPoint Hex);
bool HexOfReferencePower(const Session& session, const TDestinationHexRefs& Refs, TSmallPoint Hex);
bool HexOfReferenceSide(const Session& session, const TDestinationHexRefs& Refs, TSmallPoint Hex);
bool HexOfReferenceSideNoPact(const Session& session, const TDestinationHexRefs& Refs,
                              TSmallPoint Hex);
bool HexOfReferenceSideOutsideHome(const Session& session, const TDestinationHexRefs& Refs,
                                   TSmallPoint Hex);
bool HexOfFrance(const Session& session, TSmallPoint Hex);

// German units only, with Norway at war and Sweden neutral, while German
// units stand in both Norway and Finland, or the stack was picked up in the
// one with Germans in the other.
bool CanTransitSweden(Session& session, const TUnitStack& S);

}  // namespace veltrana
