/*
 * Matches the command name exactly against a fixed chain; the result tells the caller whether the
 * name belonged here, not whether a dialog opened.
 */
#include "ui/us_entry_commands.h"

#include "countries/entry_pool_form.h"
#include "countries/us_entry_action_form.h"
#include "countries/us_entry_options_form.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/dialog_manager.h"

namespace veltrana {

bool RunUSEntryCommand(Session& session, std::string_view Name) {
  if (Name == "AUSEntryOptions") {
    OpenUSEntryOptions(session, false);
  } else if (Name == "AChoose_US_Entry") {
    // A digression suppresses the dialog, yet the result is still true because the name was
    // recognised.
    if (!session.Game()->DigressionInProgress) OpenUSEntryOptions(session, true);
  } else if (Name == "AUSEntryPools") {
    // Without a pools form to open by its dialog number, the pools are shown modally.
    if (EntryPoolForm(session) != nullptr) {
      OpenGameDialog(session, TEntryPoolForm::kDialogNumber);
    } else {
      ViewEntryPoolsModal(session);
    }
  } else if (Name == "AUSEntryActions") {
    if (USEntryActionForm(session) != nullptr) {
      OpenGameDialog(session, TUSEntryActionForm::kDialogNumber);
    } else {
      ShowUSEntryActionsModal(session);
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace veltrana
