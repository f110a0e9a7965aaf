#pragma once
// The Qt view of "Strategic Bombing/Resource Losses": the tab bar, the two
// read-only grids (one shown at a time, as the model's tab says), Close and
// Help. Any key closes it.

#include <QDialog>
#include <QPointer>
#include <memory>

class QKeyEvent;
class QTabBar;
class QTableWidget;

namespace veltrana {

class Session;
class TSBLossesForm;

class SBLossesFormView : public QDialog {
  Q_OBJECT
 public:
  explicit SBLossesFormView(std::shared_ptr<TSBLossesForm> model, QWidget* parent = nullptr);
  ~SBLossesFormView() override;
  void ShowModel();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::shared_ptr<TSBLossesForm> model_;
  QTabBar* tabs_ = nullptr;
  QTableWidget* axis_ = nullptr;
  QTableWidget* allied_ = nullptr;
};

// Game dialog 24, shown modally.
int ShowSBLossesDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
