#pragma once
// The Qt views of "Save Filter Settings to Disk" and "Restore Filter
// Settings from Disk": the names of the filter files, the new name's edit or
// the choice with Delete, OK and Cancel. Both show their models.

#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace veltrana {

class Session;
class TSaveFilterForm;
class TLoadFilterForm;

class SaveFilterView : public QDialog {
 public:
  SaveFilterView(std::shared_ptr<TSaveFilterForm> model, QWidget* parent = nullptr);
  ~SaveFilterView() override;

 private:
  void ShowModel();

  std::shared_ptr<TSaveFilterForm> model_;
  QListWidget* names_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QPushButton* ok_ = nullptr;
};

class LoadFilterView : public QDialog {
 public:
  LoadFilterView(std::shared_ptr<TLoadFilterForm> model, QWidget* parent = nullptr);
  ~LoadFilterView() override;

 private:
  void ShowModel();

  std::shared_ptr<TLoadFilterForm> model_;
  QLabel* label_ = nullptr;
  QListWidget* names_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool showing_ = false;
};

// The dialog manager's views: modal on the models the session keeps; the
// modal result (-1 without a model).
int ShowSaveFilterDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowLoadFilterDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
