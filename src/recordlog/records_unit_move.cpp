// Declaration of the unit move record (kind 340).

#include "recordlog/records_unit_move.h"

#include <string>

#include "recordlog/grl_kind.h"

namespace veltrana {

// Registers the one record that moves a stack of units, tying a field name to each member of
// TRL_UMov in the order in which the struct declares them. A member added to the struct needs an
// entry here as well.
void DeclareRecords_unit_move(TGRLKindTable& table) {
  using R = TRL_UMov;
  // UnitCount is handed over together with Units, while Path has a fixed size. Two units moving
  // over three hexes give UnitCount 2 and PathCount 3, yet ten path hexes, the last seven being
  // kNoHex.
  auto declaration = table.Declare<R>("UMov", "Move a stack of units.");
  declaration.Header()
      .B("BecomesDisorganized", &R::BecomesDisorganized)
      .B("SaveUndo", &R::SaveUndo)
      .I("StraitsID", &R::StraitsID)
      .B("StartedAtSea", &R::StartedAtSea)
      .B("HQMovedOffRail", &R::HQMovedOffRail)
      .B("InterceptionPossible", &R::InterceptionPossible)
      .B("ProductionMove", &R::ProductionMove)
      .b("FromUnitPlace", &R::FromUnitPlace)
      .I("FromColumn", &R::FromColumn)
      .I("FromRow", &R::FromRow)
      .b("FromProdTurn", &R::FromProdTurn)
      .H("MinorPortHex", &R::MinorPortHex)
      .b("ToUnitPlace", &R::ToUnitPlace)
      .I("ToColumn", &R::ToColumn)
      .I("ToRow", &R::ToRow)
      .b("ToProdTurn", &R::ToProdTurn)
      .b("SM", &R::SM)
      .B("EntersVichy", &R::EntersVichy)
      .W("UnitCount", &R::UnitCount)
      .b("AirDistance", &R::AirDistance)
      .W("NavalMoves", &R::NavalMoves)
      .B("LoadedInPort", &R::LoadedInPort)
      .b("MaxMP", &R::MaxMP)
      .b("MaxRange", &R::MaxRange)
      .B("ClearAffectedUndo", &R::ClearAffectedUndo)
      .b("PathCount", &R::PathCount)
      .Hexes("Path", &R::Path)
      .B("PlacingUnit", &R::PlacingUnit)
      .Lt("Units", &R::Units, &R::UnitCount);
}

}  // namespace veltrana
