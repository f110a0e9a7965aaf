#pragma once
// Effects of the records of rolls and players that the control of the game
// owns: a roll shown to the player, and a player's major powers.

#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

class Session;
class TPlayer;
struct TRL_DcRl;
struct TRL_PlCh;

void ApplyDcRl(Session& session, const TRL_DcRl& record);
void ApplyPlCh(Session& session, const TRL_PlCh& record);

// A player takes its major powers at the start of a game: no bid yet, and
// the team leader of its side when it commands the side's leading power.
void SetPlayerCountrySet(Session& session, TPlayer& Player, TMajorCountrySet CountrySet);
// Whether the player leads its side, by its powers and the scenario (a
// computer that received the players' records before record 2 works it out
// again once it knows the scenario).
void SetTeamLeader(Session& session, TPlayer& Player);

}  // namespace veltrana
