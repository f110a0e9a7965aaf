#pragma once
// The Qt view of the notional phase's question: the prompt, the notional
// factors, the odds without and with the notional unit, the centring box,
// Yes, No and Help; every click goes to the model.

#include <QDialog>

namespace veltrana {

class TIncludeNotionalForm;

class IncludeNotionalFormView : public QDialog {
  Q_OBJECT
 public:
  explicit IncludeNotionalFormView(TIncludeNotionalForm& model, QWidget* parent = nullptr);

  // Shows the question modally until Yes or No closes it; closing the
  // window otherwise answers No.
  void Execute();

 protected:
  void reject() override;

 private:
  TIncludeNotionalForm& model_;
};

}  // namespace veltrana
