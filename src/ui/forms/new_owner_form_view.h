#pragma once
// The Qt view of "Select Units to Transfer to Another Major Power": the
// units waiting for a new owner (several rows may be selected), where an
// off-map one is, a flag button per eligible power, OK. Clicks go to the
// model, which records the changes.

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;

namespace veltrana {

class Session;
class TNewOwnerForm;

class NewOwnerFormView : public QDialog {
  Q_OBJECT
 public:
  explicit NewOwnerFormView(std::shared_ptr<TNewOwnerForm> model, QWidget* parent = nullptr);
  ~NewOwnerFormView() override;
  void ShowModel();

 private:
  std::shared_ptr<TNewOwnerForm> model_;
  QTableWidget* units_ = nullptr;
  QLabel* location_ = nullptr;
  std::array<QPushButton*, 9> flags_{};
  QPushButton* ok_ = nullptr;
  bool showing_ = false;
};

// Game dialog 33, shown modally.
int ShowNewOwnerDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
