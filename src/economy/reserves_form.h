#pragma once
// The reserves dialog (TReservesForm, "Call Out Reserve Units") as a model:
// the local major power's land units in the reserve pool that it may call
// out now, all selected; "OK" calls out those still selected. Opened from
// the declaration-of-war phase's reserves subphase, where a unit called out
// goes to the set-up tray (record 38), and from the pools dialog, where it
// goes to the production slot of the next turn (record 413, one
// transaction per unit).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/dialog_model.h"
#include "panels/stack_viewer.h"
#include "panels/unit_data_panel.h"

namespace veltrana {

class Session;
class TGameStackViewer;
class TUnit;
class TUnitPanels;

class TReservesForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 14;
  static constexpr const char* kFormCaption = "Call Out Reserve Units";
  static constexpr const char* kUnitsLabel = "Select Units to Call Out";
  static constexpr int kViewerZoom = 6;

  // FormCreate and FormShow: the units listed, every one selected.
  explicit TReservesForm(Session& session);
  // FormDestroy: when the dialog has closed (the view may outlive it);
  // once only.
  void FormDestroy();
  ~TReservesForm() override;
  TReservesForm(const TReservesForm&) = delete;
  TReservesForm& operator=(const TReservesForm&) = delete;

  std::string Caption;
  // The listed units, in the reserve pool's order, and their lines.
  const std::vector<TUnit*>& Units() const { return units_; }
  TStackViewer StackViewerRes{TStackViewerKind::Str6};
  TUnitData UnitData;
  TGameStackViewer& Viewer() const;

  bool SelectAllEnabled = false;
  bool SelectNoneEnabled = false;
  // 1 after "OK", 2 otherwise.
  int ModResult = 2;

  bool IsSelected(std::int32_t Index) const;
  // A click on a unit (Toggle: the control's multiple selection).
  void SelectUnit(std::int32_t Index, bool Selected);
  void BSelectAllClick();
  void BSelectNoneClick();
  void StackViewerResoldMoveOverUnit(std::int32_t StackIndex);
  void OKClick();
  void ReservesHelpButClick();
  void UpdateReserveButtons();

 private:
  Session& session_;
  std::shared_ptr<TUnitPanels> panels_;
  bool destroyed_ = false;
  std::vector<TUnit*> units_;
};

}  // namespace veltrana
