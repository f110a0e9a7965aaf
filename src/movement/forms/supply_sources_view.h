#pragma once
// The Qt view of "Supply Sources and Paths": the sources grid and the path
// grid, the flag buttons, the filters, the supplied units and a small map
// centred on what was picked. Shown modally by the dialog manager (730).

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace veltrana {

class Session;
class TMapInsert;
class TSupplySourcesForm;

class SupplySourcesView : public QDialog {
  Q_OBJECT
 public:
  SupplySourcesView(Session& session, std::shared_ptr<TSupplySourcesForm> model, QWidget* parent = nullptr);
  ~SupplySourcesView() override;
  void ShowModel();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::shared_ptr<TSupplySourcesForm> model_;
  bool refreshing_ = false;
  QTableWidget* sources_ = nullptr;
  QTableWidget* path_ = nullptr;
  QLabel* sourcesLab_ = nullptr;
  QLabel* pathLab_ = nullptr;
  QLabel* unitName_ = nullptr;
  QLabel* suppliedLab_ = nullptr;
  QListWidget* units_ = nullptr;
  QListWidget* countries_ = nullptr;
  QCheckBox* primary_ = nullptr;
  QCheckBox* active_ = nullptr;
  QCheckBox* oos_ = nullptr;
  std::array<QPushButton*, 9> flags_{};
  QPushButton* communist_ = nullptr;
  QPushButton* freeFrance_ = nullptr;
  QPushButton* minors_ = nullptr;
  TMapInsert* map_ = nullptr;
};

int ShowSupplySourcesDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
