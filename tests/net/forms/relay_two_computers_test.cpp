// Two computers of one online game whose record lines cross the real relay
// on loopback: each line sent as a game packet to the host and received by
// the other computer's receiving pass. Barbarossa set up whole, the games
// alike after each tray; and its whole first turn, alike at every still
// point.

#include <gtest/gtest.h>

#include "host/loopback.h"
#include "host/relay_host.h"
#include "net/net_play.h"
#include "qt/qt_network.h"
#include "setup/new_game_fixture.h"
#include "support/focused_play.h"
#include "support/entry_pools_player.h"
#include "support/scripted_player.h"
#include "support/turn_player.h"

namespace veltrana::testing {
namespace {

// Both computers connected to the host's game server, every line sent
// crossing it; Crossed counts them.
void ThroughTheRelay(host::RelayHost& host, TwoComputers& tc, std::size_t& crossed) {
  ASSERT_TRUE(host.Start(QHostAddress::LocalHost, 0, 0));
  // The joining computer knows the game's number from the meeting.
  tc.b.session.GRL().RandomNum = 4711;
  std::uint32_t id = 1;
  for (Computer* c : {&tc.a, &tc.b}) {
    c->transport().network = std::make_unique<qt::QtTransport>();
    SessionScope scope(c->session);
    ASSERT_TRUE(net::ConnectToGameRelay(c->session, "127.0.0.1", host.Games().Port(), id, 3 - id));
    ++id;
  }
  ASSERT_TRUE(WaitUntil([&] { return host.Games().UserConnected(1) && host.Games().UserConnected(2); }));
  tc.carry = [&crossed](Computer& from, Computer& to, const std::string& line) {
    net::SendDecisionGRL(from.session, line);
    const std::size_t before = to.session.GRL().MessageGRLsReceived.size();
    const std::size_t refused = net::NetPlayOf(to.session).NetPlayErrorLog.size();
    const bool arrived = WaitUntil([&] {
      SessionScope scope(to.session);
      net::ReceiveGamePackets(to.session);
      return to.session.GRL().MessageGRLsReceived.size() > before ||
             net::NetPlayOf(to.session).NetPlayErrorLog.size() > refused;
    });
    if (!arrived) ADD_FAILURE() << "not received: " << line;
    ++crossed;
  };
}

void ExpectNothingLost(TwoComputers& tc) {
  for (Computer* c : {&tc.a, &tc.b}) {
    EXPECT_TRUE(net::NetPlayOf(c->session).NetPlayErrorLog.empty());
    EXPECT_FALSE(net::NetPlayOf(c->session).ConnectionLost);
    EXPECT_EQ(net::NetPlayOf(c->session).GRLsReceived.size(),
              c->session.GRL().MessageGRLsReceived.size());
  }
}

TEST(RelayedTwoComputers, PlayBarbarossasFirstTurnWholeAlike) {
  host::RelayHost host;
  FocusedPlay play(1000);
  TwoComputers& tc = play.tc;
  std::size_t crossed = 0;
  ThroughTheRelay(host, tc, crossed);
  play.Start(TScenarioType::scBarbarossa);
  ASSERT_EQ(play.SetUpFor(TMajorCountries::mcGermany), "");
  ScriptedTurnPlayer& player = play.player;
  player.playsOnLand = true;
  player.landMover.landWar = true;
  const int turn = static_cast<int>(tc.a.session.Game()->Turn());
  const auto reached = player.Play(tc, (turn + 1) % 6, TPhase::pInitiative);
  EXPECT_EQ(reached.refusal, "");
  EXPECT_GT(reached.comparisons, 0);
  EXPECT_EQ(tc.a.session.GRL().GRLEntryNum, tc.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));
  EXPECT_GT(crossed, 1000u);
  ExpectNothingLost(tc);
}

TEST(RelayedTwoComputers, SetUpBarbarossaWholeWithEveryLineThroughTheRelay) {
  host::RelayHost host;
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  std::size_t crossed = 0;
  ThroughTheRelay(host, tc, crossed);
  game.ChooseOnForm(TScenarioType::scBarbarossa);
  AnswerAsAPlayer(tc.a);
  AnswerAsAPlayer(tc.b);
  PlayEntryPoolsDialogs(tc.a);
  PlayEntryPoolsDialogs(tc.b);
  RollFromSeed(tc, 1000);
  game.Start();
  ScriptedTurnPlayer player(1000);
  ASSERT_EQ(player.SetUp(tc), "");
  for (Computer* c : {&tc.a, &tc.b}) EXPECT_EQ(c->session.Game()->Phase(), TPhase::pInitiative);
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b));
  EXPECT_GT(crossed, 100u);
  ExpectNothingLost(tc);
}

}  // namespace
}  // namespace veltrana::testing
