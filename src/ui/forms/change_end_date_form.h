#pragma once
// The Qt view of the end-date dialog.

#include <QDialog>

namespace veltrana {

class TChangeEndDateForm;

class ChangeEndDateView : public QDialog {
  Q_OBJECT
 public:
  ChangeEndDateView(TChangeEndDateForm& model, QWidget* parent = nullptr);

  // Runs the dialog modally and hands its result to the model.
  int Execute();

 private:
  TChangeEndDateForm& model_;
};

}  // namespace veltrana
