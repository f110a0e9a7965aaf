#pragma once
// The amounts of synthetic oil, saved oil points and saved build points that
// a hex holds for an owner, as counters standing there make them.

#include <cstdint>

#include "world/site.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TUnit;

// Saved build points: the points of the owner's counters in the hex's map
// stack. Synthetic plants and saved oil points: the owner's resources of
// exactly that class in the hex. Any other kind: 0.
std::uint8_t CountResources(Session& session, TSiteClass RType, std::int32_t RColumn,
                            std::int32_t RRow, const TMajorCountry* ROwner);
// Brings that amount to NewAmt for the counter UnitID.
void ChangeResourceAmt(Session& session, TSiteClass RType, std::int32_t RColumn, std::int32_t RRow,
                       std::uint8_t NewAmt, TMajorCountry* ROwner, std::uint16_t UnitID);
// Takes one saved point off the hex: an oil point carried by UnitID, or a
// build point of the owner. Other kinds are never taken off.
void DeleteResource(Session& session, TSiteClass RType, std::int32_t RColumn, std::int32_t RRow,
                    const TMajorCountry* ROwner, std::uint16_t UnitID);

// A saved-points counter leaving the game takes its points off its hex.
void RemoveSavedPointsResources(Session& session, const TUnit& U);

}  // namespace veltrana
