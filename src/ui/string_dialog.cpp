/*
 * Copies the dialog's settings into a platform request and takes the answer back into the object.
 */
#include "ui/string_dialog.h"

#include "game/session.h"

namespace veltrana {

bool TStringDialog::Execute(Session& session, std::string_view id) {
  platform::Messages::StringRequest request;
  request.caption = Caption;
  request.prompt = Prompt;
  request.text = Text;
  request.useDefault = UseDefault;
  request.canCancel = !NoCancel;
  request.helpContext = HelpContext;
  FChanged = false;
  const platform::Messages::StringAnswer answer = session.Messages().AskString(id, request);
  // Must come before the next line overwrites Text, or no typed change would show.
  FChanged = answer.field != Text;
  if (!answer.field.empty()) Text = answer.field;
  return answer.ok;
}

}  // namespace veltrana
