#pragma once
// The play-by-e-mail windows on Qt: the control panel (and its test copy)
// and the standing-order review forms. Each is modeless, owned by the main
// window, and shows what its model holds.

#include <QDialog>

#include <map>

#include "pbem/pbem_forms.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QTableWidget;

namespace veltrana {
class Session;
}

namespace veltrana::pbem {

class PBEMView : public QDialog {
  Q_OBJECT

 public:
  // Test: the reduced copy, with the e-mail grids only.
  PBEMView(Session& session, QWidget* owner, bool test = false);

  TPBEMForm& Model() { return model_; }
  QTableWidget* ReceivedGrid() const { return received_; }
  QTableWidget* SentGrid() const { return sent_; }
  // The review form of a standing order's button: made on first use.
  QDialog* OpenReviewForm(int SO);
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Session& session_;
  TPBEMForm model_;
  QTableWidget* received_;
  QTableWidget* sent_;
  QLabel* folder_ = nullptr;
};

class Review01to03View : public QDialog {
  Q_OBJECT

 public:
  Review01to03View(Session& session, QWidget* owner);
  TSOReviewControl01to03Form& Model() { return model_; }
  QTableWidget* Grid() const { return grid_; }
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TSOReviewControl01to03Form model_;
  QTableWidget* grid_;
  QCheckBox* reroll_;
  QCheckBox* goFirst_;
  QCheckBox* bessarabia_;
  QCheckBox* finland_;
  QGroupBox* allies_;
  QGroupBox* axis_;
  std::vector<QRadioButton*> alliesItems_;
  std::vector<QRadioButton*> axisItems_;
  bool filling_ = false;
};

class Review04View : public QDialog {
  Q_OBJECT

 public:
  Review04View(Session& session, QWidget* owner);
  TSOReviewControl04Form& Model() { return model_; }
  QTableWidget* Grid() const { return grid_; }
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Session& session_;
  TSOReviewControl04Form model_;
  QTableWidget* grid_;
  QListWidget* units_;
};

// Forms 5 to 22: laid out as their model's layout gives, holding no data.
class ReviewLayoutView : public QDialog {
  Q_OBJECT

 public:
  ReviewLayoutView(Session& session, QWidget* owner, int SO);
  int SO() const { return so_; }
  TSOReviewControlForm& Model() { return model_; }
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Session& session_;
  int so_;
  TSOReviewControlForm model_;
  QWidget* grid_ = nullptr;
  QCheckBox* center_ = nullptr;
  std::vector<QWidget*> enemy_;
  std::vector<QLabel*> enemyLabels_;
  std::vector<QRadioButton*> missions_;
  bool filling_ = false;
};

}  // namespace veltrana::pbem
