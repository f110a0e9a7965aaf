/*
 * Lets the player pick the HQ and sea area for an offensive chit. The form keeps the choice as
 * list indices, which the clicks change and OKClick turns into ids. ChooseOffensiveChitTarget puts
 * the form in the session's view, opens the dialog and reads those ids afterwards.
 */
#include "phases/pick_hq_form.h"

#include "countries/major_country.h"
#include "game/session.h"
#include "phases/action_choice.h"
#include "game/dialog_manager.h"
#include "units/unit.h"
#include "world/sea_area.h"

namespace veltrana {

TPickHQForm::TPickHQForm(Session& session, const TMajorCountry& Power, TMPAction Action)
    : session_(session), power_(Power), naval_(Action == TMPAction::aNaval) {
  HQList = OffensiveChitHQs(session_, power_, Action);
  // Going through the click handler also fills the sea areas of the first HQ. With no HQs it
  // returns at once and HQIndex stays -1.
  HQListClick(0);
}

std::vector<std::string> TPickHQForm::HQNames() const {
  std::vector<std::string> names;
  for (const TUnit* hq : HQList) names.push_back(hq->ViewName());
  return names;
}

std::vector<std::string> TPickHQForm::SeaAreaNames() const {
  std::vector<std::string> names;
  for (const TSeaArea* area : SeaAreaList) names.push_back(area->Name());
  return names;
}

void TPickHQForm::HQListClick(std::int32_t Index) {
  if (Index < 0 || Index >= static_cast<std::int32_t>(HQList.size())) return;
  HQIndex = Index;
  // The old index belonged to the former HQ's areas; it stays -1 when the new HQ has none.
  SeaAreaIndex = -1;
  if (naval_) {
    SeaAreaList = OffensiveChitSeaAreas(session_, power_, *HQList[static_cast<std::size_t>(Index)]);
    if (!SeaAreaList.empty()) SeaAreaIndex = 0;
  }
  Notify();
}

void TPickHQForm::SeaAreaListClick(std::int32_t Index) {
  if (!SeaAreaListEnabled() || Index < 0 ||
      Index >= static_cast<std::int32_t>(SeaAreaList.size())) {
    return;
  }
  SeaAreaIndex = Index;
  Notify();
}

void TPickHQForm::OKClick() {
  if (Closed()) return;
  // With no HQ to offer the form still closes, and the chit goes nowhere.
  OffensiveHQ = HQIndex < 0 ? kNoHQ
                            : static_cast<std::uint16_t>(HQList[static_cast<std::size_t>(HQIndex)]->ID);
  OffensiveSeaArea =
      SeaAreaIndex < 0 ? kNoSeaArea
                       : static_cast<std::uint8_t>(SeaAreaList[static_cast<std::size_t>(SeaAreaIndex)]->ID);
  HQSelected = true;
  Close();
}

TOffensiveChitTarget ChooseOffensiveChitTarget(Session& session, const TMajorCountry& Power,
                                               TMPAction Action) {
  auto form = std::make_shared<TPickHQForm>(session, Power, Action);
  session.view.pickHQForm = form;
  // The destructor takes the form out of the view on every way out, an exception included, while
  // the local pointer keeps it alive for reading the result.
  struct Release {
    Session& session;
    ~Release() { session.view.pickHQForm.reset(); }
  } release{session};
  OpenGameDialog(session, TPickHQForm::kDialogNumber);
  TOffensiveChitTarget target;
  if (form->HQSelected) {
    target.HQ = form->OffensiveHQ;
    target.SeaArea = form->OffensiveSeaArea;
  }
  return target;
}

}  // namespace veltrana
