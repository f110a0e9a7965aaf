// The chat window and the online-play control form, two computers joined by
// scripted game connections that relay as the host does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player.h"
#include "net/chat_form.h"
#include "net/frame_decoder.h"
#include "net/net_controls_form.h"
#include "net/net_play.h"
#include "net/packet.h"
#include "recordlog/grl_state.h"
#include "support/session_fixture.h"

namespace veltrana::testing {
namespace {

// One player's computer with its game connection. The pointer does not own the connection;
// OpenGame of the computer's transport supplies it.
struct Side {
  Computer computer;
  ScriptedConnection* connection = nullptr;
  Session& session() { return computer.session; }
  net::TNetPlay& np() { return net::NetPlayOf(computer.session); }
};

// Sets up two computers in the same game and carries bytes between them only when a test calls
// Relay, so a test can look at the written packet before it is delivered.
class OnlineForms : public ::testing::Test {
 protected:
  OnlineForms() {
    std::uint32_t id = 1;
    for (Side* side : {&a, &b}) {
      Session& s = side->session();
      // Both sides need the same number, since it is put in front of each game text and a text of
      // another game is skipped on arrival.
      s.GRL().RandomNum = 4711;
      CreatePlayerTable(s);
      s.players->Add(new TPlayer("Anna", false, false));
      s.players->Add(new TPlayer("Boris", false, false));
      // The player tables are alike on both sides, Anna first; only this index says who sits at
      // which computer.
      s.view.localPlayerIndex = side == &a ? 0 : 1;
      side->connection = &side->computer.transport().OpenGame();
      side->np().OwnUserID = id;
      // Turns 1 into 2 and 2 into 1, so each side addresses the other.
      side->np().OpponentUserID = 3 - id;
      ++id;
    }
  }

  // What one side wrote reaches the other as the relay hands it on.
  void Relay(Side& from, Side& to) {
    // The decoder takes the relay's end because it reads packets as computers send them, which
    // carry the outgoing magic.
    net::TFrameDecoder relay(net::TFrameDecoder::TEnd::Relay);
    relay.Append(from.connection->written);
    // Emptied once it is copied, or the next call would deliver the same packets again.
    from.connection->written.clear();
    net::TFrameDecoder::TPacket packet;
    while (relay.Next(packet) == net::TFrameDecoder::TStatus::Packet) {
      // The packet sent names its receiver, while the one handed on names its sender; this is how
      // the other side finds the name for "Received from Anna".
      to.connection->chunks.push_back(net::RelayedDataPacket(from.np().OwnUserID, packet.Payload));
    }
    // The receiving pass must run with the receiver's session current, whatever session the test
    // itself is in.
    SessionScope scope(to.session());
    while (!to.connection->chunks.empty()) net::ReceiveGamePackets(to.session());
  }

  Side a;
  Side b;
};

TEST_F(OnlineForms, AChatTextOfTwoLinesReachesTheOtherPlayerAsOneEntry) {
  SessionScope scope(a.session());
  net::TChatForm chat(a.session());
  chat.FormShow();
  chat.NewMessage = {"Hi", "there"};
  chat.SendMessage();
  EXPECT_EQ(chat.RcvdMessages, (std::vector<std::string>{"Sent:", "Hi", "there"}));
  EXPECT_TRUE(chat.NewMessage.empty());
  // The header names the opponent, user 2, not Anna's own id 1.
  EXPECT_EQ(net::ReadHeader(a.connection->written).UserID, 2u);
  // The header takes 16 bytes and the text follows. Each line of the message has CR LF in front,
  // the first one too, so the receiver can show it below the heading.
  EXPECT_EQ(a.connection->written.substr(16), "4711,Chat \r\nHi\r\nthere");

  // The receiver's window is hidden: the chat button blinks until it opens.
  Relay(a, b);
  EXPECT_EQ(b.np().ChatMessages,
            std::vector<std::string>{"Received from Anna: \r\nHi\r\nthere"});
  EXPECT_TRUE(b.np().Mail);
  EXPECT_TRUE(b.computer.timers().Enabled(platform::TimerId::MailBlinkTimer));
  {
    SessionScope other(b.session());
    net::TChatForm window(b.session());
    window.FormShow();
    EXPECT_FALSE(b.np().Mail);
    EXPECT_FALSE(b.computer.timers().Enabled(platform::TimerId::MailBlinkTimer));
    EXPECT_EQ(window.RcvdMessages.size(), 1u);
    // While it shows, a new text is shown at once and nothing blinks.
    int refreshed = 0;
    // Counts the notifications to the open window. The function refers to a local variable, so it
    // is taken out again before the block ends.
    b.np().ChatChanged = [&] { ++refreshed; };
    chat.NewMessage = {"Again"};
    chat.SendMessage();
    Relay(a, b);
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(b.np().Mail);
    b.np().ChatChanged = nullptr;
  }
}

TEST_F(OnlineForms, ChattingWithoutAConnectionShowsItsLossOnce) {
  SessionScope scope(a.session());
  // Takes the game connection away altogether, so both sends fail.
  a.computer.transport().game.reset();
  net::TChatForm chat(a.session());
  for (int i = 0; i < 2; ++i) {
    chat.NewMessage = {"Hi"};
    chat.SendMessage();
  }
  ASSERT_EQ(a.computer.messages().Shown().size(), 1u);
  EXPECT_EQ(a.computer.messages().Shown()[0].text,
            " (142 Chat)  The connection to the NetPlay Forum was lost. You need to Exit Forum and "
            "reenter.");
  // A text that could not be sent is not entered among the messages either.
  EXPECT_TRUE(a.np().ChatMessages.empty());
}

TEST_F(OnlineForms, TheControlFormShowsRolesAndTheLinesBehindTheirCodes) {
  SessionScope scope(a.session());
  TPlayer* axis = a.session().players->GetItem(0);
  // The roles come from the powers and the leader mark: Germany and Italy with the mark make "Axis
  // Server", and the USSR without it makes "Allied 2nd".
  axis->FCountrySet = MajorSetOf(TMajorCountries::mcGermany, TMajorCountries::mcItaly);
  axis->SetTeamLeader(true);
  a.session().players->GetItem(1)->FCountrySet = MajorSetOf(TMajorCountries::mcUSSR);

  // The first field, 17, is the code that the form looks up to put "YrSe: Set starting year and
  // month." in front of the line.
  net::SendDecisionGRL(a.session(), "17,5,2,0,1939,1");
  Relay(a, b);
  net::TNetPlayControlsForm form(a.session());
  form.FormShow();
  const std::vector<net::TControlRow> rows = form.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Player, "Anna");
  EXPECT_EQ(rows[0].Role, "Axis Server");
  EXPECT_EQ(rows[1].Role, "Allied 2nd");
  EXPECT_NE(rows[0].MajorPowerGroups.find('/'), std::string::npos);
  EXPECT_EQ(form.GRLsSentMemo,
            std::vector<std::string>{"YrSe: Set starting year and month. 17,5,2,0,1939,1"});

  // From here on the second computer's session is the current one; its form must show the line
  // exactly as the sender's does.
  SessionScope other(b.session());
  net::TNetPlayControlsForm received(b.session());
  received.FormShow();
  EXPECT_EQ(received.GRLsReceivedMemo,
            std::vector<std::string>{"YrSe: Set starting year and month. 17,5,2,0,1939,1"});
  EXPECT_EQ(net::GetGRLListItem(b.session(), b.session().GRL().MessageGRLsReceived, 0)->ID, 17);
  // An index below zero gives a null pointer and one message on b's computer. The valid lookup
  // before it showed none, so the count below is exactly 1.
  EXPECT_EQ(net::GetGRLListItem(b.session(), b.session().GRL().MessageGRLsReceived, -1), nullptr);
  ASSERT_EQ(b.computer.messages().Shown().size(), 1u);
  EXPECT_EQ(b.computer.messages().Shown()[0].text,
            "[TGRLRecordList.GetItem]: Index out of range = -1");
}

}  // namespace
}  // namespace veltrana::testing
