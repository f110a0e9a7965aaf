#pragma once
// The Qt view of "Vichy Administration Group Control": the grid of the
// groups' rolls and OK.

#include <QDialog>
#include <QPointer>
#include <memory>

class QTableWidget;

namespace veltrana {

class Session;
class TVichyForm;

class VichyFormView : public QDialog {
  Q_OBJECT
 public:
  explicit VichyFormView(std::shared_ptr<TVichyForm> model, QWidget* parent = nullptr);
  ~VichyFormView() override;
  void ShowModel();

 private:
  std::shared_ptr<TVichyForm> model_;
  QTableWidget* grid_ = nullptr;
};

// Game dialog 39, shown modally.
int ShowVichyDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
