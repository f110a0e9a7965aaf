#pragma once
// The Qt view of the dice form: builds its widgets from the model, hands
// the number field's edits, OK and the close box to it.

#include <QDialog>

namespace veltrana {

class TDiceForm;

class DiceFormView : public QDialog {
  Q_OBJECT
 public:
  explicit DiceFormView(TDiceForm& model, QWidget* parent = nullptr);

  // Shows the form modally until OK or the close box closes it.
  void Execute();

 protected:
  void reject() override;

 private:
  void ShowModel();
  TDiceForm& model_;
};

}  // namespace veltrana
