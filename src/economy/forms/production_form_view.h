#pragma once
// The Qt view of "Build and Repair Units" (game dialog 37): the build list,
// the unit viewer of the selected category with its unit panel, the gearing
// limits, the build points, the check box that hides the categories built
// ahead, and the buttons; "Undo a Build" shows the "Undo Builds" view.

#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace veltrana {

class StackViewerWidget;
class UnitDataView;

class Session;
class TProductionForm;
class TProductionUndoForm;

class ProductionFormView : public QDialog {
  Q_OBJECT
 public:
  explicit ProductionFormView(std::shared_ptr<TProductionForm> model, QWidget* parent = nullptr);
  ~ProductionFormView() override;
  void ShowModel();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build(bool Ahead);
  void ShowUndo();
  int SelectedRow() const;
  void SelectRow(int Row);

  std::shared_ptr<TProductionForm> model_;
  QTableWidget* buildUnits_ = nullptr;
  QTableWidget* gearingLimits_ = nullptr;
  QCheckBox* buildAhead_ = nullptr;
  QLabel* build_ = nullptr;
  QLabel* remaining_ = nullptr;
  QLabel* supplyLabel_ = nullptr;
  QPushButton* buildBut_ = nullptr;
  QPushButton* buildAheadBut_ = nullptr;
  QPushButton* addMinors_ = nullptr;
  QPushButton* undo_ = nullptr;
  StackViewerWidget* viewer_ = nullptr;
  UnitDataView* unitData_ = nullptr;
  int selected_ = 0;
};

// "Undo Builds", shown modally over the production view.
class ProductionUndoView : public QDialog {
  Q_OBJECT
 public:
  explicit ProductionUndoView(std::shared_ptr<TProductionUndoForm> model, QWidget* parent = nullptr);
  ~ProductionUndoView() override;
  void ShowModel();

 private:
  std::shared_ptr<TProductionUndoForm> model_;
  QListWidget* builds_ = nullptr;
};

// Game dialog 37, shown modally.
int ShowProductionDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
