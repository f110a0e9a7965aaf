#pragma once
// The land movement values of a moving stack: the hexes its land units can
// reach this move (or, in the advance after combat, may advance into), and
// the hexes it may attack in a land combat declaration. Both fill the
// stack's land hex list.
//
// The search is depth-first over hexsides 0 to 5 and enters a hex again
// only on a path on which no unit spends more and some unit spends less, so
// that of equal paths the first found keeps the hex (its Last link and
// path). What does not depend on the path (the hex's own tests, its zone of
// control, the units' terrain costs) is worked out once per hex and search.

#include <vector>

#include "tables/small_point.h"

namespace veltrana {

struct CountryState;
class Session;
class TMajorCountry;
class TMovingStack;
struct TMoveSearchScratch;

// The advance after combat: the hex of the combat and whether its result
// was a breakthrough.
struct TLandAdvance {
  TSmallPoint CombatHex{};
  bool Breakthrough = false;
};

// Fills the land list for the land movement phase (Advance null) or for the
// advance after combat. With CheckOnly it stops at the first hex that gets
// a record and answers true; otherwise it answers false. ForcedAdjacent of
// the stack keeps a hex next to the pick-up hex on its one-hex path.
bool SetLandMoveValues(TMovingStack& Stack, bool CheckOnly, const TLandAdvance* Advance);

// Fills the land list with the hexes next to the pick-up hex that the stack
// may attack.
void SetLandCombatTargets(TMovingStack& Stack);

// The major powers with units in the stack, in their order, for the pact
// tests of a search.
void MajorPowersOfStack(const CountryState& countries, const TMovingStack& stack,
                        std::vector<TMajorCountry*>& powers);

// The session's working memory of the movement searches.
TMoveSearchScratch& MoveSearchScratch(Session& session);

}  // namespace veltrana
