#pragma once
// Attack with all units: every uncommitted unit next to a hex that may attack
// it, gathered in one stack and moved into one attack on the hex through the
// movement rules (the attack records of the land combat declaration).

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;

// Gathers the units of the six adjacent land hexes (hexside 0 to 5, each in
// stack order) that may attack Target and cooperate with those already
// gathered and with the attackers of a combat declared there, and declares
// their attack. With NoHQ every HQ is left out. Nothing happens when no unit
// may attack. The unit menu's Attack All entries and the map's double click
// in the declaration phase call it with the hex they point at.
void AttackAll(Session& session, TSmallPoint Target, bool NoHQ);

// Takes back the land attack declared on Hex, or, when none is, the attack
// that Current takes part in: each of its units leaves it by record 562,
// from the last to the first, in one transaction, sent even where sending is
// otherwise off. Invaders leave it only with DeleteInvading. Nothing without
// such an attack.
void CancelExistingAttack(Session& session, TSmallPoint Hex, const TUnit* Current,
                          bool DeleteInvading);

}  // namespace veltrana
