/*
 * Puts a yes-or-no question to the local major power and returns the answer as a bool.
 * AskCommitSubs builds the form for a sea area or a port, keeps it in the session's view while
 * dialog 26 is open, and reads the result when OpenGameDialog returns. The constructor works out
 * the texts and the unit list once, so they are a picture of the moment the question is asked.
 */
#include "combat/commit_subs_form.h"

#include <memory>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/weather.h"
#include "units/unit_location_text.h"
#include "game/dialog_manager.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

TCommitSubsForm::TCommitSubsForm(Session& session, const TSeaArea* Area, TSmallPoint Port) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  const std::string power = local != nullptr ? local->GetName() : std::string();
  Caption = "Commit Subs (" + power + ")";
  std::string where;
  const TUnitStack* stack = nullptr;
  if (Area != nullptr) {
    where = Area->Name();
    LWeather = WeatherName(Area->SeaAreaWeather());
    stack = Area->SeaStack();
  } else {
    where = HexLocationText(Port);
    // The zone is checked against the weather table before use. A negative zone becomes a huge
    // unsigned number, fails the same check and leaves LWeather empty.
    if (session.map) {
      const auto zone = static_cast<std::size_t>(session.map->GetWeatherZone(Port.x, Port.y));
      if (zone < session.weather.size()) LWeather = WeatherName(session.weather[zone]);
    }
    if (session.unitStacks && session.unitStacks->UnitStackTable) {
      stack = session.unitStacks->UnitStackTable->GetItem(Port.x, Port.y);
    }
  }
  LUnits = "Units in " + where + ":";
  LQuestion = "Commit subs in " + where + " (" + power + ")?";
  // With no stack the loop ends at once and Units stays empty.
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    if (TUnit* u = stack->GetItem(i)) Units.push_back(u);
  }
  ModResult = kNo;
}

void TCommitSubsForm::YesClick() {
  // Once closed, a further click is ignored, so the first answer stands.
  if (Closed()) return;
  ModResult = kYes;
  Close();
}

void TCommitSubsForm::NoClick() {
  if (Closed()) return;
  ModResult = kNo;
  Close();
}

bool AskCommitSubs(Session& session, const TSeaArea* Area, TSmallPoint Port) {
  auto form = std::make_shared<TCommitSubsForm>(session, Area, Port);
  session.view.commitSubsForm = form;
  OpenGameDialog(session, TCommitSubsForm::kDialogNumber);
  // The local pointer keeps the form alive after this reset, so its answer can still be read.
  session.view.commitSubsForm.reset();
  // A window still open when the call returns was never answered: No.
  return form->Closed() && form->ModResult == TCommitSubsForm::kYes;
}

}  // namespace veltrana
