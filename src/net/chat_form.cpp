#include "net/chat_form.h"

#include "game/session.h"
#include "net/net_play.h"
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
  platform::Connection* connection = session_.Transport().GameConnection();
  if (connection == nullptr || !connection->Connected()) {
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
  SendMessageGRL(session_, text);
}

}  // namespace veltrana::net
