#pragma once
// The Qt view of the naval interception dialog (game dialog 25): the moving
// units and the units in the sea area, the weather, the deepest section,
// the roll the search needs, "Commit Subs", the centring box, "&Intercept"
// and "&Do not intercept", each forwarded to the model
// (phases/naval_interception_form.h). The close box does not intercept.

#include <memory>

#include "phases/forms/turn_start_views.h"

namespace veltrana {

class TNavalInterceptionForm;

class NavalInterceptionView : public TurnStartDialogView {
 public:
  NavalInterceptionView(std::shared_ptr<TNavalInterceptionForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override;

 private:
  std::shared_ptr<TNavalInterceptionForm> form_;
  QLabel* moving_;
  QListWidget* movingUnits_;
  QListWidget* seaAreaUnits_;
  QLabel* maxSection_;
  QLabel* weather_;
  QLabel* intercept_;
  QCheckBox* commit_;
  QCheckBox* center_;
};

}  // namespace veltrana
