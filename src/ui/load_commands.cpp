/*
 * Lets the player load a unit, unload one or send an air unit back. Loading and unloading take the
 * same path: gather candidates into view.DialogUnitStack, run the dialog, then act on
 * dialog.Selected; a cancelled dialog ends the command before any unit is touched. The return has
 * no dialog and works through the carrier record or the moving stack. Each command does nothing
 * while GameBusy holds. The moving stack, shared by loading and return, may be null and is tested
 * before use.
 */
#include "ui/load_commands.h"

#include <algorithm>
#include <vector>

#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/move_execution.h"
#include "units/moving_stack.h"
#include "movement/unit_actions_by_phase.h"
#include "units/unit_locations.h"
#include "platform/view_notifications.h"
#include "game/setup_groups.h"
#include "ui/main_form.h"
#include "game/unit_dialog.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TUnitType;

// The dialog's stack and picture are cleared on every way out.
class TLoadAsking {
 public:
  // Emptied first so that units left by an earlier question are not offered in this one.
  TLoadAsking(Session& session, TUnitDialog& Dialog) : FSession(session), FDialog(Dialog) {
    FSession.view.DialogUnitStack.clear();
  }
  ~TLoadAsking() {
    FDialog.UnitPicture = nullptr;
    FDialog.ShowMap = false;
    FSession.view.DialogUnitStack.clear();
  }
  TLoadAsking(const TLoadAsking&) = delete;
  TLoadAsking& operator=(const TLoadAsking&) = delete;

 private:
  Session& FSession;
  TUnitDialog& FDialog;
};

// Null stands for no stack, as when the table does not exist or the hex has a negative column.
// Callers must test for it.
const TMapStack* StackAt(const Session& session, TSmallPoint Hex) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable || Hex.x < 0) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

// Rests on the order of TUnitType: types from utInfantry to utLeader and from utFrogmen to utABomb
// can be carried. A type added or moved within the enumeration can change the answer.
bool Carriable(const TUnit& U) {
  const auto t = static_cast<int>(U.UnitType());
  return (t >= static_cast<int>(utInfantry) && t <= static_cast<int>(utLeader)) ||
         (t >= static_cast<int>(utFrogmen) && t <= static_cast<int>(utABomb));
}

bool PlacementFormOpen(const Session& session) {
  return session.setupGroups != nullptr && session.setupGroups->SetupForm != nullptr;
}

// The hexes the candidates of a load of that kind stand in.
std::vector<TSmallPoint> CandidateHexes(Session& session, const TUnit& Transport, std::uint8_t Kind) {
  if (Kind <= 3) return {Transport.Hex()};
  const TMovingStack* moving = UnitStacks(session).MovingStack.get();
  if (Kind == 4) {
    // Without a moving stack there is no place to load at, so the list is empty and no candidate
    // is found.
    if (moving == nullptr) return {};
    return {moving->NavalMoveLocation};
  }
  std::vector<TSmallPoint> hexes;
  // Any kind above 4 takes this path; a sea area number outside the table gives no hexes.
  if (session.seaAreas && Transport.SeaArea() < session.seaAreas->Count()) {
    const THexList& coast = session.seaAreas->GetItem(Transport.SeaArea())->AdjacentHexes();
    for (std::int32_t i = 0; i < coast.Count(); ++i) hexes.push_back(coast.GetItem(i));
  }
  return hexes;
}

}  // namespace

bool SelectUnitToTransport(Session& session, const TUnit& Transport, std::uint8_t Kind) {
  if (GameBusy(session)) return false;
  TUnitDialog dialog(session);
  // Declared after dialog, so it is destroyed first and its destructor still has a live dialog to
  // clear.
  TLoadAsking asking(session, dialog);
  const TPhase phase = PhaseNow(session);
  const TAirSubPhase sub = AirSubPhaseNow(session);
  const bool placing = PlacementFormOpen(session);
  std::vector<TUnit*>& candidates = session.view.DialogUnitStack;
  for (const TSmallPoint hex : CandidateHexes(session, Transport, Kind)) {
    const TMapStack* stack = StackAt(session, hex);
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      TUnit* u = stack->GetItem(i);
      if (u == nullptr || u == &Transport || !Carriable(*u)) continue;
      // While units are being placed the test is made with pNone and AspNone instead of the
      // current phase, and the unit must be on the map in the transporter's own hex, whatever
      // hexes Kind gave.
      const bool fits = placing ? u->OnMap && u->Hex() == Transport.Hex() &&
                                      u->CanLoadOnto(TPhase::pNone, TAirSubPhase::AspNone, &Transport)
                                : u->CanLoadOnto(phase, sub, &Transport);
      if (fits) candidates.push_back(u);
    }
  }
  dialog.Id = load_ids::kLoad;
  dialog.Caption = "Select Unit To Be Transported";
  dialog.Prompt = "Select unit to be transported by:";
  dialog.UnitPicture = const_cast<TUnit*>(&Transport);
  dialog.ShowMap = true;
  dialog.AutoSelect = false;
  dialog.Selected = nullptr;
  dialog.HlpTextIndex = 129;
  if (!dialog.Execute() || dialog.Selected == nullptr) return false;
  TUnit& chosen = *dialog.Selected;

  // The supply the unit is loaded with: in port, as it stands where the
  // stack goes to load it; at sea, as it stands in its own hex. Both read
  // the game as it is; nothing is moved to find out.
  TMovingStack* moving = UnitStacks(session).MovingStack.get();
  bool inSupply = false;
  if (Kind == 4 && moving != nullptr) {
    // The undo data is saved before the move, and only when the transporter has none yet. Supply
    // is read after MoveTo; kinds 0 to 3 skip both branches and leave inSupply false.
    if (!Transport.UndoData) const_cast<TUnit&>(Transport).Send_Undo_Save(-1, 0, 0, false);
    TMoveRequest request;
    request.Column = moving->NavalMoveLocation.x;
    request.Row = moving->NavalMoveLocation.y;
    MoveTo(session, request);
    inSupply = !chosen.OutOfSupply();
  } else if (Kind == 5) {
    inSupply = !chosen.OutOfSupply();
  }
  // Kept before loading, as the hex to redraw is the one the unit leaves.
  const TSmallPoint from = chosen.Hex();
  const_cast<TUnit&>(Transport).LoadUnit(chosen, inSupply);
  // Only a unit taken aboard while the stack moves is loaded on its way: a
  // transport loaded where it stands sails later as a move of its own.
  if (moving != nullptr && moving->Count() > 0) {
    UnitStacks(session).LoadedEnRouteStack.Add(&chosen);
    moving->LoadedOnArrivalInSeaArea = true;
  }
  if ((Kind == 4 || Kind == 5) && moving != nullptr) {
    moving->SetStackValues(false, false);
    moving->LoadedInPort = Kind == 4;
    if (Kind == 4) session.Views().RedrawHex(moving->NavalMoveLocation.x, moving->NavalMoveLocation.y);
    session.Views().RedrawHex(from.x, from.y);
  }
  if (Kind != 4 && session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
  }
  return true;
}

void AUnloadExecute(Session& session, TUnit& Transport) {
  if (GameBusy(session)) return;
  TUnitDialog dialog(session);
  TLoadAsking asking(session, dialog);
  std::vector<TUnit*>& candidates = session.view.DialogUnitStack;
  if (const TMapStack* stack = StackAt(session, Transport.Hex()); Transport.OnMap && stack) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      TUnit* u = stack->GetItem(i);
      if (u == nullptr || u == &Transport) continue;
      // Two types count as carried through their link 1 as well, even when TransportedByWhom does
      // not name this transporter.
      const bool carried = u->TransportedByWhom() == &Transport ||
                           ((u->UnitType() == utArmoredParatroop || u->UnitType() == utSupply) &&
                            u->GetTransLink(1) == &Transport);
      if (carried) candidates.push_back(u);
    }
  }
  dialog.Id = load_ids::kUnload;
  dialog.Caption = "Unload Unit";
  dialog.Prompt = "Pick a unit to unload:";
  dialog.UnitPicture = &Transport;
  dialog.AutoSelect = false;
  dialog.LandSetup = false;
  dialog.HlpTextIndex = 145;
  if (!dialog.Execute() || dialog.Selected == nullptr) return;
  Transport.UnloadUnit(*dialog.Selected);
}

void AReturnFromWhenceExecute(Session& session, TUnit& U) {
  if (GameBusy(session) || !U.CanReturnFromWhence()) return;
  TMovingStack* moving = UnitStacks(session).MovingStack.get();
  // When units are already in the moving stack the return is skipped and only
  // EnableDoneConditionally runs.
  if (moving == nullptr || moving->Count() == 0) {
    const TUnit* carrier = U.ParentCarrier();
    if (U.UnitType() == utCarrierAir && carrier != nullptr) {
      RecordFlyOnCarrier(session, U, *carrier);
      U.SetSelectable(false);
    } else if (moving != nullptr) {
      // Copied before ReturnAirUnitToBase, so that the target of the move below cannot change with
      // the unit.
      const TSmallPoint whence{static_cast<std::int16_t>(U.FromColumn()),
                               static_cast<std::int16_t>(U.FromRow())};
      moving->SetUpdating(true);
      moving->PickUpPoint = GetUnitLocationFull(U);
      try {
        ReturnAirUnitToBase(session, U);
      } catch (...) {
        // The updating flag is cleared on a throw too; otherwise the stack would stay marked as
        // updating after the error.
        moving->SetUpdating(false);
        throw;
      }
      moving->SetUpdating(false);
      TMoveRequest request;
      request.Column = whence.x;
      request.Row = whence.y;
      MoveTo(session, request);
    }
  }
  EnableDoneConditionally(session);
}

}  // namespace veltrana
