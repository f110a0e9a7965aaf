#pragma once
// One computer's side of an online game's connection: the record lines and
// chat texts it sends to the other computer through the game relay, the
// receiving pass that reads what arrives, and the logs the online-play
// control form and the chat window show. Received record lines go on the
// record road (ReceiveGRLLine); nothing else of the rules is touched here.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/frame_decoder.h"

namespace veltrana {

class Session;

namespace net {

// The loss messages, each shown once while ConnectionLost holds.
enum class TLoss {
  Ping = 141,
  Chat = 142,
  SendGamePacket = 143,
  ReceiveGamePacket = 144,
  SendInitialPacket = 146,
  SendMessagePacket = 147,
  ReceiveMessagePacket = 148,
  TransmitPost = 149,
  TransmitRequest = 150,
};

// Record lines received, in one text with where each ends: adding a line
// allocates nothing once the text has grown.
class TReceivedLines {
 public:
  void Add(std::string_view line);
  void clear();
  std::size_t size() const { return ends_.size(); }
  std::string_view Line(std::size_t i) const;
  // The code text of the line's kind (its number where it has none), a
  // blank and the line.
  std::string Logged(std::size_t i) const;
  // "Received GRL Entry = <first field>:<line>".
  std::string Entry(std::size_t i) const;
  std::vector<std::string> LoggedLines() const;
  std::vector<std::string> Entries() const;

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

struct TNetPlay {
  // A loss message was shown: no further one is, until a new connection.
  bool ConnectionLost = false;
  // The other player's user id on the relay, written into every game packet.
  std::uint32_t OpponentUserID = 0;
  std::uint32_t OwnUserID = 0;

  // Shown by the control form. The received lines are kept as they came,
  // end to end in one text, and their log lines made when asked for.
  TReceivedLines GRLsReceived;
  std::vector<std::string> GRLsSentLog;  // the sent lines
  std::vector<std::string> NetPlayEventLog;
  std::vector<std::string> NetPlayErrorLog;
  // The chat history: "Sent:" and the lines of each sent text, and
  // "Received from <name>: <text>" for each received one.
  std::vector<std::string> ChatMessages;

  // The online service's user name on this computer, from the account file
  // (the forum reads it when it opens).
  std::string NetPlayUserName;
  // The optional rules of the game being arranged in the forum, one flag per
  // rule: a new seeking post carries them, a received one fills them.
  std::vector<bool> OtherRulesOn = std::vector<bool>(81, false);
  bool ShowingOtherRules = false;

  // The chat window is showing, so an arriving text is shown at once.
  bool ChatShowing = false;
  // A text waits unread: the chat button blinks.
  bool Mail = false;
  // Told when Mail changes, and when the chat or the logs have new lines.
  std::function<void(bool mail)> MailChanged;
  std::function<void()> ChatChanged;
  std::function<void()> LogsChanged;

  // The game connection's bytes on their way to a whole packet.
  TFrameDecoder Decoder{TFrameDecoder::TEnd::Computer};
};

// The session's online-play state, made when first asked for.
TNetPlay& NetPlayOf(Session& session);

// Connects the session to the game relay at host:port as the user OwnID,
// sending the initial packet, for a game with the other player OpponentID.
// False (with a line in the error log) when no connection opens.
bool ConnectToGameRelay(Session& session, std::string_view host, std::uint16_t port,
                        std::uint32_t OwnID, std::uint32_t OpponentID);

// The loss message of its number, unless one was shown already.
void ShowConnectionLost(Session& session, TLoss loss);

// The game's number, a comma and the text, as a game packet to the other
// player; a closed connection drops it and shows the loss message.
void SendGamePacket(Session& session, std::string_view text, TLoss loss = TLoss::SendGamePacket);

// A record line to the other computer ("GRL "), logged as sent; a chat text
// ("Chat "). Neither while a saved game is reviewed.
void SendDecisionGRL(Session& session, std::string_view line);
void SendMessageGRL(Session& session, std::string_view text);

// Reads what arrived on the game connection and handles every whole packet.
// Never waits: a packet whose payload is on its way waits for a later pass.
// A stream that cannot be read on closes the connection with loss message
// 144. Nothing is read while a saved game is reviewed.
void ReceiveGamePackets(Session& session);

// Handles one received game packet text ("<game>,<command> <rest>").
void HandleGamePacketText(Session& session, std::string_view text);

// The text shown before a record line in the logs: the code text of the
// line's kind (its first field), or the bare number when it has none.
std::string RecordCodeText(std::string_view line);

// The chat window shows, or has been opened: the blinking stops.
void ChatSeen(Session& session);

}  // namespace net
}  // namespace veltrana
