#pragma once
// Whether a headquarters could give emergency supply: to an out-of-supply
// unit that traces to it, or to the notional unit of an invasion out of
// supply. Queries: the supply searches run as trials and record nothing.

#include <cstdint>
#include <vector>

#include "countries/country_types.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;

// Some unit on the map traces supply to HQ.
bool SomeUnitTracesSupplyTo(Session& session, const TUnit& HQ);

// Some invasion of the land combat list, in list order, whose notional unit
// is included, out of supply and of a country HQ cooperates with, would be
// supplied by HQ alone.
bool HQSuppliesAnInvasionNotional(Session& session, const TUnit& HQ);

// Every unit of the game, in the unit table's order, that traces supply to HQ.
std::vector<TUnit*> UnitsTracingSupplyTo(Session& session, const TUnit& HQ);

// An invasion whose notional defender HQ alone would supply: the combat's
// index in the land combat list, the defender's country and factors.
struct TNotionalSupplyCandidate {
  std::int32_t CombatIndex = -1;
  TSmallPoint Hex{-1, -1};
  TCountryID Country = kNoCountryID;
  std::uint8_t Factors = 0;
};

// Every such invasion, in the list's order.
std::vector<TNotionalSupplyCandidate> InvasionNotionalsSuppliedBy(Session& session,
                                                                  const TUnit& HQ);

}  // namespace veltrana
