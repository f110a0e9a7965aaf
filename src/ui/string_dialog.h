#pragma once
// The string dialog: asks the player for one line of text. Its settings and
// results stay in the object; Execute shows the platform's dialog.

#include <string>
#include <string_view>

namespace veltrana {

class Session;

class TStringDialog {
 public:
  std::string Caption;
  std::string Prompt;
  // Before: the text the field starts with when UseDefault. After: the
  // field's text whenever it was not empty, whichever button closed it.
  std::string Text;
  bool UseDefault = false;
  bool NoCancel = false;
  int HelpContext = 0;
  // The field's text differed from Text when the dialog closed.
  bool Changed() const { return FChanged; }

  // True when the player chose OK.
  bool Execute(Session& session, std::string_view id);

 private:
  bool FChanged = false;
};

}  // namespace veltrana
