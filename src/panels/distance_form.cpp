/*
 * Holds the state of the distance calculator and computes its results. Each way of picking a hex
 * ends in FromChanged or ToChanged, which store the position, blank what was shown for the old one
 * and enable the calculation; CalculateClick fills in the results and disables it again. City and
 * sea-area picks go through Set first and write their name afterwards, as Set clears it. The
 * longest air distance worth searching is worked out once, at construction.
 */
#include "panels/distance_form.h"

#include <algorithm>
#include <memory>

#include "countries/major_country.h"
#include "game/dialog_manager.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/questions.h"
#include "game/session.h"
#include "game/small_choice_forms.h"
#include "platform/messages.h"
#include "standins/help.h"
#include "units/air_unit.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace distt = distance_form_texts;

TDistanceForm::TDistanceForm(Session& session) : session_(session) {
  MaxAirDistance = GreatestAirReach(session);
}

std::uint16_t TDistanceForm::GreatestAirReach(const Session& session) {
  if (!session.gameUnits) return 0;
  const int factor = OptionOn(session, TOptionalRule::ExtendedAircraftRebasing) ? 3 : 2;
  int best = 0;
  for (std::int32_t i = 0; i < session.gameUnits->Count(); ++i) {
    // Items that are not air units, or are null, fail the cast and are passed over.
    const auto* plane = dynamic_cast<const TAirUnit*>(session.gameUnits->GetItem(i));
    if (plane != nullptr && plane->IsAirUnit()) best = std::max(best, plane->ExtendedRange() * factor);
  }
  // Capped at 65534, one below the largest 16-bit value, so that a distance greater than the limit
  // can still be represented; AirDistanceText relies on that for its "> " answer.
  return static_cast<std::uint16_t>(std::min(best, 0xFFFF - 1));
}

void TDistanceForm::FromChanged(std::int32_t Column, std::int32_t Row) {
  FromColumn = Column;
  FromRow = Row;
  // Names belong to the old hex, and both results depend on both ends, so a change of one end
  // empties them too.
  LFromCity.clear();
  LFromSeaArea.clear();
  LDistance.clear();
  LAirDistance.clear();
  CalculateEnabled = true;
  Notify();
}

void TDistanceForm::ToChanged(std::int32_t Column, std::int32_t Row) {
  ToColumn = Column;
  ToRow = Row;
  LToCity.clear();
  LToSeaArea.clear();
  LDistance.clear();
  LAirDistance.clear();
  CalculateEnabled = true;
  Notify();
}

void TDistanceForm::AirDistanceClick(bool Checked) {
  AirDistanceChecked = Checked;
  // Only ticking the box calls for a new calculation; unticking leaves the results and the button
  // as they are.
  if (Checked) CalculateEnabled = true;
  Notify();
}

void TDistanceForm::Set(bool From, std::int32_t Column, std::int32_t Row) {
  if (From) {
    FromChanged(Column, Row);
  } else {
    ToChanged(Column, Row);
  }
}

void TDistanceForm::CityPortClick(bool From) {
  if (!session_.map) return;
  const std::vector<std::string> names = session_.map->CityPortList(true, true);
  platform::Messages::ListRequest request{distt::kSelectCity, distt::kSelectCity, names, true, 0};
  const std::optional<int> chosen = session_.Messages().ChooseFromList(kCityListId, request);
  // Covers a cancelled list as well as an index outside `names`.
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(names.size())) return;
  CityChosen(From, names[static_cast<std::size_t>(*chosen)]);
}

void TDistanceForm::CityChosen(bool From, const std::string& Name) {
  std::int32_t column = 0;
  std::int32_t row = 0;
  // Without a map the name is reported as not found too; the test order keeps the null map from
  // being used.
  if (!session_.map || !session_.map->FindCity(Name, column, row, false)) {
    std::string text = distt::kNotFound;
    text.replace(text.find("%s"), 2, Name);
    ShowInformativeMessage(session_, kNotFoundId, text);
    return;
  }
  // Set must come before the name is stored, because it clears both names of that side. It also
  // notifies too early for the new name, hence the second Notify below.
  Set(From, column, row);
  (From ? LFromCity : LToCity) = session_.map->GetCityPortNameProper(column, row);
  Notify();
}

void TDistanceForm::SeaAreaClick(bool From) {
  // The local pointer keeps the picker alive, so its result can still be read after the dialog has
  // returned, whatever happens to the session's pointer.
  auto form = std::make_shared<TPickSeaAreaForm>(session_);
  form->SetShowSection(false);
  session_.view.pickSeaAreaForm = form;
  struct Freed {
    Session& s;
    ~Freed() { s.view.pickSeaAreaForm.reset(); }
  } freed{session_};
  OpenGameDialog(session_, TPickSeaAreaForm::kDialogNumber);
  if (form->ModResult != TPickSeaAreaForm::mrOK) return;
  SeaAreaChosen(From, form->SelectedSeaArea());
}

void TDistanceForm::SeaAreaChosen(bool From, std::int32_t SeaArea) {
  // A missing table or an index out of range gives null, and the form then stays unchanged.
  const TSeaArea* area = session_.seaAreas && SeaArea >= 0 && SeaArea < session_.seaAreas->Count()
                             ? session_.seaAreas->GetItem(SeaArea)
                             : nullptr;
  if (area == nullptr) return;
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  // The box depends on the side of the local major power; the Axis side stands in when there is
  // none.
  const TSmallPoint box = area->BoxZero(local != nullptr ? local->Side() : TSides::sdAxis);
  Set(From, box.x, box.y);
  (From ? LFromSeaArea : LToSeaArea) = area->Name();
  Notify();
}

std::string TDistanceForm::AirDistanceText(TSmallPoint From, TSmallPoint To) const {
  const TKROVGame* game = session_.Game();
  TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (local == nullptr || !session_.map) return std::to_string(0);
  // Tested before the search, so a neutral hex at either end gives the word and no number.
  if (local->Country_Neutral_Hex(From) || local->Country_Neutral_Hex(To)) return distt::kNeutral;
  const std::uint16_t d =
      session_.map->AirDistance(TPhase::pNone, nullptr, From, To, local, MaxAirDistance, false, true);
  // With a limit of 40, a result of 41 or more is shown as "> 40".
  if (d > MaxAirDistance) return "> " + std::to_string(MaxAirDistance);
  return std::to_string(d);
}

void TDistanceForm::CalculateClick() {
  // The narrowing to 16 bits loses nothing for positions from the view's spin boxes, which stop at
  // 359 and 194.
  const TSmallPoint from{static_cast<std::int16_t>(FromColumn), static_cast<std::int16_t>(FromRow)};
  const TSmallPoint to{static_cast<std::int16_t>(ToColumn), static_cast<std::int16_t>(ToRow)};
  if (session_.map) LDistance = std::to_string(session_.map->HexDistance(from, to));
  LAirDistance = AirDistanceChecked ? AirDistanceText(from, to) : distt::kNotCalculated;
  // The same input would give the same answer, so the button stays off until a position changes or
  // the air distance is ticked.
  CalculateEnabled = false;
  Notify();
}

void TDistanceForm::HelpButClick() {
  ShowHelpMessage(session_, "GeneralHelpTexts", kHelpEntry);
}

}  // namespace veltrana
