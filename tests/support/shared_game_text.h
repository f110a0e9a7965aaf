#pragma once
// What two computers (or a game and its restored copy) compare: the shared
// text of the saved game, and the first part of the state digest where two
// games part.

#include <cstddef>
#include <string>

#include "game/state_digest.h"
#include "savegame/saved_game.h"
#include "support/session_fixture.h"

namespace veltrana::testing {

// The saved game's text that every computer holds alike, with the
// computer's session current.
inline std::string SharedTextOf(Computer& c) {
  SessionScope scope(c.session);
  return SharedSavedGameText(c.session);
}

// The first part of the given scope of the state digest where the two
// games part; empty when they stand alike.
inline std::string FirstPartingPartIn(Computer& one, Computer& two, TDigestScope scope) {
  const auto a = StateDigestParts(one.session, scope);
  const auto b = StateDigestParts(two.session, scope);
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return a[i].first;
  }
  return a.size() == b.size() ? "" : "the number of parts";
}

// The first part of the state digest (supply left out) where the two games
// part; empty when they stand alike.
inline std::string FirstPartingPart(Computer& one, Computer& two) {
  return FirstPartingPartIn(one, two, TDigestScope::SharedButSupply);
}

// Where two computers' games part: the parts outside supply first, then
// supply's own.
inline std::string FirstPartingPartWithSupply(Computer& one, Computer& two) {
  const std::string outside = FirstPartingPart(one, two);
  return outside.empty() ? FirstPartingPartIn(one, two, TDigestScope::SharedByComputers) : outside;
}

}  // namespace veltrana::testing
