#pragma once
// The Qt view of the "Search and Seizure" list: the records in a grid, a
// small map centred on the sea area of the row clicked, and the buttons.
// Shown modally by the dialog manager (1130); closing it by either button
// is the local power's Done.

#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace veltrana {

class Session;
class TMapInsert;
class TSearchAndSeizureForm;

class SearchAndSeizureView : public QDialog {
  Q_OBJECT
 public:
  SearchAndSeizureView(Session& session, std::shared_ptr<TSearchAndSeizureForm> model,
                       QWidget* parent = nullptr);
  ~SearchAndSeizureView() override;
  void ShowModel();

 private:
  std::shared_ptr<TSearchAndSeizureForm> model_;
  QTableWidget* grid_ = nullptr;
  TMapInsert* map_ = nullptr;
  QCheckBox* center_ = nullptr;
  QPushButton* execute_ = nullptr;
  QPushButton* nextMP_ = nullptr;
};

// The dialog manager's view of 1130: shows the session's form modally.
int ShowSearchAndSeizureDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
