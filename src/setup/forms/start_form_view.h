#pragma once
// The Qt view of the start form ("Start a New Game"): it shows the model's
// panels, boxes and groups and passes each click to the model.

#include <QDialog>
#include <array>

#include "game/options.h"
#include "setup/start_form_model.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QWidget;

namespace veltrana {

class StartFormView : public QDialog {
  Q_OBJECT
 public:
  StartFormView(TStartFormModel& model, QWidget* parent = nullptr);

  // Shows the model's state anew.
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  using THelp = TStartFormModel::THelpButton;
  // Sizes and places the form by the model, for a frame of that size.
  void PlaceOnScreen(int FrameWidth, int FrameHeight);
  void ChooseFile(bool Save);
  QPushButton* HelpButton(const char* Text, const char* Name, THelp Help, QWidget* Parent);

  TStartFormModel& model_;
  QListWidget* mode_;
  QWidget* scenarioPanel_;
  QTabWidget* scenarios_;
  QLabel* scenarioLabel_;
  QPushButton* scenarioOK_;
  QWidget* rulesPanel_;
  QTabWidget* rulePages_;
  std::array<QCheckBox*, kOptionalRuleCount> boxes_{};
  QPushButton* rulesOK_;
  QWidget* playersPanel_;
  QPlainTextEdit* names_;
  QPushButton* namesOK_;
  QWidget* powersPanel_;
  QTableWidget* grid_;
  QListWidget* groups_;
  QPushButton* powersOK_;
  bool refreshing_ = false;
};

}  // namespace veltrana
