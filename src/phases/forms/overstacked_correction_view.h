#pragma once
// The Qt view of the overstacked-correction dialog ("Overstacked Hex",
// game dialog 20): the reason, the units one of which must go, "Destroy
// this unit", "OK - Done", "&Help" and the centring box, each forwarded to
// the model (phases/overstacked_correction_form.h).

#include <memory>

#include "phases/forms/turn_start_views.h"

namespace veltrana {

class TOverstackedCorrectionForm;

class OverstackedCorrectionView : public TurnStartDialogView {
 public:
  OverstackedCorrectionView(std::shared_ptr<TOverstackedCorrectionForm> model,
                            QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  // The close box closes it only as "OK - Done" would.
  void CloseBox() override;

 private:
  std::shared_ptr<TOverstackedCorrectionForm> form_;
  QLabel* why_;
  QListWidget* units_;
  QPushButton* destroy_;
  QPushButton* ok_;
  QCheckBox* center_;
};

}  // namespace veltrana
