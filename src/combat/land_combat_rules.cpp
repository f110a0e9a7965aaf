// Joining and leaving an attack, and the factors of a combat. Being built:
// each refuses until then.

#include "combat/land_combat.h"
#include "standins/combat.h"

namespace veltrana {

void TLandCombatHex::ComputeValues(Session& /*session*/) {
  PendingLandCombats("TLandCombatHex.ComputeValues");
}

TMajorCountry* TLandCombatHex::MPLeader(Session& /*session*/, const TUnitStack& /*Stac*/,
                                        TSides /*ASide*/) {
  PendingLandCombats("TLandCombatHex.MPLeader");
}

void TLandCombatHex::SetInclude_Notional(Session& session, bool Value) {
  FIncludeNotional = Value;
  ComputeValues(session);
}

bool TLandCombatHexList::AddLAUnit(Session& /*session*/, TLandUnit& /*AUnit*/,
                                   TSmallPoint /*DHex*/) {
  PendingLandCombats("TLandCombatHexList.AddLAUnit");
}

void TLandCombatHexList::DeleteAttackingUnit(Session& /*session*/, TUnit& /*AUnit*/,
                                             TSmallPoint& /*DLoc*/, bool& /*HexDeleted*/) {
  PendingLandCombats("TLandCombatHexList.DeleteAttackingUnit");
}

}  // namespace veltrana
