// The relay servers over loopback: in this process, and as the program the
// README starts.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "host/loopback.h"
#include "host/relay_host.h"
#include "net/packet.h"

namespace veltrana::testing {
namespace {

// Exercises relay servers over real loopback sockets and checks both what other clients receive
// and what the host logs. In the fixture's tests the host shares the test's thread, so it makes
// progress only while WaitUntil or Receive pumps events. A client connects, names its user with an
// initial packet and only then sends data; a packet for a user the server does not yet know is
// dropped. The last test repeats the exchange with the host as a separate process, whose port must
// first be read from its output.
class RelayHostTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.Start(QHostAddress::LocalHost, 0, 0)); }

  // A client of the game server, logged in as the user.
  void LogIn(LoopbackClient& client, std::uint32_t user, quint16 port = 0) {
    // Zero means the fixture's own game server. For another port the wait below ends at once,
    // because this host's user list says nothing about another server. A failed assertion leaves
    // only this helper, not the calling test.
    ASSERT_TRUE(client.Connect(port != 0 ? port : host.Games().Port()));
    client.Send(net::InitialPacket(user));
    ASSERT_TRUE(WaitUntil([&] { return host.Games().UserConnected(user) || port != 0; }));
  }
  bool Logged(const QString& part) const {
    for (const QString& line : host.LogLines()) {
      if (line.contains(part)) return true;
    }
    return false;
  }

  host::RelayHost host;
};

TEST_F(RelayHostTest, RelaysADataPacketToItsRecipientWithTheSender) {
  LoopbackClient one;
  LoopbackClient two;
  LogIn(one, 1);
  LogIn(two, 2);
  one.Send(net::DataPacket(2, "4711,Chat Go"));
  net::TFrameDecoder::TPacket packet;
  ASSERT_TRUE(two.Receive(packet));
  // The packet went out addressed to user 2 and arrives under the other magic with user 1 in the
  // same field: the server swaps recipient for sender.
  EXPECT_TRUE(packet.Header.HasMagic(net::kIncomingMagic));
  EXPECT_EQ(packet.Header.Kind, 1);
  EXPECT_EQ(packet.Header.UserID, 1u);
  EXPECT_EQ(packet.Payload, "4711,Chat Go");

  // For a user not connected: dropped and logged, the sender kept.
  one.Send(net::DataPacket(3, "4711,Chat Nobody"));
  EXPECT_TRUE(WaitUntil([&] { return Logged("for absent user 3 dropped"); }));
  one.Send(net::DataPacket(2, "4711,Chat Again"));
  ASSERT_TRUE(two.Receive(packet));
  EXPECT_EQ(packet.Payload, "4711,Chat Again");
}

TEST_F(RelayHostTest, AnswersALoginCheckByTheMessageServersUsers) {
  LoopbackClient lobby;
  ASSERT_TRUE(lobby.Connect(host.Messages().Port()));
  lobby.Send(net::InitialPacket(7));
  ASSERT_TRUE(WaitUntil([&] { return host.Messages().UserConnected(7); }));
  // User 7 sent the initial packet above, so its answer is 1; user 8 never connected, so its
  // answer is 0.
  for (auto [asked, on] : {std::pair{7u, 1}, std::pair{8u, 0}}) {
    lobby.Send(net::LoginCheckPacket(asked));
    net::TFrameDecoder::TPacket reply;
    ASSERT_TRUE(lobby.Receive(reply));
    EXPECT_EQ(reply.Header.Kind, 17);
    ASSERT_EQ(reply.Payload.size(), 8u);
    EXPECT_EQ(reply.Payload[4], on) << asked;
  }
}

TEST_F(RelayHostTest, ClosesOnlyTheConnectionThatSentADamagedPacket) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  std::string oversized = net::DataPacket(1, "x");
  // The one-byte payload gives a length of 1, and byte 10 weighs 65536 in the little-endian field:
  // 0x11 * 65536 + 1 = 1114113, the number expected in the log.
  oversized[10] = 0x11;  // above 1 MiB
  const Case cases[] = {
      {"wrong magic", net::RelayedDataPacket(1, "x"), "wrong magic"},
      {"unknown kind", net::MakePacket(net::kOutgoingMagic, static_cast<net::TPacketKind>(9), 1, "x"),
       "unknown kind 9"},
      {"oversized", oversized, "length 1114113 above the limit"},
  };
  LoopbackClient keeper;
  LogIn(keeper, 1);
  std::uint32_t user = 10;
  for (const Case& c : cases) {
    LoopbackClient sender;
    // The users are 11, 12 and 13, so each expected log line, such as "(user 12): unknown kind 9",
    // can come only from its own case.
    LogIn(sender, ++user);
    sender.Send(c.bytes);
    EXPECT_TRUE(sender.WaitClosed()) << c.name;
    EXPECT_TRUE(Logged(QString("(user %1): %2").arg(user).arg(c.reason))) << c.name;
    EXPECT_FALSE(host.Games().UserConnected(user));
  }
  // Data before the initial packet.
  LoopbackClient early;
  ASSERT_TRUE(early.Connect(host.Games().Port()));
  early.Send(net::DataPacket(1, "4711,Chat Hi"));
  EXPECT_TRUE(early.WaitClosed());
  EXPECT_TRUE(Logged("data before the initial packet"));

  // The keeper was connected through all four refusals, so this shows that they did not spill over
  // to another user.
  EXPECT_EQ(keeper.socket.state(), QAbstractSocket::ConnectedState);
  EXPECT_TRUE(host.Games().UserConnected(1));
}

TEST_F(RelayHostTest, ASecondConnectionOfAUserClosesTheOlder) {
  LoopbackClient older;
  LoopbackClient newer;
  LoopbackClient other;
  LogIn(older, 5);
  LogIn(other, 6);
  // LogIn would not do here: user 5 already counts as connected through the older socket, so its
  // wait would end before the new packet was handled.
  ASSERT_TRUE(newer.Connect(host.Games().Port()));
  newer.Send(net::InitialPacket(5));
  EXPECT_TRUE(older.WaitClosed());
  EXPECT_TRUE(Logged("user 5 connected again"));
  other.Send(net::DataPacket(5, "1,Chat Hello"));
  net::TFrameDecoder::TPacket packet;
  ASSERT_TRUE(newer.Receive(packet));
  EXPECT_EQ(packet.Payload, "1,Chat Hello");
}

// The program as the README starts it, on ports it chooses.
TEST(RelayHostProgram, PrintsItsPortsAndRelays) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QProcess program;
  program.start(QStringLiteral(VELTRANA_HOST_PROGRAM),
                {"--address", "127.0.0.1", "--message-port", "0", "--game-port", "0",
                 "--http-port", "0", "--database", folder.filePath("host.sqlite")});
  ASSERT_TRUE(program.waitForStarted(kNetworkWaitMs));
  QString printed;
  const QRegularExpression game("Game server listening on 127\\.0\\.0\\.1:(\\d+)");
  QRegularExpressionMatch found;
  // Output arrives in pieces, so it is collected and the whole text is searched again on each
  // pass.
  ASSERT_TRUE(WaitUntil([&] {
    program.waitForReadyRead(10);
    printed += QString::fromLocal8Bit(program.readAllStandardOutput());
    found = game.match(printed);
    return found.hasMatch();
  })) << printed.toStdString();
  EXPECT_TRUE(printed.contains("Message server listening on 127.0.0.1:"));
  const auto port = static_cast<quint16>(found.captured(1).toUInt());
  LoopbackClient one;
  LoopbackClient two;
  ASSERT_TRUE(one.Connect(port));
  ASSERT_TRUE(two.Connect(port));
  one.Send(net::InitialPacket(1));
  two.Send(net::InitialPacket(2));
  net::TFrameDecoder::TPacket packet;
  // The second initial packet may still be on its way: send until it lands.
  ASSERT_TRUE(WaitUntil([&] {
    // A packet that overtakes user 2's initial packet is lost rather than queued, so each try
    // sends a new copy and waits 100 ms. All copies are equal, so it does not matter which one
    // lands.
    one.Send(net::DataPacket(2, "9,Chat Hi"));
    return two.Receive(packet, 100);
  }));
  EXPECT_EQ(packet.Header.UserID, 1u);
  EXPECT_EQ(packet.Payload, "9,Chat Hi");
  program.kill();
  program.waitForFinished(kNetworkWaitMs);
}

}  // namespace
}  // namespace veltrana::testing
