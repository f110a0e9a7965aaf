#pragma once
// The Qt view of "Expend Oil Points": it builds the widgets, shows what the
// model holds (economy/use_oil_form.h) and hands every click to the model.

#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace veltrana {

class Session;
class TUseOilForm;

class UseOilFormView : public QDialog {
  Q_OBJECT
 public:
  UseOilFormView(std::shared_ptr<TUseOilForm> model, QWidget* parent = nullptr);
  ~UseOilFormView() override;
  void ShowModel();

 private:
  std::shared_ptr<TUseOilForm> model_;
  QTableWidget* units_ = nullptr;
  QTableWidget* sources_ = nullptr;
  QCheckBox* coopOil_ = nullptr;
  QCheckBox* center_ = nullptr;
  QLabel* location_ = nullptr;
  QLabel* oilNeeded_ = nullptr;
  QLabel* oilAvailable_ = nullptr;
  QLabel* pointsExpended_ = nullptr;
  QLabel* oilExpended_ = nullptr;
  QPushButton* reorgUnit_ = nullptr;
  QPushButton* reorgConvoy_ = nullptr;
  QPushButton* reorgAll_ = nullptr;
  QPushButton* expend_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool showing_ = false;
};

// The use-oil dialog (36), shown modally: 1 once closed.
int ShowUseOilDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
