#pragma once
// The Qt view of the "US Entry Options" dialog: the grid of the options, the
// requirements of the current one, the pool totals and chances, and the
// buttons. Every click goes to the model, whose state the view then shows;
// the view hides while the model applies a choice, and tells the model when
// it goes (FormDestroy).

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;

namespace veltrana {

class Session;
class TUSEntryOptionsForm;

class USEntryOptionsFormView : public QDialog {
  Q_OBJECT
 public:
  USEntryOptionsFormView(std::shared_ptr<TUSEntryOptionsForm> model, QWidget* parent = nullptr);
  ~USEntryOptionsFormView() override;

  static constexpr const char* kObjectName = "USEntryOptionsForm";
  const TUSEntryOptionsForm* Model() const { return model_.get(); }
  void ShowModel();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The model's FormDestroy, once; what it refuses is said, not thrown
  // through Qt.
  void Destroy();

  std::shared_ptr<TUSEntryOptionsForm> model_;
  QTableWidget* grid_ = nullptr;
  QLabel* required_ = nullptr;
  QLabel* prerequisiteLab_ = nullptr;
  QLabel* totals_[4]{};
  QLabel* chanceLabels_[2]{};
  QLabel* chances_[2]{};
  QPushButton* choose_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* pools_ = nullptr;
  QPushButton* actions_ = nullptr;
  bool showing_ = false;
  bool hiddenByModel_ = false;
};

// Shows the session's options dialog (made when there is none), reusing
// the view already shown.
QDialog* ShowUSEntryOptionsDialog(Session& session, QWidget* parent, QDialog* Shown);

}  // namespace veltrana
