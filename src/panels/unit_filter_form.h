#pragma once
// "Set Unit Filter" (TUnitFilterDialog) as a model: eight check lists (land,
// naval, air and special unit types, years, sizes, air unit costs and
// controlling countries), each with a select-all button, and the check boxes
// of the yes/no/don't-care properties. It shows the shared filter of the unit
// lists and writes itself back into it on OK only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/dialog_model.h"
#include "units/unit_filter_data.h"

namespace veltrana {

class Session;

class TUnitFilterDialog : public TDialogModel {
 public:
  // The main window's own dialog number (outside the table's numbers).
  static constexpr int kDialogNumber = 1511;
  static constexpr const char* kCaption = "Set Unit Filter";

  // The lists by their tag.
  enum TListTag : int { tLand, tYear, tSize, tCost, tNaval, tAir, tSpecial, tCountry };
  static constexpr int kListCount = 8;
  static constexpr std::array<const char*, kListCount> kListCaptions = {
      "Land unit types",      "Year Filter",        "Size Filter",        "Air Unit Cost Filter",
      "Naval unit types",     "Air unit types",     "Special unit types", "Controlling country filter"};
  static constexpr std::array<const char*, kListCount> kButtonFormats = {
      "%s All Land Types", "%s All Years",      "%s All Sizes",         "%s All Costs",
      "%s All Naval Types", "%s All Air Types", "%s All Special Types", "%s All Countries"};
  static constexpr std::array<const char*, kUnitFilterFlagCount> kFlagCaptions = {
      "On map",      "On land",      "Selectable", "Sentry",   "Disrupted", "Unsupplied", "Scrapped",
      "Transported", "Transporting", "Loadable",   "Has Note", "Setting Up", "Moving",    "Removed"};
  static constexpr int kHelpText = 95;

  struct TItem {
    std::string Name;
    // The unit type, the controlling country's element, or the position.
    int Value = 0;
    bool Checked = false;
  };

  explicit TUnitFilterDialog(Session& session);

  std::array<std::vector<TItem>, kListCount> Lists;
  std::array<std::string, kListCount> ButtonCaptions;
  // The button's next press checks the whole list (else unchecks it).
  std::array<bool, kListCount> ButtonLabelSelect{};
  std::array<TCheckBoxState, kUnitFilterFlagCount> Checks{};
  std::array<bool, kUnitFilterFlagCount> CheckVisible{};

  // The player checks or unchecks an item, and the list's click follows.
  void CheckItem(int Tag, std::size_t Index, bool Checked);
  void ListClick(int Tag);
  void BAllClick(int Tag);
  void SetCheck(TUnitFilterFlag Flag, TCheckBoxState State);
  void ClearAllClick();
  void OKClick();
  void CancelClick();
  void HelpClick();
  // The hidden "Save Filter": the dialog's settings become the shared
  // filter, shown again, and a filter name is saved (no settings go into
  // the file). The hidden "Restore a Filter": a filter name is chosen and
  // the dialog shows the shared filter again, which stays as it was.
  void SaveFilterClick();
  void RestoreFilterClick();

  // The settings the dialog shows.
  void ShowFilter(const TUnitFilterData& Data);
  TUnitFilterData Settings() const;

  // 1 OK, 2 cancel (and the close box).
  static constexpr int mrOK = 1;
  static constexpr int mrCancel = 2;
  int ModResult = mrCancel;

 private:
  Session& FSession;
};

// Shows the dialog; false when it was left by Cancel or the close box.
// Otherwise the shared filter takes its settings and the unit-filter viewer
// is refreshed.
bool ExecuteUnitFilterDialog(Session& session);
// The shared filter is cleared and the unit-filter viewer refreshed.
void ClearUnitFilter(Session& session);

}  // namespace veltrana
