// The effect of the record that places a convoy split off another (334):
// the new convoy goes where the old one is, with its moved flags and, in
// production, its arrival; it joins the rebase or return-to-base stack that
// holds the old one. A line naming no convoy, or a place no unit can
// be in, changes nothing.

#include <string>

#include "game/session.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_land_combat.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit_record_effects.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"

namespace veltrana {

namespace {

TNavalUnit* RecordedConvoy(Session& session, std::uint16_t UNum) {
  TUnit* unit = RecordedUnit(session, UNum, "CrMo");
  auto* convoy = dynamic_cast<TNavalUnit*>(unit);
  if (unit != nullptr && (convoy == nullptr || convoy->UnitType() != TUnitType::utConvoy)) {
    session.Trace().Line("[UseGRL]: CrMo names unit " + std::to_string(UNum) +
                         ", which is no convoy; refused");
    return nullptr;
  }
  return convoy;
}

}  // namespace

void ApplyCrMo(Session& session, const TRL_CrMo& record) {
  TNavalUnit* convoy = RecordedConvoy(session, record.UNum);
  const TNavalUnit* from = convoy != nullptr ? RecordedConvoy(session, record.FromUnit) : nullptr;
  if (convoy == nullptr || from == nullptr) return;
  const bool onMap = record.NewLocPlace == static_cast<std::uint8_t>(TUnitPlacement::upOnMap);
  if (record.NewLocPlace >= kUnitPlacementCount || record.NewLocProdTurn > 5 ||
      (onMap && (record.NewLocColumn < 0 || record.NewLocColumn >= kMapColumns ||
                 record.NewLocRow < 0 || record.NewLocRow >= kMapRows))) {
    session.Trace().Line("[UseGRL]: CrMo names no place for convoy " + std::to_string(record.UNum));
    return;
  }
  const TUnitLocation place{static_cast<TUnitPlacement>(record.NewLocPlace), record.NewLocColumn,
                            record.NewLocRow, static_cast<TTurn>(record.NewLocProdTurn)};
  convoy->MoveInto(place, false);
  // It rebases or returns to base with the convoy it came from.
  if (session.unitStacks) {
    JoinReturnStacks(*session.unitStacks, *from, *convoy);
  }
  convoy->SetMovedInImpulse(record.MovedInImpulse);
  convoy->SetMovedInTurn(record.MovedInTurn);
  if (place.UnitPlace == TUnitPlacement::upOnMap) {
    if (convoy->SupplyPathIndex >= 0) {
      SupplyTables(session).Paths.GetItem(convoy->SupplyPathIndex)->NeedsToFindPath = true;
    }
    DetermineSupply(session);
    if (session.unitStacks && session.unitStacks->UnitStackTable) {
      if (TMapStack* stack =
              session.unitStacks->UnitStackTable->OwnStack(place.Column, place.Row)) {
        stack->Changed();
      }
    }
    session.Views().RedrawHex(place.Column, place.Row);
  } else if (place.UnitPlace == TUnitPlacement::upProduction) {
    convoy->SetYearArrives(record.YearArrives);
    convoy->SetFirstCycle(false);
  }
}

void AttachRecordEffects_convoy_split(TGRLKindTable& table) {
  table.Attach<&ApplyCrMo>();
}

}  // namespace veltrana
