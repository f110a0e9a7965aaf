#pragma once
// The chat window ("Chat with Other Players"): the texts sent and received
// in this game, and a new text to send to the other player.

#include <string>
#include <vector>

namespace veltrana {

class Session;

namespace net {

class TChatForm {
 public:
  static constexpr const char* kCaption = "Chat with Other Players";

  explicit TChatForm(Session& session);
  ~TChatForm();
  TChatForm(const TChatForm&) = delete;
  TChatForm& operator=(const TChatForm&) = delete;

  // The window shows (or is activated): its history refilled, the chat
  // button's blinking stopped.
  void FormShow();
  void FormHide();
  // The history from the chat list.
  void RefreshMessages();
  // "Send Message": the new text's lines go to the other player as one
  // text, each line after a carriage return and a line feed.
  void SendMessage();

  std::vector<std::string> NewMessage;    // the lines being written
  std::vector<std::string> RcvdMessages;  // the history shown

 private:
  Session& session_;
};

}  // namespace net
}  // namespace veltrana
