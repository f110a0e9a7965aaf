#pragma once
// The air missions that strike and carry: ground strike, paradrop, air
// transport and air reorganisation, each a member of the air-mission frame
// giving it only its own rules.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/phase_obj.h"
#include "tables/small_point.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

std::unique_ptr<TPhaseObj> CreateGroundStrikePhase();
std::unique_ptr<TPhaseObj> CreateParadropPhase();
std::unique_ptr<TPhaseObj> CreateAirTransportPhase();
std::unique_ptr<TPhaseObj> CreateAirReorganizationPhase();

class Session;
class TUnit;

// L is cargo A may carry: a cooperating, organised land unit whose power may
// still move on land, of the kinds a normal (or, with Large, a large) air
// transport takes.
bool IsAirTransportCargo(const TUnit& L, const TUnit& A, bool Large);
// The hex is friendly to the country for the paradrop's patrols.
bool ParadropHexFriendly(Session& session, TCountryID Country, TSmallPoint Hex);
// Every air unit on the map unloads what it still carries (their landing
// marks cleared), on each computer alike, its records kept here.
void UnloadAirCarriedUnits(Session& session);
// The reorganisation points an arrived air unit receives; none for a unit
// that carries nothing.
std::optional<std::uint8_t> AirReorganizationPoints(const TUnit& U);

}  // namespace veltrana
