#pragma once
// The Qt view of "Captured Facilities": the grid of captured factories and
// major ports, the centre check box, Close. Any key closes it.

#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QTableWidget;

namespace veltrana {

class Session;
class TCapturedForm;

class CapturedFormView : public QDialog {
  Q_OBJECT
 public:
  explicit CapturedFormView(std::shared_ptr<TCapturedForm> model, QWidget* parent = nullptr);
  ~CapturedFormView() override;
  void ShowModel();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::shared_ptr<TCapturedForm> model_;
  QTableWidget* grid_ = nullptr;
  QCheckBox* center_ = nullptr;
};

// Game dialog 19, shown modally.
int ShowCapturedDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
