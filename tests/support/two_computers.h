#pragma once
// Two computers of one online game in one process: each has its session on a
// scripted platform, and the lines one sends arrive at the other through an
// in-memory transport, as the relay would deliver them. A wait on one
// computer runs the other one's control step, so a decision that the other
// computer makes can arrive.

#include <cstdint>
#include <functional>
#include <string>

#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/state_digest.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_state.h"
#include "support/session_fixture.h"

namespace veltrana::testing {

class TwoComputers {
 public:
  TwoComputers() {
    Join(a, b);
    Join(b, a);
    b.session.GRL().LocalPlayerIsOriginator = false;
  }

  Computer a;
  Computer b;
  // Carries a line sent on one computer to the other, where it is received;
  // unset, the line is received at once, as the relay would deliver it.
  std::function<void(Computer& from, Computer& to, const std::string& line)> carry;

  // One control step of a computer, with its session current.
  static void Step(Computer& computer) {
    SessionScope scope(computer.session);
    CentralControl(computer.session);
  }

  // Both in an online game, lines moving on.
  void GoOnline() {
    for (Computer* c : {&a, &b}) {
      TGRLState& grl = c->session.GRL();
      grl.NetPlayActive = true;
      grl.SendGRLOn = true;
      grl.ProcessingGRLsOK = true;
      grl.GameMode = 2;
    }
  }

  // Both online, each with the game Build makes while the computer's session
  // is current (the first computer's first); what Build gave on the first
  // computer is the answer.
  template <class Build>
  auto SameGame(Build&& build) {
    GoOnline();
    auto made = Within(a, build);
    Within(b, build);
    return made;
  }

  // Every line sent is applied on the other computer, until none waits.
  void Settle() {
    SettleUntil([] { return false; });
  }
  // The same, stopping as soon as Stop holds.
  template <class Stop>
  void SettleUntil(Stop&& stop) {
    while (!stop() && Waiting(a) + Waiting(b) > 0) {
      if (Waiting(b) > 0) Step(b);
      if (Waiting(a) > 0) Step(a);
    }
  }

  // Both settled, then each computer takes the phase or subphase change
  // its own record left pending (and settles again), until neither has one
  // left or Rounds have passed: the games compare where both stand still.
  // A computer takes its own change only in its next step, so a play that
  // stops as soon as no line waits may catch one computer before its
  // change, the other after it.
  void TakeChanges(int Rounds = 100) {
    Settle();
    for (int i = 0; i < Rounds && (ChangePending(a) || ChangePending(b)); ++i) {
      if (ChangePending(b)) Step(b);
      if (ChangePending(a)) Step(a);
      Settle();
    }
  }

  // Check runs on each computer in turn, with its session current.
  template <class Check>
  void OnBoth(Check&& check) {
    Within(a, check);
    Within(b, check);
  }

  // What the two computers hold alike: everything but the dice, which only
  // the computer that rolls draws from.
  static std::uint64_t Digest(Computer& computer) {
    return StateDigest(computer.session, TDigestScope::SharedByComputers);
  }

  // A phase or subphase change a record left pending on a computer, which
  // its next control step takes: until then it does not stand still.
  static bool ChangePending(Computer& computer) {
    const TKROVGame* game = computer.session.Game();
    return game != nullptr && game->PhaseChanging;
  }

  // Received lines that wait to be applied on a computer.
  static std::int32_t Waiting(Computer& computer) {
    const TGRLState& grl = computer.session.GRL();
    return static_cast<std::int32_t>(grl.MessageGRLsReceived.size()) - 1 - grl.LastGRLApplied;
  }

 private:
  template <class Work>
  static auto Within(Computer& computer, Work& work) {
    SessionScope scope(computer.session);
    return work(computer);
  }

  void Join(Computer& from, Computer& to) {
    from.transport().sink = [this, &from, &to](const std::string& line) {
      if (carry) {
        carry(from, to, line);
        return;
      }
      SessionScope scope(to.session);
      ReceiveGRLLine(to.session, line);
    };
    // The waiter: while this computer waits, the other one steps.
    from.events().AddPump([&to] {
      if (Waiting(to) <= 0) return false;
      Step(to);
      return true;
    });
  }
};

}  // namespace veltrana::testing
