#pragma once
// "Captured Facilities" (game dialog 19): every factory and major port
// captured in the game, one row per capture in the changed-terrain log, with
// what stands there now and who holds it. It only shows. The model; the Qt
// view is ui/forms/captured_form_view.h.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/dialog_model.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;

class TCapturedForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 19;
  static constexpr const char* kCaption = "Captured Facilities";
  static constexpr int kHelpEntry = 14;

  struct Row {
    TSmallPoint Hex;
    std::array<std::string, 3> Cells;  // "Location", "Facilities", "Captured By"
  };

  // FormCreate and FormShow: the rows, the first one selected.
  explicit TCapturedForm(Session& session);

  // A click on grid row GridRow (0 = the header): a data row becomes the
  // selected one and the map centres on it; other rows change nothing.
  void RowClick(int GridRow);
  // The check box: the game-wide setting follows it; the map centres on
  // the selected row.
  void CenterClick(bool Checked);
  void CloseButClick() { Close(); }

  std::int32_t SelectedLocationCount() const { return static_cast<std::int32_t>(Rows.size()); }

  std::vector<Row> Rows;
  std::int32_t SelectedLocationIndex = 0;  // from 1; 0 for none
  bool CenterChecked = false;
  TSmallPoint MapCenter;  // where the dialog's map is centred

 private:
  void CenterOn(TSmallPoint Hex);

  Session& session_;
};

// "Factory", "Port", "Factory/Port" or "" for the hex as it stands now.
std::string CapturedFacilitiesText(const Session& session, TSmallPoint Hex);

}  // namespace veltrana
