#pragma once
// The records a player or rule makes to change a resource's plan (571 to
// 574), to damage an oil resource (566), and the oil-point moves built on
// record 86: adding or taking a saved oil point in a hex and merging the
// oil-points units of a stack.

#include <cstdint>

#include "countries/country_types.h"
#include "world/game_res.h"

namespace veltrana {

class Session;
class TFactoryHex;
class TMajorCountry;
class TMapStack;

// Which value set a record changes: 0 the current plan, 1 the default, 2
// the override.
void SendResourceAction(Session& session, const TGameRes& Site, TResourceAction Action,
                        std::uint8_t Which);
void SendResourceDestination(Session& session, const TGameRes& Site, TSmallPoint Hex,
                             std::uint8_t Which);
void SendResourceTradeCountry(Session& session, const TGameRes& Site, const TMajorCountry* Country);
void SendResourceFactory(Session& session, const TGameRes& Site, const TFactoryHex* Factory,
                         std::uint8_t Which);
// A build resource moves to the factory's hex (the relocation form of 574).
void SendBuildPointSourceFactory(Session& session, const TGameRes& Site,
                                 const TFactoryHex& Factory);
void DamageOilResource(Session& session, std::int32_t Column, std::int32_t Row);
// Record 596: the resource's defaults (Which 1) or override (Which 2)
// cleared, with its current decision and its most recent and last-turn
// views; Viewed is the power whose planned saved oil point goes with them.
void SendResourceViewsCleared(Session& session, const TGameRes& Site, std::uint8_t Which,
                              const TMajorCountry& Viewed);
// Record 597: the resource's trade country becomes Country as it is planned
// (Mode kTradeWritePlanned: and it is listed among Country's traded
// resources; kTradeWriteBuildSource: a build point, whose receiving power
// becomes Country too).
void SendResourceTradeWrite(Session& session, const TGameRes& Site, const TMajorCountry* Country,
                            std::uint8_t Mode);

// Whether a player of this computer plays the major power.
bool PlayedHere(const Session& session, const TMajorCountry* Power);

// One saved oil point more for the country in the hex: onto its oil-points
// unit there, or a new unit of one point. Nothing for no hex.
void AddOilPointInHex(Session& session, TMajorCountry& Country, TSmallPoint Hex);
// One point off the country's oil-points unit in the hex; without such a
// unit nothing changes (logged).
void RemoveOilPointInHex(Session& session, TMajorCountry& Country, TSmallPoint Hex);
// The local major power's oil-points units of the stack become one unit
// holding their total.
void MergeOilPointUnits(Session& session, TMapStack& Stack);
// Every map stack holding a special unit of the side has its oil-points
// units merged.
void MergeOilPointUnitsOfSide(Session& session, TSides Side);

}  // namespace veltrana
