#pragma once
// The main window's undo commands: Undo of one unit's move (with its
// transporter's where the two moved together), Undo All of the local major
// power's moves, and whether anything on the map could be taken back.

namespace veltrana {

class Session;
class TUnit;

// Undo (the unit command): takes back the unit's last move, or its
// transporter's first where the rules tie them; then, unless all moves are
// being taken back, supply is traced again and the unit's hex is selected.
void UndoUnitCommand(Session& session, TUnit& Unit);

// The unit menu's Undo on the unit the menu was opened for: nothing while
// the game is busy, otherwise the unit command above.
void AUndoExecute(Session& session, TUnit& PopupUnit);

// Undo All: record 43 on, every unit of the local major power that can take
// its move back does so (each tried once), record 43 off.
void AUndoAllExecute(Session& session);

// Any unit on the map can take back its last move (the map row by row).
bool AnyCanUndo(const Session& session);

}  // namespace veltrana
