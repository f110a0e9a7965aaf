// The relay's packets as bytes, the decoder that cuts a stream into them, and
// the receiving pass that hands their texts on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player.h"
#include "net/frame_decoder.h"
#include "net/net_play.h"
#include "net/packet.h"
#include "recordlog/grl_state.h"
#include "support/session_fixture.h"

namespace veltrana::testing {
namespace {

using net::TFrameDecoder;

// Builds the expected bytes from numbers because a plain string literal would end at the first
// zero byte when made into a std::string. Values above 127 are allowed and keep their bit pattern.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

TEST(RelayPacketBytes, AreLaidOutAsTheRelayReadsThem) {
  // Chat Go in game 4711, to user 0x01020304.
  const std::string packet =
      net::DataPacket(0x01020304, net::GamePacketText(4711, "Chat Go"));
  // Numbers are stored low byte first: the kind at offset 6, the length at 8 and the user at 12.
  // The length is 12 for "4711,Chat Go", and user 0x01020304 becomes 4, 3, 2, 1.
  EXPECT_EQ(packet.substr(0, 16), Bytes({'S', 'R', '7', '1', 0, 0, 1, 0, 12, 0, 0, 0, 4, 3, 2, 1}));
  EXPECT_EQ(packet.substr(16), "4711,Chat Go");

  // A name outside Latin-1 goes as its UTF-8 bytes, the length counting them.
  const std::string polish = net::DataPacket(7, "\xC5\x81");
  // Sixteen bytes of header and two of payload: the one letter counts as 2 in the length.
  EXPECT_EQ(polish.size(), 18u);
  EXPECT_EQ(polish[8], 2);
  EXPECT_EQ(polish.substr(16), "\xC5\x81");

  const std::string initial = net::InitialPacket(0x0A0B);
  // A header of 16 bytes and a fixed payload of 64. The user's id stands at the start of the
  // payload, low byte first, while the header's own user field stays zero.
  ASSERT_EQ(initial.size(), 80u);
  EXPECT_EQ(initial.substr(0, 16), Bytes({'S', 'R', '7', '1', 0, 0, 16, 0, 64, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(initial.substr(16, 4), Bytes({0x0B, 0x0A, 0, 0}));
  EXPECT_EQ(initial.substr(20), std::string(60, '\0'));

  // The question has no payload, so its length is 0, and the id goes in the header: 258 is 1 * 256
  // + 2, written as 2, 1.
  EXPECT_EQ(net::LoginCheckPacket(258),
            Bytes({'S', 'R', '7', '1', 0, 0, 17, 0, 0, 0, 0, 0, 2, 1, 0, 0}));

  const net::TPacketHeader relayed = net::ReadHeader(net::RelayedDataPacket(9, "x"));
  EXPECT_TRUE(relayed.HasMagic(net::kIncomingMagic));
  EXPECT_EQ(relayed.UserID, 9u);
  EXPECT_EQ(relayed.Length, 1u);
}

TEST(RelayFrameDecoder, WaitsForWholePacketsAndReadsSeveralAtOnce) {
  const std::string first = net::RelayedDataPacket(1, "4711,Chat Hi");
  const std::string second = net::LoginCheckReply(5, true);
  const std::string both = first + second;
  // Split at every byte, and whole.
  for (std::size_t cut = 0; cut <= both.size(); ++cut) {
    TFrameDecoder decoder(TFrameDecoder::TEnd::Computer);
    std::vector<TFrameDecoder::TPacket> packets;
    TFrameDecoder::TPacket packet;
    for (std::string_view part : {std::string_view(both).substr(0, cut),
                                  std::string_view(both).substr(cut)}) {
      // Packets are taken out after each part, so the decoder has to keep an unfinished rest
      // between the two calls.
      decoder.Append(part);
      while (decoder.Next(packet) == TFrameDecoder::TStatus::Packet) packets.push_back(packet);
    }
    ASSERT_EQ(packets.size(), 2u) << cut;
    EXPECT_EQ(packets[0].Payload, "4711,Chat Hi");
    EXPECT_EQ(packets[0].Header.UserID, 1u);
    EXPECT_EQ(packets[1].Header.Kind, 17);
    // The yes of the log-in reply is the fifth payload byte.
    EXPECT_EQ(packets[1].Payload[4], 1);
    // Both packets have been used up to the last byte, with nothing left over in the buffer.
    EXPECT_EQ(decoder.Waiting(), 0u);
  }
}

TEST(RelayFrameDecoder, LosesTheStreamAtADamagedHeader) {
  struct Case {
    const char* name;
    TFrameDecoder::TEnd end;
    std::string bytes;
    std::string reason;
  };
  std::string tooLong = net::RelayedDataPacket(1, "x");
  // Byte 10 is the third byte of the length, so 0x20 there adds 32 * 65536 = 2097152 to the length
  // of 1 and gives the 2097153 of the expected reason. The check goes by the header alone, as the
  // payload is still one byte.
  tooLong[10] = 0x20;  // 2 MiB
  const std::vector<Case> cases = {
      {"outgoing magic at a computer", TFrameDecoder::TEnd::Computer, net::DataPacket(1, "x"),
       net::kInvalidHeader},
      {"empty", TFrameDecoder::TEnd::Computer, net::RelayedDataPacket(1, ""), net::kEmptyPacket},
      {"too long", TFrameDecoder::TEnd::Computer, tooLong, "length 2097153 above the limit of 1048576"},
      {"incoming magic at the relay", TFrameDecoder::TEnd::Relay, net::RelayedDataPacket(1, "x"),
       "wrong magic"},
      {"unknown kind", TFrameDecoder::TEnd::Relay,
       net::MakePacket(net::kOutgoingMagic, static_cast<net::TPacketKind>(5), 0, "x"),
       "unknown kind 5"},
      {"short initial", TFrameDecoder::TEnd::Relay,
       net::MakePacket(net::kOutgoingMagic, net::TPacketKind::Initial, 0, "abc"),
       "initial packet of length 3"},
  };
  for (const Case& c : cases) {
    TFrameDecoder decoder(c.end);
    // Another packet follows the damaged one in the same read to show that the decoder does not
    // look for the next header but stays damaged.
    decoder.Append(c.bytes + net::RelayedDataPacket(1, "next"));
    TFrameDecoder::TPacket packet;
    EXPECT_EQ(decoder.Next(packet), TFrameDecoder::TStatus::Damaged) << c.name;
    EXPECT_EQ(decoder.Reason(), c.reason) << c.name;
    // Nothing after it is read.
    decoder.Append(net::RelayedDataPacket(1, "more"));
    EXPECT_EQ(decoder.Next(packet), TFrameDecoder::TStatus::Damaged) << c.name;
  }
}

// A computer in game 4711 with a scripted game connection to the relay.
class ReceivingPass : public SessionTest {
 protected:
  // The session is put in game 4711 with Anna at this computer, so texts from user 2 are shown as
  // coming from Boris.
  ReceivingPass() {
    session().GRL().RandomNum = 4711;
    CreatePlayerTable(session());
    session().players->Add(new TPlayer("Anna", false, false));
    session().players->Add(new TPlayer("Boris", false, false));
    session().view.localPlayerIndex = 0;
  }

  // Opened by the member's initialiser, after the base class has made the computer and before the
  // constructor's body runs. The reference is to the connection opened here; a test that calls
  // OpenGame again has to use the new one.
  ScriptedConnection& connection = computer.transport().OpenGame();

  // Each call adds one chunk, and a receiving pass reads one chunk, so two calls need two passes.
  void Arrive(const std::string& text) { connection.chunks.push_back(net::RelayedDataPacket(2, text)); }
  // Counts only the loss reported by receiving, 144; sending reports its own under 143.
  int LossesShown() {
    int n = 0;
    for (const ShownMessage& m : computer.messages().Shown()) n += m.id == "net.connection_lost.144";
    return n;
  }
  net::TNetPlay& np() { return net::NetPlayOf(session()); }
  TGRLState& grl() { return session().GRL(); }
};

TEST_F(ReceivingPass, HandlesEachPacketOnceItIsWhole) {
  const std::string bytes = net::RelayedDataPacket(2, "4711,Chat Hi") +
                            net::RelayedDataPacket(2, "4711,GRL 12,8,3,0,2,0,2,0,0");
  // A byte per read: nothing waits on a payload; each packet is handled in
  // the pass that completes it.
  for (char c : bytes) connection.chunks.emplace_back(1, c);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    net::ReceiveGamePackets(session());
    // After pass i there are i + 1 bytes. The chat packet has 16 bytes of header and 12 of text,
    // 28 in all, so it is whole from i = 27 on and not a pass earlier.
    const bool chatWhole = i + 1 >= net::RelayedDataPacket(2, "4711,Chat Hi").size();
    EXPECT_EQ(np().ChatMessages.size(), chatWhole ? 1u : 0u) << i;
  }
  EXPECT_EQ(np().ChatMessages, std::vector<std::string>{"Received from Boris: Hi"});
  ASSERT_EQ(grl().MessageGRLsReceived.size(), 1u);
  EXPECT_EQ(grl().MessageGRLsReceived[0]->GRL, "12,8,3,0,2,0,2,0,0");
  // The number after the equals sign is the line's first field, here 12, followed by the line
  // itself.
  EXPECT_EQ(np().GRLsReceived.Entries(),
            std::vector<std::string>{"Received GRL Entry = 12:12,8,3,0,2,0,2,0,0"});
  // A text arriving while the chat window is hidden makes the button blink.
  EXPECT_TRUE(np().Mail);
  EXPECT_TRUE(timers().Enabled(platform::TimerId::MailBlinkTimer));
  // Marks the texts as read without a window: the mail flag and the blinking timer must go off
  // together.
  net::ChatSeen(session());
  EXPECT_FALSE(np().Mail);
  EXPECT_FALSE(timers().Enabled(platform::TimerId::MailBlinkTimer));

  // Two in one read, the first of another game: skipped, the next handled.
  connection.chunks.push_back(net::RelayedDataPacket(2, "4712,Chat Elsewhere") +
                              net::RelayedDataPacket(2, "4711,Chat Here"));
  // One pass handles every whole packet of the read, so skipping the foreign one must not end the
  // pass.
  net::ReceiveGamePackets(session());
  EXPECT_EQ(np().ChatMessages.back(), "Received from Boris: Here");
  EXPECT_EQ(np().ChatMessages.size(), 2u);
  EXPECT_EQ(LossesShown(), 0);
  EXPECT_TRUE(connection.connected);
}

TEST_F(ReceivingPass, RefusesALineThatDoesNotReadAndKeepsTheConnection) {
  // The counters start at values other than zero, so a refused line that reset or advanced them
  // would show.
  grl().GRLEntryNum = 7;
  grl().GRLTransNum = 2;
  // One line has a word where a number belongs and the other a first field that is refused. Both
  // are well-formed packets, so only the line is dropped and the stream goes on.
  Arrive("4711,GRL 12,8,0,0,2,maybe,2,0,0");
  Arrive("4711,GRL 999,1,1");
  net::ReceiveGamePackets(session());
  net::ReceiveGamePackets(session());
  EXPECT_TRUE(grl().MessageGRLsReceived.empty());
  EXPECT_EQ(grl().GRLEntryNum, 7);
  EXPECT_EQ(grl().GRLTransNum, 2);
  EXPECT_EQ(np().NetPlayErrorLog,
            (std::vector<std::string>{"Refused GRL line: 12,8,0,0,2,maybe,2,0,0",
                                      "Refused GRL line: 999,1,1"}));
  EXPECT_TRUE(connection.connected);
  EXPECT_EQ(LossesShown(), 0);
}

TEST_F(ReceivingPass, ADamagedStreamClosesTheConnectionAndShowsTheLossOnce) {
  for (const std::string& damaged :
       {net::DataPacket(2, "4711,Chat Hi"), net::RelayedDataPacket(2, "")}) {
    computer.messages().ClearShown();
    // The round before closed its connection, so each kind of damage gets a new one. The loss flag
    // and the decoder are cleared as well, or the old damage would hold back the new round.
    ScriptedConnection& open = computer.transport().OpenGame();
    np().ConnectionLost = false;
    np().Decoder.Reset();
    // A good packet follows the damaged one in the same chunk; its text must not reach the chat
    // list.
    open.chunks.push_back(damaged + net::RelayedDataPacket(2, "4711,Chat After"));
    net::ReceiveGamePackets(session());
    EXPECT_FALSE(open.connected);
    EXPECT_EQ(LossesShown(), 1);
    // Later passes and sends show nothing more while the loss holds.
    net::ReceiveGamePackets(session());
    // Sending on the closed connection would report a loss of its own, but the loss already shown
    // keeps it quiet.
    net::SendDecisionGRL(session(), "12,8,3,0,2,0,2,0,0");
    EXPECT_EQ(computer.messages().Shown().size(), 1u);
    EXPECT_TRUE(np().ChatMessages.empty());
  }
  // The log is not cleared between the rounds, so it holds the reason of each, in order.
  EXPECT_EQ(np().NetPlayErrorLog,
            (std::vector<std::string>{net::kInvalidHeader, net::kEmptyPacket}));
}

TEST_F(ReceivingPass, SendsRecordsAndChatToTheOpponentButNotWhileReviewing) {
  np().OpponentUserID = 2;
  net::SendDecisionGRL(session(), "17,5,2,1");
  net::SendMessageGRL(session(), "Go");
  EXPECT_EQ(connection.written, net::DataPacket(2, "4711,GRL 17,5,2,1") +
                                    net::DataPacket(2, "4711,Chat Go"));
  // The log of sent lines holds records only, without the game number; the chat text is not
  // entered.
  EXPECT_EQ(np().GRLsSentLog, std::vector<std::string>{"17,5,2,1"});

  // Reviewing stops both directions: the sends write and log nothing, and the waiting chat text is
  // not taken in.
  session().control.ReviewingGame = true;
  connection.written.clear();
  net::SendDecisionGRL(session(), "17,6,2,1");
  net::SendMessageGRL(session(), "Go");
  connection.chunks.push_back(net::RelayedDataPacket(2, "4711,Chat Unread"));
  net::ReceiveGamePackets(session());
  EXPECT_TRUE(connection.written.empty());
  EXPECT_EQ(np().GRLsSentLog.size(), 1u);
  EXPECT_TRUE(np().ChatMessages.empty());

  // Without a connection: message 143 once.
  session().control.ReviewingGame = false;
  connection.Close();
  // Two sends on the closed connection are needed to show that the second adds no message.
  net::SendDecisionGRL(session(), "17,7,2,1");
  net::SendDecisionGRL(session(), "17,8,2,1");
  ASSERT_EQ(computer.messages().Shown().size(), 1u);
  EXPECT_EQ(computer.messages().Shown()[0].text,
            " (143 Send Game Packet)  The connection to the NetPlay Forum was lost. You need to "
            "Exit Forum and reenter.");
}

}  // namespace
}  // namespace veltrana::testing
