/*
 * Runs the game connection of one session over the relay. Sending puts a command word before the
 * text, adds the game's number and writes a data packet. Receiving drains the connection into the
 * decoder, takes out whole packets, and passes record lines to the rules and chat texts to the
 * chat history. Both directions share the TNetPlay state of the session, whose ConnectionLost flag
 * limits loss messages to one per connection. ConnectToGameRelay must succeed first, as it sets
 * the user ids and resets the decoder and that flag.
 */
#include "net/net_play.h"

#include <charconv>

#include "game/game_control.h"
#include "game/player.h"
#include "game/session.h"
#include "platform/messages.h"
#include "platform/timers.h"
#include "platform/transport.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"

namespace veltrana::net {

namespace {

// TransmitRequest leaves the switch for the final return, so a value outside the enum also gets a
// text.
std::string_view LossText(TLoss loss) {
  switch (loss) {
    case TLoss::Ping:
      return " (141 Ping) The connection to the NetPlay Forum was lost. You need to Exit Forum "
             "and reenter.";
    case TLoss::Chat:
      return " (142 Chat)  The connection to the NetPlay Forum was lost. You need to Exit Forum "
             "and reenter.";
    case TLoss::SendGamePacket:
      return " (143 Send Game Packet)  The connection to the NetPlay Forum was lost. You need to "
             "Exit Forum and reenter.";
    case TLoss::ReceiveGamePacket:
      return " (144 Retrieve Game Packet)  The connection to the NetPlay Forum was lost. You need "
             "to Exit Forum and reenter.";
    case TLoss::SendInitialPacket:
      return " (146 Send Initial Packet)  The connection to the NetPlay Forum was lost. You need "
             "to Exit Forum and reenter.";
    case TLoss::SendMessagePacket:
      return " (147 Send Message Packet)  The connection to the NetPlay Forum was lost. You need "
             "to Exit Forum and reenter.";
    case TLoss::ReceiveMessagePacket:
      return " (148 Retrieve Message Packet)  The connection to the NetPlay Forum was lost. You "
             "need to Exit Forum and reenter.";
    case TLoss::TransmitPost:
      return " (149 Transmit Post)  The connection to the NetPlay Forum was lost. You need to "
             "Exit Forum and reenter.";
    case TLoss::TransmitRequest:
      break;
  }
  return " (150 Transmit Request)  The connection to the NetPlay Forum was lost. You need to "
         "Exit Forum and reenter.";
}

bool GameConnected(Session& session) {
  platform::Connection* connection = session.Transport().GameConnection();
  return connection != nullptr && connection->Connected();
}

// The listeners are optional, and calling an empty std::function would throw.
void Tell(const std::function<void()>& listener) {
  if (listener) listener();
}

// The name of the first player who does not sit at this computer.
std::string SenderName(Session& session) {
  // Players are compared by pointer. If there is no local player, the first player in the list
  // gives the name.
  const TPlayer* local = GetLocalPlayer(session);
  if (session.players != nullptr) {
    for (int i = 0; i < session.players->Count(); ++i) {
      const TPlayer* player = session.players->GetItem(i);
      if (player != nullptr && player != local) return player->Name();
    }
  }
  return "the other player";
}

// The line enters the history in either case. With the window showing, its listener is told and
// ChatSeen clears any waiting mail; otherwise the mail flag, the blink timer and MailChanged
// announce it.
void ChatArrived(Session& session, std::string_view sender, std::string_view text) {
  TNetPlay& np = NetPlayOf(session);
  std::string line = "Received from ";
  line += sender;
  line += ": ";
  line += text;
  np.ChatMessages.push_back(std::move(line));
  if (np.ChatShowing) {
    Tell(np.ChatChanged);
    ChatSeen(session);
  } else {
    np.Mail = true;
    session.Timers().SetEnabled(platform::TimerId::MailBlinkTimer, true);
    if (np.MailChanged) np.MailChanged(true);
  }
}

void GRLArrived(Session& session, std::string_view line) {
  TNetPlay& np = NetPlayOf(session);
  // A line that does not read is refused before it touches anything.
  if (!ReceiveGRLLine(session, line)) {
    np.NetPlayErrorLog.push_back("Refused GRL line: " + std::string(line));
    Tell(np.LogsChanged);
    return;
  }
  // Add copies the characters. This matters because the line is a view into the decoder's buffer,
  // which serves later packets too.
  np.GRLsReceived.Add(line);
  Tell(np.LogsChanged);
}

// Logs the decoder's reason and closes the connection before the message is shown, so nothing more
// is sent on a stream that can't be read.
void LoseStream(Session& session, const std::string& reason) {
  TNetPlay& np = NetPlayOf(session);
  np.NetPlayErrorLog.push_back(reason);
  if (platform::Connection* connection = session.Transport().GameConnection()) {
    connection->Close();
  }
  Tell(np.LogsChanged);
  ShowConnectionLost(session, TLoss::ReceiveGamePacket);
}

}  // namespace

// Each entry of ends_ is the offset just past its line. Adding "1,2" and then "30,4" gives the
// text "1,230,4" with ends 3 and 7.
void TReceivedLines::Add(std::string_view line) {
  text_.append(line);
  ends_.push_back(text_.size());
}

void TReceivedLines::clear() {
  text_.clear();
  ends_.clear();
}

std::string_view TReceivedLines::Line(std::size_t i) const {
  const std::size_t from = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(text_).substr(from, ends_[i] - from);
}

std::string TReceivedLines::Logged(std::size_t i) const {
  const std::string_view line = Line(i);
  return RecordCodeText(line) + " " + std::string(line);
}

std::string TReceivedLines::Entry(std::size_t i) const {
  const std::string_view line = Line(i);
  std::string entry = "Received GRL Entry = ";
  // Without a comma, find gives npos and substr takes the whole line. The line "17,3" becomes
  // "Received GRL Entry = 17:17,3".
  entry.append(line.substr(0, line.find(','))).append(":").append(line);
  return entry;
}

std::vector<std::string> TReceivedLines::LoggedLines() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < size(); ++i) lines.push_back(Logged(i));
  return lines;
}

std::vector<std::string> TReceivedLines::Entries() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < size(); ++i) lines.push_back(Entry(i));
  return lines;
}

TNetPlay& NetPlayOf(Session& session) {
  if (session.netPlay == nullptr) session.netPlay = std::make_shared<TNetPlay>();
  return *session.netPlay;
}

bool ConnectToGameRelay(Session& session, std::string_view host, std::uint16_t port,
                        std::uint32_t OwnID, std::uint32_t OpponentID) {
  TNetPlay& np = NetPlayOf(session);
  std::unique_ptr<platform::Connection> connection = session.Transport().Connect(host, port);
  // A failed attempt returns before SetGameConnection, so an earlier game connection, its user ids
  // and its decoder state stay as they were.
  if (connection == nullptr || !connection->Connected()) {
    np.NetPlayErrorLog.push_back("No connection to " + std::string(host) + ":" +
                                 std::to_string(port));
    Tell(np.LogsChanged);
    return false;
  }
  // The initial packet has to go out here: it is then the first thing on the stream, and the
  // pointer is empty after the move below.
  connection->Write(InitialPacket(OwnID));
  session.Transport().SetGameConnection(std::move(connection));
  np.OwnUserID = OwnID;
  np.OpponentUserID = OpponentID;
  np.ConnectionLost = false;
  // Bytes of a half-read packet, or the damaged state of the previous stream, would otherwise
  // spoil the reading of the new one.
  np.Decoder.Reset();
  // Receiving never stops while the connection is open.
  session.Timers().SetEnabled(platform::TimerId::GameDataTimer, true);
  np.NetPlayEventLog.push_back("Connected to " + std::string(host) + ":" + std::to_string(port) +
                               " as user " + std::to_string(OwnID));
  Tell(np.LogsChanged);
  return true;
}

void ShowConnectionLost(Session& session, TLoss loss) {
  TNetPlay& np = NetPlayOf(session);
  if (np.ConnectionLost) return;
  // Set before the message is shown, so a further loss reported meanwhile returns above.
  np.ConnectionLost = true;
  session.Messages().Show(platform::MessageKind::Information,
                          "net.connection_lost." + std::to_string(static_cast<int>(loss)),
                          LossText(loss));
}

void SendGamePacket(Session& session, std::string_view text, TLoss loss) {
  if (!GameConnected(session)) {
    ShowConnectionLost(session, loss);
    return;
  }
  // For game 4711 the text "Chat Go" travels as the 12-byte payload "4711,Chat Go", addressed to
  // OpponentUserID.
  const TNetPlay& np = NetPlayOf(session);
  session.Transport().GameConnection()->Write(
      DataPacket(np.OpponentUserID, GamePacketText(session.GRL().RandomNum, text)));
}

void SendDecisionGRL(Session& session, std::string_view line) {
  if (session.control.ReviewingGame) return;
  SendGamePacket(session, "GRL " + std::string(line));
  TNetPlay& np = NetPlayOf(session);
  np.GRLsSentLog.emplace_back(line);
  Tell(np.LogsChanged);
}

void SendMessageGRL(Session& session, std::string_view text) {
  if (session.control.ReviewingGame) return;
  SendGamePacket(session, "Chat " + std::string(text));
}

// One pass reads once and then loops until the decoder has no whole packet left. The connection
// pointer is held for the whole loop, so handling a packet must not replace the game connection.
void ReceiveGamePackets(Session& session) {
  if (session.control.ReviewingGame) return;
  TNetPlay& np = NetPlayOf(session);
  platform::Connection* connection = session.Transport().GameConnection();
  // Having no game connection is not a loss, so no message is shown.
  if (connection == nullptr) return;
  // A lost stream is not read on.
  if (np.Decoder.Damaged()) {
    ShowConnectionLost(session, TLoss::ReceiveGamePacket);
    return;
  }
  np.Decoder.AppendFrom([connection](std::string& bytes) { connection->ReadAvailableInto(bytes); });
  TPacketHeader header;
  std::string_view payload;
  for (;;) {
    // NeedMore and Damaged end the pass. The closed state is looked at only on NeedMore, so
    // packets that arrived before the close are still handled.
    switch (np.Decoder.NextView(header, payload)) {
      case TFrameDecoder::TStatus::NeedMore:
        // The bytes read are all handled; a closed stream is lost.
        if (!connection->Connected()) ShowConnectionLost(session, TLoss::ReceiveGamePacket);
        return;
      case TFrameDecoder::TStatus::Damaged:
        LoseStream(session, np.Decoder.Reason());
        return;
      case TFrameDecoder::TStatus::Packet:
        // A login-check reply has no business on the game connection.
        if (header.Kind == static_cast<std::uint8_t>(TPacketKind::Data)) {
          // The payload lives in the decoder's buffer, which handling it
          // does not touch.
          HandleGamePacketText(session, payload);
        }
        // This leaves only the switch; the loop goes on to the next packet.
        break;
    }
  }
}

// Splits "<game>,<command> <rest>" without copying: "4711,Chat Go" gives game 4711 and the rest
// "Chat Go". Text without a well-formed number, or with an unknown command, is dropped silently.
void HandleGamePacketText(Session& session, std::string_view text) {
  // The game's number, read in one pass up to its comma.
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  const char* const digits = p;
  std::int64_t game = 0;
  // Ten digits are enough for any 32-bit game number and cannot overflow the 64-bit sum. An
  // eleventh digit stops the loop away from the comma, so the text is dropped below.
  while (p != end && static_cast<unsigned char>(*p - '0') < 10 && p - digits < 10) {
    game = game * 10 + (*p - '0');
    ++p;
  }
  if (p == end || *p != ',' || p == digits) return;
  // Another game's packet was read whole; it is skipped.
  if ((negative ? -game : game) != session.GRL().RandomNum) return;
  const std::string_view rest(p + 1, static_cast<std::size_t>(end - p - 1));
  if (rest.starts_with("GRL ")) {
    GRLArrived(session, rest.substr(4));
  } else if (rest.starts_with("Chat ")) {
    ChatArrived(session, SenderName(session), rest.substr(5));
  } else if (rest == "GRL") {
    // A command word with no blank after it counts as one with an empty text.
    GRLArrived(session, {});
  } else if (rest == "Chat") {
    ChatArrived(session, SenderName(session), {});
  }
}

std::string RecordCodeText(std::string_view line) {
  const TGRLKindId id = KindOfLine(line);
  // Id 0 is never looked up. An unknown kind and one with an empty code text fall through to the
  // first field as well.
  if (const TGRLKind* kind = id == 0 ? nullptr : GRLKinds().Find(id);
      kind != nullptr && !kind->CodeText().empty()) {
    return kind->CodeText();
  }
  return std::string(line.substr(0, line.find(',')));
}

// Undoes what ChatArrived sets for an unread text. Calling it with no mail waiting is harmless,
// though MailChanged is told each time.
void ChatSeen(Session& session) {
  TNetPlay& np = NetPlayOf(session);
  session.Timers().SetEnabled(platform::TimerId::MailBlinkTimer, false);
  np.Mail = false;
  if (np.MailChanged) np.MailChanged(false);
}

}  // namespace veltrana::net
