/*
 * Carries out the unit menu's convoy splits and merges, the set-up swaps and the loading of a
 * factory for rail movement. Each command returns at once when the game is busy, finds what it can
 * work on, asks the player where there is a choice, and only then makes the calls that change
 * units. The unit dialogs take their candidates from session.view.DialogUnitStack, which is
 * shared: it has to be filled before Execute and is emptied afterwards. The filter inputs are
 * shared too, so they are saved and put back around each use. Splits and merges end in
 * ShowConvoysChanged, which brings the open windows up to date.
 */
#include "ui/organisation_commands.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "game/dialog_manager.h"
#include "panels/game_stack_viewer.h"
#include "ui/main_form.h"
#include "platform/view_notifications.h"
#include "ui/note_dialog.h"
#include "game/questions.h"
#include "game/small_choice_forms.h"
#include "game/unit_dialog.h"
#include "panels/units_in_hex.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_naval.h"
#include "units/unit_filters_special.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/factory_list.h"
#include "world/map.h"

namespace veltrana {

namespace organisation_commands_impl {

// The unit dialog's picture and candidates are reset, and its automatic
// choice switched on again, on every way out.
class TSwapAsking {
 public:
  // Starts from an empty list, because ASwapReservePoolExecute adds its candidates one by one and
  // would otherwise mix them with an earlier dialog's.
  TSwapAsking(Session& session, TUnitDialog& Dialog) : FSession(session), FDialog(Dialog) {
    FSession.view.DialogUnitStack.clear();
  }
  ~TSwapAsking() {
    FDialog.UnitPicture = nullptr;
    FSession.view.DialogUnitStack.clear();
    FDialog.AutoSelect = true;
  }
  // Not copyable: a copy would run the clean-up a second time, perhaps while the dialog is still
  // in use.
  TSwapAsking(const TSwapAsking&) = delete;
  TSwapAsking& operator=(const TSwapAsking&) = delete;

 private:
  Session& FSession;
  // Held by reference, so the dialog must be declared before this object; it is then destroyed
  // after it and still exists when the destructor resets it.
  TUnitDialog& FDialog;
};

// Gives null for a unit off the map or when there is no stack table yet, so callers have to test
// the result.
TMapStack* HexStack(Session& session, const TUnit& U) {
  if (!U.OnMap || !session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(U.Column(), U.Row());
}

// The phases in which Absorb also carries the other convoy's Working8Bits over.
bool Reorganising(TPhase p) {
  return p == TPhase::pAirReorganization || p == TPhase::pHQReorganization ||
         p == TPhase::pTRSSupply;
}

// The windows that show the convoys follow the command at once: the viewer
// the menu came from lets go of the convoys merged away, the Units-in-Hex
// window shows its hex anew (new convoys in, merged ones out) and the unit
// panels show the new points. Views only: nothing of the game changes.
void ShowConvoysChanged(Session& session, const std::vector<TUnit*>& Gone) {
  if (TUnitPanels* panels = FindUnitPanels(session)) {
    TGameStackViewer* viewer = panels->PopupGameStackViewer;
    TUnitStack* shown = viewer != nullptr ? viewer->SVStack() : nullptr;
    // The viewer is touched only if it holds at least one of the units gone. After a split Gone is
    // empty, so any_of is false and the viewer's stack stays as it is.
    if (shown != nullptr &&
        std::any_of(Gone.begin(), Gone.end(), [shown](const TUnit* u) { return shown->UnitInStack(u); })) {
      viewer->SetUpdatingStack(true);
      for (const TUnit* u : Gone) shown->DeleteUnit(u);
      viewer->SetUpdatingStack(false);
    }
    if (panels->UnitsInHexForm && panels->UnitsInHexForm->Visible) panels->UnitsInHexForm->UnitsMoved();
  }
  // Sent even when there are no unit panels, since other views may show the points as well.
  session.Views().UnitChanged();
}

// Other absorbs nothing yet: Convoy takes its points, movement, tag, notes
// and sentry, and Other leaves the game's units.
void Absorb(Session& session, TUnit& Convoy, TUnit& Other) {
  const TPhase p = PhaseNow(session);
  Convoy.UndoClear_Unit();
  // Both units must be TNavalUnits, as the cast results are used untested. AMergeExecute checks
  // the convoy itself and takes the others from IsMergeableConvoy.
  const auto* mine = dynamic_cast<const TNavalUnit*>(&Convoy);
  const auto* theirs = dynamic_cast<const TNavalUnit*>(&Other);
  // Convoys of 3 and 4 points are recorded as one of 7. The sum is stored as a byte.
  RecordConvoyPoints(session, Convoy,
                     static_cast<std::uint8_t>(mine->Convoy() + theirs->Convoy()));
  // The merged convoy gets the less favourable movement of the two: it has moved if either had,
  // and with 2 and 5 movement points used it counts 5. Merging therefore never gives movement
  // back.
  RecordUnitMoved(session, Convoy, Convoy.MovedThisImpulse() || Other.MovedThisImpulse(),
                  Convoy.MovedInTurn() || Other.MovedInTurn(),
                  std::max(Convoy.MPUsed(), Other.MPUsed()),
                  std::max(Convoy.RangeUsed(), Other.RangeUsed()));
  // Only the low six bits of Other are added, so its two high bits stay out of the sum: 0x42 for
  // Convoy and 0x45 for Other give 0x42 + 0x05 = 0x47.
  if (Reorganising(p)) {
    RecordUnitTag(session, Convoy,
                  static_cast<std::uint16_t>(Convoy.Working8Bits() + (Other.Working8Bits() & 0x3F)),
                  true);
  }
  MergeUnitNote(session, Convoy.ID, Other.ID);
  // Through their records, so that every computer sees them.
  if (Other.Disrupted() && !Convoy.Disrupted()) RecordOrganizationStatus(session, Convoy, true);
  // Like the disrupted status above, sentry is passed on but not cleared: the merged convoy has it
  // if either had. No record is made when Convoy has it already.
  if (Other.Sentry() && !Convoy.Sentry()) RecordSentry(session, Convoy, true);
  std::vector<TUnit*>& dialogStack = session.view.DialogUnitStack;
  dialogStack.erase(std::remove(dialogStack.begin(), dialogStack.end(), &Other), dialogStack.end());
  // Comes last because the steps above still read Other. In the set-up no deletion is recorded and
  // PlaceUnitRemoved alone takes the unit away.
  if (p != TPhase::pSetup) RecordUnitDeleted(session, Other);
  PlaceUnitRemoved(session, Other);
}

// The chosen unit S takes U's place on the map and U goes to the force
// pool, each by its record; S takes U's set-up group, status and
// selectable state, which are this computer's set-up tray's.
void SwapFromForcePool(Session& session, TUnit& U, TUnit& S) {
  // Read before U is moved, because afterwards U no longer tells where S has to go.
  const TUnitLocation place = U.GetUnitLocation();
  S.SetSetupGroupIndex(U.SetupGroupIndex());
  S.SetSetupStatus(U.SetupStatus());
  S.SetSelectable(U.Selectable());
  // U's own values may be overwritten only now that S has its copies. Group index 0 is also what
  // PoolUnitsOf asks of units other than liners.
  U.SetSetupGroupIndex(0);
  U.SetSetupStatus(1);
  U.SetSelectable(false);
  // U leaves before S arrives, so the two are not at the same place together.
  PlaceUnitInForcePool(session, U);
  RecordUnitPlacement(session, S, S.GetUnitLocation(), place, false);
}

// The common body of the Siberian and liner swaps; Id, the texts and the candidates are all that
// differ.
void SwapWithPoolUnit(Session& session, TUnit& U, const char* Id, const char* Caption,
                      const char* Prompt, std::int32_t Help,
                      const std::vector<TUnit*>& Candidates) {
  TUnitDialog dialog(session);
  // Declared after the dialog and before the list is filled: its constructor empties the list, and
  // its destructor needs the dialog alive.
  TSwapAsking asking(session, dialog);
  session.view.DialogUnitStack = Candidates;
  dialog.Id = Id;
  dialog.Caption = Caption;
  dialog.Prompt = Prompt;
  dialog.UnitPicture = &U;
  dialog.NoCancel = false;
  dialog.AutoSelect = false;
  dialog.Selected = nullptr;
  dialog.HlpTextIndex = Help;
  // An OK without a selected unit counts as a cancel. Up to here no unit has been touched.
  if (!dialog.Execute() || dialog.Selected == nullptr) return;
  SwapFromForcePool(session, U, *dialog.Selected);
}

// Returns an empty list when there are no countries, or when the named one is missing or is not a
// sub-country.
std::vector<TUnit*> PoolUnitsOf(Session& session, TNamedCountry Country, bool Liners) {
  std::vector<TUnit*> units;
  if (!session.countries) return units;
  TGovernedArea* area = session.countries->Named(Country);
  TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
  if (sub == nullptr) return units;
  const TCountryUnitList& list = CountryUnits(*sub);
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    TUnit* u = list.GetItem(i);
    if (u == nullptr || !u->InForcePool) continue;
    // Liners picks one of two tests. A liner with set-up group 3 passes when Liners is true and
    // fails when it is false, where only group 0 counts and the unit type does not.
    if (Liners ? u->UnitType() == TUnitType::utLiner : u->SetupGroupIndex() == 0) {
      units.push_back(u);
    }
  }
  return units;
}

}  // namespace organisation_commands_impl

namespace oc = organisation_commands_impl;

void ASplitExecute(Session& session, TUnit& U) {
  if (GameBusy(session)) return;
  auto* convoy = dynamic_cast<TNavalUnit*>(&U);
  if (convoy == nullptr) return;
  const std::int32_t total = convoy->Convoy();
  // These defaults serve the 2-point convoy, which can split in one way only: one piece of 1
  // point, leaving 1. The form is skipped for it.
  std::int32_t number = 1;
  std::int32_t points = 1;
  if (total != 2) {
    auto form = std::make_shared<TSplitForm>(total);
    form->FormShow();
    session.view.splitForm = form;
    struct Freed {
      Session& s;
      // Takes the form out of the view on every way out of this block, the cancel included. The
      // local pointer keeps the form alive, so its numbers can still be read after the dialog.
      ~Freed() { s.view.splitForm.reset(); }
    } freed{session};
    OpenGameDialog(session, TSplitForm::kDialogNumber);
    if (form->ModResult != TSplitForm::mrOK) return;
    number = form->SNumber;
    points = form->SPoints;
    // A split into equal parts uses up the whole convoy, so the convoy itself serves as one of
    // them. For 6 points in 3 convoys of 2, number becomes 2 and the last 2 points stay. One
    // convoy of 6 becomes 0 and is refused below.
    if (number * points == total) --number;
  }
  // At least one point stays with the convoy.
  if (number < 1 || points < 1 || number * points >= total) return;
  convoy->UndoClearAffected();
  convoy->UndoClear_Unit();
  for (std::int32_t i = 0; i < number; ++i) {
    TNavalUnit* piece = convoy->SplitConvoy(static_cast<std::uint8_t>(points), false);
    // Stops at the first piece that can't be made; the pieces already split off remain.
    if (piece == nullptr) break;
    SplitUnitNote(session, convoy->ID, piece->ID);
  }
  // Done once after the loop, when all the new convoys exist.
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
  }
  oc::ShowConvoysChanged(session, {});
}

void AMergeExecute(Session& session, TUnit& U) {
  if (GameBusy(session)) return;
  TMapStack* stack = oc::HexStack(session, U);
  if (stack == nullptr || dynamic_cast<TNavalUnit*>(&U) == nullptr) return;
  std::vector<TUnit*> candidates;
  {
    TUnitFilterInputs& in = UnitFilterInputs(session);
    // A copy, not a reference. It is put back at the end of this block, before any question is
    // opened, so nothing that runs during a dialog meets this command's filter inputs.
    const TUnitFilterInputs saved = in;
    in.FilterUnit = &U;
    in.FilterCountry = U.SourceCountry();
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      TUnit* u = stack->GetItem(i);
      if (u != nullptr && ufilter::IsMergeableConvoy(*u)) candidates.push_back(u);
    }
    in = saved;
  }
  if (candidates.empty()) return;
  std::vector<TUnit*> merged;
  // A single candidate is merged without this question, as there is nothing to choose between.
  const bool all = candidates.size() == 1 ||
                   AskNoYes(session, organisation_ids::kMergeAll, "Merge all convoy units?");
  if (all) {
    // Absorbed from the last in the stack to the first: A, B, C go in as C, B, A, and their notes
    // are joined in that order.
    merged.assign(candidates.rbegin(), candidates.rend());
  } else {
    TUnitDialog dialog(session);
    session.view.DialogUnitStack = candidates;
    dialog.Id = organisation_ids::kMergeWhich;
    dialog.Caption = "Merge Convoy Units";
    dialog.Prompt = "Unit to merge with:";
    dialog.HlpTextIndex = 125;
    const bool chosen = dialog.Execute() && dialog.Selected != nullptr;
    // Emptied before the answer is looked at, so a cancel leaves no candidates behind either.
    session.view.DialogUnitStack.clear();
    if (!chosen) return;
    merged.push_back(dialog.Selected);
  }
  // Asks only when the convoys differ. If all have moved, or none has, merging costs no one a move
  // and no warning is needed.
  const bool moved = std::any_of(merged.begin(), merged.end(), [&U](const TUnit* other) {
    return other->MovedThisImpulse() != U.MovedThisImpulse();
  });
  if (moved &&
      !AskNoYes(session, organisation_ids::kMergeMoved,
                "At least one of the convoy units has moved.  The resulting merged convoy unit "
                "will not be able to move further in the phase or undo its move.  Merge anyway?")) {
    return;
  }
  // The first change to the game; every return above leaves the convoys as they were.
  for (TUnit* other : merged) oc::Absorb(session, U, *other);
  session.view.DialogUnitStack.clear();
  oc::ShowConvoysChanged(session, merged);
}

void ASwapSiberiansExecute(Session& session, TUnit& U) {
  if (GameBusy(session)) return;
  // With false, the candidates are Siberia's force pool units of set-up group 0, whatever their
  // type.
  oc::SwapWithPoolUnit(session, U, organisation_ids::kSwapSiberians, "Swap With Siberian Unit",
                       "Pick the Siberian unit to swap with the unit on the map:", 142,
                       oc::PoolUnitsOf(session, TNamedCountry::ncSiberia, false));
}

void ASwapLinerExecute(Session& session, TUnit& U) {
  if (GameBusy(session)) return;
  // With true, the candidates are the United Kingdom's liners in the force pool, whatever their
  // set-up group.
  oc::SwapWithPoolUnit(session, U, organisation_ids::kSwapLiner, "Swap With Liner Unit",
                       "Pick the Liner unit to swap with the unit on the map:", 143,
                       oc::PoolUnitsOf(session, TNamedCountry::ncUnitedKingdom, true));
}

// Does not go through SwapFromForcePool, because here pilots change hands, U goes to the reserve
// pool, and S may have to land on U's carrier.
void ASwapReservePoolExecute(Session& session, TUnit& U) {
  if (GameBusy(session)) return;
  auto* plane = dynamic_cast<TAirUnit*>(&U);
  const TUnitStacks* stacks = session.unitStacks.get();
  const TKROVGame* game = session.Game();
  if (plane == nullptr || stacks == nullptr || !stacks->ReservePoolStack || game == nullptr) return;
  TUnitDialog dialog(session);
  oc::TSwapAsking asking(session, dialog);
  {
    TUnitFilterInputs& in = UnitFilterInputs(session);
    const TUnitFilterInputs saved = in;
    // IsSetupSwapPlaneForRef is handed only the candidate, so the plane on the map, the local
    // power and the air type have to be set here before the loop.
    in.FilterUnit = &U;
    in.FilterMajorPower = game->LocalMajorPower();
    in.FilterSetupAirType = static_cast<std::uint8_t>(plane->SetupAirUnitType());
    const TUnitStack& pool = *stacks->ReservePoolStack;
    for (std::int32_t i = 0; i < pool.Count(); ++i) {
      TUnit* u = pool.GetItem(i);
      if (u != nullptr && ufilter::IsSetupSwapPlaneForRef(*u)) {
        session.view.DialogUnitStack.push_back(u);
      }
    }
    in = saved;
  }
  dialog.Id = organisation_ids::kSwapReserve;
  dialog.Caption = "Swap With Air Unit From Reserve Pool";
  dialog.Prompt = "Pick the air unit to swap with the air unit on the map:";
  dialog.UnitPicture = &U;
  dialog.AutoSelect = false;
  dialog.Selected = nullptr;
  dialog.HlpTextIndex = 144;
  if (!dialog.Execute() || dialog.Selected == nullptr) return;
  TUnit& S = *dialog.Selected;
  // The place and the carrier are both read while U is still there. The carrier stays null for a
  // plane that is not on one.
  const TUnitLocation place = U.GetUnitLocation();
  TUnit* carrier = plane->OnCarrier() ? U.TransportedByWhom() : nullptr;
  RecordPilotAssigned(session, S, true);
  S.SetSelectable(true);
  S.SetSetupStatus(U.SetupStatus());
  RecordPilotAssigned(session, U, false);
  PlaceUnitInReserve(session, U);
  RecordUnitPlacement(session, S, S.GetUnitLocation(), place, false);
  // S is first placed where U was and then put on the carrier, so it ends up aboard just as U did.
  if (carrier != nullptr) RecordFlyOnCarrier(session, S, *carrier);
  // Outside the tray it takes U's row in the viewer, picked already.
  if (place.UnitPlace != TUnitPlacement::upSetup) S.SetSelectable(false);
}

std::uint8_t RailMovedFactoryIndex(const TFactoryList& Factories, TSmallPoint Hex, bool Blue) {
  // With a single factory the index is 0 whatever its colour.
  if (Factories.GetFactoryCount(Hex.x, Hex.y) == 1) return 0;
  const TSingleFactoryTypes wanted = Blue ? TSingleFactoryTypes::ftBlue : TSingleFactoryTypes::ftGreen;
  std::int32_t first = -1;
  // Goes through the hex's three slots. Wanting green with a damaged green, a blue and an
  // undamaged green gives 2; if the last were damaged too, the result would be 0, the first green.
  for (std::int32_t i = 0; i < 3; ++i) {
    if (Factories.GetFactorySingleType(Hex.x, Hex.y, i) != wanted) continue;
    if (!Factories.GetFactoryDamaged(Hex.x, Hex.y, i)) return static_cast<std::uint8_t>(i);
    if (first < 0) first = i;
  }
  // No undamaged one: the first of the colour, never an index past the
  // hex's factories.
  return static_cast<std::uint8_t>(first < 0 ? 0 : first);
}

void ARailMoveFactoryExecute(Session& session, TSmallPoint Hex) {
  if (GameBusy(session) || !session.map) return;
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  TMovingStack* moving = session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr;
  if (local == nullptr || moving == nullptr) return;
  const TFactoryList& factories = session.map->FFactoryList;
  const bool blue = factories.GetFactoriesBlueProduction(Hex.x, Hex.y) > 0;
  const bool green = factories.GetFactoriesGreenProduction(Hex.x, Hex.y) > 0;
  // Right as it stands when the hex has one colour only. With both, the answer decides, and No
  // moves the green factory.
  bool moveBlue = blue;
  if (blue && green) {
    moveBlue = AskNoYes(session, organisation_ids::kRailMoveBlue,
                        "Move the blue factory instead of the green factory (" + local->Name() +
                            ")?");
  }
  // The factory unit is made for the hex's controller, who need not be the local power named in
  // the question.
  const TMajorCountry* controller = factories.GetFactoryHexControl(Hex.x, Hex.y);
  if (controller == nullptr) return;
  TUnit* factory = CreateFactoryUnit(session, controller->ID, true, moveBlue, false,
                                     RailMovedFactoryIndex(factories, Hex, moveBlue));
  if (factory == nullptr) return;
  if (session.view.unitPanels && session.view.unitPanels->UnitsInHexForm) {
    session.view.unitPanels->UnitsInHexForm->ClearLockedStack();
  }
  // Picked up at the hex: this computer's move in the making, which its move
  // records bring to every computer.
  struct Updating {
    // Lowers the updating mark on leaving the function, after SetStackValues has run.
    TMovingStack& m;
    ~Updating() { m.SetUpdating(false); }
  } updating{*moving};
  moving->SetUpdating(true);
  factory->MoveToMovingStack(false);
  moving->Column = static_cast<std::int16_t>(Hex.x);
  moving->Row = static_cast<std::int16_t>(Hex.y);
  moving->PickUpPoint = MapLocationFull(Hex);
  moving->DroppedOff = false;
  // Called last, once the factory, the hex and the pick-up point are all in the stack.
  moving->SetStackValues(false, false);
}

}  // namespace veltrana
