#pragma once
// The Qt view of the "Choose Sea Section Box" window: the moving units and
// the units already in the sea area with their data panels, the weather,
// the section buttons, the sentry mode, the extended-range box, and the
// load, OK, Cancel and help buttons. Every click goes to the model, whose
// state the view then shows.

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace veltrana {

class TSectionForm;
class UnitDataView;

class SectionFormView : public QDialog {
  Q_OBJECT
 public:
  explicit SectionFormView(TSectionForm& model, QWidget* parent = nullptr);

  // Shows the window modally until OK, or an allowed Cancel, closes it.
  void Execute();

 protected:
  void accept() override;
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowModel();
  void FillMovingUnits();

  TSectionForm& model_;
  QListWidget* moving_ = nullptr;
  QListWidget* sea_ = nullptr;
  UnitDataView* dataM_ = nullptr;
  UnitDataView* dataS_ = nullptr;
  std::array<QRadioButton*, 5> sections_{};
  QButtonGroup* sectionGroup_ = nullptr;
  std::array<QRadioButton*, 4> sentry_{};
  QCheckBox* extended_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* load_ = nullptr;
  bool showing_ = false;
};

}  // namespace veltrana
