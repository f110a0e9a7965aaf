#pragma once
// "International Relationships" (game dialog 45): for each side a grid of
// how every major power of the side stands towards every country; a player
// may add an aligned minor country's units to one of its powers' force
// pools ("Add to force pool", record 107) or look at the row country's
// pools. The grids are rebuilt when the window opens, when "Show neutral
// minor countries" is clicked and whenever a record 107 has been carried
// out while it is open. The Qt view is panels/forms/info_windows_views.h.

#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/dialog_model.h"

namespace veltrana {

class Session;

namespace relations_form_texts {
inline constexpr const char* kCaption = "International Relationships";
inline constexpr const char* kTabs[2] = {"Axis Relations", "Allied Relations"};
inline constexpr const char* kShowNeutral = "Show neutral minor countries";
inline constexpr const char* kAdd = "Add to force pool";
inline constexpr const char* kView = "View force pool...";
}  // namespace relations_form_texts

// A cell's colour, as blue, green, red bytes in the low 24 bits.
using TRelationsColour = std::uint32_t;

class TRelationsForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 45;
  static constexpr int kHelpEntry = 68;

  struct TCell {
    std::string Text;
    TRelations Relation = TRelations::crNeutral;
    TRelationsColour Colour = 0;
  };
  // One side's grid: Columns[c] the column powers' ids and titles (column 0
  // the row titles' column), Rows[r] the row countries' ids and titles (row
  // 0 the titles' row), Cells[r][c] from row 1 and column 1.
  struct TGrid {
    std::vector<TCountryID> ColumnPowers;
    std::vector<std::string> ColumnTitles;
    std::vector<TCountryID> RowCountries;
    std::vector<std::string> RowNames;
    std::vector<std::vector<TCell>> Cells;
    int CurrentRow = 1;
    int CurrentColumn = 1;
  };

  explicit TRelationsForm(Session& session);

  // Both grids from the game (the Axis grid first).
  void InitData();
  TGrid Grids[2];
  bool ShowNeutral = false;
  // The tab shown: 0 the Axis grid.
  int Tab = 0;
  bool Initializing = false;
  TCountryID RelationsMajorPower = kNoCountryID;
  TCountryID RelationsMinorCountry = kNoCountryID;
  bool AddEnabled = false;
  bool ViewEnabled = false;
  std::string LHomeCountry;

  // FormShow: the Axis tab, its current cell selected.
  void FormShow();
  void TabClick(int Index);
  // A cell of the shown grid chosen (titles and cells beyond the grid do
  // nothing).
  void SelectCell(int Row, int Column);
  void ShowNeutralClick(bool Checked);
  // Record 107 for the chosen power and country; both buttons disabled.
  void AddClick();
  void ViewClick();
  void HelpButClick();
  void CloseButClick() { Close(); }
  void KeyDown() { Close(); }

  // The relation texts and their colours.
  static const char* RelationText(TRelations Relation);
  static TRelationsColour RelationColour(TRelations Relation);

 private:
  void BuildGrid(TGrid& Grid, TSides Side);
  TCell CellOf(TCountryID Column, TCountryID Row) const;
  Session& session_;
};

}  // namespace veltrana
