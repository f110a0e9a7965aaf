/*
 * Expands unit locations as one side sees them and decides whether two locations are the same
 * place. The expansions for a side all pass through ExpandUnitLocationForSide, which puts the
 * side's own reference hex into a location at sea. Both comparisons rest on SameCommonFields, but
 * for places at sea the full one goes by reference hex and section instead. Nothing is stored
 * here: the session supplies the sea areas and the current phase.
 */
#include "units/unit_locations.h"

#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {
// The four fields every location record holds.
template <class A, class B>
bool SameCommonFields(const A& a, const B& b) {
  if (a.UnitPlace != b.UnitPlace) return false;
  if (a.UnitPlace == TUnitPlacement::upOnMap) return a.Column == b.Column && a.Row == b.Row;
  if (a.UnitPlace == TUnitPlacement::upProduction) return a.ProdTurn == b.ProdTurn;
  return true;
}
}  // namespace

TMajorCountry* UnitMajorCountry(const TUnit& U) {
  return U.ControllingMajorPower();
}

TUnitLocation GetUnitLocation(const TUnit& U) {
  return U.GetUnitLocation();
}

TUnitLocationFull ExpandUnitLocationForSide(const TUnitLocation& UL, TSides Side) {
  TUnitLocationFull full = ExpandUnitLocation(UL);
  if (!full.AtSea || (Side != TSides::sdAxis && Side != TSides::sdAllied)) return full;
  const Session& session = CurrentSession();
  const TSeaAreaTable* areas = session.seaAreas.get();
  // An area number beyond the table keeps the plain expansion, so the lookup below stays in range.
  if (areas == nullptr || full.SeaAreaID >= areas->Count()) return full;
  const TSeaArea& area = *areas->GetItem(full.SeaAreaID);
  const TSmallPoint zero = Side == TSides::sdAxis ? area.AxisBoxZero() : area.AlliedBoxZero();
  full.RefCol = zero.x;
  full.RefRow = zero.y;
  return full;
}

TUnitLocationFull MapLocationFullForSide(TSides Side, TSmallPoint Hex) {
  return MapLocationFullForSideXY(Side, Hex.x, Hex.y);
}

TUnitLocationFull MapLocationFullForSideXY(TSides Side, std::int32_t Column, std::int32_t Row) {
  // The turn is only a filler: SameCommonFields reads ProdTurn for upProduction alone.
  return ExpandUnitLocationForSide({TUnitPlacement::upOnMap, Column, Row, TTurn::tJanFeb}, Side);
}

TUnitLocationFull GetUnitLocationFull(const TUnit& U) {
  return ExpandUnitLocationForSide(U.GetUnitLocation(), U.Side());
}

bool SameUnitLocation(const TUnitLocation& UL, const TUnitLocationFull& ULF) {
  return SameCommonFields(UL, ULF);
}

bool SameUnitLocationFull(const TUnitLocationFull& A, const TUnitLocationFull& B) {
  // At sea the hex itself is not compared, so two different hexes of one sea area can match.
  if (A.UnitPlace != TUnitPlacement::upOnMap || B.UnitPlace != TUnitPlacement::upOnMap ||
      !A.AtSea) {
    return SameCommonFields(A, B);
  }
  if (A.RefCol != B.RefCol || A.RefRow != B.RefRow) return false;
  if (A.Section == B.Section) return true;
  // Units returning to base leave their section behind.
  const TKROVGame* game = CurrentSession().Game();
  return game != nullptr &&
         (game->Phase() == TPhase::pReturnToBaseA || game->Phase() == TPhase::pReturnToBaseD);
}

bool HexMatchesLocation(const TUnitLocationFull& ULF, TSmallPoint Hex) {
  return SameUnitLocationFull(ULF, MapLocationFull(Hex));
}

}  // namespace veltrana
