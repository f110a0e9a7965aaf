#pragma once
// The Qt view of "Set Unit Filter": the eight check lists with their
// select-all buttons, the tri-state check boxes of the properties, "Clear
// All", OK, Cancel and Help, beside the hidden "Restore a Filter" and "Save
// Filter". It stays on top and shows its model.

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace veltrana {

class Session;
class TUnitFilterDialog;

class UnitFilterView : public QDialog {
 public:
  UnitFilterView(std::shared_ptr<TUnitFilterDialog> model, QWidget* parent = nullptr);
  ~UnitFilterView() override;

 private:
  void ShowModel();

  std::shared_ptr<TUnitFilterDialog> model_;
  std::array<QListWidget*, 8> lists_{};
  std::array<QPushButton*, 8> buttons_{};
  std::array<QCheckBox*, 14> checks_{};
  bool showing_ = false;
};

// The dialog manager's view: modal on the model the session keeps; its
// modal result (-1 without a model).
int ShowUnitFilterDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
