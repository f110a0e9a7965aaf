#pragma once
// The Qt views of the pools dialog ("Off Map Pools") and the reserves
// dialog ("Call Out Reserve Units"): the pools and countries as lists, the
// grids as tables, the units in a stack viewer with the unit data panel
// beside it. Each shows modally what its model holds and hands the model
// the clicks.

#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace veltrana {

class Session;
class TPoolForm;
class TReservesForm;
class StackViewerWidget;
class UnitDataView;

class PoolFormView : public QDialog {
  Q_OBJECT
 public:
  PoolFormView(Session& session, std::shared_ptr<TPoolForm> model, QWidget* parent = nullptr);
  ~PoolFormView() override;
  void ShowModel();

 private:
  Session& session_;
  std::shared_ptr<TPoolForm> model_;
  bool refreshing_ = false;
  QListWidget* pools_ = nullptr;
  QStackedWidget* notebook_ = nullptr;
  QTableWidget* pilotOffensive_ = nullptr;
  QListWidget* countries_ = nullptr;
  QCheckBox* buildAhead_ = nullptr;
  QCheckBox* buildAheadNext_ = nullptr;
  QLabel* gearingLabel_ = nullptr;
  QTableWidget* gearing_ = nullptr;
  QLabel* lossesLabel_ = nullptr;
  QTableWidget* losses_ = nullptr;
  QLabel* filterLabel_ = nullptr;
  QLabel* selectedUnit_ = nullptr;
  QLabel* division1_ = nullptr;
  QLabel* division2_ = nullptr;
  QPushButton* callOut_ = nullptr;
  StackViewerWidget* viewer_ = nullptr;
  UnitDataView* unitData_ = nullptr;
};

class ReservesFormView : public QDialog {
  Q_OBJECT
 public:
  ReservesFormView(Session& session, std::shared_ptr<TReservesForm> model,
                   QWidget* parent = nullptr);
  ~ReservesFormView() override;
  void ShowModel();

 private:
  Session& session_;
  std::shared_ptr<TReservesForm> model_;
  QPushButton* selectAll_ = nullptr;
  QPushButton* selectNone_ = nullptr;
  StackViewerWidget* viewer_ = nullptr;
  UnitDataView* unitData_ = nullptr;
};

int ShowPoolsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowReservesDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
