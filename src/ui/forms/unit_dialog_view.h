#pragma once
// The Qt view of the unit selection dialog (ui/unit_dialog.h): the prompt
// and the changing caption, one row per unit (with its text where the
// dialog shows texts), the pointed unit and the two it carries, OK,
// "Land Setup" and Cancel. Every click goes to the form, whose state the
// view then shows; the view closes when the form does.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace veltrana {

class TUnitDlg;

class UnitDialogView : public QDialog {
 public:
  explicit UnitDialogView(TUnitDlg& form, QWidget* parent = nullptr);
  ~UnitDialogView() override;

  // Shows the dialog modally until the form closes.
  void Execute();

 protected:
  void reject() override;

 private:
  void ShowModel();

  TUnitDlg& form_;
  QLabel* prompt_;
  QLabel* changing_;
  QListWidget* units_;
  QLabel* pointed_;
  QPushButton* ok_;
  QPushButton* land_;
  QPushButton* cancel_;
  bool showing_ = false;
};

}  // namespace veltrana
