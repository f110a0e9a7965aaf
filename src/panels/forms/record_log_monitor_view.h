#pragma once
// The Qt view of "Game Record Log Monitor": a grid of seven columns, its
// first two rows the fixed headers, then the page's records, and the six
// paging buttons with "OK - Done". Made once by the main window and shown
// again afterwards.

#include <QDialog>
#include <memory>

class QTableWidget;

namespace veltrana {

class Session;
class TRecordLogMonitorForm;

class RecordLogMonitorView : public QDialog {
  Q_OBJECT
 public:
  RecordLogMonitorView(Session& session, QWidget* parent = nullptr);
  ~RecordLogMonitorView() override;
  TRecordLogMonitorForm& Model() { return *model_; }
  void ShowModel();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<TRecordLogMonitorForm> model_;
  QTableWidget* grid_ = nullptr;
};

}  // namespace veltrana
