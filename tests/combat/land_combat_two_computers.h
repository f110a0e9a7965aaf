#pragma once
// The combat game of land_combat_fixture.h on two computers online: Anna's
// (the first) and Ben's, the master, whose first player decides.

#include <gtest/gtest.h>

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

// Both computers step until neither has a line waiting and each has taken
// what its own control step does; they hold the same game then.
inline void RunBothAlike(TwoComputers& net, const char* after) {
  SCOPED_TRACE(after);
  for (int i = 0; i < 30; ++i) {
    net.Settle();
    TwoComputers::Step(net.a);
    TwoComputers::Step(net.b);
  }
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// Work runs on one computer, with its session current.
template <class Work>
void OnComputer(Computer& c, Work&& work) {
  SessionScope scope(c.session);
  work(c);
}

}  // namespace veltrana::testing
