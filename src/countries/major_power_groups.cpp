/*
 * Divides a scenario's major powers among its players by a fixed lookup. CreateMajorPowerGroups
 * settles the number of players, GroupsFor yields the power sets for it, and each set becomes one
 * TMajorPowerGroup. The sets are bit masks, joined with | and tested with InMajorSet. A group
 * stores only its mask; its text and objective sum are worked out from the session passed in, so
 * they follow the setup of that moment.
 */
#include "countries/major_power_groups.h"

#include <algorithm>

#include "countries/major_power_sets.h"
#include "game/player.h"
#include "game/session.h"
#include "game/scenario_data.h"

namespace veltrana {

namespace {

using enum TMajorCountries;
using Split = std::vector<TMajorCountrySet>;

// Masks of one power each, so CW | US below is one group of two powers, while a comma starts
// another player's group.
constexpr TMajorCountrySet G = MajorSetOf(mcGermany);
constexpr TMajorCountrySet I = MajorSetOf(mcItaly);
constexpr TMajorCountrySet J = MajorSetOf(mcJapan);
constexpr TMajorCountrySet VF = MajorSetOf(mcVichyFrance);
constexpr TMajorCountrySet Ch = MajorSetOf(mcChina);
constexpr TMajorCountrySet CW = MajorSetOf(mcCommonwealth);
constexpr TMajorCountrySet F = MajorSetOf(mcFrance);
constexpr TMajorCountrySet US = MajorSetOf(mcUnitedStates);
constexpr TMajorCountrySet R = MajorSetOf(mcUSSR);

// The groups of a scenario for 2 to 6 players, first group first; an empty
// split adds no group.
Split GroupsFor(TScenarioType scenario, int players) {
  // The first two scenarios ignore the player count and give two groups for any number passed in.
  switch (scenario) {
    case TScenarioType::scBarbarossa:
      return {G, R};
    case TScenarioType::scGuadalcanal:
      return {J, CW | US};
    case TScenarioType::scFascistTide:
      switch (players) {
        case 2:
          // Each extra player splits one group of the row before: first F | R leaves the western
          // Allies, then Germany and Italy part, then the Commonwealth and the United States.
          return {G | I, CW | F | US | R};
        case 3:
          return {G | I, CW | US, F | R};
        case 4:
          return {G, I, CW | US, F | R};
        case 5:
          return {G, I, CW, US, F | R};
        default:
          return {};
      }
    case TScenarioType::scDayOfInfamy:
      switch (players) {
        case 2:
          return {J, Ch | CW | US | R};
        case 3:
          return {J, US, Ch | CW | R};
        case 4:
          return {J, US, CW, Ch | R};
        default:
          return {};
      }
    case TScenarioType::scDeclineAndFall:
      switch (players) {
        case 2:
          return {G | J, Ch | CW | F | US | R};
        case 3:
          return {G | J, Ch | CW | US, F | R};
        case 4:
          return {G, J, Ch | CW | US, F | R};
        case 5:
          return {G, J, CW, Ch | US, F | R};
        default:
          return {};
      }
    // These scenarios include Vichy France, which shares a group with Germany at every player
    // count.
    case TScenarioType::scMissedTheBus:
    case TScenarioType::scLebensraum:
    case TScenarioType::scWakingGiant:
    case TScenarioType::scBruteForce:
      switch (players) {
        case 2:
          return {G | I | J | VF, Ch | CW | F | US | R};
        case 3:
          return {G | I | J | VF, Ch | CW | US, F | R};
        case 4:
          return {G | VF, I | J, Ch | CW | US, F | R};
        case 5:
          return {G | VF, I | J, CW, Ch | US, F | R};
        case 6:
          return {G | VF, I, J, CW, Ch | US, F | R};
        default:
          return {};
      }
    // The same splits as the block above, with Vichy France left out.
    case TScenarioType::scDarkness:
    case TScenarioType::scGlobalWar:
      switch (players) {
        case 2:
          return {G | I | J, Ch | CW | F | US | R};
        case 3:
          return {G | I | J, Ch | CW | US, F | R};
        case 4:
          return {G, I | J, Ch | CW | US, F | R};
        case 5:
          return {G, I | J, CW, Ch | US, F | R};
        case 6:
          return {G, I, J, CW, Ch | US, F | R};
        default:
          return {};
      }
  }
  return {};
}

}  // namespace

std::string TMajorPowerGroup::Description(const Session& session) const {
  // Compares whole masks, so a group lacking even one legal power is spelled out by name.
  if (Countries == session.setup.legalMajorCountries) return "All";
  return MajorPowerSetToText(Countries);
}

std::uint8_t TMajorPowerGroup::Objectives(const Session& session) const {
  // Summed as int and narrowed only on return, so the total has to stay below 256 to come through
  // unchanged.
  int sum = 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (InMajorSet(Countries, static_cast<TMajorCountries>(mc))) {
      sum += session.setup.currentScenario.Objectives[static_cast<std::size_t>(mc)];
    }
  }
  return static_cast<std::uint8_t>(sum);
}

std::string TMajorPowerGroup::Caption(const Session& session) const {
  return Description(session) + " (" + std::to_string(Objectives(session)) + ")";
}

std::vector<TMajorPowerGroup> CreateMajorPowerGroups(const Session& session) {
  std::vector<TMajorPowerGroup> groups;
  // Without a player table the count is 0, and the result is an empty list.
  const int active = session.players ? session.players->ActiveCount() : 0;
  const int n = std::min<int>(session.setup.currentScenario.MaxPlayers, active);
  if (n == 1) {
    // A lone player gets every legal power whatever the scenario, and the group then describes
    // itself as "All".
    groups.push_back({session.setup.legalMajorCountries});
    return groups;
  }
  if (n < 2) return groups;
  // A player count without a split in the table adds nothing, so callers can get an empty list
  // even with two or more players.
  for (TMajorCountrySet set : GroupsFor(session.setup.scenario, n)) groups.push_back({set});
  return groups;
}

}  // namespace veltrana
