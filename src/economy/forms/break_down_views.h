#pragma once
// The Qt views of "Break Down a Corps/Army into 2 Divisions" and "Reform 2
// Divisions into a Corps/Army Unit": the units as lines of their lists and
// labels, the buttons as the models show them. Each shows modally and
// gives 1 for OK, 2 otherwise.

#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace veltrana {

class Session;
class TBreakDownForm;
class TReformForm;

class BreakDownFormView : public QDialog {
  Q_OBJECT
 public:
  BreakDownFormView(Session& session, std::shared_ptr<TBreakDownForm> model,
                    QWidget* parent = nullptr);
  ~BreakDownFormView() override;
  void ShowModel();

 private:
  Session& session_;
  std::shared_ptr<TBreakDownForm> model_;
  QListWidget* first_ = nullptr;
  QListWidget* second_ = nullptr;
  QLabel* firstUnit_ = nullptr;
  QLabel* secondUnit_ = nullptr;
};

class ReformFormView : public QDialog {
  Q_OBJECT
 public:
  ReformFormView(Session& session, std::shared_ptr<TReformForm> model, QWidget* parent = nullptr);
  ~ReformFormView() override;
  void ShowModel();

 private:
  Session& session_;
  std::shared_ptr<TReformForm> model_;
  QPushButton* pic2_ = nullptr;
  QPushButton* pic3_ = nullptr;
  QLabel* selectedDivision_ = nullptr;
  QLabel* possible_ = nullptr;
  QLabel* selectedUnit_ = nullptr;
  QLabel* instruction_ = nullptr;
  QLabel* reformed_ = nullptr;
  QListWidget* units_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

int ShowBreakDownDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowReformDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
