/*
 * Declares two modal dialogs, each a thin layer of Qt widgets over a model it co-owns through a
 * shared pointer. The free functions are the way in: each takes the session, an owner widget and a
 * slot naming the dialog on screen.
 */
#pragma once
// The Qt views of two information windows: "Distance Calculator" (game
// dialog 47) and "International Relationships" (game dialog 45). Each shows
// its model modally and hands it the player's clicks.

#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QTableWidget;

namespace veltrana {

class Session;
class TDistanceForm;
class TRelationsForm;

class DistanceFormView : public QDialog {
  Q_OBJECT
 public:
  DistanceFormView(std::shared_ptr<TDistanceForm> model, QWidget* parent = nullptr);
  ~DistanceFormView() override;
  void ShowModel();

 private:
  // Shared ownership: the model lives at least as long as this view.
  std::shared_ptr<TDistanceForm> model_;
  bool refreshing_ = false;
  QSpinBox* fromColumn_ = nullptr;
  QSpinBox* fromRow_ = nullptr;
  QSpinBox* toColumn_ = nullptr;
  QSpinBox* toRow_ = nullptr;
  QLabel* fromCity_ = nullptr;
  QLabel* fromSeaArea_ = nullptr;
  QLabel* toCity_ = nullptr;
  QLabel* toSeaArea_ = nullptr;
  QLabel* distance_ = nullptr;
  QLabel* airDistance_ = nullptr;
  QCheckBox* air_ = nullptr;
  QPushButton* calculate_ = nullptr;
};

class RelationsFormView : public QDialog {
  Q_OBJECT
 public:
  RelationsFormView(std::shared_ptr<TRelationsForm> model, QWidget* parent = nullptr);
  ~RelationsFormView() override;
  void ShowModel();

 protected:
  // Replaces QDialog's own key handling, where Escape rejects and Enter presses the default
  // button, for whatever is not passed on to the base.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillGrid(int Side);
  std::shared_ptr<TRelationsForm> model_;
  bool refreshing_ = false;
  QTabBar* tabs_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  // Two tables, so the valid indexes are 0 and 1.
  QTableWidget* grids_[2] = {nullptr, nullptr};
  QCheckBox* showNeutral_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* view_ = nullptr;
  QLabel* home_ = nullptr;
};

// The dialog manager's views of 47 and 45.
int ShowDistanceDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
// Shown is taken by reference, and a QPointer turns null by itself once its dialog is deleted.
int ShowRelationsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
