// The effect of the record that marks a unit as the active one (317): land
// attacks, air missions and moves mark the units they act with.

#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_toggles.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_record_effects.h"
#include "units/unit_stacks.h"

namespace veltrana {

void ApplyUSld(Session& session, const TRL_USld& record) {
  TUnit* unit = RecordedUnit(session, record.UNum, "USld");
  if (unit == nullptr) return;
  unit->SetActiveUnit(record.Value);
  unit->CheckSelectable();
  if (!unit->OnMap) return;
  session.Views().RedrawHex(unit->Column(), unit->Row());
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr || !stacks->UnitStackTable) return;
  if (TMapStack* stack = stacks->UnitStackTable->OwnStack(unit->Column(), unit->Row())) {
    stack->Changed();
  }
}

void AttachRecordEffects_land_combat(TGRLKindTable& table) {
  table.Attach<&ApplyUSld>();
}

}  // namespace veltrana
