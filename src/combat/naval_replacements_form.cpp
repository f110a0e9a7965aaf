/*
 * Walks a queue of replacement units, pairs each with the unit it would take over, and turns the
 * player's answers into recorded placements. ShowNextReplacement takes entries off the queue until
 * one has a partner and fills the two location texts. The Yes and No handlers record placements
 * for the shown pair and then call Next, which loads the following pair or closes the window with
 * a result. A null ReplacementUnit means that no question is open, and the handlers and CanClose
 * rely on it.
 */
#include "combat/naval_replacements_form.h"

#include <memory>

#include "countries/governed_area.h"
#include "countries/sub_country.h"
#include "units/country_unit_list.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "game/dialog_manager.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit.h"

namespace veltrana {

namespace {

// The replaced unit was in the force pool or in its first cycle: the
// replacement arrives in the force pool, else in construction.
bool ToForcePool(const TUnit& Replaced) {
  // A unit that is not a naval unit has no first cycle, so the force pool flag alone decides for
  // it.
  const auto* ship = dynamic_cast<const TNavalUnit*>(&Replaced);
  return Replaced.InForcePool || (ship != nullptr && ship->InFirstCycle());
}

// The ship a replacement replaces: of its name, not a replacement, in the
// force pool country's list, else in its own country's list.
TUnit* ReplacedBy(TUnit& Replacement) {
  // The unit's own link wins; the search by name runs when there is none, and gives null without a
  // sub-country.
  if (TUnit* found = Replacement.ReplacedUnit()) return found;
  const TGovernedArea* country = Replacement.CountryObject();
  const TSubCountry* sub = country != nullptr ? country->AsSubCountry() : nullptr;
  for (std::int32_t i = 0; sub != nullptr && i < sub->CUnits().Count(); ++i) {
    TUnit* other = sub->CUnits().GetItem(i);
    const auto* ship = dynamic_cast<const TNavalUnit*>(other);
    if (ship != nullptr && other != &Replacement && !ship->Replacement() &&
        other->GetName() == Replacement.GetName()) {
      return other;
    }
  }
  return nullptr;
}

}  // namespace

TReplacementsForm::TReplacementsForm(Session& session, std::vector<TUnit*> Replacements)
    : session_(session), FPending(std::move(Replacements)) {}

void TReplacementsForm::ShowNextReplacement() {
  ReplacementUnit = nullptr;
  ReplacedUnit = nullptr;
  // Units without a partner are dropped here unasked, and no record is made for them.
  while (!FPending.empty() && ReplacedUnit == nullptr) {
    ReplacementUnit = FPending.front();
    FPending.erase(FPending.begin());
    ReplacedUnit = ReplacementUnit != nullptr ? ReplacedBy(*ReplacementUnit) : nullptr;
  }
  // The loop leaves the last unpaired unit in ReplacementUnit, so it is cleared to mark the end.
  if (ReplacedUnit == nullptr) {
    ReplacementUnit = nullptr;
    Notify();
    return;
  }
  const TUnitLocation at = ReplacedUnit->GetUnitLocation();
  if (ReplacedUnit->OnMap) {
    CurrentUnitLoc = "Location = " + HexLocationText({static_cast<std::int16_t>(at.Column),
                                                      static_cast<std::int16_t>(at.Row)});
  } else {
    CurrentUnitLoc = "Current location is " + UnitLocationTextWithSection(at);
  }
  // Uses the same test as YesButClick, so the text names the place a Yes sends the unit to.
  const TUnitLocation arrival{
      ToForcePool(*ReplacedUnit) ? TUnitPlacement::upForcePool : TUnitPlacement::upConstruction,
      ReplacementUnit->Column(), ReplacementUnit->Row(), ReplacementUnit->ProductionTurn};
  ReplacementUnitLoc = "Arrives in " + UnitLocationText(arrival);
  Notify();
}

// The last answer gives the result: Yes on the final pair leaves 1, No leaves 7, even when the
// units still queued turn out to have no partner.
void TReplacementsForm::Next(int ResultWhenDone) {
  if (FPending.empty()) {
    ReplacementUnit = nullptr;
    ReplacedUnit = nullptr;
    ModResult = ResultWhenDone;
    Close();
    return;
  }
  ShowNextReplacement();
  if (ReplacementUnit == nullptr) {
    ModResult = ResultWhenDone;
    Close();
  }
}

void TReplacementsForm::YesButClick() {
  if (Closed() || ReplacementUnit == nullptr || ReplacedUnit == nullptr) return;
  // Must be read before the removal, which changes the placement this test looks at.
  const bool forcePool = ToForcePool(*ReplacedUnit);
  PlaceUnitRemoved(session_, *ReplacedUnit);
  RecordUnitReplaced(session_, *ReplacementUnit, false);
  if (forcePool) {
    PlaceUnitInForcePool(session_, *ReplacementUnit);
  } else {
    PlaceUnitInConstruction(session_, *ReplacementUnit);
  }
  Next(kAllDoneWithYes);
}

void TReplacementsForm::NoButClick() {
  if (Closed() || ReplacementUnit == nullptr) return;
  PlaceUnitInReserve(session_, *ReplacementUnit);
  Next(kOtherwise);
}

void AskNavalReplacements(Session& session, std::vector<TUnit*> Replacements) {
  auto form = std::make_shared<TReplacementsForm>(session, std::move(Replacements));
  form->FormShow();
  // With no pair at all the dialog is not opened.
  if (form->ReplacementUnit == nullptr) return;
  session.view.replacementsForm = form;
  OpenGameDialog(session, TReplacementsForm::kDialogNumber);
  session.view.replacementsForm.reset();
}

}  // namespace veltrana
