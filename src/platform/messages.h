#pragma once
// Messages and questions that the rules put to the player. Every call names a
// stable id beside its text: the text is what the player reads, the id is what
// tests and logs match, so a reworded text breaks nothing.

#include <string_view>

namespace veltrana::platform {

enum class MessageKind {
  Information,  // "Informative Message"
  Error,        // "Error Message"
  Warning,
  Simple,  // a plain message box without a title of its own
};

enum class YesNoCancel { Yes, No, Cancel };

class Messages {
 public:
  virtual ~Messages() = default;

  // A modal box with an OK button.
  virtual void Show(MessageKind kind, std::string_view id, std::string_view text) = 0;

  // A modal yes/no question; true when the player answers Yes.
  virtual bool AskYesNo(std::string_view id, std::string_view text) = 0;

  // A modal yes/no/cancel question.
  virtual YesNoCancel AskYesNoCancel(std::string_view id, std::string_view text) = 0;
};

}  // namespace veltrana::platform
