#pragma once
// The Qt view of the air attack results dialog (game dialog 23): the hex,
// the units that flew and those on the ground with their parts, and the
// result lines. OK or any key closes it; what closing does is the model's.

#include <QDialog>
#include <QPointer>
#include <memory>

class QKeyEvent;
class QShowEvent;
class QLabel;
class QListWidget;
class QPushButton;

namespace veltrana {

class Session;
class TAirAttackForm;

class AirAttackView : public QDialog {
  Q_OBJECT
 public:
  AirAttackView(std::shared_ptr<TAirAttackForm> model, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Centred on the primary monitor, whatever window opened it.
  void showEvent(QShowEvent* event) override;

 private:
  std::shared_ptr<TAirAttackForm> form_;
};

// Shows the dialog modally for the model the manager made; -1 without one.
int ShowAirAttackDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
