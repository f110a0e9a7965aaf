/*
 * Edits the unit filter as eight check lists and a set of property boxes. The constructor builds
 * the items the game's rules allow, then ShowFilter sets their checks from a TUnitFilterData, and
 * Settings turns the checks back into one. Item.Value, not the item's position, is the bit that
 * links the two. ExecuteUnitFilterDialog runs the dialog and stores Settings in the shared filter,
 * while the clear and save commands write to it at once.
 */
#include "panels/unit_filter_form.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/options.h"
#include "game/session.h"
#include "standins/help.h"
#include "game/dialog_manager.h"
#include "panels/game_stack_viewer.h"
#include "panels/unit_filter_files.h"
#include "units/unit_rules.h"

namespace veltrana {

namespace {

using enum TUnitType;

// The land test rests on the order of TUnitType, with utLeader as the last land type. What is
// neither land, naval nor air falls to the special list.
int TypeListOf(TUnitType t) {
  if (Ord(t) <= Ord(utLeader)) return TUnitFilterDialog::tLand;
  if (IsNavalType(t)) return TUnitFilterDialog::tNaval;
  if (IsAirType(t)) return TUnitFilterDialog::tAir;
  return TUnitFilterDialog::tSpecial;
}

bool TypeList(int Tag) {
  return Tag == TUnitFilterDialog::tLand || Tag == TUnitFilterDialog::tNaval ||
         Tag == TUnitFilterDialog::tAir || Tag == TUnitFilterDialog::tSpecial;
}

std::string Caption(const char* Format, const char* Word) {
  std::string text = Format;
  text.replace(text.find("%s"), 2, Word);
  return text;
}

// The viewer of the unit-filter entry, when a form has bound it.
void RefreshUnitFilterViewer(Session& session) {
  if (!session.view.unitPanels) return;
  for (int i = 0; i < kGameStackViewerCount; ++i) {
    if (GameStackViewerName(i) != "MainUnitFilter") continue;
    TGameStackViewer& viewer = UnitPanelsOf(session).GetItem(i);
    if (viewer.SVr != nullptr) viewer.UpdateStackViewerStack();
  }
}

}  // namespace

TUnitFilterDialog::TUnitFilterDialog(Session& session) : FSession(session) {
  // A hidden box still carries its state: ShowFilter copies all flags and Settings returns them,
  // so hiding one does not reset it.
  CheckVisible.fill(true);
  CheckVisible[static_cast<std::size_t>(TUnitFilterFlag::SettingUp)] = false;
  CheckVisible[static_cast<std::size_t>(TUnitFilterFlag::Moving)] = false;
  CheckVisible[static_cast<std::size_t>(TUnitFilterFlag::Removed)] = false;
  CheckVisible[static_cast<std::size_t>(TUnitFilterFlag::Scrapped)] =
      OptionOn(session, TOptionalRule::ScrapUnits);
  for (int t = Ord(utInfantry); t < Ord(utNone); ++t) {
    const auto type = static_cast<TUnitType>(t);
    TLegalUnitQuery query;
    query.UnitType = type;
    // A type that is not legal gets no item, so positions and Values can differ: if only the
    // second type is left out, the item at position 1 has the Value of the third.
    if (!LegalUnit(session, query)) continue;
    Lists[static_cast<std::size_t>(TypeListOf(type))].push_back({std::string(UnitTypeNames(type)), t});
  }
  const std::array<const char*, kYearClassCount> years = {
      "Reserve - Normal", "Reserve - City", "Reserve - War", "City based volunteers", "1936 or earlier",
      "1937", "1938", "1939", "1940", "1941", "1942", "1943", "1944", "1945", "1946 or later"};
  for (int i = 0; i < kYearClassCount; ++i) Lists[tYear].push_back({years[static_cast<std::size_t>(i)], i});
  int size = 0;
  for (const char* name : {"Division", "Corps", "Army", "Army Group"}) Lists[tSize].push_back({name, size++});
  // Only the captions shift with the rule. They run from 0 to 5 with Pilots and from 2 to 7
  // without, while the Value stays 0 to 5.
  const int firstCost = OptionOn(session, TOptionalRule::Pilots) ? 0 : 2;
  for (int i = 0; i < 6; ++i) Lists[tCost].push_back({std::to_string(firstCost + i), i});
  if (session.countries) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(mc));
      if (power != nullptr && power->LegalCountry()) Lists[tCountry].push_back({power->Name(), mc});
    }
  }
  Lists[tCountry].push_back({"Neutral Minor Countries", kNoControllerClass});
  ButtonLabelSelect.fill(true);
  for (int tag = 0; tag < kListCount; ++tag) {
    ButtonCaptions[static_cast<std::size_t>(tag)] = Caption(kButtonFormats[static_cast<std::size_t>(tag)], "Select");
  }
  // The lists must be filled by now, since ShowFilter only sets checks on items that exist.
  ShowFilter(SharedUnitFilter(session));
}

void TUnitFilterDialog::ShowFilter(const TUnitFilterData& Data) {
  for (int tag = 0; tag < kListCount; ++tag) {
    for (TItem& item : Lists[static_cast<std::size_t>(tag)]) {
      const auto v = static_cast<std::size_t>(item.Value);
      switch (tag) {
        case tYear: item.Checked = Data.YearFilter.test(v); break;
        case tSize: item.Checked = Data.SizeFilter.test(v); break;
        case tCost: item.Checked = Data.CostFilter.test(v); break;
        case tCountry: item.Checked = Data.ControlFilter.test(v); break;
        default: item.Checked = Data.TypeFilter.test(v); break;
      }
    }
  }
  Checks = Data.Flags;
  Notify();
}

// The four type lists share one TypeFilter, so their checks are joined there. A filter value that
// has no item in the lists is not carried over into the result.
TUnitFilterData TUnitFilterDialog::Settings() const {
  TUnitFilterData data;
  for (int tag = 0; tag < kListCount; ++tag) {
    for (const TItem& item : Lists[static_cast<std::size_t>(tag)]) {
      if (!item.Checked) continue;
      const auto v = static_cast<std::size_t>(item.Value);
      if (TypeList(tag)) data.TypeFilter.set(v);
      if (tag == tYear) data.YearFilter.set(v);
      if (tag == tSize) data.SizeFilter.set(v);
      if (tag == tCost) data.CostFilter.set(v);
      if (tag == tCountry) data.ControlFilter.set(v);
    }
  }
  data.Flags = Checks;
  return data;
}

void TUnitFilterDialog::CheckItem(int Tag, std::size_t Index, bool Checked) {
  if (Tag < 0 || Tag >= kListCount) return;
  std::vector<TItem>& list = Lists[static_cast<std::size_t>(Tag)];
  if (Index >= list.size()) return;
  list[Index].Checked = Checked;
  ListClick(Tag);
}

// An empty list counts as fully checked and gets Clear. With three of the four sizes checked the
// button reads Select All Sizes, and checking the fourth turns it to Clear All Sizes.
void TUnitFilterDialog::ListClick(int Tag) {
  if (Tag < 0 || Tag >= kListCount) return;
  const auto t = static_cast<std::size_t>(Tag);
  bool all = true;
  for (const TItem& item : Lists[t]) all = all && item.Checked;
  ButtonCaptions[t] = Caption(kButtonFormats[t], all ? "Clear" : "Select");
  ButtonLabelSelect[t] = !all;
  Notify();
}

// ListClick must follow the loop, as it flips the label: with no size checked, the first press
// checks all four and the next one unchecks them.
void TUnitFilterDialog::BAllClick(int Tag) {
  if (Tag < 0 || Tag >= kListCount) return;
  const auto t = static_cast<std::size_t>(Tag);
  for (TItem& item : Lists[t]) item.Checked = ButtonLabelSelect[t];
  ListClick(Tag);
}

void TUnitFilterDialog::SetCheck(TUnitFilterFlag Flag, TCheckBoxState State) {
  Checks[static_cast<std::size_t>(Flag)] = State;
  Notify();
}

// Clears the shared filter itself, so the clearing stands even when the dialog is then cancelled.
// ListClick brings the button captions in step with the new checks.
void TUnitFilterDialog::ClearAllClick() {
  SharedUnitFilter(FSession).Clear();
  ShowFilter(SharedUnitFilter(FSession));
  for (int tag = 0; tag < kListCount; ++tag) ListClick(tag);
}

void TUnitFilterDialog::OKClick() {
  ModResult = mrOK;
  Close();
}

void TUnitFilterDialog::HelpClick() {
  ShowHelpMessage(FSession, "GeneralHelpTexts", kHelpText);
}

// The shared filter takes the settings before the name is asked for, so cancelling the save form
// does not undo that.
void TUnitFilterDialog::SaveFilterClick() {
  SharedUnitFilter(FSession) = Settings();
  RefreshUnitFilterViewer(FSession);
  ShowFilter(SharedUnitFilter(FSession));
  SaveUnitFilter(FSession);
}

void TUnitFilterDialog::RestoreFilterClick() {
  RestoreUnitFilter(FSession);
  ShowFilter(SharedUnitFilter(FSession));
  for (int tag = 0; tag < kListCount; ++tag) ListClick(tag);
}

void TUnitFilterDialog::CancelClick() {
  ModResult = mrCancel;
  Close();
}

bool ExecuteUnitFilterDialog(Session& session) {
  auto form = std::make_shared<TUnitFilterDialog>(session);
  session.view.unitFilterDialog = form;
  OpenGameDialog(session, TUnitFilterDialog::kDialogNumber);
  session.view.unitFilterDialog.reset();
  // ModResult starts as mrCancel, so a dialog closed without OK leaves here.
  if (form->ModResult == TUnitFilterDialog::mrCancel) return false;
  SharedUnitFilter(session) = form->Settings();
  RefreshUnitFilterViewer(session);
  return true;
}

void ClearUnitFilter(Session& session) {
  SharedUnitFilter(session).Clear();
  RefreshUnitFilterViewer(session);
}

}  // namespace veltrana
