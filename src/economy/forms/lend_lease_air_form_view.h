#pragma once
// The Qt view of the "Lend Lease Air Units" dialog: the viewers of the
// side's major powers, the unit-kind buttons, the future force pool check
// box, the requested unit and the unit to be lent, the dialogue's commands
// and "OK - Done". Every click goes to the model, whose state the view then
// shows; the records' effects redraw it on every computer where it is open.

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace veltrana {

class Session;
class TLendLeaseAirForm;

class LendLeaseAirFormView : public QDialog {
  Q_OBJECT
 public:
  LendLeaseAirFormView(std::shared_ptr<TLendLeaseAirForm> model, QWidget* parent = nullptr);
  ~LendLeaseAirFormView() override;

  static constexpr const char* kObjectName = "LendLeaseAirForm";

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowModel();
  QPushButton* Button(const char* caption, const char* hint);

  std::shared_ptr<TLendLeaseAirForm> model_;
  std::array<QLabel*, 5> titles_{};
  std::array<QListWidget*, 5> viewers_{};
  QLabel* requested_ = nullptr;
  QLabel* lost_ = nullptr;
  QPushButton* request_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* permit_ = nullptr;
  QPushButton* deny_ = nullptr;
  QPushButton* demand_ = nullptr;
  QCheckBox* future_ = nullptr;
};

// Shows the open lend-lease air dialog of the session, when there is one.
QDialog* ShowLendLeaseAirFormDialog(Session& session, QWidget* parent);

}  // namespace veltrana
