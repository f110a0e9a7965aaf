#pragma once
// "Strategic Bombing/Resource Losses" (game dialog 24): what the attacks on
// the economy have cost each major power this turn, and the oil and build
// points it has saved, one grid per side (the Axis grid shown first). The
// model builds both grids once, when the dialog opens; it is read-only. The
// Qt view is ui/forms/sb_losses_form_view.h.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TMajorCountry;

class TSBLossesForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 24;
  static constexpr int kHelpEntry = 24;
  // The row kinds, 1 to 12, in the order they are listed.
  static constexpr int kRowKinds = 12;
  static constexpr std::array<const char*, kRowKinds + 1> kRowLabels{
      "",
      "Oil Needed (Minimum)",
      "Oil Needed (Maximum)",
      "Destroyed Factories",
      "Destroyed Oil",
      "Destroyed Synth Oil",
      "Saved Build Points Lost",
      "Production Points Lost",
      "Synth Oil Lost",
      "Oil Lost",
      "Saved Oil Lost",
      "Saved Oil Resources",
      "Saved Build Points"};
  static constexpr std::array<const char*, 2> kTabs{"Axis Losses", "Allied Losses"};

  // One side's grid: Cells[column][row]; row 0 holds the powers' names,
  // column 0 the row labels.
  struct TGrid {
    std::vector<std::vector<std::string>> Cells;
    int RowCount() const { return Cells.empty() ? 0 : static_cast<int>(Cells.front().size()); }
    int ColCount() const { return static_cast<int>(Cells.size()); }
    const std::string& Cell(int Column, int Row) const {
      return Cells[static_cast<std::size_t>(Column)][static_cast<std::size_t>(Row)];
    }
  };

  // FormCreate: the caption with the game's date, and both grids.
  explicit TSBLossesForm(Session& session);

  std::string Caption;
  TGrid AxisLosses;
  TGrid AlliedLosses;
  // The row kinds shown (bit n for kind n), alike in both grids.
  std::uint16_t LegalRows = 0;
  // The tab chosen: 0 the Axis grid, 1 the Allied grid.
  int SelectedTab = 0;
  bool AxisVisible() const { return SelectedTab == 0; }
  // The saved oil and build points on the map by controlling major power.
  std::array<std::uint16_t, kMajorCountryCount> OilPointTotals{};
  std::array<std::uint16_t, kMajorCountryCount> BuildPointTotals{};

  // JvTBSBLossesClick: the tab Index's grid shows, the other hides.
  void TabClick(int Index);
  // CloseButClick and FormKeyDown (any key closes it).
  void CloseButClick() { Close(); }
  void KeyDown() { Close(); }
  // An oil amount as a cell shows it: no zero before the decimal point.
  static std::string OilText(std::int64_t TenThousandths);
  // SBLossesHelpButClick.
  void HelpButClick();

 private:
  void TotalOilAndBuildPoints();
  void FillGrid(TGrid& Grid, TSides GridSide);
  std::string Value(const TMajorCountry& Power, int Kind) const;

  Session& session_;
};

// The dialog the dialog manager opens: made and kept in the session's view
// state while it shows.
void PrepareSBLossesForm(Session& session);

}  // namespace veltrana
