/*
 * Lists the local power's air units in the reserve pool once, in FormShow, and takes one entry off
 * that list with each assignment. One click path serves two situations: set-up spends the form's
 * own ARPilots counter, the other phases read the power's AvailablePilots, and PilotsCount chooses
 * between them. An assignment changes the unit, makes its records, and then checks what is left,
 * closing the dialog when units or pilots have run out. PrepareAirReservesForm has to come first,
 * because FormShow filters by the group it sets.
 */
#include "phases/air_reserves_form.h"

#include <algorithm>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "game/questions.h"

namespace veltrana {

namespace {

TMajorCountry* AirReservesPower(Session& session) {
  TKROVGame* game = session.Game();
  return game == nullptr ? nullptr : game->FLocalMajorPower;
}

}  // namespace

bool TAirReservesForm::InSetup() const {
  const TKROVGame* game = session_.Game();
  return game != nullptr && game->Phase() == TPhase::pSetup;
}

bool TAirReservesForm::ReinforcementsVisible() const {
  const TKROVGame* game = session_.Game();
  return game != nullptr && game->Phase() == TPhase::pReinforcement;
}

std::uint16_t TAirReservesForm::PilotsCount() const {
  if (InSetup()) return ARPilots;
  const TMajorCountry* power = AirReservesPower(session_);
  return power == nullptr ? 0 : power->AvailablePilots;
}

void TAirReservesForm::FormShow() {
  Units.clear();
  SelectedRow = -1;
  const TMajorCountry* power = AirReservesPower(session_);
  if (power == nullptr || !session_.unitStacks || !session_.unitStacks->ReservePoolStack) return;
  const TUnitStack& pool = *session_.unitStacks->ReservePoolStack;
  const bool setup = InSetup();
  for (std::int32_t i = 0; i < pool.Count(); ++i) {
    TUnit* unit = pool.GetItem(i);
    if (unit == nullptr || !unit->IsAirUnit() || unit->ControllingMajorPower() != power) continue;
    // During set-up, carrier planes and units of another group than ARGroup are passed over.
    // Outside set-up neither test applies.
    if (setup && (unit->IsCarrierPlane() || unit->SetupGroupIndex() != ARGroup)) continue;
    Units.push_back(unit);
  }
  for (const TUnit* unit : Units) RecordSupplyStatus(session_, *unit, false, false, true);
  if (!Units.empty()) SelectedRow = 0;
  Notify();
}

std::vector<std::string> TAirReservesForm::Rows() const {
  std::vector<std::string> rows;
  for (const TUnit* unit : Units) rows.push_back(unit->ViewName() + "  No Pilot");
  return rows;
}

void TAirReservesForm::SelectRow(std::int32_t Row) {
  if (Row < 0 || Row >= static_cast<std::int32_t>(Units.size())) return;
  SelectedRow = Row;
  Notify();
}

void TAirReservesForm::BAssignPilotClick() {
  if (Closed() || SelectedRow < 0 || SelectedRow >= static_cast<std::int32_t>(Units.size())) return;
  TMajorCountry* power = AirReservesPower(session_);
  TKROVGame* game = session_.Game();
  if (power == nullptr || game == nullptr) return;
  TUnit& unit = *Units[static_cast<std::size_t>(SelectedRow)];
  if (InSetup()) {
    // The set-up tray takes the unit into the stack of the group chosen in
    // its group list.
    unit.SetPicked(true);
    // The test keeps the unsigned counter from wrapping from 0 to 65535.
    if (ARPilots > 0) --ARPilots;
    TSetupForm* tray = SetupFormOf(session_);
    if (TSetupStack* group = tray != nullptr ? tray->SelectedGroup() : nullptr) {
      group->Add(&unit, unit.SetupGroupIndex());
    }
  } else {
    unit.MoveToProduction(game->Turn(), game->Year(), false);
  }
  RecordPilotAssigned(session_, unit, true);
  // The record carries the new total, not the difference: with 3 pilots available it says 2. At 0
  // no record is made, since 0 - 1 would become 65535 in the cast.
  if (power->AvailablePilots > 0) {
    RecordPilots(session_, power->Value, static_cast<std::uint16_t>(power->AvailablePilots - 1));
  }
  const std::int32_t former = SelectedRow;
  Units.erase(Units.begin() + former);
  if (Units.empty()) {
    SelectedRow = -1;
    Notify();
    ShowInformativeMessage(session_, air_reserves_ids::kNoMoreUnits,
                           "There are no more air units in the reserve pool.");
    Close();
    return;
  }
  if (PilotsCount() == 0) {
    Notify();
    ShowInformativeMessage(session_, air_reserves_ids::kNoMorePilots, "There are no more pilots.");
    Close();
    return;
  }
  // The same row now holds the unit that followed. If the last row went, the selection moves up:
  // after row 4 of 0 to 4 is assigned, 4 units remain and min(4, 3) selects row 3.
  SelectedRow = std::min(former, static_cast<std::int32_t>(Units.size()) - 1);
  Notify();
}

// Asks for confirmation only when both units and pilots would be left over outside set-up.
bool TAirReservesForm::FormCloseQuery() {
  if (session_.control.ClosingGame || InSetup()) return true;
  if (Units.empty() || PilotsCount() == 0) return true;
  return AskNoYes(session_, air_reserves_ids::kMorePilots,
                  "There are more pilots to assign.  Continue anyway?");
}

void TAirReservesForm::OKClick() {
  if (Closed()) return;
  if (FormCloseQuery()) Close();
}

void PrepareAirReservesForm(Session& session) {
  auto& form = session.view.airReservesForm;
  if (form && !form->Closed() && form->Restored) {
    // The flag is used up here, so the next preparation builds a new form with fresh counters.
    form->Restored = false;
    return;
  }
  form = std::make_shared<TAirReservesForm>(session);
  if (const TMajorCountry* power = AirReservesPower(session)) form->ARPilots = power->AvailablePilots;
  form->ARGroup = 0;
}

void FreeAirReservesForm(Session& session) {
  auto& form = session.view.airReservesForm;
  if (!form) return;
  form->Close();
  form.reset();
}

}  // namespace veltrana
