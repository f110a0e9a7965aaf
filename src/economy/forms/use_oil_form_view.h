#pragma once
// The Qt view of "Expend Oil Points": it builds the widgets, shows what the
// model holds (economy/use_oil_form.h) and hands every click to the model.

#include <QDialog>
#include <QPointer>
#include <memory>

#include "tables/small_point.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace veltrana {

class Session;
class TMapInsert;
class TUseOilForm;

class UseOilFormView : public QDialog {
  Q_OBJECT
 public:
  UseOilFormView(Session& session, std::shared_ptr<TUseOilForm> model, QWidget* parent = nullptr);
  ~UseOilFormView() override;
  void ShowModel();
  TMapInsert& Insert() { return *insert_; }

 private:
  // CenterClick: the insert on the model's hex, the main map too when
  // "Center" is ticked; Again centres though nothing changed.
  void CenterClick(bool Again);

  std::shared_ptr<TUseOilForm> model_;
  TMapInsert* insert_ = nullptr;
  // What the insert was last centred for.
  TSmallPoint centred_{-1, -1};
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
