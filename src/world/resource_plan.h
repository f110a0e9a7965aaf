#pragma once
// The changes of a resource's plan that records 571 to 574 carry (its action,
// destination, trade country and factory, by value set), and the resource
// list's rules that make them: a hex changing hands, the Soviet resources of
// Barbarossa and the scenario filters.

#include <cstdint>

#include "world/game_res.h"

namespace veltrana {

class Session;
struct TRL_RsAc;
struct TRL_RsDs;
struct TRL_RsTC;
struct TRL_RsFa;

// The effects. A record whose resource is not found changes nothing and
// says so in the trace.
void ApplyRsAc(Session& session, const TRL_RsAc& record);
void ApplyRsDs(Session& session, const TRL_RsDs& record);
void ApplyRsTC(Session& session, const TRL_RsTC& record);
void ApplyRsFa(Session& session, const TRL_RsFa& record);

// The keys by which a record names the resource: its kind code, hex, owner
// (saved oil points only, else 255) and index.
void FillResourceKeys(const TGameRes& Res, std::uint8_t& RType, std::int32_t& FindCol,
                      std::int32_t& FindRow, std::uint8_t& ROwner, std::uint8_t& ResIndex);

// The resources of the hex pass to NewOwner (null: none). Inside a record's
// effect, and while a new game's set-up gives them directly, the changes are
// made here as every computer makes them, never sent; otherwise each is a
// record, logged and sent.
void ChangeOwner(Session& session, std::int32_t RColumn, std::int32_t RRow,
                 TMajorCountry* NewOwner);

// Once a turn in Barbarossa: five resources for the USSR at Archangel when it
// holds it and the port is not iced in, else at Murmansk when it holds that.
void AddBarbarossaResources(Session& session);

// Whether a site or resource takes part in the current scenario.
bool SiteInScenario(const Session& session, const TSite* Site);
bool ResourceInScenario(const Session& session, const TGameRes& Res);

}  // namespace veltrana
