#pragma once
// The path operations the supply notes share: invalidating a unit's path,
// taking a unit out of its sources, and spoiling what an HQ, a city source
// or a sea area supplied.

#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

class Session;
class TUnit;
class TSupplySourcesList;
class TSupply_Source;
struct TSupplyPath;
struct TSupplyTables;

// Units of these types carry no supply path and are never touched here.
bool CarriesNoSupplyPath(const TUnit& U);
bool IsHQUnit(const TUnit& U);

// The unit's path un-defined, the unit out of its sources, UnitPathsValid
// cleared, the path marked for the next search.
void InvalidateUnitPath(TUnit& U);
// Every path of the source reset.
void InvalidateSupplySourcePaths(TSupplyTables& Tables, TSupply_Source& Source);
// The unit out of the secondary stack (and with Both the primary one) of
// every source of the list.
void RemoveUnitFromSourceList(TSupplyTables& Tables, const TSupplySourcesList& List, bool Both,
                              TUnit& U);
// The unit out of the stacks of every source that may supply it.
void RemoveUnitFromSupplySources(TUnit& U);
void InvalidateHQDependants(TUnit& HQ);
void InvalidateCitySourceDependants(TSupplyTables& Tables, TSupply_Source& Source);
// The path's connection goes overseas through the sea area.
bool PathCrossesSeaArea(const TSupplyTables& Tables, const TSupplyPath& Path, std::uint8_t SeaArea);
// Everything of the side traced through the sea area is looked for again.
void InvalidateSeaAreaPaths(Session& session, std::uint8_t SeaArea, TSides Side);

}  // namespace veltrana
