#pragma once
// The partisans dialog ("Partisan Numbers and Probabilities"), opened from
// the main window: per country its partisan number and the chances of 0 to
// 3 partisans appearing, filtered to the countries where partisans are
// active or possible and to the enemy's or one's own partisans. It runs the
// partisan survey, whose figures every computer holds alike, and changes
// nothing else. The model; the Qt view is ui/forms/partisans_form_view.h.

#include <array>
#include <string>
#include <vector>

#include "game/dialog_model.h"

namespace veltrana {

class Session;

class TPartisansForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Partisan Numbers and Probabilities";
  // The main window's own dialog number (outside the table's numbers).
  static constexpr int kDialogNumber = 1128;
  static constexpr int kColumns = 10;
  static constexpr std::array<const char*, kColumns> kHeadings{
      "Country",  "Base Partisan #", "Partisan Units", "Max. #",      "Garrison",
      "Partisan #", "0 Partisans",   "1 Partisan",     "2 Partisans", "3 Partisans"};
  // "All", "Enemy", "Friendly".
  enum class TPartisanType { All, Enemy, Friendly };

  // FormCreate: the survey runs and the grid fills.
  explicit TPartisansForm(Session& session);
  // The radio group and the two check boxes refill the grid.
  void CheckClick();
  void CloseButClick() { Close(); }

  bool CPossible = true;
  bool CActive = true;
  TPartisanType RPartisanType = TPartisanType::All;
  // Row 0 the headings.
  std::vector<std::array<std::string, kColumns>> Rows;
  bool NoteVisible = false;  // "* indicates insufficient room available."
  int SelectedRow = 0;

 private:
  void FillPartisanGrid();
  Session& session_;
};

}  // namespace veltrana
