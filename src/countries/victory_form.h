#pragma once
// The "Victory Totals" dialog (game dialog 40): the players' and major
// powers' victory points, who leads or has won, and the objective list in
// three grids. The model; the Qt view is ui/forms/victory_form_view.h. It
// counts when shown and changes nothing of the game: the victory phase
// stores the totals.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "countries/victory_points.h"
#include "game/dialog_model.h"

namespace veltrana {

class Session;

class TVictoryForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Victory Totals";
  static constexpr int kDialogNumber = 40;
  // Rows of the three objective grids (row 0 the heading).
  static constexpr std::array<int, 3> kGridLines{25, 21, 21};

  explicit TVictoryForm(Session& session);

  // Counts, ranks and fills the grids.
  void FormShow();
  // "Alphabetically by name", "By major power", "By latitude".
  void SortGroupClick(int Index);
  // A click on row Row (1 = first line) of objective grid Grid (0 to 2)
  // centres the map windows on the line's hex.
  void GridClick(int Grid, int Row);
  void CloseButClick() { Close(); }

  // The line shown in Row of Grid; null for an empty row.
  const TVictoryHex* Line(int Grid, int Row) const;

  std::string TurnsText;  // "Turns remaining: %d"
  bool TurnsVisible = true;
  std::string ScenarioText;
  std::string TurnText;
  bool NoteVisible = true;  // "* based on closest capital"
  std::string VictoryLabel;
  bool VictoryLabelVisible = false;
  std::string WinnerText;
  std::vector<std::array<std::string, 3>> PlayerRows;
  int SortIndex = 1;
  bool Guadalcanal = false;
  bool DoneEnabled = false;
  TVictoryCount Count;
  TVictoryRanking Ranking;

 private:
  Session& session_;
};

// The dialog the dialog manager opens: made and shown here.
std::shared_ptr<TVictoryForm> PrepareVictoryForm(Session& session);

}  // namespace veltrana
