#pragma once
// The Qt view of the drop-off window: a list of the naval moving stack's
// units (selected = dropped off), the count, Select All / Select None, the
// load button, OK and Cancel; every click goes to the model, whose state the
// view then shows.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace veltrana {

class TDropOffForm;

class DropOffFormView : public QDialog {
  Q_OBJECT
 public:
  explicit DropOffFormView(TDropOffForm& model, QWidget* parent = nullptr);

  // Shows the window modally until OK or Cancel closes it.
  void Execute();

 protected:
  void accept() override;
  void reject() override;

 private:
  void ShowModel();

  TDropOffForm& model_;
  QListWidget* units_ = nullptr;
  QLabel* count_ = nullptr;
  QPushButton* load_ = nullptr;
  bool showing_ = false;
};

}  // namespace veltrana
