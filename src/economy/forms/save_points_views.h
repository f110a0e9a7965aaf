#pragma once
// The Qt views of "Save Build Points" (game dialog 38) and "Save Oil
// Points": the grid of possible hexes, the small map centred on the chosen
// one, the labels and buttons as the models show them.

#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace veltrana {

class Session;
class TMapAreaWidget;
class TSaveBuildForm;
class TSaveOilForm;

class SaveBuildFormView : public QDialog {
  Q_OBJECT
 public:
  SaveBuildFormView(Session& session, std::shared_ptr<TSaveBuildForm> model,
                    QWidget* parent = nullptr);
  ~SaveBuildFormView() override;
  void ShowModel();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::shared_ptr<TSaveBuildForm> model_;
  QTableWidget* grid_ = nullptr;
  TMapAreaWidget* map_ = nullptr;
  QLabel* canSave_ = nullptr;
  QLabel* total_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* collect_ = nullptr;
  QCheckBox* center_ = nullptr;
};

class SaveOilFormView : public QDialog {
  Q_OBJECT
 public:
  SaveOilFormView(Session& session, std::shared_ptr<TSaveOilForm> model, QWidget* parent = nullptr);
  ~SaveOilFormView() override;
  void ShowModel();

 private:
  std::shared_ptr<TSaveOilForm> model_;
  QTableWidget* grid_ = nullptr;
  TMapAreaWidget* map_ = nullptr;
  QRadioButton* sorts_[3] = {};
  QCheckBox* center_ = nullptr;
};

// Game dialog 38, shown modally: the model's ModResult.
int ShowSaveBuildDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
// The save oil dialog, shown modally: the model's ModResult.
int ShowSaveOilFormDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
