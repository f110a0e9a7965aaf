#pragma once
// The Qt view of the "Select Units" window: the type, movement and range
// boxes, the sea sections, the country list, the units shown (selected =
// to move), the count, Select All / Unselect All, OK and Cancel. Every
// click goes to the model, whose state the view then shows.

#include <QDialog>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace veltrana {

class TSelectUnitsForm;

class SelectUnitsView : public QDialog {
  Q_OBJECT
 public:
  explicit SelectUnitsView(TSelectUnitsForm& model, QWidget* parent = nullptr);

  // Shows the window modally until OK or Cancel closes it.
  void Execute();

 protected:
  void accept() override;
  void reject() override;

 private:
  void ShowModel();

  TSelectUnitsForm& model_;
  std::vector<QCheckBox*> kinds_;
  std::vector<QCheckBox*> movement_;
  std::vector<QCheckBox*> range_;
  std::vector<QRadioButton*> sections_;
  QGroupBox* sectionGroup_ = nullptr;
  QListWidget* countries_ = nullptr;
  QListWidget* units_ = nullptr;
  QLabel* count_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool showing_ = false;
};

}  // namespace veltrana
