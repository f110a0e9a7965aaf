#pragma once
// The combat game of land_combat_fixture.h on two computers online: Anna's
// (the first) and Ben's, the master, whose first player decides.

#include "land_combat_fixture.h"
#include "support/two_computers.h"

namespace veltrana::testing {

inline void BuildCombatGameOnline(TwoComputers& net) {
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    BuildCombatGame(*c, 2, c == &net.a ? 0 : 1);
  }
  net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
  net.GoOnline();
}

}  // namespace veltrana::testing
