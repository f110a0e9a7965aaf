/*
 * Fills the model behind the interception dialog and turns the player's answer into a decision.
 * The constructor reads the current moving stack and the sea area it is entering, lists the units
 * on both sides of the question and builds the texts; later clicks rebuild only the roll text or
 * centre the map. Both answers end in Finish, which closes the model and takes it out of the
 * session's view before DecideNavalInterception runs. With no moving stack or no sea area the
 * constructor stops early and the remaining texts stay empty.
 */
#include "phases/naval_interception_form.h"

#include <memory>
#include <string>

#include "game/krov_game.h"
#include "game/session.h"
#include "game/weather.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "phases/naval_interception.h"
#include "platform/messages.h"
#include "game/dialog_manager.h"
#include "game/main_form_services.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// Null for the -1 that stands for a destination not at sea, and for a number outside the table, so
// callers test the result instead of the number.
TSeaArea* InterceptionSeaArea(Session& session, std::int32_t SA) {
  if (!session.seaAreas || SA < 0 || SA >= session.seaAreas->Count()) return nullptr;
  return session.seaAreas->GetItem(SA);
}

}  // namespace

TNavalInterceptionForm::TNavalInterceptionForm(Session& session) : session_(session) {
  Caption = CurrCountryCaption(session, kCaption);
  TMovingStack* stack = session.unitStacks ? session.unitStacks->CurrentMovingStack() : nullptr;
  if (stack == nullptr) return;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    if (TUnit* U = stack->GetItem(i)) MovingUnits.push_back(U);
  }
  const TUnitLocationFull at =
      MapLocationFullForSideXY(stack->Side(), stack->NewLocation.Column, stack->NewLocation.Row);
  FSeaArea = at.AtSea ? at.SeaAreaID : -1;
  const TSeaArea* area = InterceptionSeaArea(session, FSeaArea);
  if (area == nullptr) return;
  const TSides mover = stack->Side();
  const TPhase phase = session.Game()->Phase();
  const bool returning = phase == TPhase::pReturnToBaseA || phase == TPhase::pReturnToBaseD;
  if (const TUnitStack* sea = area->SeaStack()) {
    for (std::int32_t i = 0; i < sea->Count(); ++i) {
      TUnit* U = sea->GetItem(i);
      // The moving units are already listed in MovingUnits, so they are kept out of the second
      // list.
      if (U == nullptr || stack->UnitInStack(U)) continue;
      // In the two return-to-base phases, units that are themselves on the way back are left out.
      // A submarine skipped here does not bring up the commit box either.
      if (returning && U->ReturningToBase()) continue;
      SeaAreaUnits.push_back(U);
      if (U->UnitType() == TUnitType::utSubmarine && U->Side() != mover &&
          U->Side() != TSides::sdNone) {
        CommitVisible = true;
      }
    }
  }
  WeatherText = WeatherName(area->SeaAreaWeather());
  MovingUnitsText = "Units moving to " + area->Name() + ":";
  MaxSectionText = "Maximum section: " + std::to_string(stack->NavalMovement());
  UpdateInterceptionText();
  CentreOnSeaArea();
}

void TNavalInterceptionForm::UpdateInterceptionText() {
  const TSeaArea* area = InterceptionSeaArea(session_, FSeaArea);
  const TMovingStack* stack =
      session_.unitStacks ? session_.unitStacks->CurrentMovingStack() : nullptr;
  const TSides side = MovingStackOpponentSide(session_);
  if (area == nullptr || side == TSides::sdNone) return;
  // The modifier is subtracted from the search number: a search number of 4 with a modifier of 1
  // shows 3, and with a modifier of -1 shows 5. Commit goes into the search number, so CommitClick
  // has to rebuild the text.
  const std::int32_t need =
      area->SearchNumber(side, Commit) - area->SASearchRollModifier(side, stack, false);
  InterceptText = "Intercept the moving naval units?  You need to roll " + std::to_string(need) +
                  " or less to be successful.";
}

void TNavalInterceptionForm::CentreOnSeaArea() {
  const TSeaArea* area = InterceptionSeaArea(session_, FSeaArea);
  if (area == nullptr || !CenterLinked) return;
  const TSmallPoint middle = session_.seaAreas->SeaAreaHex(FSeaArea, 2, TSides::sdAxis);
  session_.Views().CenterOnHex(middle.x, middle.y);
}

void TNavalInterceptionForm::CommitClick(bool Checked) {
  Commit = Checked;
  UpdateInterceptionText();
  Notify();
}

void TNavalInterceptionForm::CenterClick(bool Checked) {
  CenterLinked = Checked;
  CentreOnSeaArea();
  Notify();
}

void TNavalInterceptionForm::YesClick() {
  if (Closed()) return;
  if (CommitVisible && !Commit) {
    const platform::YesNoCancel answer = session_.Messages().AskYesNoCancel(
        "interception.commit_subs",
        "Do you want to commit your submarines for this interception and possible combat?");
    // Cancel leaves before Finish, so the dialog stays open and nothing is decided. No goes on to
    // intercept with Commit still false.
    if (answer == platform::YesNoCancel::Cancel) return;
    if (answer == platform::YesNoCancel::Yes) Commit = true;
  }
  Finish(kIntercept);
}

void TNavalInterceptionForm::NoClick() {
  if (Closed()) return;
  Finish(kDoNotIntercept);
}

void TNavalInterceptionForm::Finish(int Result) {
  ModResult = Result;
  Close();
  // The view may hold the model a little longer; the session lets go of it
  // before the search or the Done is recorded.
  const std::shared_ptr<TNavalInterceptionForm> keep =
      session_.view.navalInterception.get() == this ? std::move(session_.view.navalInterception)
                                                    : nullptr;
  // Commit and session_ are still read here, after the session's view has given up its pointer;
  // keep holds the model alive until this call returns.
  DecideNavalInterception(session_, Result == kIntercept, Commit);
}

void OpenNavalInterceptionDialog(Session& session) {
  // An earlier model is closed without going through Finish, so replacing it makes no decision.
  if (session.view.navalInterception) session.view.navalInterception->Close();
  session.view.navalInterception = std::make_shared<TNavalInterceptionForm>(session);
  OpenGameDialog(session, TNavalInterceptionForm::kDialogNumber);
}

}  // namespace veltrana
