#pragma once
// The Qt views of "Lending Resources" and of its new-trade dialog: they
// build the widgets, show what the models hold and hand every click to the
// models (economy/lending_form.h, economy/new_trade_form.h).

#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace veltrana {

class Session;
class TLendingForm;
class TMapInsert;
class TNewTradeForm;

class LendingFormView : public QDialog {
  Q_OBJECT
 public:
  LendingFormView(Session& session, std::shared_ptr<TLendingForm> model, QWidget* parent = nullptr);
  ~LendingFormView() override;
  void ShowModel();
  TMapInsert& Insert() { return *insert_; }

 protected:
  // Escape does nothing: the dialog has no Cancel button, and every way out
  // of it ends the power's part in the lending phase, so a stray key must
  // not end it. "OK - Done", "Switch Major Power" and the close box remain.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::shared_ptr<TLendingForm> model_;
  // The map insert, on the chosen resource entry's hex.
  TMapInsert* insert_ = nullptr;
  QTableWidget* trades_ = nullptr;
  QTableWidget* resources_ = nullptr;
  QLabel* preferences_ = nullptr;
  QPushButton* new_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* modify_ = nullptr;
  QPushButton* skip_ = nullptr;
};

class NewTradeFormView : public QDialog {
  Q_OBJECT
 public:
  NewTradeFormView(std::shared_ptr<TNewTradeForm> model, QWidget* parent = nullptr);
  ~NewTradeFormView() override;
  void ShowModel();

 private:
  std::shared_ptr<TNewTradeForm> model_;
  QListWidget* recipients_ = nullptr;
  QSpinBox* resources_ = nullptr;
  QSpinBox* minOil_ = nullptr;
  QSpinBox* buildPoints_ = nullptr;
  QCheckBox* oneTurn_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool showing_ = false;
};

// The lending dialog (7), shown modally: its model's modal result.
int ShowLendingDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
// The new-trade dialog, shown modally: 1 OK, 2 Cancel.
int ShowNewTradeDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
