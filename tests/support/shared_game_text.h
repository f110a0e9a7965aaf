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

// The first part of the state digest where the two games part, the parts
// outside supply first; empty when they stand alike.
inline std::string FirstPartingPart(Computer& one, Computer& two) {
  for (const TDigestScope scope : {TDigestScope::SharedButSupply, TDigestScope::SharedByComputers}) {
    const auto a = StateDigestParts(one.session, scope);
    const auto b = StateDigestParts(two.session, scope);
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (a[i] != b[i]) return a[i].first;
    }
    if (a.size() != b.size()) return "the number of parts";
  }
  return "";
}

}  // namespace veltrana::testing
