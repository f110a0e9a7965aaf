#pragma once
// Taking a unit's last move back (record 582) and the hex control its land
// move took (record 554), on every computer alike. Every record the undo
// makes is made and applied on each computer from the same record 582 and
// sent by none.

namespace veltrana {

class Session;
class TUnit;
struct TRL_UnDo;
struct TRL_UndoHexControl;

void ApplyUnDo(Session& session, const TRL_UnDo& record);
void ApplyUndoHexControl(Session& session, const TRL_UndoHexControl& record);

// Asked on the computer that takes the move back, before its record: a
// carrier plane whose carrier is full again. False when the undo stops here
// (the player says No, or no carrier in the hex can take the plane).
bool UndoCarrierQuestion(Session& session, const TUnit& U);

}  // namespace veltrana
