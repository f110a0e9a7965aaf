/*
 * Carries out two commands for an HQ: expending a supply unit, and giving units emergency supply.
 * Each stops if the game is busy, fills the session's DialogUnitStack with candidates and asks
 * through a TUnitDialog. A TAsking object sets the filter unit for that time and puts things back
 * on every return. Only a confirmed dialog leads to changes and records. The stack is shared
 * state: it carries the candidates in and, for emergency supply, the chosen units out.
 */
#include "ui/hq_supply_commands.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/krov_game.h"
#include "game/session.h"
#include "game/emergency_hq_supply.h"
#include "platform/view_notifications.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "ui/main_form.h"
#include "game/questions.h"
#include "game/unit_dialog.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_relations.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// While a command asks: the filters' reference unit is the HQ, and the
// dialog's stack and picture are cleared on every way out.
class TAsking {
 public:
  TAsking(Session& session, TUnitDialog& Dialog, const TUnit& HQ)
      : FSession(session), FDialog(Dialog), FInputs(UnitFilterInputs(session)),
        FWas(FInputs.FilterUnit) {
    FInputs.FilterUnit = &HQ;
    FSession.view.DialogUnitStack.clear();
  }
  // This writes to the dialog, so the dialog must be declared before the TAsking object and thus
  // be destroyed after it.
  ~TAsking() {
    FDialog.UnitPicture = nullptr;
    FSession.view.DialogUnitStack.clear();
    FInputs.FilterUnit = FWas;
  }
  TAsking(const TAsking&) = delete;
  TAsking& operator=(const TAsking&) = delete;

 private:
  Session& FSession;
  TUnitDialog& FDialog;
  TUnitFilterInputs& FInputs;
  // Declared after FInputs because members are initialised in declaration order and this one is
  // read through FInputs.
  const TUnit* FWas;
};

// Gives null for a unit off the map or while no stack table exists, so callers must test the
// result.
TMapStack* StackOf(Session& session, const TUnit& U) {
  if (!U.OnMap || !session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(U.Column(), U.Row());
}

}  // namespace

void AExpendSupplyUnitExecute(Session& session, TUnit& HQ) {
  if (GameBusy(session)) return;
  TUnitDialog dialog(session);
  TAsking asking(session, dialog, HQ);
  // Candidates come only from the HQ's own hex. The cooperation test depends on the reference
  // unit, so the TAsking object must already exist. Without a stack the dialog opens with an empty
  // list.
  if (const TMapStack* stack = StackOf(session, HQ)) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      TUnit* u = stack->GetItem(i);
      if (u != nullptr && u->UnitType() == TUnitType::utSupply && !u->Disrupted() &&
          ufilter::CooperatesWithRefOrMarker(*u)) {
        session.view.DialogUnitStack.push_back(u);
      }
    }
  }
  dialog.Id = hq_supply_ids::kExpend;
  dialog.Caption = "Expend Supply Unit";
  dialog.Prompt = "Supply unit to expend:";
  dialog.UnitPicture = &HQ;
  dialog.AutoSelect = false;
  dialog.LandSetup = false;
  dialog.HlpTextIndex = 141;
  // Leaving here changes no unit and records nothing.
  if (!dialog.Execute() || dialog.Selected == nullptr) return;
  PlaceUnitInForcePool(session, *dialog.Selected);
  RecordHQSupplySource(session, HQ, true);
}

void AEmergencyHQSupplyExecute(Session& session, TUnit& HQ) {
  if (GameBusy(session)) return;
  TSendGRLScope sending(session, true);
  TUnitDialog dialog(session);
  TAsking asking(session, dialog, HQ);
  const auto* land = dynamic_cast<const TLandUnit*>(&HQ);
  // The HQ's reorganisation value limits how many units may be chosen; an HQ that is not a land
  // unit gets 0.
  const std::int32_t reorg = land != nullptr ? land->Reorg() : 0;
  dialog.SetSelectCountMax(reorg);

  // The candidates: the units that trace to the HQ, then each invasion's
  // notional defender that the HQ alone would supply, shown by a counter
  // of its own outside the unit table.
  std::vector<TUnit*>& candidates = session.view.DialogUnitStack;
  // candidates is a reference to the session's stack, so this assignment fills the very list the
  // dialog uses.
  candidates = UnitsTracingSupplyTo(session, HQ);
  const std::vector<TNotionalSupplyCandidate> invasions = InvasionNotionalsSuppliedBy(session, HQ);
  // This vector owns the notional counters while the stack holds bare pointers to them, so it must
  // live until the records are made. Holding them by unique_ptr keeps their addresses fixed as the
  // vector grows.
  std::vector<std::unique_ptr<TLandUnit>> notionals;
  if (!invasions.empty()) {
    const TUnit& spare = *GameNotionalUnit(session);
    for (const TNotionalSupplyCandidate& c : invasions) {
      notionals.push_back(std::make_unique<TLandUnit>(std::string(spare.Name()), true, c.Country,
                                                      spare.UnitType(), spare.Year(),
                                                      TUnitEntry::Detached));
      notionals.back()->SetCombat(c.Factors);
      candidates.push_back(notionals.back().get());
    }
  }
  if (candidates.empty()) {
    ShowInformativeMessage(session, hq_supply_ids::kNoneNeeded,
                           "There are no units that need to be supplied.");
    return;
  }
  // This number is only for the prompt: five candidates and a value of 3 give 3, two candidates
  // give 2.
  const auto n = std::min(static_cast<std::int32_t>(candidates.size()), reorg);
  dialog.Id = hq_supply_ids::kEmergency;
  // With a minimum of 0 the dialog may be confirmed with no unit chosen; the HQ's own record is
  // still made then.
  dialog.SetSelectCountMin(0);
  dialog.Prompt = "Units to use emergency supply (maximum = " + std::to_string(n) + "):";
  dialog.AutoSelect = false;
  dialog.UnitPicture = &HQ;
  dialog.HlpTextIndex = 135;
  if (!dialog.Execute()) return;

  // The loop works on a copy, so it does not depend on the shared stack while records are made.
  const std::vector<TUnit*> chosen = session.view.DialogUnitStack;
  // Undo data are forgotten on every computer by a record, made only where
  // there are some to forget.
  if (HQ.UndoData) HQ.UndoClear_Unit();
  RecordHQEmergencySupply(session, HQ);
  for (TUnit* u : chosen) {
    // A chosen unit is notional if its address is that of one of the counters made above.
    const auto notional =
        std::find_if(notionals.begin(), notionals.end(), [u](const auto& p) { return p.get() == u; });
    if (notional != notionals.end()) {
      TRL_LCSn record;
      // Counters were added one for each invasion in the same order, so the position finds the
      // combat: the second counter belongs to invasions[1].
      record.CombatIndex = invasions[static_cast<std::size_t>(notional - notionals.begin())].CombatIndex;
      MakeGRLRecord(session, record, TGRLTransaction::New, false);
    } else {
      RecordEmergencySupply(session, *u);
      if (u->UndoData) u->UndoClear_Unit();
    }
  }
  const TKROVGame* game = session.Game();
  // In this phase the HQ can no longer be selected after use, so its hex is redrawn and the table
  // works out afresh what is selectable.
  if (game != nullptr && game->Phase() == TPhase::pEmergencyHQSupply) {
    HQ.SetSelectable(false);
    if (HQ.OnMap) session.Views().RedrawHex(HQ.Column(), HQ.Row());
    if (session.unitStacks && session.unitStacks->UnitStackTable) {
      session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
    }
  }
}

}  // namespace veltrana
