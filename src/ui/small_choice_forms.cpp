/*
 * Holds the models of three small windows: picking a sea area, choosing which Axis power takes a
 * country, and splitting convoy points. Each keeps its choices in fields and calls Notify when
 * they change. The picker and the split window record OK or cancel in ModResult and close.
 * AskControllingMajorPower runs its window from start to answer, sharing the form through
 * session.view while the dialog is open.
 */
#include "game/small_choice_forms.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "platform/view_notifications.h"
#include "game/dialog_manager.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

// --- The sea area picker ---------------------------------------------------------------------

TPickSeaAreaForm::TPickSeaAreaForm(Session& session) : session_(session) {
  if (session.seaAreas) {
    for (std::int32_t i = 0; i < session.seaAreas->Count(); ++i) {
      if (const TSeaArea* area = session.seaAreas->GetItem(i)) SeaAreas.push_back(area->Name());
    }
  }
  // After sorting, a row no longer matches the area's index in the session, so SelectedSeaArea has
  // to look the name up again.
  std::sort(SeaAreas.begin(), SeaAreas.end());
  ItemIndex = SeaAreas.empty() ? -1 : 0;
}

void TPickSeaAreaForm::SetShowSection(bool Value) {
  if (Value == showSection_) return;
  showSection_ = Value;
  Caption = Value ? "Pick Sea Area & Section" : "Pick Sea Area";
  Notify();
}

void TPickSeaAreaForm::OKButClick() {
  // The result is set before Close, so it is already there when the form closes.
  ModResult = mrOK;
  Close();
}

void TPickSeaAreaForm::CancelButClick() {
  ModResult = mrCancel;
  Close();
}

std::string TPickSeaAreaForm::SelectedName() const {
  // Covers the -1 of an empty list as well as a row past the end; the empty name then makes
  // SelectedSeaArea return -1.
  if (ItemIndex < 0 || ItemIndex >= static_cast<std::int32_t>(SeaAreas.size())) return {};
  return SeaAreas[static_cast<std::size_t>(ItemIndex)];
}

std::int32_t TPickSeaAreaForm::SelectedSeaArea() const {
  const std::string name = SelectedName();
  if (name.empty() || !session_.seaAreas) return -1;
  // Returns the index in the session's list, not the row shown. If two areas had the same name,
  // the first would be taken.
  for (std::int32_t i = 0; i < session_.seaAreas->Count(); ++i) {
    const TSeaArea* area = session_.seaAreas->GetItem(i);
    if (area != nullptr && area->Name() == name) return i;
  }
  return -1;
}

// --- The controlling major power -------------------------------------------------------------

namespace small_choice_forms_impl {


// Where the map goes for the country: a minor country's capital, a
// sub-country's parent's, else the country's centre hex.
TSmallPoint CountryCapital(const TGovernedArea& Country) {
  if (Country.IsExactly(TCountryClass::MinorCountry)) {
    if (const TMinorCountry* minor = Country.AsMinorCountry()) return minor->Capital();
  }
  if (Country.IsExactly(TCountryClass::SubCountry)) {
    const TGovernedArea* parent = Country.Parent();
    // A parent that is not a minor country falls through to the sub-country's own centre hex.
    if (parent != nullptr && parent->AsMinorCountry() != nullptr) {
      return parent->AsMinorCountry()->Capital();
    }
  }
  return Country.CenterHex();
}

void CentreMapOn(Session& session, TSmallPoint Hex) {
  // A hex off the map leaves the view where it is.
  if (TMap::LegalHex(Hex.x, Hex.y)) session.Views().CenterOnHex(Hex.x, Hex.y);
}

}  // namespace small_choice_forms_impl

// Country is kept by reference and must outlive the form.
TSetControllingMPForm::TSetControllingMPForm(Session& session, const TGovernedArea& Country,
                                             bool Aligns)
    : CountryDisposed(Country), session_(session) {
  Label = std::string(Aligns ? "Choose the major power that aligns "
                             : "Choose the major power that conquers ") +
          Country.Name() + ".";
}

void TSetControllingMPForm::FormShow() {
  const auto shown = [this](TMajorCountries Power) {
    const TMajorCountry* major = session_.countries ? session_.countries->Major(Power) : nullptr;
    return major != nullptr && major->LegalCountry() && !major->CompletelyConquered;
  };
  GermanyVisible = shown(TMajorCountries::mcGermany);
  ItalyVisible = shown(TMajorCountries::mcItaly);
  JapanVisible = shown(TMajorCountries::mcJapan);
  // The first power shown, in the order Germany, Italy, Japan, becomes the default. If none is
  // shown, Chosen keeps the value it had.
  if (GermanyVisible) {
    Chosen = TMajorCountries::mcGermany;
  } else if (ItalyVisible) {
    Chosen = TMajorCountries::mcItaly;
  } else if (JapanVisible) {
    Chosen = TMajorCountries::mcJapan;
  }
  Notify();
}

void TSetControllingMPForm::Choose(TMajorCountries Power) {
  if (Power != TMajorCountries::mcGermany && Power != TMajorCountries::mcItaly &&
      Power != TMajorCountries::mcJapan) {
    return;
  }
  Chosen = Power;
  Notify();
}

void TSetControllingMPForm::FindCountryClick() {
  small_choice_forms_impl::CentreMapOn(session_, small_choice_forms_impl::CountryCapital(CountryDisposed));
}

TMajorCountries TSetControllingMPForm::Answer() const {
  // Whatever Chosen holds, the result is one of the three powers; anything but Germany or Italy
  // gives Japan.
  if (Chosen == TMajorCountries::mcGermany) return TMajorCountries::mcGermany;
  if (Chosen == TMajorCountries::mcItaly) return TMajorCountries::mcItaly;
  return TMajorCountries::mcJapan;
}

TMajorCountries AskControllingMajorPower(Session& session, const TGovernedArea& Country,
                                         bool Aligns) {
  // The session must have a game here, as the pointer is followed without a test.
  TKROVGame& game = *session.Game();
  game.ForceDeciderMP = true;
  SetDeciderMajorPower(session, game.LocalMajorPower());
  auto form = std::make_shared<TSetControllingMPForm>(session, Country, Aligns);
  small_choice_forms_impl::CentreMapOn(session, small_choice_forms_impl::CountryCapital(Country));
  // Called before the form is put in session.view, so its buttons and default are ready when the
  // dialog opens.
  form->FormShow();
  session.view.setControllingMPForm = form;
  // Clears the session's pointer on every way out, an exception included. The local pointer still
  // holds the form while the answer is read.
  struct Freed {
    Session& s;
    ~Freed() { s.view.setControllingMPForm.reset(); }
  } freed{session};
  OpenGameDialog(session, TSetControllingMPForm::kDialogNumber);
  return form->Answer();
}

// --- The convoy split ------------------------------------------------------------------------

std::int32_t TSplitForm::Bounded(std::int32_t Value) const {
  // The inner max keeps the upper bound at 1 or more, as clamp needs, and so SPoints and SNumber
  // can safely be divided by.
  return std::clamp(Value, std::int32_t{1}, std::max(std::int32_t{1}, MaxValue));
}

void TSplitForm::FormShow() {
  // At most one point less than the total, so that something is left over. With 10 points the
  // limit is 9 and the opening proposal is 5; with 1 point both are 1.
  MaxValue = std::max(std::int32_t{1}, TotalPoints - 1);
  SPoints = Bounded(SPoints);
  SNumber = Bounded(SNumber);
  SetPoints(TotalPoints / 2);
}

// Each change runs the other spin edit's rule, as the edits' change events
// do; every step only lowers a value, so it ends.
void TSplitForm::SetPoints(std::int32_t Value) {
  const std::int32_t value = Bounded(Value);
  // An unchanged value ends the calls that SetPoints and SetNumber make to each other.
  if (value == SPoints) return;
  SPoints = value;
  // Dividing the total less one leaves at least one point over: with 10 points and 3 in each part,
  // 9 / 3 allows 3 parts, using 9.
  SetNumber(std::min(SNumber, (TotalPoints - 1) / SPoints));
  Notify();
}

void TSplitForm::SetNumber(std::int32_t Value) {
  const std::int32_t value = Bounded(Value);
  if (value == SNumber) return;
  SNumber = value;
  // A product equal to the total is let stand, such as 5 parts of 2 from 10. Otherwise the points
  // give way: 4 parts of 3 from 10 makes 9 / 4 = 2 points each.
  if (SNumber * SPoints != TotalPoints) SetPoints(std::min(SPoints, (TotalPoints - 1) / SNumber));
  Notify();
}

void TSplitForm::OKButClick() {
  ModResult = mrOK;
  Close();
}

void TSplitForm::CancelButClick() {
  ModResult = mrCancel;
  Close();
}

}  // namespace veltrana
