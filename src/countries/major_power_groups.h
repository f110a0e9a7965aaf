#pragma once
// The major-power groups of a new game: the sets of major powers the
// players of the scenario divide among themselves, one per player, made
// when the player names are confirmed and gone once each player has its
// powers.

#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"

namespace veltrana {

class Session;

struct TMajorPowerGroup {
  TMajorCountrySet Countries = 0;

  // "All" when the group holds every major power legal in the game, else
  // its powers joined by "/".
  std::string Description(const Session& session) const;
  // The sum of the scenario's objective counts over the group's powers.
  std::uint8_t Objectives(const Session& session) const;
  // "%s (%d)" of the description and the objectives, as the start form
  // lists the group.
  std::string Caption(const Session& session) const;
};

// The groups for the scenario and its active players: as many as the
// smaller of the scenario's player limit and the active players; one group
// holds the legal major powers, more split them as the scenario lays down.
std::vector<TMajorPowerGroup> CreateMajorPowerGroups(const Session& session);

}  // namespace veltrana
