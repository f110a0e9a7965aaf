/*
 * Keeps the text side of the chat window. The session's net-play state owns the chat list and
 * RcvdMessages is a copy of it. SendMessage adds to that list first, then hands the text to the
 * turn file or to the connection.
 */
#include "net/chat_form.h"

#include "game/session.h"
#include "net/net_play.h"
#include "pbem/turn_file.h"
#include "platform/transport.h"

namespace veltrana::net {

TChatForm::TChatForm(Session& session) : session_(session) { RefreshMessages(); }

TChatForm::~TChatForm() { NetPlayOf(session_).ChatShowing = false; }

void TChatForm::FormShow() {
  NetPlayOf(session_).ChatShowing = true;
  RefreshMessages();
  ChatSeen(session_);
}

void TChatForm::FormHide() { NetPlayOf(session_).ChatShowing = false; }

void TChatForm::RefreshMessages() { RcvdMessages = NetPlayOf(session_).ChatMessages; }

void TChatForm::SendMessage() {
  // In a game by e-mail the text goes in the next turn file.
  const bool byEMail = PlayByEMail(session_);
  platform::Connection* connection = session_.Transport().GameConnection();
  // This test comes before NewMessage is cleared, so a lost connection leaves the written lines in
  // place.
  if (!byEMail && (connection == nullptr || !connection->Connected())) {
    ShowConnectionLost(session_, TLoss::Chat);
    return;
  }
  if (NewMessage.empty()) return;
  TNetPlay& np = NetPlayOf(session_);
  np.ChatMessages.emplace_back("Sent:");
  std::string text;
  for (const std::string& line : NewMessage) {
    text += "\r\n";
    text += line;
    np.ChatMessages.push_back(line);
  }
  NewMessage.clear();
  RefreshMessages();
  ChatSeen(session_);
  if (byEMail) {
    // Lines "a" and "b" make "\r\na\r\nb"; substr(2) drops the leading pair, so the turn file gets
    // "a\r\nb".
    GatherTurnFileChat(session_, text.substr(2));
    return;
  }
  SendMessageGRL(session_, text);
}

}  // namespace veltrana::net
