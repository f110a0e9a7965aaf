#pragma once
// The dialog manager: every game decision and information dialog opens by
// its number through OpenGameDialog. A table says, per number, what is made
// ready before the dialog shows and what the rules do once it has closed;
// the view of each number is the shell's (the Qt layer registers one per
// number, tests script fakes). While a dialog of the table is open on the
// deciding computer the game's hold counter is raised, so the control step
// neither applies received records nor changes phases until the player has
// decided.

#include <functional>
#include <optional>
#include <stdexcept>

#include "game/phase_types.h"

namespace veltrana {

class Session;

// The silent abort of a dialog whose game was closed while it showed: the
// code that opened it must not go on. The control step swallows it.
class EGameDialogAborted : public std::runtime_error {
 public:
  EGameDialogAborted() : std::runtime_error("The game was closed while a dialog was open.") {}
};

// What the manager does for one dialog number.
struct TGameDialog {
  // Makes the dialog ready. A value returned is the call's result and the
  // dialog is not shown (a message may have said why).
  std::function<std::optional<int>(Session&)> BeforeShowing;
  // What the rules do once the dialog has closed, with its result.
  std::function<void(Session&, int Result)> OnClosing;
  // The caller is given 0 in place of the dialog's result.
  bool ResultIgnored = false;
  // The closing runs also when the dialog ends by an exception (the game
  // closed meanwhile among them): it ends a decision the others wait for.
  bool ClosesOnAbort = false;
  // The closing ends the call: no idle check is started for a pending
  // phase (the closing took care of the control step itself).
  bool ReturnsAtOnce = false;
};

// The dialog numbers of the table (0 to 48) and the forms outside it with
// numbers of their own.
inline constexpr int kLastTableDialog = 48;

// The entry of Number, null when it opens nothing.
const TGameDialog* FindGameDialog(int Number);

// Opens dialog Number and returns its result: the form's modal result
// (-1 when no form showed), 0 where the result is not taken or nothing
// opened. Throws EGameDialogAborted when the game was closed meanwhile.
int OpenGameDialog(Session& session, int Number);

// The dialog of the current phase (and, in the declaration-of-war phase,
// of its subphase); nothing for a phase without one.
std::optional<int> PhaseDialogNumber(Session& session, TPhase Phase);
void OpenPhaseDialog(Session& session, TPhase Phase);

// Shows dialog Number through the shell and gives its result; when the game
// was closed while it showed, throws EGameDialogAborted instead.
int ShowGameDialogModal(Session& session, int Number);

// Closes every game dialog that is open, as a game is closed: each pending
// showing then ends with the silent abort.
void CloseAllGameDialogs(Session& session);

}  // namespace veltrana
