/*
 * Adds the side's view to an expanded location by replacing its reference hex at sea, and compares
 * compact locations with full ones.
 */
#include "movement/unit_locations.h"

#include "game/session.h"
#include "units/unit.h"
#include "world/sea_area.h"

namespace veltrana {

TUnitLocation GetUnitLocation(const TUnit& U) {
  return U.GetUnitLocation();
}

TUnitLocationFull ExpandUnitLocationForSide(const TUnitLocation& UL, TSides Side) {
  TUnitLocationFull full = ExpandUnitLocation(UL);
  // On land, off the map or for any other side, the reference hex stays as ExpandUnitLocation set
  // it.
  if (!full.AtSea || (Side != TSides::sdAxis && Side != TSides::sdAllied)) return full;
  const Session& session = CurrentSession();
  const TSeaAreaTable* areas = session.seaAreas.get();
  if (areas == nullptr || full.SeaAreaID >= areas->Count()) return full;
  const TSeaArea& area = *areas->GetItem(full.SeaAreaID);
  const TSmallPoint zero = Side == TSides::sdAxis ? area.AxisBoxZero() : area.AlliedBoxZero();
  full.RefCol = zero.x;
  full.RefRow = zero.y;
  return full;
}

TUnitLocationFull GetUnitLocationFull(const TUnit& U) {
  return ExpandUnitLocationForSide(U.GetUnitLocation(), U.Side());
}

bool SameUnitLocation(const TUnitLocation& UL, const TUnitLocationFull& ULF) {
  if (UL.UnitPlace != ULF.UnitPlace || UL.ProdTurn != ULF.ProdTurn) return false;
  // Off the map the full location holds -1 for column and row while the compact one may hold
  // anything, so comparing them could fail for equal pools.
  if (UL.UnitPlace != TUnitPlacement::upOnMap) return true;
  return UL.Column == ULF.Column && UL.Row == ULF.Row;
}

}  // namespace veltrana
